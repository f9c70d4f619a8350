// Internals of the navigation module shared by its sources: the tile layers a build
// voxelises from geometry, and the plain layer codec the tile cache stores them with.
#pragma once

#include <DetourCrowd.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/navigation.h"

namespace engine::nav_detail {

/// Recast area byte of an area: 0 is Recast's "nothing", so areas shift by one.
inline unsigned char recast_area(int area) {
    return area < 0 ? 0 : static_cast<unsigned char>(area + 1);
}

/// One voxelised layer of one tile, in the tile cache's stored form (owned: dtFree).
struct BuiltLayer {
    int tx = 0;
    int tz = 0;
    unsigned char* data = nullptr;
    int size = 0;
};

struct BuildOutput {
    Vec3 origin{0, 0, 0};
    Vec3 bmax{0, 0, 0};
    int tiles_x = 0;
    int tiles_z = 0;
    std::vector<BuiltLayer> layers;  // by tile row, then column, then layer
};

/// Settings with derived values filled in and limits applied.
NavBuildSettings resolve(const NavBuildSettings& s);
/// Border cells each tile voxelises beyond its edges, so that erosion is seamless.
int border_cells(const NavBuildSettings& resolved);
/// Voxelises every tile; nullopt when the geometry is empty.
std::optional<BuildOutput> build_layers(const NavGeometry& geometry, const NavBuildSettings& resolved);

/// Layers are small and rebuilt only where obstacles change, so they are kept raw.
struct RawLayerCodec : dtTileCacheCompressor {
    int maxCompressedSize(const int buffer_size) override { return buffer_size; }
    dtStatus compress(const unsigned char* buffer, const int buffer_size, unsigned char* compressed,
                      const int max_compressed_size, int* compressed_size) override;
    dtStatus decompress(const unsigned char* compressed, const int compressed_size, unsigned char* buffer,
                        const int max_buffer_size, int* buffer_size) override;
};

/// Detour's adaptive velocity sampling, sample for sample and to the last bit,
/// set up once instead of on every call: the pattern's turns are kept per
/// division count, and each neighbour's and wall's terms that no sample changes
/// are worked out once per agent.
class VelocitySampler {
public:
    static constexpr int kMaxCircles = DT_CROWDAGENT_MAX_NEIGHBOURS;
    static constexpr int kMaxSegments = 8;  // a local boundary's most
    using F4 = float __attribute__((vector_size(16)));  // four lanes of the vector unit

    void reset() {
        ncircles_ = 0;
        nsegments_ = 0;
    }
    void add_circle(const float* pos, float radius, const float* vel, const float* dvel);
    void add_segment(const float* p, const float* q);
    /// The velocity near `dvel` the agent at `pos` takes; the obstacles added since reset.
    void sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel, float* nvel,
                const dtObstacleAvoidanceParams& params);

private:
    static constexpr int kLanes = 8;  // neighbours reckoned side by side, a multiple of the vector width
    static_assert(kMaxCircles <= kLanes);
    struct Circle {
        float p[3], vel[3], dvel[3];
        float radius;
    };
    // Each neighbour's terms that no sample changes, one lane each, four to a vector.
    struct Lanes {
        F4 vel_x[kLanes / 4], vel_z[kLanes / 4];
        F4 dx[kLanes / 4], dz[kLanes / 4];  // from the agent to it
        F4 c[kLanes / 4];                   // its squared distance less the squared reach
        F4 dp_x[kLanes / 4], dp_z[kLanes / 4], np_x[kLanes / 4], np_z[kLanes / 4];
    };
    struct Segment {
        float p[3], q[3];
        float vx, vz;        // along it
        float wx, wz;        // from its start to the agent
        float cross_vw;      // where a ray meets it, before the divide
        float norm_x, norm_z;
        bool touch;
    };
    float penalty(float vx, float vz, float vpen, float vcpen, float min_penalty) const;
    void turns(int divisions);

    Circle circles_[kMaxCircles];
    Lanes lanes_{};
    Segment segments_[kMaxSegments];
    int ncircles_ = 0;
    int nsegments_ = 0;
    // The sample in progress.
    const float* vel_ = nullptr;
    dtObstacleAvoidanceParams params_{};
    float inv_vmax_ = 0;
    float inv_horizon_ = 0;
    // The pattern's turns for `divisions_`.
    int divisions_ = 0;
    float cos_turn_ = 1, sin_turn_ = 0, cos_half_ = 1, sin_half_ = 0;
};

