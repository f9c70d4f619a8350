// Reading the map ground for its look from the landscape's colliders.
#include "campaign/sc_global_map_ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

// The ground tags of the landscape kinds, in kind order (as the controller reads them).
constexpr std::array<std::string_view, 11> kLandscapeTags = {"ls_g",    "ls_s",    "ls_d",    "ls_em_g",
                                                             "ls_em_s", "ls_em_d", "ls_m_g",  "ls_m_s",
                                                             "ls_m_d",  "ls_g2",   "ls_em_g2"};

}  // namespace

// Turns the landscape's colliders into plain arrays: one height and one landscape kind per sample,
// both indexed z * nx + x. Heights come from the collider, or from its sample file when the
// collider's own count does not match. The kinds are then stamped over the grid from the tagged
// boxes. On false, out may already be partly filled, so the caller must test the result before
// using it.
bool ReadGlobalMapGround(engine::GameObject& point, GlobalMapGround& out) {
    auto* collider = point.get_component_in_children<engine::TerrainCollider>(true);
    if (!collider) {
        engine::log("sc_global_map_look: the map under \"" + point.path() +
                    "\" has no height field; no look built");
        return false;
    }
    engine::GameObject& ground = collider->object();
    // The tagged boxes are searched for below the field's parent, so boxes beside the field are
    // found as well as those under it.
    engine::GameObject* map = ground.parent() ? ground.parent() : &point;
    out.map = map->handle();
    out.nx = collider->resolution_x();
    out.nz = collider->resolution_z();
    out.size = collider->size();
    out.origin = ground.transform().position();
    // Fewer than two samples along an axis count as no field, which also keeps the divisions by nx
    // - 1 and nz - 1 below from dividing by zero.
    const std::size_t count = out.nx >= 2 && out.nz >= 2 ? static_cast<std::size_t>(out.nx) * out.nz : 0;
    out.heights = collider->heights();
    if (out.heights.size() != count) {
        // A large field names a file of 16-bit samples instead.
        const std::string file = engine::write_record(*collider).value("heights_file", std::string());
        std::ifstream in(ground.engine().content_path(file), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened gives no bytes and fails the size test.
        const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        if (raw.size() == count * 2) {
            out.heights.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // The low byte comes first: bytes 0xFF, 0x7F make 32767, about 0.5 of the full
                // height.
                out.heights[i] = static_cast<float>(raw[2 * i] | (raw[2 * i + 1] << 8)) / 65535.0f;
            }
        }
    }
    if (count == 0 || out.heights.size() != count) {
        engine::log("sc_global_map_look: the height field of \"" + ground.path() +
                    "\" could not be read; no ground drawn");
        return false;
    }
    // Five samples across 100 units have four gaps, so they stand 25 apart.
    const float dx = out.size.x / static_cast<float>(out.nx - 1);
    const float dz = out.size.z / static_cast<float>(out.nz - 1);
    out.kind.assign(count, -1);
    for (engine::BoxCollider* box : map->get_components_in_children<engine::BoxCollider>(true)) {
        const auto tag = std::find(kLandscapeTags.begin(), kLandscapeTags.end(), box->object().tag());
        if (tag == kLandscapeTags.end()) {
            continue;
        }
        const auto k = static_cast<signed char>(tag - kLandscapeTags.begin());
        const engine::Vec3 c = box->object().transform().position() - out.origin;
        const engine::Vec3 half = box->size() * box->object().transform().lossy_scale() * 0.5f;
        // Rounding inwards marks only samples inside the box: with a spacing of 25, a box from 20
        // to 80 covers samples 1 to 3. A box wholly off the field ends with its first index above
        // its last, and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::ceil((c.x - half.x) / dx)));
        const int x1 = std::min(out.nx - 1, static_cast<int>(std::floor((c.x + half.x) / dx)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((c.z - half.z) / dz)));
        const int z1 = std::min(out.nz - 1, static_cast<int>(std::floor((c.z + half.z) / dz)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                // Where boxes overlap, the one visited last decides the kind.
                out.kind[static_cast<std::size_t>(z) * out.nx + x] = k;
            }
        }
    }
    return true;
}
