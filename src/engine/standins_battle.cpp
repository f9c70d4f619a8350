// Stand-in models of the battle: the soldier's body alone, the items worn on its
// bones, shield, banner, a horse on its own skeleton and siege engines with a
// moving part for their clips.
#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/standins.h"
#include "engine/standins_parts.h"

namespace engine {

/// Defined beside the physics header (standins_collider.cpp).
void add_standin_box_collider(GameObject& object, Vec3 size);

namespace {

// Skin shared by the near and far body, so its face and hands keep one colour when the level of
// detail changes.
const Color kSkin{0.85f, 0.68f, 0.55f, 1};
const Color kWood{0.5f, 0.35f, 0.2f, 1};
const Color kIron{0.35f, 0.35f, 0.38f, 1};
const Color kCloth{0.92f, 0.92f, 0.88f, 1};

// glm::rotate multiplies on the right, so a piece is first turned about its own centre and then
// moved to `p`. Turning after the move would swing it round the origin instead.
Mat4 turned(Vec3 p, float degrees, Vec3 axis) {
    return glm::rotate(at(p), degrees * kDeg2Rad, axis);
}

// Gives an empty mesh to be filled by part(); "sword" becomes "standin_sword".
MeshRef named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::string("standin_") + name;
    return m;
}

// A blade or shaft held in the fist: the item bone's y points down the arm, so
// the piece runs along +y from the grip and a little forward (-z, the body faces -z).
MeshRef long_piece(const char* name, float length, float width, Color blade, Color grip) {
    MeshRef m = named(name);
    const float front = -0.07f;  // held before the arm, not through it
    part(*m, make_box({0.05f, 0.18f, 0.05f}), grip, at({0, 0, front}));
    part(*m, make_box({0.2f, 0.03f, 0.06f}), grip, at({0, 0.1f, front}));
    // The centre rises by half the length, so the blade's lower end stays at 0.12, just above the
    // guard, whatever its length: a 0.75 sword runs from 0.12 to 0.87.
    part(*m, make_box({width, length, 0.02f}), blade, at({0, 0.12f + length * 0.5f, front}));
    return m;
}

MeshRef shaft_with_head(const char* name, float length, Vec3 head, Color metal) {
    MeshRef m = named(name);
    part(*m, make_box({0.04f, length, 0.04f}), kWood, at({0, length * 0.5f - 0.4f, 0}));
    part(*m, make_box(head), metal, at({0, length - 0.4f + head.y * 0.5f, 0}));
    return m;
}

}  // namespace

// ---- the soldier's body ----------------------------------------------------------------