/// Steps chosen agents of a Detour crowd, each over its own time, with one
/// neighbour grid for all of them: near agents every frame, far ones over the
/// frames since their last turn. Agents that do not step this frame still stand
/// as neighbours to avoid. The crowd keeps the agents; their path requests and
/// steering are Detour's crowd's, step for step.
class CrowdStepper {
public:
    /// Every agent of the crowd, stepping or standing.
    struct Step {
        int index;         ///< in the crowd
        float dt;          ///< seconds this step covers; 0: stands as a neighbour to avoid
        bool far = false;  ///< steps at the far rate: sees far agents only on their turn
    };

    CrowdStepper() = default;
    CrowdStepper(const CrowdStepper&) = delete;
    CrowdStepper& operator=(const CrowdStepper&) = delete;

    /// The crowd keeps the agents; the stepper serves their path requests on
    /// `mesh`. False when its queries cannot be made.
    bool init(dtCrowd* crowd, dtNavMeshQuery* query, dtNavMesh* mesh);
    /// Steps the listed agents (each listed at most once) and serves the path
    /// requests of all of them.
    void step(std::span<const Step> steps);

private:
    static constexpr int kQueueAgents = 8;  // sent to the path queue a frame

    void check_path(dtCrowdAgent& ag, float dt);
    void request(dtCrowdAgent& ag);
    void serve_queue();
    void take_path(dtCrowdAgent& ag);
    void build_grid(std::span<const Step> steps, float range);
    int neighbours(const dtCrowdAgent& ag, int self, bool far, dtCrowdNeighbour* out) const;
    void steer(dtCrowdAgent& ag);
    void avoid(dtCrowdAgent& ag);
    void resolve_collisions();

    dtCrowdAgent* agent(int index) const {
        return index >= 0 && index < agent_count_ ? agents_ + index : nullptr;
    }

    dtCrowd* crowd_ = nullptr;
    dtCrowdAgent* agents_ = nullptr;
    int agent_count_ = 0;
    dtNavMeshQuery* query_ = nullptr;
    VelocitySampler sampler_;
    // A walking agent of this step, with what its collision rounds need.
    struct Walker {
        int index;  // in the crowd
        int item;   // in the grid
        float dt;
        bool far;
        int nneis;
        int neis[DT_CROWDAGENT_MAX_NEIGHBOURS];
        float dvel_x, dvel_z;
        float push_x, push_z;
    };
    std::vector<Walker> walking_;  // in the grid's order
    std::array<dtCrowdAgent*, kQueueAgents> waiting_{};  // for the path queue, longest waiting first
    int nwaiting_ = 0;
    std::vector<dtCrowdAgent*> polling_;  // waiting for the path queue's answer
    dtPathQueue path_queue_;
    std::vector<dtPolyRef> path_result_;
    // The grid: agents by the cell their centre is in, each cell's agents side by
    // side (as they stood before this step moved anyone, with the velocity each
    // wants this step).
    struct GridItem {
        float pos[3];
        float vel[3];
        float dvel[3];
        float half_height;
        float radius;
        int index;  // in the crowd
        int step;   // in the step list
        bool far_standing;
        bool walking;
    };
    static constexpr int kMinGridCells = 16384;  // a crowd may spread over this many before cells widen
    float inv_cell_ = 1;
    int grid_x0_ = 0, grid_z0_ = 0;  // the first cell
    int grid_w_ = 0, grid_h_ = 0;
    std::vector<int> cell_start_;  // by cell, row by row: first item; one more at the end
    std::vector<int> cell_fill_;
    std::vector<int> item_cell_;  // by step: its cell, -1 when not in the grid
    std::vector<GridItem> items_;
    // What a neighbour search reads of each item, packed, in the items' order.
    struct Spot {
        float x, z, y, half_height;
        int index;
        bool far_standing;
    };
    std::vector<Spot> spots_;
    struct Flat {
        float x, z, radius;
    };
    std::vector<Flat> flat_;                        // by crowd index
    std::vector<int> item_of_;                      // by crowd index: in the grid, -1 when not
};

}  // namespace engine::nav_detail
