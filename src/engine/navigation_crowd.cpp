// One crowd step for agents that step at different rates: Detour's steering
// (corridor, local boundary, velocity sampling, collision resolution), with the
// neighbours of every stepping agent found in one grid built once per frame.
// Detour's own update steps every agent over one time and rebuilds its grid per
// call, so agents at two rates cost two passes; here each agent takes its own time.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/navigation_internal.h"

namespace engine::nav_detail {

namespace {

// As Detour's crowd has them.
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.0f;  // seconds
constexpr float kTopologyInterval = 0.5f;   // seconds
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;

bool has_target(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool waits_for_path(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void replan(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, pos);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

// Nearest first; a tie goes before the ones already there.
int add_neighbour(int idx, float dist, dtCrowdNeighbour* neis, int n) {
    constexpr int kMax = DT_CROWDAGENT_MAX_NEIGHBOURS;
    int at = n;
    if (n > 0 && dist < neis[n - 1].dist) {
        at = 0;
        while (at < n && dist > neis[at].dist) {
            ++at;
        }
        const int moved = std::min(n - at, kMax - (at + 1));
        if (moved > 0) {
            std::memmove(&neis[at + 1], &neis[at], sizeof(dtCrowdNeighbour) * moved);
        }
    } else if (n >= kMax) {
        return n;
    }
    neis[at] = {idx, dist};
    return std::min(n + 1, kMax);
}

void smooth_steer_direction(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) {
        dtVscale(dir1, dir1, 1.0f / len1);
    }
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void straight_steer_direction(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

float distance_to_goal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        return range;
    }
    return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

void integrate(dtCrowdAgent& ag, float dt) {
    const float max_delta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > max_delta) {
        dtVscale(dv, dv, max_delta / ds);
    }
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f) {
        dtVmad(ag.npos, ag.npos, ag.vel, dt);
    } else {
        dtVset(ag.vel, 0, 0, 0);
    }
}

// Rounds toward minus infinity without a call into the maths library.
int fast_floor(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v);
}


constexpr float kPi = 3.14159265f;  // as Detour rounds it, for the same turns

using F4 = VelocitySampler::F4;

// Each lane rounded as the scalar root rounds it.
F4 sqrt4(F4 v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return F4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

}  // namespace

// ---- VelocitySampler ---------------------------------------------------------

void VelocitySampler::add_circle(const float* pos, float radius, const float* vel, const float* dvel) {
    if (ncircles_ >= kMaxCircles) {
        return;
    }
    Circle& c = circles_[ncircles_++];
    dtVcopy(c.p, pos);
    c.radius = radius;
    dtVcopy(c.vel, vel);
    dtVcopy(c.dvel, dvel);
}

void VelocitySampler::add_segment(const float* p, const float* q) {
    if (nsegments_ >= kMaxSegments) {  // Detour's own check lets one more past its end
        return;
    }
    Segment& seg = segments_[nsegments_++];
    dtVcopy(seg.p, p);
    dtVcopy(seg.q, q);
}

void VelocitySampler::turns(int divisions) {
    divisions_ = divisions;
    const float turn = (1.0f / static_cast<float>(divisions)) * kPi * 2;
    cos_turn_ = std::cos(turn);
    sin_turn_ = std::sin(turn);
    cos_half_ = std::cos(turn * 0.5f);
    sin_half_ = std::sin(turn * 0.5f);
}

// The cost of one velocity: away from the wanted and the current one (`vpen`,
// `vcpen`), on the wrong side of a neighbour, soon meeting something. Gives up
// with `min_penalty` as soon as the time to a meeting alone costs more.
float VelocitySampler::penalty(float vx, float vz, float vpen, float vcpen, float min_penalty) const {
    const float min_pen = min_penalty - vpen - vcpen;
    const float t_threshold = (params_.weightToi / min_pen - 0.1f) * params_.horizTime;
    if (t_threshold - params_.horizTime > -FLT_EPSILON) {
        return min_penalty;
    }
    // Four neighbours at a time through the vector unit: the side the velocity
    // passes each on, and when it first meets each (never, when it does not).
    // Both give way: the relative velocity is as if the other kept its own.
    const float ux = vx * 2 - vel_[0];
    const float uz = vz * 2 - vel_[2];
    const Lanes& l = lanes_;
    float side_of[kLanes], meet[kLanes];
    const int groups = (ncircles_ + 3) / 4;
    for (int g = 0; g < groups; ++g) {
        const F4 ax = ux - l.vel_x[g];
        const F4 az = uz - l.vel_z[g];
        const F4 along = (l.dp_x[g] * ax + l.dp_z[g] * az) * 0.5f + 0.5f;
        const F4 across = (l.np_x[g] * ax + l.np_z[g] * az) * 2.0f;
        F4 sd = along < across ? along : across;
        sd = sd < 0.0f ? F4{} : (sd > 1.0f ? F4{} + 1.0f : sd);
        const F4 a = ax * ax + az * az;
        const F4 b = ax * l.dx[g] + az * l.dz[g];
        const F4 d = b * b - a * l.c[g];
        const F4 inv_a = 1.0f / a;
        const F4 rd = sqrt4(d < 0.0f ? F4{} : d);
        F4 htmin = (b - rd) * inv_a;
        const F4 htmax = (b + rd) * inv_a;
        htmin = htmin < 0.0f && htmax > 0.0f ? -htmin * 0.5f : htmin;  // overlapping: away the harder
        const F4 m = a >= 0.0001f && d >= 0.0f && htmin >= 0.0f ? htmin : F4{} + FLT_MAX;
        for (int k = 0; k < 4; ++k) {
            side_of[g * 4 + k] = sd[k];
            meet[g * 4 + k] = m[k];
        }
    }
    float tmin = params_.horizTime;
    float side = 0;
    for (int i = 0; i < ncircles_; ++i) {
        side += side_of[i];
        if (meet[i] < tmin) {
            tmin = meet[i];
            if (tmin < t_threshold) {
                return min_penalty;
            }
        }
    }
    for (int i = 0; i < nsegments_; ++i) {
        const Segment& seg = segments_[i];
        float htmin = 0;
        if (seg.touch) {
            // Against the wall: only a velocity away from it is free.
            if (seg.norm_x * vx + seg.norm_z * vz < 0.0f) {
                continue;
            }
        } else {
            float d = vz * seg.vx - vx * seg.vz;
            if (std::fabs(d) < 1e-6f) {
                continue;
            }
            d = 1.0f / d;
            htmin = seg.cross_vw * d;
            if (htmin < 0 || htmin > 1) {
                continue;
            }
            const float s = (vz * seg.wx - vx * seg.wz) * d;
            if (s < 0 || s > 1) {
                continue;
            }
        }
        htmin *= 2.0f;  // walls are met later than agents
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < t_threshold) {
                return min_penalty;
            }
        }
    }
    if (ncircles_) {
        side /= static_cast<float>(ncircles_);
    }
    const float spen = params_.weightSide * side;
    const float tpen = params_.weightToi * (1.0f / (0.1f + tmin * inv_horizon_));
    return vpen + vcpen + spen + tpen;
}

