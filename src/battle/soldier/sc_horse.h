// The battle horse: a mount its rider drives by throttle and steering, that picks
// its clip from a grid by speed and turning, sounds its hooves, can be wounded and
// killed, wanders when its rider dies and leaves when out of the play area. Online
// the owning copy drives it and the others follow its state stream.
#pragma once

#include "battle/soldier/animal_records.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/net.h"
#include "engine/scene.h"

namespace engine {
class AudioSource;
class Collider;
class LegacyAnimation;
class Rigidbody;
}  // namespace engine

class ClassAudioClip;
class sc_game;
class sc_man;

class sc_horse : public engine::Component {
public:
    // ---- the record, in declared order ----
    bool death = false;
    bool create = false;      // a body model has been built
    bool TEMP_ISMINE = true;  // false: this copy only follows
    int horse = 0;            // catalogue item; a change rebuilds the body model
    int health = 500;
    int health_max = 500;
    int team = 0;  // the rider's team; -1 once riderless
    int team_spawn = -1;
    int animal_type = 0;
    int material = 0;
    int man_id = 0;  // the rider's view id, streamed; 0 without rider
    float speed = 50;
    float quckly = 10;  // how fast throttle, steering and turning follow
    float throttle = 0;
    float steer = 0;
    float anim_speed_death = 1;
    engine::Vec3 velocity{0, 0, 0};
    EnumAnimAnimal anim = EnumAnimAnimal::None;
    EnumAnimAnimal anim_network = EnumAnimAnimal::None;
    engine::Handle<engine::LegacyAnimation> anim_component;
    engine::Handle<engine::Rigidbody> rigid_body;
    engine::Handle<engine::AudioSource> audio_source;        // hooves
    engine::Handle<engine::AudioSource> audio_source_voice;  // idle, damage, death
    engine::Handle<engine::Collider> collision;
    engine::Handle<engine::Collider> collision_head;
    engine::Handle<engine::Collider> collision_move;
    engine::Handle<engine::GameObject> bone;  // the rider's seat
    engine::Handle<engine::GameObject> body;  // the body model
    engine::Handle<engine::GameObject> abdomen, thorax, spine_2, spine_3, neck, neck2;
    engine::Handle<sc_game> script_game;
    engine::Handle<engine::NetView> net_view;
    engine::Handle<sc_man> script_man;       // rider
    engine::Handle<sc_man> script_man_busy;  // rider on the way
    float throttle_temp = 0;
    float steer_temp = 0;
    engine::Vec3 bone_pos{0, 0, 0};
    engine::Vec3 bone_rot{0, 0, 0};
    engine::Vec3 body_rotation{0, 0, 0};
    float magnitude = 0;
    float current_speed = 0;  // forward speed in the horse's own frame
    float anim_speed = 0;
    float sound_timer = 0;
    float idle_timer = 0;
    float speed_steer = 1;
    float temp_distance = 0;
    int current_horse = -1;  // unequal to any item: the first frame builds the body
    int update_timer_01 = 0;
    int team_spawn_old = -1;
    engine::Vec3 temp_direction_anim{0, 0, 0};
    engine::Vec3 temp_direction{0, 0, 0};
    engine::Vec3 temp_velocity{0, 0, 0};
    engine::Vec3 temp_force{0, 0, 0};
    engine::Vec3 temp_angle{0, 0, 0};
    int temp_sound_index = 0;

    // ---- the rider's orders and the battle's calls ----
    void SetThrottle(float _throttle, float _steer);
    void SetTeam(int _team);
    /// Joins the top-up list of team `_team`.
    void SetTeamSpawn(int _team);
    void PlayAnim(EnumAnimAnimal _anim, float _speed);
    void Damage(float _damage, int _material, sc_man* _killer);
    void Death();
    void ManDeath();
    void ResetThrottle();
    void Dismount();
    void DestroyObject();
    void SetOwner();
    void SetViewID(engine::NetView* _view);
    void OutArea();
    void FootSteps();
    void CreateBody(int _index);

    // ---- remote calls ----
    void DamageALLNet();
    void DamageNet(int _damage);
    void SetOwnerNet(int _player);
    void SetViewIDNet(int _id);

    /// Speed class of a forward speed: nearest(clamp(speed / 2, -1, 3)), a half to the even.
    static int SpeedClass(float _current_speed);
    /// Steering class: nearest(clamp(steer, -1, 1)).
    static int SteerClass(float _steer);

    void on_create() override;
    void on_start() override;
    void on_update() override;
    void on_destroy() override;

    template <class V>
    void fields(V& v) {
        v("collision", collision)("collision_head", collision_head)("collision_move", collision_move)("bone", bone);
        v("speed", speed)("quckly", quckly)("health", health)("health_max", health_max)("team", team);
        v("team_spawn", team_spawn)("material", material)("animal_type", animal_type)("horse", horse);
        v("TEMP_ISMINE", TEMP_ISMINE)("anim_speed_death", anim_speed_death)("audio_source", audio_source);
        v("audio_source_voice", audio_source_voice);
    }
    static void methods(engine::Methods<sc_horse>& m);

private:
    bool Driving() const;
    bool Online() const;
    void Drive(float dt, bool tick);
    void Follow();
    void Sounds(float dt);
    void Leave();
    void Play(engine::AudioSource* source, const ClassAudioClip* set);
    const ClassAudioClip* AnimalSet(const std::vector<ClassAudioClip>& bank) const;
    bool listed_ = false;
    float applied_speed_ = -1;  // playback speed last set on the current clip
};
