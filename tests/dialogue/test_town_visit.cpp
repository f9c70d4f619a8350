// The town visit on the shipped "TownInteriorNew", headless: where a visit starts,
// entering and leaving interiors, the street crowd's count, the lottery of kinds,
// business furnishing, the talk partner and button, and the way back to the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene/battle_scene.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_take_object.h"
#include "campaign/sc_fight_info.h"
#include "data/catalogue.h"
#include "data/sc_info.h"
#include "dialogue/sc_dialog.h"
#include "dialogue/town/sc_interior.h"
#include "dialogue/town/sc_man_collider.h"
#include "dialogue/town/sc_town.h"
#include "dialogue/town/town_scene.h"
#include "engine/engine.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "support/world.h"
#include "town_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_canvas_event_buttons.h"

namespace {

// Index of the tavern's slot in town->interior; it serves as the visit's start value and as the
// first argument of ActivateInterior.
constexpr int kTavern = 5;

// What a test can vary in the visit's record. Town copies these values into a sc_fight_info before
// the scene loads, so changing a Visit afterwards has no effect.
struct Visit {
    int start = -1;
    std::vector<int> variants{0, 0, 0, 0, 0};
    // When false, FU_1 is left as the record made it, which is how a test gets a visit that names
    // no building.
    bool with_building = true;
    ClassFIBuildInfo build;
    int clan = 1;
};

// Boots the shipped scene and keeps raw pointers to its main components. They point into objects
// that the engine in e holds, so they are good only while that scene stays loaded. A failed load
// leaves them null, which is why tests check town before using the rest.
struct Town {
    std::unique_ptr<engine::Engine> e;
    sc_town* town = nullptr;
    sc_game* game = nullptr;
    sc_interior_control* control = nullptr;
    windows* w = nullptr;
    std::filesystem::path data_dir;

