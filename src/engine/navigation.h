// Navigation mesh on Recast/Detour: a tiled mesh built from walkable geometry,
// point, edge and path queries, agents that walk it and obstacles that carve it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

/// Area types are 0..15; an area mask has bit i set for area i, so mask 1 is the
/// default ground (area 0) and kAllAreas every area.
inline constexpr int kNavAreaCount = 16;
inline constexpr int kAllAreas = -1;
/// The area of geometry that blocks walking but is never walked on (walls, rocks).
inline constexpr int kNotWalkable = -1;

/// How a mesh is built: the agent it is made for and the voxel grid. Scene data
/// gives it through a NavMeshSettings component.
struct NavBuildSettings {
    float agent_radius = 0.5f;  ///< clearance kept from walls and drops, metres
    float agent_height = 2.0f;  ///< headroom, metres
    float agent_climb = 0.4f;   ///< highest step walked up, metres
    float agent_slope = 45.0f;  ///< steepest walkable slope, degrees
    float cell_size = 0;        ///< horizontal voxel, metres; 0: half the agent radius
    float cell_height = 0;      ///< vertical voxel, metres; 0: half the cell size
    int tile_size = 64;         ///< tile side in cells; obstacles rebuild only the tiles they touch
    int max_obstacles = 1024;   ///< obstacle pieces carved at once (a long box counts several)
    int max_agents = 4096;      ///< agents walking at once (at most 16,384)
    int path_budget = 32;       ///< path searches started per frame; more wait, oldest first
    int build_threads = 0;      ///< worker threads of a build; 0: one per hardware thread
    /// Agents farther than this from every camera and focus object (the player's
    /// soldier) step only every `far_interval` frames, with cheaper avoidance; 0: none.
    /// Near agents standing still with nowhere to go take that rate too, until a
    /// destination or a nudge sets them going.
    float far_distance = 40;
    int far_interval = 4;  ///< frames between the steps of a far or resting agent (1 to 30)

    template <class V>
    void fields(V& v) {
        v("agent_radius", agent_radius)("agent_height", agent_height)("agent_climb", agent_climb)(
            "agent_slope", agent_slope)("cell_size", cell_size)("cell_height", cell_height)(
            "tile_size", tile_size)("max_obstacles", max_obstacles)("max_agents", max_agents)(
            "path_budget", path_budget)("build_threads", build_threads)("far_distance", far_distance)(
            "far_interval", far_interval);
    }
};

// ---- geometry ----------------------------------------------------------------------

/// A regular grid of heights: `columns` × `rows` points, row by row along +z, each
/// row along +x, `spacing` metres apart, the first point at `origin`.
struct NavHeightfield {
    Vec3 origin{0, 0, 0};
    Vec2 spacing{1, 1};
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;  ///< columns × rows heights added to origin.y
    int area = 0;

    template <class V>
    void fields(V& v) {
        v("origin", origin)("spacing", spacing)("columns", columns)("rows", rows)("heights", heights)("area",
                                                                                                      area);
    }
};

/// Triangles by index; a triangle's walkable side is the one it shows clockwise.
struct NavTriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::array<int, 3>> triangles;
    int area = 0;

    template <class V>
    void fields(V& v) {
        v("vertices", vertices)("triangles", triangles)("area", area);
    }
};

/// A box turned by Euler angles in degrees.
struct NavBox {
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    Vec3 rotation{0, 0, 0};
    int area = 0;

    template <class V>
    void fields(V& v) {
        v("center", center)("size", size)("rotation", rotation)("area", area);
    }
};

/// A navigation geometry file: {"meshes": [...], "heightfields": [...], "boxes": [...]},
/// each entry with the fields of its record; areas 0..15, or -1 for solid only.
struct NavGeometryFile {
    std::vector<NavTriangleMesh> meshes;
    std::vector<NavHeightfield> heightfields;
    std::vector<NavBox> boxes;

    template <class V>
    void fields(V& v) {
        v("meshes", meshes)("heightfields", heightfields)("boxes", boxes);
    }
};

/// World-space triangles with an area each, the input of a build, and the solid
/// volumes of boxes: triangles are surfaces only, so a box's inside is kept off the
/// mesh through its volume.
class NavGeometry {
public:
    /// A convex prism: an outline on the ground plane (x, z) between two heights.
    struct Volume {
        std::vector<Vec2> outline;
        float bottom = 0;
        float top = 0;
    };