LodGroup& build_standin_soldier_body(Engine& engine, GameObject& root, Color cloth) {
    const auto& names = standin_bones();
    // `joint` holds the bones' places used to lay out the mesh, in the order of standin_bones();
    // the StandinBone values below index the same array.
    std::array<Vec3, 18> joint = build_standin_skeleton(engine, root);
    // Turned half round by its wearer, the body faces -z: its left side is +x.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (GameObject* bone = root.find_child(names[i])) {
            Vec3 p = bone->transform().local_position();
            // Mirrors the bone objects and `joint` together. The bones are only moved, so flipping
            // each local x flips the summed x too; flipping just one of the two would leave the
            // limbs' boxes on the other side from the bones that move them.
            bone->transform().set_local_position({-p.x, p.y, p.z});
        }
        joint[i].x = -joint[i].x;
    }
    // Made after the mirroring and absent from standin_bones(), so no vertices follow it. Its +z
    // offset puts it behind the body, which faces -z.
    if (GameObject* spine = root.find_child("abdomen/spine")) {
        engine.create_object("point_0", spine).transform().set_local_position({0, 0.1f, 0.18f});
    }
    // Armour and the rest are gathered apart so that each ends up as one submesh with its own
    // material, and tinting the one leaves skin and cloth alone.
    Mesh armour;
    Mesh rest;
    // Offsets are measured from the bone's joint, and the whole piece is bound to that single
    // bone, so it moves rigidly with no blending across joints.
    auto on = [&](Mesh& into, MeshRef piece, Color c, StandinBone b, Vec3 offset) {
        part(into, std::move(piece), c, at(joint[b] + offset), b);
    };
    // Armour vertices stay white because the armour's colour comes from its material, which
    // tint_standin_armour changes later without touching the mesh.
    const Color white = Color::white();
    on(armour, make_box({0.38f, 0.22f, 0.25f}), white, kAbdomen, {0, 0.02f, 0});
    on(armour, make_box({0.44f, 0.52f, 0.28f}), white, kThorax, {0, 0.12f, 0});
    for (StandinBone upper : {kUpperarmL, kUpperarmR}) {
        on(armour, make_capsule(0.065f, 0.34f, 8), white, upper, {0, -0.15f, 0});
    }
    for (StandinBone thigh : {kThighL, kThighR}) {
        on(armour, make_capsule(0.085f, 0.45f, 8), white, thigh, {0, -0.22f, 0});
    }
    on(rest, make_sphere(0.13f, 12), kSkin, kHead, {0, 0.12f, 0});
    on(rest, make_box({0.08f, 0.06f, 0.06f}), kSkin, kHead, {0, 0.1f, -0.12f});  // the nose shows the front
    for (StandinBone fore : {kForearmL, kForearmR}) {
        on(rest, make_capsule(0.05f, 0.3f, 8), kSkin, fore, {0, -0.14f, 0});
    }
    for (StandinBone hand : {kHandL, kHandR}) {
        on(rest, make_box({0.08f, 0.1f, 0.08f}), kSkin, hand, {0, -0.03f, 0});
    }
    for (StandinBone calf : {kCalfL, kCalfR}) {
        on(rest, make_capsule(0.065f, 0.45f, 8), cloth, calf, {0, -0.25f, 0});
    }
    // The index count is read here, so every piece must already have been added; one added later
    // would fall outside this range.
    armour.submeshes = {{0, static_cast<std::uint32_t>(armour.indices.size()), kStandinArmourMaterial}};
    rest.submeshes = {{0, static_cast<std::uint32_t>(rest.indices.size()), "body"}};
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "standin_soldier_body";
    // Armour goes first, then the rest: the material lists below follow this order. Swapping the
    // appends alone would put the armour material on the skin.
    mesh->append(armour);
    mesh->append(rest);

    // Both materials are made anew for each body, so soldiers don't share a tint, while the three
    // levels of one body start out with the same pair.
    auto armour_material = std::make_shared<Material>();
    armour_material->name = kStandinArmourMaterial;
    auto body_material = std::make_shared<Material>();
    body_material->name = "standin";
    auto& skin = root.add_component<SkinnedMeshRenderer>();
    skin.mesh = mesh;
    // The names must keep the order of standin_bones(), since the vertices were bound by index
    // into it.
    skin.bone_names.assign(names.begin(), names.end());
    skin.shared_materials = {armour_material, body_material};
    // Comes after the mirroring, so the renderer is bound to the bones in the places the mesh was
    // laid out for.
    skin.rebind_bones(root);

    // Far away: the armour as one box over a bare pair of legs and a head.
    Mesh far_armour;
    Mesh far_rest;
    // Stacked to about the height of the near body: legs from 0 to 0.95, armour from 0.9 to 1.7,
    // head from 1.69 to 1.95. The small overlaps keep gaps from showing.
    part(far_armour, make_box({0.46f, 0.8f, 0.3f}), white, at({0, 1.3f, 0}));
    part(far_rest, make_box({0.24f, 0.26f, 0.24f}), kSkin, at({0, 1.82f, 0}));
    part(far_rest, make_box({0.3f, 0.95f, 0.2f}), cloth, at({0, 0.475f, 0}));
    far_armour.submeshes = {{0, static_cast<std::uint32_t>(far_armour.indices.size()), kStandinArmourMaterial}};
    far_rest.submeshes = {{0, static_cast<std::uint32_t>(far_rest.indices.size()), "body"}};
    auto low = std::make_shared<Mesh>();
    low->name = "standin_soldier_body_low";
    low->append(far_armour);
    low->append(far_rest);
    // The names "lod_far" and "lod_mid" are looked up by tint_standin_armour, so a rename here
    // must be made there too. This level is a plain mesh and does not follow the limbs' bones.
    GameObject& far = engine.create_object("lod_far", &root);
    auto& coarse = far.add_component<MeshRenderer>();
    coarse.mesh = low;
    coarse.shared_materials = {armour_material, body_material};

    // Between the two, the same skinned body drawn by a renderer of its own, so the level
    // it is drawn at can be told from the near one.
    GameObject& middle = engine.create_object("lod_mid", &root);
    auto& mid = middle.add_component<SkinnedMeshRenderer>();
    mid.mesh = mesh;
    mid.bone_names = skin.bone_names;
    mid.shared_materials = skin.shared_materials;
    // Searches from `root`, not from "lod_mid": the bones hang under the root, and this child has
    // none of its own.
    mid.rebind_bones(root);

    auto& group = root.add_component<LodGroup>();
    group.size = 1.9f;
    // Each level holds down to its share of the screen height, listed from near to far. A body
    // filling 5% of the screen is under 0.1 but over 0.03, so the middle renderer draws it; under
    // 1% nothing is drawn.
    group.levels = {{0.1f, {handle_of(static_cast<Renderer*>(&skin))}},
                    {0.03f, {handle_of(static_cast<Renderer*>(&mid))}},
                    {0.01f, {handle_of(static_cast<Renderer*>(&coarse))}}};
    return group;
}