    // Without a visit no record object is made at all, which gives the plain street visit. The
    // fixed seed makes the random draws repeat from run to run.
    explicit Town(const Visit* visit = nullptr, std::uint64_t seed = 11) {
        data_dir = testing_support::fresh_temp_dir("town-visit");
        e = testing_support::TownEngine(data_dir, seed);
        e->settings().set_int("open_button_opt", 1);  // no layout editor over the first visit
        e->register_scene("Loading", [](engine::Engine&) {});
        if (visit) {
            // The record has to exist before load_scene, because the town takes its start from it,
            // and it is marked to survive the change of scene.
            engine::GameObject& holder = e->create_object("FightInfo");
            sc_fight_info& record = holder.add_component<sc_fight_info>();
            record.interior_start_point = visit->start;
            record.interior = visit->variants;
            record.clan = visit->clan;
            record.build_info = visit->build;
            if (visit->with_building) {
                ClassGlobalMapUnit building;
                building.index_clan = 2;
                building.index_unit = 3;
                record.FU_1 = {building};
            }
            e->dont_destroy_on_load(&holder);
        }
        if (!e->load_scene("TownInteriorNew")) {
            return;
        }
        // Two frames run before the lookups, so tests begin with a town that has already started
        // up.
        e->step_frames(2, 1.0f / 60);
        town = e->find("Town")->get_component<sc_town>();
        control = e->find("Town")->get_component<sc_interior_control>();
        game = e->find("Game")->get_component<sc_game>();
        w = e->find("Windows")->get_component<windows>();
    }
    // Steps whole frames at 30 a second and cuts off the remainder: 1.2 gives 36 frames, 0.05
    // gives 1. Timings in the tests are therefore counts of frames, not wall time.
    void Seconds(float s) { e->step_frames(static_cast<int>(s * 30), 1.0f / 30); }
    sc_man* Player() { return game->script_man.get(); }
    sc_interior* Room(int p) { return town->interior[static_cast<std::size_t>(p)].interior.get(); }
    // Counts every sc_man found, the player among them, so tests compare two readings rather than
    // expect an absolute number.
    int Soldiers() const { return static_cast<int>(e->find_objects_of_type<sc_man>(true).size()); }
    // One disabled renderer is enough for false, so true means the whole town is drawn, while
    // false says just that some part of it is not.
    bool TownShown() {
        for (const auto& h : town->town_renderers) {
            for (engine::Renderer* r : h->get_components_in_children<engine::Renderer>(true)) {
                if (!r->enabled()) {
                    return false;
                }
            }
        }
        return true;
    }
    // Street townspeople still counted by the town.
    int Counted() {
        // Recounted from the soldiers' own script_town references, independently of man_current,
        // so that the two can be checked against each other.
        int n = 0;
        for (sc_man* m : e->find_objects_of_type<sc_man>(true)) {
            n += m->script_town.get() == town;
        }
        return n;
    }
};

float Apart(const engine::Transform& a, const engine::GameObject& b) {
    return engine::distance(a.position(), b.transform().position());
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCount(const std::string& part) {
    int n = 0;
    for (const std::string& line : engine::log_lines()) {
        n += line.find(part) != std::string::npos;
    }
    return n;
}

TEST(TownVisit, AStreetVisitStartsAtASpawnPointWithNothingLoaded) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    ASSERT_NE(t.Player(), nullptr);
    // Any spawn point will do, so the test takes the distance to the closest one instead of
    // expecting a particular point.
    float nearest = 1e9f;
    for (const auto& p : t.town->spawn_pints) {
        nearest = std::min(nearest, Apart(t.Player()->transform(), *p));
    }
    EXPECT_LT(nearest, 0.5f);
    for (std::size_t p = 0; p < t.town->interior.size(); ++p) {
        const ClassTownInterior& slot = t.town->interior[p];
        EXPECT_FALSE(slot.interior) << p;
        // Without a saved business (type 0) a business slot keeps its door hidden.
        EXPECT_EQ(slot.door->object().active_self(), slot.type != EnumInteriorType::business) << p;
    }
    EXPECT_FALSE(t.town->interior_activate);
    EXPECT_TRUE(t.TownShown());
}

TEST(TownVisit, ATavernVisitStartsInsideAtItsDoorWithItsPeople) {
    Visit v;
    v.start = kTavern;
    v.build.bookseller = true;
    Town t(&v);
    ASSERT_NE(t.town, nullptr);
    sc_interior* tavern = t.Room(kTavern);
    ASSERT_NE(tavern, nullptr);
    EXPECT_TRUE(tavern->object().active_self());
    EXPECT_TRUE(t.town->interior_activate);
    EXPECT_LT(Apart(t.Player()->transform(), *tavern->door_trigger->point), 0.3f);
    EXPECT_FALSE(t.TownShown());
    EXPECT_FALSE(t.town->script_weather->object().active_self());
    EXPECT_FALSE(t.town->script_music->active_self());
    EXPECT_FLOAT_EQ(t.town->dir_light->intensity, tavern->dl_intensity);
    // The bookseller came, the traveller did not; every reserved place is filled.
    std::map<int, int> types;
    for (sc_bot_town* b : t.e->find_objects_of_type<sc_bot_town>()) {
        ++types[b->script_man->type];
    }
    EXPECT_EQ(types[9], 1);
    EXPECT_EQ(types[8], 0);
    // Places that are not blocked are left out of the check, because they may be either empty or
    // taken.
    for (const ClassInteriorMan& place : tavern->man) {
        if (place.blocked) {
            EXPECT_TRUE(place.used);
        }
    }

    // Out through the tavern's own door, then in again through the street door.
    const int people = t.Soldiers();
    // No frame is stepped between this call and the checks below it, so the move of player and
    // camera, the room's hiding and the return of weather, music and light must all be done within
    // the call.
    t.town->ActivateInterior(kTavern, 0, false);
    const sc_door_trigger& street_door = *t.town->interior[kTavern].door;
    EXPECT_LT(Apart(t.Player()->transform(), *street_door.point), 0.3f);
    EXPECT_LT(Apart(t.town->_camera->transform(), *street_door.point), 0.3f);
    EXPECT_FALSE(tavern->object().active_self());
    EXPECT_TRUE(t.TownShown());
    EXPECT_TRUE(t.town->script_weather->object().active_self());
    EXPECT_TRUE(t.town->script_music->active_self());
    EXPECT_FLOAT_EQ(t.town->dir_light->intensity, t.town->light_intensity);
    t.town->ActivateInterior(kTavern, 0, true);
    // Coming back must reuse the room made on the first visit: the same object, and no second set
    // of guests, which would raise the number of soldiers.
    EXPECT_EQ(t.Room(kTavern), tavern);
    EXPECT_EQ(t.Soldiers(), people);
}

TEST(TownVisit, WalkingIntoADoorEntersAndWalkingIntoTheRoomsDoorLeaves) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    sc_man& me = *t.Player();
    const sc_door_trigger& door = *t.town->interior[kTavern].door;
    // The player is put on the trigger itself, not on door.point, where an entering or leaving
    // player is set down. Nothing calls ActivateInterior here; the frames that follow have to
    // notice the contact.
    me.transform().set_position(door.transform().position() + engine::Vec3(0, 0.05f, 0));
    t.Seconds(0.3f);
    ASSERT_TRUE(t.town->interior_activate);
    sc_interior* tavern = t.Room(kTavern);
    ASSERT_NE(tavern, nullptr);
    EXPECT_EQ(t.town->current_interior_point, kTavern);
    // He stays where the entry put him for 30 frames. If that spot counted as contact with the
    // room's own door, he would be sent back out during this second.
    t.Seconds(1);
    EXPECT_TRUE(t.town->interior_activate) << "the way in does not lead straight out again";
    me.transform().set_position(tavern->door_trigger->transform().position() + engine::Vec3(0, 0.05f, 0));
    t.Seconds(0.3f);
    EXPECT_FALSE(t.town->interior_activate);
    // Looser than the 0.3 used after a direct call, because frames may still run after he is set
    // down and shift him a little.
    EXPECT_LT(Apart(me.transform(), *door.point), 1.0f);
}

