// Bakes the distant soldiers' clips: plays each of the soldier's clips on a stand-in
// body with the recorder beside a baked player, and writes the recorded frames with
// their event tables under content/animation/baked/, and the list of the baked clips
// by clip number into the battle catalogue.
//
//     build/ravenmarch-bake-clips [content folder]
//
// Swings take their source clip and their event marks from the attack kinds
// (catalogue/battle/kick_type.json); the other clips from the table below.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/soldier/sc_animation_clip.h"
#include "battle/soldier/sc_animation_man.h"
#include "battle/soldier/sc_animation_rec.h"
#include "data/enums.h"
#include "data/records_battle.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/files.h"
#include "engine/legacy_animation.h"
#include "engine/standins.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClips = 78;      // EnumAnimLegasy values
constexpr int kSlotFrames = 4;  // one event slot per four baked frames
constexpr int kMaxFrames = 3000;
constexpr float kSwingOver = 0.97f;  // where the animator's swing clips end the swing

enum Event { kStart = 1, kEnd = 2, kOver = 3, kBlow = 4 };

struct Mark {
    float at;  // fraction of the clip
    int id;
};

struct Bake {
    std::string file;                 // baked file name, without folder and extension
    std::vector<std::string> layers;  // source clips; a later one replaces the bones it keys
    bool loop = false;
    std::vector<Mark> marks;
};

std::string Source(const std::string& name) {
    return "animation/soldier/" + name + ".clip.json";
}

