// The soldier's voice and noises: the three sources (effects, voice, steps), the
// impact sounds picked through the material tables, spoken calls in the player's
// language, cheering and the order gesture, and the ground material of footsteps.
#include <string>
#include <vector>

#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_man_sound_banks.h"
#include "data/sc_language.h"
#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/random.h"

namespace soldier_sounds {

// The result points into `bank` itself, so it must not be kept past a change to that vector.
const ClassAudioClip* Set(const std::vector<ClassAudioClip>& bank, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= bank.size()) {
        return nullptr;
    }
    return &bank[static_cast<std::size_t>(index)];
}

// A null set is accepted so that the result of Set or TableSet can be passed straight in. An empty
// string means silence to Start.
std::string Pick(engine::Random& random, const ClassAudioClip* set) {
    if (!set || set->sound.empty()) {
        return {};
    }
    const int i = random.range(0, static_cast<int>(set->sound.size()));
    const engine::SoundAsset* clip = set->sound[static_cast<std::size_t>(i)].get();
    // An unset handle in the list makes this one draw silent; no second clip is tried.
    return clip ? clip->path() : std::string();
}

std::string PickAny(engine::Random& random, const std::vector<engine::Handle<engine::SoundAsset>>& clips) {
    if (clips.empty()) {
        return {};
    }
    const int i = random.range(0, static_cast<int>(clips.size()));
    const engine::SoundAsset* clip = clips[static_cast<std::size_t>(i)].get();
    return clip ? clip->path() : std::string();
}

// The table's cell is itself an index: if row 2 holds {0, 3}, column 1 leads to bank[3]. A cell of
// -1 or one past the bank ends in null through Set.
const ClassAudioClip* TableSet(const std::vector<ClassInt>& table, int row, int column,
                               const std::vector<ClassAudioClip>& bank) {
    if (row < 0 || static_cast<std::size_t>(row) >= table.size()) {
        return nullptr;
    }
    const std::vector<int>& cols = table[static_cast<std::size_t>(row)].value;
    if (column < 0 || static_cast<std::size_t>(column) >= cols.size()) {
        return nullptr;
    }
    return Set(bank, cols[static_cast<std::size_t>(column)]);
}

// The comparison is exact, capitals included. Counting starts at 1 so that 0 stays free for a name
// not in the list.
int MaterialCode(const std::string& name, std::initializer_list<const char*> names) {
    int code = 1;
    for (const char* n : names) {
        if (name == n) {
            return code;
        }
        ++code;
    }
    return 0;
}

void Start(engine::AudioSource* source, const std::string& clip, float volume) {
    // An empty path returns before the source is touched, so whatever it was playing goes on.
    if (!source || clip.empty()) {
        return;
    }
    source->clip = clip;
    source->volume = volume;
    if (!source->enabled()) {
        // The source's own setting is put back afterwards; only this one switch-on is kept from
        // starting the clip by itself.
        const bool awake = source->play_on_awake;
        source->play_on_awake = false;  // one start, not two
        source->set_enabled(true);
        source->play_on_awake = awake;
    }
    source->play();
}

}  // namespace soldier_sounds

namespace {

using soldier_sounds::Pick;
using soldier_sounds::Set;
using soldier_sounds::Start;

}  // namespace

// Effects share one source, and each start sets its clip and volume anew.
void sc_man::PlaySoundEffect(const std::string& clip, float volume) {
    Start(audio_source.get(), clip, volume);
}

void sc_man::PlaySoundEffect(const ClassAudio& sound) {
    if (const engine::SoundAsset* clip = sound.audio.get()) {
        PlaySoundEffect(clip->path(), sound.volume);
    }
}

// With `isplaying` true the new sound gives way to a voice already heard, as breathing does; with
// false it takes over the source, as attack and hit cries do.
void sc_man::PlaySoundEffectVoice(const std::string& clip, float volume, bool isplaying) {
    engine::AudioSource* voice = audio_source_voice.get();
    if (!voice || (isplaying && voice->enabled() && voice->is_playing())) {
        return;
    }
    Start(voice, clip, volume);
}

void sc_man::PlaySoundEffectLanguage(const std::vector<ClassAudioClip>& sets, bool loop) {
    const sc_game* g = script_game.get();
    const sc_language* l = g ? g->language.get() : nullptr;
    const int language = l ? l->language : 0;
    // A voice set recorded in fewer languages speaks its first.
    const int index = language >= 0 && static_cast<std::size_t>(language) < sets.size() ? language : 0;
    // An empty `sets` still arrives here with index 0; Set then returns null and Pick an empty
    // path.
    const ClassAudioClip* set = Set(sets, index);
    const std::string clip = Pick(engine().random(), set);
    // A non-empty clip also proves that `set` is not null, which the read of its volume below
    // depends on.
    if (clip.empty()) {
        return;
    }
    engine::AudioSource* voice = audio_source_voice.get();
    if (!voice) {
        return;
    }
    // The flag stays on the voice source after this clip, since neither Start nor
    // PlaySoundEffectVoice changes it.
    voice->loop = loop;
    Start(voice, clip, set->volume);
}