TEST(TownVisit, BadVisitRecordsStartInTheStreetOrLeaveTheSlotEmpty) {
    {
        // The inner scope ends the first town before the second is built, so the two engines never
        // exist side by side.
        Visit v;
        v.start = 9;  // beyond the seven slots
        v.with_building = false;
        Town t(&v);
        ASSERT_NE(t.town, nullptr);
        EXPECT_FALSE(t.town->interior_activate);
        // The out-of-range start is replaced by -1 instead of being kept and used as an index.
        EXPECT_EQ(t.town->interior_point, -1);
        EXPECT_GE(LogCount("the visit's record names no building"), 1);
    }
    Visit v;
    v.start = kTavern;
    v.variants = {7, 7, 7, 7, 7};  // no such variant
    Town t(&v);
    ASSERT_NE(t.town, nullptr);
    EXPECT_EQ(t.Room(kTavern), nullptr);
    EXPECT_FALSE(t.town->interior_activate) << "the player stays in the street";
    // Standing in the door tries once, not in every frame; the next entry tries again.
    const std::string failed = "sc_town: interior point 5 has no loadable variant 7";
    // Building the town may already have logged this line while trying to start inside, so the
    // checks below count from here.
    const int before = LogCount(failed);
    sc_man& me = *t.Player();
    const sc_door_trigger& door = *t.town->interior[kTavern].door;
    me.transform().set_position(door.transform().position() + engine::Vec3(0, 0.05f, 0));
    // Thirty frames in the doorway may add one line. A retry in each frame would add about thirty.
    t.Seconds(1);
    EXPECT_EQ(LogCount(failed), before + 1);
    // Stepping well away from the door ends the contact, and that is what allows the next attempt.
    // Without it the second approach would count as the same one and log nothing.
    me.transform().set_position(door.point->transform().position() + engine::Vec3(0, 0, 3));
    t.Seconds(1.5f);
    me.transform().set_position(door.transform().position() + engine::Vec3(0, 0.05f, 0));
    t.Seconds(0.5f);
    EXPECT_EQ(LogCount(failed), before + 2);
}

