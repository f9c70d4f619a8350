// Mesh building, bounds and the OBJ reader.
#include "engine/mesh.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace engine {

// Numbers are distinct across the whole process and start at 1, so 0 is never given out. The
// counter is atomic, so threads may call this at the same time.
std::uint64_t next_mesh_version() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void Bounds::encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// Reads only the upper three rows of m, so it suits moves, turns and scales but not a projection.
// The result encloses the transformed box, not the shape within: a cube of side 1 turned 45
// degrees about y gives about 1.41 in x and z.
Bounds Bounds::transformed(const Mat4& m) const {
    // A corner's coordinate k is (m0k x + m1k y) + (m2k z + m3k), as a matrix carries a
    // point; rounded sums only grow with their terms, so the least of the eight corners
    // takes the least product of each axis, and the box comes out to the bit as from
    // carrying all eight corners, in a fraction of the work.
    Bounds out;
    for (int k = 0; k < 3; ++k) {
        float lo[3], hi[3];
        for (int j = 0; j < 3; ++j) {
            const float a = m[j][k] * min[j];
            const float b = m[j][k] * max[j];
            // A negative factor swaps the ends: with m[j][k] = -2, min 1 and max 3 the products
            // are -2 and -6, so lo takes the -6 from max and hi the -2 from min.
            lo[j] = b < a ? b : a;
            hi[j] = a < b ? b : a;
        }
        out.min[k] = (lo[0] + lo[1]) + (lo[2] + m[3][k]);
        out.max[k] = (hi[0] + hi[1]) + (hi[2] + m[3][k]);
    }
    return out;
}

Bounds Mesh::bounds() const {
    // The cached box stands while version, position buffer and vertex count all match. Added
    // vertices show in the count, but one moved in place alters neither count nor buffer, so only
    // a new version_ makes the box be worked out again.
    if (bounds_version_ == version_ && bounds_data_ == positions.data() &&
        bounds_count_ == positions.size()) {
        return bounds_;
    }
    Bounds b;
    if (!positions.empty()) {
        b.min = b.max = positions[0];
        for (const Vec3& p : positions) {
            b.encapsulate(p);
        }
    }
    bounds_ = b;
    bounds_version_ = version_;
    bounds_data_ = positions.data();
    bounds_count_ = positions.size();
    return b;
}

// Each triangle adds its normal to its three corners, and the sums are then scaled to length 1.
// The cross product keeps its own length, twice the triangle's area, so large faces weigh more
// than slivers. Corners at one place with different indices are not smoothed together.
void Mesh::recalculate_normals() {
    normals.assign(positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) {
            continue;
        }
        // Left-handed, clockwise front faces: (b - a) × (c - a) points outwards.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex in no triangle, or only in ones without area, has a zero sum and gets straight
        // up instead of a division by zero.
        n = len > 0 ? n / len : Vec3(0, 1, 0);
    }
    mark_changed();
}

// Adds a transformed copy of other after this mesh's own data. Colours or texture coordinates that
// only one side has are filled in for the other, because valid() wants such a list empty or as
// long as positions. A bone of 0 or more replaces other's own for the added vertices.
void Mesh::append(const Mesh& other, const Mat4& m, int bone) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, (1, 1,
    // 0) goes to (0.5, 1, 0) before normalising, where m itself would give (2, 1, 0). The 3x3 part
    // of m must be invertible.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const bool had_colors = !colors.empty() || !other.colors.empty();
    if (had_colors && colors.size() < positions.size()) {
        colors.resize(positions.size(), Color::white());
    }
    if (!uvs.empty() || !other.uvs.empty()) {
        uvs.resize(positions.size(), Vec2(0));
    }
    if (!bones.empty() || bone >= 0 || !other.bones.empty()) {
        bones.resize(positions.size(), -1);
    }
    if (normals.size() < positions.size()) {
        normals.resize(positions.size(), Vec3(0, 1, 0));
    }
    for (int i = 0; i < other.vertex_count(); ++i) {
        positions.push_back(Vec3(m * Vec4(other.positions[i], 1)));
        normals.push_back(i < static_cast<int>(other.normals.size()) ? glm::normalize(nm * other.normals[i])
                                                                     : Vec3(0, 1, 0));
        if (!uvs.empty() || !other.uvs.empty()) {
            uvs.push_back(i < static_cast<int>(other.uvs.size()) ? other.uvs[i] : Vec2(0));
        }
        if (had_colors) {
            colors.push_back(i < static_cast<int>(other.colors.size()) ? other.colors[i] : Color::white());
        }
        if (!bones.empty() || bone >= 0) {
            bones.push_back(bone >= 0 ? bone
                                      : (i < static_cast<int>(other.bones.size()) ? other.bones[i] : -1));
        }
    }
    const auto first = static_cast<std::uint32_t>(indices.size());
    for (std::uint32_t idx : other.indices) {
        indices.push_back(base + idx);
    }
    if (!submeshes.empty() || !other.submeshes.empty()) {
        // Triangles stored here without submeshes would belong to no run once other brings some,
        // so they first get one with an empty material. With 12 indices here and a run of 6 in
        // other, the runs are {0, 12} and {12, 6}.
        if (submeshes.empty() && first > 0) {
            submeshes.push_back({0, first, ""});
        }
        if (other.submeshes.empty()) {
            submeshes.push_back({first, static_cast<std::uint32_t>(other.indices.size()), ""});
        }
        for (const SubMesh& sub : other.submeshes) {
            submeshes.push_back({first + sub.first_index, sub.index_count, sub.material});
        }
    }
    mark_changed();
}

