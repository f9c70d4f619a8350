// Stand-in models built from boxes, spheres and capsules with vertex colours.
#include "engine/standins.h"

#include "engine/standins_parts.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fields.h"
#include "engine/log.h"

namespace engine {

ENGINE_COMPONENT(StandinModel);
ENGINE_COMPONENT(StandinCrowd);

namespace {

struct BonePlace {
    const char* path;  // below the soldier's root, parent first
    Vec3 local;        // position relative to the parent bone
};

// The skeleton the animation clips and the soldier's bone look-ups name: the
// joint points of a 1.8-unit man, parents before children.
constexpr std::array<BonePlace, 18> kBones = {{
    {"abdomen", {0, 0.95f, 0}},
    {"abdomen/spine", {0, 0.1f, 0}},
    {"abdomen/spine/thorax", {0, 0.15f, 0}},
    {"abdomen/spine/thorax/head", {0, 0.35f, 0}},
    {"abdomen/spine/thorax/shoulder.L", {-0.15f, 0.3f, 0}},
    {"abdomen/spine/thorax/shoulder.L/upperarm.L", {-0.07f, 0, 0}},
    {"abdomen/spine/thorax/shoulder.L/upperarm.L/forearm.L", {0, -0.3f, 0}},
    {"abdomen/spine/thorax/shoulder.L/upperarm.L/forearm.L/hand.L", {0, -0.28f, 0}},
    {"abdomen/spine/thorax/shoulder.L/upperarm.L/forearm.L/hand.L/item.L", {0, -0.06f, 0}},
    {"abdomen/spine/thorax/shoulder.R", {0.15f, 0.3f, 0}},
    {"abdomen/spine/thorax/shoulder.R/upperarm.R", {0.07f, 0, 0}},
    {"abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R", {0, -0.3f, 0}},
    {"abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R/hand.R", {0, -0.28f, 0}},
    {"abdomen/spine/thorax/shoulder.R/upperarm.R/forearm.R/hand.R/item.R", {0, -0.06f, 0}},
    {"abdomen/thigh.L", {-0.1f, -0.05f, 0}},
    {"abdomen/thigh.L/calf.L", {0, -0.45f, 0}},
    {"abdomen/thigh.R", {0.1f, -0.05f, 0}},
    {"abdomen/thigh.R/calf.R", {0, -0.45f, 0}},
}};

}  // namespace

// The array is filled on the first call and lives until the program ends, so callers may keep the
// reference. An index means the same bone here, in kBones, in the joint points and in the
// StandinBone values used to look them up, so a change of order has to be made in all of them.
const std::array<std::string, 18>& standin_bones() {
    static const std::array<std::string, 18> names = [] {
        std::array<std::string, 18> out;
        for (std::size_t i = 0; i < kBones.size(); ++i) {
            out[i] = kBones[i].path;
        }
        return out;
    }();
    return names;
}

// Creates one object per bone under root and returns each bone's point in root's space. Parents
// have to come before children in kBones: both the parent object and the parent's point are looked
// up while the loop is still adding bones. The bones get positions but no rotation here, so plain
// addition gives the points.
std::array<Vec3, 18> build_standin_skeleton(Engine& engine, GameObject& root) {
    const auto& names = standin_bones();
    std::array<Vec3, 18> joint{};  // bone points relative to the root
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& path = names[i];
        const std::size_t slash = path.rfind('/');
        // For "abdomen/thigh.L" the part before the last slash is "abdomen", index 0. A path
        // without a slash gets names.size(), an index past the end that stands for root itself.
        const std::size_t parent_index =
            slash == std::string::npos
                ? names.size()
                : static_cast<std::size_t>(std::find(names.begin(), names.end(), path.substr(0, slash)) -
                                           names.begin());
        GameObject* parent = parent_index < names.size() ? root.find_child(names[parent_index]) : &root;
        GameObject& bone = engine.create_object(path.substr(slash == std::string::npos ? 0 : slash + 1),
                                                parent ? parent : &root);
        bone.transform().set_local_position(kBones[i].local);
        // The left thigh gets (0, 0.95, 0) + (-0.1, -0.05, 0) = (-0.1, 0.9, 0), and its calf,
        // added later, (-0.1, 0.45, 0).
        joint[i] = (parent_index < names.size() ? joint[parent_index] : Vec3(0)) + kBones[i].local;
    }
    return joint;
}

