// Battle scenery: the landscape a field battle builds by its index, the castle and
// town ground, the besieged castle's dressing, the weathers with their particles,
// fog and sky, the horizon fog, the water plane and the older day clock.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_world.h"
#include "battle/scenery/sc_castle.h"
#include "battle/scenery/sc_fog.h"
#include "battle/scenery/sc_landscape.h"
#include "battle/scenery/sc_ls_castle.h"
#include "battle/scenery/sc_weather.h"
#include "battle/scenery/sc_weather_new.h"
#include "battle/scenery/scenery.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace {

using battle_testing::BattleScene;
using testing_support::World;
using Weather = sc_weather_new::EnumWeather;
using Kind = sc_ls_castle::EnumLSWeather;

// Entry 0 of the field's ground and plane materials is kGreen and kSea, entry 1 is kMoss and
// kDeep, so one drawn colour tells which material index was applied. The castle ground reuses
// kGreen for grass and kSea for snow.
const engine::Color kGreen{0, 1, 0, 1}, kMoss{0, 0.6f, 0, 1}, kSea{0, 0, 1, 1}, kDeep{0, 0, 0.6f, 1};

// Registers an in-memory material under a path, so code that loads by path finds it without any
// file. The asset store takes ownership; register before the code under test asks for the path.
void AddMaterial(engine::Engine& e, const std::string& path, engine::Color c) {
    auto m = std::make_unique<engine::MaterialAsset>();
    m->color = c;
    e.service<engine::Assets>().add(path, std::move(m));
}

// The picture has a size but no content of its own, because the tests compare texture paths and
// never pixels.
void AddPicture(engine::Engine& e, const std::string& path) {
    auto t = std::make_unique<engine::TextureAsset>();
    t->width = t->height = 4;
    e.service<engine::Assets>().add(path, std::move(t));
}

// The renderer gets a mesh but no material. Whatever Drawn later reads was therefore put there by
// the code under test, and the banner test depends on a bare model having none.
engine::MeshRenderer& Model(engine::Engine& e, const std::string& name, engine::GameObject* parent) {
    engine::MeshRenderer& r = e.create_object(name, parent).add_component<engine::MeshRenderer>();
    r.mesh = engine::make_box({1, 1, 1});
    return r;
}

// A null renderer or a missing material yields the default colour, so an undressed part shows up
// as a failed comparison instead of a crash.
engine::Color Drawn(const engine::Renderer* r) {
    return r && r->shared_material() ? r->shared_material()->color : engine::Color{};
}

// The fog colour is written to the "_TintColor" property, not to the material's plain colour, so
// fog checks must read it here and not through Drawn.
engine::Color Tint(const engine::Renderer& r) {
    return r.shared_material() ? r.shared_material()->get_color("_TintColor") : engine::Color{};
}

engine::GameObject* Child(engine::GameObject& o, const char* name) { return o.find_child(name); }

// The object is switched off before the system is added, so a system that is later found active
// was switched on by the weather.
engine::ParticleSystem& Particles(engine::Engine& e, const char* name, engine::GameObject& parent) {
    engine::GameObject& o = e.create_object(name, &parent);
    o.set_active(false);
    return o.add_component<engine::ParticleSystem>();
}

/// A weather with every piece: four particle systems, a fog, two skies, ambience
/// per weather and thunder, and one list per landscape kind that tells the choosers apart.
struct WeatherRig {
    sc_weather_new* weather = nullptr;
    engine::GameObject* fog = nullptr;

    explicit WeatherRig(engine::Engine& e) {
        AddMaterial(e, "sky/sunny", {1, 1, 1, 1});
        AddMaterial(e, "sky/rain", {0.5f, 0.5f, 0.5f, 1});
        // The clips must be registered before the clip lambda below loads them. Two seconds is
        // long enough for the thunder test to tell a clip that has just begun from one that is
        // still sounding.
        for (const char* clip : {"sounds/rain", "sounds/snow", "sounds/thunder"}) {
            auto s = std::make_unique<engine::SoundAsset>();
            s->length = 2;
            e.service<engine::Assets>().add(clip, std::move(s));
        }
        engine::GameObject& o = e.create_object("Weather");
        weather = &o.add_component<sc_weather_new>();
        weather->particle_rain = engine::handle_of(&Particles(e, "Rain", o));
        weather->particle_snow = engine::handle_of(&Particles(e, "Snow", o));
        weather->particle_storm = engine::handle_of(&Particles(e, "Storm", o));
        weather->particle_storm_snow = engine::handle_of(&Particles(e, "StormSnow", o));
        fog = &e.create_object("Fog");
        Model(e, "Mesh", fog);
        // The weather gets the mesh, a child of the "Fog" object, while the rig keeps the parent.
        // A test can then switch off the parent and leave the mesh's own flag alone.
        weather->fog = Child(*fog, "Mesh")->handle();
        weather->res_sunny_mat.path = "sky/sunny";
        weather->res_rain_mat.path = "sky/rain";
        weather->audio_source = engine::handle_of(&o.add_component<engine::AudioSource>());
        // Neither source may start by itself, otherwise a playing sound would not prove that the
        // weather started it.
        weather->audio_source->play_on_awake = false;
        engine::AudioSource& thunder = e.create_object("Thunder", &o).add_component<engine::AudioSource>();
        thunder.play_on_awake = false;
        weather->thunder_audio_source = engine::handle_of(&thunder);
        auto clip = [&](const char* path) { return e.service<engine::Assets>().load<engine::SoundAsset>(path); };
        // The list is indexed by the weather's number: entry 0 is silent, 1 and 2 are rain, 3 to 6
        // are snow. It needs one entry for each of the weathers 0 to 6.
        weather->audio_clip = {{}, clip("sounds/rain"), clip("sounds/rain"), clip("sounds/snow"), clip("sounds/snow"),
                               clip("sounds/snow"), clip("sounds/snow")};
        weather->thunder_clip = {clip("sounds/thunder")};
        for (int i = 0; i < sc_weather_new::kWeatherCount; ++i) {
            // Red and alpha both carry the index, so a fog colour names its entry: snow is 3 and
            // must show red 0.3 and a base alpha of 0.3.
            weather->fog_color.push_back({0.1f * static_cast<float>(i), 0.5f, 0.5f, 0.1f * static_cast<float>(i)});
        }
        // For rain and for snow the two lists share no entry, so the weather seen tells which list
        // was drawn from. The desert lists overlap in 5, and there the 0 gives the random list
        // away. The expected sets in the landscape tests are copied from these numbers, so change
        // both together.
        weather->rain_weather_random = {0, 1};
        weather->rain_weather_notsunny = {2};
        weather->snow_weather_random = {3, 4};
        weather->snow_weather_notsunny = {6};
        weather->desert_weather_random = {0, 5};
        weather->desert_weather_notsunny = {5};
    }
};