TEST(TownVisit, TheCrowdNeverPassesItsLimitAndEachTownspersonLeavesTheCountOnce) {
    Town t(nullptr, 5);
    ASSERT_NE(t.town, nullptr);
    // A small limit and a short interval let the crowd fill up, lose people and refill many times
    // within the 90 simulated seconds.
    t.town->man_max = 4;
    t.town->create_time = 1;
    int most = 0, kills = 0;
    for (int f = 0; f < 30 * 90; ++f) {
        t.e->step_frames(1, 1.0f / 30);
        ASSERT_LE(t.town->man_current, t.town->man_max) << "frame " << f;
        // Checked in every frame, so a townsperson who leaves the count twice, or leaves it
        // without losing his script_town, is caught on the frame where it happens.
        ASSERT_EQ(t.town->man_current, t.Counted()) << "frame " << f;
        most = std::max(most, t.town->man_current);
        // One death every 300 frames, first at frame 299, gives at most 9 over the 2700 frames.
        if (f % 300 == 299) {
            for (sc_man* m : t.e->find_objects_of_type<sc_man>()) {
                // Picks someone the town still counts and who is not yet dead, so the same body is
                // never killed twice.
                if (m->script_town && !m->death) {
                    m->Death();  // the removal pass takes his body later
                    ++kills;
                    break;
                }
            }
        }
    }
    // Reaching exactly 4 shows that the limit is really put to the test; a crowd that stayed
    // smaller would pass the per-frame check without proving anything.
    EXPECT_EQ(most, 4);
    EXPECT_GT(kills, 3);
    // Far from the camera everyone goes, and the count ends at nought, not below.
    t.town->create_mans = false;
    t.town->_camera->transform().set_position({900, 0, 900});
    t.town->DeleteMan();
    t.Seconds(0.2f);
    EXPECT_EQ(t.town->man_current, 0);
    EXPECT_EQ(t.Counted(), 0);
}

TEST(TownVisit, TheLotteryDrawsEachKindByItsShare) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    t.Seconds(1.2f);  // the owning clan's soldiers have joined, share 1 each
    ASSERT_GT(t.town->man.size(), 3u);
    ClassTownMan three, one;
    three.clan = one.clan = 4;
    three.procent = 3;
    one.procent = 1;
    // Three of the entries are the town's own kinds and the rest are the clan's soldiers who
    // joined later, so this is how many will join again.
    const std::size_t soldiers = t.town->man.size() - 3;
    t.town->man = {three, one};
    t.town->AddProcent();  // the clan's soldiers join again after the two
    // The lottery holds one entry per share: 3 for the first kind, 1 for the second and 1 for each
    // soldier. With two soldiers that makes 6 entries, and the first kind is expected in about
    // 30000 of the 60000 draws.
    ASSERT_EQ(t.town->procent.size(), 4 + soldiers);
    std::vector<int> drawn(t.town->man.size());
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        // Passing 0 asks for a draw, while another number that is a valid index asks for that kind
        // directly.
        ++drawn[static_cast<std::size_t>(t.town->KindFor(0))];
    }
    const double ratio = static_cast<double>(drawn[0]) / drawn[1];
    EXPECT_NEAR(ratio, 3.0, 0.3);
    EXPECT_NEAR(static_cast<double>(drawn[2]) / drawn[1], 1.0, 0.2);
    // A node's own kind is made as asked; one beyond the kinds is drawn.
    EXPECT_EQ(t.town->KindFor(1), 1);
    EXPECT_GE(t.town->KindFor(500), 0);
    // With no entries left a draw has nothing to return and gives -1, but a directly requested
    // kind does not need the lottery and still works.
    t.town->procent.clear();
    EXPECT_EQ(t.town->KindFor(0), -1);
    EXPECT_EQ(t.town->KindFor(1), 1);
}

// A business room built in the test: displays of 3 and 2 goods points and one food
// display of 2, a trough between them, two animals, one worker place.
struct Shop {
    engine::GameObject* root = nullptr;
    sc_interior* room = nullptr;
    std::vector<sc_interior_object*> displays;
    std::vector<engine::GameObject*> animals;