void VelocitySampler::sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                             float* nvel, const dtObstacleAvoidanceParams& params) {
    // What no sample changes, four neighbours at a time.
    Lanes& l = lanes_;
    for (int g = 0; g < (ncircles_ + 3) / 4; ++g) {
        F4 dy, reach, dv_x, dv_z;
        for (int k = 0; k < 4; ++k) {
            const int i = g * 4 + k;
            if (i >= ncircles_) {
                // An empty lane: still and far, met never.
                l.vel_x[g][k] = l.vel_z[g][k] = l.dx[g][k] = l.dz[g][k] = 0;
                dy[k] = 1;
                reach[k] = dv_x[k] = dv_z[k] = 0;
                continue;
            }
            const Circle& c = circles_[i];
            l.vel_x[g][k] = c.vel[0];
            l.vel_z[g][k] = c.vel[2];
            l.dx[g][k] = c.p[0] - pos[0];
            dy[k] = c.p[1] - pos[1];
            l.dz[g][k] = c.p[2] - pos[2];
            reach[k] = radius + c.radius;
            dv_x[k] = c.dvel[0] - dvel[0];
            dv_z[k] = c.dvel[2] - dvel[2];
        }
        const F4 dx = l.dx[g], dz = l.dz[g];
        l.c[g] = (dx * dx + dz * dz) - reach * reach;
        for (int k = 0; k < 4; ++k) {
            if (g * 4 + k >= ncircles_) {
                l.c[g][k] = 1;
            }
        }
        // The way to it, normalised over all three axes as Detour does.
        const F4 inv = 1.0f / sqrt4(dx * dx + dy * dy + dz * dz);
        const F4 px = dx * inv, pz = dz * inv;
        l.dp_x[g] = px;
        l.dp_z[g] = pz;
        // The side to pass it on: the one it is heading away from.
        const auto right = dv_x * pz - px * dv_z < 0.01f;
        l.np_x[g] = right ? -pz : pz;
        l.np_z[g] = right ? px : -px;
    }
    for (int i = 0; i < nsegments_; ++i) {
        Segment& seg = segments_[i];
        float t = 0;
        seg.touch = dtDistancePtSegSqr2D(pos, seg.p, seg.q, t) < dtSqr(0.01f);
        seg.vx = seg.q[0] - seg.p[0];
        seg.vz = seg.q[2] - seg.p[2];
        seg.wx = pos[0] - seg.p[0];
        seg.wz = pos[2] - seg.p[2];
        seg.cross_vw = seg.vz * seg.wx - seg.vx * seg.wz;
        seg.norm_x = -seg.vz;
        seg.norm_z = seg.vx;
    }
    params_ = params;
    vel_ = vel;
    inv_horizon_ = 1.0f / params.horizTime;
    inv_vmax_ = vmax > 0 ? 1.0f / vmax : FLT_MAX;

    // The pattern: the centre, then rings of points turned from the wanted direction.
    const int divisions = dtClamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    const int rings = dtClamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    if (divisions != divisions_) {
        turns(divisions);
    }
    // The wanted direction, and half a turn from it for every other ring.
    float dir[4] = {dvel[0], dvel[2], 0, 0};
    const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]);
    if (len != 0) {
        const float inv = 1.0f / len;
        dir[0] *= inv;
        dir[1] *= inv;
    }
    dir[2] = dir[0] * cos_half_ - dir[1] * sin_half_;
    dir[3] = dir[0] * sin_half_ + dir[1] * cos_half_;
    float pattern[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
    int npattern = 0;
    pattern[0] = 0;
    pattern[1] = 0;
    ++npattern;
    for (int j = 0; j < rings; ++j) {
        const float r = static_cast<float>(rings - j) / static_cast<float>(rings);
        float* last1 = pattern + npattern * 2;
        last1[0] = dir[(j % 2) * 2] * r;
        last1[1] = dir[(j % 2) * 2 + 1] * r;
        float* last2 = last1;
        ++npattern;
        for (int i = 1; i < divisions - 1; i += 2) {
            float* right = pattern + npattern * 2;
            right[0] = last1[0] * cos_turn_ + last1[1] * sin_turn_;
            right[1] = -last1[0] * sin_turn_ + last1[1] * cos_turn_;
            right[2] = last2[0] * cos_turn_ - last2[1] * sin_turn_;
            right[3] = last2[0] * sin_turn_ + last2[1] * cos_turn_;
            last1 = right;
            last2 = right + 2;
            npattern += 2;
        }
        if ((divisions & 1) == 0) {
            // The point opposite the wanted direction, in its own place (Detour
            // writes it one further on and samples an unset one in its stead).
            float* left = pattern + npattern * 2;
            left[0] = last2[0] * cos_turn_ - last2[1] * sin_turn_;
            left[1] = last2[0] * sin_turn_ + last2[1] * cos_turn_;
            ++npattern;
        }
    }

    // Finer and finer round the best so far.
    float cr = vmax * (1.0f - params.velBias);
    float res_x = dvel[0] * params.velBias;
    float res_z = dvel[2] * params.velBias;
    const float reach2 = dtSqr(vmax + 0.001f);
    constexpr int kMostSamples = (DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1 + 3) / 4 * 4;
    float cand_x[kMostSamples], cand_z[kMostSamples], away_wanted[kMostSamples], away_current[kMostSamples];
    const int groups = (npattern + 3) / 4;
    for (int k = 0; k < params.adaptiveDepth; ++k) {
        // The candidates, and how far each strays from the wanted and the
        // current velocity, four at a time.
        for (int i = 0; i < groups * 4; ++i) {
            cand_x[i] = i < npattern ? res_x + pattern[i * 2] * cr : 0;
            cand_z[i] = i < npattern ? res_z + pattern[i * 2 + 1] * cr : 0;
        }
        for (int g = 0; g < groups; ++g) {
            F4 vx, vz;
            std::memcpy(&vx, cand_x + g * 4, sizeof vx);
            std::memcpy(&vz, cand_z + g * 4, sizeof vz);
            const F4 wx = dvel[0] - vx, wz = dvel[2] - vz;
            const F4 cx = vel[0] - vx, cz = vel[2] - vz;
            const F4 wanted = params.weightDesVel * (sqrt4(wx * wx + wz * wz) * inv_vmax_);
            const F4 current = params.weightCurVel * (sqrt4(cx * cx + cz * cz) * inv_vmax_);
            std::memcpy(away_wanted + g * 4, &wanted, sizeof wanted);
            std::memcpy(away_current + g * 4, &current, sizeof current);
        }
        float min_penalty = FLT_MAX;
        float best_x = 0, best_z = 0;
        for (int i = 0; i < npattern; ++i) {
            const float vx = cand_x[i];
            const float vz = cand_z[i];
            if (dtSqr(vx) + dtSqr(vz) > reach2) {
                continue;
            }
            const float pen = penalty(vx, vz, away_wanted[i], away_current[i], min_penalty);
            if (pen < min_penalty) {
                min_penalty = pen;
                best_x = vx;
                best_z = vz;
            }
        }
        res_x = best_x;
        res_z = best_z;
        cr *= 0.5f;
    }
    dtVset(nvel, res_x, 0, res_z);
}

