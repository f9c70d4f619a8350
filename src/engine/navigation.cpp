// The navigation world: the tiled Detour mesh and its tile cache, queries, the
// per-frame path budget, obstacle carving and the crowd that moves the agents.
#include "engine/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/navigation_internal.h"

namespace engine {

namespace {

// Size of the polygon buffer a search writes into. A route that needs more polygons is cut at this
// length, so its last polygon is not the goal's and path() reports it as Partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
// Size of the search node pool. When a search uses it up, Detour returns the route to the node it
// found closest to the goal, which path() also reports as Partial.
constexpr int kQueryNodes = 8192;
constexpr float kArriveDistance = 0.05f;  // metres: an agent with no stopping distance is there
// An object this far along the ground from where the agent put it was moved by
// something else; heights differ anyway where the mesh lies off the ground.
constexpr float kFollowTolerance = 0.02f;
// A far agent's step never covers more than this much time, whatever the rate.
constexpr float kMaxFarStep = 0.25f;
// Metres before its destination from which a far agent steps every frame again.
constexpr float kFinalApproach = 2.0f;
// Crowd avoidance settings: full quality near, a cheaper one far.
constexpr int kNearAvoidance = 0;
constexpr int kFarAvoidance = 1;
// Neighbour and wall search ranges, in agent radii: a soldier's closest ranks
// near, fewer still far. A wider range finds the same six nearest in a dense
// block at twice the cost.
constexpr float kNearRange = 4;
constexpr float kFarRange = 3;
// Frames between a near agent's looks for a shortcut past its next corner.
constexpr int kShortcutInterval = 4;
// The tile cache notes at most 64 tiles to rebuild per round; an obstacle piece
// touches at most 8, so pieces go in rounds of 8.
constexpr int kObstaclePiecesPerRound = 8;

// Detour polygons take our area and the flag bit their area masks test.
struct AreaFlags : dtTileCacheMeshProcess {
    // Areas arrive shifted up by one, because 0 means unwalkable in the tile cache. An incoming 3
    // becomes area 2 with flag 1 << 2 = 4; a value outside 1..kNavAreaCount falls back to area 0
    // with flag 1.
    void process(dtNavMeshCreateParams* params, unsigned char* poly_areas,
                 unsigned short* poly_flags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            int a = (poly_areas[i] >= 1 && poly_areas[i] <= kNavAreaCount) ? poly_areas[i] - 1 : 0;
            poly_areas[i] = static_cast<unsigned char>(a);
            poly_flags[i] = static_cast<unsigned short>(1u << a);
        }
    }
};

// Bit n of an area mask admits area n, the same bit AreaFlags sets on the polygons. Detour's flags
// are 16 bits wide, so a mask of -1 becomes 0xFFFF and higher bits are dropped.
unsigned short mask_flags(int mask) {
    return static_cast<unsigned short>(static_cast<unsigned>(mask) & 0xFFFFu);
}

Vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

// State behind Navigation. The mesh, tile cache, query and crowd are built and freed together.
// Entry points that need the mesh call ensure_ready() first and then test `query` or `crowd`,
// which stay null when there is nothing to walk on.
struct NavigationImpl {
    // A requested path, or (with an agent) an agent's new destination.
    struct Request {
        // Filled in for path requests; an agent's request leaves these at zero, because its
        // destination is read from the agent when its turn comes.
        Vec3 from, to;
        int mask;
        std::shared_ptr<NavPath> path;
        // Set only for an agent's request. serve_queue() tells the two kinds apart by whether this
        // handle was ever given an object, even if that object has died since.
        Handle<NavAgent> agent;
        std::int64_t asked = 0;  // frame
    };
    struct ObstacleSlot {
        // Compared by address in remove_obstacle(), so a slot can be found without resolving the
        // handle.
        NavObstacle* owner;
        Handle<NavObstacle> handle;
        // One reference for each carved piece. They belong to the current tile cache and mean
        // nothing after destroy_mesh().
        std::vector<dtObstacleRef> refs;
        // Place and yaw (in degrees) at the last carving. Movement is measured from here and not
        // from the previous frame, so a slow drift still adds up to a new carving.
        Vec3 position{0, 0, 0};
        float yaw = 0;
        bool placed = false;
    };
    struct Piece {
        bool cylinder;
        Vec3 center;  // cylinder: bottom centre
        Vec3 half;    // cylinder: radius, height, -
        float yaw;    // radians
    };

    explicit NavigationImpl(Engine& e) : engine(e) {
        costs.fill(1.0f);
        // Lets requests made before the first serve_queue() be answered at once.
        budget_left = settings.path_budget;
    }
    // Runs before the members are destroyed, so the tile cache is freed while the codec, allocator
    // and mesh process it points to still exist.
    ~NavigationImpl() { destroy_mesh(); }

    Engine& engine;
    NavBuildSettings settings = nav_detail::resolve({});
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    // The tile cache is given pointers to this, `process` and `alloc`, so they must stay at the
    // same address and outlive it.
    nav_detail::RawLayerCodec codec;
    AreaFlags process;
    dtTileCacheAlloc alloc;
    // Upper limit for an agent's radius in this crowd; params_of() clamps to it.
    float crowd_radius = 1;
    // Diagonal of the built bounds plus 1, used as the reach of a search that should cover the
    // whole mesh.
    float bounds_span = 1;
    int tiles = 0;
    int polys = 0;
    float build_seconds = 0;
    std::array<float, kNavAreaCount> costs{};
    // The sources have changed since the last build. The rebuild waits for the next
    // ensure_ready(), so many changes in a row cost one build.
    bool dirty = false;
    // The warning flags are not reset by a rebuild, so each message is logged once in the lifetime
    // of this object.
    bool warned_agents = false;
    bool warned_obstacles = false;
    bool warned_filters = false;

    std::vector<std::pair<NavMeshSource*, Handle<NavMeshSource>>> sources;
    // Oldest request at the front. Both kinds share it, so paths and agents are served in the
    // order they asked.
    std::deque<Request> queue;
    // 0 means the budget in the settings applies.
    int budget_override = 0;
    int budget_left = 0;
    std::vector<ObstacleSlot> obstacles;
    // Carved pieces to take out at the next flush_obstacles(); filled when an obstacle moves or is
    // removed.
    std::vector<dtObstacleRef> removals;
    std::vector<Handle<NavAgent>> agents;
    std::vector<Handle<GameObject>> focus;
    std::vector<Vec3> focus_points;  // this frame's
    nav_detail::CrowdStepper stepper;
    std::vector<nav_detail::CrowdStepper::Step> steps;  // this frame's
    // Parallel to `agents` within one step_agents() call. The second loop reads back only the
    // agents marked here.
    std::vector<char> due;                              // by agent: steps this frame
    int far_count = 0;
    // Queue figures.
    std::int64_t served_frame = -1;
    int served_in_frame = 0;
    // Searches served in the most recent frame that served one; frames without a search leave it
    // unchanged.
    int served_last_frame = 0;
    int max_wait = 0;
    std::int64_t served_total = 0;
    double wait_total = 0;
    // Index 0 is the all-areas filter set up in make_mesh(). Agents with equal masks share an
    // entry, and entries last until the mesh is destroyed.
    std::vector<unsigned short> crowd_masks;  // crowd filter index -> include flags

