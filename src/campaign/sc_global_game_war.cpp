// Campaign controller: war and peace between clans, the queue of war declarations,
// respect changes with their info lines, and the periodic political rules (the
// respect review, random wars and peace, growth wars, rebellions, war time).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/enums_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

using map_lookups::At;

// Clan numbers, compared with a record's clan: Rebels spares buildings held by either one and
// hands the revolting building to kRebels.
constexpr int kBandits = 15;
constexpr int kRebels = 20;
// Matched against a record's type, while kTownLevel is matched against its type_level. Rebels
// skips a building that meets either test.
constexpr int kVillage = 2;
constexpr int kTownLevel = 4;
// Starting value of a clan's war_time when it goes to war with the player. CheckWarTime takes off
// one per call, so it reaches 0 after five calls.
constexpr int kWarTime = 5;
constexpr int kSmallClan = 9;    // clans of at most this many buildings court the enemies of their enemies
constexpr int kLargeState = 16;  // a king's state this big frightens its neighbours
constexpr int kRespectMin = -100, kRespectMax = 100;
// Peace with the player breaks at this respect or lower: -91 brings war in PlayerWarTurn, -90 does
// not.
constexpr int kBadRespect = -91;
// Length of the building-count history kept per clan in stat_buildings; the oldest sample drops
// out when a sixth arrives.
constexpr std::size_t kStatChecks = 5;

// Reasons, entries of gwn_war_reason.
constexpr int kReasonExpand = 0, kReasonAttackOn = 1, kReasonAggressive = 4, kReasonBadRelations = 5,
              kReasonRebellion = 6, kReasonConsent = 8, kReasonPaidOff = 9, kReasonLargeState = 10;
// Lines of gwn_info.
constexpr int kInfoInsurgency = 7, kInfoRelations = 12;

// Signed on purpose: callers add margins to the count and compare it with int limits and random
// draws.
int Buildings(const ClassClan& c) {
    return static_cast<int>(c.building.size());
}

}  // namespace

// ---- helpers of this file ----

ClassClanRespect* sc_global_game::Relation(int clan_0, int clan_1) {
    // Two lookups: the clan's respect_clan gives an index for the other clan, and that index
    // selects the record in current_mod.clan_respect. A failed step is logged and yields null, so
    // callers must test the result. The rules write under one order of the clans and read under
    // the other (PlayerWarTurn reads player and k, then declares k against player), so both orders
    // have to lead to the same record.
    sc_info* info = Info();
    ClassClan* a = info ? At(info->clan, clan_0) : nullptr;
    const int* entry = a ? At(a->respect_clan, clan_1) : nullptr;
    ClassClanRespect* r = entry ? At(info->current_mod.clan_respect, *entry) : nullptr;
    if (!r) {
        engine::log("sc_global_game: no relation between clans " + std::to_string(clan_0) + " and " +
                    std::to_string(clan_1));
    }
    return r;
}

// Falls back to 0 when there is no army, which callers cannot tell from clan number 0. Rules that
// depend on the army's rank fetch Army() and test it themselves.
int sc_global_game::PlayerClan() {
    const ClassGlobalMapUnit* army = Army();
    return army ? army->clan : 0;
}

ClassClan* sc_global_game::Clan(int _clan) {
    sc_info* info = Info();
    ClassClan* c = info ? At(info->clan, _clan) : nullptr;
    if (!c) {
        engine::log("sc_global_game: no clan " + std::to_string(_clan));
    }
    return c;
}

// Without a language object this gives an empty string, so messages lose their wording but the
// political change still goes through. InfoWord behaves the same way.
std::string sc_global_game::WarReason(int index) {
    sc_language* words = Language();
    return words ? words->GetText(words->gwn_war_reason, index) : std::string();
}

std::string sc_global_game::InfoWord(int index) {
    sc_language* words = Language();
    return words ? words->GetText(words->gwn_info, index) : std::string();
}

void sc_global_game::OpenWarWindow(int clan_0, int clan_1, int war_index, int reason,
                                   const std::string& text) {
    // The handle is a cache: when it is empty, the window manager is searched for by object name
    // and remembered for later calls. Failure costs the window alone, since callers have already
    // changed the relation.
    global_windows* windows = script_windows.get();
    if (!windows) {
        if (engine::GameObject* o = engine().find("GlobalWindows").get()) {
            script_windows = engine::handle_of(o->get_component<global_windows>());
            windows = script_windows.get();
        }
    }
    if (!windows) {
        engine::log("sc_global_game: no window manager for the war window");
        return;
    }
    // All fields are set before ActivateWindow so the window opens with the current pair.
    // war_index is 0 for a declaration and 1 for peace, as passed by the two callers below.
    windows->clan_0 = clan_0;
    windows->clan_1 = clan_1;
    windows->war_index = war_index;
    windows->war_reason = reason;
    windows->war_reason_text = text;
    windows->ActivateWindow(true, Gwn(EnumGWN::war), true);
}