/// A field battle around the controller: a sun, the weather, one terrain piece per
/// row (two ground and plane materials each, its trees) and a castle backdrop.
struct Field {
    // Declared first so that it is destroyed last: the scene and the rig are built on its engine,
    // and the raw pointers below refer to components that live in it.
    World w;
    std::unique_ptr<BattleScene> scene;
    std::unique_ptr<WeatherRig> rig;
    sc_landscape* landscape = nullptr;
    sc_fon_castle* backdrop = nullptr;
    engine::Light* sun = nullptr;

    explicit Field(std::uint64_t seed = 1) : w(seed) {
        w->settings().set_int("game_mod", 1);
        // The setting counts from 1 and level_info.landscape from 0, so the 2 here and the 1 at
        // the end of the constructor name the same row.
        w->settings().set_int("landscape", 2);  // 1-based: index 1
        scene = std::make_unique<BattleScene>(*w);
        rig = std::make_unique<WeatherRig>(*w);
        sun = &w->create_object("Sun").add_component<engine::Light>();
        AddMaterial(*w, "m/ground_0", kGreen);
        AddMaterial(*w, "m/ground_1", kMoss);
        AddMaterial(*w, "m/plane_0", kSea);
        AddMaterial(*w, "m/plane_1", kDeep);
        for (int i = 0; i < 3; ++i) {
            AddPicture(*w, "t/castle_" + std::to_string(i));
        }
        // The builder runs later, each time a piece is created. It captures nothing and reaches
        // the engine through the object it is given, so it does not depend on this constructor's
        // locals.
        w->register_template("pieces/field", [](engine::GameObject& o) {
            engine::Engine& e = o.engine();
            sc_terrain_fight& t = o.add_component<sc_terrain_fight>();
            engine::GameObject& ground = e.create_object("Terrain", &o);
            ground.add_component<engine::Terrain>();
            t.mesh_terrain = ground.handle();
            t.mesh_terrain_plane = Model(e, "Plane", &o).object().handle();
            t.mesh_terrain_plane2 = Model(e, "Plane2", &o).object().handle();
            t.trees = e.create_object("Trees", &o).handle();
            // Ground and plane each have two entries and share one material index: index 1 means
            // m/ground_1 together with m/plane_1. Keep both lists the same length.
            t.res_mat_terrain.path = {"m/ground_0", "m/ground_1"};
            t.res_mat_terrain_plane.path = {"m/plane_0", "m/plane_1"};
        });
        engine::GameObject& fon = w->create_object("FonCastle");
        // It starts hidden, so finding it active later proves that building the landscape showed
        // it.
        fon.set_active(false);
        backdrop = &fon.add_component<sc_fon_castle>();
        backdrop->child = w->create_object("Child", &fon).handle();
        backdrop->mesh_castle = Model(*w, "Keep", backdrop->child.get()).object().handle();
        backdrop->mesh_ground = Model(*w, "Ground", backdrop->child.get()).object().handle();
        backdrop->tex_castle.path = {"t/castle_0", "t/castle_1", "t/castle_2"};
        engine::GameObject& o = w->create_object("Landscape");
        landscape = &o.add_component<sc_landscape>();
        landscape->script_game = engine::handle_of(scene->game);
        landscape->script_weather = engine::handle_of(rig->weather);
        landscape->fon_castle = engine::handle_of(backdrop);
        landscape->direction_light = engine::handle_of(sun);
        // The rows differ only in weather_type, and row number equals kind, so CreateLandscape(2)
        // builds the row of kind 2. Adding a row also changes the "0..3" expected in the log.
        for (int kind : {0, 1, 2, 3}) {
            ClassLandscape row;
            row.landscape_name = "pieces/field";
            row.weather_type = kind;
            // The base for the sun test: its upper bounds of 2, 1 and 0.5 are this value whole,
            // halved and quartered.
            row.light_intensity = 2;
            landscape->landscape.push_back(row);
        }
        // The link runs both ways. The landscape chooses the weather, and the weather reaches back
        // to the landscape, which is how a call to Weather changes the sun without a frame in
        // between.
        rig->weather->script_landscape = engine::handle_of(landscape);
        scene->game->level_info.landscape = 1;
    }
    sc_terrain_fight* Piece() const { return landscape->script_landscape.get(); }
    // Null while no piece is built, which Drawn accepts. With a piece, the name must be one of the
    // template's children, because the result of find_child is used unchecked.
    engine::Renderer* Part(const char* name) const {
        return Piece() ? Piece()->object().find_child(name)->get_component<engine::Renderer>() : nullptr;
    }
    bool TreesShown() const { return Piece() && Piece()->trees->active_self(); }
};

// ---- the landscape: when it builds, what it chooses -------------------------------------

