// The ground of a castle, village or town scene: its material, the terrain round the
// walls and the trees of the fixed layout follow the battle's landscape index.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_game;
class sc_town;
class sc_weather_new;

/// One landscape of a castle or town scene.
class ClassLSCastle {
public:
    std::string name;
    std::string trees_name;     // template of the tree group
    std::string terrain_name;   // template of the terrain round the walls; may be empty
    std::string material_name;  // ground material
    std::string floor_name;     // floor material
    float light_intensity = 1.3f;
    int weather_type = 3;       // sc_ls_castle::EnumLSWeather
    std::string physic_material;

    template <class V>
    void fields(V& v) {
        v("name", name)("trees_name", trees_name)("terrain_name", terrain_name)("material_name", material_name);
        v("floor_name", floor_name)("light_intensity", light_intensity)("weather_type", weather_type);
        v("physic_material", physic_material);
    }
};

class sc_ls_castle : public engine::Component {
public:
    /// The weather kind of a landscape; the weather turns it into a start weather.
    enum class EnumLSWeather : int { rain = 0, snow = 1, desert = 2, none = 3 };

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_town> script_town;
    engine::Handle<sc_weather_new> script_weather;
    engine::Handle<engine::GameObject> mesh;  // the ground, with its collider
    engine::Handle<engine::GameObject> fon;   // may be empty
    engine::Handle<engine::GameObject> floor;  // may be empty
    engine::Handle<engine::Light> direction_light;
    // A castle scene must rebuild for the first index it is given, whatever it is.
    int landscape_index = -1;
    bool trees = false;
    bool edit_light_intensity = true;
    std::vector<ClassLSCastle> land_scape;
    engine::Handle<engine::GameObject> landscape;  // the terrain piece built
    engine::Handle<engine::GameObject> tree;       // the tree group built

    void CreateLandscape(int _landscape);
    void CreateTrees(bool _trees);
    void RandomTrees();
    void SetLight();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_town", script_town)("script_weather", script_weather)("mesh", mesh);
        v("fon", fon)("floor", floor)("direction_light", direction_light)("landscape_index", landscape_index);
        v("trees", trees)("edit_light_intensity", edit_light_intensity)("land_scape", land_scape);
        v("landscape", landscape)("tree", tree);
    }

private:
    const ClassLSCastle* Row() const;
};