// Paints each level in turn, because a renderer may hold its own copy of the armour material and
// painting one would then leave the others in the old colour. A level that isn't there is skipped.
void tint_standin_armour(GameObject& body, Color color) {
    auto paint_renderer = [color](Renderer* r) {
        // get_component gives null when the object has no such renderer, and the callers pass that
        // straight in.
        if (!r) {
            return;
        }
        for (const MaterialRef& m : r->materials()) {
            // An own copy is named after its shared material with " (Instance)" added.
            if (m && m->name.rfind(kStandinArmourMaterial, 0) == 0) {
                m->color = color;
            }
        }
    };
    paint_renderer(body.get_component<SkinnedMeshRenderer>());
    if (GameObject* mid = body.find_child("lod_mid")) {
        paint_renderer(mid->get_component<SkinnedMeshRenderer>());
    }
    if (GameObject* far = body.find_child("lod_far")) {
        paint_renderer(far->get_component<MeshRenderer>());
    }
}

// ---- items -------------------------------------------------------------------------------

namespace {

// Keep in step with the branches of make_standin_item: each name here has one there. Change the 23
// along with the list, since too large a size would fill the end with null pointers, which the
// comparison in standin_item_known would then read as text.
constexpr std::array<const char*, 23> kItemKinds = {
    "helmet_open", "helmet_closed", "boot",  "sword",    "two_handed", "axe",     "mace",
    "polearm",     "throwing",      "bow",   "crossbow", "quiver",     "hand",    "arrow",
    "bolt",        "bolt_big",      "javelin", "dart",   "throwing_axe", "stone", "hair", "beard", "face"};

}  // namespace

bool standin_item_known(const std::string& kind) {
    // Compares the text, not the pointers, because `kind` is a std::string; the match is exact,
    // including case.
    return std::find(kItemKinds.begin(), kItemKinds.end(), kind) != kItemKinds.end();
}