TEST(FieldLandscape, BuildsOnlyOnceTheBattleHasStartedAndFollowsItsIndex) {
    Field f;
    f.w.step(5);  // the controller sleeps: no battle yet
    EXPECT_EQ(f.landscape->landscape_index, -1);
    EXPECT_EQ(f.Piece(), nullptr);
    f.scene->Start(f.w, 2);
    ASSERT_TRUE(f.scene->game->start_game_done());
    ASSERT_NE(f.Piece(), nullptr);
    EXPECT_EQ(f.landscape->landscape_index, 1);
    EXPECT_EQ(f.Piece()->script_landscape.get(), f.landscape);
    EXPECT_TRUE(f.backdrop->object().active_self()) << "the backdrop is shown with the terrain";
    // The address stands for one particular build: it must stay the same while the index does and
    // differ after the index changes. It is compared from here on, never dereferenced.
    const sc_terrain_fight* first = f.Piece();
    f.w.step(3);
    EXPECT_EQ(f.Piece(), first) << "the same index builds once";
    f.scene->game->level_info.landscape = 2;  // the next match of a custom battle
    f.w.step(2);
    ASSERT_NE(f.Piece(), nullptr);
    EXPECT_NE(f.Piece(), first);
    EXPECT_EQ(f.landscape->landscape_index, 2);
    EXPECT_EQ(f.w->find_objects_of_type<sc_terrain_fight>(true).size(), 1u) << "the old piece is gone";
    // An index outside the table builds the first row once, with one line.
    engine::clear_log();
    f.scene->game->level_info.landscape = 40;
    f.w.step(3);
    EXPECT_TRUE(engine::log_contains("landscape 40 is outside 0..3"));
    // The index is kept as requested, 40, although row 0 was built. Were it stored as 0, it would
    // differ from level_info on the next frame and the piece would look out of date again.
    EXPECT_EQ(f.landscape->landscape_index, 40);
    EXPECT_EQ(f.w->find_objects_of_type<sc_terrain_fight>(true).size(), 1u);
}

TEST(FieldLandscape, TheWeatherSettingPicksTheChooserButACampaignBattleKeepsTheLandscapes) {
    struct Case {
        const char* name;
        int setting;
        bool campaign;
        int kind;
        // The comparison is exact in both directions: a weather outside the set fails, and so does
        // a listed one that never came up. With two equally likely entries, 40 draws practically
        // never miss one.
        std::set<int> weathers;  // what 40 builds may show
        float bloom;
    };
    // Setting 0 draws from the landscape's random list, 1 takes that list's entry 0 and 2 draws
    // from the "notsunny" list. On snow these give {3, 4}, {3} and {6}. So "sunny" on snow is
    // still snow, weather 3. Kinds 1 and 2 expect a bloom threshold of 0.6, kinds 0 and 3 expect
    // 0.365.
    const std::vector<Case> cases = {
        {"by landscape on snow", 0, false, 1, {3, 4}, 0.6f},
        {"sunny on snow takes entry 0", 1, false, 1, {3}, 0.6f},
        {"bad weather on snow", 2, false, 1, {6}, 0.6f},
        {"a campaign battle ignores bad weather", 2, true, 1, {3, 4}, 0.6f},
        {"a campaign battle ignores sunny", 1, true, 0, {0, 1}, 0.365f},
        {"an unknown setting reads 0", 7, false, 2, {0, 5}, 0.6f},
        {"rain country, bad weather", 2, false, 0, {2}, 0.365f},
        {"a landscape without weather keeps it", 2, false, 3, {0}, 0.365f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so no setting, weather or bloom value carries over from
        // the case before.
        Field f;
        f.w->settings().set_int("weather", c.setting);
        f.scene->game->game_mod = c.campaign ? EnumGameMod::Battle : EnumGameMod::Standard;
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            // Back to sunny before each build, so a build that leaves the weather alone is
            // recorded as 0. That is what the row of kind 3 must show.
            f.rig->weather->Weather(Weather::sunny);
            f.landscape->CreateLandscape(c.kind);
            seen.insert(static_cast<int>(f.rig->weather->weather));
        }
        EXPECT_EQ(seen, c.weathers);
        EXPECT_FLOAT_EQ(f.w->service<engine::RenderSystem>().settings.bloom_threshold, c.bloom);
    }
}

TEST(FieldLandscape, TreesShowOnTwoBuildsInThreeAndNeverWhileSwitchedOff) {
    // 1 is on, 0 is off, and 5 stands for a value outside the two.
    for (int setting : {1, 0, 5}) {
        SCOPED_TRACE(setting);
        Field f(11);
        f.w->settings().set_int("trees", setting);
        int shown = 0;
        for (int i = 0; i < 300; ++i) {
            f.landscape->CreateLandscape(i % 3);
            shown += f.TreesShown();
            // The build also writes its choice to level_info. The battle's value and the shown
            // trees must agree after every build, not just on average.
            EXPECT_EQ(f.TreesShown(), f.scene->game->level_info.trees);
        }
        if (setting == 0) {
            EXPECT_EQ(shown, 0);
        } else {
            // About 200 of 300 builds should show trees, and 0.07 allows roughly 21 either way,
            // some two and a half standard deviations. That is tight enough for an unlucky
            // sequence to miss, so changing the seed or the number of random draws per build can
            // move the result.
            EXPECT_NEAR(shown / 300.0, 2.0 / 3.0, 0.07);  // "trees" 5 reads as on
        }
    }
}

TEST(FieldLandscape, TheHostsLookReachesARunningBattle) {
    Field f;
    f.scene->Start(f.w, 2);
    ASSERT_NE(f.Piece(), nullptr);
    // Hidden by hand, so that seeing it again below proves the change of material dressed the
    // backdrop anew.
    f.backdrop->object().set_active(false);
    // The build picked its material and trees at random. Taking the opposite of whatever it chose
    // guarantees a real change for the next frame to notice.
    const int other = f.landscape->material_index == 0 ? 1 : 0;
    f.scene->game->level_info.landscape_material = other;
    f.scene->game->level_info.trees = !f.landscape->trees;
    f.w.step(1);
    EXPECT_EQ(f.Piece()->material_index, other);
    EXPECT_EQ(Drawn(f.Part("Terrain")), other == 0 ? kGreen : kMoss);
    EXPECT_EQ(Drawn(f.Part("Plane")), other == 0 ? kSea : kDeep);
    EXPECT_EQ(Drawn(f.Part("Plane2")), other == 0 ? kSea : kDeep);
    EXPECT_EQ(f.TreesShown(), f.scene->game->level_info.trees);
    // The backdrop is dressed again: the plane's material, kind 2 without a campaign.
    EXPECT_TRUE(f.backdrop->object().active_self());
    // The backdrop's ground must wear the same material as the terrain's plane, so the two match
    // in colour where the field ends.
    EXPECT_EQ(Drawn(scenery::RendererOf(f.backdrop->mesh_ground)), other == 0 ? kSea : kDeep);
    EXPECT_EQ(scenery::RendererOf(f.backdrop->mesh_castle)->shared_material()->main_texture.path, "t/castle_2");
    EXPECT_FLOAT_EQ(f.backdrop->child->transform().local_scale().x, 1.5f);
    // A host's index beyond the sets is held to the last; the campaign's castle kind is read.
    sc_fight_info& info = f.w->create_object("FightInfo").add_component<sc_fight_info>();
    info.fon_castle = 1;
    // 9 differs from both valid indices, so the step dresses the field again whichever one was in
    // use. That same pass reads the new campaign record: the castle kind of 1 gives picture 1.
    f.scene->game->level_info.landscape_material = 9;
    f.w.step(1);
    EXPECT_EQ(f.Piece()->material_index, 1);
    EXPECT_EQ(scenery::RendererOf(f.backdrop->mesh_castle)->shared_material()->main_texture.path, "t/castle_1");
    info.fon_castle = 7;
    engine::clear_log();
    // Called directly, this dresses at once without a frame. Kind 7 has no picture among the
    // three, so the first is used and the kind is logged.
    f.landscape->SetMaterial(0);
    EXPECT_EQ(scenery::RendererOf(f.backdrop->mesh_castle)->shared_material()->main_texture.path, "t/castle_0");
    EXPECT_TRUE(engine::log_contains("castle kind 7"));
}

