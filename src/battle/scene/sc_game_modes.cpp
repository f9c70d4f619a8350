// Matches and rounds of the modes with seats, and the authoritative part of the
// battle frame: bot seats spawned one a frame in the current phase.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/scene/sc_bomb.h"
#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_flag.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/scene_scripts.h"
#include "battle/scene/windows.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/sc_horse.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"
#include "save/sc_info_simple.h"

namespace {

// Sets up a match and its later rounds, then drives them frame by frame where Authority() holds.
// StartMod and StartRound both pass through OpenRound, which picks the phase, and
// BeginOnEveryClient, which runs StartModALL by network call or directly and rearms the spawning.
// From then on AuthorityFrame branches on round_condition; in play the seats' waits, the spawning,
// the round tests and the top-ups run in that order. The steps share the seat and side lists plus
// timers and cursors that persist between frames. Prune, BandagingHeal and LoadModUnits do not
// test for authority themselves.
constexpr int kLandscapeSetting = 11;  // "landscape": 0 random, 1..11 a landscape
constexpr int kRandomLandscapes = 9;   // a random landscape is one of 0..8
constexpr int kDefaultTeams = 2;
constexpr int kBandagingFrom = 21;         // bandaging score the heal needs
constexpr int kBandagingMen = 6;           // soldiers the player's side needs
constexpr float kBandagingRetry = 5;       // a pick that healed nobody
constexpr float kBandagingWait = 30;       // after a heal
constexpr int kTopUpEngines[] = {91, 92};  // the two engine kinds a side is topped up with
constexpr float kTopUpMin = 60;
constexpr float kTopUpMax = 65;

// Walks from the back, so an erase moves only entries already looked at. The test takes i before
// lowering it, which lets the unsigned index end at 0 and handles an empty list.
template <class T>
void DropDestroyed(std::vector<engine::Handle<T>>& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!list[i]) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Gates StartModALL's field setup, AuthorityFrame and LoadModUnits. A campaign battle has no seats
// and leaves StartMod early through StartBattle.
bool HasSeats(EnumGameMod m) {
    return m != EnumGameMod::Battle && m != EnumGameMod::Empty;
}

}  // namespace

// Starts a whole match: sides, landscape, phase, starting side, scores and seats, in contrast to
// StartRound, which keeps the scores and the landscape. The missing sides are added first because
// the counts and the loop below read team.
void sc_game::StartMod() {
    if (game_mod == EnumGameMod::Empty) {
        return;
    }
    if (game_mod == EnumGameMod::Battle) {
        StartBattle();  // no rounds: the campaign-battle manager or the arena runs the fight
        return;
    }
    // A quick battle set up without sides (no "team_" keys) is fought by the first two clans.
    for (int slot = static_cast<int>(team.size());
         slot < kDefaultTeams && slot < static_cast<int>(team_info.size()); ++slot) {
        engine::log("sc_game: side " + std::to_string(slot) + " has no clan in the settings; clan " +
                    std::to_string(slot + 1) + " fights for it");
        // With no sides and at least two entries in team_info this calls AddTeam(1, 0) and then
        // AddTeam(2, 1); with one side already present only the second call is made.
        AddTeam(slot + 1, slot);
    }
    int l = engine().settings().get_int("landscape");
    if (l < 0 || l > kLandscapeSetting) {
        engine::log("sc_game: \"landscape\" " + std::to_string(l) + " is outside 0.." +
                    std::to_string(kLandscapeSetting) + "; a random one is used");
        l = 0;
    }
    // The setting is one higher than the stored index, since 0 is taken by the random choice:
    // setting 4 gives landscape 3 and setting 11 gives 10. The upper bound of the integer range is
    // exclusive, so a random pick ends at 8.
    level_info.landscape = l != 0 ? l - 1 : engine().random().range(0, kRandomLandscapes);

    const ClassGameModInfo& info = ModInfo(game_mod);
    OpenRound();
    const int areas = static_cast<int>(game_setting.spawn_area.size());
    const int teams = static_cast<int>(team.size());
    // With create_game set, the area and the starting side each move on by one and wrap: area 2 of
    // 3 is followed by 0. Otherwise the mode's own start_team is used and spawn_area keeps its
    // value.
    if (create_game) {
        spawn_area = spawn_area + 1 >= areas ? 0 : spawn_area + 1;
        current_team = current_team + 1 >= teams ? 0 : current_team + 1;
    } else {
        current_team = info.start_team;
    }
    if (sc_bomb* bomb = game_setting.bomb.get()) {
        bomb->SetTeam(current_team);
    }
    for (int j = 0; j < teams; ++j) {
        ClassTeam& t = team[static_cast<std::size_t>(j)];
        t.score = info.score;
        // Stored before the flag is handled, because the flag takes this same index as its base
        // point and is then put on its base.
        t.spawn_area_index = UnitSpawnArea(j);
        if (sc_flag* flag = t.script_flag.get()) {
            flag->SetBasePoint(t.spawn_area_index);
            flag->FlagBase();
        }
    }
    for (const engine::Handle<sc_player_info>& h : all_player_info) {
        if (sc_player_info* seat = h.get()) {
            seat->Reset();
        }
    }
    // Comes last: offline StartModALL runs inside this call and must find the areas, sides and
    // seats already set.
    BeginOnEveryClient();
}

