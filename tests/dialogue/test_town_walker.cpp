// The townsperson's walk over the street graph and his dialogue roll, as seeded tables:
// each case replays the engine's draws with a generator of the same seed.
#include <gtest/gtest.h>

#include <vector>

#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "dialogue/town/sc_path.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "support/world.h"

namespace {

// Builds a graph node from the four fields the walk needs. The index must equal the node's place
// in the list, because Next looks nodes up by position.
ClassPathPoint Node(int index, engine::Vec3 at, float radius, std::vector<int> near) {
    ClassPathPoint p;
    p.index = index;
    p._position = at;
    p.radius = radius;
    p.near_point = std::move(near);
    return p;
}

struct Walker {
    testing_support::World w{1};
    sc_path* graph = nullptr;
    sc_bot_town* bot = nullptr;

    explicit Walker(std::vector<ClassPathPoint> nodes) {
        graph = &w->create_object("Paths").add_component<sc_path>();
        graph->path = std::move(nodes);
        bot = &w->create_object("Townsperson").add_component<sc_bot_town>();
        bot->script_path = engine::handle_of(graph);
    }
    // Stands at node `at`, having come from node `from`, and chooses the next node.
    int Next(int at, int from, std::uint64_t seed) {
        bot->point_old = graph->path[static_cast<std::size_t>(from)];
        bot->SetPoint(graph->path[static_cast<std::size_t>(at)]);
        w->random().seed(seed);
        bot->NextPoint();
        return bot->go_to_target ? bot->point.index : -1;
    }
};

TEST(TownWalker, TurnsBackAtAForkOnlyWhenAllSixDrawsChooseIt) {
    // Node 1 links back to 0 and on to 2.
    Walker k({Node(0, {0, 0, 0}, 1, {1}), Node(1, {10, 0, 0}, 1, {0, 2}), Node(2, {20, 0, 0}, 1, {1})});
    int back = 0;
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        engine::Random r(seed);
        bool all_back = true;
        for (int d = 0; d < 6; ++d) {
            // Draw 0 is the first neighbour of node 1, the way back. A single other draw among the
            // six sends him on to node 2, so the expected node follows from the seed.
            all_back = all_back && r.range(0, 2) == 0;
        }
        const int next = k.Next(1, 0, seed);
        ASSERT_EQ(next, all_back ? 0 : 2) << "seed " << seed;
        back += next == 0;
    }
    // With a chance of 1 in 64, 3000 seeds should give about 47 turns back; the bounds are wide on
    // purpose.
    EXPECT_GT(back, 0);  // about one in 64
    EXPECT_LT(back, 150);
}

TEST(TownWalker, DeadEndsAndOneWayStreets) {
    // 0 -> 1 and back only; 2 lists nothing.
    Walker k({Node(0, {0, 0, 0}, 1, {1}), Node(1, {10, 0, 0}, 1, {0}), Node(2, {20, 0, 0}, 1, {})});
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        EXPECT_EQ(k.Next(1, 0, seed), 0) << "his only way on is back";
    }
    EXPECT_EQ(k.Next(2, 1, 5), -1) << "no neighbours: he stops";
    EXPECT_FALSE(k.bot->go_to_target);
}

TEST(TownWalker, SetPointAimsWithinTheRadiusAndAZeroRadiusExactly) {
    Walker k({Node(0, {5, 1, -3}, 2.5f, {}), Node(1, {0, 0, 0}, 0, {})});
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        k.w->random().seed(seed);
        k.bot->SetPoint(k.graph->path[0]);
        const engine::Vec3 t = k.bot->target_position;
        // The limit holds for each axis by itself, so targets fill a square: x from 2.5 to 7.5 and
        // z from -5.5 to -0.5, with the height unchanged.
        ASSERT_LE(std::abs(t.x - 5), 2.5f);
        ASSERT_LE(std::abs(t.z + 3), 2.5f);
        ASSERT_EQ(t.y, 1);
    }
    k.bot->SetPoint(k.graph->path[1]);
    EXPECT_EQ(k.bot->target_position, engine::Vec3(0, 0, 0));
    EXPECT_TRUE(k.bot->go_to_target);
}

TEST(TownWalker, DialogueRollStaysInRangeAndLevelZeroOwesNothing) {
    testing_support::World w(1);
    engine::GameObject& o = w->create_object("Townsperson");
    sc_man& m = o.add_component<sc_man>();
    sc_bot_town& bot = o.add_component<sc_bot_town>();
    bot.script_man = engine::handle_of(&m);
    struct Range {
        int lo, hi;
    };
    // Lowest and highest value for each memory slot; slots 2 and 4 must start at 0.
    const Range memory[sc_bot_town::kDialogSlots] = {{0, 1}, {0, 1}, {0, 0}, {0, 3}, {0, 0}, {0, 1}, {0, 49}};
    bool price_seen[50] = {};
    int debt_lo = 1000, debt_hi = 0;
    m.unit.level = 3;
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        w->random().seed(seed);
        // A 9 lies outside the ranges of slots 0 to 5, so one of those left unwritten fails the
        // check.
        bot.dialog.fill(9);  // the creator's values are replaced
        bot.LoadDialogParams();
        ASSERT_GE(bot.dialog_want_talk, 0);
        ASSERT_LE(bot.dialog_want_talk, 2);
        ASSERT_GE(bot.dialog_want_fame, 0);
        ASSERT_LE(bot.dialog_want_fame, 2);
        ASSERT_GE(bot.dialog_want_recruit, 0);
        ASSERT_LE(bot.dialog_want_recruit, 4);
        debt_lo = std::min(debt_lo, bot.dialog_dept);
        debt_hi = std::max(debt_hi, bot.dialog_dept);
        for (int s = 0; s < sc_bot_town::kDialogSlots; ++s) {
            ASSERT_GE(bot.dialog[static_cast<std::size_t>(s)], memory[s].lo) << s;
            ASSERT_LE(bot.dialog[static_cast<std::size_t>(s)], memory[s].hi) << s;
        }
        const int price = bot.dialog[6];
        // The price is either nothing or at least 5; values from 1 to 4 must not come up.
        ASSERT_TRUE(price == 0 || price >= 5) << price;
        price_seen[price] = true;
    }
    // The outer pair fixes the limits at level 3, and the inner pair shows that the draws come
    // close to both ends.
    EXPECT_GE(debt_lo, 15);
    EXPECT_LE(debt_hi, 299);
    EXPECT_LT(debt_lo, 30);  // the whole range is reached
    EXPECT_GT(debt_hi, 285);
    EXPECT_TRUE(price_seen[0] && price_seen[5] && price_seen[49]);
    m.unit.level = 0;
    // No seed is set here, since the debt must be 0 at level 0 whatever is drawn.
    bot.LoadDialogParams();
    EXPECT_EQ(bot.dialog_dept, 0);
}

}  // namespace
