// Campaign data component: the slot's clans file ("SC" + slot + ".xml") with each
// clan's war time, tributes, AI squads in the field, building-count history and the
// relations between clans, or the older keys; and what every map start builds for the
// clans from the catalogue (AIs, names, assortments, pick lists, relation indices).
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_game.h"
#include "data/clan_relations.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"
#include "save/save_world.h"

using namespace save_world;

namespace {

// Builds what the clans need at a map start and keeps their changing state in the save slot.
// CreateClanAI has to come before LoadClans, because stored squads are put into the AI that each
// clan points to. LoadClans first derives names, assortments, pick lists and relation indices from
// the catalogue, then lays the slot's file or keys over the clans. SaveClans writes that state
// back, but the key format has no place for squads. CheckTribute works on the loaded relations and
// cancels tributes between the leading unit's clan and those it is at war with.
constexpr std::string_view kClansPrefix = "SC";
constexpr int kSquadKinds = 97;  // EnumSquadTypes
constexpr int kHistory = 5;      // building counts kept per clan
constexpr int kTownClan = 4;     // EnumClanName Город

// Gives null when the clan has no AI, for example one that CreateClanAI did not reach, so callers
// must test the result.
sc_clan_ai* AiOf(ClassClan& c) {
    return c.clan_ai.get();
}

void SetState(ClassClanRespect& r, int state, const std::string& where) {
    // Tested before the cast, so that only -1, 0 and 1 become an enum value; a stored 2 leaves the
    // relation as it was.
    if (state >= -1 && state <= 1) {
        r.state = static_cast<EnumClanRespectType>(state);
    } else {
        engine::log(where + ": relation state " + std::to_string(state) + " does not exist; kept");
    }
}

// The member pointer selects which text table of the language to use, so one function serves clan,
// unit, nation and character names. The result is a reference, hence the static empty string:
// without a language there must still be something that outlives the call.
const std::string& Word(sc_info& info, ClassLanguage sc_language::*table, int index) {
    static const std::string none;
    sc_language* l = info.language.get();
    if (!l) {
        return none;
    }
    return l->GetText(l->*table, index);
}

void ReadFile(sc_info& info, pugi::xml_node root, const std::string& name) {
    for (ClassClan* c : AllClans(info, "sc_info.LoadClans")) {
        const std::string where = name + ": " + Num("cl_", c->index);
        const pugi::xml_node cl = root.child(Num("cl_", c->index).c_str());
        if (!cl) {
            engine::log(where + " is missing; the clan keeps its catalogue state");
            continue;
        }
        const SaveReader r(cl, where);
        r.Int("wt", c->war_time, true);
        r.Int("tr", c->tribute, true);
        r.Int("trm", c->tribute_my, true);
        int squads = 0;
        // The AI is tested first, so for a clan without one the squads in the file are passed
        // over. A node without the count also yields no squads.
        if (sc_clan_ai* ai = AiOf(*c); ai && r.Int("ai_c", squads)) {
            for (const auto& [j, node] : NumberedChildren(cl, "ai_", squads)) {
                const SaveReader s(node, where + ": " + node.name());
                // A new squad for each node, so nothing carries over from one that was dropped.
                ClassClanSquad q;
                int doing = 0;
                // A squad is accepted only with all seven fields; the first that cannot be read
                // ends the chain and drops this squad alone.
                if (!s.Int("d", doing, true) || !s.Int("l", q.lords_count, true) ||
                    !s.Int("i", q.target_index, true) || !s.FloatAsInt("t", q.timer, true) ||
                    !s.Float("x", q.target_position.x, true) || !s.Float("y", q.target_position.y, true) ||
                    !s.Float("z", q.target_position.z, true)) {
                    continue;
                }
                if (doing < 0 || doing > 4) {
                    engine::log(where + ": squad order " + std::to_string(doing) +
                                " does not exist; the squad is dropped");
                    continue;
                }
                q.doing = static_cast<sc_global_move::EnumDoing>(doing);
                // Replaces the stored target with the checked one before the squad reaches the AI.
                q.target_index =
                    CheckedMapUnit(info, q.target_index, where + ": " + node.name(), "the squad's target");
                // Appends, so the list has to be empty beforehand; CreateClanAI leaves it that
                // way.
                ai->squad.push_back(q);
            }
        }
        // The file holds the whole history; only the samples taken are written.
        c->stat_buildings.clear();
        for (const auto& [j, node] : NumberedChildren(cl, "sb_", kHistory)) {
            // A sample that is not a number is left out and later ones move up: 4, an unreadable
            // text and 6 give a history of 4 and 6.
            if (const std::optional<int> v = ParseSaveInt(node.child_value())) {
                c->stat_buildings.push_back(*v);
            }
        }
    }
    // Relations sit beside the clans at the root and are matched by position in the setting's
    // list, so the order of that list must not change between save and load. State and respect are
    // read separately, and one that is absent keeps its value.
    std::vector<ClassClanRespect>& rel = info.current_mod.clan_respect;
    for (int a = 0; a < Size(rel.size()); ++a) {
        if (const auto v = ChildInt(root, Num("re_st_", a), name)) {
            SetState(rel[static_cast<std::size_t>(a)], *v, name);
        }
        if (const auto v = ChildInt(root, Num("re_", a), name)) {
            rel[static_cast<std::size_t>(a)].respect = *v;
        }
    }
}

void ReadKeys(sc_info& info, const engine::Settings& s, int slot) {
    const auto get = [&](const std::string& name) { return s.get_int(SlotKey(slot, name)); };
    for (ClassClan* c : AllClans(info, "sc_info.LoadClans")) {
        const std::string m = std::to_string(c->index);
        c->war_time = get("cwt" + m);
        c->tribute = get("ct" + m);
        c->tribute_my = get("ctm" + m);
        c->stat_buildings.clear();
        for (int k = 0; k < kHistory; ++k) {
            // SaveClans deletes the keys past the end of the history, so a missing key means no
            // sample, not a sample of zero.
            if (const auto v = KeyInt(s, SlotKey(slot, "csb" + m + "_" + std::to_string(k)))) {
                c->stat_buildings.push_back(*v);
            }
        }
    }
    std::vector<ClassClanRespect>& rel = info.current_mod.clan_respect;
    for (int a = 0; a < Size(rel.size()); ++a) {
        SetState(rel[static_cast<std::size_t>(a)], get(Num("crs", a)),
                 "settings of slot " + std::to_string(slot));
        rel[static_cast<std::size_t>(a)].respect = get(Num("crl", a));
    }
}

}  // namespace