// Opens a further round of the running match. team_winner must still name the side that won the
// round before, as the money below is shared out by it.
void sc_game::StartRound() {
    game_condition = EnumGameCondition::play;
    const ClassGameModInfo& info = ModInfo(game_mod);
    OpenRound();
    for (const engine::Handle<sc_player_info>& h : all_player_info) {
        sc_player_info* seat = h.get();
        if (!seat) {
            continue;
        }
        // Seats with player set get no money here. The others are paid before their own
        // StartRound, by whether their side equals team_winner.
        if (game_mod == EnumGameMod::Standard && !seat->player) {
            seat->AddMoney(seat->team == team_winner ? info.winner_money : info.loser_money);
        }
        seat->StartRound();
    }
    if (sc_bomb* bomb = game_setting.bomb.get()) {
        bomb->Base();
    }
    BeginOnEveryClient();
}

// The standard battle opens each round with shopping (timed online; offline until the
// player spawns); every other mode plays at once.
void sc_game::OpenRound() {
    // Offline the standard battle leaves game_timer untouched. AuthorityFrame takes a value of
    // zero or less in the buy phase as having no time limit, so a positive one left here would
    // count down and end the shopping.
    const ClassGameModInfo& info = ModInfo(game_mod);
    if (game_mod == EnumGameMod::Standard) {
        round_condition = EnumRoundCondition::buy;
        if (Net()->in_room()) {
            game_timer = info.buy_timer;
        }
    } else {
        round_condition = EnumRoundCondition::play;
        game_timer = info.game_timer;
    }
}

void sc_game::BeginOnEveryClient() {
    // Offline the call runs here at once.
    if (engine::NetView* view = net_view.get()) {
        view->rpc("StartModALL", engine::NetTarget::All, {});
    } else {
        StartModALL();
    }
    // Clearing create_units lets the standard battle walk its seats once more; without it
    // SpawnPass would return at once in the new round. The timer puts the first top-up about a
    // second of play later, as TopUp counts only while the phase is play.
    create_units = false;
    create_timer = 1;
}

void sc_game::StartModALL() {
    if (HasSeats(game_mod)) {
        if (windows* w = script_windows.get()) {
            w->ActivateWindow(EnumWindow::none);
        }
        GarbageClear();
        const std::vector<ClassSpawnArea>& areas = game_setting.spawn_area;
        // Areas marked static_spawn keep the rotation they have in the scene.
        if (!game_setting.static_spawn && !areas.empty()) {
            // An index outside the list falls back to area 0, and the opposite area is the next
            // one, wrapping at the end: with 3 areas, a = 2 gives b = 0. A single area gives a =
            // b, and the ra != rb test then skips the turning, which would have no direction to
            // work with.
            const std::size_t a = spawn_area >= 0 && static_cast<std::size_t>(spawn_area) < areas.size()
                                      ? static_cast<std::size_t>(spawn_area)
                                      : 0;
            const std::size_t b = a + 1 == areas.size() ? 0 : a + 1;
            sc_area* ra = areas[a].area.empty() ? nullptr : areas[a].area[0].get();
            sc_area* rb = areas[b].area.empty() ? nullptr : areas[b].area[0].get();
            // The two sides face each other across the field.
            if (ra && rb && ra != rb) {
                const engine::Vec3 d = rb->transform().position() - ra->transform().position();
                ra->transform().set_rotation(engine::look_rotation(d));
                rb->transform().set_rotation(engine::look_rotation(-d));
            }
        }
    }
    start_mod_all = true;
}