// Pieces are placed around the origin, which is the point of the bone that wears the item. `c`
// colours the main part only; wooden shafts, grips and the pale cloth parts keep fixed colours.
MeshRef make_standin_item(const std::string& kind, Color c) {
    if (kind == "helmet_open" || kind == "helmet_closed") {
        // Worn on the head bone at the neck; the head's sphere is 0.12 above it.
        MeshRef m = named(kind.c_str());
        part(*m, make_box({0.3f, 0.14f, 0.3f}), c, at({0, 0.23f, 0}));
        part(*m, make_box({0.32f, 0.04f, 0.32f}), c, at({0, 0.16f, 0}));
        if (kind == "helmet_closed") {
            // The face plate spans z -0.16 to -0.12, just far enough out to cover the body's nose,
            // which ends at -0.15. The two cheek plates close the sides.
            part(*m, make_box({0.26f, 0.2f, 0.04f}), c, at({0, 0.1f, -0.14f}));
            part(*m, make_box({0.04f, 0.2f, 0.22f}), c, at({-0.14f, 0.1f, -0.02f}));
            part(*m, make_box({0.04f, 0.2f, 0.22f}), c, at({0.14f, 0.1f, -0.02f}));
        }
        return m;
    }
    if (kind == "face") {
        // A plate over the front of the head's sphere that a face picture covers.
        MeshRef m = named("face");
        part(*m, make_box({0.17f, 0.16f, 0.02f}), c, at({0, 0.13f, -0.128f}));
        return m;
    }
    if (kind == "hair" || kind == "beard") {
        // On the head bone: hair caps the head's sphere and falls behind it (+z, the
        // body faces -z); a beard hangs under the chin. Painted by its material.
        MeshRef m = named(kind.c_str());
        if (kind == "hair") {
            // The cap is 0.27 wide and tops out at 0.275, so it fits inside a helmet's crown,
            // which is 0.3 wide and reaches 0.3.
            part(*m, make_box({0.27f, 0.07f, 0.27f}), c, at({0, 0.24f, 0.01f}));
            part(*m, make_box({0.26f, 0.14f, 0.06f}), c, at({0, 0.15f, 0.12f}));
        } else {
            part(*m, make_box({0.18f, 0.1f, 0.06f}), c, at({0, 0.03f, -0.11f}));
        }
        return m;
    }
    if (kind == "boot") {
        // Worn on a calf bone at the knee: the shaft down to the ankle and the foot forward.
        MeshRef m = named("boot");
        // Wider than the calf it covers (0.16 against a radius of 0.065), so the leg's cloth
        // doesn't show through. The foot is shifted to -z, the way the body faces, and reaches
        // from 0.08 behind to 0.2 in front.
        part(*m, make_box({0.16f, 0.3f, 0.17f}), c, at({0, -0.33f, 0}));
        part(*m, make_box({0.15f, 0.1f, 0.28f}), c, at({0, -0.45f, -0.06f}));
        return m;
    }
    if (kind == "sword") {
        return long_piece("sword", 0.75f, 0.06f, c, kWood);
    }
    if (kind == "two_handed") {
        return long_piece("two_handed", 1.15f, 0.08f, c, kWood);
    }
    if (kind == "axe") {
        return shaft_with_head("axe", 1.1f, {0.05f, 0.2f, 0.24f}, c);
    }
    if (kind == "mace") {
        return shaft_with_head("mace", 0.95f, {0.14f, 0.16f, 0.14f}, c);
    }
    if (kind == "polearm") {
        return shaft_with_head("polearm", 2.4f, {0.05f, 0.35f, 0.12f}, c);
    }
    if (kind == "throwing") {
        MeshRef m = named("throwing");
        // Shafts 0.025 thick stand 0.03 apart, leaving a thin gap so that the bundle reads as
        // three javelins.
        for (float x : {-0.03f, 0.0f, 0.03f}) {
            part(*m, make_box({0.025f, 1.3f, 0.025f}), kWood, at({x, 0.3f, 0}));
            part(*m, make_box({0.03f, 0.12f, 0.03f}), c, at({x, 1.0f, 0}));
        }
        return m;
    }
    if (kind == "bow") {
        // Held in the left fist: the stave upright, its limbs bent away from the archer.
        MeshRef m = named("bow");
        part(*m, make_box({0.04f, 0.12f, 0.04f}), kWood, at({0, 0, 0}));
        for (float s : {-1.0f, 1.0f}) {
            // The angle changes sign with the limb so that both tips lean to -z. For the upper
            // limb, -18 degrees moves its tip from z -0.06 to about -0.145; the lower one, turned
            // +18, ends at the same z. One shared sign would bend one limb forward and the other
            // back.
            part(*m, make_box({0.035f, 0.55f, 0.035f}), c, turned({0, s * 0.32f, -0.06f}, -s * 18, {1, 0, 0}));
        }
        part(*m, make_box({0.01f, 1.2f, 0.01f}), kCloth, at({0, 0, 0.02f}));
        return m;
    }
    if (kind == "crossbow") {
        MeshRef m = named("crossbow");
        // Points along -z, as the body faces, unlike the missiles below, which point along +z.
        part(*m, make_box({0.06f, 0.06f, 0.7f}), kWood, at({0, 0.05f, -0.2f}));
        part(*m, make_box({0.7f, 0.04f, 0.05f}), c, at({0, 0.08f, -0.5f}));
        return m;
    }
    if (kind == "quiver") {
        MeshRef m = named("quiver");
        part(*m, make_box({0.12f, 0.55f, 0.12f}), c, at({0, 0, 0}));
        part(*m, make_box({0.1f, 0.12f, 0.1f}), kCloth, at({0, 0.32f, 0}));
        return m;
    }
    if (kind == "hand") {
        MeshRef m = named("hand");
        // Same offset as the body's own hand but 0.01 larger each way, so it covers that hand
        // completely instead of flickering against it.
        part(*m, make_box({0.09f, 0.11f, 0.09f}), c, at({0, -0.03f, 0}));
        return m;
    }
    // Missiles fly along their +z.
    if (kind == "arrow" || kind == "bolt" || kind == "bolt_big" || kind == "dart") {
        // "bolt" and "dart" both fall through to 0.45; only "bolt_big" gets the thick shaft.
        const float length = kind == "arrow" ? 0.8f : kind == "bolt_big" ? 1.6f : 0.45f;
        const float width = kind == "bolt_big" ? 0.06f : 0.015f;
        MeshRef m = named(kind.c_str());
        part(*m, make_box({width, width, length}), kWood, at({0, 0, 0}));
        // The head is a tenth of the length and centred on the front end: an arrow's runs from z
        // 0.36 to 0.44. The origin stays at the middle of the shaft.
        part(*m, make_box({width * 2, width * 2, length * 0.1f}), c, at({0, 0, length * 0.5f}));
        return m;
    }
    if (kind == "javelin") {
        MeshRef m = named("javelin");
        part(*m, make_box({0.03f, 0.03f, 1.4f}), kWood, at({0, 0, 0}));
        part(*m, make_box({0.04f, 0.04f, 0.15f}), c, at({0, 0, 0.75f}));
        return m;
    }
    if (kind == "throwing_axe") {
        MeshRef m = named("throwing_axe");
        part(*m, make_box({0.03f, 0.03f, 0.45f}), kWood, at({0, 0, 0}));
        part(*m, make_box({0.03f, 0.16f, 0.1f}), c, at({0, 0.06f, 0.2f}));
        return m;
    }
    if (kind == "stone") {
        MeshRef m = named("stone");
        part(*m, make_sphere(0.35f, 10), c, at({0, 0, 0}));
        return m;
    }
    // Reached only by names outside kItemKinds, so a caller that hasn't asked standin_item_known
    // must check for null.
    return nullptr;
}

