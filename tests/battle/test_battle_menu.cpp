// The pause menu, the vote window and the two help boxes of the battle scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/windows/win_help_aply.h"
#include "battle/windows/win_menu.h"
#include "battle/windows/win_vote.h"
#include "battle_world.h"
#include "data/sc_language.h"
#include "engine/net.h"
#include "engine/settings.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_fire.h"
#include "widgets/gui_label.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_new_button.h"
#include "widgets/gui_text.h"

namespace {

using battle_testing::BattleScene;

// Writes one text into the table's first language, which becomes its only one. The row grows when
// needed and never shrinks, so texts can be filled in any order; `index` must not be negative.
void Fill(ClassLanguage& table, int index, const std::string& text) {
    table.language.resize(1);
    std::vector<std::string>& texts = table.language[0].text;
    // Skipped places become empty strings: index 43 in an empty row makes 44 texts, the first 43
    // of them empty.
    if (static_cast<int>(texts.size()) <= index) {
        texts.resize(static_cast<std::size_t>(index) + 1);
    }
    texts[static_cast<std::size_t>(index)] = text;
}

// Creates an object with one component and returns the component, which the engine owns. Without a
// parent the object stands at the root.
template <class W>
W& Add(engine::Engine& e, const std::string& name, engine::GameObject* parent = nullptr) {
    return e.create_object(name, parent).add_component<W>();
}

// A battle whose window table has the menu (row 9), the vote window (row 12) and an
// editor row (2); row 0 resumes play, the others pause.
struct Battle {
    // The world is declared before the scene because the scene is built from it; it is also
    // destroyed after it.
    testing_support::World w;
    BattleScene scene;
    windows* m = nullptr;
    win_menu* menu = nullptr;
    win_vote* vote = nullptr;

    // Fills the language tables first, then builds the windows and links them to their rows, and
    // only then starts the scene, so that the scene finds its texts and handles in place.
    explicit Battle(EnumGameMod mode) : scene(*w) {
        sc_language& l = *w->find("Language")->get_component<sc_language>();
        const char* captions[] = {"Continue", "Save", "Menu", "Exit", "", "Control settings", "Retreat"};
        for (int i = 0; i < 7; ++i) {
            Fill(l.game_menu, i, captions[i]);
        }
        // The vote question is joined from these pieces and the player's name. They carry no
        // spaces at their ends, so the window has to put in the single spaces the tests look for.
        Fill(l.menu_window, 43, "Ban");
        Fill(l.menu_window, 44, "Kick");
        Fill(l.menu_window, 45, "for 10 minutes");
        Fill(l.menu_window, 46, "Start voting");
        Fill(l.gwn_war_reason, 12, "Reason:");
        Fill(l.menu_button, 0, "Yes");
        Fill(l.menu_button, 1, "No");
        Fill(l.helpbox, 0, "No money.");

        m = w->find("Windows")->get_component<windows>();
        for (std::size_t i = 1; i < m->window.size(); ++i) {
            m->window[i].pause = true;
            m->window[i].time = 0;
        }
        engine::GameObject& mo = w->create_object("MenuWindow", &m->object());
        menu = &mo.add_component<win_menu>();
        // The order of this list matters: the tests pick a button by the win_menu constants, which
        // are indices into it.
        for (int i = 0; i < win_menu::kButtons; ++i) {
            menu->button.push_back(engine::handle_of(&Add<gui_button2>(*w, "B" + std::to_string(i), &mo)));
        }
        engine::GameObject& vo = w->create_object("VoteWindow", &m->object());
        vote = &vo.add_component<win_vote>();
        vote->but_back = engine::handle_of(&Add<gui_button2>(*w, "Back", &vo));
        vote->but_apply = engine::handle_of(&Add<gui_button2>(*w, "Apply", &vo));
        vote->label_info = engine::handle_of(&Add<gui_new_label>(*w, "Question", &vo));
        vote->label_reason = engine::handle_of(&Add<gui_new_label>(*w, "ReasonCaption", &vo));
        vote->input_reason = engine::handle_of(&Add<gui_mobile_label>(*w, "Reason", &vo));
        // The enum value is the row number in the window table. All three objects start switched
        // off, so that a window is seen only after ActivateWindow opens it. The editor is a bare
        // object, as only its opening is checked.
        for (auto [row, o] : {std::pair{EnumWindow::menu, &mo}, std::pair{EnumWindow::vote, &vo},
                              std::pair{EnumWindow::button_opt, &w->create_object("Editor", &m->object())}}) {
            o->set_active(false);
            m->window[static_cast<std::size_t>(row)].window = o->handle();
        }
        scene.input->ui_but_menu = engine::handle_of(&Add<gui_convas_button>(*w, "MenuButton", &scene.input->object()));
        w->settings().set_int("open_button_opt", 1);
        scene.Start(w);
        // The windows are under test, not the mode's match: the controller only answers calls.
        scene.holder->set_active(false);
        // Set after Start and before a window opens, so the menu sees this mode.
        scene.game->game_mod = mode;
    }