bool Mesh::valid(std::string* why) const {
    auto fail = [&](const std::string& w) {
        if (why) {
            *why = w;
        }
        return false;
    };
    const std::size_t n = positions.size();
    if (indices.size() % 3 != 0) {
        return fail("index count is not a multiple of three");
    }
    for (std::uint32_t i : indices) {
        if (i >= n) {
            return fail("index " + std::to_string(i) + " beyond " + std::to_string(n) + " vertices");
        }
    }
    if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
        (!colors.empty() && colors.size() != n) || (!bones.empty() && bones.size() != n)) {
        return fail("per-vertex lists differ in length");
    }
    for (const SubMesh& sub : submeshes) {
        // Widened before adding: where std::size_t has 64 bits, a huge first_index plus its count
        // cannot wrap to a small sum and pass.
        if (static_cast<std::size_t>(sub.first_index) + sub.index_count > indices.size()) {
            return fail("submesh \"" + sub.material + "\" runs past the indices");
        }
    }
    return true;
}

namespace {

// The quad gets four vertices of its own, so edges between faces stay sharp instead of sharing a
// normal. Its triangles a b c and a c d both keep the clockwise order. No colours or bones are
// written, so m should have none.
void add_quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // a b c d clockwise seen from the front (left-handed).
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshRef make_box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    const Vec3 h = size * 0.5f;
    // Each face: bottom-left, top-left, top-right, bottom-right seen from outside.
    add_quad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    add_quad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    add_quad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    add_quad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    add_quad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    add_quad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    return m;
}

// A grid centred on the origin and facing up, with size.y measured along z. Raising cells to at
// least 1 also keeps the divisions below from dividing by zero.
MeshRef make_plane(Vec2 size, int cells) {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    cells = std::max(1, cells);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / cells;
            const float v = static_cast<float>(z) / cells;
            m->positions.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
            m->normals.push_back({0, 1, 0});
            m->uvs.push_back({u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
            // With cells = 2 a row holds 3 vertices, so the cell at x = 1, z = 1 has a = 4 and
            // gives the triangles 4 7 8 and 4 8 5.
            const std::uint32_t a = z * row + x;
            m->indices.insert(m->indices.end(), {a, a + row, a + row + 1, a, a + row + 1, a + 1});
        }
    }
    return m;
}

namespace {

/// A lathe around y: rings of (radius, y) from bottom to top.
MeshRef lathe(const std::vector<Vec2>& rings, int segments, const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    segments = std::max(3, segments);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        // Each ring has one vertex more than it has segments. The last lies where the first does
        // but has u = 1 instead of 0, so the texture does not run backwards over the final segment
        // and s + 1 never has to wrap.
        for (int s = 0; s <= segments; ++s) {
            const float a = static_cast<float>(s) / segments * 2 * kPi;
            m->positions.push_back({std::cos(a) * rings[r].x, rings[r].y, std::sin(a) * rings[r].x});
            m->uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / (rings.size() - 1)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s;
            m->indices.insert(m->indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
        }
    }
    m->recalculate_normals();
    return m;
}

}  // namespace

