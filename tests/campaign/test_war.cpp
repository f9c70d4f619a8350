// War and peace between clans: single declarations and treaties, respect changes
// and their info lines, the declaration queue, the respect review and random
// events, growth wars, war time and rebellions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_war_world.h"

namespace {

class War : public PoliticsWorld {
protected:
    War() { Clans(6, {0, 1, 2, 3, 4, 5}); }
};

TEST_F(War, DeclarationEndsTributeStartsWarTimeAndCostsRespect) {
    Clan(1).tribute = 10;
    Clan(1).tribute_my = 20;
    Records(1, 2);
    game.DeclareWarSingle(0, 1, true, 3, "");
    EXPECT_TRUE(AtWar(0, 1));
    EXPECT_EQ(Clan(1).tribute, 0);
    EXPECT_EQ(Clan(1).tribute_my, 0);
    EXPECT_EQ(Clan(1).war_time, 5);
    EXPECT_LE(Rel(0, 1).respect, -10);
    EXPECT_GE(Rel(0, 1).respect, -29);
    EXPECT_EQ(windows.clan_0, 0);
    EXPECT_EQ(windows.clan_1, 1);
    EXPECT_EQ(windows.war_index, 0);
    EXPECT_EQ(windows.war_reason, 3);
    EXPECT_EQ(InfoLines("Clan1 "), 1);
    EXPECT_EQ(InfoLines(" -" + std::to_string(-Rel(0, 1).respect)), 1);

    // Again: already at war, so nothing changes and no window opens.
    const int respect = Rel(0, 1).respect;
    engine::clear_log();
    windows.war_reason = -1;
    game.DeclareWarSingle(1, 0, true, 5, "");
    EXPECT_EQ(Rel(0, 1).respect, respect);
    EXPECT_EQ(windows.war_reason, -1);
    EXPECT_EQ(game.list_info.size(), 1u);

    // Five 60-second checks run the war time out, also while paused.
    game.pause = true;
    for (int i = 0; i < 6; ++i) {
        game.CheckWarTime();
        EXPECT_EQ(Clan(1).war_time, std::max(0, 4 - i));
    }
}

TEST_F(War, PeaceOnlyBetweenClansAtWar) {
    game.MakesPeaceSingle(0, 2, 8, "");
    EXPECT_EQ(Rel(0, 2).respect, 0);
    EXPECT_TRUE(game.list_info.empty());

    SetState(0, 2, EnumClanRespectType::War);
    game.MakesPeaceSingle(2, 0, 8, "Clan2 paid off");
    EXPECT_EQ(Rel(0, 2).state, EnumClanRespectType::Peace);
    EXPECT_GE(Rel(0, 2).respect, 10);
    EXPECT_LE(Rel(0, 2).respect, 29);
    EXPECT_EQ(windows.war_index, 1);
    EXPECT_EQ(windows.clan_0, 2);
    EXPECT_EQ(windows.war_reason, 8);
    EXPECT_EQ(windows.war_reason_text, "Clan2 paid off");
    ASSERT_EQ(game.list_info.size(), 1u);
    EXPECT_NE(game.list_info[0].text.find(" +"), std::string::npos);
}

TEST_F(War, RespectIsClampedAndReportedOnlyForThePlayersClan) {
    struct Case {
        int a, b, start, change, expected;
        bool line;
    };
    const Case cases[] = {
        {0, 1, -100, -20, -100, true},
        {1, 0, 95, 10, 100, true},
        {0, 1, 30, 0, 30, false},
        {1, 2, 0, -15, -15, false},
    };
    for (const Case& c : cases) {
        game.list_info.clear();
        Rel(c.a, c.b).respect = c.start;
        game.AddClanRespect(c.a, c.b, c.change);
        EXPECT_EQ(Rel(c.a, c.b).respect, c.expected) << c.a << "-" << c.b << " " << c.change;
        EXPECT_EQ(game.list_info.size(), c.line ? 1u : 0u) << c.a << "-" << c.b << " " << c.change;
    }
    // The line: the clan's name in its colour, "Relations", the signed amount.
    game.list_info.clear();
    game.AddClanRespect(0, 1, 7);
    ASSERT_EQ(game.list_info.size(), 1u);
    EXPECT_EQ(game.list_info[0].text, Functions::GetColorText("Clan1 ", Clan(1).color) +
                                          Functions::GetColorText("Relations", engine::Color::white()) +
                                          Functions::GetColorText(" +7", engine::Color::green()));
}

TEST_F(War, SmallEnemiesOfEitherSideCourtThePlayer) {
    Records(1, 1);
    Records(2, 1);
    Records(4, 10);                            // too big to care
    SetState(3, 2, EnumClanRespectType::War);  // small enemy of the declared-on clan
    SetState(4, 2, EnumClanRespectType::War);
    SetState(5, 1, EnumClanRespectType::War);  // small enemy of the declaring clan,
    SetState(5, 0, EnumClanRespectType::War);  // but at war with the player too
    windows.war_reason = -1;
    game.DeclareWarSingle(1, 2, false, 0, "");
    EXPECT_TRUE(AtWar(1, 2));
    EXPECT_GE(Rel(0, 3).respect, 10);
    EXPECT_LE(Rel(0, 3).respect, 14);
    EXPECT_EQ(Rel(0, 4).respect, 0);
    EXPECT_EQ(Rel(0, 5).respect, 0);
    // The two new enemies are small too and each courts the player.
    for (int c : {1, 2}) {
        EXPECT_GE(Rel(0, c).respect, 10) << c;
        EXPECT_LE(Rel(0, c).respect, 14) << c;
    }
    EXPECT_EQ(game.list_info.size(), 3u);  // one line each; the war itself is between two other clans
    EXPECT_EQ(windows.war_reason, -1);     // no window asked for
}

TEST_F(War, QueuedDeclarationsAreMadeOnePerRunningFrame) {
    world.step();
    auto& army_1 = Add(1, kArmy);
    auto& army_2 = Add(2, kArmy);
    sc_global_unit& player = Add(0, kArmy);
    game.DeclareWar(player, {engine::handle_of(&army_1), engine::handle_of(&army_2)});
    ASSERT_EQ(game.script_fight->war.size(), 2u);
    EXPECT_EQ(game.script_fight->war[0].reason_text, "Attack on " + R(army_1).name_text);
    EXPECT_EQ(game.script_fight->war[0].clan_0, 1);
    EXPECT_EQ(game.script_fight->war[0].clan_1, 0);

    game.pause = true;
    world.step();
    EXPECT_FALSE(AtWar(1, 0));  // nothing is worked off while paused
    game.pause = false;
    world.step();
    EXPECT_TRUE(AtWar(1, 0));
    EXPECT_FALSE(AtWar(2, 0));
    EXPECT_EQ(windows.war_reason_text, "Attack on " + R(army_1).name_text);
    world.step();
    EXPECT_TRUE(AtWar(2, 0));
    EXPECT_EQ(windows.clan_0, 2);
    EXPECT_TRUE(game.script_fight->war.empty());
}

TEST_F(War, BadRelationsLeadToWarWithinOneReview) {
    // No clan owns a building, so the random events change nothing here.
    Rel(0, 2).respect = -91;
    Rel(0, 3).respect = -90;
    Rel(0, 4).respect = -100;
    SetState(0, 4, EnumClanRespectType::Union);
    int calls = 0;
    while (!AtWar(0, 2) && calls < 60) {
        game.DeclareWarClan();
        ++calls;
    }
    ASSERT_TRUE(AtWar(0, 2));
    EXPECT_EQ(windows.clan_0, 2);
    EXPECT_EQ(windows.war_reason, 5);
    for (int i = 0; i < 200; ++i) {
        game.DeclareWarClan();
    }
    EXPECT_FALSE(AtWar(0, 3));
    EXPECT_EQ(Rel(0, 4).state, EnumClanRespectType::Union);
}

TEST_F(War, RandomEventNeedsTwoPoliticalClans) {
    // The declaring clan is drawn from the second entry of the list on: with one
    // clan there is none to draw, and the event does nothing.
    info.current_mod.clans = {3};
    Records(3, 2);
    engine::clear_log();
    for (int i = 0; i < 300; ++i) {
        game.DeclareWarClan();
    }
    EXPECT_EQ(Count("sc_global_game"), 0);
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b) {
            EXPECT_FALSE(AtWar(a, b));
        }
    }
    EXPECT_EQ(game.player_clan_war, 0);
}