// Builds the bones first, then one mesh whose pieces are placed at the joint points and given one
// bone each, so limbs move as rigid parts. The renderer is added to root and returned.
SkinnedMeshRenderer& build_standin_soldier(Engine& engine, GameObject& root, const StandinLook& look) {
    const auto& names = standin_bones();
    const std::array<Vec3, 18> joint = build_standin_skeleton(engine, root);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "standin_soldier";
    Mesh& m = *mesh;
    // offset is measured from the bone's joint, not from root: the head joint is at y 1.55, so the
    // sphere with offset 0.12 is centred at 1.67.
    auto on = [&](MeshRef piece, Color c, StandinBone b, Vec3 offset) {
        part(m, std::move(piece), c, at(joint[b] + offset), b);
    };
    // Body armour and shield in the team's colour; helmet, boots and weapon by slot.
    on(make_box({0.38f, 0.2f, 0.24f}), look.team, kAbdomen, {0, 0.02f, 0});
    on(make_box({0.42f, 0.5f, 0.26f}), look.team, kThorax, {0, 0.12f, 0});
    on(make_sphere(0.13f, 12), look.skin, kHead, {0, 0.12f, 0});
    on(make_box({0.3f, 0.1f, 0.3f}), look.helmet, kHead, {0, 0.22f, 0});
    for (StandinBone upper : {kUpperarmL, kUpperarmR}) {
        on(make_capsule(0.06f, 0.34f, 8), look.team, upper, {0, -0.15f, 0});
    }
    for (StandinBone fore : {kForearmL, kForearmR}) {
        on(make_capsule(0.05f, 0.3f, 8), look.skin, fore, {0, -0.14f, 0});
    }
    for (StandinBone hand : {kHandL, kHandR}) {
        on(make_box({0.08f, 0.1f, 0.08f}), look.skin, hand, {0, -0.03f, 0});
    }
    on(make_box({0.04f, 0.9f, 0.04f}), look.weapon, kItemR, {0, 0.2f, 0.1f});
    on(make_box({0.05f, 0.55f, 0.45f}), look.team, kForearmL, {-0.09f, -0.12f, 0.05f});
    on(make_box({0.04f, 0.12f, 0.12f}), look.weapon, kForearmL, {-0.12f, -0.12f, 0.05f});
    for (StandinBone thigh : {kThighL, kThighR}) {
        on(make_capsule(0.08f, 0.45f, 8), look.boots, thigh, {0, -0.22f, 0});
    }
    for (StandinBone calf : {kCalfL, kCalfR}) {
        on(make_capsule(0.07f, 0.45f, 8), look.boots, calf, {0, -0.25f, 0});
    }
    // Mesh space is the root's space at binding.
    auto& skin = root.add_component<SkinnedMeshRenderer>();
    skin.mesh = mesh;
    // The bone numbers given to the pieces index this list, so it keeps the order of
    // standin_bones().
    skin.bone_names.assign(names.begin(), names.end());
    auto material = std::make_shared<Material>();
    material->name = "standin";
    skin.set_shared_material(material);
    skin.rebind_bones(root);
    return skin;
}

// Boxes with no bone given, for a plain MeshRenderer: the figure keeps its standing pose whatever
// the skeleton does. The boxes overlap a little so no gap shows, legs from 0 to 0.95, body from
// 0.9 to 1.7, head from 1.69.
MeshRef make_standin_soldier_low(const StandinLook& look) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_soldier_low";
    part(*m, make_box({0.45f, 0.8f, 0.28f}), look.team, at({0, 1.3f, 0}));
    part(*m, make_box({0.24f, 0.26f, 0.24f}), look.skin, at({0, 1.82f, 0}));
    part(*m, make_box({0.3f, 0.95f, 0.2f}), look.boots, at({0, 0.475f, 0}));
    part(*m, make_box({0.04f, 0.9f, 0.04f}), look.weapon, at({0.3f, 1.0f, 0.3f}));
    return m;
}