TEST(FieldLandscape, TheSunDimsInRain) {
    Field f;
    sc_landscape& l = *f.landscape;
    l.SetLight();  // nothing built yet: the sun stays
    EXPECT_FLOAT_EQ(f.sun->intensity, 1);
    // Row 3 is the kind without weather, so the build itself does not change the weather and each
    // one below is set by the loop.
    l.CreateLandscape(3);
    // Bounds instead of exact values, because the base may lie anywhere from half the row's
    // intensity of 2 up to all of it. Rain halves that and heavy rain quarters it: 1 to 2 becomes
    // 0.5 to 1, then 0.25 to 0.5. Snow does not dim.
    for (auto [w, most, least] : {std::tuple{Weather::sunny, 2.0f, 1.0f}, std::tuple{Weather::rain, 1.0f, 0.5f},
                                  std::tuple{Weather::rain_hight, 0.5f, 0.25f}, std::tuple{Weather::snow, 2.0f, 1.0f}}) {
        f.rig->weather->Weather(w);
        EXPECT_LE(f.sun->intensity, most);
        EXPECT_GE(f.sun->intensity, least);
    }
}

// ---- castle and town ground ----------------------------------------------------------------

struct CastleGround {
    World w;
    std::unique_ptr<BattleScene> scene;
    std::unique_ptr<WeatherRig> rig;
    sc_ls_castle* ground = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::Light* sun = nullptr;

    CastleGround() {
        scene = std::make_unique<BattleScene>(*w);
        rig = std::make_unique<WeatherRig>(*w);
        sun = &w->create_object("Sun").add_component<engine::Light>();
        AddMaterial(*w, "m/grass", kGreen);
        AddMaterial(*w, "m/snow", kSea);
        w->register_template("pieces/round", [](engine::GameObject& o) {
            // The child names matter: the castle ground's trees flag must switch "Trees" and
            // "fon_trees_1" inside the surrounding piece, and the test finds them by these names.
            o.engine().create_object("Trees", &o);
            o.engine().create_object("fon_trees_1", &o);
        });
        w->register_template("pieces/trees", [](engine::GameObject&) {});
        engine::GameObject& g = w->create_object("Ground");
        // The ground sound is stored as the collider's material, so the mesh object needs a
        // collider for "grass" or "snow" to be written to.
        g.add_component<engine::BoxCollider>();
        mesh = &g.add_component<engine::MeshRenderer>();
        mesh->mesh = engine::make_box({1, 1, 1});
        engine::GameObject& o = w->create_object("CastleLandscape");
        // Away from the origin, so a piece placed at the world's centre is told apart from one
        // placed at the landscape.
        o.transform().set_position({5, 0, 5});
        ground = &o.add_component<sc_ls_castle>();
        ground->script_game = engine::handle_of(scene->game);
        ground->script_weather = engine::handle_of(rig->weather);
        ground->mesh = mesh->object().handle();
        ground->direction_light = engine::handle_of(sun);
        ClassLSCastle grass{"Plain", "pieces/trees", "pieces/round", "m/grass", "", 1.2f, 0, "grass"};
        ClassLSCastle snow{"Snowy plain", "pieces/trees", "", "m/snow", "", 1.3f, 1, "snow"};
        ground->land_scape = {grass, snow};
        // Without this link a change of weather would not reach the castle's sun, which the light
        // test expects to follow at once.
        rig->weather->script_landscape_castle = engine::handle_of(ground);
    }
};

TEST(CastleLandscape, DressesAtOnceEvenForTheIndexItStartsWith) {
    CastleGround c;
    // On merely allows trees; whether they show is still decided by chance, so the checks below
    // compare with ground->trees and not with a fixed value.
    c.w->settings().set_int("trees", 1);
    c.w.step(1);  // no battle started, index 0: the scene still dresses
    EXPECT_EQ(c.ground->landscape_index, 0);
    EXPECT_EQ(Drawn(c.mesh), kGreen);
    EXPECT_EQ(c.mesh->object().get_component<engine::Collider>()->material(), "grass");
    ASSERT_TRUE(c.ground->landscape);
    EXPECT_EQ(c.ground->landscape->parent(), &c.ground->object());
    EXPECT_EQ(c.ground->landscape->transform().local_position(), engine::Vec3(0));
    // Trees follow the battle's value: the group and the piece's own trees.
    c.scene->game->level_info.trees = !c.ground->trees;
    c.w.step(1);
    EXPECT_EQ(c.ground->trees, c.scene->game->level_info.trees);
    // The tree group exists only while trees are on, so its handle is compared as a yes or no. The
    // piece's own trees stay in place and are switched on or off instead.
    EXPECT_EQ(static_cast<bool>(c.ground->tree), c.ground->trees);
    EXPECT_EQ(c.ground->landscape->find_child("Trees")->active_self(), c.ground->trees);
    EXPECT_EQ(c.ground->landscape->find_child("fon_trees_1")->active_self(), c.ground->trees);
    // Reached only when the flip turned the trees on; otherwise there is no group whose position
    // could be read.
    if (c.ground->tree) {
        EXPECT_EQ(c.ground->tree->transform().position(), (engine::Vec3{5, 0, 5}));
    }
    // Snow: its material and ground sound, no terrain round the walls.
    c.scene->game->level_info.landscape = 1;
    c.w.step(1);
    EXPECT_EQ(Drawn(c.mesh), kSea);
    EXPECT_EQ(c.mesh->object().get_component<engine::Collider>()->material(), "snow");
    EXPECT_FALSE(c.ground->landscape);
}