void build_standin_shield(Engine& engine, GameObject& root, Color color, int collider_layer,
                          const std::string& collider_tag) {
    // On the left forearm: the board stands off the outside of the arm (+x on a body facing -z).
    const Vec3 board{0.09f, -0.12f, 0};
    // The board's mesh sits at "root/root/default", where a breaking shield looks for it.
    GameObject& outer = engine.create_object("root", &root);
    // The inner create_object makes the second "root" under the first and hands it on as the
    // parent of "default", giving the path that is searched for.
    GameObject& visual = engine.create_object("default", &engine.create_object("root", &outer));
    MeshRef m = named("shield");
    // The offset is baked into the vertices here, so "default" itself stays at the forearm's
    // origin. The board is thin along x and faces outward; the iron boss stands out 0.035 beyond
    // it.
    part(*m, make_box({0.05f, 0.6f, 0.48f}), color, at(board));
    part(*m, make_box({0.04f, 0.12f, 0.12f}), kIron, at(board + Vec3{0.04f, 0, 0}));
    visual.add_component<MeshRenderer>().mesh = m;
    GameObject& blocker = engine.create_object("collider", &root);
    blocker.set_layer(collider_layer);
    blocker.set_tag(collider_tag);
    // The collider, unlike the mesh, is moved through its transform; both use `board`, so they
    // stay together. Its box is 0.02 to 0.03 larger than the board on each axis.
    blocker.transform().set_local_position(board);
    add_standin_box_collider(blocker, {0.08f, 0.62f, 0.5f});
    // Slung on the back the shield hangs flat behind the shoulders.
    GameObject& slung = engine.create_object("shield_point", &root);
    slung.transform().set_local_position({0.09f, 0.1f, 0.12f});
    // A quarter turn about y brings the board's thin x axis onto z, so it lies flat against the
    // back instead of edge on.
    slung.transform().set_local_euler_angles({0, 90, 0});
}

