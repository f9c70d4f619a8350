// The battle windows of "Fight_forest" in a real window under a virtual X server, in
// English and in German: the loss window at the end of a campaign battle with both
// sides' killed and wounded, and the winner window of a match with five rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/windows/win_fight_loss.h"
#include "battle/windows/win_help_aply.h"
#include "battle/windows/win_menu.h"
#include "battle/windows/win_vote.h"
#include "battle/windows/win_winner.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "desktop/language_capture.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/desktop/pictures.h"
#include "engine/settings.h"
#include "menu/sc_player_info.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_text.h"

namespace {

// The sampled regions below are whole percentages of these sizes, multiplied before the division:
// kWidth * 8 / 100 is 64, while 8 / 100 taken first would be 0. The window's capture must keep
// this size for the regions to land on the widgets.
constexpr int kWidth = 800;
constexpr int kHeight = 480;
using xvfb::kEnglish;
using xvfb::kGerman;
using xvfb::Rgb;

// Matches the darkish brown of the window frames: red between 25 and 170, at least 12 above blue,
// and green no more than 8 above red. So (90, 70, 50) passes, while a neutral grey fails because
// red minus blue is 0, and a bright caption fails on the upper bound.
bool Frame(Rgb c) {
    return c.r >= 25 && c.r <= 170 && c.r - c.b >= 12 && c.r + 8 >= c.g;
}
// Near-white caption pixels. A mid grey such as (128, 128, 128) does not count, which is what lets
// the menu test tell a greyed caption from an active one.
bool Ink(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}
// Strong red with green and blue held down, so white captions, which are also high in red, do not
// match.
bool KilledRed(Rgb c) {
    return c.r > 180 && c.g < 140 && c.b < 130;
}

// One running battle with its window. The members are destroyed in reverse order, so the desktop
// goes before the engine it was opened on. The two raw pointers own nothing and point at
// components inside the engine; moving the struct leaves them valid, because the engine itself
// stays where it was allocated.
struct BattleWindow {
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<engine::desktop::Desktop> desktop;
    windows* w = nullptr;
    sc_game* controller = nullptr;