// ---- CrowdStepper ------------------------------------------------------------

bool CrowdStepper::init(dtCrowd* crowd, dtNavMeshQuery* query, dtNavMesh* mesh) {
    constexpr int kMaxPathResult = 256;   // polygons
    constexpr int kPathQueueNodes = 4096;
    crowd_ = crowd;
    query_ = query;
    // The crowd keeps its agents in one array, index for index.
    agents_ = crowd ? crowd->getEditableAgent(0) : nullptr;
    agent_count_ = agents_ ? crowd->getAgentCount() : 0;
    if (mesh && !path_queue_.init(kMaxPathResult, kPathQueueNodes, mesh)) {
        return false;
    }
    path_result_.resize(kMaxPathResult);
    return true;
}

void CrowdStepper::step(std::span<const Step> steps) {
    if (!crowd_ || !query_) {
        return;
    }
    // One pass over the agents for their paths: the place and path checks of the
    // stepping ones, new destinations and the path queue, the topology turn.
    dtCrowdAgent* topology = nullptr;
    nwaiting_ = 0;
    polling_.clear();
    bool any_request = false;
    bool any_walking = false;
    float range = 0.1f;
    for (const Step& s : steps) {
        dtCrowdAgent* agp = agent(s.index);
        if (!agp || !agp->active) {
            continue;
        }
        dtCrowdAgent& ag = *agp;
        const bool stepping = s.dt > 0;
        if (stepping && ag.state == DT_CROWDAGENT_STATE_WALKING) {
            check_path(ag, s.dt);
        }
        if (waits_for_path(ag)) {
            any_request = true;
            request(ag);
        }
        if (stepping && ag.state == DT_CROWDAGENT_STATE_WALKING) {
            any_walking = true;
            range = std::max(range, ag.params.collisionQueryRange);
            if (has_target(ag) && (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO)) {
                // The one that waited longest for it looks for a shorter way.
                ag.topologyOptTime += s.dt;
                if (ag.topologyOptTime >= kTopologyInterval &&
                    (!topology || ag.topologyOptTime > topology->topologyOptTime)) {
                    topology = &ag;
                }
            }
        }
    }
    if (any_request) {
        serve_queue();
    }
    if (topology) {
        topology->corridor.optimizePathTopology(query_, crowd_->getFilter(topology->params.queryFilterType));
        topology->topologyOptTime = 0;
    }
    if (!any_walking) {
        return;
    }
    build_grid(steps, range);

    // Walls and neighbours near, the next corners, the wanted velocity.
    for (Walker& w : walking_) {
        dtCrowdAgent& ag = *agent(w.index);
        const dtQueryFilter* filter = crowd_->getFilter(ag.params.queryFilterType);
        const float update_threshold = ag.params.collisionQueryRange * 0.25f;
        if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(update_threshold) ||
            !ag.boundary.isValid(query_, filter)) {
            ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, query_,
                               filter);
        }
        ag.nneis = neighbours(ag, w.index, w.far, ag.neis);
        if (has_target(ag)) {
            ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                                  DT_CROWDAGENT_MAX_CORNERS, query_, filter);
            if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
                const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
                ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, query_, filter);
            }
        }
        steer(ag);
        GridItem& mine = items_[w.item];
        dtVcopy(mine.dvel, ag.dvel);
        w.nneis = ag.nneis;
        for (int j = 0; j < ag.nneis; ++j) {
            w.neis[j] = ag.neis[j].idx;
        }
        w.dvel_x = ag.dvel[0];
        w.dvel_z = ag.dvel[2];
    }
    // Every wanted velocity is known before any agent samples round its
    // neighbours; they are seen as they stood before anyone moved.
    flat_.resize(agent_count_);
    for (const GridItem& it : items_) {
        flat_[it.index] = {it.pos[0], it.pos[2], it.radius};
    }
    for (const Walker& w : walking_) {
        dtCrowdAgent& ag = *agent(w.index);
        avoid(ag);
        integrate(ag, w.dt);
        flat_[w.index] = {ag.npos[0], ag.npos[2], ag.params.radius};
    }
    resolve_collisions();
    for (const Walker& w : walking_) {
        dtCrowdAgent& ag = *agent(w.index);
        ag.npos[0] = flat_[w.index].x;
        ag.npos[2] = flat_[w.index].z;
        dtVset(ag.disp, w.push_x, 0, w.push_z);
        ag.corridor.movePosition(ag.npos, query_, crowd_->getFilter(ag.params.queryFilterType));
        dtVcopy(ag.npos, ag.corridor.getPos());
        if (!has_target(ag)) {
            // Without a path the corridor is the polygon the agent stands on.
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            ag.partial = false;
        }
    }
}