void build_standin_banner(Engine& engine, GameObject& root, Color pole) {
    GameObject& holder = engine.create_object("root", &root);
    MeshRef shaft = named("banner_pole");
    part(*shaft, make_box({0.04f, 2.6f, 0.04f}), pole, at({0, 1.0f, 0}));
    holder.add_component<MeshRenderer>().mesh = shaft;
    for (int i = 0; i < 3; ++i) {
        GameObject& cloth = engine.create_object("flag_" + std::to_string(i), &holder);
        // Puts the cloth's centre near the pole's top, which is at 2.3. The square cloth, 0.6
        // long, then starts at z 0.03, right beside the pole.
        cloth.transform().set_local_position({0, 2.0f, 0.33f});
        MeshRef c = named("banner_cloth");
        // Three cuts of the same cloth: square, long and swallow-tailed.
        const float length = i == 1 ? 0.9f : 0.6f;
        part(*c, make_box({0.02f, 0.55f, length}), kCloth, at({0, 0, 0.0f}));
        if (i == 2) {
            // The two tails begin at the cloth's far edge (z 0.3) and run to 0.5, with 0.14 left
            // open between them for the notch.
            part(*c, make_box({0.02f, 0.2f, 0.2f}), kCloth, at({0, 0.17f, length * 0.5f + 0.1f}));
            part(*c, make_box({0.02f, 0.2f, 0.2f}), kCloth, at({0, -0.17f, length * 0.5f + 0.1f}));
        }
        cloth.add_component<MeshRenderer>().mesh = c;
        // All three start hidden, so a new banner shows a bare pole until one of its flags is made
        // active.
        cloth.set_active(false);
    }
}

// ---- horse --------------------------------------------------------------------------------