// ---- single operations ----

void sc_global_game::DeclareWarSingle(int clan_0, int clan_1, bool _open_window, int _reason,
                                      const std::string& _reason_text) {
    if (clan_0 == clan_1) {
        return;
    }
    ClassClanRespect* r = Relation(clan_0, clan_1);
    // A pair already at war stops here, so a repeated declaration costs no further respect, opens
    // no second window and does not restart war_time.
    if (!r || r->state == EnumClanRespectType::War) {
        return;
    }
    r->state = EnumClanRespectType::War;
    if (_open_window) {
        OpenWarWindow(clan_0, clan_1, 0, _reason, _reason_text);
    }
    const int player = PlayerClan();
    // The clan facing the player, or -1 when the player is on neither side; tribute and war_time
    // are touched in the first case alone.
    const int other = clan_0 == player ? clan_1 : clan_1 == player ? clan_0 : -1;
    if (other >= 0) {
        if (ClassClan* c = Clan(other)) {
            c->tribute = 0;
            c->tribute_my = 0;
            c->war_time = kWarTime;
        }
    }
    AddClanRespect(clan_0, clan_1, engine().random().range(-10, -30));
    // The state has to be War before these calls, because they look for clans at war with the one
    // given. If clan 3 declares war on clan 7, the call for 7 finds 3 among its enemies, and the
    // call for 0 in this pair, clan 3, finds 7.
    AddClanEnemiesRespect(clan_1);
    AddClanEnemiesRespect(clan_0);
}

void sc_global_game::MakesPeaceSingle(int clan_0, int clan_1, int _reason, const std::string& _reason_text) {
    ClassClanRespect* r = Relation(clan_0, clan_1);
    // Peace needs a running war, so callers may pass a randomly drawn pair; for a pair not at war
    // nothing changes and no window opens.
    if (!r || r->state != EnumClanRespectType::War) {
        return;
    }
    r->state = EnumClanRespectType::Peace;
    OpenWarWindow(clan_0, clan_1, 1, _reason, _reason_text);
    AddClanRespect(clan_0, clan_1, engine().random().range(10, 30));
}

// Queues the war in the fight record and leaves relation and respect untouched. Entries are not
// compared with those already queued, so the same pair can be in the list twice.
void sc_global_game::AddDeclareWar(int clan_0, int clan_1, int _reason, const std::string& _reason_text) {
    sc_fight_info* record = script_fight.get();
    if (!record) {
        engine::log("sc_global_game.AddDeclareWar: no FightInfo");
        return;
    }
    ClassWar war;
    war.clan_0 = clan_0;
    war.clan_1 = clan_1;
    war.reason = _reason;
    war.reason_text = _reason_text;
    record->war.push_back(war);
}

void sc_global_game::DeclareWar(sc_global_unit& unit_0,
                                const std::vector<engine::Handle<sc_global_unit>>& unit_1) {
    const ClassGlobalMapUnit* attacker = unit_0.global_unit();
    if (!attacker) {
        return;
    }
    const int clan = attacker->clan;
    const std::string prefix = WarReason(kReasonAttackOn);
    for (const engine::Handle<sc_global_unit>& h : unit_1) {
        sc_global_unit* u = h.get();
        const ClassGlobalMapUnit* r = u ? u->global_unit() : nullptr;
        if (r) {
            // The attacked unit's clan goes first, as the declaring side, and the attacker second.
            // One entry is queued per attacked unit: three units of one clan give three entries,
            // each naming its own unit.
            AddDeclareWar(r->clan, clan, kReasonExpand, prefix + " " + r->name_text);
        }
    }
}

