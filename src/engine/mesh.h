// Triangle meshes for the 3D world: positions, normals, texture coordinates and
// an optional bone per vertex, built in code (boxes, planes, spheres, capsules)
// or read from Wavefront OBJ text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bounds.h"
#include "engine/math.h"

namespace engine {

/// A run of triangles drawn with one material.
struct SubMesh {
    std::uint32_t first_index = 0;  ///< into the mesh's indices
    std::uint32_t index_count = 0;
    std::string material;  ///< the name the model file gave its material ("" for none)
};

/// A number no mesh change had before, so that a backend never mistakes one mesh for another.
std::uint64_t next_mesh_version();

class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           ///< one per position, or empty until recalculated
    std::vector<Vec2> uvs;               ///< one per position, or empty (drawn as 0, 0)
    std::vector<Color> colors;           ///< one per position, or empty (white)
    std::vector<int> bones;              ///< one bone index per position for skinned meshes, or empty
    std::vector<std::uint32_t> indices;  ///< three per triangle
    /// Runs of indices by material, drawn with the renderer's materials in order;
    /// empty: one run of every triangle.
    std::vector<SubMesh> submeshes;
    /// Material library files the model named (OBJ "mtllib"), relative to its file.
    std::vector<std::string> material_libraries;

    /// Renewed by every change a backend must upload again.
    std::uint64_t version() const { return version_; }
    void mark_changed() { version_ = next_mesh_version(); }

    int vertex_count() const { return static_cast<int>(positions.size()); }
    int triangle_count() const { return static_cast<int>(indices.size() / 3); }
    /// Bounds of the positions; an empty box at the origin without any. Kept until
    /// the mesh is marked changed or its position list is replaced or resized.
    Bounds bounds() const;
    /// Smooth normals from the triangles (area weighted).
    void recalculate_normals();
    /// Appends `other` carried through `m`, its vertices tagged with `bone` when it is 0 or more.
    /// When either has submeshes the result keeps both sets of runs, in order.
    void append(const Mesh& other, const Mat4& m = Mat4(1.0f), int bone = -1);
    /// False (with the reason) when an index is out of range, the per-vertex lists
    /// disagree or a submesh runs past the indices.
    bool valid(std::string* why = nullptr) const;

private:
    std::uint64_t version_ = next_mesh_version();
    // Every renderer asks for its mesh's box every frame; scanning the vertices
    // each time dominated large scenes.
    mutable Bounds bounds_;
    mutable std::uint64_t bounds_version_ = 0;
    mutable const Vec3* bounds_data_ = nullptr;
    mutable std::size_t bounds_count_ = 0;
};

using MeshRef = std::shared_ptr<Mesh>;

/// One piece of a mesh merge: the triangles of `submesh` of `mesh` carried through `transform`.
struct CombineInstance {
    MeshRef mesh;
    int submesh = 0;
    Mat4 transform{1.0f};
};
/// One mesh of every instance's triangles, in order; an instance without a mesh or
/// with a submesh the mesh lacks adds nothing. `strips` is a drawing hint the
/// renderer, which draws triangle lists, does not need.
MeshRef combine_meshes(const std::vector<CombineInstance>& instances, bool strips = true);

/// A box of `size` centred on the origin, flat normals, each face mapped 0..1.
MeshRef make_box(Vec3 size = {1, 1, 1});
/// A plane in x-z of `size` centred on the origin, facing +y, `cells` squares a side.
MeshRef make_plane(Vec2 size = {10, 10}, int cells = 1);
/// A sphere of `radius` with `segments` around and segments/2 rings.
MeshRef make_sphere(float radius = 0.5f, int segments = 16);
/// A capsule along y, `height` end to end (at least 2 × radius).
MeshRef make_capsule(float radius = 0.5f, float height = 2, int segments = 12);

/// Reads OBJ text: v, vt, vn and f (polygons fanned into triangles; v, v/t, v//n,
/// v/t/n, negative indices counted from the end); usemtl starts a submesh and
/// mtllib names a material library. Other statements are skipped.
/// nullopt with the line and reason in `error` on a malformed statement.
std::optional<Mesh> parse_obj(std::string_view text, std::string* error = nullptr);
/// Reads an OBJ file; nullopt when it is missing or malformed.
std::optional<Mesh> load_obj(const std::filesystem::path& file, std::string* error = nullptr);

/// A surface from an OBJ material library.
struct ObjMaterial {
    std::string name;
    Color diffuse = Color::white();  ///< Kd, with d (or 1 - Tr) as alpha
    std::string diffuse_map;         ///< map_Kd as written, relative to the library file
};

/// Reads material library (.mtl) text: newmtl, Kd, d, Tr and map_Kd (its last
/// word, after any options). Other statements are skipped. nullopt with the line
/// and reason in `error` on a malformed statement.
std::optional<std::vector<ObjMaterial>> parse_mtl(std::string_view text, std::string* error = nullptr);

}  // namespace engine
