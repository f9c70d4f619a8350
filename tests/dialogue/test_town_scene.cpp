// The shipped town "TownInteriorNew", headless: the walking graph registers, the spawn
// probes on the street make townspeople who walk the graph, probes in a wall or
// beside a soldier make nobody, and a hit townsperson turns fighter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_take_object.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "data/catalogue.h"
#include "dialogue/town/sc_man_collider.h"
#include "dialogue/town/sc_path.h"
#include "dialogue/town/sc_town.h"
#include "dialogue/town/town_scene.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "support/world.h"
#include "town_world.h"

namespace {

// Also sizes the node list in Town. Raising it without adding nodes there would fill the rest with
// 0 and put the extra probes on node 0.
constexpr int kScenePeople = 6;  // probes standing on the street

// Where the shipped graph's markers stand, by node index.
engine::Vec3 NodeSpot(int node) {
    // Nodes 0 to 8 run along z, 9 to 11 go out to negative x, 12 to 14 to positive x, and 15 lies
    // beside 14. The order must match the scene's graph, and `node` is not range-checked, so it
    // must be 0 to 15.
    static const engine::Vec3 spots[] = {{0, 0, -40}, {0, 0, -30}, {0, 0, -20}, {0, 0, -10}, {0, 0, 0},
                                         {0, 0, 10},  {0, 0, 20},  {0, 0, 30},  {0, 0, 40},  {-10, 0, 0},
                                         {-20, 0, 0}, {-30, 0, 0}, {10, 0, 0},  {20, 0, 0},  {30, 0, 0},
                                         {30, 0, 8}};
    return spots[node];
}

// Owns the engine; the raw pointers refer to objects inside it and are good as long as the Town
// lives. If the scene fails to load they stay null, which is why each test checks one of them
// before going on.
struct Town {
    std::unique_ptr<engine::Engine> e;
    sc_path* paths = nullptr;
    sc_town* town = nullptr;
    sc_game* game = nullptr;