void sc_global_game::AddClanRespect(int _clan1, int _clan2, int _respect) {
    if (_respect == 0) {
        return;
    }
    ClassClanRespect* r = Relation(_clan1, _clan2);
    if (!r) {
        return;
    }
    // Respect stays within -100 to 100: 95 plus 20 is stored as 100. The info line below shows the
    // requested amount, here +20.
    r->respect = std::clamp(r->respect + _respect, kRespectMin, kRespectMax);
    const int player = PlayerClan();
    // Changes between two other clans are stored silently; an info line needs the player on one
    // side.
    const int other = _clan1 == player ? _clan2 : _clan2 == player ? _clan1 : -1;
    const ClassClan* c = other >= 0 ? Clan(other) : nullptr;
    if (!c) {
        return;
    }
    const engine::Color label = color_info.size() > 3 ? color_info[3] : engine::Color::white();
    const std::string change =
        _respect > 0
            ? Functions::GetColorText(" +" + std::to_string(_respect), engine::Color::green())
            : Functions::GetColorText(" -" + std::to_string(std::abs(_respect)), engine::Color::red());
    InfoAdd(Functions::GetColorText(c->name_text + " ", c->color) +
            Functions::GetColorText(InfoWord(kInfoRelations), label) + change);
}

// Raises the player's standing with small clans that are at war with _clan, provided they are not
// at war with the player too. It changes respect but no war state, so it cannot set off further
// wars.
void sc_global_game::AddClanEnemiesRespect(int _clan) {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    const int player = PlayerClan();
    // A copy: a respect change never alters the list, but a log line must not be the
    // only sign of a clan list edited under our feet.
    const std::vector<int> clans = info->current_mod.clans;
    for (int k : clans) {
        if (k == player) {
            continue;
        }
        const ClassClan* c = At(info->clan, k);
        const ClassClanRespect* with_clan = Relation(_clan, k);
        const ClassClanRespect* with_player = Relation(player, k);
        if (c && with_clan && with_player && with_clan->state == EnumClanRespectType::War &&
            with_player->state != EnumClanRespectType::War && Buildings(*c) <= kSmallClan) {
            AddClanRespect(player, k, engine().random().range(10, 15));
        }
    }
}

// ---- periodic rules ----

void sc_global_game::DeclareWarClan() {
    if (PutOff("DeclareWarClan")) {
        return;
    }
    sc_info* info = Info();
    if (!info || info->current_mod.clans.empty()) {
        return;
    }
    const std::vector<int>& clans = info->current_mod.clans;
    const int n = static_cast<int>(clans.size());
    engine::Random& random = engine().random();
    // The upper bound of range is exclusive, as its use for list indices requires, so 0 comes up
    // about once in ten calls. The other nine go to the round of clans that may turn on the
    // player.
    if (random.range(0, 10) != 0) {
        PlayerWarTurn(clans);
        return;
    }
    const int player = PlayerClan();
    // The declaring clan is drawn from the second entry on, so the event needs two clans.
    if (n < 2) {
        return;
    }
    int clan_0 = clans[static_cast<std::size_t>(random.range(1, n))];
    int clan_1 = clans[static_cast<std::size_t>(random.range(0, n))];
    std::string text;
    const ClassGlobalMapUnit* army = Army();
    const ClassClan* mine = Clan(player);
    bool war = false;
    // Tests run left to right, so the draw is made for a king with at least 16 buildings. At 16
    // the values 0 to 16 out of 200 succeed, about 8.5 percent, and the chance grows with the
    // state. Success replaces the drawn target with the player and skips the war-or-peace coin; a
    // failed draw falls through to it.
    if (army && army->king == 1 && mine && Buildings(*mine) >= kLargeState &&
        random.range(0, 200) <= Buildings(*mine)) {
        clan_1 = player;
        const ClassClan* c0 = Clan(clan_0);
        text = (c0 ? c0->name_text : std::string()) + " " + WarReason(kReasonLargeState);
        war = true;
    } else if (random.range(0, 2) == 1) {
        war = true;
    } else {
        PeaceAttempt(clan_0, clan_1);
        return;
    }
    if (war) {
        const ClassClan* a = Clan(clan_0);
        const ClassClan* b = Clan(clan_1);
        // A clan without buildings neither declares war nor becomes a target here. A pair made of
        // the same clan twice is turned away by DeclareWarSingle.
        if (a && b && Buildings(*a) >= 1 && Buildings(*b) >= 1) {
            DeclareWarSingle(clan_0, clan_1, true, kReasonExpand, text);
        }
    }
}

