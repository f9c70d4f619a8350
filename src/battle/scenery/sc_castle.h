// A besieged castle dressed from the campaign's record of the building: wall and
// roof materials, the roof variant, the banner, the boiling-oil cauldron over the
// gate, and the materials of the defence towers the battle places.
#pragma once

#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_fight;
class sc_fight_info;
class sc_game;

/// A castle look; kept as scene data.
class ClassCastleType {
public:
    int tex_body = 0;
    int tex_roof = 0;
    int roof = 0;

    template <class V>
    void fields(V& v) {
        v("tex_body", tex_body)("tex_roof", tex_roof)("roof", roof);
    }
};

class sc_castle : public engine::Component {
public:
    static constexpr float kTowerDressDelay = 0.1f;  // s: the defence towers are placed by then

    engine::Handle<sc_game> script_game;
    engine::Handle<sc_fight> script_fight;
    engine::Handle<sc_fight_info> script_fi;
    std::vector<int> type_castle = std::vector<int>(4, 0);  // wall material, roof material, roof type (0 none)
    std::vector<int> tower;
    int gate_weapon = 0;  // 1: a boiling-oil cauldron over the gate
    engine::Handle<engine::GameObject> katel;  // the cauldron
    std::vector<engine::Handle<engine::GameObject>> towers;
    std::vector<engine::Handle<engine::GameObject>> tower_point;
    engine::Handle<engine::GameObject> castle_mesh;
    std::vector<engine::Handle<engine::GameObject>> body_meshes;
    std::vector<engine::Handle<engine::GameObject>> roof_meshes;
    std::vector<engine::Handle<engine::GameObject>> roof;       // roof variants by roof type
    std::vector<engine::Handle<engine::GameObject>> roof_mesh;    // their renderers
    std::vector<ClassCastleType> type;
    std::vector<std::string> mat_body;  // wall materials by kind
    std::vector<std::string> mat_roof;  // roof materials by kind
    engine::Handle<engine::GameObject> flag_mesh;
    engine::MaterialRef material_body;
    engine::MaterialRef material_roof;

    void CreateCastle();
    void CreateTowers();
    void SetTowerMaterial();

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_fight", script_fight)("script_fi", script_fi);
        v("type_castle", type_castle)("tower", tower)("gate_weapon", gate_weapon)("katel", katel)("towers", towers);
        v("tower_point", tower_point)("castle_mesh", castle_mesh)("body_meshes", body_meshes);
        v("roof_meshes", roof_meshes)("roof", roof)("roof_mesh", roof_mesh)("type", type)("mat_body", mat_body);
        v("mat_roof", mat_roof)("flag_mesh", flag_mesh);
    }
    static void methods(engine::Methods<sc_castle>& m) { m.add("SetTowerMaterial", &sc_castle::SetTowerMaterial); }

private:
    sc_fight_info* Info();
    int Kind(std::size_t _slot, std::size_t _count, const char* _what);
    std::string body_path_;
    std::string roof_path_;
};