    // Working buffers that path() reuses on every call, so two searches must not run at the same
    // time on one object.
    std::vector<dtPolyRef> path_polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> corner_points = std::vector<float>(kMaxCorners * 3);

    int budget() const { return budget_override > 0 ? budget_override : settings.path_budget; }

    // ---- mesh ----------------------------------------------------------------

    void destroy_mesh() {
        // The stepper was given the crowd, query and mesh, so it lets go of them before they are
        // freed. The order below frees users before the mesh they use. Detour's free functions
        // accept null, which lets this run on a half-built or empty set.
        stepper.init(nullptr, nullptr, nullptr);
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
        tiles = 0;
        polys = 0;
        // These references belong to the cache just freed; given to a new one they could name
        // other obstacles.
        removals.clear();
        crowd_masks.clear();
        // Slots stay registered but count as unplaced, so the next flush carves them into the new
        // mesh.
        for (auto& o : obstacles) {
            o.refs.clear();
            o.placed = false;
            if (NavObstacle* ob = o.handle.get()) {
                ob->carved_ = false;
            }
        }
        // Agents keep their destination. With no crowd index they join the next crowd in
        // step_agents(), and the cleared sent flag makes an unfinished destination go out again.
        for (auto& h : agents) {
            if (NavAgent* a = h.get()) {
                a->crowd_index_ = -1;
                a->on_mesh_ = false;
                a->destination_sent_ = false;
            }
        }
    }

    bool build(const NavGeometry& geometry, const NavBuildSettings& wanted) {
        auto started = std::chrono::steady_clock::now();
        // Cleared before building, so a mesh built from geometry passed in directly is not
        // replaced by the sources at the next query. It also keeps a failed build from being
        // repeated every frame.
        dirty = false;
        destroy_mesh();
        settings = nav_detail::resolve(wanted);
        auto out = nav_detail::build_layers(geometry, settings);
        bool ok = out && !out->layers.empty() && make_mesh(*out);
        // make_mesh() nulls each data pointer once the cache has taken or freed it, so this loop
        // frees just the layers that were not reached.
        if (out && !ok) {
            for (auto& l : out->layers) {
                dtFree(l.data);
            }
        }
        if (!ok) {
            // Drops whatever make_mesh() managed to create, so a failed build leaves no mesh
            // instead of a partial one.
            destroy_mesh();
            log("navigation: nothing walkable in " + std::to_string(geometry.triangle_count()) +
                " triangles; no mesh");
        }
        build_seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
        return ok;
    }