// One step of the round over `clans`: the clan whose turn it is declares war on the
// player when their peace has gone bad.
void sc_global_game::PlayerWarTurn(const std::vector<int>& clans) {
    const int n = static_cast<int>(clans.size());
    const int player = PlayerClan();
    // The cursor outlives the call, and the callers pass different lists, so it may lie beyond the
    // end of this one and must be brought back before indexing. The list must not be empty; both
    // callers check that first.
    if (player_clan_war < 0 || player_clan_war >= n) {
        player_clan_war = 0;
    }
    const int k = clans[static_cast<std::size_t>(player_clan_war)];
    if (const ClassClanRespect* r = Relation(player, k);
        k != player && r && r->state == EnumClanRespectType::Peace && r->respect <= kBadRespect) {
        DeclareWarSingle(k, player, true, kReasonBadRelations, "");
    }
    // The turn passes on whether or not war was declared. One clan is examined per call, so in a
    // list of 12 a clan comes up once in 12 calls.
    if (++player_clan_war >= n) {
        player_clan_war = 0;
    }
}

void sc_global_game::PeaceAttempt(int clan_0, int clan_1) {
    std::string text;
    // Half the attempts look for a weaker side that bought its peace. It must have at most 9
    // buildings and the other more than 5 above it: 4 against 10 qualifies, 4 against 9 does not.
    // Otherwise the text stays empty and the reason is plain consent.
    if (engine().random().range(0, 2) == 0) {
        const ClassClan* a = Clan(clan_0);
        const ClassClan* b = Clan(clan_1);
        if (a && b) {
            const std::string paid = " " + WarReason(kReasonPaidOff);
            if (Buildings(*b) <= kSmallClan && Buildings(*a) > Buildings(*b) + 5) {
                text = b->name_text + paid;
            } else if (Buildings(*a) <= kSmallClan && Buildings(*b) > Buildings(*a) + 5) {
                text = a->name_text + paid;
            }
        }
    }
    MakesPeaceSingle(clan_0, clan_1, kReasonConsent, text);
}