// Works as a toggle. A player on a side gets team -1 and loses the soldier; a spectator comes back
// to side 0, whichever side was left before. CountDownSeats and SpawnPass both pass over a
// negative team.
void sc_game::Spectator() {
    sc_player_info* seat = player_info.get();
    if (!seat) {
        return;
    }
    if (seat->team < 0) {
        seat->team = 0;
        return;
    }
    seat->team = -1;  // a spectator is never spawned
    seat->RemoveSoldier();
}

void sc_game::PlaySoundLanguage(const ClassAudioClip& _sound) {
    engine::AudioSource* source = audio_source.get();
    if (!source || _sound.sound.empty()) {
        return;
    }
    const sc_language* l = language.get();
    // Without a language object, with a negative language or with one that has no recording, the
    // first clip is used: language 3 with two clips plays clip 0. An empty handle at the chosen
    // index stays silent and does not fall back.
    std::size_t i = l && l->language >= 0 ? static_cast<std::size_t>(l->language) : 0;
    if (i >= _sound.sound.size()) {
        i = 0;
    }
    const engine::SoundAsset* clip = _sound.sound[i].get();
    if (!clip) {
        return;
    }
    source->set_enabled(true);
    source->clip = clip->path();
    source->volume = _sound.volume;
    source->play();
}

// Objects that are already gone yield null and are skipped. Clearing the list afterwards keeps old
// handles from piling up over the rounds.
void sc_game::GarbageClear() {
    for (const engine::Handle<engine::GameObject>& g : garbage) {
        if (engine::GameObject* o = g.get()) {
            engine().destroy(o);
        }
    }
    garbage.clear();
}

// ---- the authoritative part of the frame -------------------------------------------

void sc_game::CountDownSeats() {
    // A seat without a soldier waits out its respawn time, then may be spawned again.
    for (const engine::Handle<sc_player_info>& h : all_player_info) {
        sc_player_info* seat = h.get();
        if (!seat || seat->ready || seat->script_man || seat->team < 0) {
            continue;
        }
        seat->spawn_timer -= DeltaTime;
        // The wait is clamped to exactly 0, and RespawnCountdown shows its number only above 0.
        // Once ready is set, the test above keeps the seat out of further counting.
        if (seat->spawn_timer <= 0) {
            seat->spawn_timer = 0;
            seat->ready = true;
        }
    }
}

// Looks at one seat a frame, so a full server's soldiers do not all appear in one frame. The
// cursor is checked against the current size before use, which also covers a list that Prune has
// shortened.
void sc_game::SpawnPass() {
    const int seats = static_cast<int>(all_player_info.size());
    if (seats == 0) {
        return;
    }
    if (game_mod == EnumGameMod::Standard) {
        if (create_units) {
            return;
        }
        // The standard battle makes a single pass per round. With 3 seats and the cursor at 0, the
        // frames visit 1, 2 and then 0; the wrap sets create_units, yet seat 0 is still handled in
        // that same frame.
        current_pi = current_pi + 1;
        if (current_pi >= seats) {
            current_pi = 0;
            create_units = true;
        }
    } else {
        current_pi = current_pi + 1 >= seats ? 0 : current_pi + 1;
    }
    sc_player_info* seat = all_player_info[static_cast<std::size_t>(current_pi)].get();
    if (!seat || seat->player || seat->script_man || seat->team < 0) {
        return;
    }
    // The standard battle ignores ready because its pass does not come back: a seat still waiting
    // would miss the whole round. Other modes circle on and find it later.
    if (game_mod != EnumGameMod::Standard && !seat->ready) {
        return;
    }
    SpawnUnit(seat);
}