TEST_F(War, RandomEventsMakeWarsAndPeaceAndFearALargeKingdom) {
    info.global_unit[0].king = 1;
    Records(0, 16);
    Records(1, 1);
    Records(2, 12);
    Records(3, 1);
    int large = 0, peace_paid = 0, wars = 0;
    for (int i = 0; i < 4000; ++i) {
        // Every pair at peace on even events and at war on odd ones, so that each
        // kind of event can act.
        const bool war_first = i % 2 == 1;
        for (ClassClanRespect& r : info.current_mod.clan_respect) {
            if (r.clan1 != r.clan2) {
                r.state = war_first ? EnumClanRespectType::War : EnumClanRespectType::Peace;
                r.respect = 0;
            }
        }
        windows.war_reason_text.clear();
        windows.war_reason = -1;
        game.DeclareWarClan();
        if (windows.war_reason == 0 && windows.war_index == 0) {
            ++wars;
            if (windows.war_reason_text.find("very large") != std::string::npos) {
                EXPECT_EQ(windows.clan_1, 0);
                EXPECT_EQ(windows.war_reason_text,
                          Clan(windows.clan_0).name_text + " consider that your state is very large");
                ++large;
            }
        }
        if (windows.war_reason == 8 && !windows.war_reason_text.empty()) {
            // The small one of an uneven pair pays; never the clan of 12.
            EXPECT_NE(windows.war_reason_text.find(" paid off"), std::string::npos);
            EXPECT_NE(windows.war_reason_text, "Clan2 paid off");
            ++peace_paid;
        }
        game.list_info.clear();
    }
    EXPECT_GT(large, 0);
    EXPECT_GT(wars, large);
    EXPECT_GT(peace_paid, 0);
}