    gui_button2& Button(int i) { return *menu->button[static_cast<std::size_t>(i)]; }
    // Sets the button's flag directly, with no touch involved, and steps one frame so that the
    // window can react to it. It works on a grey button as well.
    void Press(gui_button2& b) {
        b.down_pressed = true;
        w.step(1);
    }
    // Adds a player to the game's list, where a vote can find its target. The object gets its
    // network view before the player info.
    sc_player_info& Seat(const std::string& name) {
        engine::GameObject& o = w->create_object(name);
        o.add_component<engine::NetView>();
        sc_player_info& p = o.add_component<sc_player_info>();
        p.profile_name = name;
        p.player = true;
        scene.game->all_player_info.push_back(engine::handle_of(&p));
        return p;
    }
};

TEST(PauseMenu, CaptionsAndGreyButtonsFollowTheBattleKind) {
    const engine::Color grey = win_menu::kGrey, white = engine::Color::white();
    const struct {
        EnumGameMod mode;
        engine::Color retreat;
    } cases[] = {{EnumGameMod::Battle, white}, {EnumGameMod::Standard, grey}, {EnumGameMod::Arena, grey}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Each mode gets a fresh world, so a closed menu or changed colour cannot carry over.
        Battle b(c.mode);
        b.m->ActivateWindow(EnumWindow::menu);
        b.w.step(1);
        std::vector<std::string> texts;
        for (int i = 0; i < win_menu::kButtons; ++i) {
            texts.push_back(b.Button(i).text);
        }
        // Button order differs from table order: the Retreat button is fifth but its text has
        // index 6, Control settings is sixth with index 5, and the empty text at index 4 is not
        // shown.
        EXPECT_EQ(texts, (std::vector<std::string>{"Continue", "Save", "Menu", "Exit", "Retreat", "Control settings"}));
        EXPECT_EQ(b.Button(win_menu::kRetreat).normalColor, c.retreat);
        EXPECT_EQ(b.Button(win_menu::kSave).normalColor, grey) << "nothing is saved in a battle";
        EXPECT_EQ(b.Button(win_menu::kContinue).normalColor, white);

        // Save is inert: the menu stays open and the battle stays paused.
        b.Press(b.Button(win_menu::kSave));
        // Grey is only a colour and Press ignores it, so this checks that the menu itself refuses
        // the click.
        EXPECT_EQ(b.m->current_window, EnumWindow::menu);
        EXPECT_TRUE(b.scene.game->pause);
        // Retreat closes the menu only in a campaign battle (no campaign-battle manager here).
        b.Press(b.Button(win_menu::kRetreat));
        EXPECT_EQ(b.m->current_window, c.mode == EnumGameMod::Battle ? EnumWindow::none : EnumWindow::menu);
    }
}

TEST(PauseMenu, ContinueClosesAndControlSettingsOpensTheEditor) {
    Battle b(EnumGameMod::Standard);
    b.m->ActivateWindow(EnumWindow::menu);
    b.Press(b.Button(win_menu::kControls));
    EXPECT_EQ(b.m->current_window, EnumWindow::button_opt);
    // The editor took the menu's place, so the menu is opened again to reach its Continue button.
    b.m->ActivateWindow(EnumWindow::menu);
    // Checked before the press, so that the end of the pause below can be put down to Continue.
    EXPECT_TRUE(b.scene.game->pause);
    b.Press(b.Button(win_menu::kContinue));
    EXPECT_EQ(b.m->current_window, EnumWindow::none);
    EXPECT_FALSE(b.scene.game->pause);
    EXPECT_FALSE(b.menu->object().active_self());
}

TEST(PauseMenu, MainMenuDropsTheBattleRecordAndQuitAsksTheEngineToQuit) {
    Battle b(EnumGameMod::Battle);
    engine::GameObject& record = b.w->create_object("FightInfo");
    // Objects marked this way outlive a scene change, so the record goes away only if the menu
    // button removes it explicitly.
    b.w->dont_destroy_on_load(&record);
    // Any value other than -1 would do here; it shows that the button resets the setting.
    b.w->settings().set_int("LoadLevel", 3);
    b.m->ActivateWindow(EnumWindow::menu);
    b.Press(b.Button(win_menu::kMainMenu));
    EXPECT_FALSE(b.w->find_any("FightInfo")) << "the campaign battle's record must not reach the menu";
    EXPECT_EQ(b.w->settings().get_int("LoadLevel"), -1);
    // The time scale belongs to the engine and not to the scene, so a pause left in it would carry
    // on into the main menu.
    EXPECT_EQ(b.w->time().time_scale, 1);

    Battle q(EnumGameMod::Standard);
    // Rules out a request that was there before the button was pressed.
    EXPECT_FALSE(q.w->quit_requested());
    q.m->ActivateWindow(EnumWindow::menu);
    q.Press(q.Button(win_menu::kQuit));
    EXPECT_TRUE(q.w->quit_requested());
}

TEST(VoteWindow, KickAndBanQuestionsReadWithSingleSpacesAndAnEscapedName) {
    Battle b(EnumGameMod::Standard);
    sc_player_info& target = b.Seat("<b>Odo</b>");
    b.m->current_player_info = engine::handle_of(&target);
    const std::string escaped = Functions::EscapeRichText("<b>Odo</b>");
    // The expected questions use the same escape function. If it left this name unchanged, the
    // comparisons below would pass with a raw name too, so the test stops here in that case.
    ASSERT_NE(escaped, "<b>Odo</b>");
    // The seat and the kind of vote are set before the window opens, because the question is put
    // together on opening.
    b.m->current_vote = EnumVoteType::kick;
    b.m->ActivateWindow(EnumWindow::vote);
    EXPECT_EQ(b.vote->label_info->text, "Kick " + escaped + "?");
    EXPECT_EQ(b.vote->but_apply->text, "Start voting");
    EXPECT_EQ(b.vote->label_reason->text, "Reason:");
    b.m->current_vote = EnumVoteType::ban;
    // The window is already open here; activating it again must still rebuild the question for the
    // new kind.
    b.m->ActivateWindow(EnumWindow::vote);
    EXPECT_EQ(b.vote->label_info->text, "Ban " + escaped + " for 10 minutes?");
    b.m->current_vote = EnumVoteType::none;
    b.m->ActivateWindow(EnumWindow::vote);
    EXPECT_EQ(b.vote->label_info->text, "Ban " + escaped + " for 10 minutes?") << "none keeps the last question";
}

TEST(VoteWindow, ApplyStartsTheVoteOnTheChosenSeatAndWithoutOneSendsNothing) {
    // Offline every seat's view has owner 0: one seat keeps the target unambiguous.
    Battle b(EnumGameMod::Standard);
    sc_player_info& target = b.Seat("Odo");
    b.m->current_player_info = engine::handle_of(&target);
    b.m->current_vote = EnumVoteType::kick;
    b.m->ActivateWindow(EnumWindow::vote);
    // Typed after opening, as a player would do it.
    b.vote->input_reason->text = "camping";
    b.Press(*b.vote->but_apply);
    EXPECT_EQ(b.m->current_window, EnumWindow::none);
    // Offline the request is handled locally, so the vote is already running after the one frame
    // that Press steps.
    EXPECT_TRUE(b.scene.game->vote_player.vote);
    EXPECT_EQ(b.scene.game->vote_player.player_info.get(), &target);
    EXPECT_EQ(b.scene.game->vote_player.type, EnumVoteType::kick);

    Battle n(EnumGameMod::Standard);
    // A marker text: if the window wrote any question without a seat, even an empty one, it would
    // be lost.
    n.vote->label_info->text = "Kick Earlier?";
    n.m->current_vote = EnumVoteType::kick;
    n.m->ActivateWindow(EnumWindow::vote);
    EXPECT_EQ(n.vote->label_info->text, "Kick Earlier?") << "no chosen seat: the previous texts stay";
    n.Press(*n.vote->but_apply);
    EXPECT_EQ(n.m->current_window, EnumWindow::none);
    EXPECT_FALSE(n.scene.game->vote_player.vote) << "no chosen seat: nothing is sent";

    // Back closes without voting.
    Battle k(EnumGameMod::Standard);
    // A seat is chosen this time, so the missing vote is not due to a missing target as in the
    // case above.
    k.m->current_player_info = engine::handle_of(&k.Seat("Odo"));
    k.m->ActivateWindow(EnumWindow::vote);
    k.Press(*k.vote->but_back);
    EXPECT_EQ(k.m->current_window, EnumWindow::none);
    EXPECT_FALSE(k.scene.game->vote_player.vote);
}

// Adds the yes/no box to a battle that has already started, and a fire button for its answer to
// act on. `box` points into that battle's world and is valid only as long as the battle lives.
struct YesNo {
    win_help_aply* box = nullptr;
    explicit YesNo(Battle& b) {
        engine::GameObject& o = b.w->create_object("HelpBoxAply", &b.m->object());
        box = &o.add_component<win_help_aply>();
        box->text_info = engine::handle_of(&Add<gui_text>(*b.w, "Question", &o));
        box->but_yes = engine::handle_of(&Add<gui_button2>(*b.w, "Yes", &o));
        box->but_no = engine::handle_of(&Add<gui_button2>(*b.w, "No", &o));
        // Switched off once its handles are set, so the box stays hidden until OpenHelpBoxAply
        // shows it.
        o.set_active(false);
        b.m->help_box_aply = engine::handle_of(box);
        b.scene.input->but_fire = engine::handle_of(&Add<gui_button_fire>(*b.w, "Fire", &b.scene.input->object()));
    }
};

TEST(YesNoHelpBox, YesOnTheClassicControlOfferKeepsTheFireButtonAndNoChangesNothing) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        Battle b(EnumGameMod::Standard);
        YesNo h(b);
        // The setting starts at 0 and the fire button is hidden below, so a Yes has to change
        // both, and a No is seen to leave both as they were.
        b.w->settings().set_int("but_attack", 0);
        b.m->ActivateWindow(EnumWindow::menu);
        b.scene.input->but_fire->object().set_active(false);
        b.m->OpenHelpBoxAply("Back to the attack button?", 1);
        EXPECT_EQ(h.box->text_info->text, "Back to the attack button?");
        EXPECT_EQ(h.box->but_yes->text, "Yes");
        EXPECT_EQ(h.box->but_no->text, "No");
        b.Press(yes ? *h.box->but_yes : *h.box->but_no);
        EXPECT_FALSE(h.box->object().active_self());
        EXPECT_EQ(b.w->settings().get_int("but_attack"), yes ? 1 : 0);
        EXPECT_EQ(b.scene.input->but_fire->object().active_self(), yes);
        // The box lies over the windows and does not become the current one, so closing it must
        // neither close the menu nor end the pause.
        EXPECT_EQ(b.m->current_window, EnumWindow::menu) << "the box leaves the open window alone";
        EXPECT_TRUE(b.scene.game->pause);
    }
}