void sc_info::CreateClanAI() {
    // The list is refilled with the AIs made below, so its positions are not clan numbers. If the
    // setting lists 0, 9 and 2 and clan 9 does not exist, clan 2's AI is at position 1.
    clan_ai.clear();
    for (int c : current_mod.clans) {
        ClassClan* k = ClanAt(*this, c);
        if (!k) {
            engine::log("sc_info.CreateClanAI: the setting's clan " + std::to_string(c) +
                        " does not exist; no AI");
            continue;
        }
        // The prefab is optional: without a path, or when nothing could be instantiated, a plain
        // object takes its place.
        engine::GameObject* o = clan_ai_ob.empty() ? nullptr : engine().instantiate(clan_ai_ob.path);
        if (!o) {
            o = &engine().create_object("ClanAI_" + std::to_string(c));
        }
        sc_clan_ai* ai = o->get_component<sc_clan_ai>();
        // The prefab may already carry the component; it is added only when absent, so the object
        // does not get a second one.
        if (!ai) {
            ai = &o->add_component<sc_clan_ai>();
        }
        ai->clan = c;
        ai->script_game = script_global_game;
        ai->script_info = engine::handle_of(this);
        // ReadFile appends the stored squads to this list, so anything that came with the prefab
        // must go first.
        ai->squad.clear();
        clan_ai.push_back(engine::handle_of(ai));
        // The clan's own handle is the one that loading and saving of squads go through.
        k->clan_ai = engine::handle_of(ai);
    }
}

void sc_info::LoadClans() {
    // The town clan gets its unit names here whether or not the loop below visits it. Its table of
    // soldier kinds is not sized first, so an empty one stays empty.
    if (ClassClan* town = ClanAt(*this, kTownClan)) {
        LoadClanUnitNames(*town);
    } else {
        engine::log("sc_info.LoadClans: no clan " + std::to_string(kTownClan) +
                    " for the townspeople's names");
    }
    for (ClassClan* c : AllClans(*this, "sc_info.LoadClans")) {
        // Must come before LoadClanUnitNames, which fills the table only if it is not empty.
        // Sizing it anew also drops the entries of an earlier map.
        c->soldier_type.assign(kSquadKinds, 0);
        LoadClanName(*c);
        LoadClanUnitNames(*c);
        LoadClanProducts(*c);
    }
    for (ClassClanSquadType& set : squad_type) {
        for (ClassSquadType& s : set.squad) {
            // Turns weights into a pick list in which an entry's index appears as often as its
            // weight says. Weights of 2, 0 and 3 give 0, 0, 2, 2, 2, so an even draw from the list
            // follows the weights. A negative weight counts as 0, as it would otherwise become a
            // huge unsigned count.
            s.procent.clear();
            for (int m = 0; m < Size(s.squad.size()); ++m) {
                s.procent.insert(
                    s.procent.end(),
                    static_cast<std::size_t>(std::max(0, s.squad[static_cast<std::size_t>(m)].procent)), m);
            }
        }
    }
    // A pair the setting does not list has no relation: peace with respect 0, and no
    // relation record that a change to it would alter.
    SetClanRespectIndices(clan, current_mod.clan_respect, "sc_info.LoadClans");

    const int slot = CheckedSlot(save_index, "sc_info.LoadClans");
    engine::Settings& s = engine().settings();
    // Stored state comes last, over the finished catalogue data. With neither a file nor keys to
    // read, the clans keep what they hold.
    const SaveChoice choice = ChooseSlotSource(s, SlotFolder(*this), kClansPrefix, slot, load_old_type);
    if (choice.source == SaveSource::File) {
        ReadFile(*this, choice.file.root(), SlotFileName(kClansPrefix, slot));
    } else if (choice.source == SaveSource::Keys) {
        ReadKeys(*this, s, slot);
    }
}

