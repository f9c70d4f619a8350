// The battle's books: what each hit and kill earns (experience, skill practice,
// statistics, the arena's count, the seats' rewards and the teams' tickets), the
// campaign fame and purse, the seat's battle money, and the notices of destroyed
// gates and engines on the battle log.
#include <cstdlib>
#include <string>

#include "battle/scene/sc_fight.h"
#include "battle/scene/sc_game.h"
#include "battle/scene/sc_input.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/ticket_modes.h"
#include "battle/siege/sc_siege.h"
#include "battle/soldier/damage_share.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_player.h"
#include "data/functions.h"
#include "data/progress_rules.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net.h"
#include "menu/sc_player_info.h"
#include "widgets/gui_battle_hud.h"
#include "widgets/gui_label.h"

// Decides whether a death costs the fallen soldier's team a ticket; DamageManAll asks it before
// touching a score. A mode not listed here falls to the default, so a new mode takes no tickets
// until it is added.
bool CountsTickets(EnumGameMod m) {
    switch (m) {
        case EnumGameMod::BattleOfNations:
        case EnumGameMod::WeaponRace:
        case EnumGameMod::Mercenaries:
        case EnumGameMod::Dynamic:
        case EnumGameMod::OneKick:
        case EnumGameMod::Arena:
            return true;
        default:
            return false;
    }
}

namespace {

constexpr int kIconHit = 0;
constexpr int kIconKill = 1;
constexpr int kKillExperience = 7;      // per level of the victim, for the player and the seats
constexpr int kCampaignExperience = 20;  // per level of the victim, for a campaign killer
// FeedWeapon adds this to the engine's kill_icon, so icon 3 enters the feed as 10003 and can be
// told from an ordinary weapon index, provided those indexes stay below the offset.
constexpr int kSiegeIcon = 10000;        // kill-feed weapons above this are engines' icons
constexpr int kTextFame = 0;
constexpr int kTextSkillRise = 30;
// AddSiegeDestroy adds the type, 0 to 2, to this base, so texts 18, 19 and 20 must stay
// consecutive and in this order.
constexpr int kTextGate = 18;  // then the tower and the ram

const engine::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

// The member pointer picks which of the input's damage lists gets the entry, so one helper serves
// both blows dealt and blows taken. With no input or no list set it does nothing, and the
// bookkeeping of the callers goes on unaffected.
void Popup(const sc_input* input, engine::Handle<gui_damage> sc_input::*list, int icon, const sc_man& victim,
           float damage) {
    if (!input) {
        return;
    }
    if (gui_damage* d = (input->*list).get()) {
        d->AddElement(icon, battle::DamageShare(victim.health_max, damage));
    }
}

// Without a language object the word is empty, so a notice still appears with its numbers or
// colour tags instead of failing.
std::string Word(sc_language* l, ClassLanguage sc_language::*table, int index) {
    return l ? l->GetText(l->*table, index) : std::string();
}

// The kill feed's weapon: the engine's icon while the killer mans one.
int FeedWeapon(const sc_man& killer) {
    if (const sc_siege* siege = killer.script_siege.get()) {
        return siege->kill_icon + kSiegeIcon;
    }
    return killer.current_weapon.index;
}

}  // namespace

// ---- hits and kills -------------------------------------------------------------------------

void sc_game::DamageMan(sc_man* _man, sc_man* _killer, float _damage, int _experience) {
    if (!_man) {
        return;
    }
    const sc_input* input = script_input.get();
    sc_player_info* killer_seat = _killer ? _killer->player_info.get() : nullptr;
    // The hit's reward is paid before the death check, so a killing blow earns both. With
    // _experience 5 and a victim of level 3, the player's blow passes 5 and then 7 * 3 = 21 to
    // AddExperience.
    if (_experience > 0 && _killer) {
        if (_killer->player) {
            AddExperience(_experience);
            AddSkillWeaponExperience(_killer, _experience);
        }
        if (killer_seat) {
            killer_seat->AddExperience(_experience, false);
        }
    }
    if (!_man->death) {
        if (!_man->player && _killer && _killer->player) {
            Popup(input, &sc_input::damage_enemy, kIconHit, *_man, _damage);
        }
        return;
    }
    const int level = _man->unit.level;
    if (_killer && _killer->player) {
        AddExperience(kKillExperience * level);
        AddStats(false, _killer->current_weapon.info.name_index);
        Popup(input, &sc_input::damage_enemy, kIconKill, *_man, _damage);
        if (sc_arena* arena = script_arena.get()) {
            arena->kills += 1;
        }
    } else if (_killer) {
        // Killers other than the player earn only while a fight object exists. A hero's experience
        // goes to his unit through sc_info, anyone else's to his fight_unit through the fight; a
        // level 3 victim is worth 20 * 3 = 60 either way.
        if (sc_fight* fight = scrip_fight.get()) {
            if (_killer->unit.hero) {
                if (sc_info* info = script_info.get()) {
                    info->AddExperience(_killer->unit, kCampaignExperience * level);
                }
            } else {
                fight->AddExperience(_killer->fight_unit, kCampaignExperience * level);
            }
        }
    }
    // Independent of the branches above: a killer who is the player and also holds a seat is
    // credited in both places.
    if (killer_seat) {
        killer_seat->AddExperience(kKillExperience * level, true);
        killer_seat->kills += 1;
    }
    // The feed lists a kill only when is_player is set on at least one side, so fights between
    // other soldiers stay out of it. This flag is separate from the player field tested above.
    if (_killer && game_mod != EnumGameMod::Battle && game_mod != EnumGameMod::Empty &&
        (_killer->is_player || _man->is_player)) {
        AddKillsList(_killer->player_name, _man->player_name, _killer->team, _man->team, FeedWeapon(*_killer),
                     static_cast<bool>(_killer->script_horse));
    }
    // A death is filed under the killer's weapon, not the victim's. A death with no killer adds
    // nothing to the statistics.
    if (_man->player && _killer) {
        AddStats(true, _killer->current_weapon.info.name_index);
    }
}