TEST(CastleLandscape, TheSunFollowsTheRowAndTheWeather) {
    CastleGround c;
    c.w.step(1);
    // Unlike the field, the castle uses the row's intensity exactly: 1.2 in sun, half of it, 0.6,
    // in rain and a quarter, 0.3, in heavy rain.
    for (auto [w, light] : {std::pair{Weather::sunny, 1.2f}, std::pair{Weather::rain, 0.6f},
                            std::pair{Weather::rain_hight, 0.3f}}) {
        c.rig->weather->Weather(w);
        EXPECT_FLOAT_EQ(c.sun->intensity, light);
    }
    c.ground->edit_light_intensity = false;
    // 0.9 matches none of the values above, and sunny weather would otherwise set 1.2, so any
    // write to the light is noticed.
    c.sun->intensity = 0.9f;
    c.rig->weather->Weather(Weather::sunny);
    EXPECT_FLOAT_EQ(c.sun->intensity, 0.9f) << "a scene that lights itself keeps its sun";
}

// ---- the besieged castle ---------------------------------------------------------------------

struct Castle {
    World w;
    std::unique_ptr<BattleScene> scene;
    sc_castle* castle = nullptr;
    engine::GameObject* root = nullptr;
    engine::MeshRenderer *keep = nullptr, *wall = nullptr, *cap = nullptr, *banner = nullptr;
    std::vector<engine::MeshRenderer*> roofs;

    Castle() {
        scene = std::make_unique<BattleScene>(*w);
        sc_info& info = w->create_object("Info").add_component<sc_info>();
        for (int i = 0; i < 3; ++i) {
            AddPicture(*w, "flags/" + std::to_string(i));
            info.flag.emplace_back();
            info.flag.back().res_image.path = "flags/" + std::to_string(i);
        }
        AddMaterial(*w, "m/stone", {0.5f, 0.5f, 0.5f, 1});
        AddMaterial(*w, "m/sand", {1, 0.8f, 0.5f, 1});
        AddMaterial(*w, "m/tiles", {1, 0, 0, 1});
        AddMaterial(*w, "m/slate", {0, 0, 0.5f, 1});
        root = &w->create_object("Castle");
        // The castle stays inactive until Open, so a test can still change its fields and add the
        // campaign record before the dressing reads them.
        root->set_active(false);
        castle = &root->add_component<sc_castle>();
        castle->script_game = engine::handle_of(scene->game);
        keep = &Model(*w, "Keep", root);
        wall = &Model(*w, "Wall", root);
        cap = &Model(*w, "Cap", root);
        banner = &Model(*w, "Banner", root);
        castle->castle_mesh = keep->object().handle();
        castle->body_meshes = {wall->object().handle()};
        castle->roof_meshes = {cap->object().handle()};
        castle->flag_mesh = banner->object().handle();
        // Entry 0 stays empty in both lists because roof type 0 means no roof. Type 1 is then
        // RoofTall and type 2 RoofFlat, one more than their index in the roofs vector.
        castle->roof.emplace_back();
        castle->roof_mesh.emplace_back();
        for (const char* name : {"RoofTall", "RoofFlat"}) {
            engine::MeshRenderer& r = Model(*w, name, root);
            r.object().set_active(false);
            roofs.push_back(&r);
            castle->roof.push_back(r.object().handle());
            castle->roof_mesh.push_back(r.object().handle());
        }
        castle->mat_body = {"m/stone", "m/sand"};
        castle->mat_roof = {"m/tiles", "m/slate"};
        // The first three entries are the wall material, the roof material and the roof type, so
        // by itself the scene has stone walls, tiles and the tall roof. A campaign record uses the
        // same order.
        castle->type_castle = {0, 0, 1, 0};
    }
    // Call it before Open: the castle looks for the record when it starts, and without one it
    // keeps the scene's own values.
    sc_fight_info& Campaign(std::vector<int> kinds, int flag, int gate_weapon) {
        sc_fight_info& info = w->create_object("FightInfo").add_component<sc_fight_info>();
        info.type_castle = std::move(kinds);
        info.flag = flag;
        info.gate_weapon = gate_weapon;
        return info;
    }
    void Open() {
        root->set_active(true);
        w.step(1);
    }
    // Takes the index into roofs, not the roof type: 0 asks for type 1, the tall roof.
    bool RoofShown(std::size_t i) const { return roofs[i]->object().active_self(); }
};

