// Campaign data component: war, peace and union between clans,
// the throne business, tributes, and the display names of
// clans, map units, soldier groups and characters.
#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {

const std::string kNoText;

// The relation entry both clans point to; none (and a log line) when either list misses it.
const ClassClanRespect* Relation(const sc_info& info, int a, int b, const char* caller) {
    if (a >= 0 && static_cast<std::size_t>(a) < info.clan.size()) {
        const auto& respect = info.clan[static_cast<std::size_t>(a)].respect_clan;
        if (b >= 0 && static_cast<std::size_t>(b) < respect.size()) {
            int entry = respect[static_cast<std::size_t>(b)];
            if (entry >= 0 && static_cast<std::size_t>(entry) < info.current_mod.clan_respect.size()) {
                return &info.current_mod.clan_respect[static_cast<std::size_t>(entry)];
            }
        }
    }
    engine::log(std::string("sc_info.") + caller + ": no relation between clans " + std::to_string(a) +
                " and " + std::to_string(b));
    return nullptr;
}

// Text `index` of a table of the language component; empty without one.
const std::string& Word(const sc_info& info, ClassLanguage sc_language::*table, int index) {
    sc_language* l = info.language.get();
    if (!l) {
        engine::log("sc_info: no language component for text " + std::to_string(index));
        return kNoText;
    }
    return l->GetText(l->*table, index);
}

std::string NationWord(const sc_info& info, const ClassGlobalUnit& u, int clan) {
    if (u.nation != EnumUnitNation::нет) {
        return Word(info, &sc_language::unit_nation, static_cast<int>(u.nation));
    }
    if (clan >= 0 && static_cast<std::size_t>(clan) < info.clan.size()) {
        return info.clan[static_cast<std::size_t>(clan)].nation;
    }
    engine::log("sc_info.GetUnitName: no clan " + std::to_string(clan) + " for the nation word");
    return {};
}

// The name of a named character, or none for a unit that is not one.
std::string CharacterName(const sc_info& info, const ClassGlobalUnit& u) {
    if (u.unit < 0 || static_cast<std::size_t>(u.unit) >= info.unit.size()) {
        engine::log("sc_info.GetUnitName: no named character " + std::to_string(u.unit));
        return {};
    }
    return Word(info, &sc_language::unit_name, info.unit[static_cast<std::size_t>(u.unit)].name_index);
}

// Name of a soldier kind, or of a type without one by its own name index.
std::string KindName(const sc_info& info, const ClassGlobalUnit& u, int clan) {
    if (u.soldier_type == EnumSoldierTypes::нет) {
        return Word(info, &sc_language::unit_name, u.name_index);
    }
    return Word(info, &sc_language::unit_type, static_cast<int>(u.soldier_type)) + " - " +
           NationWord(info, u, clan);
}

std::string BaseName(const sc_info& info, const ClassGlobalUnit& u, int clan) {
    if (u.player) {
        return info.player_name;
    }
    if (u.unit > 0) {
        return CharacterName(info, u);
    }
    return KindName(info, u, clan);
}

// "(count)" for two or more all fit, "(fit/count)" with wounded, nothing for one.
std::string Numbers(const ClassGlobalTypeUnit& e) {
    if (e.count == e.count_alive) {
        return e.count < 2 ? std::string() : "(" + std::to_string(e.count) + ")";
    }
    return "(" + std::to_string(e.count_alive) + "/" + std::to_string(e.count) + ")";
}

}  // namespace

// ---- relations -----------------------------------------------------------------------

bool sc_info::GetClanWar(int clan1, int clan2) {
    const ClassClanRespect* r = Relation(*this, clan1, clan2, "GetClanWar");
    return r && r->state == EnumClanRespectType::War;
}

bool sc_info::GetClanUnion(int clan1, int clan2) {
    const ClassClanRespect* r = Relation(*this, clan1, clan2, "GetClanUnion");
    return r && r->state == EnumClanRespectType::Union;
}

// ---- throne business and tributes ------------------------------------------------------

void sc_info::ResetLordDialog() {
    throne = 0;
    lord_support = 0;
    auto forget = [](std::vector<int>& dialog) {
        // Only the memory entries that exist: some map units carry a short array.
        for (auto param : {EnumDialogParam::ПравоНаТрон, EnumDialogParam::ПоддержкаЛордов}) {
            if (static_cast<std::size_t>(param) < dialog.size()) {
                dialog[static_cast<std::size_t>(param)] = 0;
            }
        }
    };
    for (ClassGlobalMapUnit& u : global_unit) {
        forget(u.dialog);
    }
    for (ClassUnit& u : unit) {
        forget(u.dialog);
    }
}

void sc_info::ResetClanTribute() {
    for (int i : current_mod.all_clans) {
        if (i < 0 || static_cast<std::size_t>(i) >= clan.size()) {
            engine::log("sc_info.ResetClanTribute: no clan " + std::to_string(i));
            continue;
        }
        clan[static_cast<std::size_t>(i)].tribute = 0;
        clan[static_cast<std::size_t>(i)].tribute_my = 0;
    }
}

// ---- names -----------------------------------------------------------------------------

void sc_info::SetPlayerName(const std::string& name) {
    player_name = name;
    player_global_unit().name_text = name;
    engine().settings().set_string(std::to_string(save_index) + "player_name", name);
}

std::string sc_info::GetClanName(int clan_index) {
    if (clan_index < 0 || static_cast<std::size_t>(clan_index) >= clan.size()) {
        engine::log("sc_info.GetClanName: no clan " + std::to_string(clan_index));
        return {};
    }
    if (clan_index == 0) {
        return clan[0].name;  // typed by the player
    }
    return Text(&sc_language::clan_name, clan[static_cast<std::size_t>(clan_index)].name_index);
}

std::string sc_info::GetGlobalUnitName(const ClassGlobalMapUnit& u) {
    return Text(&sc_language::unit_name, u.name_index);
}

std::string sc_info::GetUnitName(const ClassGlobalUnit& u) {
    return BaseName(*this, u, u.clan);
}

std::string sc_info::GetUnitName(const ClassGlobalTypeUnit& e) {
    const ClassGlobalUnit& u = GetClanUnit(e);
    if (u.player) {
        return player_name;
    }
    return BaseName(*this, u, e.clan) + Numbers(e);
}

std::string sc_info::GetUnitName(const ClassGlobalTypeUnitSimple& s) {
    std::string name = BaseName(*this, GetClanUnit(s.clan, s.type), s.clan);
    if (s.count >= 2) {
        name += "(" + std::to_string(s.count) + ")";
    }
    return name;
}

std::string sc_info::GetUnitName(const ClassGlobalTypeUnit& e, const ClassGlobalMapUnit& army) {
    const ClassGlobalUnit& u = GetClanUnit(e);
    if (u.player) {
        return player_name;
    }
    if (u.unit <= 0 && e.lord) {
        return Text(&sc_language::unit_name, army.name_index) + Numbers(e);
    }
    return BaseName(*this, u, e.clan) + Numbers(e);
}