// Books the same blow for the side that suffered it, whoever dealt it: the player's popup, the
// seat's death and the team's ticket. Like DamageMan, it relies on the death flag being up to
// date.
void sc_game::DamageManAll(sc_man* _man, float _damage) {
    if (!_man) {
        return;
    }
    const sc_input* input = script_input.get();
    if (!_man->death) {
        if (_man->player) {
            Popup(input, &sc_input::damage_player, kIconHit, *_man, _damage);
        }
        return;
    }
    if (_man->player) {
        Popup(input, &sc_input::damage_player, kIconKill, *_man, _damage);
    }
    const engine::NetClient& net = *Net();
    const bool online = net.in_room();
    const engine::NetView* view = _man->net_view.get();
    // The seat's death is booked once, by the client that simulates the soldier.
    if (sc_player_info* seat = _man->player_info.get(); seat && (!online || !view || view->is_mine())) {
        seat->Death(ModInfo(game_mod).spawn_timer);
    }
    // In a room only the master goes on to the score, so one death costs one ticket however many
    // clients run this. Offline play passes straight through.
    if (online && !net.is_master()) {
        return;
    }
    if (!CountsTickets(game_mod)) {
        return;
    }
    // The negative test must come first: cast to size_t, a team of -1 would become a huge number.
    if (_man->team < 0 || static_cast<std::size_t>(_man->team) >= team.size()) {
        engine::log("sc_game.DamageManAll: the fallen soldier's team " + std::to_string(_man->team) +
                    " is not a team of the battle; no ticket is taken");
        return;
    }
    team[static_cast<std::size_t>(_man->team)].score -= 1;
}

void sc_game::PlayerDeath() {
    if (sc_player* control = script_player.get()) {
        control->PlayerDeath();
    }
}

// ---- experience and skills ------------------------------------------------------------------

void sc_game::AddExperience(int _num) {
    if (script_arena) {
        return;
    }
    sc_player* control = script_player.get();
    switch (game_mod) {
        case EnumGameMod::Battle:
            if (control) {
                control->AddExperience(_num);
            }
            return;
        case EnumGameMod::Standard:
        case EnumGameMod::Empty:
            return;
        default:
            if (control) {
                control->ExperienceEffect();
            }
    }
}

void sc_game::AddSkillWeaponExperience(sc_man* _man, int _exp) {
    if (!_man) {
        return;
    }
    const EnumSkill s = _man->current_weapon.kick_type.skill;
    // A weapon without a skill trains nothing, and leaving here keeps this value from being used
    // as an index.
    if (s == EnumSkill::Нет) {
        return;
    }
    AddSkillExperience(_man->unit, s, _exp);
}