// The other clients are told by the call and this one plays the sound directly, so it is heard
// here without a round trip and also with no view. Sending to All as well would play it twice
// here.
void sc_man::HitWeaponVisual(EnumWeaponHit kind, int material1, int material2) {
    if (engine::NetView* v = net_view.get()) {
        v->rpc("HitWeaponVisualNet", engine::NetTarget::Others,
               {static_cast<int>(kind), material1, material2});
    }
    HitWeaponVisualNet(static_cast<int>(kind), material1, material2);
}

// The numbers may come from another client. An unknown kind leaves through the default case, and
// materials outside a table give a null set in TableSet, so both end in silence.
void sc_man::HitWeaponVisualNet(int kind, int material1, int material2) {
    const sc_game* g = script_game.get();
    if (!g) {
        return;
    }
    const ClassAudioClip* set = nullptr;
    switch (static_cast<EnumWeaponHit>(kind)) {
        case EnumWeaponHit::man:
        case EnumWeaponHit::horse:
            set = soldier_sounds::TableSet(g->damage_material, material1, material2, g->sound_damage);
            break;
        case EnumWeaponHit::siege:
        case EnumWeaponHit::other:
            set = soldier_sounds::TableSet(g->other_material, material1, material2, g->sound_hit_other);
            break;
        case EnumWeaponHit::shield:
            set = soldier_sounds::TableSet(g->shield_material, material1, material2, g->sound_hit_shield);
            break;
        case EnumWeaponHit::weapon:
            set = soldier_sounds::TableSet(g->weapon_material, material1, material2, g->sound_hit_weapon);
            break;
        default:
            return;  // a kind from another client that no impact has
    }
    if (set) {
        // Only table positions travel, so each client draws its own clip from the set.
        PlaySoundEffect(Pick(engine().random(), set), set->volume);
    }
}

void sc_man::AttackSound() {
    const sc_game* g = script_game.get();
    // unit.man picks the set; with no game or no set at that index the condition is null and
    // nothing is played.
    if (const ClassAudioClip* set = g ? Set(g->sound_attack, unit.man) : nullptr) {
        PlaySoundEffectVoice(Pick(engine().random(), set), set->volume, false);
    }
}

void sc_man::HitSound() {
    // A dead soldier gives no cry, and one already being spoken is not cut off by it.
    if (death) {
        return;
    }
    const sc_game* g = script_game.get();
    if (const ClassAudioClip* set = g ? Set(g->sound_hit_damage, unit.man) : nullptr) {
        PlaySoundEffectVoice(Pick(engine().random(), set), set->volume, false);
    }
}

void sc_man::BreathSound() {
    // The timer is redrawn first, between 1 and 3, so it moves on even when no breath is played.
    breath_timer = engine().random().range(1.0f, 3.0f);
    const sc_game* g = script_game.get();
    if (const ClassAudioClip* set = g ? Set(g->sound_breath, unit.man) : nullptr) {
        PlaySoundEffectVoice(Pick(engine().random(), set), set->volume, true);
    }
}

void sc_man::SelectWeaponSound() {
    const auto& clips = current_weapon.kick_type.sound_select;
    if (clips.empty()) {
        return;
    }
    const int i = engine().random().range(0, static_cast<int>(clips.size()));
    if (const engine::SoundAsset* clip = clips[static_cast<std::size_t>(i)].get()) {
        PlaySoundEffect(clip->path(), 0.7f);
    }
}

// ---- spoken actions ----

void sc_man::Action(EnumAction action) {
    // All includes this client, so the direct call below is only for a soldier without a view;
    // running both would perform the action twice.
    if (engine::NetView* v = net_view.get()) {
        v->rpc("ActionNet", engine::NetTarget::All, {static_cast<int>(action)});
        return;
    }
    ActionNet(static_cast<int>(action));
}