    explicit Shop(engine::Engine& e) {
        root = &e.create_object("Shop");
        room = &root->add_component<sc_interior>();
        ClassInteriorType kind;
        // Read together with points by position: display 0 is item 116 with 3 points, display 1 is
        // the trough, item 49, with none, display 2 is 116 with 2, and display 3 is the food
        // display, 117, with 2.
        const int items[] = {116, 49, 116, 117};
        const int points[] = {3, 0, 2, 2};
        for (int j = 0; j < 4; ++j) {
            engine::GameObject& model = e.create_object("Equipment" + std::to_string(j), root);
            // Models start hidden, so one found active later must have been switched on by the
            // furnishing.
            model.set_active(false);
            sc_interior_object& d = model.add_component<sc_interior_object>();
            for (int q = 0; q < points[j]; ++q) {
                d.pints.push_back(e.create_object("P" + std::to_string(q), &model).handle());
            }
            displays.push_back(&d);
            ClassCBInteriorObject slot;
            slot.object_index = items[j];
            slot.script_object = engine::handle_of(&d);
            kind.current_object.push_back(slot);
        }
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& a = e.create_object("Animal" + std::to_string(i), root);
            a.set_active(false);
            animals.push_back(&a);
            kind.animals.push_back(a.handle());
        }
        kind.worker_points.push_back(e.create_object("Worker", root).handle());
        // Replaces the room's list with this single kind, which is why buisnese_point is 0.
        room->buisnese = {kind};
        room->buisnese_type = sc_interior::EnumBuisneseType::coop;
        room->buisnese_point = 0;
    }
    // Goods are made as children of their point, so this gives 0 for an empty point, 1 for a
    // filled one and 2 if something was placed there twice.
    int Goods(int display, int point) const {
        return displays[static_cast<std::size_t>(display)]->pints[static_cast<std::size_t>(point)]->child_count();
    }
};

TEST(TownVisit, ProductsGoOnceInOrderAcrossTheDisplaysAndStopAtTheListsEnd) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    // Catalogue items with models stand in for goods; 99999 is no item at all.
    struct Case {
        // In the first case four products fill the three points of display 0 and run on into the
        // first point of display 2. In the third, six products meet five points and the sixth is
        // dropped.
        std::vector<int> product, food, objects;
        int goods[5];  // display 0 points 0-2, display 2 points 0-1
        // In the first case 402 takes the first food point and the unknown 99999 leaves the second
        // one empty; 404 does not move up into its place. In the third the objects list ends
        // before the food display, so its food is not laid out.
        int food_placed[2];
        // The trough appears when the objects list has 49 in its position; the second case has 0
        // there and it stays hidden.
        bool trough;
    } cases[] = {
        {{402, 404, 402, 404}, {402, 99999, 404}, {116, 49, 116, 117}, {1, 1, 1, 1, 0}, {1, 0}, true},
        {{402}, {}, {116, 0, 116, 117}, {1, 0, 0, 0, 0}, {0, 0}, false},
        {{402, 404, 402, 404, 402, 404}, {404}, {116, 49, 116}, {1, 1, 1, 1, 1}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        Shop shop(*t.e);
        ClassBuildBuisnes& b = t.town->create_buisness[0];
        // Starts from a fresh business each time, so that nothing set for or during the previous
        // case carries over.
        b = ClassBuildBuisnes();
        b.type = 1;
        b.product = c.product;
        b.food = c.food;
        b.objects = c.objects;
        b.animals_count = 5;  // more than the room's two
        b.workers_count = 3;  // more than its one place
        // Taken anew in each case, since a worker from the previous one may still be standing
        // there.
        const int people = t.Soldiers();
        t.town->CreateBusinessObjects(*shop.room);
        const int placed[] = {shop.Goods(0, 0), shop.Goods(0, 1), shop.Goods(0, 2), shop.Goods(2, 0),
                              shop.Goods(2, 1)};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(placed[i], c.goods[i]) << "goods point " << i << " of " << c.product.size();
        }
        EXPECT_EQ(shop.Goods(3, 0), c.food_placed[0]);
        EXPECT_EQ(shop.Goods(3, 1), c.food_placed[1]);
        EXPECT_EQ(shop.displays[1]->object().active_self(), c.trough);
        EXPECT_TRUE(shop.animals[0]->active_self() && shop.animals[1]->active_self());
        EXPECT_EQ(t.Soldiers(), people + 1) << "one worker place";
        // Furnished once.
        t.town->CreateBusinessObjects(*shop.room);
        EXPECT_EQ(t.Soldiers(), people + 1);
        // The frame after the destroy lets the removal finish before the next case builds its own
        // shop.
        t.e->destroy(shop.root);
        t.e->step_frames(1, 1.0f / 60);
    }
}