    // Takes the layers into the tile cache, builds every tile's polygons and the query objects.
    bool make_mesh(nav_detail::BuildOutput& out) {
        const int layer_count = static_cast<int>(out.layers.size());
        dtTileCacheParams tcp{};
        // Copies three floats starting at x, which relies on Vec3 storing x, y and z next to each
        // other.
        dtVcopy(tcp.orig, &out.origin.x);
        tcp.cs = settings.cell_size;
        tcp.ch = settings.cell_height;
        tcp.width = settings.tile_size;
        tcp.height = settings.tile_size;
        tcp.walkableHeight = settings.agent_height;
        tcp.walkableRadius = settings.agent_radius;
        tcp.walkableClimb = settings.agent_climb;
        tcp.maxSimplificationError = 1.3f;
        tcp.maxTiles = std::max(8, layer_count);
        // Counts carved pieces and not obstacle components: a long box takes several.
        tcp.maxObstacles = settings.max_obstacles;
        cache = dtAllocTileCache();
        if (!cache || dtStatusFailed(cache->init(&tcp, &alloc, &codec, &process))) {
            return false;
        }
        // Polygon references share 22 bits between the tile and the polygon number.
        int tile_bits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(layer_count))));
        // 14 tile bits leave 8 polygon bits, or 256 polygons a tile.
        if (tile_bits > 14) {
            log("navigation: " + std::to_string(layer_count) + " tile layers exceed 16384; raise tile_size");
            tile_bits = 14;
        }
        // For example, 300 layers round up to 512 tiles, which is 9 bits, leaving 13 bits or 8192
        // polygons a tile. With few layers the polygon share stops at 16 bits.
        const int poly_bits = std::min(16, 22 - tile_bits);
        dtNavMeshParams params{};
        dtVcopy(params.orig, &out.origin.x);
        params.tileWidth = settings.tile_size * settings.cell_size;
        params.tileHeight = params.tileWidth;
        params.maxTiles = 1 << tile_bits;
        params.maxPolys = 1 << poly_bits;
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&params))) {
            return false;
        }
        for (auto& l : out.layers) {
            // With this flag the cache owns the data once the call succeeds and frees it with the
            // tile. On failure ownership stays here, so the layer is freed and the rest still go
            // in.
            if (dtStatusFailed(cache->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(l.data);
            }
            l.data = nullptr;
        }
        for (int tz = 0; tz < out.tiles_z; ++tz) {
            for (int tx = 0; tx < out.tiles_x; ++tx) {
                // Builds every layer stacked at this column, so floors above one another are
                // covered by one call.
                cache->buildNavMeshTilesAt(tx, tz, mesh);
            }
        }
        // Only the const overload of getTile() is public, so the tiles are read through a const
        // reference.
        const dtNavMesh& m = *mesh;
        for (int i = 0; i < m.getMaxTiles(); ++i) {
            const dtMeshTile* t = m.getTile(i);
            // Unused tile slots have no header.
            if (t && t->header) {
                ++tiles;
                polys += t->header->polyCount;
            }
        }
        // Layers can exist and still give no polygons; that counts as a failed build, which keeps
        // has_mesh() false.
        if (polys == 0) {
            return false;
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
            return false;
        }
        Vec3 span = out.bmax - out.origin;
        bounds_span = glm::length(span) + 1;
        // Twice the agent radius and at least 1: a radius of 0.6 gives 1.2, and 0.3 gives 1.
        // Detour also sizes its search for the polygon under a joining agent from this value.
        crowd_radius = std::max(settings.agent_radius, 0.5f) * 2;
        crowd = dtAllocCrowd();
        if (!crowd || !crowd->init(settings.max_agents, crowd_radius, mesh)) {
            return false;
        }
        if (!stepper.init(crowd, query, mesh)) {
            return false;
        }
        // Starts from Detour's defaults in slot 0, so the fields not set below keep their default
        // values in both presets.
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;  // Detour's low preset: 11 velocities in two rings
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(kNearAvoidance, &avoid);
        // Far agents sample a handful of velocities in one ring, once.
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 1;
        avoid.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(kFarAvoidance, &avoid);
        // Must be the first entry: filter_index() falls back to index 0 when the crowd has no
        // filter left.
        crowd_masks.push_back(mask_flags(kAllAreas));
        configure(*crowd->getEditableFilter(0), kAllAreas);
        return true;
    }

    void rebuild_from_sources() {
        NavGeometry geometry;
        for (auto& [raw, handle] : sources) {
            // A source that is gone or switched off adds nothing, though its entry stays in the
            // list.
            NavMeshSource* s = handle.get();
            if (s && s->active_and_enabled()) {
                geometry.append(s->world_geometry());
            }
        }
        NavBuildSettings wanted;
        if (auto* scene = engine.find_object_of_type<NavMeshSettings>()) {
            wanted = scene->settings;
        }
        // An empty scene is an ordinary state, so the old mesh goes without a log message. The
        // wanted settings are still taken, because settings() and the path budget read them.
        if (geometry.empty()) {
            dirty = false;
            destroy_mesh();
            settings = nav_detail::resolve(wanted);
            return;
        }
        build(geometry, wanted);
    }

    void ensure_ready() {
        // The rebuild comes first: it discards all carved pieces and marks the obstacles unplaced,
        // and the flush then carves them into the new mesh. The other way round, the carving would
        // be lost.
        if (dirty) {
            rebuild_from_sources();
        }
        flush_obstacles();
    }

    // ---- queries -------------------------------------------------------------

    void configure(dtQueryFilter& f, int mask) const {
        // A polygon passes when its area's bit is in the mask; with no exclude flags nothing else
        // can reject it.
        f.setIncludeFlags(mask_flags(mask));
        f.setExcludeFlags(0);
        for (int a = 0; a < kNavAreaCount; ++a) {
            f.setAreaCost(a, costs[a]);
        }
    }

    dtQueryFilter filter(int mask) const {
        dtQueryFilter f;
        configure(f, mask);
        return f;
    }

    // How far a path end or destination may lie from the mesh.
    Vec3 snap_extents() const {
        // For example, an agent radius of 0.4 searches 1 metre to each side, and 0.6 searches 1.2.
        // Vertically the reach is one agent height, up and down.
        float h = std::max(2 * settings.agent_radius, 1.0f);
        return {h, settings.agent_height, h};
    }

    // Returns 0 and leaves `out` untouched when there is no mesh or nothing in the box passes the
    // filter. Detour reports success with a zero reference in the latter case, hence the separate
    // test.
    dtPolyRef nearest(Vec3 p, Vec3 extents, const dtQueryFilter& f, Vec3& out) const {
        dtPolyRef ref = 0;
        float pt[3];
        if (!query || dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &f, &ref, pt)) || !ref) {
            return 0;
        }
        out = vec(pt);
        return ref;
    }

    // Gives the zero-based area AreaFlags stored. The mesh must exist; callers have a polygon
    // reference from it by then.
    int area_of(dtPolyRef ref) const {
        unsigned char area = 0;
        mesh->getPolyArea(ref, &area);
        return area;
    }

    std::optional<NavHit> sample(Vec3 p, float max_distance, int mask) {
        ensure_ready();
        // Written as a negated comparison so that NaN is refused along with negative distances.
        if (!query || !(max_distance >= 0)) {
            return std::nullopt;
        }
        // Keeps the search box from collapsing when the distance is 0, so a point exactly on the
        // mesh can still be found.
        float r = std::max(max_distance, 1e-4f);
        Vec3 at(0);
        dtPolyRef ref = nearest(p, Vec3(r), filter(mask), at);
        float d = glm::distance(p, at);
        // The search covers a box, whose corners lie farther away than its sides. With a limit of
        // 1, a point 0.9 off in both x and z is about 1.27 away and is refused here.
        if (!ref || d > max_distance) {
            return std::nullopt;
        }
        return NavHit{at, d, Vec3(0), area_of(ref)};
    }

    std::optional<NavHit> edge(Vec3 p, int mask) {
        ensure_ready();
        if (!query) {
            return std::nullopt;
        }
        dtQueryFilter f = filter(mask);
        Vec3 at(0);
        dtPolyRef ref = 0;
        // Widens the box fourfold until something is found. With an agent radius of 0.4 and a span
        // of 50 it tries 1, 4, 16 and 64, then stops, since 64 exceeds the span. The test follows
        // the search, so the last try reaches past the whole mesh.
        for (float h = std::max(2 * settings.agent_radius, 1.0f); !ref; h *= 4) {
            ref = nearest(p, Vec3(h, std::max(h, settings.agent_height), h), f, at);
            if (h > bounds_span) {
                break;
            }
        }
        if (!ref) {
            return std::nullopt;
        }
        float dist = 0, hit[3], normal[3];
        // When no wall is met Detour hands back the search radius as the distance, so a result
        // that large means there is no edge to report.
        if (dtStatusFailed(query->findDistanceToWall(ref, &at.x, bounds_span, &f, &dist, hit, normal)) ||
            dist >= bounds_span) {
            return std::nullopt;
        }
        Vec3 n = vec(normal);
        // With the point on the wall there is no direction between the two to normalise, so
        // Detour's normal cannot be used. A query straight above or below the edge gives no
        // direction either, and the normal is then zero.
        if (!(dist > 1e-4f)) {
            // On the edge itself the way in is back toward where the query came from.
            n = Vec3(at.x - p.x, 0, at.z - p.z);
            n = glm::length(n) > 1e-4f ? glm::normalize(n) : Vec3(0);
        }
        return NavHit{vec(hit), dist, n, area_of(ref)};
    }

    bool path(Vec3 from, Vec3 to, int mask, NavPath& out) {
        // Cleared before any test, so each failure below leaves an Invalid path without corners
        // instead of the caller's previous one.
        out.clear();
        ensure_ready();
        if (!query) {
            return false;
        }
        dtQueryFilter f = filter(mask);
        Vec3 start(0), end(0);
        dtPolyRef start_ref = nearest(from, snap_extents(), f, start);
        dtPolyRef end_ref = nearest(to, snap_extents(), f, end);
        if (!start_ref || !end_ref) {
            return false;
        }
        int n = 0;
        dtStatus st =
            query->findPath(start_ref, end_ref, &start.x, &end.x, &f, path_polys.data(), &n, kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) {
            return false;
        }
        // Detour succeeds even if the goal cannot be reached and returns the route to the closest
        // polygon it found. A last polygon other than the goal's is the sign of that.
        const bool partial = path_polys[n - 1] != end_ref;
        if (partial) {
            float closest[3];
            query->closestPointOnPoly(path_polys[n - 1], &end.x, closest, nullptr);
            // Moves the end onto the last polygon reached, so the corners stop there and do not
            // run on to the unreachable goal.
            end = vec(closest);
        }
        int count = 0;
        // Pulls the polygon corridor tight into corner points. Only the positions are kept, so the
        // flag and polygon outputs are null.
        query->findStraightPath(&start.x, &end.x, path_polys.data(), n, corner_points.data(), nullptr,
                                nullptr, &count, kMaxCorners);
        if (count == 0) {
            return false;
        }
        out.corners_.reserve(count);
        for (int i = 0; i < count; ++i) {
            out.corners_.push_back(vec(&corner_points[i * 3]));
        }
        out.status_ = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        return true;
    }

    std::int64_t frame() const { return engine.time().frame_count; }

    void count_served(std::int64_t asked) {
        const std::int64_t now = frame();
        // The first search served in a new frame restarts the count, so no separate reset at the
        // end of a frame is needed.
        if (served_frame != now) {
            served_frame = now;
            served_in_frame = 0;
        }
        ++served_in_frame;
        served_last_frame = served_in_frame;
        // Waits are counted in frames: asked in frame 100 and served in 103 gives 3, and a request
        // answered at once gives 0.
        const int wait = static_cast<int>(std::max<std::int64_t>(0, now - asked));
        max_wait = std::max(max_wait, wait);
        wait_total += wait;
        ++served_total;
    }

    // Takes one search from this frame's budget, unless older ones wait.
    bool take_budget() {
        // Refusing while anything is queued keeps newcomers from overtaking, even if budget is
        // left.
        if (!queue.empty() || budget_left <= 0) {
            return false;
        }
        --budget_left;
        count_served(frame());
        return true;
    }

    std::shared_ptr<const NavPath> request(Vec3 from, Vec3 to, int mask) {
        auto p = std::make_shared<NavPath>();
        if (take_budget()) {
            path(from, to, mask, *p);
        } else {
            // The caller gets the same object the queue holds. It is filled in place later, and
            // pending_ turns false once the search has run.
            p->pending_ = true;
            queue.push_back({from, to, mask, p, {}, frame()});
        }
        return p;
    }

    // An agent's destination goes to the crowd now, or waits its turn.
    void want_destination(NavAgent& a) {
        if (a.queued_) {
            return;  // keeps its place; the newest destination goes when it is served
        }
        if (take_budget()) {
            send_destination(a);
            return;
        }
        a.queued_ = true;
        // Carries only the agent's handle, so an agent destroyed while queued is noticed when its
        // turn comes.
        queue.push_back({Vec3(0), Vec3(0), 0, nullptr, handle_of(&a), frame()});
    }

    void serve_queue() {
        // Refilled once a frame. Queued requests draw on it first, and what remains answers new
        // requests directly until the next refill.
        budget_left = budget();
        while (!queue.empty() && budget_left > 0) {
            Request r = std::move(queue.front());
            queue.pop_front();
            // The unchecked pointer tells an agent's request from a path request; get() is null
            // for both a path request and a destroyed agent. Entries skipped below cost no budget.
            if (r.agent.raw_unchecked()) {
                NavAgent* agent = r.agent.get();
                if (!agent) {
                    continue;  // destroyed while it waited
                }
                NavAgent& a = *agent;
                // Cleared before the checks, so an agent skipped here can queue again later.
                a.queued_ = false;
                if (!crowd || a.crowd_index_ < 0 || !a.has_destination_ || a.arrived_ || a.destination_sent_) {
                    continue;  // gone from the crowd (it asks again on joining) or nothing to send
                }
                --budget_left;
                count_served(r.asked);
                send_destination(a);
                continue;
            }
            // A count of 1 means only this request still holds the path, so the search would have
            // no reader.
            if (r.path.use_count() == 1) {
                continue;  // nobody waits for it any more
            }
            --budget_left;
            count_served(r.asked);
            path(r.from, r.to, r.mask, *r.path);
            r.path->pending_ = false;
        }
    }

    NavQueueStats stats() const {
        NavQueueStats st;
        st.queued = static_cast<int>(queue.size());
        st.served_last_frame = served_last_frame;
        // Requests are added at the back with the current frame, so the front one has waited
        // longest.
        st.oldest_wait =
            queue.empty() ? 0 : static_cast<int>(std::max<std::int64_t>(0, frame() - queue.front().asked));
        st.max_wait = max_wait;
        st.served = served_total;
        st.mean_wait = served_total > 0 ? wait_total / static_cast<double>(served_total) : 0;
        return st;
    }

    void set_cost(int area, float cost) {
        if (area < 0 || area >= kNavAreaCount) {
            return;
        }
        // Detour's search estimates the remaining cost from the straight distance. An area cheaper
        // than 1 would make that estimate too high, and the route found might not be the cheapest.
        costs[area] = std::max(1.0f, cost);
        if (crowd) {
            // The crowd's filters hold copies of the costs and must be refreshed. Filters for
            // single queries are built afresh each time and need nothing.
            for (std::size_t i = 0; i < crowd_masks.size(); ++i) {
                configure(*crowd->getEditableFilter(static_cast<int>(i)), crowd_masks[i]);
            }
        }
    }

    // ---- obstacles -------------------------------------------------------------

    std::vector<Piece> pieces_of(NavObstacle& o) const {
        Transform& t = o.transform();
        Vec3 scale = glm::abs(t.lossy_scale());
        Vec3 c = t.transform_point(o.center);
        // Agents are points on the mesh, so the shape grows by their radius to keep their bodies
        // clear of it.
        const float widen = settings.agent_radius;
        // Reach down to the floor the obstacle stands on.
        const float below = settings.agent_climb + settings.cell_height;
        std::vector<Piece> out;
        if (o.shape == "cylinder") {
            // A cylinder stays round, so the larger horizontal scale decides: radius 0.5 at scale
            // 2 with agent radius 0.4 gives 1.4.
            float r = o.radius * std::max(scale.x, scale.z) + widen;
            float h = o.height * scale.y;
            // The bottom drops by `below` and the height grows by the same amount, which leaves
            // the top where it was.
            out.push_back({true, c - Vec3(0, h * 0.5f + below, 0), Vec3(r, h + below, 0), 0});
            return out;
        }
        Vec3 half = o.size * scale * 0.5f + Vec3(widen, 0, widen);
        // Half the extension goes into the half height and half into lowering the centre, so only
        // the bottom moves. With a half height of 1 and `below` 0.6, the box runs from -1.6 to +1
        // around the old centre.
        half.y += below * 0.5f;
        c.y -= below * 0.5f;
        // Only the turn about y is carved; a tilted box is treated as upright.
        float yaw = t.euler_angles().y * kDeg2Rad;
        // Pieces no wider than half a tile touch at most 2 x 2 tiles.
        const float longest = settings.tile_size * settings.cell_size * 0.5f;
        // With a limit of 7.2 and a half width of 9, 18 / 7.2 = 2.5 rounds up to 3 pieces, each
        // with a half width of 3.
        int nx = std::max(1, static_cast<int>(std::ceil(2 * half.x / longest)));
        int nz = std::max(1, static_cast<int>(std::ceil(2 * half.z / longest)));
        // The box's own x and z axes in the world, turned by yaw; the piece offsets are measured
        // along them.
        Vec3 right(std::cos(yaw), 0, -std::sin(yaw)), fwd(std::sin(yaw), 0, std::cos(yaw));
        Vec3 piece(half.x / nx, half.y, half.z / nz);
        for (int i = 0; i < nx; ++i) {
            for (int k = 0; k < nz; ++k) {
                // Piece centres run evenly from edge to edge: half width 9 in 3 pieces gives -6, 0
                // and 6.
                float ox = -half.x + piece.x * (2 * i + 1), oz = -half.z + piece.z * (2 * k + 1);
                out.push_back({false, c + right * ox + fwd * oz, piece, yaw});
            }
        }
        return out;
    }

    // Lets the tile cache rebuild every tile its queued requests touch.
    void settle() {
        bool done = false;
        // Each update does a bounded share of the work, so it is repeated until the cache reports
        // it is up to date. The count is a stop against looping forever.
        for (int i = 0; i < 1000000 && !done; ++i) {
            if (dtStatusFailed(cache->update(0, mesh, &done))) {
                break;
            }
        }
    }

    // More than a test: when a placed obstacle has moved too far, its old pieces go to `removals`
    // here and the new place is recorded. It must therefore run for all obstacles before the
    // removals are sent.
    bool needs_placing(ObstacleSlot& s, NavObstacle& o) {
        Vec3 pos = o.transform().transform_point(o.center);
        float yaw = o.transform().euler_angles().y;
        if (s.placed) {
            // Turning does not change a cylinder's outline, so the angle counts only for other
            // shapes.
            float turn = std::abs(delta_angle(s.yaw, yaw));
            if (glm::distance(pos, s.position) <= o.move_threshold &&
                (o.shape == "cylinder" || turn <= std::max(o.move_threshold, 0.01f))) {
                return false;
            }
            removals.insert(removals.end(), s.refs.begin(), s.refs.end());
            s.refs.clear();
            s.placed = false;
            o.carved_ = false;
        }
        s.position = pos;
        s.yaw = yaw;
        return true;
    }

    void flush_obstacles() {
        if (!cache) {
            return;
        }
        std::vector<std::size_t> to_place;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            NavObstacle* o = obstacles[i].handle.get();
            if (o && o->active_and_enabled() && needs_placing(obstacles[i], *o)) {
                to_place.push_back(i);
            }
        }
        // This runs with every query through ensure_ready(), so the common case of nothing to do
        // leaves before touching the cache.
        if (removals.empty() && to_place.empty()) {
            return;
        }
        int round = 0;
        auto next_request = [&] {
            // Removals and additions share one counter. For 20 requests the cache settles before
            // the 9th and the 17th, and once more after the last.
            if (++round > kObstaclePiecesPerRound) {
                settle();
                round = 1;
            }
        };
        for (dtObstacleRef ref : removals) {
            next_request();
            cache->removeObstacle(ref);
        }
        removals.clear();
        for (std::size_t i : to_place) {
            ObstacleSlot& s = obstacles[i];
            for (const Piece& p : pieces_of(*s.handle)) {
                next_request();
                dtObstacleRef ref = 0;
                dtStatus st;
                if (p.cylinder) {
                    st = cache->addObstacle(&p.center.x, p.half.x, p.half.y, &ref);
                } else {
                    st = cache->addBoxObstacle(&p.center.x, &p.half.x, p.yaw, &ref);
                }
                // A refused piece is skipped while the others are still tried, and the message is
                // logged only once.
                if (dtStatusFailed(st)) {
                    if (!warned_obstacles) {
                        log("navigation: more obstacle pieces than max_obstacles " +
                            std::to_string(settings.max_obstacles) + "; some are not carved");
                        warned_obstacles = true;
                    }
                    continue;
                }
                s.refs.push_back(ref);
            }
            // Holds even when a piece was refused, so the obstacle is not tried again every frame
            // but only after it moves or the mesh is rebuilt.
            s.placed = true;
        }
        settle();
        // Set after the last settle(), so carved_ means the mesh has already been rebuilt around
        // the obstacle.
        for (std::size_t i : to_place) {
            if (NavObstacle* o = obstacles[i].handle.get()) {
                o->carved_ = true;
            }
        }
    }

    void add_obstacle(NavObstacle& o) {
        // Adding twice leaves one slot; pieces of the earlier one are queued for removal.
        remove_obstacle(o);
        obstacles.push_back({&o, handle_of(&o), {}, Vec3(0), 0, false});
    }

    void remove_obstacle(NavObstacle& o) {
        for (auto it = obstacles.begin(); it != obstacles.end(); ++it) {
            if (it->owner == &o) {
                // The hole stays in the mesh until the next flush takes these pieces out.
                removals.insert(removals.end(), it->refs.begin(), it->refs.end());
                obstacles.erase(it);
                break;
            }
        }
        o.carved_ = false;
    }

    int pending_obstacle_changes() const {
        // Adds two kinds of work: single pieces to remove and whole obstacles to place. An
        // obstacle that has moved is counted only after needs_placing() has noticed it.
        int n = static_cast<int>(removals.size());
        for (const auto& s : obstacles) {
            NavObstacle* o = s.handle.get();
            if (o && o->active_and_enabled() && !s.placed) {
                ++n;
            }
        }
        return n;
    }

    // ---- agents ----------------------------------------------------------------

    int filter_index(int mask) {
        // The crowd has a fixed number of filters, so agents with the same mask share one, and a
        // new one is taken only for a mask not seen since the mesh was built.
        unsigned short flags = mask_flags(mask);
        for (std::size_t i = 0; i < crowd_masks.size(); ++i) {
            if (crowd_masks[i] == flags) {
                return static_cast<int>(i);
            }
        }
        if (crowd_masks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            if (!warned_filters) {
                log("navigation: agents use more than 16 area masks; the rest walk every area");
                warned_filters = true;
            }
            return 0;
        }
        crowd_masks.push_back(flags);
        configure(*crowd->getEditableFilter(static_cast<int>(crowd_masks.size() - 1)), mask);
        return static_cast<int>(crowd_masks.size() - 1);
    }

    dtCrowdAgentParams params_of(NavAgent& a) {
        dtCrowdAgentParams p{};
        // Limited to the largest radius the crowd was created for.
        p.radius = std::clamp(a.radius, 0.05f, crowd_radius);
        p.height = std::max(0.1f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        // A stopped agent keeps its target and corridor, and goes on once its speed limit is
        // restored.
        p.maxSpeed = a.stopped_ ? 0.0f : std::max(0.0f, a.speed);
        // Neighbours and walls within this range steer the agent; far agents look less far.
        p.collisionQueryRange = p.radius * (a.far_ ? kFarRange : kNearRange);
        p.pathOptimizationRange = p.radius * 30;
        p.separationWeight = a.avoidance ? 2.0f : 0.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        // The crowd index spreads the rays over the frames: agent 5 casts in frames 3, 7 and 11,
        // agent 6 in frames 2, 6 and 10.
        if (!a.far_ && (a.crowd_index_ + frame()) % kShortcutInterval == 0) {
            p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;  // a shortcut ray: near agents only, in turns
        }
        if (a.avoidance) {
            p.updateFlags |= DT_CROWD_SEPARATION;
            // With no agent and no wall in range at its last step there is nothing to
            // steer round: it takes its desired velocity (avoidance would only round it
            // to its nearest sample). What comes in range is met from the next step on.
            const dtCrowdAgent* ag = a.crowd_index_ >= 0 ? crowd->getAgent(a.crowd_index_) : nullptr;
            if (!ag || ag->nneis > 0 || ag->boundary.getSegmentCount() > 0) {
                p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
        }
        p.obstacleAvoidanceType = static_cast<unsigned char>(a.far_ ? kFarAvoidance : kNearAvoidance);
        p.queryFilterType = static_cast<unsigned char>(filter_index(a.area_mask));
        return p;
    }

    // Puts the agent into the crowd at `at`. A new crowd slot has no target, so the sent flag is
    // cleared and an unfinished destination is sent again.
    void join(NavAgent& a, Vec3 at) {
        dtCrowdAgentParams p = params_of(a);
        a.crowd_index_ = crowd->addAgent(&at.x, &p);
        a.destination_sent_ = false;
        // Recorded as the agent's own placement, so the next step does not take it for a move by
        // something else.
        a.written_ = at;
        a.wrote_ = true;
        // The crowd is full. The index stays negative, so step_agents() tries again the next
        // frame; only the message is limited to one.
        if (a.crowd_index_ < 0) {
            if (!warned_agents) {
                log("navigation: more agents than max_agents " + std::to_string(settings.max_agents));
                warned_agents = true;
            }
            return;
        }
        const dtCrowdAgent* ag = crowd->getAgent(a.crowd_index_);
        // With no polygon near enough the agent gets a slot but is not walking, and read_back()
        // then leaves its transform alone.
        a.on_mesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
        a.next_position_ = vec(ag->npos);
    }

    // Also works for an agent that never joined or whose crowd is gone; it then only resets the
    // fields.
    void leave(NavAgent& a) {
        if (crowd && a.crowd_index_ >= 0) {
            crowd->removeAgent(a.crowd_index_);
        }
        a.crowd_index_ = -1;
        a.on_mesh_ = false;
    }

    // Takes the place something else moved the object to (only for an agent about to step).
    void follow(NavAgent& a, Vec3 pos) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowd_index_);
        // Near along the ground; in height the mesh may lie off the ground the
        // object stands on (rolling terrain), by up to an agent's height.
        const float near = std::max(1.0f, 2 * a.radius);
        const Vec3 off = pos - vec(ag->npos);
        const bool close = off.x * off.x + off.z * off.z <= near * near &&
                           std::fabs(off.y) <= std::max(a.height, settings.agent_height);
        if (ag->state == DT_CROWDAGENT_STATE_WALKING && close) {
            // It steps this frame: the crowd's walk along the mesh goes from where the
            // agent last stood on it to this place plus the step, one walk where a
            // walk here first would make two. Its height stays the mesh's.
            ag->npos[0] = pos.x;
            ag->npos[2] = pos.z;
            a.written_ = pos;
            return;
        }
        // Too far to walk, or not on the mesh: the old corridor no longer fits. Joining again
        // finds the polygon at the new place, and the destination is sent anew from there.
        leave(a);
        join(a, pos);
    }

    void send_destination(NavAgent& a) {
        // Set before the attempt, so a failed one is not repeated every frame; the failure branch
        // drops the destination instead.
        a.destination_sent_ = true;
        Vec3 target(0);
        dtQueryFilter f = filter(a.area_mask);
        // The destination was already placed on the mesh when it was set, but the mesh may have
        // been carved or rebuilt while it waited, so its polygon is looked up again.
        dtPolyRef ref = nearest(a.destination_, snap_extents(), f, target);
        if (!ref || !crowd->requestMoveTarget(a.crowd_index_, ref, &target.x)) {
            a.has_destination_ = false;
            a.pending_ = false;
        }
    }

    // Sums the legs to the corners the crowd knows, which are only the next few. If the last is
    // not the end of the path, a straight line to the target completes the sum, so far from the
    // goal the result can be shorter than the real way.
    static float remaining(const dtCrowdAgent& ag) {
        float d = 0;
        const float* prev = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            d += dtVdist(prev, &ag.cornerVerts[i * 3]);
            prev = &ag.cornerVerts[i * 3];
        }
        if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
            d += dtVdist(prev, ag.corridor.getTarget());
        }
        return d;
    }

    void read_back(NavAgent& a, float dt) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowd_index_);
        a.on_mesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
        // Before the destination is sent, the crowd's target state still describes the previous
        // one and must not be read.
        if (a.has_destination_ && !a.arrived_ && a.destination_sent_) {
            const unsigned char ts = ag->targetState;
            a.pending_ = ts == DT_CROWDAGENT_TARGET_REQUESTING ||
                         ts == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                         ts == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            if (ts == DT_CROWDAGENT_TARGET_VALID) {
                a.remaining_ = remaining(*ag);
                // A stopping distance of 0 would hardly ever be met exactly, so at least
                // kArriveDistance applies.
                if (a.remaining_ <= std::max(a.stopping_distance, kArriveDistance)) {
                    a.arrived_ = true;
                    // Dropping the target and zeroing the velocities ends the movement at once and
                    // gives the state at_rest() looks for.
                    crowd->resetMoveTarget(a.crowd_index_);
                    dtVset(ag->vel, 0, 0, 0);
                    dtVset(ag->dvel, 0, 0, 0);
                    dtVset(ag->nvel, 0, 0, 0);
                }
            } else if (ts == DT_CROWDAGENT_TARGET_FAILED) {
                a.has_destination_ = false;
                a.pending_ = false;
                a.remaining_ = 0;
            }
        }
        a.next_position_ = vec(ag->npos);
        a.velocity_ = vec(ag->vel);
        a.desired_velocity_ = vec(ag->dvel);
        a.written_ = a.next_position_;
        if (a.update_position && a.on_mesh_) {
            a.transform().set_position(a.next_position_);
            // Read back from the transform because its conversion may round. Comparing with what
            // it reports keeps that difference from looking like an outside move.
            a.written_ = a.transform().position();
        }
        Vec3 flat(a.velocity_.x, 0, a.velocity_.z);
        // At very low speed the direction of movement is mostly noise, and following it would make
        // the agent twitch.
        if (a.update_rotation && a.on_mesh_ && glm::length(flat) > 0.05f) {
            // Yaw 0 faces +z, so x comes first: moving along +x gives 90 degrees.
            float want = std::atan2(flat.x, flat.z) * kRad2Deg;
            float now = a.transform().euler_angles().y;
            // Turns by at most the angular speed times the step; 120 degrees a second over 0.25 s
            // allows 30. Pitch and roll are set to 0.
            a.transform().set_rotation(euler(0, move_towards_angle(now, want, a.angular_speed * dt), 0));
        }
    }

    void gather_focus() {
        focus_points.clear();
        // Removes destroyed objects first, so the loop below can use the handles directly.
        std::erase_if(focus, [](const Handle<GameObject>& h) { return !h; });
        for (const Handle<GameObject>& h : focus) {
            if (h->active_in_hierarchy()) {
                focus_points.push_back(h->transform().position());
            }
        }
        for (Camera* c : Camera::all(engine)) {
            if (c->active_and_enabled()) {
                focus_points.push_back(c->transform().position());
            }
        }
    }

    // Squared distance to the nearest focus point; infinite without any.
    float focus_distance2(Vec3 p) const {
        float best = std::numeric_limits<float>::infinity();
        for (Vec3 f : focus_points) {
            const Vec3 d = p - f;
            best = std::min(best, d.x * d.x + d.y * d.y + d.z * d.z);
        }
        return best;
    }

    // Standing with no target and no speed: what an arrival leaves, and what the
    // crowd itself leaves once nothing nudges the agent any more.
    bool at_rest(const NavAgent& a) const {
        // The exact comparison with 0 is intended: even a slight nudge from a neighbour ends the
        // rest. The agent must be in the crowd.
        const dtCrowdAgent* ag = crowd->getAgent(a.crowd_index_);
        return ag->state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_NONE &&
               dtVlenSqr(ag->vel) == 0 && dtVlenSqr(ag->nvel) == 0 && dtVlenSqr(ag->dvel) == 0;
    }

    void step_agents() {
        ensure_ready();
        // The loops below dereference every handle without a test, so dead ones have to go first.
        std::erase_if(agents, [](const Handle<NavAgent>& h) { return !h; });
        far_count = 0;
        if (!crowd) {
            return;
        }
        const float dt = engine.time().delta_time;
        gather_focus();
        // Far agents take turns: each steps on one frame in `interval`, over the
        // time of all of them, so it keeps its speed; the step stays short enough
        // that it follows the mesh's corridor like any other.
        int interval = settings.far_interval;
        if (dt > 0) {
            // At a dt of 0.0625 and an interval of 8, 0.25 / 0.0625 = 4, so far agents step every
            // fourth frame over 0.25 s. A dt of 0.5 gives 0, raised to 1, and all step every
            // frame. The upper bound must be at least 1 for std::clamp.
            interval = std::clamp(std::min(interval, static_cast<int>(kMaxFarStep / dt)), 1, interval);
        }
        const float far_dt = dt * static_cast<float>(interval);
        const std::int64_t turn = engine.time().frame_count;
        const bool lod = interval > 1 && settings.far_distance > 0 && !focus_points.empty();
        const float far2 = settings.far_distance * settings.far_distance;
        due.assign(agents.size(), 0);
        steps.clear();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            if (!a.active_and_enabled()) {
                continue;
            }
            Vec3 pos = a.transform().position();
            // New to the crowd: it counts as near and steps this frame. Its distance is judged
            // from the next frame on.
            if (a.crowd_index_ < 0) {
                a.far_ = false;
                join(a, pos);
                if (a.crowd_index_ < 0) {
                    continue;
                }
            } else {
                // The last few metres of a path go at the full rate, so that long steps
                // neither overshoot the destination nor jump past its arrival.
                const bool finishing = a.has_destination_ && !a.arrived_ &&
                                       a.remaining_ < kFinalApproach + a.speed * far_dt;
                // Without a camera or focus there is nothing to be far from.
                a.far_ = lod && !finishing && focus_distance2(pos) > far2;
                // A near agent standing where it was sent, unmoved, has nothing to steer
                // for: it takes its turn at the far rate (at its own pace, among its
                // neighbours) and stands as a neighbour to avoid in between. Anything
                // that sets it going again (a destination, a nudge) brings it back to
                // every frame.
                const bool resting = lod && !a.far_ && (a.arrived_ || !a.has_destination_) && at_rest(a);
                if (a.far_) {
                    ++far_count;
                }
                // The crowd index staggers the turns: with an interval of 4, agent 3 steps in
                // frames 1, 5 and 9. Skipped agents go in with zero time and are not marked due,
                // so nothing is read back for them.
                if ((a.far_ || resting) && (a.crowd_index_ + turn) % interval != 0) {
                    steps.push_back({a.crowd_index_, 0.0f, a.far_});  // stands, seen by the others
                    continue;
                }
                dtCrowdAgentParams p = params_of(a);
                // Sent with each step, so changes to speed, radius, mask or distance class take
                // effect here.
                crowd->updateAgentParameters(a.crowd_index_, &p);
                const Vec3 off = pos - a.written_;
                if (a.wrote_ && (off.x * off.x + off.z * off.z > kFollowTolerance * kFollowTolerance ||
                                 std::fabs(off.y) > std::max(a.height, settings.agent_height))) {
                    follow(a, pos);
                }
            }
            // follow() may have left the crowd and failed to join it again.
            if (a.crowd_index_ < 0) {
                continue;
            }
            due[i] = 1;
            // Also picks up destinations set before the agent joined and those a rebuild, a warp
            // or a long move made stale.
            if (a.has_destination_ && !a.arrived_ && !a.destination_sent_) {
                want_destination(a);
            }
            steps.push_back({a.crowd_index_, a.far_ ? far_dt : dt, a.far_});
        }
        // In a paused frame nobody moves, but the loop below still reads the agents' state back.
        if (dt > 0) {
            stepper.step(steps);
        }
        for (std::size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            if (due[i] && a.crowd_index_ >= 0) {
                read_back(a, a.far_ ? far_dt : dt);
            }
        }
    }

    bool destination(NavAgent& a, Vec3 target) {
        ensure_ready();
        if (!query) {
            return false;
        }
        Vec3 at(0);
        // On failure the agent keeps the destination it had, because nothing has been written yet.
        if (!nearest(target, snap_extents(), filter(a.area_mask), at)) {
            return false;
        }
        a.destination_ = at;
        a.has_destination_ = true;
        a.arrived_ = false;
        a.pending_ = true;
        // The straight distance stands in until the crowd has a path to measure. step_agents()
        // reads it to decide whether the agent is finishing.
        a.remaining_ = glm::distance(a.transform().position(), at);
        a.destination_sent_ = false;
        // An agent not yet in the crowd sends its destination from step_agents() once it has
        // joined.
        if (crowd && a.crowd_index_ >= 0) {
            want_destination(a);
        }
        return true;
    }

    void reset(NavAgent& a) {
        // A queue entry may remain; serve_queue() drops it without cost when it finds no
        // destination.
        a.has_destination_ = false;
        a.arrived_ = false;
        a.pending_ = false;
        a.remaining_ = 0;
        if (crowd && a.crowd_index_ >= 0) {
            crowd->resetMoveTarget(a.crowd_index_);
        }
    }

    bool warp(NavAgent& a, Vec3 position) {
        ensure_ready();
        Vec3 at(0);
        if (!query || !nearest(position, snap_extents(), filter(a.area_mask), at)) {
            return false;
        }
        a.transform().set_position(at);
        if (crowd && a.crowd_index_ >= 0) {
            // Leaving and joining gives a fresh corridor at the new place. The destination is kept
            // and goes out again from there.
            leave(a);
            join(a, a.transform().position());
        }
        return true;
    }
};