TEST_F(War, GrowingKingdomProvokesALargeNeighbour) {
    info.global_unit[0].king = 1;
    Records(0, 4);
    Records(2, 11);
    Clan(0).stat_buildings = {1, 2, 3, 4};  // four checks ago 1, now 4 after this check
    Clan(0).name_text = "Realm";
    int calls = 0;
    while (!AtWar(2, 0) && calls < 100) {
        Clan(0).stat_buildings = {1, 2, 3, 4};
        game.AddPoliticalStats();
        ++calls;
    }
    ASSERT_TRUE(AtWar(2, 0));
    EXPECT_EQ(windows.war_reason_text, "Realm conducts aggressive foreign policy");
    EXPECT_EQ(Clan(0).stat_buildings, (std::vector<int>{1, 2, 3, 4, 4}));

    // Statistics keep the last five checks; gaining two buildings is not enough.
    SetState(2, 0, EnumClanRespectType::Peace);
    Clan(0).stat_buildings = {2, 2, 3, 4, 4};
    for (int i = 0; i < 50; ++i) {
        game.AddPoliticalStats();
        Clan(0).stat_buildings = {2, 2, 3, 4, 4};
    }
    EXPECT_FALSE(AtWar(2, 0));
}

class Rebellion : public PoliticsWorld {
protected:
    static constexpr int kRebels = 20;

    Rebellion() {
        Clans(21, {0, 1, 2, 3});
        info.difficulty = 4;  // one check in two goes on
    }