    // Dereferences both owners, so it may be called only once the desktop is known to be set.
    bool frames(int n) { return xvfb::draw_frames(*desktop, *game, n); }
};

// "Fight_forest" as a campaign battle, reached with "FightInfo" from the map.
BattleWindow OpenForest(int language, std::string& why) {
    sc_language::ForgetBuiltTables();
    engine::EngineOptions options;
    options.data_dir = testing_support::fresh_temp_dir("battle-windows-data");
    options.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    options.seed = 7;
    BattleWindow b;
    b.game = std::make_unique<engine::Engine>(options);
    // Settings go in before the window is opened and the scene loaded, so whatever reads them
    // during start-up already finds the chosen language and the campaign mode.
    b.game->settings().set_int("language", language);
    b.game->settings().set_int("game_mod", 0);
    b.game->settings().set_int("open_button_opt", 1);
    b.desktop = xvfb::open_picture_window(*b.game, kWidth, kHeight, why);
    // An empty desktop is the one failure signal of this function, with the reason in `why`. The
    // later failures reset the desktop to give callers the same single check.
    if (!b.desktop) {
        return b;
    }
    engine::GameObject& record = b.game->create_object("FightInfo");
    sc_fight_info& info = record.add_component<sc_fight_info>();
    // These counts enter the stamina figure the loss test expects: (20 + 30) / 20 is 2 in whole
    // numbers, and 5 x 14 / 2 is 35. Changing either count means working that expectation out
    // again.
    info.info.player_count = 20;
    info.info.friend_count = 30;
    // The record is made before the scene is loaded, so it has to be marked to survive the load;
    // DrawLoss later reads its results from it.
    b.game->dont_destroy_on_load(&record);
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    if (!LoadBattleSceneData(options.content_dir, *data, report)) {
        why = "the catalogue does not load";
        b.desktop.reset();
        return b;
    }
    RegisterBattleScenes(*b.game, data);
    if (!b.game->load_scene("Fight_forest")) {
        why = "no scene Fight_forest";
        b.desktop.reset();
        return b;
    }
    // The scene runs for two frames before its objects are looked up and handed to the caller.
    b.frames(2);
    b.desktop->swap();
    engine::GameObject* wo = b.game->find("Windows").get();
    engine::GameObject* go = b.game->find("Game").get();
    // Both pointers stay null when the object or its component is absent. The callers assert on
    // them before use, so this case needs no entry in `why`.
    b.w = wo ? wo->get_component<windows>() : nullptr;
    b.controller = go ? go->get_component<sc_game>() : nullptr;
    return b;
}

// Runs in the child process: it stages a finished battle, opens the loss window, saves a picture
// and writes what the widgets hold to loss.txt. The parent reads that file by line index, so the
// order of the output below is a contract with the test.
void DrawLoss(const std::filesystem::path& dir, int language) {
    std::string why;
    BattleWindow b = OpenForest(language, why);
    ASSERT_TRUE(b.desktop) << why;
    ASSERT_TRUE(b.w && b.controller);
    sc_fight* fight = b.game->find_object_of_type<sc_fight>();
    ASSERT_NE(fight, nullptr);
    // The battle's end as the campaign-battle manager books it: one entry per casualty.
    ClassGlobalTypeUnit swords, archers, raiders;
    swords.clan = 1, swords.type = 1;
    archers.clan = 1, archers.type = 2;
    raiders.clan = 2, raiders.type = 1;
    // The captions count the entries of these lists as killed/wounded. Three and two here give the
    // "(3/2)" of the player's own side.
    fight->unit_loss.unit_0.assign(3, swords);
    fight->unit_loss.wounded_unit_0.assign(2, archers);
    fight->unit_loss.unit_1.assign(9, raiders);
    // A tenth entry from the other clan. The expected enemy caption is "(10/4)", so the total
    // follows the list an entry sits in and not its clan.
    fight->unit_loss.unit_1.push_back(swords);
    fight->unit_loss.wounded_unit_1.assign(4, raiders);
    fight->unit_start_count_0 = 20;
    // Equal to the 10 killed plus 4 wounded booked above, which leaves nobody standing. The test
    // then expects the button back to the field to be disabled.
    fight->unit_start_count_1 = 14;  // the whole enemy army fell
    fight->winner = true;
    b.w->ActivateWindow(EnumWindow::fight_loss);
    ASSERT_TRUE(b.frames(4));
    // The picture is taken before the swap, since the contents of a back buffer cannot be relied
    // on after it.
    ASSERT_TRUE(b.desktop->capture_png(dir / "loss.png"));
    b.desktop->swap();
    auto* loss = b.w->window[static_cast<std::size_t>(EnumWindow::fight_loss)].window->get_component<win_fight_loss>();
    ASSERT_NE(loss, nullptr);
    sc_fight_info* record = b.game->find_object_of_type<sc_fight_info>();
    std::ofstream out(dir / "loss.txt");
    // Eight lines in all. The enabled flag is streamed as 0 or 1, and spirit and stamina share one
    // line, so the parent compares them as the single string "14 35".
    out << loss->lab_winer->text << "\n"
        << loss->lab_loss_0->text_shadow << "\n"
        << loss->lab_loss_1->text_shadow << "\n"
        << loss->button_exit->text << "\n"
        << loss->button_fight->text << "\n"
        << loss->button_fight->enabled() << "\n"
        << record->info.spirit << " " << record->info.stamina << "\n"
        << b.game->time().time_scale << "\n";
}

// Runs in the child process: seats players at the match, declares a winner and records the window.
// There are seven seats, one of them on team -1, so a list of exactly five shows that the window
// leaves some out.
void DrawWinner(const std::filesystem::path& dir, int language) {
    std::string why;
    BattleWindow b = OpenForest(language, why);
    ASSERT_TRUE(b.desktop) << why;
    ASSERT_TRUE(b.w && b.controller);
    sc_game& g = *b.controller;
    const struct {
        const char* name;
        int team, kills, deaths, money;
        bool player, admin, mine;
        int platform;
    } seats[] = {{"Aldric", 0, 12, 3, 900, true, false, true, 0},  {"Bot Wulf", 1, 9, 5, 400, false, false, false, 0},
                 {"Cyne", 1, 15, 1, 1200, true, true, false, 1},   {"Bot Odo", 0, 4, 8, 150, false, false, false, 0},
                 {"Eadgar", 0, 7, 6, 300, true, false, false, 2},  {"Bot Hild", 1, 2, 9, 50, false, false, false, 0},
                 {"Watcher", -1, 0, 0, 0, true, false, false, 1}};
    for (const auto& s : seats) {
        sc_player_info& p = b.game->create_object(s.name).add_component<sc_player_info>();
        p.profile_name = s.name;
        p.team = s.team;
        p.kills = s.kills;
        p.deaths = s.deaths;
        p.money = s.money;
        p.player = s.player;
        p.admin = s.admin;
        p.player_controll = s.mine;
        p.platform = s.platform;
        g.all_player_info.push_back(engine::handle_of(&p));
        // Exactly one seat, the first, is marked as the local player and becomes the controller's
        // own player.
        if (s.mine) {
            g.player_info = engine::handle_of(&p);
        }
    }
    // Team index 1 is used twice below, as the winner and for its name, so the list must hold at
    // least two teams.
    ASSERT_GE(g.team.size(), 2u);
    // No window is activated here directly; the winner window has to open as a result of this
    // call.
    g.WinnerNet(1);
    ASSERT_TRUE(b.frames(4));
    ASSERT_TRUE(b.desktop->capture_png(dir / "winner.png"));
    b.desktop->swap();
    auto* winner = b.w->window[static_cast<std::size_t>(EnumWindow::winner)].window->get_component<win_winner>();
    ASSERT_NE(winner, nullptr);
    std::ofstream out(dir / "winner.txt");
    // The team's own name is written right after the label showing it, so the parent can compare
    // the two lines without knowing what the team is called.
    out << winner->lab_winner->text << "\n"
        << winner->lab_top_player->text << "\n"
        << winner->lab_team->text << "\n"
        << g.team[1].team_name << "\n"
        << winner->player_info.size() << "\n";
}

// The pause menu of a campaign battle, then the yes/no box over it, then its retreat.
void DrawMenu(const std::filesystem::path& dir, int language) {
    std::string why;
    BattleWindow b = OpenForest(language, why);
    ASSERT_TRUE(b.desktop) << why;
    ASSERT_TRUE(b.w && b.controller);
    b.w->ActivateWindow(EnumWindow::menu);
    ASSERT_TRUE(b.frames(4));
    ASSERT_TRUE(b.desktop->capture_png(dir / "menu.png"));
    b.desktop->swap();
    auto* menu = b.w->window[static_cast<std::size_t>(EnumWindow::menu)].window->get_component<win_menu>();
    ASSERT_NE(menu, nullptr);
    // Guards the kRetreat index used below and fixes the number of lines the loop writes, on which
    // the later line positions in menu.txt depend.
    ASSERT_EQ(menu->button.size(), 6u);
    std::ofstream out(dir / "menu.txt");
    for (const auto& button : menu->button) {
        // One colour channel is enough here, because the parent only has to tell 1 (active) from
        // 0.5 (greyed).
        out << button->text << "|" << button->normalColor.r << "\n";
    }
    // Opened after the menu's picture was saved, so the two pictures differ by this box and can be
    // compared over the same strip.
    b.w->OpenHelpBoxAply("?", 1);
    ASSERT_TRUE(b.frames(3));
    ASSERT_TRUE(b.desktop->capture_png(dir / "yes_no.png"));
    b.desktop->swap();
    win_help_aply* box = b.w->help_box_aply.get();
    ASSERT_NE(box, nullptr);
    out << box->but_yes->text << "|" << box->but_no->text << "\n";
    // The box is put away before the retreat button is pressed, so the press is tried with the
    // menu alone.
    box->object().set_active(false);
    // Sets the pressed state directly in place of a pointer click; the frames that follow give the
    // menu time to act on it.
    menu->button[win_menu::kRetreat]->down_pressed = true;
    ASSERT_TRUE(b.frames(3));
    // Written as a number, which the parent compares with the value of the loss window's
    // enumerator.
    out << static_cast<int>(b.w->current_window) << "\n";
    // The vote window over a chosen seat.
    sc_player_info& seat = b.game->create_object("Seat").add_component<sc_player_info>();
    seat.profile_name = "Odo";
    // The seat and the kind of vote are set before the window is activated, because its question
    // is built from both: "Odo" and a ban give "Ban Odo for 10 minutes?".
    b.w->current_player_info = engine::handle_of(&seat);
    b.w->current_vote = EnumVoteType::ban;
    b.w->ActivateWindow(EnumWindow::vote);
    ASSERT_TRUE(b.frames(3));
    ASSERT_TRUE(b.desktop->capture_png(dir / "vote.png"));
    b.desktop->swap();
    auto* vote = b.w->window[static_cast<std::size_t>(EnumWindow::vote)].window->get_component<win_vote>();
    ASSERT_NE(vote, nullptr);
    // The ninth and last line: six buttons, the yes/no pair, the window number, then this.
    out << vote->label_info->text << "|" << vote->but_apply->text << "|" << vote->but_back->text << "\n";
}

const xvfb::LanguageChild kChild{"RAVEN_XVFB_BATTLE_WINDOWS_CHILD", "RAVEN_BATTLE_WINDOWS_CAPTURES",
                                 "RAVEN_BATTLE_WINDOWS_LANGUAGE", "xvfb-battle-windows"};
using Capture = xvfb::LanguageChild::Capture;
using xvfb::Lines;

// The name has to spell the calling test's suite and name exactly, since the child runs that same
// test again. Renaming a test means changing its string too.
Capture RunChild(const char* test, int language) {
    return kChild.Run(test, language);
}

// True means this process is the child and the drawing is done, so the test must return at once.
// It has to be asked first in a test, or the child would go on to start children of its own.
bool Child(void (*draw)(const std::filesystem::path&, int)) {
    return kChild.Child(draw, kEnglish);
}

// One body plays two roles. In the child it draws and leaves; in the parent it starts a child per
// language, then checks the widget texts exactly and the picture by the share of matching pixels
// in chosen regions.
TEST(BattleWindowsRender, TheLossWindowShowsBothSidesLossesAndTheResult) {
    if (Child(DrawLoss)) {
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const struct {
        int language;
        const char* result;
        const char* own;
        const char* enemy;
        const char* exit;
        const char* back;
    } cases[] = {{kEnglish, "VICTORY", "your loss (3/2)", "enemy loss (10/4)", "Exit", "Back"},
                 {kGerman, "SIEG", "deine Verluste (3/2)", "Verluste des Feindes (10/4)", "Ausgang", "Zurück"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Capture cap = RunChild("BattleWindowsRender.TheLossWindowShowsBothSidesLossesAndTheResult", c.language);
        // A fatal check, as the files read below are of no use if the child failed. It ends the
        // whole test, so a failure in English leaves German untried.
        ASSERT_EQ(cap.child.status, 0) << cap.child.output;
        const auto picture = engine::desktop::read_picture(cap.dir / "loss.png");
        ASSERT_TRUE(picture) << cap.child.output;
        const auto lines = Lines(cap.dir / "loss.txt");
        // The count is settled before any line is indexed.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[0], c.result);
        EXPECT_EQ(lines[1], c.own);
        EXPECT_EQ(lines[2], c.enemy);
        EXPECT_EQ(lines[3], c.exit);
        EXPECT_EQ(lines[4], c.back);
        EXPECT_EQ(lines[5], "0") << "the whole enemy army fell: no way back to the field";
        EXPECT_EQ(lines[6], "14 35") << "2 x (14 - 7); 5 x 14 / ((20 + 30) / 20)";
        EXPECT_EQ(lines[7], "0") << "the loss window stops the battle";
        auto share = [&](int x0, int x1, int y0, int y1, auto test) {
            return xvfb::share_of(*picture, x0, x1, y0, y1, test);
        };
        // The frame (0.86 of the width, centred) in its margin, the field outside it.
        EXPECT_GT(share(kWidth * 8 / 100, kWidth * 9 / 100, kHeight / 4, kHeight * 3 / 4, Frame), 0.6);
        // A centred frame 0.86 wide leaves 7% at each side, so its edge is at x = 56. The strip
        // above covers 64 to 72, just inside; this one covers 0 to 40, outside. The limit is loose
        // because the field may hold some brown of its own.
        EXPECT_LT(share(0, kWidth * 5 / 100, kHeight / 4, kHeight * 3 / 4, Frame), 0.5);
        // Thin letters fill little of their region: this one is 320 by 48 pixels, so 0.004 asks
        // for about 62 bright pixels.
        EXPECT_GT(share(kWidth * 30 / 100, kWidth * 70 / 100, kHeight * 8 / 100, kHeight * 18 / 100, Ink), 0.004)
            << "the result caption";
        EXPECT_GT(share(kWidth * 10 / 100, kWidth * 47 / 100, kHeight * 29 / 100, kHeight * 70 / 100, KilledRed), 0.002)
            << "the killed heading in its colour";
        // The failure state belongs to the whole test, so once one language has failed, the path
        // is printed for the next one as well.
        if (::testing::Test::HasFailure()) {
            std::cerr << "capture kept at " << cap.dir / "loss.png" << "\n" << cap.child.output;
        }
    }
}

TEST(BattleWindowsRender, TheWinnerWindowShowsTheWinningTeamAndTheTopFive) {
    if (Child(DrawWinner)) {
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const struct {
        int language;
        const char* caption;
        const char* top;
    } cases[] = {{kEnglish, "Winner", "Top 5 players"}, {kGerman, "Sieger", "Die 5 besten Spieler"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Capture cap = RunChild("BattleWindowsRender.TheWinnerWindowShowsTheWinningTeamAndTheTopFive", c.language);
        ASSERT_EQ(cap.child.status, 0) << cap.child.output;
        const auto picture = engine::desktop::read_picture(cap.dir / "winner.png");
        ASSERT_TRUE(picture) << cap.child.output;
        const auto lines = Lines(cap.dir / "winner.txt");
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], c.caption);
        EXPECT_EQ(lines[1], c.top);
        EXPECT_EQ(lines[2], lines[3]) << "the winning team's name";
        // Without this, two empty lines would pass the comparison above.
        EXPECT_FALSE(lines[2].empty());
        EXPECT_EQ(lines[4], "5");
        auto share = [&](int x0, int x1, int y0, int y1, auto test) {
            return xvfb::share_of(*picture, x0, x1, y0, y1, test);
        };
        EXPECT_GT(share(kWidth * 9 / 100, kWidth * 10 / 100, kHeight / 4, kHeight * 3 / 4, Frame), 0.6) << "the frame";
        // Five rows from 0.26 + one row height down, each 0.095 of the height: names in every row.
        for (int row = 0; row < 5; ++row) {
            // Row 0 runs from y = 170 to about 216 and row 4 from 352 to 398. The extra 1 skips
            // the first row height, above the names.
            const int y0 = static_cast<int>(kHeight * (0.26 + 0.095 * (row + 1)));
            const int y1 = static_cast<int>(kHeight * (0.26 + 0.095 * (row + 2)));
            // Names in their team's colour, bright against the row.
            EXPECT_GT(share(kWidth * 18 / 100, kWidth * 36 / 100, y0, y1,
                            [](Rgb p) { return std::max({p.r, p.g, p.b}) > 150; }),
                      0.005)
                << "row " << row;
        }
        if (::testing::Test::HasFailure()) {
            std::cerr << "capture kept at " << cap.dir / "winner.png" << "\n" << cap.child.output;
        }
    }
}


TEST(BattleWindowsRender, ThePauseMenuWithSaveGreyedItsYesNoBoxAndTheVoteWindow) {
    if (Child(DrawMenu)) {
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const struct {
        int language;
        std::vector<std::string> buttons;
        const char* yes_no;
        const char* vote;
    } cases[] = {{kEnglish, {"Continue", "Save", "Menu", "Exit", "Retreat", "Control settings"}, "Yes|No",
                  "Ban Odo for 10 minutes?|Start voting|Back"},
                 {kGerman, {"Weiter", "Speichern", "Menü", "Beenden", "Rückzug", "Steuerung"}, "Ja|Nein",
                  "Sperren Odo für 10 Minuten?|Abstimmung starten|Zurück"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const Capture cap = RunChild("BattleWindowsRender.ThePauseMenuWithSaveGreyedItsYesNoBoxAndTheVoteWindow",
                                     c.language);
        ASSERT_EQ(cap.child.status, 0) << cap.child.output;
        const auto picture = engine::desktop::read_picture(cap.dir / "menu.png");
        const auto yes_no = engine::desktop::read_picture(cap.dir / "yes_no.png");
        ASSERT_TRUE(picture && yes_no) << cap.child.output;
        const auto lines = Lines(cap.dir / "menu.txt");
        // Six button lines, then yes/no at 6, the window number at 7 and the vote at 8.
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[8], c.vote);
        const auto vote = engine::desktop::read_picture(cap.dir / "vote.png");
        ASSERT_TRUE(vote);
        // The question across the vote window's middle at 0.33 of the height.
        EXPECT_GT(xvfb::share_of(*vote, kWidth * 30 / 100, kWidth * 70 / 100, kHeight * 29 / 100, kHeight * 37 / 100, Ink),
                  0.01)
            << "the vote question";
        EXPECT_GT(xvfb::share_of(*vote, kWidth * 21 / 100, kWidth * 22 / 100, kHeight * 35 / 100, kHeight * 65 / 100, Frame),
                  0.6)
            << "the vote window's frame";
        // The expected string joins caption and colour: index 1 gives "Save|0.5" in English, index
        // 0 "Continue|1".
        for (std::size_t i = 0; i < 6; ++i) {
            // Save greyed (nothing is saved in a battle); retreat white in a campaign battle.
            EXPECT_EQ(lines[i], c.buttons[i] + (i == 1 ? "|0.5" : "|1")) << i;
        }
        EXPECT_EQ(lines[6], c.yes_no);
        EXPECT_EQ(lines[7], std::to_string(static_cast<int>(EnumWindow::fight_loss))) << "retreat ends the battle";
        // Share of near-white pixels in the middle columns, 36% to 64% of the width, between two
        // fractions of the height.
        auto ink = [](const engine::desktop::Pixels& p, double y0, double y1) {
            return xvfb::share_of(p, kWidth * 36 / 100, kWidth * 64 / 100, static_cast<int>(kHeight * y0),
                                  static_cast<int>(kHeight * y1), Ink);
        };
        // Buttons from 0.27 of the height, one each 0.1: captions in white, Save's in grey.
        EXPECT_GT(xvfb::share_of(*picture, kWidth * 31 / 100, kWidth * 32 / 100, kHeight / 4, kHeight * 3 / 4, Frame), 0.6)
            << "the menu's frame";
        // Each band reaches 0.03 either side of a caption's centre, 0.27 + 0.1 x index: Continue
        // at 0.27, Save at 0.37, and Retreat, index 4, at 0.67.
        EXPECT_GT(ink(*picture, 0.24, 0.30), 0.01) << "Continue";
        // Measured against Continue in the same picture and not against zero, so a few stray
        // bright pixels do not fail it.
        EXPECT_LT(ink(*picture, 0.34, 0.40), ink(*picture, 0.24, 0.30) / 4) << "Save is greyed";
        EXPECT_GT(ink(*picture, 0.64, 0.70), 0.01) << "Retreat";
        // The yes/no box is wider than the menu and drawn over it, its buttons at 0.57 of the height.
        auto side = [](const engine::desktop::Pixels& p) {
            // The strip from x = 192 to 224 lies left of the menu's frame, which is sampled from
            // 248. It should be brown with the box open and not in the menu's own picture, so the
            // pair of checks shows that the box is what filled it.
            return xvfb::share_of(p, kWidth * 24 / 100, kWidth * 28 / 100, kHeight * 40 / 100, kHeight * 60 / 100, Frame);
        };
        EXPECT_GT(side(*yes_no), 0.6) << "the yes/no box's frame beside the menu";
        EXPECT_LT(side(*picture), 0.5);
        // The region stops at 46% of the width, left of the centre, so it takes in the yes button
        // and not the no button.
        EXPECT_GT(xvfb::share_of(*yes_no, kWidth * 34 / 100, kWidth * 46 / 100, kHeight * 54 / 100, kHeight * 60 / 100, Ink),
                  0.005)
            << "the yes caption";
        if (::testing::Test::HasFailure()) {
            std::cerr << "capture kept at " << cap.dir << "\n" << cap.child.output;
        }
    }
}

}  // namespace
