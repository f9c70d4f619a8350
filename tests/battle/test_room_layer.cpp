// The room layer and the seats offline: battle money, the master's stored ban list,
// this client's own bans and their stored marks, and the info lines.
#include <gtest/gtest.h>

#include <string>

#include "battle_world.h"
#include "data/functions.h"
#include "engine/gui.h"
#include "menu/sc_net_work.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"

namespace {

using battle_testing::BattleScene;

// An offline battle with a wired-up network object, for the room tests to call directly. The world
// is declared before the scene because members are built in declaration order and the scene is
// created inside that world. The constructor then gives the network object its profile, colours
// and game, and gives the game its language table and mode limits.
struct Room {
    testing_support::World w;
    BattleScene scene{*w, EnumGameMod::BattleOfNations};
    sc_info_simple* profile = nullptr;

    Room() {
        profile = &w->create_object("InfoSimple").add_component<sc_info_simple>();
        profile->prifile_info.name = "Ann";
        scene.network->script_info_simple = engine::handle_of(profile);
        // Tests below rely on two of these by index: element 2 is the colour of a ban line, and
        // element 3 is the colour of a joined line and of the name inside it.
        scene.network->color_network = {engine::Color::white(), engine::Color::white(), engine::Color::red(),
                                         engine::Color::green()};
        sc_language& l = *w->find("Language")->get_component<sc_language>();
        l.menu_window.language.assign(1, ClassString{});
        // Sixty blank entries make index 53, the highest one filled here, valid.
        l.menu_window.language[0].text.assign(60, "");
        l.menu_window.language[0].text[18] = "Joined";
        l.menu_window.language[0].text[19] = "Left";
        l.menu_window.language[0].text[20] = "Banned";
        l.menu_window.language[0].text[53] = "started voting";
        scene.game->language = engine::handle_of(&l);
        scene.game->game_mod_info.resize(11);
        // The money test reads this cap through the seat, so its expected 16000 must change along
        // with it.
        scene.game->game_mod_info[2].max_money = 16000;
        scene.network->script_game = engine::handle_of(scene.game);
    }
    engine::Settings& settings() { return w->settings(); }
};

TEST(RoomLayer, MoneyStaysBetweenNothingAndTheModesMost) {
    Room r;
    sc_player_info* seat = r.scene.network->AddPlayerInfo("Ann", "a1", true);
    ASSERT_NE(seat, nullptr);
    seat->money = 15900;
    // 15900 + 500 would be 16400, so the sum is held to the cap; below, 100 - 500 would be -400
    // and is held to 0.
    seat->AddMoney(500);
    EXPECT_EQ(seat->money, 16000);
    seat->money = 100;
    seat->AddMoney(-500);
    EXPECT_EQ(seat->money, 0);
}

TEST(RoomLayer, TheBanListIsStoredUnderItsKeysAndRewrittenWhenOneLeaves) {
    Room r;
    sc_net_work& n = *r.scene.network;
    n.AddBanList("Ann", "a1");
    n.AddBanList("Bob", "b2");
    n.AddBanList("Cyn", "c3");
    n.AddBanList("Ann again", "a1");  // the same id is listed once
    EXPECT_EQ(r.settings().get_int("ban_list_count"), 3);
    // Taking out the middle entry moves Cyn from slot 2 to slot 1, so her name must now be under
    // bln_1 and her id under bl_1, with no gap left behind.
    n.RemoveBanList("b2");
    EXPECT_EQ(r.settings().get_int("ban_list_count"), 2);
    EXPECT_EQ(r.settings().get_string("bln_1"), "Cyn");
    EXPECT_EQ(r.settings().get_string("bl_1"), "c3");
    // Loading replaces the list in memory; if it appended, the two entries already there would
    // make four.
    n.LoadBanList();
    ASSERT_EQ(n.ban_list.size(), 2u);
    EXPECT_EQ(n.ban_list[0].id, "a1");

    // Stored counts outside 0..1000 are held to it; a missing entry is skipped.
    const struct {
        int count;
        std::size_t read;
    } cases[] = {{-4, 0}, {3, 2}, {5000, 2}};
    // Slots 0 and 1 stay filled throughout while slot 2 is emptied on each pass. A count of -4
    // becomes 0 and reads nothing; 3 reaches the empty slot and skips it, giving 2; 5000 becomes
    // 1000 and still finds just those two.
    for (const auto& c : cases) {
        r.settings().set_int("ban_list_count", c.count);
        r.settings().set_string("bln_2", "");
        r.settings().delete_key("bl_2");
        n.LoadBanList();
        EXPECT_EQ(n.ban_list.size(), c.read) << c.count;
    }
}

TEST(RoomLayer, ATimedBanStampsTheMinuteAnnouncesItAndLeavesThreeSecondsLater) {
    Room r;
    sc_net_work& n = *r.scene.network;
    // A fixed clock makes the stamp predictable: 12 * 1440 + 14 * 60 + 5 = 18125 minutes.
    n.minute_clock = [] { return Functions::GetMinuts(12, 14, 5); };
    n.BanMin(10);
    EXPECT_EQ(r.profile->prifile_info.ban_time, 18125);
    EXPECT_EQ(r.profile->prifile_info.ban_min, 10);
    ASSERT_FALSE(r.scene.game->all_log.empty());
    // The name carries colour markup inside the line, so the markup is stripped before comparing
    // the words.
    EXPECT_EQ(engine::strip_rich_text(r.scene.game->all_log.back().text), "Ann Banned");
    EXPECT_EQ(r.scene.game->all_log.back().color, engine::Color::red()) << "the ban colour";
}

TEST(RoomLayer, APermanentBanMarksTheSettingAndAnUnbanLiftsBoth) {
    Room r;
    sc_net_work& n = *r.scene.network;
    // A permanent ban is kept in two places, the profile flag and the stored "ban" setting, and
    // UnBan has to clear both.
    n.BanForever();
    EXPECT_TRUE(r.profile->prifile_info.ban_forever);
    EXPECT_EQ(r.settings().get_int("ban"), 1);
    n.UnBan();
    EXPECT_FALSE(r.profile->prifile_info.ban);
    EXPECT_FALSE(r.profile->prifile_info.ban_forever);
    EXPECT_EQ(r.settings().get_int("ban"), 0) << "a lifted permanent ban no longer locks the menu";

    // A privileged client ignores every ban aimed at itself.
    n.admin = true;
    // Counted after the ban and unban above, so the last check shows that the ignored bans add no
    // line to the log.
    const std::size_t lines = r.scene.game->all_log.size();
    n.BanForever();
    n.BanMin(5);
    EXPECT_FALSE(r.profile->prifile_info.ban_forever);
    EXPECT_EQ(r.profile->prifile_info.ban_min, 0);
    EXPECT_EQ(r.scene.game->all_log.size(), lines);
}

TEST(RoomLayer, InfoLinesByKindWithTheNameInGreenAndOthersDropped) {
    Room r;
    sc_net_work& n = *r.scene.network;
    // The kind picks the language entry: 1 uses text 18, 2 uses text 19 and 4 uses text 53.
    n.InfoAdd(1, "Ann");
    ASSERT_EQ(r.scene.game->all_log.size(), 1u);
    const ClassLog& joined = r.scene.game->all_log.back();
    EXPECT_EQ(joined.text, Functions::GetColorText("Ann", engine::Color::green()) + " Joined");
    EXPECT_EQ(joined.color, engine::Color::green()) << "colour element 3";
    // Markup typed into a name is escaped, so it survives stripping as plain characters instead of
    // styling the line.
    n.InfoAdd(2, "<b>Bo");
    EXPECT_EQ(engine::strip_rich_text(r.scene.game->all_log.back().text),
              Functions::EscapeRichText("<b>Bo") + " Left");
    n.InfoAdd(4, "Cyn");
    EXPECT_EQ(engine::strip_rich_text(r.scene.game->all_log.back().text), "Cyn started voting");
    // Kinds outside the known range add nothing, so the log keeps the three lines from kinds 1, 2
    // and 4.
    for (int kind : {-1, 5, 42}) {
        n.InfoAddNet(kind, "x");
    }
    EXPECT_EQ(r.scene.game->all_log.size(), 3u);
    // Over-long text is cut and control characters go.
    n.InfoAdd(0, "\x01" + std::string(500, 'a'));
    // Kind 0 goes to the chat list and not to the log. The length is measured without markup, so
    // the limit applies to the visible text.
    ASSERT_EQ(r.scene.game->chat.size(), 1u);
    EXPECT_EQ(engine::strip_rich_text(r.scene.game->chat.back()).size(), static_cast<std::size_t>(sc_net_work::kMaxInfoText));
}

}  // namespace