    explicit Town(std::uint64_t seed = 7) {
        e = testing_support::TownEngine(testing_support::fresh_temp_dir("town"), seed);
        if (!e->load_scene("TownInteriorNew")) {
            return;
        }
        e->step_frames(1, 1.0f / 60);
        paths = e->find("Paths")->get_component<sc_path>();
        town = e->find("Town")->get_component<sc_town>();
        game = e->find("Game")->get_component<sc_game>();
        // The town's own crowd waits: six probes stand on the streets instead.
        town->create_mans = false;
        // These spots lie at least 20 units apart, so no probe is refused for standing beside
        // another's townsperson. Node 3 at z = -10 and node 5 at z = 10 are among the closest
        // pairs.
        const int nodes[kScenePeople] = {1, 7, 10, 13, 3, 5};
        for (int k = 0; k < kScenePeople; ++k) {
            // Probe() hands back the probe before any frame has run, so the type set here replaces
            // its default 3 in time. The six get types 2 to 7.
            Probe(NodeSpot(nodes[k]), nodes[k]).man.type = 2 + k;
        }
    }
    // Runs at 30 frames a second and cuts off any part frame: 0.5 s is 15 frames.
    void Seconds(float s) { e->step_frames(static_cast<int>(s * 30), 1.0f / 30); }
    // Goes by the town-bots, not by all soldiers, and skips a bot whose soldier handle is empty.
    std::vector<sc_man*> People() {
        std::vector<sc_man*> out;
        for (sc_bot_town* b : e->find_objects_of_type<sc_bot_town>()) {
            if (sc_man* m = b->script_man.get()) {
                out.push_back(m);
            }
        }
        return out;
    }
    // `node` is the graph node the new townsperson belongs to and should be the one near `at`. The
    // returned reference is for setting up only: a probe removes itself once it has decided, so do
    // not keep it across Seconds().
    sc_man_collider& Probe(engine::Vec3 at, int node) {
        engine::GameObject* o = e->instantiate("templates/town/man_collider", at, engine::kIdentity);
        sc_man_collider& p = *o->get_component<sc_man_collider>();
        p.point.index = node;
        p.man.clan = 4;
        p.man.type = 3;
        p.script_town = engine::handle_of(town);
        return p;
    }
};

TEST(TownScene, ProbesOnTheStreetMakeWalkersWhoGoFromNodeToNode) {
    Town t;
    ASSERT_NE(t.paths, nullptr);
    ASSERT_EQ(t.paths->path.size(), 16u);
    for (const ClassPathPoint& p : t.paths->path) {
        for (int n : p.near_point) {
            ASSERT_NE(t.paths->At(n), nullptr);
        }
    }
    // Long enough for every probe to decide and be replaced by its townsperson.
    t.Seconds(1.2f);
    ASSERT_EQ(t.paths->target.size(), 1u);
    // The ground under every probe leaves the spot free.
    EXPECT_EQ(t.town->man_current, kScenePeople);
    std::vector<sc_man*> people = t.People();
    ASSERT_EQ(people.size(), static_cast<std::size_t>(kScenePeople));
    for (sc_man* m : people) {
        const sc_bot_town& bot = *m->script_bot_town;
        EXPECT_TRUE(bot.go_to_target);
        EXPECT_EQ(m->script_town.get(), t.town);
        const ClassPathPoint& node = bot.point;
        // The goal is spread around the node on each axis separately, so it lies in a square of
        // half-width `radius`, not in a circle. The small tolerance covers float rounding.
        EXPECT_LE(std::abs(bot.target_position.x - node._position.x), node.radius + 1e-4f);
        EXPECT_LE(std::abs(bot.target_position.z - node._position.z), node.radius + 1e-4f);
    }
    std::vector<engine::Vec3> start;
    for (sc_man* m : people) {
        start.push_back(m->transform().position());
    }
    t.Seconds(20);
    int moved_on = 0, walked = 0;
    for (std::size_t i = 0; i < people.size(); ++i) {
        const sc_bot_town& bot = *people[i]->script_bot_town;
        // Counts a man as moved on if his last and current nodes differ, or if he is pausing
        // without a goal at this moment.
        moved_on += bot.point_old.index != bot.point.index || !bot.go_to_target;
        walked += engine::distance(people[i]->transform().position(), start[i]) > 3;
    }
    // Half is enough, since `walked` compares start and end points: a man who strolled off and
    // came back within the 20 s counts as not having walked.
    EXPECT_GE(moved_on, kScenePeople / 2);
    EXPECT_GE(walked, kScenePeople / 2);
}

TEST(TownScene, AProbeInAWallOrBesideASoldierMakesNobody) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    t.Seconds(1.2f);
    // Taken after the first six have settled, so any later change comes from the new probes alone.
    const int before = t.town->man_current;
    const std::size_t people = t.People().size();
    sc_man* soldier = t.People().front();
    t.Probe({-7, 0, -25}, 1);  // inside a house
    t.Probe(soldier->transform().position(), 1);
    t.Seconds(1.2f);
    EXPECT_EQ(t.town->man_current, before);
    EXPECT_EQ(t.People().size(), people);
    // Refused probes must vanish as well, not wait for the place to become free.
    EXPECT_TRUE(t.e->find_objects_of_type<sc_man_collider>().empty());
    // Two units from node 10. It is the counter-check: the same kind of probe does make a person
    // here, so the two refusals came from their places.
    t.Probe({-20, 0, 2}, 10);  // open street
    t.Seconds(1.2f);
    EXPECT_EQ(t.town->man_current, before + 1);
    // A second Death() on the same man must not lower the count again: before + 1 - 1 gives
    // `before`.
    soldier->Death();
    soldier->Death();
    EXPECT_EQ(t.town->man_current, before);
}

TEST(TownScene, AHitTownspersonRunsAndFightsUnderTheBattleAi) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    t.Seconds(1.2f);
    int armed = 0;
    std::vector<sc_man*> people = t.People();
    for (std::size_t i = 0; i < people.size(); ++i) {
        sc_man& m = *people[i];
        sc_bot_town& bot = *m.script_bot_town;
        const std::size_t weapons = m.weapon.size();
        const std::uint64_t seed = 100 + i;
        // A twin of the engine's generator, used to foretell the outcome. Its draws must follow
        // the game's order: first whether he gets a weapon, then which one. With more than two
        // weapons the first draw is skipped, and `which` is then unused.
        engine::Random r(seed);
        // Hands come first: a bare hand or one weapon may be joined by a club or a pitchfork.
        const bool gets = weapons <= 2 && r.range(0, 2) == 0;
        const int which = r.range(0, 2) == 0 ? 402 : 404;
        // Seeded right before the hit, because any other draw in between would shift the sequence
        // away from the twin's.
        t.e->random().seed(seed);
        m.Hit(1, m.transform().position() + engine::Vec3(0, 1, 0), 0, nullptr, {0, 0}, true);
        EXPECT_TRUE(bot.attacked);
        ASSERT_TRUE(bot.script_bot);
        // The soldier and his town-bot must share one battle bot, not hold two.
        EXPECT_EQ(m.script_bot.get(), bot.script_bot.get());
        EXPECT_EQ(m.speed_condition, sc_man::EnumSpeed::run);
        ASSERT_EQ(m.weapon.size(), weapons + (gets ? 1 : 0)) << "seed " << seed;
        if (gets) {
            EXPECT_EQ(m.weapon.back().index, which);
            ++armed;
        }
        const sc_bot* first = bot.script_bot.get();
        // A second attack must neither replace the battle bot nor hand out another weapon.
        bot.Attacked();  // once only
        EXPECT_EQ(bot.script_bot.get(), first);
        EXPECT_EQ(m.weapon.size(), weapons + (gets ? 1 : 0));
    }
    // The seeds are fixed at 100 to 105, so the result repeats from run to run. Both bounds
    // together make sure that the armed and the unarmed outcome were each met.
    EXPECT_GT(armed, 0);
    EXPECT_LT(armed, kScenePeople);
    // From now on the town-bot leaves him be.
    sc_bot_town& bot = *people[0]->script_bot_town;
    // The flag is set by hand to tempt the town-bot into walking on; an unchanged goal after 15
    // frames shows that it no longer steers him.
    bot.go_to_target = true;
    const engine::Vec3 target = bot.target_position;
    t.Seconds(0.5f);
    EXPECT_EQ(bot.target_position, target);
}