// Refills engines, horses and castle slots up to their limits. The frame in which the timer runs
// out still returns, so the work happens on the next call.
void sc_game::TopUp() {
    if (create_timer > 0) {
        create_timer -= DeltaTime;
        return;
    }
    const sc_info_simple* simple = script_info_simple.get();
    const int m = static_cast<int>(game_mod);
    const ClassGameMod* entry = simple && m >= 0 && m < static_cast<int>(simple->game_mod.size())
                                    ? &simple->game_mod[static_cast<std::size_t>(m)]
                                    : nullptr;
    const bool engines = entry && entry->catapults;
    const bool mounts = entry && entry->horses;
    engine::Random& random = engine().random();
    for (std::size_t t = 0; t < team.size() && t < team_controll.size(); ++t) {
        const int side = static_cast<int>(t);
        const int a = team[t].spawn_area_index;
        const bool area_engines = a >= 0 && a < static_cast<int>(game_setting.spawn_area.size()) &&
                                  game_setting.spawn_area[static_cast<std::size_t>(a)].catapults;
        ClassTeamControll& c = team_controll[t];
        // Three switches must agree: the mode's entry, the battle's game_setting and the side's
        // own spawn area.
        if (engines && game_setting.catapults && area_engines) {
            // Destroyed engines must leave before the size is compared, or they would count
            // towards the limit.
            DropDestroyed(c.catapult);
            // The size test stops at the limit, while i caps the attempts even if the list does
            // not grow. A failed spawn ends the attempts for this side until the next top-up.
            for (int i = 0; i < catapults && static_cast<int>(c.catapult.size()) < catapults; ++i) {
                sc_siege* made = SpawnSiege(kTopUpEngines[random.range(0, 2)], side);
                if (!made) {
                    break;
                }
                made->SetTeamSpawn(side);
            }
        }
        const ClassClanGameMod* roster = mounts && game_setting.horses ? TeamRoster(side, game_mod) : nullptr;
        if (roster && !roster->horse.empty()) {
            DropDestroyed(c.horse);
            for (int i = 0; i < horses && static_cast<int>(c.horse.size()) < horses; ++i) {
                const int item = roster->horse[static_cast<std::size_t>(
                    random.range(0, static_cast<int>(roster->horse.size())))];
                sc_horse* made = SpawnHorse(item, side);
                if (!made) {
                    break;
                }
                made->SetTeamSpawn(side);
            }
        }
    }
    if (engines) {
        const sc_fight* fight = scrip_fight.get();
        for (std::size_t i = 0; i < game_setting.siege_defence.size(); ++i) {
            const ClassGSSiegeDefence& slot = game_setting.siege_defence[i];
            // A slot whose engine was destroyed reads as empty and is filled again here. An index
            // of 0 or less means the slot has no engine.
            if (slot.siege || slot.siege_index <= 0) {
                continue;
            }
            if (sc_siege* made = PlaceDefence(static_cast<int>(i), slot.siege_index, fight ? fight->tactic_team : 0)) {
                made->SetSpawnDefenceIndex(static_cast<int>(i));
            }
        }
    }
    // Every mode waits a minute between top-ups, so a destroyed engine or horse stays
    // gone for a while (the standard battle too).
    create_timer = random.range(kTopUpMin, kTopUpMax);
}

// Does nothing without authority or in a mode without seats. Waits are counted before spawning, so
// a seat whose time runs out can be spawned in the same frame if the cursor reaches it.
void sc_game::AuthorityFrame() {
    if (!Authority() || !HasSeats(game_mod)) {
        return;
    }
    if (vote_player.timer > 0) {
        vote_player.timer -= DeltaTime;
        // The outer test needs a positive timer, so VoteFalse is called once, in the frame the
        // vote runs out.
        if (vote_player.timer <= 0) {
            VoteFalse();
        }
    }
    switch (round_condition) {
        case EnumRoundCondition::clear_scene:
            ClearStep();
            break;
        case EnumRoundCondition::play:
            CountDownSeats();
            SpawnPass();
            RoundTests();
            // RoundTests may have ended the round; the phase is read again so that no engines or
            // horses are added to a finished one.
            if (round_condition == EnumRoundCondition::play) {
                TopUp();
            }
            break;
        case EnumRoundCondition::buy:
            // This return also skips PhaseTimers, unlike the breaks of the other cases.
            if (game_timer <= 0) {
                return;  // offline the buy phase lasts until the local player spawns
            }
            game_timer -= DeltaTime;
            if (game_timer <= 0) {
                game_timer = 0;
                PlayGame();
            }
            break;
        default:
            break;
    }
    PhaseTimers();
}

// ---- every client ---------------------------------------------------------------------

