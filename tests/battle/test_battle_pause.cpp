// The controller's pause for a window's row, the restart's horse sweep, the asset
// unloading after a restart, every soldier's physics switches and its sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/scene/sc_camera2.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/sc_language.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "menu/sc_net_work.h"
#include "support/log_count.h"
#include "support/world.h"

namespace {

using engine::GameObject;
using testing_support::LogCount;
using testing_support::World;

// A controller holding a music source, the player's control, a camera, a HUD and its
// own sound source; the room layer says whether the client is connected.
struct Controller {
    // The world owns each object made below, so the plain pointers only borrow them and must not
    // be used once an object has been removed.
    World w;
    sc_game* game = nullptr;
    sc_net_work* room = nullptr;
    engine::AudioSource* music = nullptr;
    sc_player* control = nullptr;
    sc_camera2* camera = nullptr;
    sc_input* hud = nullptr;
    engine::AudioSource* voice = nullptr;
    sc_language* language = nullptr;

    Controller() {
        engine::Engine& e = *w;
        room = &e.create_object("Network").add_component<sc_net_work>();
        language = &e.create_object("Language").add_component<sc_language>();
        GameObject& gh = e.create_object("Game");
        // The controller's object stays off while its handles are filled in, so that it starts
        // with all of them set. Switching it on before that would start it on empty handles.
        gh.set_active(false);
        game = &gh.add_component<sc_game>();
        music = &e.create_object("Music").add_component<engine::AudioSource>();
        control = &e.create_object("Player").add_component<sc_player>();
        camera = &e.create_object("Camera").add_component<sc_camera2>();
        hud = &e.create_object("Input").add_component<sc_input>();
        voice = &gh.add_component<engine::AudioSource>();
        // Cleared so that the source does not start by itself when the object is switched on. The
        // voice checks need a source that only the controller's own calls touch.
        voice->play_on_awake = false;
        game->script_network = engine::handle_of(room);
        game->language = engine::handle_of(language);
        game->sound = engine::handle_of(music);
        game->script_player = engine::handle_of(control);
        game->script_camera = engine::handle_of(camera);
        game->script_input = engine::handle_of(hud);
        game->audio_source = engine::handle_of(voice);
        gh.set_active(true);
        w.step(1);
    }

    // Puts a soldier into the controller's list by hand. Its object stays off, so a test sees only
    // what the controller writes into the fields, and the death flag is already set when the
    // soldier enters the list.
    sc_man& Man(bool dead = false) {
        GameObject& o = w->create_object("Man");
        o.set_active(false);
        sc_man& m = o.add_component<sc_man>();
        m.death = dead;
        game->man.push_back(engine::handle_of(&m));
        return m;
    }
};

TEST(BattlePause, AWindowRowPausesOfflineButAnOnlineBattleNeverStops) {
    Controller c;
    // The pause menu's row: paused at time 0, no camera, steering or HUD.
    c.game->Pause(true, 0, false, false, false, false);
    EXPECT_TRUE(c.game->pause);
    EXPECT_FLOAT_EQ(c.w->time().time_scale, 0);
    EXPECT_FALSE(c.music->enabled());
    EXPECT_FALSE(c.control->enabled());
    EXPECT_FALSE(c.camera->controll);
    EXPECT_FALSE(c.camera->object().active_self());
    EXPECT_FALSE(c.hud->object().active_self());
    // Closing is the none row.
    c.game->Pause(false, 1, false, true, true, true);
    EXPECT_FALSE(c.game->pause);
    EXPECT_FLOAT_EQ(c.w->time().time_scale, 1);
    EXPECT_TRUE(c.music->enabled());
    EXPECT_TRUE(c.control->enabled());
    EXPECT_TRUE(c.camera->controll);
    EXPECT_TRUE(c.camera->object().active_self());
    EXPECT_TRUE(c.hud->object().active_self());

    // The music, control, camera and HUD are all on again at this point, so whatever is off below
    // was switched off by the next call.
    c.room->connected = true;
    // The fourth argument is now true and the camera object stays on, while its steering goes off.
    // The object and the steering are therefore separate switches of the row.
    c.game->Pause(true, 0, false, true, false, false);
    EXPECT_FALSE(c.game->pause) << "online the battle plays on";
    EXPECT_FLOAT_EQ(c.w->time().time_scale, 1);
    EXPECT_FALSE(c.camera->controll) << "the camera and HUD still follow the row";
    EXPECT_TRUE(c.camera->object().active_self());
    EXPECT_FALSE(c.hud->object().active_self());
    EXPECT_FALSE(c.control->enabled());
}

TEST(BattlePause, RestartRemovesOnlyRiderlessHorses) {
    Controller c;
    sc_man& rider = c.Man();
    std::vector<sc_horse*> horses;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = c.w->create_object("Horse");
        o.set_active(false);
        horses.push_back(&o.add_component<sc_horse>());
        c.game->horse.push_back(engine::handle_of(horses.back()));
    }
    // Only the middle horse gets a rider. Horses 0 and 2 have none, which is what marks a horse
    // for removal.
    horses[1]->script_man = engine::handle_of(&rider);
    engine::Handle<sc_horse> ridden = engine::handle_of(horses[1]);
    engine::Handle<sc_horse> free0 = engine::handle_of(horses[0]);
    c.game->script_man = engine::handle_of(&rider);
    c.game->RestartBattle();
    EXPECT_TRUE(c.game->restart);
    EXPECT_FALSE(c.game->script_man);
    // The removal is looked at one frame later. The handles then tell the horses apart: the freed
    // one reads empty and the ridden one still resolves.
    c.w.step(1);
    EXPECT_FALSE(free0);
    EXPECT_TRUE(ridden);
    EXPECT_EQ(c.game->horse.size(), 3u) << "the frame loop empties the lists one by one";
}

