// Builds the campaign map's look once the controller has made the landscape and
// the building set: one vertex-coloured ground mesh from the height field, one
// instanced batch per stand-in model, one banner batch per clan.
#include "campaign/sc_global_map_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_map_ground.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/standins.h"

// Draws the campaign map from data other components provide: on_update waits for the landscape,
// builds the ground and sea once, then waits for the unit records and builds the buildings and
// banners once. The buildings_ list ties each placed model to its record index and last shown
// clan. A repeating UpdateBanners compares those clans with the live records and refills the
// banners on a difference. GlobalMapIconLook is separate and builds one small merged mesh when it
// is created. Both rely on per-vertex colours under a plain material.
ENGINE_COMPONENT(sc_global_map_look);
ENGINE_COMPONENT(GlobalMapIconLook);

namespace {

// These values index kModelNames, kModelHeight and the model and batch arrays in BuildBuildings,
// so a new kind needs an entry in each, in the same order.
constexpr int kTown = 0, kCastle = 1, kVillage = 2, kPort = 3, kModelKinds = 4;
constexpr int kTypeTown = 1, kTypeVillage = 2, kTypePort = 3;  // map unit types of buildings
constexpr int kTownLevel = 4;                                  // type_level of a town (below: castle)
constexpr const char* kModelNames[kModelKinds] = {"town", "castle", "village", "port"};
// Heights are in model units and get multiplied by the building's size in FillBanners.
constexpr float kModelHeight[kModelKinds] = {1.7f, 1.85f, 0.9f, 1.85f};  // banners stand on top

engine::Mat4 At(engine::Vec3 p, float turn_degrees = 0) {
    // The turn is applied before the move, so a part spins about its own origin and then goes to
    // p.
    return glm::rotate(glm::translate(engine::Mat4(1.0f), p), glm::radians(turn_degrees),
                       engine::Vec3(0, 1, 0));
}

// A piece that already has one colour per vertex keeps it, and c only fills in for the others. The
// colours are written into the piece itself, so a mesh shared with another user would be coloured
// there too.
void Part(engine::Mesh& into, const engine::MeshRef& piece, engine::Color c, const engine::Mat4& m) {
    if (piece->colors.size() != piece->positions.size()) {
        piece->colors.assign(piece->positions.size(), c);
    }
    into.append(*piece, m);
}

// A ring of walls with a tower at each corner and a gate in the front wall, the
// stand-in set's metres scaled so that the ring's half-width is 1.
engine::MeshRef WalledModel(float half, float tower, float wall, float keep, engine::Color stone) {
    auto m = std::make_shared<engine::Mesh>();
    for (float x : {-half, half}) {
        for (float z : {-half, half}) {
            Part(*m, engine::make_standin_tower(tower, stone), stone, At({x, 0, z}));
        }
    }
    // The walls stop 1.5 short of each corner to leave room for the towers: a half of 7 gives a
    // side of 11.
    const float side = 2 * half - 3;
    Part(*m, engine::make_standin_wall(side, wall, stone), stone, At({0, 0, half}));
    Part(*m, engine::make_standin_wall(side, wall, stone), stone, At({half, 0, 0}, 90));
    Part(*m, engine::make_standin_wall(side, wall, stone), stone, At({-half, 0, 0}, -90));
    // The front wall is two leaves with a gap of side - 2 * leaf = 5 for the gate. With a half of
    // 7 each leaf is 3 long and centred at 4 to either side. The half must be above 4, or the leaf
    // length drops to zero or below.
    const float leaf = side / 2 - 2.5f;
    Part(*m, engine::make_standin_wall(leaf, wall, stone), stone, At({-(side - leaf) / 2, 0, -half}, 180));
    Part(*m, engine::make_standin_wall(leaf, wall, stone), stone, At({(side - leaf) / 2, 0, -half}, 180));
    Part(*m, engine::make_standin_gate(4, wall - 1), stone, At({0, 0, -half}));
    if (keep > 0) {
        Part(*m, engine::make_standin_tower(keep, stone), stone, At({0, 0, 0}));
    }
    for (engine::Vec3& p : m->positions) {
        // The added 2 allows for the corner towers, whose centres lie on the ring: with a half of
        // 7 they end up at 7 / 9, about 0.78.
        p /= half + 2;
    }
    m->recalculate_normals();
    return m;
}

engine::MeshRef VillageModel(engine::Color wood, engine::Color roof) {
    auto m = std::make_shared<engine::Mesh>();
    const engine::Vec3 houses[] = {{-2.5f, 0, -2}, {2.5f, 0, -1.5f}, {-1.5f, 0, 2.5f}, {2.5f, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        const float turn = 25.0f * static_cast<float>(i);
        Part(*m, engine::make_box({3, 2.2f, 4}), wood, At(houses[i] + engine::Vec3(0, 1.1f, 0), turn));
        // The walls reach from 0 to 2.2 and the roof from 2.15 to 3.05, so the small overlap
        // leaves no gap between them.
        Part(*m, engine::make_box({3.4f, 0.9f, 4.4f}), roof, At(houses[i] + engine::Vec3(0, 2.6f, 0), turn));
    }
    for (engine::Vec3& p : m->positions) {
        p /= 5.5f;
    }
    m->recalculate_normals();
    return m;
}

engine::MeshRef PortModel(engine::Color stone, engine::Color wood) {
    auto m = std::make_shared<engine::Mesh>();
    Part(*m, engine::make_standin_tower(9, stone), stone, At({-2, 0, 0}));
    Part(*m, engine::make_standin_wall(6, 3, stone), stone, At({2.5f, 0, -2}));
    // The pier runs from z -2 to 8, so after the division by 5.5 it reaches about 1.45, well past
    // the unit half-width.
    Part(*m, engine::make_box({2.5f, 0.6f, 10}), wood, At({2.5f, 0.3f, 3}));
    for (engine::Vec3& p : m->positions) {
        p /= 5.5f;
    }
    m->recalculate_normals();
    return m;
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    // Clamping lets callers pass an unbounded ratio, such as a depth divided by a range, without
    // overshooting b.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

std::shared_ptr<engine::Material> WhiteMaterial() {
    return std::make_shared<engine::Material>();  // the models carry their colours per vertex
}

}  // namespace

void sc_global_map_look::methods(engine::Methods<sc_global_map_look>& m) {
    m.add("UpdateBanners", &sc_global_map_look::UpdateBanners);
}

// Map types and model kinds are numbered differently: type 1 at level 3 is a castle and at level 4
// a town. The -1 for other types marks units without a model, so it must be tested before use as
// an index.
int sc_global_map_look::ModelKind(int type, int type_level) {
    switch (type) {
        case kTypeTown:
            return type_level >= kTownLevel ? kTown : kCastle;
        case kTypeVillage:
            return kVillage;
        case kTypePort:
            return kPort;
        default:
            return -1;
    }
}

void sc_global_map_look::on_update() {
    if (!ground_built_) {
        engine::GameObject* game_ob = engine().find("GlobalGame").get();
        sc_global_game* game = game_ob ? game_ob->get_component<sc_global_game>() : nullptr;
        engine::GameObject* point = game ? game->global_map_point.get() : nullptr;
        if (!point || point->child_count() == 0) {
            return;  // the controller has not made the map yet
        }
        if (!BuildGround(*point)) {
            // A ground that cannot be read stops the component for good, so no buildings are
            // placed either and the failure is not logged every frame.
            set_enabled(false);
            return;
        }
    }
    if (!buildings_built_) {
        engine::GameObject* info_ob = engine().find("Info").get();
        sc_info* info = info_ob ? info_ob->get_component<sc_info>() : nullptr;
        // BuildBuildings returns true only once, so the repeating check is started a single time.
        // A banner_check of 0 or less leaves the banners as first built.
        if (info && BuildBuildings(*info) && banner_check > 0) {
            invoke_repeating("UpdateBanners", banner_check, banner_check);
        }
    }
}

bool sc_global_map_look::BuildGround(engine::GameObject& point) {
    // Set before the read, so a failed attempt still counts as the one attempt.
    ground_built_ = true;
    GlobalMapGround g;
    if (!ReadGlobalMapGround(point, g) || !g.map) {
        return false;
    }
    const int nx = g.nx, nz = g.nz;
    const std::size_t count = g.heights.size();
    const engine::Vec3 origin = g.origin, size = g.size;
    // A successful read guarantees at least two samples each way, so neither division is by zero.
    const float dx = size.x / static_cast<float>(nx - 1), dz = size.z / static_cast<float>(nz - 1);
    engine::GameObject* map = g.map.get();

    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "global_map_ground";
    mesh->positions.reserve(count);
    mesh->colors.reserve(count);
    const engine::Color plain =
        landscape_color.empty() ? engine::Color{0.4f, 0.55f, 0.3f, 1} : landscape_color[0];
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const std::size_t i = static_cast<std::size_t>(z) * nx + x;
            const float h = g.heights[i] * size.y;
            // Positions are relative to the field's corner, and the GroundLook object is moved to
            // that corner below. Only the shore and sea tests need the world height.
            mesh->positions.push_back({dx * static_cast<float>(x), h, dz * static_cast<float>(z)});
            const float world_y = origin.y + h;
            const int k = g.kind[i];
            // A sample outside all tagged boxes has kind -1 and takes the plain colour, as does a
            // kind beyond the end of landscape_color.
            engine::Color c =
                k >= 0 && k < static_cast<int>(landscape_color.size()) ? landscape_color[k] : plain;
            // Height overrides the landscape kind near and below the water. At a world height of
            // -5 the mix is half shore and half sea floor, and from -10 down it is sea floor
            // alone.
            if (world_y < 0) {
                c = Mix(shore_color, sea_floor_color, -world_y / 10);
            } else if (world_y < shore_height) {
                c = shore_color;
            }
            mesh->colors.push_back(c);
        }
    }
    const auto row = static_cast<std::uint32_t>(nx);
    mesh->indices.reserve(static_cast<std::size_t>(nx - 1) * (nz - 1) * 6);
    for (std::uint32_t z = 0; z + 1 < static_cast<std::uint32_t>(nz); ++z) {
        for (std::uint32_t x = 0; x + 1 < row; ++x) {
            const std::uint32_t a = z * row + x;
            // Each cell becomes two triangles, counter-clockwise seen from above, so their cross
            // products point up. With 3 by 2 samples, cell 0 uses 0, 3, 4 and 0, 4, 1. Swapping
            // the order would turn the surface to face down.
            mesh->indices.insert(mesh->indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    mesh->recalculate_normals();

    engine::GameObject& look = engine().create_object("GroundLook", &object());
    look.transform().set_position(origin);
    auto& renderer = look.add_component<engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.cast_shadows = false;
    renderer.set_shared_material(WhiteMaterial());

    // The sea: the landscape's own surface, or one over the whole field at y 0.
    if (!map->get_component_in_children<engine::Water>(true)) {
        engine::GameObject& sea = engine().create_object("SeaLook", &object());
        // The field's origin is a corner, while the water is placed by its centre, hence the half
        // sizes.
        sea.transform().set_position({origin.x + size.x / 2, 0, origin.z + size.z / 2});
        auto& water = sea.add_component<engine::Water>();
        water.size = {size.x, size.z};
        water.color = water_color;
    }
    return true;
}

// Each call creates a new child object, so callers keep the returned batch and reuse it instead of
// asking again by name.
engine::InstancedMesh& sc_global_map_look::Batch(const char* name, engine::MeshRef mesh) {
    engine::GameObject& o = engine().create_object(name, &object());
    auto& batch = o.add_component<engine::InstancedMesh>();
    batch.mesh = std::move(mesh);
    batch.set_shared_material(WhiteMaterial());
    return batch;
}

bool sc_global_map_look::BuildBuildings(sc_info& info) {
    for (std::size_t i = 0; i < info.global_unit.size(); ++i) {
        const ClassGlobalMapUnit& r = info.global_unit[i];
        if (ModelKind(r.type, r.type_level) < 0) {
            continue;
        }
        // The record's own point takes precedence over the unit object's position. A building with
        // neither is left out, and it is not picked up later once the list has been accepted.
        engine::GameObject* at = r.transform_point.get();
        if (!at && r.script_unit) {
            at = &r.script_unit->object();
        }
        if (!at) {
            continue;
        }
        // The record is remembered by index, not by pointer, so it can be looked up afresh in each
        // later pass. A scale below 1 counts as 1, and clan -1 is a placeholder until FillBanners
        // runs.
        buildings_.push_back({static_cast<int>(i), at->transform().position(),
                              building_size * static_cast<float>(std::max(r.scale, 1)), -1});
    }
    // Nothing was added, so on_update can try again next frame without creating duplicates.
    if (buildings_.empty()) {
        return false;  // the building set is not registered yet
    }
    buildings_built_ = true;
    const engine::MeshRef models[kModelKinds] = {
        WalledModel(7, 9, 5, 13, stone_color), WalledModel(5, 7, 4, 11, stone_color),
        VillageModel(wood_color, roof_color), PortModel(stone_color, wood_color)};
    engine::InstancedMesh* batches[kModelKinds] = {};
    for (const Placed& b : buildings_) {
        const ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(b.record)];
        const int k = ModelKind(r.type, r.type_level);
        // A batch is created only when the first building of its kind turns up, so unused kinds
        // get no object.
        if (!batches[k]) {
            batches[k] = &Batch(kModelNames[k], models[k]);
        }
        batches[k]->add(b.position, engine::Quat(1, 0, 0, 0), engine::Vec3(b.size));
    }
    // The root must exist before FillBanners, which returns early without it.
    banner_root_ = engine().create_object("Banners", &object()).handle();
    FillBanners(info);
    return true;
}

void sc_global_map_look::FillBanners(sc_info& info) {
    // The batches are emptied but kept, so a refill reuses their objects, and a clan that has lost
    // its last building shows no banner.
    for (auto& h : banners_) {
        if (engine::InstancedMesh* batch = h.get()) {
            batch->instances.clear();
        }
    }
    engine::GameObject* root = banner_root_.get();
    if (!root) {
        return;
    }
    for (Placed& b : buildings_) {
        const ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(b.record)];
        // Stored even when the clan is out of range and gets no banner; otherwise UpdateBanners
        // would see a difference on each check and refill every time.
        b.clan = r.clan;
        if (r.clan < 0 || static_cast<std::size_t>(r.clan) >= info.clan.size()) {
            continue;
        }
        // The list is indexed by clan number and may have holes: if clan 5 comes first, it grows
        // to six slots with only the last filled.
        if (banners_.size() <= static_cast<std::size_t>(r.clan)) {
            banners_.resize(static_cast<std::size_t>(r.clan) + 1);
        }
        engine::Handle<engine::InstancedMesh>& slot = banners_[static_cast<std::size_t>(r.clan)];
        if (!slot) {
            engine::GameObject& o = engine().create_object("Clan_" + std::to_string(r.clan), root);
            auto& batch = o.add_component<engine::InstancedMesh>();
            // The clan's colour is baked into the mesh when its batch is first made, so a later
            // colour change does not reach existing banners.
            batch.mesh = engine::make_standin_icon(info.clan[static_cast<std::size_t>(r.clan)].color);
            batch.set_shared_material(WhiteMaterial());
            slot = engine::handle_of(&batch);
        }
        const int k = ModelKind(r.type, r.type_level);
        // A village of size 2 gets its banner at 0.9 * 2 = 1.8 above its position. The max keeps
        // the index valid if the record's type has since become one without a model.
        const float lift = kModelHeight[std::max(k, 0)] * b.size;
        slot->add(b.position + engine::Vec3(0, lift, 0), engine::Quat(1, 0, 0, 0),
                  engine::Vec3(b.size * 0.9f));
    }
}

void sc_global_map_look::UpdateBanners() {
    engine::GameObject* info_ob = engine().find("Info").get();
    sc_info* info = info_ob ? info_ob->get_component<sc_info>() : nullptr;
    if (!info) {
        return;
    }
    for (const Placed& b : buildings_) {
        if (static_cast<std::size_t>(b.record) >= info->global_unit.size()) {
            return;  // the campaign data was replaced; keep what is shown
        }
        // One changed owner is enough to rebuild all banners, because instances are not tracked
        // per building and cannot be moved singly.
        if (info->global_unit[static_cast<std::size_t>(b.record)].clan != b.clan) {
            FillBanners(*info);
            return;
        }
    }
}

// Reads kind, color and size once, so they must be set before creation; later changes do not
// rebuild the icon.
void GlobalMapIconLook::on_create() {
    constexpr int kFoot = 0, kMounted = 1, kCamp = 2, kShip = 3, kTarget = 4;
    const engine::Color wood{0.45f, 0.3f, 0.16f, 1};
    const engine::Color canvas{0.85f, 0.8f, 0.68f, 1};
    engine::StandinLook look;
    look.team = color;
    auto m = std::make_shared<engine::Mesh>();
    switch (kind) {
        case kFoot:
            Part(*m, engine::make_standin_soldier_low(look), color, At({-0.5f, 0, 0}));
            Part(*m, engine::make_standin_soldier_low(look), color, At({0.6f, 0, -0.4f}, 20));
            break;
        case kMounted:
            Part(*m, engine::make_standin_horse(), wood, At({0, 0, 0}));
            Part(*m, engine::make_standin_soldier_low(look), color, At({0, 1.0f, -0.1f}));
            break;
        case kCamp:
            for (int i = 0; i < 3; ++i) {
                // The three tents stand at x -1.4, 0 and 1.4, with the middle one 1.2 off the
                // line. Half their height of 1 puts their floors at y 0.
                const engine::Vec3 at{static_cast<float>(i - 1) * 1.4f, 0.5f,
                                      static_cast<float>(i % 2) * 1.2f};
                Part(*m, engine::make_box({1.1f, 1.0f, 1.4f}), canvas, At(at, 30.0f * static_cast<float>(i)));
            }
            Part(*m, engine::make_box({0.5f, 0.2f, 0.5f}), wood, At({0, 0.1f, -1.2f}));
            break;
        case kShip:
            Part(*m, engine::make_box({1.2f, 0.6f, 3.6f}), wood, At({0, 0.3f, 0}));
            // The mast spans 0.6 to 3.0, starting exactly on top of the hull.
            Part(*m, engine::make_box({0.12f, 2.4f, 0.12f}), wood, At({0, 1.8f, 0}));
            Part(*m, engine::make_box({1.6f, 1.3f, 0.06f}), color, At({0, 2.0f, 0.1f}));
            break;
        case kTarget:  // a pennant on a pole over a flat base, where the player's army is sent
            Part(*m, engine::make_box({0.9f, 0.1f, 0.9f}), color, At({0, 0.05f, 0}, 45));
            Part(*m, engine::make_box({0.08f, 1.6f, 0.08f}), wood, At({0, 0.8f, 0}));
            // Shifted by half its width, the pennant flies to one side of the pole, between
            // heights 1.15 and 1.55, just under the pole's top at 1.6.
            Part(*m, engine::make_box({0.7f, 0.4f, 0.04f}), color, At({0.35f, 1.35f, 0}));
            break;
        default:
            engine::log("GlobalMapIconLook on \"" + object().path() + "\": no icon kind " +
                        std::to_string(kind));
            // Returning here skips the renderer, so an unknown kind draws nothing.
            return;
    }
    for (engine::Vec3& p : m->positions) {
        // Scaling about the object's origin at ground level keeps the icon standing on the ground
        // at any size.
        p *= size;
    }
    m->recalculate_normals();
    m->name = "global_map_icon";
    auto& renderer = object().add_component<engine::MeshRenderer>();
    renderer.mesh = m;
    renderer.cast_shadows = false;
    renderer.set_shared_material(WhiteMaterial());
}