// A town with crowd creation and the open window switched off, so that the residents a test places
// are the ones the player can talk to.
struct Talk : Town {
    Talk() : Town() {
        town->create_mans = false;
        w->ActivateWindow(EnumWindow::none);
    }
    // A local resident standing `d` from the player, on his right.
    sc_bot_town& Resident(float d) {
        const engine::Vec3 at = Player()->transform().position() + Player()->transform().right() * d;
        sc_man* m = game->CreateUnit(nullptr, 4, 3, at, {0, 0, 0}, false, 0, nullptr, 1, false, true);
        m->script_bot_town->dialog_type = EnumDialog::МестныйЖитель;  // as the town gives it
        return *m->script_bot_town;
    }
    // Clearing go_to_target keeps him from walking on, which would change the distance under test.
    void Put(sc_bot_town& b, float d) {
        b.script_man->transform().set_position(Player()->transform().position() +
                                               Player()->transform().right() * d);
        b.go_to_target = false;
    }
    gui_button2& Button() { return *control->button_talk; }
};

TEST(TownVisit, ThePartnerIsTheFirstWithinReachAndIsDroppedFarAwayDeadOrHit) {
    Talk t;
    ASSERT_NE(t.control, nullptr);
    // Nearest and first of all, but with nothing to say: passed over.
    sc_bot_town& mute = t.Resident(0);
    mute.script_man->transform().set_position(t.Player()->transform().position() +
                                              t.Player()->transform().forward() * 1.1f);
    mute.dialog_type = EnumDialog::Нет;
    sc_bot_town& first = t.Resident(1.4f);
    sc_bot_town& second = t.Resident(-1.2f);  // nearer, on the other side, later in the list
    // Longer than a second, because the search for a partner does not run in every frame; the
    // shorter waits further down check just whether the present partner is kept.
    t.Seconds(1.2f);
    ASSERT_EQ(t.control->talk_man.get(), &first) << "earlier in the soldier list";
    EXPECT_EQ(first.talk_man.get(), t.Player());
    EXPECT_TRUE(t.Button().enabled());
    EXPECT_EQ(t.Button().text, "Say");
    // A partner is kept at 1.9 and lost at 2.1, so the limit for holding him lies between the two.
    t.Put(first, 1.9f);
    t.Seconds(0.2f);
    EXPECT_EQ(t.control->talk_man.get(), &first);
    t.Put(first, 2.1f);
    // Three frames are enough to drop him but too few for the next search, so the moment without a
    // partner can be seen.
    t.Seconds(0.1f);
    EXPECT_FALSE(t.control->talk_man);
    EXPECT_FALSE(first.talk_man);
    t.Seconds(1.1f);
    ASSERT_EQ(t.control->talk_man.get(), &second);
    second.script_man->Death();
    // The former partner comes back into reach, so the search has a living candidate once the
    // second is dead.
    t.Put(first, 1.0f);
    t.Seconds(1.2f);
    ASSERT_EQ(t.control->talk_man.get(), &first) << "a dead partner makes way";
    first.Attacked();
    t.Seconds(1.2f);
    // Nobody is left to take over: this one was hit, the second is dead and the nearest has
    // nothing to say.
    EXPECT_FALSE(t.control->talk_man);
    EXPECT_FALSE(t.Button().enabled());
}