// Full and coarse model share one root: the skinned renderer sits on root itself, the coarse one
// on the child "lod_far", and the LodGroup on root refers to both. near_height goes with the full
// model, far_height with the coarse one.
LodGroup& build_standin_soldier_lod(Engine& engine, GameObject& root, const StandinLook& look, MeshRef low,
                                    float near_height, float far_height) {
    SkinnedMeshRenderer& full = build_standin_soldier(engine, root, look);
    GameObject& far = engine.create_object("lod_far", &root);
    auto& coarse = far.add_component<MeshRenderer>();
    // One low mesh can be passed in for many soldiers; null builds a new one from look. With a
    // mesh passed in, look colours just the full model.
    coarse.mesh = low ? std::move(low) : make_standin_soldier_low(look);
    coarse.set_shared_material(full.shared_material());
    auto& group = root.add_component<LodGroup>();
    group.size = 1.9f;
    group.levels = {{near_height, {handle_of(static_cast<Renderer*>(&full))}},
                    {far_height, {handle_of(static_cast<Renderer*>(&coarse))}}};
    return group;
}

MeshRef make_standin_horse(Color coat) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_horse";
    part(*m, make_box({0.5f, 0.55f, 1.5f}), coat, at({0, 1.25f, 0}));
    // glm::rotate multiplies on the right, so the box turns about its own centre before it is
    // moved. 0.6 radians about x tips the top towards +z, where the head is.
    part(*m, make_box({0.25f, 0.6f, 0.3f}), coat, glm::rotate(at({0, 1.7f, 0.8f}), 0.6f, Vec3(1, 0, 0)));
    part(*m, make_box({0.22f, 0.25f, 0.5f}), coat, at({0, 1.95f, 1.1f}));
    for (float x : {-0.18f, 0.18f}) {
        for (float z : {-0.6f, 0.6f}) {
            part(*m, make_capsule(0.07f, 1.0f, 8), coat, at({x, 0.5f, z}));
        }
    }
    return m;
}

MeshRef make_standin_wall(float length, float height, Color stone) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_wall";
    part(*m, make_box({length, height, 2}), stone, at({0, height * 0.5f, 0}));
    // A 10 long wall gets 6 crenels, 10 / 1.5 cut down, each centred in an equal share of the
    // length: x runs from -4.17 to 4.17. A wall shorter than 1.5 still gets one, in the middle.
    const int crenels = std::max(1, static_cast<int>(length / 1.5f));
    for (int i = 0; i < crenels; ++i) {
        const float x = -length * 0.5f + (i + 0.5f) * length / crenels;
        part(*m, make_box({0.7f, 0.8f, 0.5f}), stone, at({x, height + 0.4f, -0.75f}));
    }
    return m;
}

MeshRef make_standin_tower(float height, Color stone) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_tower";
    for (int i = 0; i < 8; ++i) {
        const Mat4 turn = glm::rotate(Mat4(1.0f), kPi / 8 * static_cast<float>(i), Vec3(0, 1, 0));
        part(*m, make_box({3.2f, height, 1.6f}), stone, turn * at({0, height * 0.5f, 1.5f}));
        part(*m, make_box({0.8f, 0.9f, 0.4f}), stone, turn * at({0, height + 0.45f, 2.1f}));
    }
    return m;
}

MeshRef make_standin_gate(float width, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_gate";
    const Color stone{0.55f, 0.55f, 0.5f, 1};
    // The posts are 1 wide and centred 0.5 outside the opening: at width 4 they cover 2 to 3 on
    // each side, leaving the full width for the door.
    for (float x : {-width * 0.5f - 0.5f, width * 0.5f + 0.5f}) {
        part(*m, make_box({1, height + 1, 1.5f}), stone, at({x, (height + 1) * 0.5f, 0}));
    }
    part(*m, make_box({width, height, 0.25f}), {0.45f, 0.3f, 0.15f, 1}, at({0, height * 0.5f, 0}));
    return m;
}