TEST(CastleDressing, TheCampaignsRecordDressesWallsRoofsAndBanner) {
    struct Case {
        const char* name;
        std::vector<int> kinds;
        int flag;
        engine::Color body, roof;
        bool tall, flat;
        std::string banner;
        const char* logged;
    };
    const engine::Color stone{0.5f, 0.5f, 0.5f, 1}, sand{1, 0.8f, 0.5f, 1}, tiles{1, 0, 0, 1}, slate{0, 0, 0.5f, 1};
    // In the first case 1, 1, 2 reads as material 1 for the walls (sand), material 1 for the roof
    // (slate) and roof type 2 (flat). In the third, 5 and -1 fall back to stone and tiles, roof
    // type 9 falls back to type 0 and so shows no roof, and flag 8 becomes flag 0.
    const std::vector<Case> cases = {
        {"sandstone under slate, the flat roof", {1, 1, 2}, 2, sand, slate, false, true, "flags/2", ""},
        {"roof type 0 adds no roof", {0, 0, 0}, 1, stone, tiles, false, false, "flags/1", ""},
        {"kinds outside the tables take the first", {5, -1, 9}, 8, stone, tiles, false, false, "flags/0",
         "roof type 9"},
        {"a short record reads 0", {1}, 0, sand, tiles, false, false, "flags/0", "kinds of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Castle k;
        k.Campaign(c.kinds, c.flag, 0);
        // Cleared after the setup and before Open, so a matching line can only come from the
        // dressing itself.
        engine::clear_log();
        k.Open();
        EXPECT_EQ(Drawn(k.keep), c.body);
        EXPECT_EQ(Drawn(k.wall), c.body);
        EXPECT_EQ(Drawn(k.cap), c.roof);
        EXPECT_EQ(k.RoofShown(0), c.tall);
        EXPECT_EQ(k.RoofShown(1), c.flat);
        if (c.flat) {
            EXPECT_EQ(Drawn(k.roofs[1]), c.roof);
        }
        ASSERT_TRUE(k.banner->shared_material());
        EXPECT_EQ(k.banner->shared_material()->main_texture.path, c.banner);
        if (*c.logged) {
            EXPECT_TRUE(engine::log_contains(c.logged));
        }
    }
}

TEST(CastleDressing, WithoutACampaignTheScenesOwnLookStays) {
    Castle k;
    k.castle->gate_weapon = 1;
    engine::GameObject& cauldron = k.w->create_object("Cauldron");
    // Hidden to begin with, so its being active afterwards is the castle's doing.
    cauldron.set_active(false);
    k.castle->katel = cauldron.handle();
    k.Open();
    EXPECT_EQ(Drawn(k.keep), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(k.RoofShown(0)) << "the scene's own roof type 1";
    EXPECT_FALSE(k.banner->shared_material()) << "no campaign banner";
    EXPECT_TRUE(cauldron.active_self()) << "the scene's own gate weapon";
}

TEST(CastleDressing, TheCauldronHangsOnlyOverAGateThatHasOne) {
    for (int weapon : {1, 0, 3}) {
        SCOPED_TRACE(weapon);
        Castle k;
        k.Campaign({0, 0, 0}, 0, weapon);
        engine::GameObject& cauldron = k.w->create_object("Cauldron");
        // It starts in the opposite of the expected state: hidden for weapon 1, shown for 0 and 3.
        // The castle has to act in every case, and leaving the object alone would fail.
        cauldron.set_active(weapon != 1);
        k.castle->katel = cauldron.handle();
        k.Open();
        EXPECT_EQ(k.castle->gate_weapon, weapon);
        EXPECT_EQ(cauldron.active_self(), weapon == 1);
    }
}

// ---- the weather -------------------------------------------------------------------------

struct WeatherWorld {
    World w;
    std::unique_ptr<WeatherRig> rig;
    sc_weather_new* weather = nullptr;
    explicit WeatherWorld(const std::function<void(engine::Settings&)>& keys = {}) {
        // The settings are written before the rig exists and before the first frame, so the
        // weather already sees them when it starts.
        if (keys) {
            keys(w->settings());
        }
        rig = std::make_unique<WeatherRig>(*w);
        weather = rig->weather;
        w.step(1);
    }
    const engine::ParticleSystem& P(const engine::Handle<engine::ParticleSystem>& h) const { return *h; }
    bool Shown(const engine::Handle<engine::ParticleSystem>& h) const { return h->object().active_self(); }
};

TEST(WeatherNew, PrecipitationFollowsTheSettingsAmounts) {
    struct Case {
        const char* name;
        std::function<void(engine::Settings&)> keys;
        Weather weather;
        int limit;
        float rate;
        bool rain, snow, storm, storm_snow;
    };
    // With 50, heavy rain allows 50 * 10 = 500 particles and emits twice that per second, 1000;
    // plain rain has half of both. Heavy snow has the same limit but emits half of it, 250. Storms
    // use the other amount: 30 * 5 = 150 particles at a rate of 75.
    const auto heavy = [](engine::Settings& s) {
        s.set_int("rain_particles", 50);
        s.set_int("storm_blizzard", 30);
        s.set_int("storm", 1);
    };
    const std::vector<Case> cases = {
        {"heavy rain", heavy, Weather::rain_hight, 500, 1000, true, false, false, false},
        {"rain", heavy, Weather::rain, 250, 500, true, false, false, false},
        {"heavy snow", heavy, Weather::snow_hight, 500, 250, false, true, false, false},
        {"snow", heavy, Weather::snow, 250, 125, false, true, false, false},
        {"storm", heavy, Weather::storm, 150, 75, false, false, true, false},
        {"snow storm", heavy, Weather::storm_snow, 150, 75, false, false, false, true},
        {"storms off",
         [&](engine::Settings& s) {
             heavy(s);
             s.set_int("storm", 0);
         },
         Weather::storm, 0, 0, false, false, false, false},
        {"the construction amounts without the setting", {}, Weather::rain_hight, 500, 1000, true, false, false, false},
        {"amounts are clamped to 0..100",
         [](engine::Settings& s) {
             s.set_int("rain_particles", 300);
             s.set_int("storm_blizzard", -5);
         },
         Weather::rain_hight, 1000, 2000, true, false, false, false},
        {"no particles, no rain",
         [](engine::Settings& s) { s.set_int("rain_particles", 0); }, Weather::rain, 0, 0, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeatherWorld ww(c.keys);
        // Snow comes first, so the weather under test must also switch off what was showing before
        // it.
        ww.weather->Weather(Weather::snow);
        ww.weather->Weather(c.weather);
        EXPECT_EQ(ww.Shown(ww.weather->particle_rain), c.rain);
        EXPECT_EQ(ww.Shown(ww.weather->particle_snow), c.snow);
        EXPECT_EQ(ww.Shown(ww.weather->particle_storm), c.storm);
        EXPECT_EQ(ww.Shown(ww.weather->particle_storm_snow), c.storm_snow);
        for (const auto* h : {&ww.weather->particle_rain, &ww.weather->particle_snow, &ww.weather->particle_storm,
                              &ww.weather->particle_storm_snow}) {
            // Limits and rates are compared only on a system that is shown, so the zeros in the
            // cases without particles are placeholders that are never checked.
            if (ww.Shown(*h)) {
                EXPECT_EQ(ww.P(*h).max_particles, c.limit);
                EXPECT_FLOAT_EQ(ww.P(*h).emission_rate, c.rate);
            }
        }
    }
}

TEST(WeatherNew, AStreamedWeatherShowsOnTheNextFrame) {
    WeatherWorld ww;
    sc_weather_new& weather = *ww.weather;
    engine::RenderSettings& render = ww.w->service<engine::RenderSystem>().settings;
    // Writing the field bypasses Weather() and its immediate effects. The component has to notice
    // on its next frame that the value differs from weather_old.
    weather.weather = Weather::rain_hight;  // as the room's state stream writes it
    ww.w.step(1);
    EXPECT_EQ(weather.weather_old, Weather::rain_hight);
    EXPECT_TRUE(ww.Shown(weather.particle_rain));
    // An assertion that stops the test, because the next line dereferences the material.
    ASSERT_TRUE(render.skybox_material);
    EXPECT_EQ(render.skybox_material->color, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "the rain sky";
    EXPECT_EQ(weather.audio_source->clip, "sounds/rain");
    weather.weather = Weather::snow;
    ww.w.step(1);
    EXPECT_FALSE(ww.Shown(weather.particle_rain));
    EXPECT_TRUE(ww.Shown(weather.particle_snow));
    EXPECT_EQ(render.skybox_material->color, engine::Color::white()) << "the sunny sky";
    EXPECT_EQ(weather.audio_source->clip, "sounds/snow");
    EXPECT_TRUE(render.fog);
    EXPECT_FLOAT_EQ(render.fog_color.r, 0.3f);
    // A value outside the weathers shows sunny, with one line.
    engine::clear_log();
    weather.weather = static_cast<Weather>(9);
    ww.w.step(1);
    // The bad value is overwritten with sunny, so the following frames find a valid weather and
    // have nothing more to report.
    EXPECT_EQ(weather.weather, Weather::sunny);
    EXPECT_FALSE(ww.Shown(weather.particle_snow));
    EXPECT_TRUE(engine::log_contains("weather 9 is outside 0..6"));
}

TEST(WeatherNew, TheFogThickensByUpToAFifthFromTheSameBaseEachTime) {
    WeatherWorld ww;
    sc_weather_new& weather = *ww.weather;
    const engine::Renderer& fog = *scenery::RendererOf(weather.fog);
    // Repeated to catch build-up: if the random extra were added to the table instead of to a
    // copy, 30 rounds of up to 0.2 would soon leave the range.
    for (int i = 0; i < 30; ++i) {
        weather.Weather(Weather::snow);
        EXPECT_FLOAT_EQ(weather.fog_color[3].a, 0.3f) << "the table keeps its base";
        EXPECT_GE(Tint(fog).a, 0.3f);
        // The extra is an absolute 0.2 of alpha, not a fifth of the base: 0.3 may grow to 0.5, not
        // just to 0.36. The tiny margin absorbs float rounding.
        EXPECT_LT(Tint(fog).a, 0.5f + 1e-6f);
        EXPECT_FLOAT_EQ(Tint(fog).r, 0.3f);
    }
    // An empty list, or a kind without weather, leaves the weather as it is.
    weather.snow_weather_random.clear();
    engine::clear_log();
    weather.LandScapeWeather(Kind::snow);
    weather.LandScapeWeather(Kind::none);
    EXPECT_EQ(weather.weather, Weather::snow);
    EXPECT_TRUE(engine::log_contains("weather list is empty"));
    // The fog switched off by the player takes the renderer's fog with it.
    ww.rig->fog->set_active(false);
    weather.Weather(Weather::rain);
    EXPECT_FALSE(ww.w->service<engine::RenderSystem>().settings.fog);
}

TEST(WeatherNew, ThunderRollsInHeavyRainOnly) {
    WeatherWorld ww;
    sc_weather_new& weather = *ww.weather;
    weather.Weather(Weather::rain);
    ww.w.step(60 * 8);
    EXPECT_FLOAT_EQ(weather.thunder_timer, 0) << "no thunder clock outside heavy rain";
    weather.Weather(Weather::rain_hight);
    int rolls = 0;
    // 60 steps make a second, so this covers 40 seconds of heavy rain.
    for (int i = 0; i < 60 * 40; ++i) {
        ww.w.step(1);
        // The timer may pass its limit by one frame, 1/60 s or about 0.017, before it is reset;
        // 0.02 leaves room for that.
        EXPECT_LE(weather.thunder_timer, sc_weather_new::kThunderEvery + 0.02f);
        // Counts a clip close to its beginning. Checking is_playing alone would count the same
        // roll on every frame of its two seconds.
        rolls += weather.thunder_audio_source->is_playing() && weather.thunder_audio_source->time() < 0.02f;
    }
    EXPECT_GE(rolls, 4) << "most of 13 rolls sound";
    EXPECT_LE(rolls, 13);
    EXPECT_EQ(weather.thunder_audio_source->clip, "sounds/thunder");
}

// ---- fog, water and the older clock -----------------------------------------------------------

TEST(HorizonFog, FollowsItsTargetSizesByTheViewAndBlendsToAPeriod) {
    World w;
    // The scale is this distance divided by 100, so 300 gives 3. The fog keeps its height of 1,
    // while the background behind it grows on all three axes.
    w->settings().set_int("camera_distance", 300);
    engine::GameObject& camera = w->create_object("Camera");
    engine::GameObject& o = w->create_object("Fog");
    sc_fog& fog = o.add_component<sc_fog>();
    engine::GameObject& back = w->create_object("Back", &o);
    fog.fon = back.handle();
    fog.target = camera.handle();
    fog.mesh_renderer = Model(*w, "Mesh", &o).object().handle();
    fog.day_color = {1, 1, 1, 1};
    fog.night_color = {0, 0, 0.2f, 1};
    w.step(1);
    EXPECT_EQ(o.transform().local_scale(), (engine::Vec3{3, 1, 3}));
    EXPECT_EQ(back.transform().local_scale(), (engine::Vec3{3, 3, 3}));
    camera.transform().set_position({10, 2, -4});
    w.step(1);
    // The fog takes the target's height as well, unlike the water plane below, which keeps its
    // own.
    EXPECT_EQ(o.transform().position(), (engine::Vec3{10, 2, -4}));
    fog.SetColor(sc_fog::kDay);
    EXPECT_EQ(Tint(*scenery::RendererOf(fog.mesh_renderer)), engine::Color::white());
    fog.BlendColor(sc_fog::kNight, 2);
    w.step(30);
    EXPECT_TRUE(fog.color_blend);
    // After half a second the red lies strictly between the day's 1 and the night's 0, which shows
    // a gradual blend and not a jump.
    EXPECT_LT(fog.color.r, 0.5f);
    EXPECT_GT(fog.color.r, 0);
    w.step(600);
    EXPECT_FALSE(fog.color_blend) << "the blend arrives and stops";
    // Compared exactly, so the blend must end by taking the target colour itself; merely coming
    // ever closer would not pass.
    EXPECT_EQ(fog.color, fog.night_color);
    EXPECT_EQ(Tint(*scenery::RendererOf(fog.mesh_renderer)), fog.night_color);
    fog.SetColor(12);  // no such period: the colour is written again as it is
    EXPECT_EQ(fog.color, fog.night_color);
}

TEST(HorizonFog, ThePlayersSettingRemovesIt) {
    // 0 is the one value that removes the fog; 4 stands for a value outside the two and reads as
    // on.
    for (int setting : {0, 1, 4}) {
        World w;
        w->settings().set_int("fog", setting);
        engine::GameObject& o = w->create_object("Fog");
        o.add_component<sc_fog>();
        w.step(1);
        EXPECT_EQ(o.active_self(), setting != 0) << setting;
    }
}

TEST(WaterTiling, ThePlaneStaysUnderTheCameraAtItsOwnHeight) {
    World w;
    engine::GameObject& camera = w->create_object("Camera");
    engine::GameObject& water = w->create_object("Water");
    // A height that differs from the camera's 40, so copying the whole position instead of just x
    // and z would show.
    water.transform().set_position({0, -3, 0});
    water.add_component<sc_water_tiling>()._camera = camera.handle();
    camera.transform().set_position({120, 40, -75});
    w.step(1);
    EXPECT_EQ(water.transform().position(), (engine::Vec3{120, -3, -75}));
}

TEST(DayClock, AnHourHasSixtyMinutesAndAWeekSevenDays) {
    World w;
    sc_weather& clock = w->create_object("Clock").add_component<sc_weather>();
    w.step(1);
    // The vector holds hour, minute and day in x, y and z.
    EXPECT_EQ(clock.time, (engine::Vec3{12, 0, 0})) << "the clock starts at noon of day 0";
    EXPECT_EQ(clock._time, sc_weather::_Time::day);
    clock.time = {12, 58, 0};
    clock.NextTime();
    EXPECT_EQ(clock.time, (engine::Vec3{12, 59, 0}));
    clock.NextTime();
    EXPECT_EQ(clock.time, (engine::Vec3{13, 0, 0})) << "minute 60 is the next hour";
    // Hours run from 1 to 24, so the minute after 24:59 is 1:00 and not 0:00, and day 6 is
    // followed by day 0.
    clock.time = {24, 59, 6};
    clock.NextTime();
    EXPECT_EQ(clock.time, (engine::Vec3{1, 0, 0})) << "past hour 24 and day 6 it starts over";
    // The periods by hour, and the sun's strength with them.
    for (auto [hour, period, strength] :
         {std::tuple{5, sc_weather::_Time::morning, 0.2f}, std::tuple{12, sc_weather::_Time::day, 0.3f},
          std::tuple{18, sc_weather::_Time::evening, 0.2f}, std::tuple{23, sc_weather::_Time::night, 0.0f},
          std::tuple{2, sc_weather::_Time::night, 0.0f}}) {
        clock.SetTime({static_cast<float>(hour), 0, 0});
        EXPECT_EQ(clock._time, period) << hour;
        EXPECT_FLOAT_EQ(clock.light_str_max, strength) << hour;
    }
}

TEST(DayClock, TheGameClockMovesTheSunAndTheSky) {
    World w;
    w->settings().set_int("time_speed", 60);  // a game minute a real second
    AddMaterial(*w, "sky/box", {0.8f, 0.8f, 1, 1});
    engine::GameObject& o = w->create_object("Clock");
    sc_weather& clock = o.add_component<sc_weather>();
    clock.sky_box = "sky/box";
    clock.sky_box_day._index = 1;
    clock.sky_box_evening._index = 2;
    clock.sky_box_night._index = 3;
    clock.sky_box_day.tex_front = {"sky/day_front", 4, 4};
    clock.light_0 = engine::handle_of(&w->create_object("Sun").add_component<engine::Light>());
    clock.light_1 = engine::handle_of(&w->create_object("Moon").add_component<engine::Light>());
    w.step(1);
    engine::Material* sky = clock.Sky();
    ASSERT_NE(sky, nullptr);
    // The clock and the renderer must share one material object. If the renderer held a copy,
    // later blending by the clock would never reach the sky.
    EXPECT_EQ(w->service<engine::RenderSystem>().settings.skybox_material.get(), sky);
    EXPECT_EQ(sky->get_texture("_FrontTex1").path, "sky/day_front");
    EXPECT_FLOAT_EQ(w->service<engine::RenderSystem>().settings.fog_start_distance, 0.1f);
    // One minute before the evening begins, so the steps that follow have to cross the boundary
    // through the running clock and not through SetTime.
    clock.time = {15, 59, 0};
    w.step(120);  // 60 game minutes at 60 a second: 16:00 is evening
    EXPECT_EQ(clock._time, sc_weather::_Time::evening);
    EXPECT_EQ(clock.blend_max, 1) << "the evening box blends in";
    EXPECT_FLOAT_EQ(clock.light_str_max, 0.2f);
    // Compared with the current strength and not with the 0.2 of light_str_max, so the check also
    // holds while the strength is still on its way there.
    EXPECT_FLOAT_EQ(clock.light_0->intensity, clock.light_strength);
    EXPECT_FLOAT_EQ(clock.light_1->intensity, clock.light_strength / 2) << "the second light at half";
}

}  // namespace