void sc_game::AddSkillExperience(ClassGlobalUnit& _unit, EnumSkill _skill, int _exp) {
    // Practice counts in Battle and Empty, unlike experience, which Empty withholds.
    if (script_arena || (game_mod != EnumGameMod::Battle && game_mod != EnumGameMod::Empty)) {
        return;
    }
    // The enum's value indexes both the unit's skill list and the language's skill names, so all
    // three must keep the same order.
    const int index = static_cast<int>(_skill);
    std::vector<ClassSkill>& skills = _unit.skills.skill;
    if (index < 0 || static_cast<std::size_t>(index) >= skills.size()) {
        engine::log("sc_game.AddSkillExperience: unit \"" + _unit.name + "\" has no skill " + std::to_string(index));
        return;
    }
    ClassSkill& skill = skills[static_cast<std::size_t>(index)];
    const int rises = progress_rules::AddSkillExperience(skill, _exp);
    // A soldier wears a copy of the campaign player's unit: the practice belongs to the campaign.
    if (sc_info* info = script_info.get(); info && _unit.player) {
        ClassGlobalUnit& campaign = info->player_unit();
        // The whole entry is copied, not the gain added, so both units end equal. This happens
        // before the check on rises, so practice that falls short of a new level is kept too. The
        // address test skips the copy when the unit already is the campaign's own.
        if (&campaign != &_unit && static_cast<std::size_t>(index) < campaign.skills.skill.size()) {
            campaign.skills.skill[static_cast<std::size_t>(index)] = skill;
        }
    }
    if (rises < 1) {
        return;
    }
    sc_language* l = language.get();
    InfoAdd(Word(l, &sc_language::gwn_info, kTextSkillRise) +
                Functions::GetColorText(" <" + Word(l, &sc_language::skills, index) + ">", engine::Color::green()) +
                Functions::GetColorText(" +" + std::to_string(rises), engine::Color::green()),
            engine::Color::white());
}

void sc_game::AddStats(bool death, int _index) {
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    ClassSaveInfo& s = info->save_info;
    (death ? s.deaths : s.kills) += 1;
    // The total above rises for every weapon, the separate counter only for the indexes listed.
    // Index 35 with death false, for example, raises kills and kills_mace; an unlisted index
    // raises kills alone.
    int ClassSaveInfo::*counter = nullptr;
    switch (_index) {
        case 4:
            counter = death ? &ClassSaveInfo::deaths_sword : &ClassSaveInfo::kills_sword;
            break;
        case 5:
            counter = death ? &ClassSaveInfo::deaths_axe : &ClassSaveInfo::kills_axe;
            break;
        case 6:
            counter = death ? &ClassSaveInfo::deaths_spear : &ClassSaveInfo::kills_spear;
            break;
        case 7:
            counter = death ? &ClassSaveInfo::deaths_bow : &ClassSaveInfo::kills_bow;
            break;
        case 35:
            counter = death ? &ClassSaveInfo::deaths_mace : &ClassSaveInfo::kills_mace;
            break;
        case 51:
            counter = death ? &ClassSaveInfo::deaths_crossbow : &ClassSaveInfo::kills_crossbow;
            break;
        default:
            return;
    }
    s.*counter += 1;
}

// ---- fame and money ----------------------------------------------------------------------

void sc_game::AddFame(int _num) {
    sc_info* info = script_info.get();
    // When AddStanding returns false there is no notice either.
    if (!info || !progress_rules::AddStanding(info->fame, _num, true)) {
        return;
    }
    // The minus sign is part of the text, so abs keeps a loss of 5 from reading "--5".
    const std::string change = _num > 0 ? "<color=green> +" + std::to_string(_num) + "</color>"
                                        : "<color=red> -" + std::to_string(std::abs(_num)) + "</color>";
    InfoAdd(Word(language.get(), &sc_language::gwn_info, kTextFame) + change, engine::Color::white());
}

// Works on the campaign purse, whereas AddMoneyInfo pays into the seat's battle money. The label
// shows the change even when there is no sc_info to book it.
void sc_game::AddMoney(int _money) {
    if (sc_info* info = script_info.get()) {
        info->AddMoney(_money);
    }
    gui_label* label = lab_money_add.get();
    if (!label) {
        return;
    }
    // to_string writes the minus of a loss itself, so only a gain needs its sign added. Zero is
    // shown as a plain "0" in red.
    label->text = _money > 0 ? "+" + std::to_string(_money) : std::to_string(_money);
    label->color = _money > 0 ? kYellow : engine::Color::red();
    label->object().set_active(true);
    label->set_enabled(true);
    if (engine::AudioSource* a = label->get_component<engine::AudioSource>()) {
        a->play();
    }
    // Restarted with each change shown, so a second payment does not inherit the time already
    // counted for the first.
    money_timer = 0;
}

void sc_game::AddMoneyInfo(int _money, bool _visual) {
    sc_player_info* seat = player_info.get();
    if (!seat) {
        return;
    }
    seat->AddMoney(_money);
    if (!_visual) {
        return;
    }
    InfoAdd("+" + std::to_string(_money), kYellow);
    PlaySoundEffect(EnumSoundEffect::add_money, 1);
}

// Only compares and takes nothing. Money equal to the price is enough; without a seat the answer
// is false, even for a price of zero.
bool sc_game::CheckMoneyInfo(int _money) const {
    const sc_player_info* seat = player_info.get();
    return seat && seat->money >= _money;
}

// ---- notices -----------------------------------------------------------------------------

void sc_game::AddSiegeDestroy(int _type, int _team) {
    if (_type < 0 || _type > 2) {
        return;
    }
    InfoAdd(Word(language.get(), &sc_language::gwn_info, kTextGate + _type),
            _team != 0 ? engine::Color::green() : engine::Color::red());
}