MeshRef make_sphere(float radius, int segments) {
    std::vector<Vec2> rings;
    const int n = std::max(2, segments / 2);
    for (int i = 0; i <= n; ++i) {
        const float a = -kPi / 2 + kPi * i / n;
        rings.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return lathe(rings, segments, "sphere");
}

// height includes both caps: radius 0.5 and height 2 give half = 0.5 and rings from y = -1 to y =
// 1. A height of twice the radius or less gives half = 0, which leaves a sphere.
MeshRef make_capsule(float radius, float height, int segments) {
    const float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vec2> rings;
    const int n = std::max(2, segments / 4);
    for (int i = 0; i <= n; ++i) {
        const float a = -kPi / 2 + kPi / 2 * i / n;
        rings.push_back({std::cos(a) * radius, std::sin(a) * radius - half});
    }
    // Starts again at the equator, now at +half. The band between the two equator rings is the
    // straight side; without the second ring the side would lean inwards.
    for (int i = 0; i <= n; ++i) {
        const float a = kPi / 2 * i / n;
        rings.push_back({std::cos(a) * radius, std::sin(a) * radius + half});
    }
    return lathe(rings, segments, "capsule");
}

// ---- OBJ -------------------------------------------------------------------------------

namespace {

bool parse_floats(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> out[i]) || !std::isfinite(out[i])) {
            return false;
        }
    }
    return true;
}

/// One OBJ index (1-based, negative from the end) to 0-based; -1 when absent, -2 when bad.
std::string trim(std::string s) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && space(static_cast<unsigned char>(s.back()))) {
        s.pop_back();
    }
    return s;
}

// count is the number of entries read so far, so a face can only name what stands above it and
// negative numbers count back from there. With count = 5, "1" gives 0 and "-1" gives 4, while "0",
// "6", "-6" and "2x" give -2.
int resolve(std::string_view s, std::size_t count) {
    if (s.empty()) {
        return -1;
    }
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v == 0) {
        return -2;
    }
    const long i = v > 0 ? v - 1 : static_cast<long>(count) + v;
    return i >= 0 && i < static_cast<long>(count) ? static_cast<int>(i) : -2;
}

// The statements of an OBJ or MTL text, a line at a time: the keyword and the rest
// of the line, comments dropped and blank lines passed over.
class StatementReader {
public:
    explicit StatementReader(std::string_view text) : lines_(std::string(text)) {}
    bool next(std::string& op, std::istringstream& rest) {
        while (std::getline(lines_, line_)) {
            ++number_;
            if (const auto hash = line_.find('#'); hash != std::string::npos) {
                line_.resize(hash);
            }
            // Reading the previous statement to its end leaves the stream's eof and fail bits set.
            // str() does not reset them, so without clear() the next keyword could not be read.
            rest.clear();
            rest.str(line_);
            if (rest >> op) {
                return true;
            }
        }
        return false;
    }
    /// Writes "line N: why" to `error` when there is one.
    void fail(std::string* error, const std::string& why) const {
        if (error) {
            *error = "line " + std::to_string(number_) + ": " + why;
        }
    }

private:
    std::istringstream lines_;
    std::string line_;
    int number_ = 0;
};

}  // namespace