TEST(BattlePause, PhysicsSwitchesReachEveryLivingSoldier) {
    Controller c;
    sc_man& a = c.Man();
    sc_man& b = c.Man();
    sc_man& fallen = c.Man(true);
    // OptimizeGrounded flips the switch and takes no value, so the test first pins the starting
    // state: on, then off, then on again.
    ASSERT_TRUE(c.game->OptimizeGroundedOn()) << "the ground ray is the default";
    c.game->OptimizeGrounded();
    EXPECT_FALSE(a.optimize_grounded);
    EXPECT_FALSE(b.optimize_grounded);
    c.game->OptimizeGrounded();
    EXPECT_TRUE(a.optimize_grounded);
    EXPECT_TRUE(b.optimize_grounded);
    // Checked after the second call, when the living soldiers hold true. After the first call a
    // false here would not tell a skipped soldier from a switched one.
    EXPECT_FALSE(fallen.optimize_grounded) << "the dead are left alone";

    // Only the first soldier is given a body here, so the same call also passes over one for which
    // the test set none.
    engine::Rigidbody& rb = a.object().add_component<engine::Rigidbody>();
    a.rigid_body = engine::handle_of(&rb);
    c.game->IsKinematic(true);
    EXPECT_TRUE(rb.is_kinematic());
    c.game->IsKinematic(false);
    EXPECT_FALSE(rb.is_kinematic());
}

TEST(BattlePause, VoiceLinesFallBackToTheAskedEntryAtItsVolume) {
    Controller c;
    engine::Assets& assets = c.w->service<engine::Assets>();
    std::vector<ClassAudio> line(2);
    for (int i = 0; i < 2; ++i) {
        line[i].audio = assets.add("test/voice_" + std::to_string(i), std::make_unique<engine::SoundAsset>());
        // The two entries get volumes 0.2 and 0.7, so a volume shows which entry it was taken
        // from.
        line[i].volume = 0.2f + 0.5f * static_cast<float>(i);
    }
    struct Case {
        int language;
        int index;
        const char* clip;
        float volume;
    };
    // The language picks the clip and the index picks the volume. Language 1 with index 0 plays
    // voice_1 at 0.2, language 0 with index 1 plays voice_0 at 0.7, and language 5 has no entry,
    // so the clip falls back to index 0.
    for (const Case& k : {Case{5, 0, "test/voice_0", 0.2f}, Case{1, 0, "test/voice_1", 0.2f},
                          Case{0, 1, "test/voice_0", 0.7f}}) {
        c.language->language = k.language;
        c.game->PlaySoundLanguage(line, k.index);
        EXPECT_EQ(c.voice->clip, k.clip) << k.language;
        EXPECT_FLOAT_EQ(c.voice->volume, k.volume) << k.language;
    }
    engine::clear_log();
    c.voice->clip.clear();
    // Index 2 is past the end of a two-entry line. The language is still 0 from the last case and
    // has an entry, yet nothing plays: an index outside the line is refused before any clip is
    // chosen.
    c.game->PlaySoundLanguage(line, 2);
    c.game->PlaySoundEffect(EnumSoundEffect::next_weapon, 1);  // the scene holds no effects
    EXPECT_TRUE(c.voice->clip.empty());
    EXPECT_EQ(LogCount("nothing plays"), 2);

    c.voice->set_enabled(false);
    // The list is indexed by the effect: winner_round plays the second entry here.
    c.game->sound_effect = {line[0].audio, line[1].audio};
    c.game->PlaySoundEffect(EnumSoundEffect::winner_round, 0.9f);
    EXPECT_TRUE(c.voice->enabled()) << "a disabled source is switched on first";
    EXPECT_EQ(c.voice->clip, "test/voice_1");
}

TEST(BattlePause, UnloadingDropsWhatNoHandleHoldsAndEndsOnALaterFrame) {
    Controller c;
    engine::Assets& assets = c.w->service<engine::Assets>();
    c.w->register_template("test/kept", [](GameObject&) {});
    c.w->register_template("test/dropped", [](GameObject&) {});
    // This handle lives to the end of the test and is what keeps the asset loaded. The handle
    // returned for the other template is a temporary that dies with its statement, so nothing
    // holds that asset when the unloading runs.
    engine::Handle<engine::Asset> kept = assets.load("test/kept");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(assets.load("test/dropped"));
    assets.add("test/made", std::make_unique<engine::SoundAsset>());  // no source could read it again
    // Counted beforehand because the controller may already have routines of its own; only the
    // difference matters.
    const int routines = c.game->routine_count();
    c.game->UnloaderStart();
    EXPECT_EQ(c.game->routine_count(), routines + 1) << "the routine waits for the unloading";
    EXPECT_TRUE(assets.find("test/kept"));
    // The asset is gone before any frame has passed. Only the routine that waits for the unloading
    // needs the later step to end.
    EXPECT_FALSE(assets.find("test/dropped"));
    EXPECT_TRUE(assets.find("test/made"));
    c.w.step(1);
    EXPECT_EQ(c.game->routine_count(), routines);
    EXPECT_TRUE(assets.load("test/dropped")) << "read again on the next use";
}

}  // namespace