// ---- Navigation ------------------------------------------------------------------

Navigation::Navigation(Engine& engine) : impl_(std::make_unique<NavigationImpl>(engine)) {
    // The hooks capture the heap object and not `this`, so the pointer does not depend on where
    // the Navigation object lives. The engine must not run them after it is destroyed.
    NavigationImpl* impl = impl_.get();
    engine.add_frame_hook(FramePhase::Input, [impl] {
        impl->ensure_ready();
        impl->serve_queue();
    });
    // After the physics steps, so that agents start from where physics left them.
    engine.add_frame_hook(FramePhase::Animation, [impl] { impl->step_agents(); });
    // Builds the mesh as part of loading, so the first query or frame does not pay for it.
    engine.on_scene_loaded([impl](const std::string&) { impl->ensure_ready(); });
}

// Defined here because the unique_ptr needs the complete NavigationImpl to delete it.
Navigation::~Navigation() = default;

bool Navigation::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    return impl_->build(geometry, settings);
}

void Navigation::mark_dirty() {
    impl_->dirty = true;
}

void Navigation::clear() {
    // Without this, the next query would build the mesh again from the sources, which stay
    // registered.
    impl_->dirty = false;
    impl_->destroy_mesh();
}

bool Navigation::has_mesh() const {
    // The query is created only after the tiles gave polygons, and a failed build frees it, so it
    // stands for a finished mesh.
    return impl_->query != nullptr;
}