// Collects v, vt and vn in lists of their own; a face corner picks from them and becomes a mesh
// vertex. Positions that no face uses never reach the mesh, keywords not handled below are
// ignored, and the first malformed statement ends the parse with no mesh.
std::optional<Mesh> parse_obj(std::string_view text, std::string* error) {
    std::vector<Vec3> v, vn;
    std::vector<Vec2> vt;
    Mesh mesh;
    std::map<std::tuple<int, int, int>, std::uint32_t> seen;
    bool any_normal = false;
    StatementReader reader(text);
    auto fail = [&](const std::string& why) -> std::optional<Mesh> {
        reader.fail(error, why);
        return std::nullopt;
    };
    // Faces before the first usemtl form a run without a material.
    std::string material;
    std::size_t run_start = 0;
    bool any_material = false;
    // Makes a submesh of the faces since run_start, and none when there are no faces. Two
    // triangles, then usemtl red, then a quad end up as {0, 6, ""} and {6, 6, "red"}.
    auto close_run = [&] {
        if (mesh.indices.size() > run_start) {
            mesh.submeshes.push_back({static_cast<std::uint32_t>(run_start),
                                      static_cast<std::uint32_t>(mesh.indices.size() - run_start), material});
        }
    };
    std::string op;
    std::istringstream in;
    while (reader.next(op, in)) {
        float f[3] = {0, 0, 0};
        if (op == "v") {
            if (!parse_floats(in, f, 3)) {
                return fail("a vertex needs three numbers");
            }
            v.push_back({f[0], f[1], f[2]});
        } else if (op == "vt") {
            if (!parse_floats(in, f, 2)) {
                return fail("a texture coordinate needs two numbers");
            }
            vt.push_back({f[0], f[1]});
        } else if (op == "vn") {
            if (!parse_floats(in, f, 3)) {
                return fail("a normal needs three numbers");
            }
            vn.push_back({f[0], f[1], f[2]});
        } else if (op == "usemtl") {
            std::string name;
            std::getline(in >> std::ws, name);
            // Has to come before material and run_start change, since close_run reads both for the
            // faces already stored.
            close_run();
            material = trim(name);
            run_start = mesh.indices.size();
            any_material = true;
        } else if (op == "mtllib") {
            for (std::string file; in >> file;) {
                mesh.material_libraries.push_back(file);
            }
        } else if (op == "f") {
            std::vector<std::uint32_t> corners;
            for (std::string corner; in >> corner;) {
                std::string_view c = corner;
                const std::size_t s1 = c.find('/');
                // A corner may be "7", "7/2", "7//3" or "7/2/3". In the last, s1 = 1 and s2 = 3,
                // so the middle part is 3 - 1 - 1 = 1 character long; in "7//3" it is empty and
                // counts as absent.
                const std::size_t s2 = s1 == std::string_view::npos ? s1 : c.find('/', s1 + 1);
                const int pi = resolve(c.substr(0, s1), v.size());
                const int ti =
                    s1 == std::string_view::npos
                        ? -1
                        : resolve(c.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1),
                                  vt.size());
                const int ni = s2 == std::string_view::npos ? -1 : resolve(c.substr(s2 + 1), vn.size());
                if (pi < 0 || ti == -2 || ni == -2) {
                    return fail("bad face corner \"" + corner + "\"");
                }
                // Built from resolved numbers, so 5 and -1 match when both name the fifth entry.
                // Corners alike in all three parts share a vertex; a difference in one part makes
                // a new one.
                const auto key = std::make_tuple(pi, ti, ni);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    it = seen.emplace(key, static_cast<std::uint32_t>(mesh.positions.size())).first;
                    mesh.positions.push_back(v[pi]);
                    mesh.uvs.push_back(ti >= 0 ? vt[ti] : Vec2(0));
                    mesh.normals.push_back(ni >= 0 ? vn[ni] : Vec3(0));
                    any_normal = any_normal || ni >= 0;
                }
                corners.push_back(it->second);
            }
            if (corners.size() < 3) {
                return fail("a face needs three corners");
            }
            // Fans out from the first corner, which suits convex faces: corners 0 1 2 3 give 0 1 2
            // and 0 2 3.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                mesh.indices.insert(mesh.indices.end(), {corners[0], corners[i], corners[i + 1]});
            }
        }
    }
    if (any_material) {
        close_run();
    }
    // OBJ is right-handed: z is negated into our left-handed world, and each
    // triangle's order reversed so that its faces keep facing outwards.
    for (Vec3& p : mesh.positions) {
        p.z = -p.z;
    }
    for (Vec3& n : mesh.normals) {
        n.z = -n.z;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
    // any_normal is set by normals that faces use, not by vn lines alone. Without one, the zeros
    // stored for each vertex are only placeholders and are replaced here.
    if (!any_normal) {
        mesh.recalculate_normals();
    }
    return mesh;
}