    // Clan `clan` with a castle (or the given kind) as its only map building, plus `extra` records.
    sc_global_unit& Castle(int clan, int extra, int type_level = 2, int kind = kCastle) {
        sc_global_unit& b = Add(clan, kind);
        R(b).type_level = type_level;
        R(b).name_text = "Stonewall";
        Records(clan, extra);
        return b;
    }

    int RunChecks(sc_global_unit& b, int limit) {
        int calls = 0;
        while (R(b).clan != kRebels && calls < limit) {
            game.Rebels();
            ++calls;
        }
        return calls;
    }
};

TEST_F(Rebellion, CastleRisesWithItsLordAndTheClanFightsTheRebels) {
    sc_global_unit& lord_other = Add(1, kArmy);
    sc_global_unit& lord = Add(1, kArmy);
    sc_global_unit& castle = Castle(1, 3);
    R(castle).owner = 1;  // the second army of clan 1
    (void)lord_other;
    RunChecks(castle, 200);
    ASSERT_EQ(R(castle).clan, kRebels);
    EXPECT_EQ(R(lord).clan, kRebels);
    EXPECT_EQ(R(lord_other).clan, 1);
    EXPECT_TRUE(AtWar(1, kRebels));
    EXPECT_EQ(windows.war_reason_text, "Rebellion in Stonewall");
    EXPECT_EQ(InfoLines("Insurgency in Stonewall"), 1);
    EXPECT_EQ(windows.mail_index, 0);  // not the player's castle: no letter
}

TEST_F(Rebellion, LordInAMapFightChangesSidesWhenItEnds) {
    Add(1, kArmy);
    sc_global_unit& lord = Add(1, kArmy);
    lord.fight = engine::handle_of(&world->create_object("Fight").add_component<sc_global_fight>());
    sc_global_unit& castle = Castle(1, 3);
    R(castle).owner = 1;
    RunChecks(castle, 200);
    ASSERT_EQ(R(castle).clan, kRebels);
    EXPECT_EQ(R(lord).clan, 1);
    EXPECT_EQ(lord.new_clan, kRebels);
}

TEST_F(Rebellion, SomeBuildingsNeverRise) {
    struct Case {
        const char* what;
        int clan, extra, type_level, kind;
    };
    const Case cases[] = {
        {"village", 1, 3, 3, kVillage}, {"town", 1, 3, 4, kCastle},         {"small clan", 1, 2, 2, kCastle},
        {"bandits", 15, 3, 2, kCastle}, {"rebels", kRebels, 3, 2, kCastle},
    };
    for (const Case& c : cases) {
        Clans(21, {0, 1, 2, 3});
        game.buildings.clear();
        sc_global_unit& b = Castle(c.clan, c.extra, c.type_level, c.kind);
        for (int i = 0; i < 100; ++i) {
            game.Rebels();
        }
        EXPECT_EQ(R(b).clan, c.clan) << c.what;
        EXPECT_TRUE(game.list_info.empty()) << c.what;
    }
}

TEST_F(Rebellion, KingsOwnCastleSendsALetterInsteadOfTheWarWindow) {
    info.global_unit[0].king = 1;
    sc_global_unit& castle = Castle(0, 3);
    RunChecks(castle, 200);
    ASSERT_EQ(R(castle).clan, kRebels);
    EXPECT_EQ(windows.mail_index, 2);
    EXPECT_EQ(windows.mail.clan, kRebels);
    EXPECT_EQ(windows.mail.unit.get(), &castle);
    EXPECT_TRUE(AtWar(0, kRebels));
    EXPECT_TRUE(windows.war_reason_text.empty());  // the war window was not filled
}

TEST_F(Rebellion, WaitsWhileThePlayIsPaused) {
    sc_global_unit& castle = Castle(1, 3);
    game.pause = true;
    for (int i = 0; i < 50; ++i) {
        game.Rebels();
    }
    EXPECT_EQ(R(castle).clan, 1);
}

}  // namespace
