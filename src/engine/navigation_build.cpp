// Navigation geometry and the voxelisation of a tiled build: triangles from boxes,
// height grids and files, then one Recast layer set per tile, tiles spread over threads.
#include <DetourCommon.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/log.h"
#include "engine/navigation_internal.h"

namespace engine {

namespace {

// The point goes in with w = 1, so the translation of the matrix applies as well as its rotation
// and scale; the resulting w is dropped without a divide.
Vec3 moved(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1));
}

// A negative determinant of the upper 3x3 means the transform turns space inside out: a scale of
// (-1, 1, 1) gives -1, while two negative axes cancel to +1. Callers use it to swap two corners,
// since a mirrored triangle would otherwise face the wrong way.
bool mirrors(const Mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0;
}

// An unknown area becomes kNotWalkable rather than an error, which also keeps the narrowing to
// int8 in add_face lossless.
int checked_area(int area) {
    return (area >= kNotWalkable && area < kNavAreaCount) ? area : kNotWalkable;
}

}  // namespace

// Vertices are stored as flat x, y, z floats, so the index is a third of the array length: after
// the first vertex the size is 3 and the result is 0.
int NavGeometry::add_vertex(Vec3 v) {
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return static_cast<int>(vertices_.size() / 3) - 1;
}

// Keeps two arrays in step: triangle t owns indices t*3 to t*3+2 and areas_[t]. The corner numbers
// are taken as they come, so callers must pass ones that already exist. Corner order matters,
// because build_layers reads the facing from it.
void NavGeometry::add_face(int a, int b, int c, int area) {
    indices_.insert(indices_.end(), {a, b, c});
    areas_.push_back(static_cast<std::int8_t>(checked_area(area)));
}

void NavGeometry::add_triangles(std::span<const Vec3> vertices, std::span<const int> indices, int area,
                                const Mat4& to_world) {
    // Taken before any vertex is added, so that local numbers can be shifted: with 8 vertices
    // already stored, local index 0 becomes 8.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (Vec3 v : vertices) {
        add_vertex(moved(to_world, v));
    }
    const bool flip = mirrors(to_world);
    const int n = static_cast<int>(vertices.size());
    // One or two indices left over at the end are ignored. A triangle with an index out of range
    // is skipped alone and the rest still go in.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            continue;
        }
        if (flip) {
            std::swap(b, c);
        }
        add_face(base + a, base + b, base + c, area);
    }
}

// Needs at least one corner. Points are flattened to (x, z), so the y of an outline point is world
// z. Corners that are flat in height, or that fall on one line or point from above, store nothing;
// every stored volume therefore has three or more outline points and top above bottom.
void NavGeometry::add_volume(std::span<const Vec3> corners) {
    // The outline is the convex hull of the corners seen from above (monotone chain).
    std::vector<Vec2> pts;
    Volume v;
    v.bottom = corners[0].y;
    v.top = corners[0].y;
    for (Vec3 c : corners) {
        pts.emplace_back(c.x, c.z);
        v.bottom = std::min(v.bottom, c.y);
        v.top = std::max(v.top, c.y);
    }
    // The chain below walks the points in this order; ties on x must be settled by z for equal
    // points to end up side by side.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Twice the signed area of o, a, b. Zero means they lie in line, and the loops drop the middle
    // point on zero too: (0,0), (1,0), (2,0) loses (1,0). That also removes duplicates, such as
    // the top and bottom corners of an upright box, which share x and z.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) {
            --k;
        }
        hull[k++] = pts[i];
    }
    // The way back starts at the last but one point, as the last is already on the hull. The lower
    // limit of k + 1 stops this pass from popping points of the first chain.
    for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) {
            --k;
        }
        hull[k++] = pts[i - 1];
    }
    // The second chain ends on the point the first began with, so that repeated entry is cut off.
    // Points all in one line leave two entries here and fail the next test.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() >= 3 && v.top > v.bottom) {
        v.outline = std::move(hull);
        volumes_.push_back(std::move(v));
    }
}