    /// Adds triangles (three indices each) moved by `to_world`; an index outside
    /// the vertices drops its triangle. `area` 0..15, or kNotWalkable.
    void add_triangles(std::span<const Vec3> vertices, std::span<const int> indices, int area = 0,
                       const Mat4& to_world = Mat4(1));
    /// Adds the six faces of a box, facing outward, and its volume.
    void add_box(Vec3 center, Vec3 size, int area = 0, const Mat4& to_world = Mat4(1));
    /// Adds a height grid, two triangles per cell facing up; false for a grid whose
    /// heights do not match its size.
    bool add_heightfield(const NavHeightfield& field, const Mat4& to_world = Mat4(1));
    /// Adds everything a geometry file holds (see NavGeometryFile).
    void add_file(const NavGeometryFile& file, const Mat4& to_world = Mat4(1));
    /// Adds another geometry, moved by `to_world`.
    void append(const NavGeometry& other, const Mat4& to_world = Mat4(1));

    bool empty() const { return areas_.empty(); }
    int triangle_count() const { return static_cast<int>(areas_.size()); }
    /// x, y, z of each vertex.
    const std::vector<float>& vertices() const { return vertices_; }
    /// Three vertex indices per triangle.
    const std::vector<int>& indices() const { return indices_; }
    /// Area of each triangle, kNotWalkable for solid only.
    const std::vector<std::int8_t>& areas() const { return areas_; }
    const std::vector<Volume>& volumes() const { return volumes_; }
    /// Corners of the box around every vertex; zeros when empty.
    std::pair<Vec3, Vec3> bounds() const;

private:
    int add_vertex(Vec3 v);
    void add_face(int a, int b, int c, int area);
    void add_volume(std::span<const Vec3> corners);
    std::vector<Volume> volumes_;
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<std::int8_t> areas_;
};

/// Reads a navigation geometry file; nullopt (with a report) when it is missing or
/// malformed. Bad triangles, grids and areas are reported and left out.
std::optional<NavGeometry> load_nav_geometry(const std::filesystem::path& file, FieldReport& report,
                                             const Mat4& to_world = Mat4(1));

// ---- query results -----------------------------------------------------------------

/// A point found on the mesh.
struct NavHit {
    Vec3 position{0, 0, 0};
    float distance = 0;    ///< from the queried position (for an edge: from its place on the mesh)
    Vec3 normal{0, 0, 0};  ///< edge queries: pointing from the edge into the mesh
    int area = 0;
};

enum class NavPathStatus {
    Complete,  ///< reaches the goal
    Partial,   ///< ends at the reachable point nearest the goal
    Invalid,   ///< no path: start or goal off the mesh, or not computed yet
};

/// A straight path as corners, start and end included. A plain value: it does not
/// follow later changes of the mesh.
class NavPath {
public:
    NavPathStatus status() const { return status_; }
    const std::vector<Vec3>& corners() const { return corners_; }
    /// True while a requested path waits for its turn.
    bool pending() const { return pending_; }
    /// Sum of the corner-to-corner distances.
    float length() const;
    void clear();

private:
    friend struct NavigationImpl;
    NavPathStatus status_ = NavPathStatus::Invalid;
    std::vector<Vec3> corners_;
    bool pending_ = false;
};

/// How the queue of path searches stands (requested paths and agents' new
/// destinations share it and the per-frame budget). Waits are in frames.
struct NavQueueStats {
    int queued = 0;             ///< waiting now
    int served_last_frame = 0;  ///< searches started in the last frame that started any
    int oldest_wait = 0;        ///< how long the oldest waiting one has waited
    int max_wait = 0;           ///< the longest wait of any served so far
    double mean_wait = 0;       ///< over every one served so far
    std::int64_t served = 0;    ///< served so far
};

// ---- the navigation world ----------------------------------------------------------

class NavMeshSource;
class NavAgent;
class NavObstacle;
struct NavigationImpl;