void sc_info::LoadClanName(ClassClan& c) {
    // Clan 0 shows its own name and needs no language table.
    if (c.index == 0) {
        c.name_text = c.name;
        return;
    }
    // The setting may rename clans. For clan 3 a list of 10, 11, 12, 13 selects text 13; a list of
    // only three entries is logged and the clan's own name_index is used.
    int entry = c.name_index;
    if (!current_mod.clan_name.empty()) {
        if (!InRange(current_mod.clan_name, c.index)) {
            engine::log("sc_info.LoadClanName: the setting names no clan " + std::to_string(c.index) +
                        "; its own name is shown");
        } else {
            entry = current_mod.clan_name[static_cast<std::size_t>(c.index)];
        }
    }
    c.name_text = Word(*this, &sc_language::clan_name, entry);
}

void sc_info::LoadClanUnitNames(ClassClan& c) {
    for (int i = 0; i < Size(c.units.size()); ++i) {
        ClassGlobalUnit& u = c.units[static_cast<std::size_t>(i)];
        const int kind = static_cast<int>(u.squad_type);
        if (!c.soldier_type.empty()) {
            if (InRange(c.soldier_type, kind)) {
                // The last unit type of a kind wins: if types 2 and 7 are both of kind 5, entry 5
                // ends as 7. A kind that no type has keeps 0, which is also the position of the
                // first type.
                c.soldier_type[static_cast<std::size_t>(kind)] = i;
            } else {
                engine::log("sc_info.LoadClanUnitNames: unit type " + std::to_string(i) + " of clan " +
                            std::to_string(c.index) + " has soldier kind " + std::to_string(kind) +
                            ", which does not exist");
            }
        }
        // The order of the tests matters: the player's type takes the player's name even if it
        // also has a character number, and only numbers above 0 count as named characters.
        if (u.player) {
            u.name_text = player_global_unit().name;
        } else if (u.unit <= 0) {
            if (u.soldier_type == EnumSoldierTypes::нет) {
                u.name_text.clear();
            } else {
                // Joins soldier type and nation with a dash; a type without a nation of its own
                // takes the clan's nation text.
                u.name_text = Word(*this, &sc_language::unit_type, static_cast<int>(u.soldier_type)) + " - " +
                              (u.nation != EnumUnitNation::нет
                                   ? Word(*this, &sc_language::unit_nation, static_cast<int>(u.nation))
                                   : c.nation);
            }
        } else if (InRange(unit, u.unit)) {
            u.name_text =
                Word(*this, &sc_language::unit_name, unit[static_cast<std::size_t>(u.unit)].name_index);
        } else {
            engine::log("sc_info.LoadClanUnitNames: unit type " + std::to_string(i) + " of clan " +
                        std::to_string(c.index) + " names character " + std::to_string(u.unit) +
                        ", which does not exist");
        }
    }
}

void sc_info::LoadClanProducts(ClassClan& c) {
    // Starts from empty lists, so loading another map does not pile goods upon those of the last.
    c.product.assign(product.size(), ClassListInt{});
    const int culture = static_cast<int>(c.culture_product);
    for (int p = 0; p < Size(product.size()); ++p) {
        const ClassProduct& kind = product[static_cast<std::size_t>(p)];
        std::vector<int>& list = c.product[static_cast<std::size_t>(p)].value;
        // A copy, so the cultural goods added below do not reach the shared catalogue.
        list = kind.product;
        const int own = static_cast<int>(kind.culture_product);
        // Here -1 means that the product has no cultural list and 0 that the clan has no culture;
        // the basic goods are then the whole assortment.
        if (own == -1 || culture == 0) {
            continue;
        }
        // The second test indexes by culture and relies on the first having passed.
        if (!InRange(culture_product, culture) ||
            !InRange(culture_product[static_cast<std::size_t>(culture)].product, own)) {
            engine::log("sc_info.LoadClanProducts: culture " + std::to_string(culture) + " has no list " +
                        std::to_string(own) + " for clan " + std::to_string(c.index));
            continue;
        }
        const std::vector<int>& extra =
            culture_product[static_cast<std::size_t>(culture)].product[static_cast<std::size_t>(own)].obj;
        // Added without merging: basic goods 4, 9 and cultural goods 9, 12 give 4, 9, 9, 12, so
        // object 9 is listed twice.
        list.insert(list.end(), extra.begin(), extra.end());
    }
}