// Adds eight vertices and twelve triangles, and also a solid volume when the box stands upright.
// The faces give the surfaces to rasterise; build_tile uses the volume to clear what lies inside.
void NavGeometry::add_box(Vec3 center, Vec3 size, int area, const Mat4& to_world) {
    const Vec3 h = size * 0.5f;
    int corner[8];
    Vec3 world[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 is thus +x, -y, +z, and kFaces relies on this numbering.
        Vec3 local = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        world[i] = moved(to_world, local);
        corner[i] = add_vertex(world[i]);
    }
    // A volume is an upright prism: it fits a box with an edge standing straight up. A
    // tilted box (a ramp, a shelving sea floor) would swallow its own sloping top, so
    // it is kept to its faces.
    const auto upright = [&](int a, int b) {
        const Vec3 edge = world[b] - world[a];
        const float len = glm::length(edge);
        // The edge may point up or down, and 0.9995 lets it lean by about 1.8 degrees, which
        // absorbs rounding in the transform.
        return len > 0 && std::abs(edge.y) > len * 0.9995f;
    };
    // Corners 1, 2 and 4 are the neighbours of corner 0 along local x, y and z. All three are
    // tried because a box rolled by 90 degrees stands on another axis.
    if (upright(0, 1) || upright(0, 2) || upright(0, 4)) {
        add_volume(world);
    }
    const Vec3 mid = moved(to_world, center);
    // Each face as four corner numbers round its rim; its winding is fixed below.
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    auto at = [this](int v) { return Vec3(vertices_[v * 3], vertices_[v * 3 + 1], vertices_[v * 3 + 2]); };
    for (const auto& f : kFaces) {
        int q[4] = {corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]};
        Vec3 face_mid = (at(q[0]) + at(q[1]) + at(q[2]) + at(q[3])) * 0.25f;
        Vec3 normal = glm::cross(at(q[1]) - at(q[0]), at(q[2]) - at(q[0]));
        // A normal pointing towards the middle of the box means the face is wound inwards.
        // Swapping the second and fourth corner reverses the rim but keeps the first and third, so
        // the diagonal of the two triangles stays. Being measured after the transform, this covers
        // mirroring without a call to mirrors.
        if (glm::dot(normal, face_mid - mid) < 0) {
            std::swap(q[1], q[3]);
        }
        add_face(q[0], q[1], q[2], area);
        add_face(q[0], q[2], q[3], area);
    }
}

// Heights are stored row by row along x, and spacing.y is the step along z. A grid too small for
// one cell, or with the wrong number of heights, returns false before anything is added.
bool NavGeometry::add_heightfield(const NavHeightfield& field, const Mat4& to_world) {
    const int cols = field.columns, rows = field.rows;
    if (cols < 2 || rows < 2 || field.heights.size() != static_cast<std::size_t>(cols) * rows) {
        return false;
    }
    const int base = static_cast<int>(vertices_.size() / 3);
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < cols; ++x) {
            Vec3 p =
                field.origin + Vec3(x * field.spacing.x, field.heights[z * cols + x], z * field.spacing.y);
            add_vertex(moved(to_world, p));
        }
    }
    // Up-facing in the grid's own frame; a mirroring transform turns the winding over.
    const bool flip = mirrors(to_world) != (field.spacing.x * field.spacing.y < 0);
    for (int z = 0; z + 1 < rows; ++z) {
        for (int x = 0; x + 1 < cols; ++x) {
            // With base 0 and 3 columns, the cell at x = 1, z = 0 has v00 = 1, v10 = 2, v01 = 4
            // and v11 = 5. Both triangles share the diagonal from v00 to v11.
            int v00 = base + z * cols + x, v10 = v00 + 1, v01 = v00 + cols, v11 = v01 + 1;
            if (flip) {
                add_face(v00, v11, v01, field.area);
                add_face(v00, v10, v11, field.area);
            } else {
                add_face(v00, v01, v11, field.area);
                add_face(v00, v11, v10, field.area);
            }
        }
    }
    return true;
}