/// The engine's navigation mesh with its agents and obstacles
/// (engine.service<Navigation>()).
///
/// The mesh is whatever the last build made: build() by code, or the automatic
/// build from the scene's NavMeshSource components (with the first NavMeshSettings
/// found), which runs when the scene is in place and whenever sources come or go,
/// before the next query or frame. Obstacles carve the mesh at the start of the
/// next frame or query after they change; agents step after the physics steps.
class Navigation : public Service {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    // ---- mesh
    /// Builds a tiled mesh, replacing the current one (agents and obstacles carry
    /// over). False, with a log line and no mesh, when nothing walkable results.
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    /// Asks for a rebuild from the scene's sources before the next query or frame.
    void mark_dirty();
    /// Drops the mesh; queries miss and agents stand until the next build.
    void clear();
    bool has_mesh() const;
    /// The settings of the current mesh, with derived cell sizes filled in.
    const NavBuildSettings& settings() const;
    /// Tiles (layers included) and polygons of the current mesh.
    int tile_count() const;
    int polygon_count() const;
    /// Seconds the last build took.
    float last_build_seconds() const;

    // ---- queries (metres; masks as kAllAreas)
    /// The nearest mesh point within `max_distance` of `position`; nullopt when none.
    std::optional<NavHit> sample_position(Vec3 position, float max_distance, int area_mask = kAllAreas);
    /// The mesh edge point nearest to `position`, once `position` is placed on the
    /// mesh (within a growing search box); nullopt when the mesh has no such place.
    std::optional<NavHit> closest_edge(Vec3 position, int area_mask = kAllAreas);
    /// Computes a path at once, whatever the budget. True for a complete or partial path.
    bool calculate_path(Vec3 from, Vec3 to, int area_mask, NavPath& path);
    /// Computes a path within this frame's budget, or in a later frame: the result
    /// is pending until then. Dropping the result cancels a waiting search.
    std::shared_ptr<const NavPath> request_path(Vec3 from, Vec3 to, int area_mask = kAllAreas);
    /// Requested paths and agent destinations still waiting for their search.
    int queued_paths() const;
    NavQueueStats path_queue_stats() const;
    /// Requested path searches allowed per frame (at least 1).
    void set_path_budget(int searches_per_frame);
    int path_budget() const;
    /// Cost factor of walking an area (default 1, at least 1 for sound paths).
    void set_area_cost(int area, float cost);
    float area_cost(int area) const;

    // ---- agents at a distance
    /// Agents near this object step every frame (the player's soldier); cameras
    /// count by themselves. Without any camera or focus every agent is near.
    void add_focus(GameObject& object);
    void remove_focus(GameObject& object);
    /// Agents that stepped at the lower far rate in the last frame.
    int far_agents() const;

    // ---- for the navigation components
    void add_source(NavMeshSource& source);
    void remove_source(NavMeshSource& source);
    void add_agent(NavAgent& agent);
    void remove_agent(NavAgent& agent);
    bool agent_destination(NavAgent& agent, Vec3 target);
    void agent_reset(NavAgent& agent);
    bool agent_warp(NavAgent& agent, Vec3 position);
    void add_obstacle(NavObstacle& obstacle);
    void remove_obstacle(NavObstacle& obstacle);
    /// Obstacle changes not yet carved.
    int pending_obstacle_changes() const;

private:
    std::unique_ptr<NavigationImpl> impl_;
};

// ---- components --------------------------------------------------------------------

/// Scene data: how the scene's mesh is built.
class NavMeshSettings : public Component {
public:
    NavBuildSettings settings;

    template <class V>
    void fields(V& v) {
        settings.fields(v);
    }
};

/// The static colliders (boxes, meshes, terrain; no triggers, nothing on a body) on
/// `root` and below, as navigation geometry of `area` where they stand.
NavGeometry nav_geometry_from_colliders(const GameObject& root, int area = 0);

/// Static geometry of the scene's mesh, placed by its object's transform: a box,
/// a geometry file of the content folder, the object's own colliders, or geometry
/// given by code.
class NavMeshSource : public Component {
public:
    std::string shape = "box";  ///< "box", "file" or "colliders"
    Vec3 center{0, 0, 0};       ///< box centre, local
    Vec3 size{1, 1, 1};         ///< box size, local
    std::string file;           ///< geometry file, e.g. "navigation/castle.json"
    int area = 0;               ///< box area 0..15, or -1 for solid only

    template <class V>
    void fields(V& v) {
        v("shape", shape)("center", center)("size", size)("file", file)("area", area);
    }