// The 5 x 5 locomotion cell that a clip number names, or false for other clips.
bool LocomotionCell(int value, int& fwd, int& side) {
    static const int kDirs[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    // Plain, sword and axe sets: idle, then eight walking and eight running directions.
    for (int base : {1, 23, 44}) {
        if (value == base) {
            fwd = side = 0;
            return true;
        }
        if (value > base && value <= base + 16) {
            const int k = value - base - 1;
            const int speed = k < 8 ? 1 : 2;
            fwd = kDirs[k % 8][0] * speed;
            side = kDirs[k % 8][1] * speed;
            return true;
        }
    }
    return false;
}

std::string CellFile(int fwd, int side) {
    return fwd == 0 && side == 0 ? "idle" : "move_f" + std::to_string(fwd) + "_s" + std::to_string(side);
}

// Every clip number's bake; numbers sharing a source share a file.
std::vector<Bake> Plan(const std::vector<ClassKickType>& kinds, std::vector<std::string>& by_number) {
    std::map<std::string, Bake> bakes;
    by_number.assign(kClips, "");
    auto put = [&](int value, Bake b) {
        by_number[static_cast<std::size_t>(value)] = b.file;
        bakes.try_emplace(b.file, std::move(b));
    };
    for (int v = 0; v < kClips; ++v) {
        int fwd = 0;
        int side = 0;
        if (LocomotionCell(v, fwd, side)) {
            const std::string cell = CellFile(fwd, side);
            put(v, {cell, {Source(cell)}, true, {}});
        }
    }
    // Swings from the attack kinds: the clip of the first direction naming the number.
    for (const ClassKickType& k : kinds) {
        for (std::size_t d = 1; d < k.direction.size(); ++d) {
            const ClassKickDirection& dir = k.direction[d];
            const int v = static_cast<int>(dir.animation_legasy);
            if (v <= 0 || v >= kClips || !by_number[static_cast<std::size_t>(v)].empty()) {
                continue;
            }
            const std::string clip = "swing_" + std::to_string(dir.animation);
            Bake b{clip, {Source(clip)}, false, {}};
            if (k.type == EnumWeaponType::bow) {
                b.marks = {{dir.time_kick_start, kStart}, {kSwingOver, kOver}};
            } else {
                b.marks = {{dir.time_kick_start, kStart},
                           {dir.time_kick_middle, kBlow},
                           {dir.time_kick_end, kEnd},
                           {kSwingOver, kOver}};
            }
            put(v, b);
        }
    }
    // The axe's swings as the one-handed ones; the throwing axe as the javelin.
    const auto same_as = [&](EnumAnimLegasy v, EnumAnimLegasy like) {
        const std::string& file = by_number[static_cast<std::size_t>(like)];
        if (!file.empty() && by_number[static_cast<std::size_t>(v)].empty()) {
            by_number[static_cast<std::size_t>(v)] = file;
        }
    };
    same_as(EnumAnimLegasy::axe_left, EnumAnimLegasy::sword_lefttoright);
    same_as(EnumAnimLegasy::axe_right, EnumAnimLegasy::sword_righttoleft);
    same_as(EnumAnimLegasy::axe_front, EnumAnimLegasy::sword_front);
    same_as(EnumAnimLegasy::axe_up, EnumAnimLegasy::sword_up);
    same_as(EnumAnimLegasy::throwing_axe, EnumAnimLegasy::throwing_javelin);
    put(static_cast<int>(EnumAnimLegasy::none), {"idle", {Source("idle")}, true, {}});
    put(static_cast<int>(EnumAnimLegasy::shielding), {"shielding", {Source("idle"), Source("guard_shield")}, true, {}});
    put(static_cast<int>(EnumAnimLegasy::run_forward_shield),
        {"run_forward_shield", {Source("move_f2_s0"), Source("guard_shield")}, true, {}});
    put(static_cast<int>(EnumAnimLegasy::hit_spine_front), {"hit_front", {Source("hit_front")}, false, {}});
    put(static_cast<int>(EnumAnimLegasy::knight_idle), {"knight_idle", {Source("ride_idle")}, true, {}});
    put(static_cast<int>(EnumAnimLegasy::knight_spear_shield),
        {"knight_spear_shield", {Source("ride_idle"), Source("couched_lance")}, true, {}});
    std::vector<Bake> out;
    for (auto& [file, b] : bakes) {
        out.push_back(b);
    }
    return out;
}

// The source clips as one: the first one's length, each later one's bones over it.
std::shared_ptr<const engine::AnimationClip> Compose(engine::AnimationSystem& clips, const Bake& b) {
    engine::AnimationClip out;
    for (std::size_t i = 0; i < b.layers.size(); ++i) {
        std::shared_ptr<const engine::AnimationClip> c = clips.clip(b.layers[i]);
        if (!c) {
            return nullptr;
        }
        if (i == 0) {
            out = *c;
            out.events.clear();
            continue;
        }
        for (const engine::BoneTrack& t : c->bones) {
            bool replaced = false;
            for (engine::BoneTrack& mine : out.bones) {
                if (mine.bone == t.bone) {
                    mine = t;
                    replaced = true;
                }
            }
            if (!replaced) {
                out.bones.push_back(t);
            }
        }
    }
    out.name = b.file;
    out.wrap = engine::WrapMode::Once;
    return clips.add_clip("baked/" + b.file, out);
}

// Slots of a clip of `frames` frames with the marks placed where their fraction falls;
// the swing-over mark fills every slot after it, so it is met before the clip ends.
std::vector<int> EventTable(const std::vector<Mark>& marks, std::size_t frames) {
    if (marks.empty() || frames == 0) {
        return {};
    }
    const int n = std::max(1, static_cast<int>((frames + kSlotFrames - 1) / kSlotFrames));
    std::vector<int> slots(static_cast<std::size_t>(n), 0);
    for (const Mark& m : marks) {
        int s = std::clamp(static_cast<int>(std::nearbyint(m.at * static_cast<float>(n))) - 1, 0, n - 1);
        while (s < n - 1 && slots[static_cast<std::size_t>(s)] != 0) {
            ++s;  // two marks in one slot: the later one waits a slot
        }
        const int last = m.id == kOver ? n - 1 : s;
        for (int i = s; i <= last; ++i) {
            if (slots[static_cast<std::size_t>(i)] == 0) {
                slots[static_cast<std::size_t>(i)] = m.id;
            }
        }
    }
    return slots;
}

double Round(float v, double scale) {
    const double r = std::round(static_cast<double>(v) * scale) / scale;
    return r == 0 ? 0.0 : r;  // no negative zeros
}

engine::Json Vec(engine::Vec3 v, double scale) {
    return engine::Json::array({Round(v.x, scale), Round(v.y, scale), Round(v.z, scale)});
}

// The bone table of the stand-in skeleton: each bone under its parent's entry.
std::vector<ClassAnimBone> BoneTable() {
    static const int kParent[kAnimBones] = {-1, 0, 1, 2, 2, 2, 4, 5, 6, 7, 8, 9, 0, 0, 12, 13};
    std::vector<ClassAnimBone> table(kAnimBones);
    for (int i = 0; i < kAnimBones; ++i) {
        table[static_cast<std::size_t>(i)].name = static_cast<EnumAnimBone>(i);
        table[static_cast<std::size_t>(i)].root = static_cast<EnumAnimBone>(kParent[i]);
        table[static_cast<std::size_t>(i)].update_position = true;
        table[static_cast<std::size_t>(i)].update_rotation = true;
    }
    return table;
}

bool BakeOne(engine::Engine& e, const Bake& b, const fs::path& out) {
    std::shared_ptr<const engine::AnimationClip> source = Compose(e.service<engine::AnimationSystem>(), b);
    if (!source) {
        std::fprintf(stderr, "%s: a source clip cannot be read\n", b.file.c_str());
        return false;
    }
    engine::GameObject& body = e.create_object("Body");
    body.set_active(false);  // the stand-in builds its skeleton when it wakes
    body.add_component<engine::StandinModel>().kind = "soldier_body";
    auto& legacy = body.add_component<engine::LegacyAnimation>();
    legacy.play_automatically = false;
    legacy.add_clip(source, "bake");
    legacy.clip = "bake";
    auto& player = body.add_component<sc_animation_man>();
    player.bone = BoneTable();
    player.set_enabled(false);  // only its bone table serves
    auto& target = e.create_object("Clip").add_component<sc_animation_clip>();
    auto& rec = body.add_component<sc_animation_rec>();
    rec.animation = engine::handle_of(&legacy);
    rec.animation_man = engine::handle_of(&player);
    rec.rec_animation = engine::handle_of(&target);
    body.set_active(true);
    e.step(1.0f / 60);  // the first frame binds the bones
    rec.Rec();
    for (int i = 0; i < kMaxFrames && legacy.is_playing(); ++i) {
        e.step(1.0f / 60);
    }
    engine::Json frames = engine::Json::array();
    for (const ClassAnimFrame& f : target.frame) {
        engine::Json bones = engine::Json::array();
        for (const ClassAnimClipBone& bone : f.bone) {
            bones.push_back({{"position", Vec(bone.position, 1e4)}, {"rotation", Vec(bone.rotation, 1e2)}});
        }
        frames.push_back({{"bone", bones}});
    }
    engine::Json j = {{"speed", 1},
                      {"loop", b.loop},
                      {"event_frame", EventTable(b.marks, target.frame.size())},
                      {"frame", frames}};
    e.destroy(&body);
    e.destroy(&target.object());
    e.step(1.0f / 60);
    std::printf("%-22s %4zu frames\n", b.file.c_str(), target.frame.size());
    return engine::write_file_atomic(out / (b.file + ".json"), j.dump(-1) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    engine::EngineOptions o;
    if (argc > 1) {
        o.content_dir = argv[1];
    }
    o.data_dir = fs::temp_directory_path() / "ravenmarch-bake-clips";
    engine::Engine e(o);
    engine::FieldReport report;
    std::vector<ClassKickType> kinds;
    if (!engine::load_record_file(e.content_path("catalogue/battle/kick_type.json"), kinds, report)) {
        report.log_all();
        std::fprintf(stderr, "the attack kinds cannot be read\n");
        return 1;
    }
    std::vector<std::string> by_number;
    const std::vector<Bake> plan = Plan(kinds, by_number);
    const fs::path out = e.content_path("animation/baked");
    std::error_code ec;
    fs::create_directories(out, ec);
    bool ok = true;
    for (const Bake& b : plan) {
        ok = BakeOne(e, b, out) && ok;
    }
    engine::Json list = engine::Json::array();
    for (const std::string& file : by_number) {
        list.push_back(file.empty() ? "" : "animation/baked/" + file + ".json");
    }
    ok = engine::write_file_atomic(e.content_path("catalogue/battle/animation_man_clip.json"), list.dump(1) + "\n") && ok;
    return ok ? 0 : 1;
}