// Flattens each mesh's index triples for add_triangles and hands the rest to the matching add
// method. The result of add_heightfield is not looked at, so a refused grid is passed over in
// silence; load_nav_geometry filters and reports such grids beforehand.
void NavGeometry::add_file(const NavGeometryFile& file, const Mat4& to_world) {
    for (const auto& m : file.meshes) {
        std::vector<int> idx;
        idx.reserve(m.triangles.size() * 3);
        for (const auto& t : m.triangles) {
            idx.insert(idx.end(), t.begin(), t.end());
        }
        add_triangles(m.vertices, idx, m.area, to_world);
    }
    for (const auto& h : file.heightfields) {
        add_heightfield(h, to_world);
    }
    for (const auto& b : file.boxes) {
        add_box(b.center, b.size, b.area,
                to_world * glm::mat4_cast(euler(b.rotation.x, b.rotation.y, b.rotation.z)));
    }
}

// Copies triangles with their areas, shifting indices by the vertices already here. It reads the
// arrays of other while its own grow, so other must be a different object.
void NavGeometry::append(const NavGeometry& other, const Mat4& to_world) {
    const int base = static_cast<int>(vertices_.size() / 3);
    const auto& v = other.vertices_;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        add_vertex(moved(to_world, Vec3(v[i], v[i + 1], v[i + 2])));
    }
    const bool flip = mirrors(to_world);
    for (std::size_t t = 0; t < other.areas_.size(); ++t) {
        int a = other.indices_[t * 3], b = other.indices_[t * 3 + 1], c = other.indices_[t * 3 + 2];
        if (flip) {
            std::swap(b, c);
        }
        add_face(base + a, base + b, base + c, other.areas_[t]);
    }
    // Volumes can't be copied as they are, since outline, bottom and top are in world space. Each
    // outline point becomes a bottom and a top point, both are transformed, and add_volume works
    // out the hull and height range again.
    for (const Volume& vol : other.volumes_) {
        std::vector<Vec3> corners;
        for (Vec2 p : vol.outline) {
            corners.push_back(moved(to_world, Vec3(p.x, vol.bottom, p.y)));
            corners.push_back(moved(to_world, Vec3(p.x, vol.top, p.y)));
        }
        add_volume(corners);
    }
}