// This box is opened through its own Activate with an index into the help texts, not through the
// window table.
TEST(IndexedHelpBox, ShowsItsTextAndEitherButtonHidesIt) {
    Battle b(EnumGameMod::Standard);
    engine::GameObject& o = b.w->create_object("HelpBoxIndex");
    win_helpbox& box = o.add_component<win_helpbox>();
    box.info = engine::handle_of(&Add<gui_label>(*b.w, "Info", &o));
    box.button_back = engine::handle_of(&Add<gui_button2>(*b.w, "Back", &o));
    box.button_backround = engine::handle_of(&Add<gui_button2>(*b.w, "Background", &o));
    o.set_active(false);
    // Each round opens the box anew, since the button of the round before has hidden it.
    for (gui_button2* closer : {box.button_back.get(), box.button_backround.get()}) {
        box.Activate(0);
        b.w.step(1);
        EXPECT_TRUE(o.active_self());
        EXPECT_EQ(box.info->text, "No money.");
        b.Press(*closer);
        EXPECT_FALSE(o.active_self());
    }
    box.Activate(99);  // outside the table: an empty text, no crash
    b.w.step(1);
    // The label still held "No money." from the loop, so an empty text shows that it was
    // overwritten and not just skipped.
    EXPECT_EQ(box.info->text, "");
}

}  // namespace
