// The baked-animation player of distant soldiers: plays one baked clip at a time
// into a table of sixteen bones, writing the pose every 1 + 4 x level frames while
// the clip keeps its real-time pace, and raises the clip's events by time slot.
#pragma once

#include <string>
#include <vector>

#include "data/records_anim.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_animation_clip;
class sc_game;
class sc_man;

class sc_animation_man : public engine::Component {
public:
    engine::Handle<sc_animation_clip> current_animation;
    std::vector<engine::Handle<sc_animation_clip>> animation;
    std::vector<ClassAnimBone> bone;
    float current_time = 0;    // clip frames, every frame (events)
    float animation_time = 0;  // clip frames, on pose frames
    int current_frame = 0;     // event slot of the last frame
    int animation_frame = 0;   // frame whose pose is written
    int skip_frame = 1;        // pose interval at level 0
    int lod = 0;
    EnumAnimCondition anim_condition = EnumAnimCondition::play;
    std::vector<std::string> bone_name = {"abdomen",    "spine",      "thorax",     "head",
                                          "shoulder.L", "shoulder.R", "upperarm.L", "upperarm.R",
                                          "forearm.L",  "forearm.R",  "hand.L",     "hand.R",
                                          "thigh.L",    "thigh.R",    "calf.L",     "calf.R"};
    bool fade = false;
    int skip_frame_index = 0;
    int current_anim_index = 0;
    int current_skip_frame = 1;
    std::vector<int> anim_event = std::vector<int>(10, 0);  // by event id: 0 not yet, 1 raised, 2 handled
    engine::Handle<sc_man> script_man;
    engine::Handle<sc_game> script_game;

    void PlayAnimation(int _anim);
    void End();
    void NextAnim();
    void Play() {}
    void Stop() {}

    void on_create() override;
    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("current_animation", current_animation)("animation", animation)("bone", bone)("skip_frame", skip_frame);
        v("bone_name", bone_name);
    }
    static void methods(engine::Methods<sc_animation_man>& m);

private:
    void ResolveBones(bool report);
    void ResetClip();
    void RaiseEvent();
    void WritePose(float dt);
};
