// The town controller: reads which building is visited and where the visit starts,
// makes the player, opens each interior the first time its street door is touched,
// hides the town while the player is inside, fills interiors and furnishes business
// rooms from the saved businesses, and keeps the streets populated.
#pragma once

#include <string>
#include <vector>

#include "data/enums.h"
#include "data/records_catalogue.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_game;
class sc_path;
class sc_info;
class sc_interior;
class sc_door_trigger;
class sc_weather_new;
class sc_fight_info;
class sc_man;

/// One kind of street townsperson.
class ClassTownMan {
public:
    int clan = 0;
    int type = 0;  // the soldier type: sc_info.clan[clan].units[type]
    int procent = 0;  // lottery entries
    int type_man = 0;
    EnumDialog dialog = EnumDialog::Нет;

    template <class V>
    void fields(V& v) {
        v("clan", clan)("type", type)("procent", procent)("type_man", type_man)("dialog", dialog);
    }
};

enum class EnumInteriorType : int { none = -1, business = 0, tavern = 1, hall = 2 };

/// One interior slot of the town; its place in `sc_town.interior` is its interior point.
class ClassTownInterior {
public:
    EnumInteriorType type = EnumInteriorType::none;
    bool create_mans = false;
    engine::Handle<engine::GameObject> interior_point;
    std::vector<std::string> interior_name;  // template paths of the variants
    engine::Handle<sc_interior> interior;
    engine::Handle<sc_door_trigger> door;

    template <class V>
    void fields(V& v) {
        v("type", type)("create_mans", create_mans)("interior_point", interior_point);
        v("interior_name", interior_name)("interior", interior)("door", door);
    }
};

class sc_town : public engine::Component {
public:
    static constexpr int kInteriorKinds = 5;  // entries of the variant table
    static constexpr int kBusinessSlots = 5;  // business slots are interior points 0 to 4
    static constexpr int kTownFolkClan = 4;

    std::vector<engine::Handle<engine::GameObject>> spawn_pints;
    // The town's models: every renderer on these objects and under them is switched off
    // while the player is inside (stand-in models make their renderers as they start).
    std::vector<engine::Handle<engine::GameObject>> town_renderers;
    std::vector<ClassTownInterior> interior;
    std::vector<ClassBuildBuisnes> create_buisness;
    std::vector<int> interior_index = std::vector<int>(kInteriorKinds);
    bool interior_activate = false;
    int interior_point = -1;
    int build_unit_index = 0;
    int build_unit_clan = 0;
    int man_max = 10;
    int man_current = 0;  // street townspeople alive
    int distance_min = 0;
    int distance_max = 0;
    engine::Handle<engine::Light> dir_light;
    engine::Handle<engine::GameObject> _camera;
    engine::TemplateRef man_collider;  // the spawn probe
    engine::Handle<engine::GameObject> input_canvas_ob;
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_path> script_path;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_weather_new> script_weather;
    engine::Handle<engine::GameObject> script_music;
    bool create_mans = false;
    int current_interior_point = -1;
    float create_time = 5;
    float create_timer = 0;
    float light_intensity = 1;
    engine::Color dl_color = engine::Color::white();
    std::vector<int> procent;  // the lottery: kind i appears man[i].procent times
    std::vector<ClassTownMan> man;
    int probes_in_flight = 0;  // placed probes that have not yet made their townsperson

    void on_start() override;
    void on_update() override;

    void LoadTown();
    void CreatePlayer();
    void LoadInterior();
    /// The owning clan's soldiers join the kinds, and the lottery is drawn up.
    void AddProcent();
    /// Enters (`_activate`) or leaves the interior of slot `_interior_point`, loading
    /// variant `_interior_index` the first time.
    void ActivateInterior(int _interior_point, int _interior_index, bool _activate);
    void SetLight();
    /// One street spawning pass.
    void CreateMan();
    /// One removal pass: soldiers beyond `distance_max` of the camera go.
    void DeleteMan();
    void CreateMans(sc_interior& _interior);
    void SpawnManInterior(sc_interior& _interior, int _man);
    void CreateManInterior(sc_interior& _interior, int _point, int _man);
    void CreateBusinessObjects(sc_interior& _interior);
    /// A probe this town placed has made its townsperson or given up the spot.
    void ProbeDone();
    /// A street townsperson leaves the count once, whether he dies or is removed.
    static void Uncount(sc_man& m);

    /// The variant to load for slot `p` (its kind's entry of `interior_index`), -1 when
    /// the slot or its kind is outside the tables.
    int VariantOf(int p) const;
    /// The kind for a node whose `man` asks for kind `wanted`; -1 when there is none.
    int KindFor(int wanted);

    template <class V>
    void fields(V& v) {
        v("spawn_pints", spawn_pints)("town_renderers", town_renderers)("interior", interior);
        v("create_buisness", create_buisness)("interior_index", interior_index);
        v("interior_activate", interior_activate)("interior_point", interior_point);
        v("build_unit_index", build_unit_index)("build_unit_clan", build_unit_clan)("man_max", man_max);
        v("man_current", man_current)("distance_min", distance_min)("distance_max", distance_max);
        v("dir_light", dir_light)("_camera", _camera)("man_collider", man_collider);
        v("input_canvas_ob", input_canvas_ob)("script_game", script_game)("script_path", script_path);
        v("script_info", script_info)("script_weather", script_weather)("script_music", script_music);
        v("create_mans", create_mans)("current_interior_point", current_interior_point);
        v("create_time", create_time)("create_timer", create_timer)("light_intensity", light_intensity);
        v("dl_color", dl_color)("procent", procent)("man", man);
    }
    static void methods(engine::Methods<sc_town>& m) {
        m.add("AddProcent", &sc_town::AddProcent);
        m.add("DeleteMan", &sc_town::DeleteMan);
    }

private:
    sc_fight_info* FightInfo();
    sc_man* MakeTownsperson(const ClassGlobalUnit* unit, int clan, int type, engine::GameObject& at, bool lod);
    engine::Vec3 CameraPosition() const;
    std::vector<bool> load_failed_;  // per slot: the template did not load at this door contact
    bool started_ = false;
};