TEST(TownVisit, TheTalkButtonOpensTheDialogueAndIsOffWhilePaused) {
    Talk t;
    ASSERT_NE(t.control, nullptr);
    sc_bot_town& resident = t.Resident(1.0f);
    resident.dialog_type = EnumDialog::МестныйЖитель;
    t.Seconds(1.2f);
    ASSERT_EQ(t.control->talk_man.get(), &resident);
    t.game->Pause(true, 0, false, true, false, false);
    t.e->step_frames(2, 1.0f / 60);
    EXPECT_FALSE(t.Button().enabled());
    t.game->Pause(false, 1, false, true, true, true);
    t.e->step_frames(2, 1.0f / 60);
    ASSERT_TRUE(t.Button().enabled());
    // Stands for the player's press; the control picks the flag up in the frames stepped next.
    t.Button().down_pressed = true;
    t.e->step_frames(2, 1.0f / 60);
    EXPECT_EQ(t.w->current_window, EnumWindow::dialog);
    EXPECT_EQ(t.w->script_man_talk.get(), &resident);
    EXPECT_FALSE(t.Button().enabled());
    sc_dialog& panel = *t.w->script_dialog;
    EXPECT_EQ(panel.current_dialog, static_cast<int>(resident.dialog_type));
    EXPECT_EQ(panel.script_talk_man.get(), &resident);
    EXPECT_EQ(panel.script_player.get(), t.Player());
    EXPECT_FALSE(panel.button_dialog.empty());
}

TEST(TownVisit, TheExitSavesOnceAndGoesBackToTheMapThroughLoading) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    gui_convas_button* exit = t.game->script_input->ui_but_exit.get();
    ASSERT_NE(exit, nullptr);
    // Which of the slot files the exit writes.
    const auto stamps = [&] {
        std::map<std::string, std::filesystem::file_time_type> out;
        for (const auto& f : std::filesystem::recursive_directory_iterator(t.data_dir)) {
            if (f.is_regular_file()) {
                out[f.path().filename().string()] = f.last_write_time();
            }
        }
        return out;
    };
    const auto before = stamps();
    // Any value other than 0 would do: the 0 read afterwards must then have been written by the
    // exit.
    t.e->settings().set_int("LoadLevel", 7);
    exit->down_pressed = true;
    t.e->step_frames(2, 1.0f / 60);
    EXPECT_EQ(t.e->scene_name(), "Loading");
    EXPECT_EQ(t.e->settings().get_int("LoadLevel"), 0);
    EXPECT_EQ(LogCount("sc_info.SaveTownExit"), 0) << "the town read all three sections";
    std::vector<std::string> written;
    for (const auto& [name, when] : stamps()) {
        if (!before.count(name) || before.at(name) != when) {
            written.push_back(name);
        }
    }
    EXPECT_TRUE(std::count(written.begin(), written.end(), "SM0.xml") == 1) << ::testing::PrintToString(written);
}

}  // namespace

namespace {

// The town's own dialogue actions and tests, through the shipped trees: introducing
// oneself (memory entry 4, a fame gain the first time), hiring a townsperson he asks
// too much for, and a melody from a musician's instrument.
TEST(TownVisit, TownDialoguesReadAndWriteTheTownspersonsMemoryAndPlayHisInstrument) {
    Talk t;
    ASSERT_NE(t.control, nullptr);
    sc_info& info = *t.game->script_info;
    sc_bot_town& resident = t.Resident(1.0f);
    resident.dialog_type = EnumDialog::МестныйЖитель;
    sc_dialog& panel = *t.w->script_dialog;
    // Sets the partner before opening the window, as the dialogue works on him, then steps a frame
    // so that the panel's buttons are ready to read.
    const auto open = [&](sc_bot_town& who) {
        t.w->script_man_talk = engine::handle_of(&who);
        t.w->OpenDialog(who.dialog_type, *who.script_man, false, &who.script_man->object());
        t.e->step_frames(1, 1.0f / 60);
    };
    const auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& b : panel.button_dialog) {
            out.push_back(b->label);
        }
        return out;
    };
    // Matches the start of the label, so text after it does not matter. It returns straight after
    // the press, because the press may rebuild the very list being walked, and gives false when no
    // button fits.
    const auto press = [&](const std::string& label) {
        for (const auto& b : panel.button_dialog) {
            if (b->label.rfind(label, 0) == 0) {
                b->PressButton();
                t.e->step_frames(1, 1.0f / 60);
                return true;
            }
        }
        return false;
    };
    resident.dialog[4] = 0;
    resident.dialog[6] = 40;  // his price: level 1 x price index 1 x 40
    info.money = 0;
    open(resident);
    ASSERT_FALSE(panel.button_dialog.empty());
    const int fame = info.fame;
    ASSERT_TRUE(press("Tell us about yourself")) << ::testing::PrintToString(labels());
    EXPECT_EQ(resident.dialog[4], 1);
    // The fame is compared with the value read before the press, so the starting fame does not
    // matter.
    EXPECT_EQ(info.fame, fame + 3);
    open(resident);
    EXPECT_FALSE(press("Tell us about yourself")) << "only for a stranger";
    ASSERT_TRUE(press("Will you go to my squad?"));
    EXPECT_EQ(resident.dialog[2], 0) << "no money, no hire";
    EXPECT_EQ(info.money, 0);

    // The musician plays the chosen piece from his instrument's bank for 100.
    sc_bot_town& musician = t.Resident(-1.0f);
    musician.dialog_type = EnumDialog::Музыкант;
    musician.script_man->TakeObject(5);  // the lute
    sc_take_object* lute = musician.script_man->script_take_object.get();
    ASSERT_NE(lute, nullptr);
    for (int k = 0; k < 5; ++k) {
        ClassAudio a;
        // Empty sounds are enough, since the test looks at the clip's name and not at what is
        // heard. The numbered names tell which piece was chosen: button 2 must start piece_2.
        a.audio = t.e->service<engine::Assets>().add("sounds/piece_" + std::to_string(k),
                                                     std::make_unique<engine::SoundAsset>());
        lute->sound.push_back(a);
    }
    info.money = 1000;
    open(musician);
    ASSERT_EQ(panel.button_dialog.size(), 6u) << "five melodies and the way out";
    panel.button_dialog[2]->PressButton();
    t.e->step_frames(1, 1.0f / 60);
    EXPECT_EQ(info.money, 900);
    EXPECT_TRUE(lute->audio_source->is_playing());
    EXPECT_EQ(lute->audio_source->clip, "sounds/piece_2");
}

}  // namespace