// "tower" is one tall box with no wheels. Other kinds share a bed on four wheels, and a kind
// without a branch of its own gets just that bed and raises no error.
MeshRef make_standin_siege(const std::string& kind) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_" + kind;
    const Color wood{0.5f, 0.35f, 0.2f, 1};
    const Color iron{0.35f, 0.35f, 0.38f, 1};
    if (kind == "tower") {
        part(*m, make_box({3, 9, 3}), wood, at({0, 4.5f, 0}));
    } else {
        part(*m, make_box({2, 0.4f, 3}), wood, at({0, 0.8f, 0}));
        for (float x : {-1.1f, 1.1f}) {
            for (float z : {-1.1f, 1.1f}) {
                part(*m, make_capsule(0.5f, 1.0f, 10), iron,
                     glm::rotate(at({x, 0.5f, z}), kPi / 2, Vec3(0, 0, 1)));
            }
        }
        if (kind == "catapult") {
            // Turning by -0.6 about x lifts the +z end: half of length 3 times sin 0.6 is 0.85, so
            // the arm's centre line rises from about 0.75 to 2.45.
            part(*m, make_box({0.25f, 0.25f, 3}), wood, glm::rotate(at({0, 1.6f, 0}), -0.6f, Vec3(1, 0, 0)));
        } else if (kind == "ram") {
            part(*m, make_capsule(0.3f, 4, 10), iron,
                 glm::rotate(at({0, 1.4f, 0.5f}), kPi / 2, Vec3(1, 0, 0)));
        } else if (kind == "ballista") {
            part(*m, make_box({2.4f, 0.15f, 0.15f}), wood, at({0, 1.3f, 1.0f}));
            part(*m, make_box({0.15f, 0.15f, 2.2f}), wood, at({0, 1.3f, 0}));
        }
    }
    return m;
}

MeshRef make_standin_icon(Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "standin_icon";
    part(*m, make_box({0.1f, 2, 0.1f}), {0.4f, 0.3f, 0.2f, 1}, at({0, 1, 0}));
    part(*m, make_box({0.9f, 0.6f, 0.05f}), color, at({0.5f, 1.65f, 0}));
    return m;
}

namespace {

// Except for "soldier", a name added here needs a branch in standin_mesh() unless
// make_standin_siege() knows it: an unmatched name ends there and comes out as the bare wheeled
// bed.
constexpr std::array<const char*, 15> kStandinKinds = {
    "soldier", "horse", "wall", "tower", "gate", "catapult", "ram", "ballista", "siege_tower", "icon",
    "ground", "tree", "cloth", "box", "spectator"};

// Kinds whose model is not one mesh: a crowd cannot instance them.
constexpr std::array<const char*, 1> kBuiltKinds = {"soldier"};

MeshRef standin_mesh(const std::string& kind, Color color) {
    if (kind == "horse") {
        return make_standin_horse();
    }
    if (kind == "wall") {
        return make_standin_wall();
    }
    if (kind == "tower") {
        return make_standin_tower();
    }
    if (kind == "gate") {
        return make_standin_gate();
    }
    if (kind == "siege_tower") {
        return make_standin_siege("tower");
    }
    if (kind == "icon") {
        return make_standin_icon(color);
    }
    if (kind == "ground") {  // a flat square of ground around a backdrop's centre
        auto m = std::make_shared<Mesh>();
        m->name = "standin_ground";
        part(*m, make_box({16, 0.02f, 16}), color, at({0, -0.01f, 0}));
        return m;
    }
    if (kind == "tree") {
        auto m = std::make_shared<Mesh>();
        m->name = "standin_tree";
        part(*m, make_box({0.25f, 1.6f, 0.25f}), {0.35f, 0.22f, 0.12f, 1}, at({0, 0.8f, 0}));
        part(*m, make_sphere(0.9f, 10), color, at({0, 2.1f, 0}));
        return m;
    }
    if (kind == "box") {  // a unit cube in its colour, sized by the object's scale: furniture, goods
        auto m = std::make_shared<Mesh>();
        m->name = "standin_box";
        // Standing on y 0 rather than centred on it, the cube grows upwards when the object is
        // scaled.
        part(*m, make_box({1, 1, 1}), color, at({0, 0.5f, 0}));
        return m;
    }
    if (kind == "spectator") {  // a seated onlooker: body in its colour, a head, no rig
        auto m = std::make_shared<Mesh>();
        m->name = "standin_spectator";
        part(*m, make_box({0.45f, 0.6f, 0.3f}), color, at({0, 0.55f, 0}));
        part(*m, make_box({0.22f, 0.24f, 0.22f}), {0.85f, 0.68f, 0.55f, 1}, at({0, 1.0f, 0}));
        part(*m, make_box({0.4f, 0.4f, 0.25f}), {0.3f, 0.25f, 0.2f, 1}, at({0, 0.2f, 0.12f}));
        return m;
    }
    if (kind == "cloth") {  // a banner's flat cloth, white so its picture shows as drawn
        auto m = std::make_shared<Mesh>();
        m->name = "standin_cloth";
        part(*m, make_box({0.9f, 0.6f, 0.02f}), color, at({0, 0, 0}));
        return m;
    }
    return make_standin_siege(kind);  // catapult, ram, ballista
}

}  // namespace