// Counts every stored vertex, even one that no triangle uses. Without vertices both corners are
// zero, which can't be told from a single point at the origin; build_layers tests for empty
// geometry first.
std::pair<Vec3, Vec3> NavGeometry::bounds() const {
    if (vertices_.empty()) {
        return {Vec3(0), Vec3(0)};
    }
    Vec3 lo(vertices_[0], vertices_[1], vertices_[2]), hi = lo;
    for (std::size_t i = 3; i < vertices_.size(); i += 3) {
        Vec3 v(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo, hi};
}

// Returns nullopt only when the JSON can't be read. A faulty entry is reported and left out while
// the rest loads, so a caller that wants a strict load has to look at the report; the geometry may
// even come back empty.
std::optional<NavGeometry> load_nav_geometry(const std::filesystem::path& file, FieldReport& report,
                                             const Mat4& to_world) {
    report.set_file(file.string());
    auto json = read_json_file(file, report);
    if (!json) {
        return std::nullopt;
    }
    NavGeometryFile data;
    read_record(*json, data, report);
    // True means the entry is bad, and has been reported, so the caller must drop it. Without this
    // test add_face would quietly turn the area into a not walkable one.
    auto bad_area = [&](const std::string& where, int area) {
        if (area >= kNotWalkable && area < kNavAreaCount) {
            return false;
        }
        report.add(where + ".area", "area " + std::to_string(area) + " outside -1..15");
        return true;
    };
    NavGeometryFile kept;
    for (std::size_t i = 0; i < data.meshes.size(); ++i) {
        auto m = data.meshes[i];
        std::string where = "meshes[" + std::to_string(i) + "]";
        if (bad_area(where, m.area)) {
            continue;
        }
        const int n = static_cast<int>(m.vertices.size());
        std::vector<std::array<int, 3>> good;
        for (std::size_t t = 0; t < m.triangles.size(); ++t) {
            const auto& tri = m.triangles[t];
            // Only the offending triangle is dropped. In a mesh of 4 vertices an index of 4 is
            // reported as outside 0..3, under the triangle's position in the file rather than
            // among those kept.
            if (std::any_of(tri.begin(), tri.end(), [n](int k) { return k < 0 || k >= n; })) {
                report.add(where + ".triangles[" + std::to_string(t) + "]",
                           "index outside 0.." + std::to_string(n - 1));
                continue;
            }
            good.push_back(tri);
        }
        m.triangles = std::move(good);
        kept.meshes.push_back(std::move(m));
    }
    for (std::size_t i = 0; i < data.heightfields.size(); ++i) {
        const auto& h = data.heightfields[i];
        std::string where = "heightfields[" + std::to_string(i) + "]";
        if (bad_area(where, h.area)) {
            continue;
        }
        // The same conditions as in add_heightfield, checked here so that a refused grid leaves a
        // line in the report.
        if (h.columns < 2 || h.rows < 2 || h.heights.size() != static_cast<std::size_t>(h.columns) * h.rows) {
            report.add(where, "needs at least 2 columns and 2 rows and columns x rows heights");
            continue;
        }
        kept.heightfields.push_back(h);
    }
    for (std::size_t i = 0; i < data.boxes.size(); ++i) {
        if (!bad_area("boxes[" + std::to_string(i) + "]", data.boxes[i].area)) {
            kept.boxes.push_back(data.boxes[i]);
        }
    }
    NavGeometry out;
    out.add_file(kept, to_world);
    return out;
}

namespace nav_detail {

// The order counts: cell_height falls back on the finished cell_size, and the limit on tile_size
// needs radius and cell_size settled. A radius of 0.5 with no cell sizes given yields cells of
// 0.25 by 0.125, a border of 2 + 3 = 5 cells and a tile_size of at most 245.
NavBuildSettings resolve(const NavBuildSettings& in) {
    NavBuildSettings s = in;
    s.agent_radius = std::max(0.0f, s.agent_radius);
    s.agent_height = std::max(0.1f, s.agent_height);
    s.agent_climb = std::max(0.0f, s.agent_climb);
    s.agent_slope = std::clamp(s.agent_slope, 0.0f, 89.0f);
    if (s.cell_size <= 0) {
        s.cell_size = s.agent_radius > 0 ? s.agent_radius * 0.5f : 0.1f;
    }
    s.cell_size = std::max(0.02f, s.cell_size);
    if (s.cell_height <= 0) {
        s.cell_height = s.cell_size * 0.5f;
    }
    s.cell_height = std::max(0.01f, s.cell_height);
    // A stored layer is at most 255 cells wide, borders included.
    s.tile_size = std::clamp(s.tile_size, 8, 255 - 2 * border_cells(s));
    // Counts, budgets, rates and distances come from scene data: out of range,
    // they are held to the nearest sound value, with one line naming them.
    std::string clamped;
    auto hold = [&clamped](const char* name, auto& value, auto lo, auto hi) {
        auto held = value;
        if (!(held >= lo)) {  // NaN too
            held = lo;
        } else if (held > hi) {
            held = hi;
        }
        // A NaN differs from everything, so it too is replaced and named in the log. A
        // build_threads of 500 appears as "build_threads 500 -> 256".
        if (held != value) {
            clamped += std::string(clamped.empty() ? "" : ", ") + name + " " + std::to_string(value) + " -> " +
                       std::to_string(held);
            value = held;
        }
    };
    hold("max_obstacles", s.max_obstacles, 1, 65535);
    hold("max_agents", s.max_agents, 1, 16384);
    hold("path_budget", s.path_budget, 1, 4096);
    // Zero stays allowed because build_layers reads it as one thread per hardware thread; it also
    // applies a lower cap of its own.
    hold("build_threads", s.build_threads, 0, 256);
    hold("far_distance", s.far_distance, 0.0f, 100000.0f);
    hold("far_interval", s.far_interval, 1, 30);
    if (!clamped.empty()) {
        log("navigation settings: " + clamped);
    }
    return s;
}

// A radius of 0.6 with cells of 0.25 gives 2.4, rounded up to 3, plus 3: 6 cells on each side. The
// tile_size limit, the tile grid and the sorting of triangles into tiles all use this number and
// must agree on it. cell_size must already be above zero.
int border_cells(const NavBuildSettings& s) {
    return static_cast<int>(std::ceil(s.agent_radius / s.cell_size)) + 3;
}

namespace {

// What all worker threads share, read only. It holds mostly references to locals of build_layers,
// so it must not outlive that call. Both bucket lists are indexed by tz * tiles_x + tx.
struct TileJob {
    const NavBuildSettings& s;
    const NavGeometry& geometry;
    const std::vector<unsigned char>& areas;  // Recast area per triangle
    const std::vector<std::vector<int>>& buckets;
    const std::vector<std::vector<int>>& volume_buckets;
    Vec3 origin;
    Vec3 bmax;
    int tiles_x;
};

// Voxelises one tile into its layers.
void build_tile(const TileJob& job, int tx, int tz, rcContext& ctx, std::vector<BuiltLayer>& out) {
    const auto& tris = job.buckets[tz * job.tiles_x + tx];
    if (tris.empty()) {
        return;
    }
    const NavBuildSettings& s = job.s;
    const float cs = s.cell_size, ch = s.cell_height;
    const int border = border_cells(s);
    // Rounding goes against the agent: height and radius up, climb down. With ch = 0.25, a height
    // of 1.8 needs 8 cells and a climb of 0.4 allows only 1.
    const int walkable_height = static_cast<int>(std::ceil(s.agent_height / ch));
    const int walkable_climb = static_cast<int>(std::floor(s.agent_climb / ch));
    const int walkable_radius = static_cast<int>(std::ceil(s.agent_radius / cs));
    const float tile_world = s.tile_size * cs;
    const int cells = s.tile_size + 2 * border;

    // The grid starts a border before the tile and ends a border after it, so that filters and
    // erosion at the edge see the neighbouring ground. With tile_size 32 and border 5 it is 42
    // cells wide, and tile 1 starts at cell 27.
    float bmin[3] = {job.origin.x + tx * tile_world - border * cs, job.origin.y,
                     job.origin.z + tz * tile_world - border * cs};
    float bmax[3] = {bmin[0] + cells * cs, job.bmax.y, bmin[2] + cells * cs};

    std::vector<int> idx;
    std::vector<unsigned char> areas;
    idx.reserve(tris.size() * 3);
    areas.reserve(tris.size());
    const auto& all = job.geometry.indices();
    // Only indices and areas are picked out. The whole vertex array is passed to Recast, so the
    // indices need no renumbering.
    for (int t : tris) {
        idx.insert(idx.end(), {all[t * 3], all[t * 3 + 1], all[t * 3 + 2]});
        areas.push_back(job.areas[t]);
    }

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    const auto& verts = job.geometry.vertices();
    bool ok = solid && chf && lset && rcCreateHeightfield(&ctx, *solid, cells, cells, bmin, bmax, cs, ch) &&
              rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), idx.data(),
                                   areas.data(), static_cast<int>(areas.size()), *solid, walkable_climb);
    if (ok) {
        // This filter can make spans walkable again, so it has to run before the two that take
        // walkability away; after them it could undo their work.
        rcFilterLowHangingWalkableObstacles(&ctx, walkable_climb, *solid);
        rcFilterLedgeSpans(&ctx, walkable_height, walkable_climb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, walkable_height, *solid);
        ok = rcBuildCompactHeightfield(&ctx, walkable_height, walkable_climb, *solid, *chf);
    }
    if (ok) {
        // Inside a box nothing is walkable; its own top (one cell up) stays.
        for (int vi : job.volume_buckets[tz * job.tiles_x + tx]) {
            const auto& vol = job.geometry.volumes()[vi];
            std::vector<float> outline;
            for (Vec2 p : vol.outline) {
                outline.insert(outline.end(), {p.x, vol.bottom, p.y});
            }
            // For a box from 0 to 2 with ch = 0.25, floors up to 1.75 are cleared and the one at 2
            // stays. This must come before the erosion, which then keeps the agent radius away
            // from the cleared space too.
            rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(vol.outline.size()), vol.bottom,
                                 vol.top - ch, RC_NULL_AREA, *chf);
        }
        ok = rcErodeWalkableArea(&ctx, walkable_radius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, border, walkable_height, *lset);
    }
    if (ok) {
        RawLayerCodec codec;
        for (int i = 0; i < lset->nlayers; ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            // The tile cache calls its second grid axis y; here that is world z. Together with the
            // layer number it tells apart floors stacked in one tile.
            header.ty = tz;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            // The casts to a byte fit because resolve keeps the tile with both borders within 255
            // cells.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            BuiltLayer built{tx, tz, nullptr, 0};
            // Detour allocates built.data, and ownership passes on with the BuiltLayer; the frees
            // below don't touch it. A layer that fails here is left out on its own.
            if (dtStatusSucceed(dtBuildTileCacheLayer(&codec, &header, layer.heights, layer.areas, layer.cons,
                                                      &built.data, &built.size))) {
                out.push_back(built);
            }
        }
    }
    // Reached from every path after the allocations, including failed ones; the Recast free
    // functions accept null.
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(solid);
}

}  // namespace