namespace {

// Which nodes a street pass uses: only those with `create`, in the ring around the
// camera; a `stop` node exactly at itself, and a node's own kind as it asks.
TEST(TownVisit, AStreetPassPlacesProbesOnlyAtCreateNodesInTheRing) {
    Town t;
    ASSERT_NE(t.town, nullptr);
    // Lets the opening passes finish; a probe left over from them would upset the count of two
    // below.
    t.Seconds(1.2f);
    sc_path& graph = *t.town->script_path;
    // The camera follows the player, who stands by the crossing.
    t.Player()->transform().set_position({2, 0, 2});
    t.town->_camera->transform().set_position({2, 0, 2});
    // Clears every node first, so that the three set up next are the only candidates.
    for (ClassPathPoint& node : graph.path) {
        node.create = false;
        node.stop = false;
        node.man = 0;
    }
    // Node 2 (0, -20) stops and asks for kind 2; node 9 (-10, 0) spreads; node 4 is the
    // crossing under the camera, inside distance_min.
    graph.path[2].create = graph.path[2].stop = true;
    graph.path[2].man = 2;
    graph.path[9].create = true;
    graph.path[4].create = true;
    t.town->create_mans = false;
    // One pass run by hand. Seen from (2, 2), node 2 is about 22.1 away and node 9 about 12.2,
    // both inside the ring.
    t.town->CreateMan();
    std::vector<sc_man_collider*> probes = t.e->find_objects_of_type<sc_man_collider>();
    ASSERT_EQ(probes.size(), 2u);
    for (sc_man_collider* p : probes) {
        if (p->point.index == 2) {
            EXPECT_EQ(p->transform().position(), graph.path[2]._position);
            EXPECT_EQ(p->man.type, t.town->man[2].type);
        } else {
            EXPECT_EQ(p->point.index, 9);
            // An offset of a full radius on both axes comes to 1.414 radii, which the factor of
            // 1.5 still admits.
            EXPECT_LE(engine::distance(p->transform().position(), graph.path[9]._position),
                      graph.path[9].radius * 1.5f);
        }
    }
    EXPECT_EQ(t.town->probes_in_flight, 2);
    t.Seconds(1.2f);

    // Both probes have ended and each has become one townsperson, so the places they held in
    // flight have passed into the count.
    EXPECT_EQ(t.town->probes_in_flight, 0);
    EXPECT_EQ(t.town->man_current, 2);
}

}  // namespace