// The place and the path of a stepping agent, still on the mesh after it changed.
void CrowdStepper::check_path(dtCrowdAgent& ag, float dt) {
    const float* extents = crowd_->getQueryHalfExtents();
    {
        const dtQueryFilter* filter = crowd_->getFilter(ag.params.queryFilterType);
        ag.targetReplanTime += dt;
        bool again = false;
        float pos[3];
        dtVcopy(pos, ag.npos);
        dtPolyRef ref = ag.corridor.getFirstPoly();
        if (!query_->isValidPolyRef(ref, filter)) {
            float nearest[3];
            dtVcopy(nearest, pos);
            ref = 0;
            query_->findNearestPoly(ag.npos, extents, filter, &ref, nearest);
            dtVcopy(pos, nearest);
            if (!ref) {
                ag.corridor.reset(0, pos);
                ag.partial = false;
                ag.boundary.reset();
                ag.state = DT_CROWDAGENT_STATE_INVALID;
                return;
            }
            ag.corridor.fixPathStart(ref, pos);
            ag.boundary.reset();
            dtVcopy(ag.npos, pos);
            again = true;
        }
        if (!has_target(ag)) {
            return;
        }
        if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!query_->isValidPolyRef(ag.targetRef, filter)) {
                float nearest[3];
                dtVcopy(nearest, ag.targetPos);
                ag.targetRef = 0;
                query_->findNearestPoly(ag.targetPos, extents, filter, &ag.targetRef, nearest);
                dtVcopy(ag.targetPos, nearest);
                again = true;
            }
            if (!ag.targetRef) {
                ag.corridor.reset(ref, pos);
                ag.partial = false;
                ag.targetState = DT_CROWDAGENT_TARGET_NONE;
            }
        }
        if (!ag.corridor.isValid(kCheckLookahead, query_, filter)) {
            again = true;
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kTargetReplanDelay &&
            ag.corridor.getPathCount() < kCheckLookahead && ag.corridor.getLastPoly() != ag.targetRef) {
            again = true;
        }
        if (again && ag.targetState != DT_CROWDAGENT_TARGET_NONE) {
            replan(ag, ag.targetRef, ag.targetPos);
        }
    }
}