void sc_man::ActionNet(int action) {
    const sc_game* g = script_game.get();
    if (!g) {
        return;
    }
    // Two look-ups follow each other: unit.man picks the voice here, then PlaySoundEffectLanguage
    // picks the language. As only the action's number is sent, each client hears its own language.
    const auto spoken = [this](const std::vector<ClassAudioClip2>& bank) {
        if (unit.man >= 0 && static_cast<std::size_t>(unit.man) < bank.size()) {
            PlaySoundEffectLanguage(bank[static_cast<std::size_t>(unit.man)].sound, false);
        }
    };
    switch (static_cast<EnumAction>(action)) {
        case EnumAction::attack:
            spoken(g->voice_attack);
            break;
        case EnumAction::attack_enemy:
            spoken(g->voice_attack_enemy);
            break;
        case EnumAction::laugh:
            if (const ClassAudioClip* set = Set(g->voice_laugh, unit.man)) {
                PlaySoundEffectVoice(Pick(engine().random(), set), set->volume, false);
            }
            break;
        case EnumAction::cheer:
            Cheer();
            break;
        case EnumAction::siege_force:
            spoken(g->voice_siege_force);
            break;
        case EnumAction::command_attack:
            CommandAttack();
            break;
        default:
            break;
    }
}

void sc_man::VoiceAttack() { Action(EnumAction::attack); }
void sc_man::VoiceAttackEnemey() { Action(EnumAction::attack_enemy); }
void sc_man::VoiceLaugh() { Action(EnumAction::laugh); }
void sc_man::VoiceSiegeForce() { Action(EnumAction::siege_force); }

// Goes through Action, so every client shows the cheer, whereas Cheering stays on this copy.
void sc_man::CheeringPlayer() {
    if (death) {
        return;
    }
    // The draw is 0, 1 or 2: two times in three the soldier cheers and books the next try after a
    // delay of 5, and a 0 ends the chain. A death in between ends it at the check above.
    if (engine().random().range(0, 3) > 0) {
        engine().invoke(handle(), "CheeringPlayer", 5);
        Action(EnumAction::cheer);
    }
}

void sc_man::Cheering() {
    if (death) {
        return;
    }
    if (engine().random().range(0, 3) > 0) {
        // The method is booked by its name as text, so renaming it means changing this string too.
        engine().invoke(handle(), "Cheering", 5);
        Cheer();
    }
}

void sc_man::Cheer() {
    // A busy soldier skips both gesture and shout; CommandAttack in the same state drops only the
    // gesture and still speaks.
    if (kick || hit || shielding || doing != EnumDoing::none) {
        return;
    }
    if (engine::Animator* a = animator.get()) {
        // Draws 1 or 2, one of two cheer gestures. The animator's number is not the value of
        // EnumDoingLocal::cheer, which is kept apart in the field.
        a->set_integer("doing_local", engine().random().range(1, 3));
    }
    doing_local = EnumDoingLocal::cheer;
    const sc_game* g = script_game.get();
    if (g && unit.man >= 0 && static_cast<std::size_t>(unit.man) < g->voice_cheer.size()) {
        PlaySoundEffectLanguage(g->voice_cheer[static_cast<std::size_t>(unit.man)].sound, false);
    }
}

void sc_man::CommandAttack() {
    if (!kick && !hit && !shielding && doing == EnumDoing::none) {
        if (engine::Animator* a = animator.get()) {
            // The weapon type is shifted by 3 to stay clear of the cheer numbers 1 and 2: a type
            // of value 1 gives 4.
            a->set_integer("doing_local", static_cast<int>(current_weapon.kick_type.type) + 3);
        }
        doing_local = EnumDoingLocal::command;
    }
    const sc_game* g = script_game.get();
    if (g && unit.man >= 0 && static_cast<std::size_t>(unit.man) < g->voice_command_attack.size()) {
        PlaySoundEffectLanguage(g->voice_command_attack[static_cast<std::size_t>(unit.man)].sound, false);
    }
}

// Here the animator receives the enum's own value, unlike in Cheer and CommandAttack, which choose
// a gesture number themselves.
void sc_man::DoingLocal(EnumDoingLocal _doing) {
    doing_local = _doing;
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing_local", static_cast<int>(_doing));
    }
}

// Resets the animator and the field together; a field left set would still report a gesture that
// has ended.
void sc_man::DoingLocalFalse() {
    if (engine::Animator* a = animator.get()) {
        a->set_integer("doing_local", 0);
    }
    doing_local = EnumDoingLocal::none;
}

// The place in the list is the code: grass is 1, sand 3, ground 7, and 0 stands for no collider or
// another material. A name inserted in the middle would shift the codes after it.
void sc_man::SetFootMaterial(const engine::Collision& collision) {
    const engine::Collider* c = collision.collider.get();
    step_material = c ? soldier_sounds::MaterialCode(
                            c->material(), {"grass", "snow", "sand", "wood", "metal", "stone", "ground"})
                      : 0;
}