SkinnedMeshRenderer& build_standin_horse_rig(Engine& engine, GameObject& root, Color coat) {
    struct Place {
        const char* path;
        Vec3 local;
    };
    // Each offset is relative to the parent, and a parent must stand before its children, because
    // the loop below looks for it only among earlier rows. The mesh pieces further down name bones
    // by row number, so a row inserted or moved means changing those numbers too.
    static constexpr std::array<Place, 12> kHorseBones = {{
        {"abdomen", {0, 1.25f, -0.3f}},
        {"abdomen/thorax", {0, 0.05f, 0.6f}},
        {"abdomen/thorax/spine_2", {0, 0.1f, 0.25f}},
        {"abdomen/thorax/spine_2/spine_3", {0, 0.15f, 0.15f}},
        {"abdomen/thorax/spine_2/spine_3/neck", {0, 0.15f, 0.1f}},
        {"abdomen/thorax/spine_2/spine_3/neck/neck2", {0, 0.4f, 0.25f}},
        {"abdomen/leg_fl", {-0.18f, -0.25f, 0.85f}},
        {"abdomen/leg_fr", {0.18f, -0.25f, 0.85f}},
        {"abdomen/leg_bl", {-0.18f, -0.25f, -0.35f}},
        {"abdomen/leg_br", {0.18f, -0.25f, -0.35f}},
        {"abdomen/saddle", {0, 0.32f, 0.3f}},
        {"abdomen/thorax/spine_2/spine_3/neck/neck2/head_end", {0, 0.1f, 0.3f}},
    }};
    // Places of the bones in the root's space, summed down the chain: "leg_fl" is the abdomen's
    // (0, 1.25, -0.3) plus (-0.18, -0.25, 0.85), so (-0.18, 1.0, 0.55).
    std::array<Vec3, kHorseBones.size()> joint{};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < kHorseBones.size(); ++i) {
        const std::string path = kHorseBones[i].path;
        const std::size_t slash = path.rfind('/');
        GameObject* parent = &root;
        Vec3 base{0};
        // A path without a slash is a top bone: it stays under `root` with a zero base.
        if (slash != std::string::npos) {
            const std::string up = path.substr(0, slash);
            for (std::size_t j = 0; j < i; ++j) {
                if (up == kHorseBones[j].path) {
                    parent = root.find_child(up);
                    base = joint[j];
                }
            }
        }
        // The object takes only the last part of the path as its name, while `names` keeps the
        // full path by which the renderer finds it.
        GameObject& bone = engine.create_object(path.substr(slash == std::string::npos ? 0 : slash + 1),
                                                parent ? parent : &root);
        bone.transform().set_local_position(kHorseBones[i].local);
        joint[i] = base + kHorseBones[i].local;
        names.push_back(path);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "standin_horse_rig";
    // `b` is a row of kHorseBones, used both for the place and for the binding, so a piece always
    // moves with the bone it was placed on.
    auto on = [&](MeshRef piece, int b, Vec3 offset, Color c) {
        part(*mesh, std::move(piece), c, at(joint[static_cast<std::size_t>(b)] + offset), b);
    };
    on(make_box({0.5f, 0.55f, 0.9f}), 0, {0, 0, 0.1f}, coat);
    on(make_box({0.52f, 0.6f, 0.7f}), 1, {0, 0, 0.1f}, coat);
    // The neck leans forward from the chest; the head hangs forward and down from it.
    const auto slanted = [&](MeshRef piece, int b, Vec3 offset, float degrees) {
        part(*mesh, std::move(piece), coat, turned(joint[static_cast<std::size_t>(b)] + offset, degrees, {1, 0, 0}), b);
    };
    // Turning about x by a positive angle tips the top of the upright neck towards +z, and lowers
    // the front end of the head, which is long in z.
    slanted(make_box({0.28f, 0.8f, 0.34f}), 4, {0, 0.15f, 0.05f}, 35);
    slanted(make_box({0.24f, 0.26f, 0.62f}), 5, {0, -0.02f, 0.22f}, 30);
    part(*mesh, make_box({0.06f, 0.5f, 0.12f}), {0.15f, 0.1f, 0.06f, 1}, turned(joint[0] + Vec3{0, -0.1f, -0.5f}, -20, {1, 0, 0}), 0);
    // Rows 6 to 9 are the four legs.
    for (int leg = 6; leg <= 9; ++leg) {
        on(make_capsule(0.07f, 1.0f, 8), leg, {0, -0.45f, 0}, coat);
    }
    on(make_box({0.4f, 0.12f, 0.5f}), 10, {0, 0, 0}, {0.35f, 0.2f, 0.1f, 1});  // saddle
    auto& skin = root.add_component<SkinnedMeshRenderer>();
    skin.mesh = mesh;
    // Same order as kHorseBones, which the bone numbers in the mesh rely on. The rows without a
    // piece of their own, such as "head_end", are listed too, so the numbering has no gaps.
    skin.bone_names = names;
    auto material = std::make_shared<Material>();
    material->name = "standin";
    skin.set_shared_material(material);
    skin.rebind_bones(root);
    // Where a rider's feet go to sit in the saddle; it faces back along the spine, as
    // the unit preview seats its rider half turned.
    if (GameObject* spine = root.find_child("abdomen/thorax/spine_2")) {
        GameObject& seat = engine.create_object("bone", spine);
        // "spine_2" lies at (0, 1.4, 0.55), so the seat comes to (0, 0.65, 0): straight below the
        // saddle, which is at height 1.57, by about a rider's legs. It isn't in `names`, so the
        // skin doesn't use it.
        seat.transform().set_local_position({0, -0.75f, -0.55f});
    }
    return skin;
}

// ---- engines ------------------------------------------------------------------------------