// New destinations take a short search toward the goal at once; a goal it does
// not reach waits for the full search in the path queue, the agents waiting
// longest first, as Detour's crowd serves them.
void CrowdStepper::request(dtCrowdAgent& ag) {
    constexpr int kQuickSearch = 20;  // iterations
    constexpr int kQuickPath = 32;    // polygons
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        polling_.push_back(&ag);
        return;
    }
    if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
        return;
    }
    const dtQueryFilter* filter = crowd_->getFilter(ag.params.queryFilterType);
    if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
        const dtPolyRef* path = ag.corridor.getPath();
        const int npath = ag.corridor.getPathCount();
        float req_pos[3];
        dtPolyRef req_path[kQuickPath];
        int nreq = 0;
        query_->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, filter);
        query_->updateSlicedFindPath(kQuickSearch, nullptr);
        // A replan keeps what it can of the steady path.
        const dtStatus status =
            ag.targetReplan ? query_->finalizeSlicedFindPathPartial(path, npath, req_path, &nreq, kQuickPath)
                            : query_->finalizeSlicedFindPath(req_path, &nreq, kQuickPath);
        if (!dtStatusFailed(status) && nreq > 0) {
            if (req_path[nreq - 1] != ag.targetRef) {
                if (dtStatusFailed(query_->closestPointOnPoly(req_path[nreq - 1], ag.targetPos, req_pos, nullptr))) {
                    nreq = 0;
                }
            } else {
                dtVcopy(req_pos, ag.targetPos);
            }
        } else {
            nreq = 0;
        }
        if (!nreq) {
            dtVcopy(req_pos, ag.npos);
            req_path[0] = path[0];
            nreq = 1;
        }
        ag.corridor.setCorridor(req_pos, req_path, nreq);
        ag.boundary.reset();
        ag.partial = false;
        if (req_path[nreq - 1] == ag.targetRef) {
            ag.targetState = DT_CROWDAGENT_TARGET_VALID;
            ag.targetReplanTime = 0;
        } else {
            ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
        }
    }
    if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) {
        // The longest waiting first; a tie goes before the ones already there.
        int at = nwaiting_;
        if (nwaiting_ > 0 && ag.targetReplanTime > waiting_[nwaiting_ - 1]->targetReplanTime) {
            at = 0;
            while (ag.targetReplanTime < waiting_[at]->targetReplanTime) {
                ++at;
            }
        } else if (nwaiting_ >= kQueueAgents) {
            return;
        }
        const int moved = std::min(nwaiting_ - at, kQueueAgents - (at + 1));
        for (int k = moved; k > 0; --k) {
            waiting_[at + k] = waiting_[at + k - 1];
        }
        waiting_[at] = &ag;
        nwaiting_ = std::min(nwaiting_ + 1, kQueueAgents);
    }
}