// Materials come out in file order, and a repeated name stays a separate entry. Each property goes
// to the latest newmtl, while keywords not handled here are skipped even before the first one.
std::optional<std::vector<ObjMaterial>> parse_mtl(std::string_view text, std::string* error) {
    std::vector<ObjMaterial> out;
    StatementReader reader(text);
    auto fail = [&](const std::string& why) -> std::optional<std::vector<ObjMaterial>> {
        reader.fail(error, why);
        return std::nullopt;
    };
    std::string op;
    std::istringstream in;
    while (reader.next(op, in)) {
        if (op == "newmtl") {
            std::string name;
            std::getline(in >> std::ws, name);
            out.push_back({});
            out.back().name = trim(name);
            continue;
        }
        if (op != "Kd" && op != "d" && op != "Tr" && op != "map_Kd") {
            continue;
        }
        if (out.empty()) {
            return fail(op + " before any newmtl");
        }
        ObjMaterial& m = out.back();
        float f[3] = {0, 0, 0};
        if (op == "Kd") {
            if (!parse_floats(in, f, 3)) {
                return fail("Kd needs three numbers");
            }
            // Alpha is carried over because d or Tr may stand before Kd.
            m.diffuse = {f[0], f[1], f[2], m.diffuse.a};
        } else if (op == "d" || op == "Tr") {
            if (!parse_floats(in, f, 1)) {
                return fail(op + " needs a number");
            }
            // Tr is the reverse of d: "Tr 0.3" and "d 0.7" both give an alpha of 0.7.
            m.diffuse.a = std::clamp(op == "d" ? f[0] : 1 - f[0], 0.0f, 1.0f);
        } else {
            std::string word, last;
            while (in >> word) {
                last = word;  // options such as -s 1 1 1 come first
            }
            if (last.empty()) {
                return fail("map_Kd needs a file");
            }
            m.diffuse_map = last;
        }
    }
    return out;
}

// The parser's errors name a line but not the file. A file that opens but is empty gives an empty
// mesh, not an error, and material libraries are only listed by name, not opened.
std::optional<Mesh> load_obj(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "cannot read " + file.string();
        }
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto mesh = parse_obj(text.str(), error);
    if (mesh) {
        mesh->name = file.stem().string();
    }
    return mesh;
}

// Merges one submesh per instance into a single mesh without submeshes, so material names are not
// kept, and bones are not copied either. An instance with no mesh or a submesh number out of range
// is passed over; a mesh without submeshes counts as having just number 0.
MeshRef combine_meshes(const std::vector<CombineInstance>& instances, bool strips) {
    (void)strips;
    auto out = std::make_shared<Mesh>();
    out->name = "combined";
    for (const CombineInstance& c : instances) {
        const Mesh* m = c.mesh.get();
        if (!m) {
            continue;
        }
        std::uint32_t first = 0, count = static_cast<std::uint32_t>(m->indices.size());
        if (!m->submeshes.empty()) {
            if (c.submesh < 0 || static_cast<std::size_t>(c.submesh) >= m->submeshes.size()) {
                continue;
            }
            first = m->submeshes[static_cast<std::size_t>(c.submesh)].first_index;
            count = m->submeshes[static_cast<std::size_t>(c.submesh)].index_count;
        } else if (c.submesh != 0) {
            continue;
        }
        // Only the run's own vertices, so a merged piece carries nothing it does not draw.
        Mesh piece;
        std::vector<std::int64_t> remap(m->positions.size(), -1);
        const bool normals = m->normals.size() == m->positions.size();
        const bool uvs = m->uvs.size() == m->positions.size();
        const bool colors = m->colors.size() == m->positions.size();
        for (std::uint32_t k = first; k < first + count && k < m->indices.size(); ++k) {
            const std::uint32_t v = m->indices[k];
            if (v >= m->positions.size()) {
                continue;
            }
            // Copies a vertex at its first use and reuses it afterwards: indices 10 11 12 10 12 13
            // become 0 1 2 0 2 3 with four vertices.
            if (remap[v] < 0) {
                remap[v] = static_cast<std::int64_t>(piece.positions.size());
                piece.positions.push_back(m->positions[v]);
                if (normals) {
                    piece.normals.push_back(m->normals[v]);
                }
                if (uvs) {
                    piece.uvs.push_back(m->uvs[v]);
                }
                if (colors) {
                    piece.colors.push_back(m->colors[v]);
                }
            }
            piece.indices.push_back(static_cast<std::uint32_t>(remap[v]));
        }
        out->append(piece, c.transform);  // pads what one side lacks
    }
    out->mark_changed();
    return out;
}

}  // namespace engine