constexpr std::array<const char*, 8> kBattleKinds = {
    "soldier_body", "shield", "banner", "horse_rig", "engine_catapult", "engine_ram", "engine_ballista", "engine_tower"};

bool StandinModel::known(const std::string& kind) {
    return std::find(kStandinKinds.begin(), kStandinKinds.end(), kind) != kStandinKinds.end() ||
           std::find(kBattleKinds.begin(), kBattleKinds.end(), kind) != kBattleKinds.end() ||
           standin_item_known(kind);
}

// The first branch that takes the kind returns, so standin_mesh() at the end sees just the kinds
// left over. Those tests have to come first, since its fallback would draw a wheeled bed for
// "shield" or "banner".
void StandinModel::on_create() {
    if (!known(kind)) {
        log("StandinModel on \"" + object().name() + "\": no stand-in \"" + kind + "\"; nothing drawn");
        return;
    }
    if (kind == "soldier") {
        StandinLook look;
        look.team = color;
        build_standin_soldier(engine(), object(), look);
        return;
    }
    if (kind == "soldier_body") {
        build_standin_soldier_body(engine(), object());
        tint_standin_armour(object(), color);
        return;
    }
    if (kind == "shield") {
        build_standin_shield(engine(), object(), color, collider_layer, collider_tag);
        return;
    }
    if (kind == "banner") {
        build_standin_banner(engine(), object());
        return;
    }
    if (kind == "horse_rig") {
        build_standin_horse_rig(engine(), object(), color);
        return;
    }
    if (build_standin_engine(engine(), object(), kind)) {
        return;
    }
    if (MeshRef item = make_standin_item(kind, color)) {
        object().add_component<MeshRenderer>().mesh = std::move(item);
        return;
    }
    object().add_component<MeshRenderer>().mesh = standin_mesh(kind, color);
}

// Draws many copies of a one-mesh kind with one InstancedMesh per colour in use. "soldier" is in
// the plain list but is refused through kBuiltKinds, since it needs a skeleton of its own.
void StandinCrowd::on_create() {
    const bool built = std::find(kBuiltKinds.begin(), kBuiltKinds.end(), kind) != kBuiltKinds.end();
    const bool plain = std::find(kStandinKinds.begin(), kStandinKinds.end(), kind) != kStandinKinds.end();
    if (!plain || built) {
        log("StandinCrowd on \"" + object().name() + "\": no one-mesh stand-in \"" + kind + "\"; nothing drawn");
        return;
    }
    // Falling back to white keeps the palette from being empty, as the modulo below would divide
    // by zero.
    const std::vector<Color> palette = colors.empty() ? std::vector<Color>{Color::white()} : colors;
    std::vector<InstancedMesh*> batches(palette.size(), nullptr);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::size_t c = i % palette.size();
        // Batches are made when first needed, so 2 positions with 5 colours create 2 holders. The
        // colour goes into the mesh, which is why each one needs a batch; with 3 colours,
        // positions 0, 3 and 6 share the first.
        if (!batches[c]) {
            GameObject& holder = engine().create_object("Crowd" + std::to_string(c), &object());
            holder.set_layer(object().layer());
            batches[c] = &holder.add_component<InstancedMesh>();
            batches[c]->mesh = standin_mesh(kind, palette[c]);
        }
        // Facing `face` (in this object's space) across the ground.
        Vec3 to = face - positions[i];
        // Dropping the height difference keeps the figures upright when face is above or below
        // them.
        to.y = 0;
        // A position right at, above or below face leaves no direction, and normalising a zero
        // vector would divide by zero; such a copy keeps the identity turn (w = 1 comes first).
        const Quat turn = magnitude(to) > 1e-4f ? look_rotation(normalized(to)) : Quat(1, 0, 0, 0);
        batches[c]->add(positions[i], turn);
    }
}

}  // namespace engine