TEST(TownScene, AMusicianPlaysANewPieceEveryFiveToTenSecondsOnceTheLastEnded) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    t.Seconds(1.2f);
    std::vector<sc_man*> people = t.People();
    ASSERT_GE(people.size(), 2u);
    auto& assets = t.e->service<engine::Assets>();
    auto& audio = t.e->service<engine::Audio>();
    // The lute (carried object 5) with a bank of three 2 s pieces; the drum's bank is empty.
    sc_man& lutist = *people[0];
    sc_man& drummer = *people[1];
    for (sc_man* m : {&lutist, &drummer}) {
        m->script_bot_town->type = sc_bot_town::EnumManTownType::musician;
        // They must stand still to play, so the walk they were on is called off.
        m->script_bot_town->go_to_target = false;
    }
    lutist.TakeObject(5);
    drummer.TakeObject(6);
    ASSERT_TRUE(lutist.script_take_object);
    ASSERT_TRUE(drummer.script_take_object);
    EXPECT_EQ(lutist.current_take_object, 5);
    sc_take_object& lute = *lutist.script_take_object;
    for (int k = 0; k < 3; ++k) {
        const std::string path = "sounds/lute_" + std::to_string(k);
        ClassAudio a;
        a.audio = assets.add(path, std::make_unique<engine::SoundAsset>());
        a.volume = 0.3f;
        lute.sound.push_back(a);
        audio.set_clip_length(path, 2);
    }
    engine::AudioSource& lute_source = *lute.audio_source;
    engine::AudioSource& drum_source = *drummer.script_take_object->audio_source;
    // Starts: the role step runs at once, then every 5 to 10 s.
    std::vector<float> starts;
    bool was_playing = false;
    // 1800 frames, one minute of play.
    for (int f = 0; f < 60 * 30; ++f) {
        t.e->step_frames(1, 1.0f / 30);
        const bool playing = lute_source.is_playing();
        // Only the change from silent to playing counts as a start; a piece lasts about 60 frames.
        if (playing && !was_playing) {
            starts.push_back(static_cast<float>(f) / 30);
            EXPECT_EQ(lute_source.clip.rfind("sounds/lute_", 0), 0u);
            EXPECT_FLOAT_EQ(lute_source.volume, 0.3f);
        }
        was_playing = playing;
        ASSERT_FALSE(drum_source.is_playing()) << "an empty bank stays silent";
    }
    // With gaps of at most 10 s and the first piece at once, starts fall no later than 0, 10, 20,
    // 30, 40 and 50 s, which makes six.
    ASSERT_GE(starts.size(), 6u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        // The slack of 0.1 s is three frames, since a start can only be noticed on a frame
        // boundary.
        EXPECT_GE(starts[i] - starts[i - 1], 5 - 0.1f);
        EXPECT_LE(starts[i] - starts[i - 1], 10 + 0.1f);
    }
    // Hit, he drops the instrument.
    lutist.script_bot_town->Attacked();
    // The carried object is gone from here on, so `lute` and `lute_source` must not be used below
    // this point.
    EXPECT_EQ(lutist.current_take_object, 0);
    EXPECT_FALSE(lutist.script_take_object);
}

TEST(TownScene, ACarriedObjectOutsideTheTableGivesNothing) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    t.Seconds(1.2f);
    sc_man& m = *t.People().front();
    // Below the table, the value that stands for empty hands, and far above the table: all three
    // must end with nothing carried.
    for (int bad : {-1, 0, 99}) {
        m.TakeObject(bad);
        EXPECT_EQ(m.current_take_object, 0) << bad;
        EXPECT_FALSE(m.script_take_object);
    }
}

}  // namespace