bool build_standin_engine(Engine& engine, GameObject& root, const std::string& kind) {
    // The fixed and the moving parts are separate meshes because the moving one needs an object of
    // its own to turn.
    MeshRef base = named(kind.c_str());
    MeshRef moving = named((kind + "_part").c_str());
    const char* child = nullptr;
    // Place of the moving part's object on the engine. The pieces in `moving` are measured from
    // this point, which is therefore the hinge they turn about.
    Vec3 pivot{0};
    // Four wheels at x ±1.1 and z ±`spread`, laid on their side by the turn about z. The centre
    // height equals the radius, 0.45, so they just touch the ground.
    auto wheels = [&](float spread) {
        for (float x : {-1.1f, 1.1f}) {
            for (float z : {-spread, spread}) {
                part(*base, make_capsule(0.45f, 0.9f, 10), kIron, turned({x, 0.45f, z}, 90, {0, 0, 1}));
            }
        }
    };
    if (kind == "engine_catapult") {
        part(*base, make_box({2, 0.4f, 3}), kWood, at({0, 0.8f, 0}));
        part(*base, make_box({0.2f, 1.4f, 0.2f}), kWood, at({-0.6f, 1.5f, 0.3f}));
        part(*base, make_box({0.2f, 1.4f, 0.2f}), kWood, at({0.6f, 1.5f, 0.3f}));
        wheels(1.1f);
        child = "arm";
        // Between the two posts, which stand at the same z. The arm reaches back from here, from
        // 0.3 in front to 2.7 behind, with the bucket near its rear end.
        pivot = {0, 1.3f, 0.3f};
        part(*moving, make_box({0.25f, 0.25f, 3}), kWood, at({0, 0, -1.2f}));
        part(*moving, make_box({0.6f, 0.3f, 0.6f}), kWood, at({0, 0.1f, -2.6f}));
    } else if (kind == "engine_ram") {
        part(*base, make_box({2, 0.3f, 4}), kWood, at({0, 0.9f, 0}));
        part(*base, make_box({2.2f, 0.2f, 4.2f}), kWood, at({0, 2.6f, 0}));
        for (float x : {-0.9f, 0.9f}) {
            // Centred halfway between floor and roof: 1.7 tall around 1.75, so from 0.9 to 2.6.
            part(*base, make_box({0.15f, 1.7f, 0.15f}), kWood, at({x, 1.75f, 0}));
        }
        wheels(1.5f);
        child = "beam";
        pivot = {0, 1.6f, 0};
        // The capsule stands upright by default; a quarter turn about x lays it along z, with the
        // iron head at its front end.
        part(*moving, make_capsule(0.28f, 4.5f, 10), kWood, turned({0, 0, 0.4f}, 90, {1, 0, 0}));
        part(*moving, make_sphere(0.36f, 10), kIron, at({0, 0, 2.6f}));
    } else if (kind == "engine_ballista") {
        part(*base, make_box({0.3f, 1.0f, 0.3f}), kWood, at({0, 0.5f, 0}));
        part(*base, make_box({1.2f, 0.2f, 1.2f}), kWood, at({0, 0.1f, 0}));
        child = "bow";
        pivot = {0, 1.1f, 0};
        part(*moving, make_box({0.15f, 0.15f, 2.2f}), kWood, at({0, 0, 0.3f}));
        part(*moving, make_box({2.4f, 0.12f, 0.15f}), kWood, at({0, 0, 1.2f}));
    } else if (kind == "engine_tower") {
        part(*base, make_box({3, 9, 3}), kWood, at({0, 4.5f, 0}));
        wheels(1.2f);
        child = "bridge";
        // At the front of the tower, whose face is at z 1.5, and half a unit below its top.
        pivot = {0, 8.5f, 1.55f};
        // Turned upright and raised by half its length, the bridge starts closed with its lower
        // edge on the hinge. Turning the child +90 degrees about x lays it out along +z in front
        // of the tower.
        part(*moving, make_box({2.6f, 0.15f, 3}), kWood, turned({0, 1.5f, 0}, 90, {1, 0, 0}));
    } else {
        // Nothing has been added to `root` yet, so an unknown kind leaves the object as it was.
        return false;
    }
    root.add_component<MeshRenderer>().mesh = base;
    // `child` has been set by whichever branch matched; clips find the moving part by this name,
    // so it must stay as the header lists it.
    GameObject& part_object = engine.create_object(child, &root);
    part_object.transform().set_local_position(pivot);
    part_object.add_component<MeshRenderer>().mesh = moving;
    return true;
}

}  // namespace engine