// Expects settings that have been through resolve, since it divides by cell_size and tile_size.
// Returns nullopt only for empty geometry.
std::optional<BuildOutput> build_layers(const NavGeometry& geometry, const NavBuildSettings& s) {
    if (geometry.empty()) {
        return std::nullopt;
    }
    auto [lo, hi] = geometry.bounds();
    BuildOutput out;
    out.origin = lo;
    out.bmax = hi + Vec3(0, s.agent_height, 0);  // headroom above the highest floor
    const float cs = s.cell_size;
    const float tile_world = s.tile_size * cs;
    // At least one cell, so geometry with no extent along an axis still gets a tile. An extent of
    // 10.1 with cells of 0.25 gives 41 cells, and with tile_size 32 that rounds up to 2 tiles.
    const int cells_x = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cs)));
    const int cells_z = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / cs)));
    out.tiles_x = (cells_x + s.tile_size - 1) / s.tile_size;
    out.tiles_z = (cells_z + s.tile_size - 1) / s.tile_size;

    // Walkable where the area allows and the slope is gentle enough.
    const auto& v = geometry.vertices();
    const auto& idx = geometry.indices();
    const int ntris = geometry.triangle_count();
    const float walkable_y = std::cos(s.agent_slope * kDeg2Rad);
    std::vector<unsigned char> areas(ntris, 0);
    for (int t = 0; t < ntris; ++t) {
        const float* a = &v[idx[t * 3] * 3];
        const float* b = &v[idx[t * 3 + 1] * 3];
        const float* c = &v[idx[t * 3 + 2] * 3];
        Vec3 n = glm::cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                            Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        float len = glm::length(n);
        // For a slope limit of 45 degrees walkable_y is about 0.707: a 30 degree face (0.866)
        // passes and a 60 degree one (0.5) doesn't. Faces that look down have a negative n.y and
        // fail, and zero-area triangles are kept from the division. Rejected triangles keep area 0
        // but are still rasterised, so they block.
        if (len > 0 && n.y / len > walkable_y) {
            areas[t] = nav_detail::recast_area(geometry.areas()[t]);
        }
    }

    // Each triangle goes to every tile whose bordered bounds it may touch.
    const float reach = border_cells(s) * cs;
    std::vector<std::vector<int>> buckets(static_cast<std::size_t>(out.tiles_x) * out.tiles_z);
    for (int t = 0; t < ntris; ++t) {
        float minx = v[idx[t * 3] * 3], maxx = minx, minz = v[idx[t * 3] * 3 + 2], maxz = minz;
        for (int k = 1; k < 3; ++k) {
            minx = std::min(minx, v[idx[t * 3 + k] * 3]);
            maxx = std::max(maxx, v[idx[t * 3 + k] * 3]);
            minz = std::min(minz, v[idx[t * 3 + k] * 3 + 2]);
            maxz = std::max(maxz, v[idx[t * 3 + k] * 3 + 2]);
        }
        // With tiles 8 wide and a reach of 1.25, a triangle from x = 7 to 7.5 runs from floor(5.75
        // / 8) = 0 to floor(8.75 / 8) = 1 and lands in both tiles. The clamps hold the widened
        // range inside the grid.
        int x0 = std::max(0, static_cast<int>(std::floor((minx - lo.x - reach) / tile_world)));
        int x1 = std::min(out.tiles_x - 1, static_cast<int>(std::floor((maxx - lo.x + reach) / tile_world)));
        int z0 = std::max(0, static_cast<int>(std::floor((minz - lo.z - reach) / tile_world)));
        int z1 = std::min(out.tiles_z - 1, static_cast<int>(std::floor((maxz - lo.z + reach) / tile_world)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                buckets[z * out.tiles_x + x].push_back(t);
            }
        }
    }

    std::vector<std::vector<int>> volume_buckets(buckets.size());
    for (std::size_t vi = 0; vi < geometry.volumes().size(); ++vi) {
        const auto& vol = geometry.volumes()[vi];
        // Safe to read the first point, as add_volume stores no outline with fewer than three. The
        // y of these points is world z, hence lo.z further down.
        Vec2 lo2 = vol.outline[0], hi2 = lo2;
        for (Vec2 p : vol.outline) {
            lo2 = glm::min(lo2, p);
            hi2 = glm::max(hi2, p);
        }
        int x0 = std::max(0, static_cast<int>(std::floor((lo2.x - lo.x - reach) / tile_world)));
        int x1 = std::min(out.tiles_x - 1, static_cast<int>(std::floor((hi2.x - lo.x + reach) / tile_world)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo2.y - lo.z - reach) / tile_world)));
        int z1 = std::min(out.tiles_z - 1, static_cast<int>(std::floor((hi2.y - lo.z + reach) / tile_world)));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                volume_buckets[z * out.tiles_x + x].push_back(static_cast<int>(vi));
            }
        }
    }

    TileJob job{s, geometry, areas, buckets, volume_buckets, out.origin, out.bmax, out.tiles_x};
    const int tile_count = out.tiles_x * out.tiles_z;
    // One slot per tile, sized before the threads start: each thread writes only to the slot of
    // the tile it drew, so no lock is needed.
    std::vector<std::vector<BuiltLayer>> per_tile(tile_count);
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        // The atomic counter hands out each tile once, and quick threads simply take more. With 5
        // tiles along x, number 12 is tile (2, 2).
        for (int i = next++; i < tile_count; i = next++) {
            build_tile(job, i % out.tiles_x, i / out.tiles_x, ctx, per_tile[i]);
        }
    };
    int threads =
        s.build_threads > 0 ? s.build_threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when it doesn't know, which is raised to 1 here. No more
    // threads start than there are tiles, and never more than 16.
    threads = std::clamp(threads, 1, std::min(16, tile_count));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    // All threads must be done before per_tile is read and before the locals they refer to go
    // away.
    for (auto& t : pool) {
        t.join();
    }
    for (auto& layers : per_tile) {
        // Joined in tile order, so the order of layers doesn't depend on which thread finished
        // first. Only the data pointers are copied; the caller of build_layers ends up owning the
        // buffers.
        out.layers.insert(out.layers.end(), layers.begin(), layers.end());
    }
    return out;
}

// Stores the bytes unchanged, so the compressed size equals the input size. If the target is too
// small it fails without writing anything, the size included.
dtStatus RawLayerCodec::compress(const unsigned char* buffer, const int buffer_size,
                                 unsigned char* compressed, const int max_compressed_size,
                                 int* compressed_size) {
    if (buffer_size > max_compressed_size) {
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    }
    std::memcpy(compressed, buffer, buffer_size);
    *compressed_size = buffer_size;
    return DT_SUCCESS;
}

// The counterpart of compress: a plain copy back, with the same refusal when the buffer is too
// small.
dtStatus RawLayerCodec::decompress(const unsigned char* compressed, const int compressed_size,
                                   unsigned char* buffer, const int max_buffer_size, int* buffer_size) {
    if (compressed_size > max_buffer_size) {
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, compressed, compressed_size);
    *buffer_size = compressed_size;
    return DT_SUCCESS;
}

}  // namespace nav_detail

}  // namespace engine
