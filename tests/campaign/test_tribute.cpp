// Tribute: the demand of a strong neighbour on a king and the advisor's search for
// a tributary.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_war_world.h"

namespace {

// Four clans with the player as clan 0. A king value of 1 makes the player a king, which a demand
// requires.
class Tribute : public PoliticsWorld {
protected:
    Tribute() {
        Clans(4, {0, 1, 2, 3});
        info.global_unit[0].king = 1;
    }

    // Runs the monthly check until a demand shows or `calls` checks have passed.
    bool Demanded(int calls = 400) {
        // A single check may pass without a demand, hence the repeats. A demand left in
        // tribute_aply ends the loop at once, so callers clear it before reusing the world.
        for (int i = 0; i < calls && windows.tribute_aply.clan < 0; ++i) {
            game.Tribute();
        }
        return windows.tribute_aply.clan >= 0;
    }
};

TEST_F(Tribute, StrongNeighbourDemandsAShareOfTheKingsIncome) {
    // Each income is divided by 100 and cut to a whole number before summing: 50 + 41 + 0 + 0 =
    // 91. A tribute of 10 would therefore ask for 910.
    Record(0, 5000);
    Record(0, 4150);
    Record(0, 99);  // below 100: adds nothing
    Record(0, 0);
    Records(3, 3);  // more than 4 x 0.7 = 2 buildings
    ASSERT_TRUE(Demanded());
    EXPECT_EQ(windows.tribute_aply.clan, 3);
    EXPECT_GE(windows.tribute_aply.tribute, 1);
    EXPECT_LE(windows.tribute_aply.tribute, 49);
    EXPECT_EQ(windows.tribute_aply.money, windows.tribute_aply.tribute * (50 + 41));
}

TEST_F(Tribute, NoDemandOutsideItsConditions) {
    struct Case {
        const char* what;
        std::function<void()> set_up;
    };
    const Case cases[] = {
        {"not king", [&] { info.global_unit[0].king = 2; }},
        {"three buildings", [&] { Clan(0).building.pop_back(); }},
        {"pays us already", [&] { Clan(1).tribute = 5; }},
        {"receives already", [&] { Clan(1).tribute_my = 5; }},
        {"union", [&] { SetState(0, 1, EnumClanRespectType::Union); }},
        {"war", [&] { SetState(0, 1, EnumClanRespectType::War); }},
        {"respects us", [&] { Rel(0, 1).respect = 10; }},
        {"not strong enough", [&] { Clan(1).building.resize(2); }},
    };
    // Everything is rebuilt for each row, since a change made by one case would otherwise also
    // block the next.
    for (const Case& c : cases) {
        Clans(4, {0, 1, 2, 3});
        info.global_unit.resize(1);
        info.global_unit[0].king = 1;
        Records(0, 4);
        Records(1, 3);  // the only candidate: more than 4 x 0.7 = 2
        // One below the 10 used by the "respects us" case, so the pair marks the exact limit.
        Rel(0, 1).respect = 9;
        windows.tribute_aply = {};
        c.set_up();
        EXPECT_FALSE(Demanded()) << c.what;
    }
    // The same set-up without a change demands.
    Clans(4, {0, 1, 2, 3});
    Records(0, 4);
    Records(1, 3);
    Rel(0, 1).respect = 9;
    windows.tribute_aply = {};
    // Gives the refusals above their meaning: if the base set-up could not demand, every case
    // would pass for the wrong reason.
    EXPECT_TRUE(Demanded());
    EXPECT_EQ(windows.tribute_aply.clan, 1);
}

// 10 x 0.7 = 7 and the neighbour must have more, so 7 buildings fail and 8 succeed.
TEST_F(Tribute, AKingOfTenMeetsOnlyClansOfEightOrMore) {
    Records(0, 10);
    Records(1, 7);
    EXPECT_FALSE(Demanded());
    Records(2, 8);
    EXPECT_TRUE(Demanded());
    EXPECT_EQ(windows.tribute_aply.clan, 2);
}

TEST_F(Tribute, WaitsWhilePaused) {
    Records(0, 4);
    Records(1, 8);
    game.pause = true;
    EXPECT_FALSE(Demanded(100));
}

TEST_F(Tribute, TributaryIsTheSmallestPeacefulClanWithABuilding) {
    Clans(6, {0, 1, 2, 3, 4, 5});
    Records(1, 3);
    Records(2, 1);
    Records(3, 1);  // ties keep the first
    // Clan 4 owns nothing, clan 5 pays already.
    Records(5, 1);
    Clan(5).tribute = 10;
    const ClassClan* found = game.ClanTribute(Clan(0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->index, 2);

    // War and union both rule a clan out, which leaves clan 1 despite its three buildings.
    SetState(0, 2, EnumClanRespectType::War);
    SetState(0, 3, EnumClanRespectType::Union);
    found = game.ClanTribute(Clan(0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->index, 1);

    // No candidate remains, and the search answers with a null pointer that callers must test for.
    SetState(0, 1, EnumClanRespectType::War);
    EXPECT_EQ(game.ClanTribute(Clan(0)), nullptr);
}

}  // namespace