bool sc_info::SaveClans() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveClans");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kClansPrefix, slot);
    const std::vector<ClassClan*> clans = AllClans(*this, "sc_info.SaveClans");
    const std::vector<ClassClanRespect>& rel = current_mod.clan_respect;
    // This branch writes no squads, so those in the field are not kept in the key format.
    if (WritesToKeys(folder, name, load_old_type)) {
        engine::Settings& s = engine().settings();
        const auto put = [&](const std::string& key, int v) { s.set_int(SlotKey(slot, key), v); };
        for (ClassClan* c : clans) {
            const std::string m = std::to_string(c->index);
            put("cwt" + m, c->war_time);
            put("ct" + m, c->tribute);
            put("ctm" + m, c->tribute_my);
            for (int k = 0; k < kHistory; ++k) {
                const std::string key = "csb" + m + "_" + std::to_string(k);
                if (k < Size(c->stat_buildings.size())) {
                    put(key, c->stat_buildings[static_cast<std::size_t>(k)]);
                } else {
                    s.delete_key(SlotKey(slot, key));  // a shorter history leaves no old sample behind
                }
            }
        }
        for (int a = 0; a < Size(rel.size()); ++a) {
            put(Num("crs", a), static_cast<int>(rel[static_cast<std::size_t>(a)].state));
            put(Num("crl", a), rel[static_cast<std::size_t>(a)].respect);
        }
        return true;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (ClassClan* c : clans) {
        pugi::xml_node cl = root.append_child(Num("cl_", c->index).c_str());
        SaveWriter(cl).Int("wt", c->war_time).Int("tr", c->tribute).Int("trm", c->tribute_my);
        // Without an AI no count is written, and ReadFile then looks for no squads.
        if (sc_clan_ai* ai = AiOf(*c)) {
            SaveWriter(cl).Int("ai_c", Size(ai->squad.size()));
            for (int j = 0; j < Size(ai->squad.size()); ++j) {
                const ClassClanSquad& q = ai->squad[static_cast<std::size_t>(j)];
                // ReadFile drops a squad that lacks any of these fields, so a field renamed or
                // removed here must change there too.
                SaveWriter(cl.append_child(Num("ai_", j).c_str()))
                    .Int("d", static_cast<int>(q.doing))
                    .Int("l", q.lords_count)
                    .Int("i", q.target_index)
                    .FloatAsInt("t", q.timer)
                    .Float("x", q.target_position.x)
                    .Float("y", q.target_position.y)
                    .Float("z", q.target_position.z);
            }
        }
        // Only the samples taken: a zero written for a missing one would read back as a sample.
        const int samples = std::min(Size(c->stat_buildings.size()), kHistory);
        for (int j = 0; j < samples; ++j) {
            cl.append_child(Num("sb_", j).c_str()).text().set(c->stat_buildings[static_cast<std::size_t>(j)]);
        }
    }
    // Two nodes per relation, numbered by position: re_st_4 holds the state and re_4 the respect
    // of the fifth entry.
    for (int a = 0; a < Size(rel.size()); ++a) {
        root.append_child(Num("re_st_", a).c_str())
            .text()
            .set(static_cast<int>(rel[static_cast<std::size_t>(a)].state));
        root.append_child(Num("re_", a).c_str()).text().set(rel[static_cast<std::size_t>(a)].respect);
    }
    return folder.Write(name, doc);
}

void sc_info::CheckTribute() {
    // The clan of the first global unit is taken as the own side; without that unit or its clan
    // nothing changes.
    if (global_unit.empty()) {
        return;
    }
    const ClassClan* own = ClanAt(*this, global_unit[0].clan);
    if (!own) {
        return;
    }
    for (ClassClan* c : AllClans(*this, "sc_info.CheckTribute")) {
        if (!InRange(own->respect_clan, c->index)) {
            continue;
        }
        // The own clan's table gives the position of the shared relation record. If entry 3 holds
        // 7 and record 7 is at war, clan 3 loses its tributes in both directions. A position
        // outside the list means no relation, and the tributes stay.
        const int a = own->respect_clan[static_cast<std::size_t>(c->index)];
        if (InRange(current_mod.clan_respect, a) &&
            current_mod.clan_respect[static_cast<std::size_t>(a)].state == EnumClanRespectType::War) {
            c->tribute = 0;
            c->tribute_my = 0;
        }
    }
}