    /// Geometry by code, in local space; replaces the shape.
    void set_geometry(NavGeometry geometry);
    /// This source's world-space geometry; empty (with a log line) for a bad shape or file.
    NavGeometry world_geometry() const;

    void on_enable() override;
    void on_disable() override;

private:
    std::optional<NavGeometry> custom_;
};

/// Walks its object over the mesh toward a destination, avoiding other agents.
/// Each frame after the physics steps it writes the object's position (and its
/// heading, turning toward the way it moves). When something else moved the
/// object since (physics, code), the agent takes that place as its own.
class NavAgent : public Component {
public:
    float speed = 3.5f;           ///< metres per second
    float angular_speed = 120;    ///< degrees per second
    float acceleration = 8;       ///< metres per second squared
    float stopping_distance = 0;  ///< stops this far from the destination
    float radius = 0.5f;          ///< for avoidance
    float height = 2;             ///< for avoidance
    int area_mask = kAllAreas;
    bool update_position = true;  ///< false: the agent steers, something else moves the object
    bool update_rotation = true;
    bool avoidance = true;  ///< steers round other agents

    template <class V>
    void fields(V& v) {
        v("speed", speed)("angular_speed", angular_speed)("acceleration", acceleration)(
            "stopping_distance", stopping_distance)("radius", radius)("height", height)(
            "area_mask", area_mask)("update_position", update_position)("update_rotation", update_rotation)(
            "avoidance", avoidance);
    }

    /// Walks to the mesh point nearest `target`; false when the mesh has none near it.
    bool set_destination(Vec3 target);
    /// The mesh point walked to.
    Vec3 destination() const { return destination_; }
    /// Forgets the destination; the agent slows to a stop.
    void reset_path();
    /// A stopped agent keeps its destination but does not move.
    void set_stopped(bool stopped) { stopped_ = stopped; }
    bool stopped() const { return stopped_; }
    /// Moves the agent (and its object) to the mesh point nearest `position`.
    bool warp(Vec3 position);

    bool on_navmesh() const { return on_mesh_; }
    /// A destination is set and its path is still being searched.
    bool path_pending() const { return has_destination_ && pending_; }
    /// A destination is set and not yet reached.
    bool has_path() const { return has_destination_ && !arrived_; }
    /// True once the agent came within the stopping distance of its destination.
    bool arrived() const { return arrived_; }
    /// Distance along the path to the destination; 0 without one.
    float remaining_distance() const { return remaining_; }
    Vec3 velocity() const { return velocity_; }
    /// The velocity the agent wants before avoidance and acceleration.
    Vec3 desired_velocity() const { return desired_velocity_; }
    /// The agent's own position on the mesh.
    Vec3 next_position() const { return next_position_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend struct NavigationImpl;
    friend class Navigation;
    int crowd_index_ = -1;
    bool far_ = false;           // stepped at the far rate
    bool queued_ = false;  // its destination waits in the search queue
    bool listed_ = false;  // in the navigation world's list
    bool has_destination_ = false;
    bool destination_sent_ = false;
    bool pending_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool on_mesh_ = false;
    bool wrote_ = false;
    Vec3 destination_{0, 0, 0};
    Vec3 written_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    Vec3 desired_velocity_{0, 0, 0};
    Vec3 next_position_{0, 0, 0};
    float remaining_ = 0;
};

/// Blocks the mesh while enabled (a gate, a wall behind a siege engine): its shape,
/// widened by the agent radius, is cut out of the tiles it touches. Disabling it,
/// or its object, opens the way again. Moving it re-carves it.
class NavObstacle : public Component {
public:
    std::string shape = "box";    ///< "box" (turns with its object about y) or "cylinder"
    Vec3 center{0, 0, 0};         ///< local
    Vec3 size{1, 1, 1};           ///< box size, local
    float radius = 0.5f;          ///< cylinder
    float height = 2;             ///< cylinder
    float move_threshold = 0.1f;  ///< metres (or degrees of heading) moved before it re-carves

    template <class V>
    void fields(V& v) {
        v("shape", shape)("center", center)("size", size)("radius", radius)("height", height)(
            "move_threshold", move_threshold);
    }

    /// The mesh reflects this obstacle at its present place.
    bool carved() const { return carved_; }

    void on_enable() override;
    void on_disable() override;

private:
    friend struct NavigationImpl;
    bool carved_ = false;
};

}  // namespace engine