void sc_game::Prune() {
    // One slot of each list a frame keeps a large battle's cost spread out.
    if (!team.empty()) {
        if (check_team_index < 0 || check_team_index >= static_cast<int>(team.size())) {
            check_team_index = 0;
            check_index = 0;
        }
        std::vector<engine::Handle<sc_man>>& men = team[static_cast<std::size_t>(check_team_index)].man;
        // After an erase the next soldier slides into this slot and the cursor steps past it: from
        // four entries with the second dead, the third is not looked at until the next lap. Dead
        // handles can therefore stay for many frames, and code that reads these lists has to test
        // them.
        if (check_index < static_cast<int>(men.size()) && !men[static_cast<std::size_t>(check_index)]) {
            men.erase(men.begin() + check_index);
        }
        ++check_index;
        if (check_index >= static_cast<int>(men.size())) {
            check_index = 0;
            check_team_index =
                check_team_index + 1 >= static_cast<int>(team.size()) ? 0 : check_team_index + 1;
        }
    }
    if (!all_player_info.empty()) {
        if (check_player_info < static_cast<int>(all_player_info.size()) &&
            !all_player_info[static_cast<std::size_t>(check_player_info)]) {
            all_player_info.erase(all_player_info.begin() + check_player_info);
        }
        ++check_player_info;
        if (check_player_info >= static_cast<int>(all_player_info.size())) {
            check_player_info = 0;
        }
    }
}

// Heals one random soldier of side 0 in a campaign battle. A score of 21 gives 21 / 2 = 10 steps,
// and a maximum health of 250 gives steps of 2, so the soldier gains 20, capped at the maximum.
// The head count includes destroyed soldiers that Prune has not yet removed.
void sc_game::BandagingHeal() {
    const sc_fight_info* fight_info = script_fight_info.get();
    if (game_mod != EnumGameMod::Battle || !fight_info || team.empty()) {
        return;
    }
    const int bandaging = fight_info->global_map_player.bandaging;
    std::vector<engine::Handle<sc_man>>& men = team[0].man;
    if (bandaging < kBandagingFrom || static_cast<int>(men.size()) < kBandagingMen) {
        return;
    }
    bandaging_timer -= DeltaTime;
    if (bandaging_timer > 0) {
        return;
    }
    // The short wait is set before the pick, so a dead, destroyed or unhurt soldier costs 5
    // seconds; a heal replaces it with 30.
    bandaging_timer = kBandagingRetry;
    sc_man* m = men[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(men.size())))].get();
    if (!m || m->death || m->health >= m->health_max) {
        return;
    }
    // Whole hundredths of the soldier's health per two points of the score.
    m->health = std::clamp(m->health + (m->health_max / 100) * (bandaging / 2), 0, m->health_max);
    bandaging_timer = kBandagingWait;
}

void sc_game::LoadModUnits() {
    const sc_player_info* seat = player_info.get();
    const sc_info* info = script_info.get();
    if (!seat || seat->team < 0 || !HasSeats(game_mod) || !info) {
        return;
    }
    // Cleared only after the checks above, so a spectator keeps the former list, while a side
    // without a roster ends up with an empty one.
    player_units.clear();
    const ClassClanGameMod* roster = TeamRoster(seat->team, game_mod);
    if (!roster || roster->man.empty()) {
        return;
    }
    const int clan = team[static_cast<std::size_t>(seat->team)].clan;
    const ClassClan& c = info->clan[static_cast<std::size_t>(clan)];
    // Needs the non-empty roster tested above, or the upper bound would be -1. With 3 steps,
    // current_unit 5 gives step 2 and -1 gives step 0.
    const int step = std::clamp(seat->current_unit, 0, static_cast<int>(roster->man.size()) - 1);
    for (const ClassCGMMan& e : roster->man[static_cast<std::size_t>(step)].man) {
        const bool known = e.man >= 0 && e.man < static_cast<int>(c.units.size());
        if (!known) {
            engine::log("sc_game: the roster names unit type " + std::to_string(e.man) + ", which clan " +
                        std::to_string(clan) + " lacks; it is not offered");
            continue;
        }
        // With bows off, only units whose type is the enum's zero value are offered.
        if (!bows && c.units[static_cast<std::size_t>(e.man)].unit_type != EnumUnitType{}) {
            continue;
        }
        ClassGlobalTypeUnit u;
        u.count = 1;
        u.clan = clan;
        u.type = e.man;
        player_units.push_back(u);
    }
}
