// Sight lines under a per-frame budget: many soldiers ask, a fixed number of line
// casts a frame answer, oldest first, so a crowd's looking costs the same each frame.
#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/log.h"
#include "engine/physics_internal.h"

namespace engine {

namespace {

// Requests collect in a queue holding one entry per ordered pair of object ids. Once a frame, in
// the Input phase, serve() takes entries from the front, casts up to the budget and stores each
// outcome by pair, where result() finds it. An asker therefore reads its answer after a later
// serve(), and until then sees the previous one or null. The queue and its pair index must change
// together, since the index points into the queue.
struct PairKey {
    std::uint64_t from, to;  // object ids
    bool operator==(const PairKey&) const = default;
};

// Multiplying only one id keeps the order of the pair in the hash: a plain xor would give (1, 2)
// and (2, 1) the same value, 3.
struct PairHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>()(k.from * 0x9E3779B97F4A7C15ull ^ k.to);
    }
};

// Answers whose objects are gone are forgotten this often (frames).
constexpr std::int64_t kPruneEvery = 300;

}  // namespace

struct SightLines::Queue {
    struct Request {
        PairKey key;
        Handle<GameObject> from, to;
        Vec3 from_offset{0}, to_offset{0};
        LayerMask mask = kDefaultRaycastLayers;
        std::int64_t asked = 0;
    };
    struct Answer {
        SightLine line;
        // Read only by the pruning in serve(), to tell when either object is gone.
        Handle<GameObject> from, to;
    };
    // A deque keeps its elements in place as its ends change, so the index of
    // waiting requests may point into it.
    std::deque<Request> waiting;
    std::unordered_map<PairKey, Request*, PairHash> by_pair;
    std::unordered_map<PairKey, Answer, PairHash> answers;
    std::int64_t pruned_frame = 0;
};

SightLines::SightLines(Engine& engine) : engine_(engine), queue_(std::make_unique<Queue>()) {
    engine_.add_frame_hook(FramePhase::Input, [this] { serve(); });
}

// Defined here because the unique_ptr can only delete Queue where that type is complete.
SightLines::~SightLines() = default;

void SightLines::request(GameObject& from, GameObject& to, Vec3 from_offset, Vec3 to_offset, LayerMask mask) {
    if (from.pending_destroy() || to.pending_destroy()) {
        ++dropped_;
        return;
    }
    const PairKey key{from.id(), to.id()};
    Queue& q = *queue_;
    auto it = q.by_pair.find(key);
    Queue::Request* r = nullptr;
    if (it != q.by_pair.end()) {
        r = it->second;  // the newer request takes the older one's place
    } else {
        q.waiting.push_back({});
        r = &q.waiting.back();
        r->key = key;
        // Set only for a new entry, so asking again keeps both place and age: asked at frame 10
        // and again at 14, it still counts from 10.
        r->asked = engine_.time().frame_count;
        q.by_pair.emplace(key, r);
    }
    r->from = from.handle();
    r->to = to.handle();
    r->from_offset = from_offset;
    r->to_offset = to_offset;
    r->mask = mask;
}

const SightLine* SightLines::result(const GameObject& from, const GameObject& to) const {
    auto it = queue_->answers.find(PairKey{from.id(), to.id()});
    return it == queue_->answers.end() ? nullptr : &it->second.line;
}

void SightLines::set_budget(int lines_per_frame) {
    // The result is at least 1, so budget() can take any positive override as set; asking for 0
    // gives 1.
    const int held = std::clamp(lines_per_frame, 1, kMaxSightLinesPerFrame);
    if (held != lines_per_frame) {
        log("sight lines: " + std::to_string(lines_per_frame) + " a frame is held to " + std::to_string(held));
    }
    budget_override_ = held;
}

int SightLines::budget() const {
    if (budget_override_ > 0) {
        return budget_override_;
    }
    const PhysicsWorld* world = engine_.find_service<PhysicsWorld>();
    return world ? world->settings().sight_lines_per_frame : PhysicsSettings{}.sight_lines_per_frame;
}

int SightLines::pending() const {
    return static_cast<int>(queue_->waiting.size());
}

int SightLines::oldest_wait() const {
    if (queue_->waiting.empty()) {
        return 0;
    }
    // The front entry is the oldest, as refreshed requests never move.
    return static_cast<int>(std::max<std::int64_t>(0, engine_.time().frame_count - queue_->waiting.front().asked));
}

void SightLines::serve() {
    Queue& q = *queue_;
    cast_last_frame_ = 0;
    const std::int64_t frame = engine_.time().frame_count;
    // Runs before the empty-queue return, so answers are pruned even when nobody asks.
    if (frame - q.pruned_frame >= kPruneEvery) {
        q.pruned_frame = frame;
        std::erase_if(q.answers, [](const auto& e) { return !e.second.from || !e.second.to; });
    }
    if (q.waiting.empty()) {
        return;
    }
    PhysicsWorld& world = engine_.service<PhysicsWorld>();
    const int budget = this->budget();
    while (!q.waiting.empty() && cast_last_frame_ < budget) {
        Queue::Request r = std::move(q.waiting.front());
        // The index entry must go before the pop, or it would point at a destroyed request.
        q.by_pair.erase(r.key);
        q.waiting.pop_front();
        GameObject* from = r.from.get();
        GameObject* to = r.to.get();
        if (!from || !to || from->pending_destroy() || to->pending_destroy()) {
            // Dropped requests use no budget: with a budget of 2 and three dead entries in front,
            // all three go and two casts still follow.
            ++dropped_;
            continue;
        }
        ++cast_last_frame_;
        // Positions are read now, not when asked, and the offsets are added along world axes,
        // unturned by the object's rotation.
        const Vec3 a = from->transform().position() + r.from_offset;
        const Vec3 b = to->transform().position() + r.to_offset;
        QueryOptions options;
        options.mask = r.mask;
        options.exclude_tree = from;
        SightLine line;
        line.frame = frame;
        line.hit = world.linecast(a, b, options);
        // Reaching the target or one of its descendants counts as clear; a hit whose object is
        // gone counts as blocked.
        line.clear = !line.hit || (line.hit->object && (line.hit->object.get() == to || line.hit->object->is_child_of(*to)));
        if (line.clear) {
            line.hit.reset();
        }
        auto& answer = q.answers[r.key];
        answer.line = std::move(line);
        answer.from = r.from;
        answer.to = r.to;
    }
}

}  // namespace engine