const NavBuildSettings& Navigation::settings() const {
    return impl_->settings;
}

int Navigation::tile_count() const {
    return impl_->tiles;
}

int Navigation::polygon_count() const {
    return impl_->polys;
}

float Navigation::last_build_seconds() const {
    return impl_->build_seconds;
}

std::optional<NavHit> Navigation::sample_position(Vec3 position, float max_distance, int area_mask) {
    return impl_->sample(position, max_distance, area_mask);
}

std::optional<NavHit> Navigation::closest_edge(Vec3 position, int area_mask) {
    return impl_->edge(position, area_mask);
}

bool Navigation::calculate_path(Vec3 from, Vec3 to, int area_mask, NavPath& path) {
    // Runs at once and is not charged to the path budget, unlike request_path().
    return impl_->path(from, to, area_mask, path);
}

std::shared_ptr<const NavPath> Navigation::request_path(Vec3 from, Vec3 to, int area_mask) {
    return impl_->request(from, to, area_mask);
}

int Navigation::queued_paths() const {
    return static_cast<int>(impl_->queue.size());
}

NavQueueStats Navigation::path_queue_stats() const {
    return impl_->stats();
}

void Navigation::add_focus(GameObject& object) {
    // Keeps an object from being listed twice.
    remove_focus(object);
    impl_->focus.push_back(object.handle());
}