void CrowdStepper::serve_queue() {
    constexpr int kQueueIterations = 100;
    for (int i = 0; i < nwaiting_; ++i) {
        dtCrowdAgent& ag = *waiting_[i];
        ag.targetPathqRef = path_queue_.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                                ag.targetPos, crowd_->getFilter(ag.params.queryFilterType));
        if (ag.targetPathqRef != DT_PATHQ_INVALID) {
            ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
            polling_.push_back(&ag);
        }
    }
    path_queue_.update(kQueueIterations);
    for (dtCrowdAgent* ag : polling_) {
        take_path(*ag);
    }
}

// A full search the path queue finished goes after the corridor the agent walked meanwhile.
void CrowdStepper::take_path(dtCrowdAgent& ag) {
    dtStatus status = path_queue_.getRequestStatus(ag.targetPathqRef);
    if (dtStatusFailed(status)) {
        ag.targetPathqRef = DT_PATHQ_INVALID;
        ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
        ag.targetReplanTime = 0;
        return;
    }
    if (!dtStatusSucceed(status)) {
        return;  // still searching
    }
    const dtPolyRef* path = ag.corridor.getPath();
    const int npath = ag.corridor.getPathCount();
    float target[3];
    dtVcopy(target, ag.targetPos);
    dtPolyRef* res = path_result_.data();
    const int max_res = static_cast<int>(path_result_.size());
    int nres = 0;
    status = path_queue_.getPathResult(ag.targetPathqRef, res, &nres, max_res);
    bool valid = !dtStatusFailed(status) && nres > 0;
    ag.partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    // The search started where the corridor ended when it was asked for.
    if (valid && path[npath - 1] != res[0]) {
        valid = false;
    }
    if (valid) {
        if (npath > 1) {
            if ((npath - 1) + nres > max_res) {
                nres = max_res - (npath - 1);
            }
            std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * nres);
            std::memcpy(res, path, sizeof(dtPolyRef) * (npath - 1));
            nres += npath - 1;
            // Out and straight back again is no way at all.
            for (int j = 0; j < nres; ++j) {
                if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                    std::memmove(res + (j - 1), res + (j + 1), sizeof(dtPolyRef) * (nres - (j + 1)));
                    nres -= 2;
                    j -= 2;
                }
            }
        }
        if (res[nres - 1] != ag.targetRef) {
            float nearest[3];
            if (dtStatusSucceed(query_->closestPointOnPoly(res[nres - 1], target, nearest, nullptr))) {
                dtVcopy(target, nearest);
            } else {
                valid = false;
            }
        }
    }
    if (valid) {
        ag.corridor.setCorridor(target, res, nres);
        ag.boundary.reset();
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    } else {
        ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
    }
    ag.targetReplanTime = 0;
}

