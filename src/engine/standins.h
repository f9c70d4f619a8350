// Procedural stand-in models drawn until real art exists: a soldier on a named
// bone skeleton (boxes and capsules per bone, coloured by team and by equipment
// slot), a horse, and simple siege engines, walls, gates, towers and map icons.
#pragma once

#include <array>
#include <string>
#include <vector>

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

// ---- battle pieces ---------------------------------------------------------------

/// Name of the stand-in soldier body's first material, the one its armour is drawn with.
inline constexpr const char* kStandinArmourMaterial = "armour";

/// The soldier's body alone on the stand-in skeleton, facing -z (its wearer turns it
/// half round), with a bone "point_0" under "spine": armour, arms, hands, legs and a
/// bare head. Helmet, boots, weapons and shield are models of their own worn on its
/// bones, so none is drawn twice. The armour is drawn with its own white material
/// (tint it with tint_standin_armour), the rest with a second. Skinned while near and,
/// by a second renderer on "lod_mid", at middle distance; a few coarse boxes on
/// "lod_far" further out, nothing far away.
LodGroup& build_standin_soldier_body(Engine& engine, GameObject& root, Color cloth = {0.35f, 0.3f, 0.25f, 1});
/// Paints the armour of every level of a body made by build_standin_soldier_body.
void tint_standin_armour(GameObject& body, Color color);
/// A small model worn on one bone, at the bone's point: "helmet_open" (a cap over a
/// bare face), "helmet_closed" (with a face plate), "boot" (worn on a calf),
/// "sword", "two_handed", "axe", "mace", "polearm", "throwing" (a bundle of
/// javelins), "bow", "crossbow", "quiver", "hand", and the flying or held missiles
/// "arrow", "bolt", "bolt_big", "javelin", "dart", "throwing_axe", "stone". Null for
/// other names.
MeshRef make_standin_item(const std::string& kind, Color color);
/// True for the kinds make_standin_item builds.
bool standin_item_known(const std::string& kind);
/// A shield on a forearm: the board on a child "root", a blocking box on a child
/// "collider" (on `collider_layer` with tag `collider_tag`), and a child
/// "shield_point" giving its place when slung on the back.
void build_standin_shield(Engine& engine, GameObject& root, Color color, int collider_layer,
                          const std::string& collider_tag);
/// A banner pole: a child "root" holding three hidden cloths "flag_0".."flag_2".
void build_standin_banner(Engine& engine, GameObject& root, Color pole = {0.45f, 0.3f, 0.15f, 1});
/// A horse on a skeleton "abdomen/thorax/spine_2/spine_3/neck/neck2" with four legs
/// ("leg_fl", "leg_fr", "leg_bl", "leg_br" under "abdomen") and a "saddle" bone,
/// drawn as a skinned mesh; about 1.6 tall at the withers, facing +z. A bone
/// "abdomen/thorax/spine_2/bone" marks where a seated rider's feet go.
SkinnedMeshRenderer& build_standin_horse_rig(Engine& engine, GameObject& root,
                                             Color coat = {0.45f, 0.3f, 0.18f, 1});
/// A siege engine whose moving part is a child its clips turn: "engine_catapult"
/// (child "arm"), "engine_ram" ("beam"), "engine_ballista" ("bow"), "engine_tower"
/// ("bridge"). False for other names.
bool build_standin_engine(Engine& engine, GameObject& root, const std::string& kind);

/// A stand-in model that scene data and templates name by kind: "soldier" (its
/// body armour and shield in `color`), "horse", "wall", "tower", "gate", "catapult",
/// "ram", "ballista", "siege_tower", "icon", a backdrop's "ground" and "tree", a
/// banner's flat "cloth", a plain "box" sized by its scale, a seated "spectator"; the battle pieces "soldier_body",
/// "shield", "banner", "horse_rig", the engine_* kinds and every item kind of
/// make_standin_item. Builds its renderer when created; an unknown kind draws
/// nothing (one log line).
class StandinModel : public Component {
public:
    std::string kind;
    Color color = Color::white();
    int collider_layer = 0;   ///< of a shield's blocking collider
    std::string collider_tag;  ///< of a shield's blocking collider

    /// True for the kinds listed above.
    static bool known(const std::string& kind);
    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("kind", kind)("color", color)("collider_layer", collider_layer)("collider_tag", collider_tag);
    }
};

/// Many still stand-in figures drawn cheaply: one instanced renderer for each colour
/// (on child objects "Crowd0", "Crowd1" ...), the figure at `positions[i]` wearing
/// `colors[i % colors.size()]` and facing `face` across the ground. Built when created;
/// an unknown kind draws nothing (one log line). Kinds: those of StandinModel whose
/// model is one mesh ("spectator", "box", "tree", "icon", "wall", ...).
class StandinCrowd : public Component {
public:
    std::string kind = "spectator";
    std::vector<Color> colors;
    std::vector<Vec3> positions;
    Vec3 face{0, 0, 0};

    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("kind", kind)("colors", colors)("positions", positions)("face", face);
    }
};

}  // namespace engine
