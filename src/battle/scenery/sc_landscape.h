// The terrain of a field battle: a row of the scene's landscape table by the
// battle's landscape index (plain, snow or desert; flat, hills or mountains), built
// once the battle has started, with its ground material, trees, camera height,
// light and weather, and a distant castle on the horizon.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_camera2;
class sc_fog;
class sc_game;
class sc_landscape;
class sc_weather_new;

/// One landscape of a field scene.
class ClassLandscape {
public:
    std::string name;
    std::string landscape_name;  // template of the terrain piece
    std::string trees_name;      // template of an extra tree group; may be empty
    std::string material_name;   // material loaded with the terrain; may be empty
    int camera_height = 0;
    float light_intensity = 1;
    int weather_type = 3;  // sc_ls_castle::EnumLSWeather

    template <class V>
    void fields(V& v) {
        v("name", name)("landscape_name", landscape_name)("trees_name", trees_name)("material_name", material_name);
        v("camera_height", camera_height)("light_intensity", light_intensity)("weather_type", weather_type);
    }
};

/// Two lists of scene objects a backdrop is made of.
class sc_landscape_fon : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> fon;
    std::vector<engine::Handle<engine::GameObject>> trees;

    template <class V>
    void fields(V& v) {
        v("fon", fon)("trees", trees);
    }
};

/// The distant castle on the horizon of a field battle.
class sc_fon_castle : public engine::Component {
public:
    engine::Handle<engine::GameObject> child;  // the part scaled
    engine::Handle<engine::GameObject> mesh_castle;
    engine::Handle<engine::GameObject> mesh_ground;
    ResourcesTextures tex_castle;  // by castle kind

    void Activate(int _castle, engine::MaterialRef _ground, float _scale);

    template <class V>
    void fields(V& v) {
        v("child", child)("mesh_castle", mesh_castle)("mesh_ground", mesh_ground)("tex_castle", tex_castle);
    }
};

/// A terrain piece: its ground and planes take one of its material sets, its trees show or hide.
class sc_terrain_fight : public engine::Component {
public:
    int fon = 0;
    engine::Handle<engine::GameObject> trees;
    engine::Handle<engine::GameObject> mesh_terrain;
    engine::Handle<engine::GameObject> mesh_terrain_plane;
    engine::Handle<engine::GameObject> mesh_terrain_plane2;     // may be empty
    engine::Handle<engine::GameObject> mesh_terrain_fon_back;   // may be empty
    ResourcesMaterials res_mat_terrain;
    ResourcesMaterials res_mat_terrain_plane;  // indexed as the terrain's
    engine::Handle<sc_landscape> script_landscape;
    int material_index = 0;

    void SetMaterial(int _material);
    void SetTrees(bool _trees);
    int MaterialCount() const { return static_cast<int>(res_mat_terrain.path.size()); }

    template <class V>
    void fields(V& v) {
        v("fon", fon)("trees", trees)("mesh_terrain", mesh_terrain)("mesh_terrain_plane", mesh_terrain_plane);
        v("mesh_terrain_plane2", mesh_terrain_plane2)("mesh_terrain_fon_back", mesh_terrain_fon_back);
        v("res_mat_terrain", res_mat_terrain)("res_mat_terrain_plane", res_mat_terrain_plane);
        v("script_landscape", script_landscape)("material_index", material_index);
    }

private:
    static engine::MaterialRef Material(ResourcesMaterials& _set, std::vector<engine::MaterialRef>& _made, int _i);
    std::vector<engine::MaterialRef> terrain_made_;
    std::vector<engine::MaterialRef> plane_made_;
};

class sc_landscape : public engine::Component {
public:
    engine::Handle<sc_game> script_game;
    engine::Handle<sc_weather_new> script_weather;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<sc_fon_castle> fon_castle;  // may be empty
    engine::Handle<sc_fog> fog;
    engine::Handle<engine::Light> direction_light;
    bool create_landscape = true;
    bool trees = false;
    int landscape_index = -1;  // the row built; negative: none yet
    int material_index = 0;
    std::vector<ClassLandscape> landscape;
    engine::Handle<sc_terrain_fight> script_landscape;

    void CreateLandscape(int _landscape);
    void SetMaterial(int _material);
    void SetTrees(bool _trees);
    void RandomTrees();
    void SetLight();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_weather", script_weather)("script_camera", script_camera);
        v("fon_castle", fon_castle)("fog", fog)("direction_light", direction_light);
        v("create_landscape", create_landscape)("trees", trees)("landscape_index", landscape_index);
        v("material_index", material_index)("landscape", landscape)("script_landscape", script_landscape);
    }

private:
    const ClassLandscape* Row() const;
    engine::Handle<engine::GameObject> extra_trees_;  // the row's extra tree group, gone with its row
};