// A variant of DeclareWarClan without the PutOff gate. The round against the player runs over
// all_clans, while the random pair comes from clans, with both sides drawn from the second entry
// on.
void sc_global_game::DeclareWarClanOld() {
    sc_info* info = Info();
    if (!info || info->current_mod.all_clans.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    if (random.range(0, 10) != 0) {
        PlayerWarTurn(info->current_mod.all_clans);
        return;
    }
    const int player = PlayerClan();
    const std::vector<int>& clans = info->current_mod.clans;
    const int m = static_cast<int>(clans.size());
    if (m < 2) {
        return;
    }
    const int clan_0 = clans[static_cast<std::size_t>(random.range(1, m))];
    int clan_1 = clans[static_cast<std::size_t>(random.range(1, m))];
    std::string text;
    const ClassClan* mine = Clan(player);
    // No king's rank is asked for here, and the draw is out of 100, so 16 buildings give about 17
    // percent. The coin below is still thrown afterwards, so a pair chosen this way can end in a
    // peace attempt, which does not use this text.
    if (mine && Buildings(*mine) >= kLargeState && random.range(0, 100) <= Buildings(*mine)) {
        clan_1 = player;
        const ClassClan* c0 = Clan(clan_0);
        text = (c0 ? c0->name_text : std::string()) + " " + WarReason(kReasonLargeState);
    }
    if (clan_0 == clan_1) {
        return;
    }
    if (random.range(0, 2) == 1) {
        PeaceAttempt(clan_0, clan_1);
        return;
    }
    const ClassClan* a = Clan(clan_0);
    const ClassClan* b = Clan(clan_1);
    if (a && b && Buildings(*a) >= 1 && Buildings(*b) >= 1) {
        DeclareWarSingle(clan_0, clan_1, true, kReasonExpand, text);
    }
}

void sc_global_game::CheckWarTime() {
    sc_info* info = Info();
    if (!info) {
        return;
    }
    for (int c : info->current_mod.all_clans) {
        // Stops at 0, so war_time does not go negative however long the war lasts.
        if (ClassClan* clan = At(info->clan, c); clan && clan->war_time > 0) {
            --clan->war_time;
        }
    }
}

void sc_global_game::AddPoliticalStats() {
    if (PutOff("AddPoliticalStats")) {
        return;
    }
    sc_info* info = Info();
    if (!info) {
        return;
    }
    for (int c : info->current_mod.clans) {
        if (ClassClan* clan = At(info->clan, c)) {
            // Sampling comes before the coin below, so the history grows even in calls that end
            // without a political reaction. The front is the oldest count and the back the newest.
            clan->stat_buildings.push_back(Buildings(*clan));
            if (clan->stat_buildings.size() > kStatChecks) {
                clan->stat_buildings.erase(clan->stat_buildings.begin());
            }
        }
    }
    if (engine().random().range(0, 2) == 1) {
        return;
    }
    const ClassGlobalMapUnit* army = Army();
    const int player = PlayerClan();
    const ClassClan* mine = Clan(player);
    if (!army || army->king != 1 || !mine || Buildings(*mine) < 4 || mine->stat_buildings.empty()) {
        return;
    }
    const std::vector<int>& stats = mine->stat_buildings;
    // Growth must exceed two buildings across the stored history: from 4 to 7 counts, from 4 to 6
    // does not. A single sample is both front and back and so fails, and a history starting at 0
    // is ignored.
    if (stats.front() == 0 || stats.back() <= stats.front() + 2) {
        return;
    }
    const ClassClan* x = NearClanFriend(*mine, 10);
    if (!x) {
        return;
    }
    // The clan found by NearClanFriend is the declaring side and the player the target; the text
    // names the player's clan as the aggressive one.
    DeclareWarSingle(x->index, mine->index, true, kReasonExpand,
                     mine->name_text + " " + WarReason(kReasonAggressive));
}

void sc_global_game::Rebels() {
    if (PutOff("Rebels")) {
        return;
    }
    sc_info* info = Info();
    if (!info || buildings.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    // Higher difficulty narrows the range: at 0 a revolt passes with one chance in 10, at 3 with
    // one in 4.
    if (random.range(0, 10 - 2 * info->difficulty) != 0) {
        return;
    }
    // One building is drawn per call. If it turns out unsuitable there is no second draw, so the
    // real rate of revolts is lower than the chance above.
    sc_global_unit* b =
        buildings[static_cast<std::size_t>(random.range(0, static_cast<int>(buildings.size())))].get();
    ClassGlobalMapUnit* record = b ? b->global_unit() : nullptr;
    if (!record || record->type == kVillage || record->type_level == kTownLevel || record->clan == kBandits ||
        record->clan == kRebels) {
        return;
    }
    const int x = record->clan;
    const ClassClan* owner_clan = Clan(x);
    // Clans with three buildings or fewer are spared, so a revolt leaves its victim with
    // buildings.
    if (!owner_clan || Buildings(*owner_clan) <= 3) {
        return;
    }
    // Copied before NewClan, which acts on the unit this record belongs to; the steps after it
    // need the former lord, his clan and the name.
    const std::string name = record->name_text;
    const int owner = record->owner;
    const int index_clan = record->index_clan;
    bool letter = false;
    const ClassGlobalMapUnit* army = Army();
    // A player with a rank gets a letter about the lost building, and the letter then takes the
    // place of the war window. If the letter cannot be shown, letter stays false and
    // DeclareWarSingle is asked to open its window instead.
    if (army && army->king != 0 && x == PlayerClan()) {
        if (global_windows* windows = script_windows.get()) {
            windows->mail.clan = kRebels;
            windows->mail.unit = engine::handle_of(b);
            windows->mail_index = 2;
            windows->ActivateWindow(true, Gwn(EnumGWN::attack_your_town), true);
            letter = true;
        } else {
            engine::log("sc_global_game.Rebels: no window manager for the letter");
        }
    }
    b->NewClan(kRebels);
    // A positive owner is the lord's position in the first global_unit group of clan index_clan; 0
    // and below mean no lord to bring along. The record found there gives, through its index, the
    // army object in unit.
    if (owner > 0) {
        ClassClan* lords = Clan(index_clan);
        ClassGlobalMapUnit* lord =
            lords && !lords->global_unit.empty() ? At(lords->global_unit[0].global_unit, owner) : nullptr;
        engine::Handle<sc_global_unit>* h = lord ? At(unit, lord->index) : nullptr;
        if (sc_global_unit* army_object = h ? h->get() : nullptr) {
            // A lord in the middle of a fight keeps his clan for now and has the rebels noted in
            // new_clan; otherwise he changes sides at once with his building.
            if (army_object->fight) {
                army_object->new_clan = kRebels;
            } else {
                army_object->NewClan(kRebels);
            }
        } else {
            engine::log("sc_global_game.Rebels: no lord's army " + std::to_string(owner) + " in clan " +
                        std::to_string(index_clan));
        }
    }
    InfoAdd(Functions::GetColorText(InfoWord(kInfoInsurgency) + " " + name, engine::Color::white()));
    // If the clan is already at war with the rebels this call does nothing, so a later revolt
    // shows up through the info line above and, for a ranked player, the letter.
    DeclareWarSingle(x, kRebels, !letter, kReasonExpand, WarReason(kReasonRebellion) + " " + name);
}