void Navigation::remove_focus(GameObject& object) {
    std::erase_if(impl_->focus, [&](const Handle<GameObject>& h) { return h.get() == &object || !h; });
}

int Navigation::far_agents() const {
    return impl_->far_count;
}

void Navigation::set_path_budget(int searches_per_frame) {
    impl_->budget_override = std::max(1, searches_per_frame);
    // A lower budget applies to the rest of this frame; a higher one starts with the next refill
    // in serve_queue().
    impl_->budget_left = std::min(impl_->budget_left, impl_->budget_override);
}

int Navigation::path_budget() const {
    return impl_->budget();
}

void Navigation::set_area_cost(int area, float cost) {
    impl_->set_cost(area, cost);
}

float Navigation::area_cost(int area) const {
    return (area >= 0 && area < kNavAreaCount) ? impl_->costs[area] : 1.0f;
}

void Navigation::add_source(NavMeshSource& source) {
    remove_source(source);
    impl_->sources.emplace_back(&source, handle_of(&source));
    impl_->dirty = true;
}

void Navigation::remove_source(NavMeshSource& source) {
    auto& list = impl_->sources;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.first == &source; });
    // Only a source that was registered calls for a rebuild.
    if (it != list.end()) {
        list.erase(it);
        impl_->dirty = true;
    }
}