// Every listed agent, stepping or not, by the cell its centre stands in; a cell
// is as wide as the widest neighbour search, so a search looks at 3 x 3 cells
// (a row of three side by side at a time), little more than the circle it
// searches. The cells cover the crowd's bounds row by row (z, then x); a crowd
// spread too wide for that many takes wider cells.
void CrowdStepper::build_grid(std::span<const Step> steps, float range) {
    const int count = static_cast<int>(steps.size());
    item_cell_.assign(count, -1);
    item_of_.assign(agent_count_, -1);
    float lo_x = std::numeric_limits<float>::max(), lo_z = lo_x;
    float hi_x = std::numeric_limits<float>::lowest(), hi_z = hi_x;
    int n = 0;
    for (const Step& s : steps) {
        const dtCrowdAgent* ag = agent(s.index);
        if (!ag || !ag->active) {
            continue;
        }
        ++n;
        const float x = ag->npos[0], z = ag->npos[2];
        if (std::isfinite(x) && std::isfinite(z)) {
            lo_x = std::min(lo_x, x);
            hi_x = std::max(hi_x, x);
            lo_z = std::min(lo_z, z);
            hi_z = std::max(hi_z, z);
        }
    }
    if (lo_x > hi_x) {
        lo_x = hi_x = lo_z = hi_z = 0;
    }
    const float most = static_cast<float>(std::max(kMinGridCells, 4 * n));
    inv_cell_ = 1.0f / range;
    while (((hi_x - lo_x) * inv_cell_ + 2) * ((hi_z - lo_z) * inv_cell_ + 2) > most) {
        inv_cell_ *= 0.5f;
    }
    grid_x0_ = fast_floor(lo_x * inv_cell_);
    grid_z0_ = fast_floor(lo_z * inv_cell_);
    grid_w_ = fast_floor(hi_x * inv_cell_) - grid_x0_ + 1;
    grid_h_ = fast_floor(hi_z * inv_cell_) - grid_z0_ + 1;
    cell_start_.assign(static_cast<std::size_t>(grid_w_) * grid_h_ + 1, 0);
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent* ag = agent(steps[i].index);
        if (!ag || !ag->active) {
            continue;
        }
        const int x = std::clamp(fast_floor(ag->npos[0] * inv_cell_) - grid_x0_, 0, grid_w_ - 1);
        const int z = std::clamp(fast_floor(ag->npos[2] * inv_cell_) - grid_z0_, 0, grid_h_ - 1);
        item_cell_[i] = z * grid_w_ + x;
        ++cell_start_[item_cell_[i] + 1];
    }
    for (std::size_t c = 1; c < cell_start_.size(); ++c) {
        cell_start_[c] += cell_start_[c - 1];
    }
    cell_fill_.assign(cell_start_.begin(), cell_start_.end() - 1);
    items_.resize(n);
    spots_.resize(n);
    for (int i = 0; i < count; ++i) {
        const int cell = item_cell_[i];
        if (cell < 0) {
            continue;
        }
        const Step& s = steps[i];
        const dtCrowdAgent* ag = agent(s.index);
        const int at = cell_fill_[cell]++;
        item_of_[s.index] = at;
        GridItem& it = items_[at];
        dtVcopy(it.pos, ag->npos);
        dtVcopy(it.vel, ag->vel);
        dtVcopy(it.dvel, ag->dvel);
        it.half_height = ag->params.height * 0.5f;
        it.radius = ag->params.radius;
        it.index = s.index;
        it.step = i;
        it.far_standing = s.far && !(s.dt > 0);
        it.walking = s.dt > 0 && ag->state == DT_CROWDAGENT_STATE_WALKING;
        spots_[at] = {it.pos[0], it.pos[2], it.pos[1], it.half_height, it.index, it.far_standing};
    }
    // The walking agents go in the grid's order, row by row of cells, so that
    // agents next to each other in the crowd come one after another.
    walking_.clear();
    for (int k = 0; k < n; ++k) {
        const GridItem& it = items_[k];
        if (it.walking) {
            const Step& s = steps[it.step];
            Walker w{};
            w.index = it.index;
            w.item = k;
            w.dt = s.dt;
            w.far = s.far;
            walking_.push_back(w);
        }
    }
}

// The nearest agents within the agent's search range that overlap it in height.
// A far agent on its turn leaves out the far ones waiting for theirs: the cheaper
// avoidance of the far.
int CrowdStepper::neighbours(const dtCrowdAgent& ag, int self, bool far, dtCrowdNeighbour* out) const {
    const float range = ag.params.collisionQueryRange;
    const float range2 = dtSqr(range);
    const float half_height = ag.params.height * 0.5f;
    const float px = ag.npos[0], py = ag.npos[1], pz = ag.npos[2];
    const int x0 = std::max(fast_floor((px - range) * inv_cell_) - grid_x0_, 0);
    const int x1 = std::min(fast_floor((px + range) * inv_cell_) - grid_x0_, grid_w_ - 1);
    const int z0 = std::max(fast_floor((pz - range) * inv_cell_) - grid_z0_, 0);
    const int z1 = std::min(fast_floor((pz + range) * inv_cell_) - grid_z0_, grid_h_ - 1);
    int n = 0;
    if (x0 > x1) {
        return 0;
    }
    // The cells of a row lie side by side.
    for (int z = z0; z <= z1; ++z) {
        const Spot* it = spots_.data() + cell_start_[z * grid_w_ + x0];
        const Spot* end = spots_.data() + cell_start_[z * grid_w_ + x1 + 1];
        for (; it != end; ++it) {
            const float d2 = dtSqr(px - it->x) + dtSqr(pz - it->z);
            if (d2 > range2 || it->index == self || (far && it->far_standing) ||
                std::fabs(py - it->y) >= half_height + it->half_height) {
                continue;
            }
            n = add_neighbour(it->index, d2, out, n);
        }
    }
    return n;
}

