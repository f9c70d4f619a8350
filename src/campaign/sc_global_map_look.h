// The campaign map as the 3D renderer shows it: the ground from the landscape's
// height field coloured by landscape kind, the sea, a stand-in model for every
// building by its kind and a banner in its owner's clan colour.
#pragma once

#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_global_game;
class sc_info;

class sc_global_map_look : public engine::Component {
public:
    /// Landscape kinds 0..10: plain, snow, desert, their hills, their mountains, steppe, steppe hills.
    std::vector<engine::Color> landscape_color = {
        {0.36f, 0.55f, 0.25f, 1}, {0.88f, 0.9f, 0.93f, 1},  {0.86f, 0.76f, 0.5f, 1},
        {0.31f, 0.47f, 0.21f, 1}, {0.8f, 0.83f, 0.87f, 1},  {0.76f, 0.63f, 0.4f, 1},
        {0.45f, 0.41f, 0.33f, 1}, {0.96f, 0.96f, 0.98f, 1}, {0.6f, 0.47f, 0.33f, 1},
        {0.64f, 0.63f, 0.36f, 1}, {0.55f, 0.55f, 0.31f, 1}};
    engine::Color shore_color{0.8f, 0.74f, 0.52f, 1};
    engine::Color sea_floor_color{0.4f, 0.42f, 0.36f, 1};
    engine::Color water_color{0.1f, 0.25f, 0.45f, 1};  // for a landscape that brings no sea of its own
    engine::Color stone_color{0.78f, 0.74f, 0.66f, 1};
    engine::Color wood_color{0.5f, 0.33f, 0.18f, 1};
    engine::Color roof_color{0.62f, 0.2f, 0.12f, 1};
    float shore_height = 1.5f;   // land below this (world y) is beach
    float building_size = 1.6f;  // world half-width of a model per point of a building's scale
    float banner_check = 5;      // seconds between looks at who holds each building

    void on_update() override;

    /// Gives every banner its building's present clan colour.
    void UpdateBanners();
    /// True once the ground is built.
    bool ground_built() const { return ground_built_; }
    /// Buildings given a model.
    int building_count() const { return static_cast<int>(buildings_.size()); }
    /// The model kind of a map unit: 0 town, 1 castle, 2 village, 3 port, -1 no building.
    static int ModelKind(int type, int type_level);

    template <class V>
    void fields(V& v) {
        v("landscape_color", landscape_color)("shore_color", shore_color)("sea_floor_color", sea_floor_color);
        v("water_color", water_color)("stone_color", stone_color)("wood_color", wood_color);
        v("roof_color", roof_color)("shore_height", shore_height)("building_size", building_size);
        v("banner_check", banner_check);
    }
    static void methods(engine::Methods<sc_global_map_look>& m);

private:
    struct Placed {
        int record = 0;  // index into sc_info.global_unit
        engine::Vec3 position;
        float size = 1;
        int clan = -1;  // the clan its banner shows
    };

    bool BuildGround(engine::GameObject& map);
    bool BuildBuildings(sc_info& info);
    engine::InstancedMesh& Batch(const char* name, engine::MeshRef mesh);
    void FillBanners(sc_info& info);

    bool ground_built_ = false;
    bool buildings_built_ = false;
    std::vector<Placed> buildings_;
    std::vector<engine::Handle<engine::InstancedMesh>> banners_;  // by clan
    engine::Handle<engine::GameObject> banner_root_;
};

/// A map army's stand-in icon, built from the stand-in set when the icon template is
/// made: `kind` 0 on foot, 1 mounted, 2 camp, 3 ship, 4 the travel target marker, drawn `size` times the stand-in
/// metres with `color` on its banner or sail.
class GlobalMapIconLook : public engine::Component {
public:
    int kind = 0;
    float size = 2;
    engine::Color color{0.8f, 0.75f, 0.6f, 1};

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("kind", kind)("size", size)("color", color);
    }
};
