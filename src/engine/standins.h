// Procedural stand-in models drawn until real art exists: a soldier on a named
// bone skeleton (boxes and capsules per bone, coloured by team and by equipment
// slot), a horse, and simple siege engines, walls, gates, towers and map icons.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {

/// Colours of a stand-in soldier: the team's colour on the body armour and
/// shield, and one per equipment slot.
struct StandinLook {
    Color team{0.8f, 0.1f, 0.1f, 1};
    Color skin{0.85f, 0.68f, 0.55f, 1};
    Color helmet{0.6f, 0.6f, 0.65f, 1};
    Color boots{0.3f, 0.2f, 0.12f, 1};
    Color weapon{0.75f, 0.75f, 0.8f, 1};
};

/// Bone paths of the stand-in skeleton below its root, in bone-index order: the
/// bones the animation clips and the soldier's look-ups name ("abdomen", "spine",
/// "thorax", "head", "shoulder.L", "upperarm.L", "forearm.L", "hand.L", "item.L",
/// the same with ".R", "thigh.L", "calf.L", "thigh.R", "calf.R").
const std::array<std::string, 18>& standin_bones();

/// Builds the skeleton (child objects named as standin_bones()) under `root` and
/// a skinned renderer on `root` drawing it; about 1.8 units tall, feet at the root,
/// facing +z, the weapon in the right hand and the shield on the left forearm.
SkinnedMeshRenderer& build_standin_soldier(Engine& engine, GameObject& root, const StandinLook& look = {});
/// A coarse unskinned soldier of a few boxes, for far levels of detail.
MeshRef make_standin_soldier_low(const StandinLook& look = {});
/// The skinned soldier while it stands at least `near_height` of the screen high,
/// `low` (made from `look` when null; share one across a crowd) on a child
/// "lod_far" down to `far_height`, nothing below.
LodGroup& build_standin_soldier_lod(Engine& engine, GameObject& root, const StandinLook& look = {},
                                    MeshRef low = nullptr, float near_height = 0.1f,
                                    float far_height = 0.01f);

/// A horse about 1.6 units tall at the withers, facing +z, feet at the origin.
MeshRef make_standin_horse(Color coat = {0.45f, 0.3f, 0.18f, 1});
/// A wall segment `length` long along x, with crenels on top.
MeshRef make_standin_wall(float length = 10, float height = 6, Color stone = {0.55f, 0.55f, 0.5f, 1});
/// A round-ish tower (eight-sided) with a crenelated top.
MeshRef make_standin_tower(float height = 10, Color stone = {0.55f, 0.55f, 0.5f, 1});
/// A gate: two posts and a wooden leaf between them.
MeshRef make_standin_gate(float width = 4, float height = 5);
/// A siege engine body: "catapult", "ram", "ballista" or "tower"; a box for other names.
MeshRef make_standin_siege(const std::string& kind);
/// A flat map marker: a banner on a pole in `color`.
MeshRef make_standin_icon(Color color);

/// A stand-in model that scene data and templates name by kind: "soldier" (its
/// body armour and shield in `color`), "horse", "wall", "tower", "gate", "catapult",
/// "ram", "ballista", "siege_tower" or "icon". Builds its renderer when created;
/// an unknown kind draws nothing (one log line).
class StandinModel : public Component {
public:
    std::string kind;
    Color color = Color::white();

    /// True for the kinds listed above.
    static bool known(const std::string& kind);
    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("kind", kind)("color", color);
    }
};

}  // namespace engine