// Toward the next corners, slowing at the end of the path, kept apart from neighbours.
void CrowdStepper::steer(dtCrowdAgent& ag) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
        return;
    }
    float dvel[3] = {0, 0, 0};
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag.targetPos);
        ag.desiredSpeed = dtVlen(ag.targetPos);
    } else {
        if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
            smooth_steer_direction(ag, dvel);
        } else {
            straight_steer_direction(ag, dvel);
        }
        const float slow_down = ag.params.radius * 2;
        const float scale = distance_to_goal(ag, slow_down) / slow_down;
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * scale);
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
        const float dist_max = ag.params.collisionQueryRange;
        const float inv_dist_max = 1.0f / dist_max;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag.nneis; ++j) {
            const GridItem& nei = items_[item_of_[ag.neis[j].idx]];
            float diff[3];
            dtVsub(diff, ag.npos, nei.pos);
            diff[1] = 0;
            const float d2 = dtVlenSqr(diff);
            if (d2 < 0.00001f || d2 > dtSqr(dist_max)) {
                continue;
            }
            const float dist = std::sqrt(d2);
            const float weight = ag.params.separationWeight * (1.0f - dtSqr(dist * inv_dist_max));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            const float speed2 = dtVlenSqr(dvel);
            const float desired2 = dtSqr(ag.desiredSpeed);
            if (speed2 > desired2) {
                dtVscale(dvel, dvel, desired2 / speed2);
            }
        }
    }
    dtVcopy(ag.dvel, dvel);
}

// A velocity near the wanted one that keeps clear of neighbours and walls.
void CrowdStepper::avoid(dtCrowdAgent& ag) {
    if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    sampler_.reset();
    for (int j = 0; j < ag.nneis; ++j) {
        const GridItem& nei = items_[item_of_[ag.neis[j].idx]];
        sampler_.add_circle(nei.pos, nei.radius, nei.vel, nei.dvel);
    }
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
        const float* s = ag.boundary.getSegment(j);
        if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) {
            continue;
        }
        sampler_.add_segment(s, s + 3);
    }
    sampler_.sample(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                    *crowd_->getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType));
}

// Overlapping agents are pushed apart over a few rounds; agents that do not
// step this frame push but are not pushed. The rounds work on a flat copy of
// where each agent stands along the ground (the push is level, so heights stay).
void CrowdStepper::resolve_collisions() {
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (Walker& walker : walking_) {
            const int idx = walker.index;
            const Flat self = flat_[idx];
            float dx = 0, dz = 0;
            float w = 0;
            for (int j = 0; j < walker.nneis; ++j) {
                const int other = walker.neis[j];
                const Flat nei = flat_[other];
                float diff_x = self.x - nei.x;
                float diff_z = self.z - nei.z;
                float dist = diff_x * diff_x + diff_z * diff_z;
                const float reach = self.radius + nei.radius;
                if (dist > dtSqr(reach)) {
                    continue;
                }
                dist = std::sqrt(dist);
                float pen = reach - dist;
                if (dist < 0.0001f) {
                    // On top of each other: apart in diverging directions.
                    if (idx > other) {
                        diff_x = -walker.dvel_z;
                        diff_z = walker.dvel_x;
                    } else {
                        diff_x = walker.dvel_z;
                        diff_z = -walker.dvel_x;
                    }
                    pen = 0.01f;
                } else {
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dx = dx + diff_x * pen;
                dz = dz + diff_z * pen;
                w += 1.0f;
            }
            if (w > 0.0001f) {
                const float iw = 1.0f / w;
                dx *= iw;
                dz *= iw;
            }
            walker.push_x = dx;
            walker.push_z = dz;
        }
        for (const Walker& walker : walking_) {
            flat_[walker.index].x += walker.push_x;
            flat_[walker.index].z += walker.push_z;
        }
    }
}

}  // namespace engine::nav_detail