void Navigation::add_agent(NavAgent& agent) {
    // Adding an agent again takes it out of the crowd and the list first, so it appears once.
    remove_agent(agent);
    impl_->agents.push_back(handle_of(&agent));
    agent.listed_ = true;
}

void Navigation::remove_agent(NavAgent& agent) {
    // Done before the listed_ test, so the crowd slot is given up even for an agent not in the
    // list.
    impl_->leave(agent);
    if (!agent.listed_) {
        return;
    }
    agent.listed_ = false;
    // From the end: a scene's teardown removes the newest first.
    auto& list = impl_->agents;
    // Compares raw pointers, because a handle may no longer resolve while its agent is being
    // destroyed.
    auto it = std::find_if(list.rbegin(), list.rend(),
                           [&](const Handle<NavAgent>& h) { return h.raw_unchecked() == &agent; });
    if (it != list.rend()) {
        // A reverse iterator's base() points one element past the one it refers to, so it is
        // advanced by one to erase the right entry.
        list.erase(std::next(it).base());
    }
}

bool Navigation::agent_destination(NavAgent& agent, Vec3 target) {
    return impl_->destination(agent, target);
}

void Navigation::agent_reset(NavAgent& agent) {
    impl_->reset(agent);
}

bool Navigation::agent_warp(NavAgent& agent, Vec3 position) {
    return impl_->warp(agent, position);
}

void Navigation::add_obstacle(NavObstacle& obstacle) {
    impl_->add_obstacle(obstacle);
}

void Navigation::remove_obstacle(NavObstacle& obstacle) {
    impl_->remove_obstacle(obstacle);
}

int Navigation::pending_obstacle_changes() const {
    return impl_->pending_obstacle_changes();
}

// ---- NavPath -------------------------------------------------------------------------

float NavPath::length() const {
    float d = 0;
    // Starts at the second corner; a path with none or one has length 0.
    for (std::size_t i = 1; i < corners_.size(); ++i) {
        d += glm::distance(corners_[i - 1], corners_[i]);
    }
    return d;
}

void NavPath::clear() {
    // Back to the state of a path without a result. path() starts from here and fills in status
    // and corners only on success.
    status_ = NavPathStatus::Invalid;
    corners_.clear();
    pending_ = false;
}

}  // namespace engine
