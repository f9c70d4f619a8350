// Campaign data component: the slot's characters file ("SCH" + slot + ".xml"), where
// each named character is and what it remembers of its dialogues, or the older keys.
#include <string>
#include <vector>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"

namespace {

// Restores and stores the status, building and timer of each unit_info entry and the dialog
// numbers of each unit. LoadCharacters reads over the entries already in memory, drops buildings
// the map lacks, places characters that have none and then takes names from the language table.
// SaveCharacters writes the same fields under the same names, so reader and writer must change
// together. Entry 0 of both lists is skipped throughout. The load also sets characters_loaded,
// which Save and SaveTownExit test before they write.
constexpr std::string_view kCharactersPrefix = "SCH";
// Upper bound for SetStatus. A status added behind this enumerator would be refused on load until
// the bound is moved.
constexpr int kLastStatus = static_cast<int>(EnumUnitStatus::Ушел);

int Size(std::size_t n) {
    return static_cast<int>(n);
}

std::string Num(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k);
}

// Tests the number before the cast, so an unknown one is logged and the entry keeps its present
// status.
void SetStatus(ClassUnitInfo& entry, int status, const std::string& where) {
    if (status >= 0 && status <= kLastStatus) {
        entry.status = static_cast<EnumUnitStatus>(status);
    } else {
        engine::log(where + ": status " + std::to_string(status) + " does not exist; " +
                    std::to_string(static_cast<int>(entry.status)) + " kept");
    }
}

// Elements are looked up by index, and one that is absent leaves its entry as it was. A save made
// with fewer characters therefore still loads.
void ReadFile(sc_info& info, pugi::xml_node root, const std::string& name) {
    for (int i = 1; i < Size(info.unit_info.size()); ++i) {
        const std::string element = Num("ui_", i);
        const pugi::xml_node node = root.child(element.c_str());
        if (!node) {
            continue;
        }
        const std::string where = name + ": " + element;
        const SaveReader r(node, where);
        ClassUnitInfo& entry = info.unit_info[static_cast<std::size_t>(i)];
        if (int status = 0; r.Int("st", status, true)) {
            SetStatus(entry, status, where);
        }
        r.Int("bld", entry.building, true);
        r.Int("t", entry.timer, true);
    }
    for (int i = 1; i < Size(info.unit.size()); ++i) {
        const std::string element = Num("u_", i);
        const pugi::xml_node node = root.child(element.c_str());
        if (!node) {
            continue;
        }
        const SaveReader r(node, name + ": " + element);
        std::vector<int>& dialog = info.unit[static_cast<std::size_t>(i)].dialog;
        // The length of the list in memory decides what is read, as no count is saved: a list of 3
        // asks for d0, d1 and d2, and a d3 in the file is ignored.
        for (int k = 0; k < Size(dialog.size()); ++k) {
            r.Int(Num("d", k).c_str(), dialog[static_cast<std::size_t>(k)], true);
        }
    }
}

// Unlike ReadFile, this does not test whether a value is present: building, timer and dialog
// numbers take whatever get_int returns. LoadCharacters therefore calls it only if the slot's
// "sch" key exists. Entry 4 uses "ui4s", "ui4b" and "ui4t", and the first dialog number of unit 4
// uses "u4d0".
void ReadKeys(sc_info& info, const engine::Settings& s, int slot) {
    for (int i = 1; i < Size(info.unit_info.size()); ++i) {
        ClassUnitInfo& entry = info.unit_info[static_cast<std::size_t>(i)];
        const std::string ui = Num("ui", i);
        SetStatus(entry, s.get_int(SlotKey(slot, ui + "s")), SlotKey(slot, ui + "s"));
        entry.building = s.get_int(SlotKey(slot, ui + "b"));
        entry.timer = s.get_int(SlotKey(slot, ui + "t"));
    }
    for (int i = 1; i < Size(info.unit.size()); ++i) {
        std::vector<int>& dialog = info.unit[static_cast<std::size_t>(i)].dialog;
        for (int k = 0; k < Size(dialog.size()); ++k) {
            dialog[static_cast<std::size_t>(k)] = s.get_int(SlotKey(slot, Num("u", i) + Num("d", k)));
        }
    }
}

// A building is a flat map-unit index: one the map does not have counts as none, so
// the character is placed anew below.
void DropLostBuildings(sc_info& info) {
    for (int i = 1; i < Size(info.unit_info.size()); ++i) {
        ClassUnitInfo& entry = info.unit_info[static_cast<std::size_t>(i)];
        // Zero already means no building, so it is let through without a log line. With 40 map
        // units, 39 is kept while 40 and -1 are dropped.
        if (entry.building != 0 && (entry.building < 0 || entry.building >= Size(info.global_unit.size()))) {
            engine::log("sc_info.LoadCharacters: character situation " + std::to_string(i) +
                        " names map unit " + std::to_string(entry.building) +
                        ", which does not exist; dropped");
            entry.building = 0;
        }
    }
}

// A character without a building stays in a random town or castle of its clan.
void PlaceHomeless(sc_info& info) {
    // Counts the characters left without a building, so that one log line covers them all.
    int unplaced = 0;
    for (int i = 1; i < Size(info.unit_info.size()); ++i) {
        ClassUnitInfo& entry = info.unit_info[static_cast<std::size_t>(i)];
        if (entry.building != 0) {
            continue;
        }
        const int c = entry.building_clan;
        // Stays null if the clan index is out of range or the clan has no list 1; both cases are
        // then handled like an empty list.
        const std::vector<int>* towns = nullptr;
        if (c >= 0 && c < Size(info.clan.size()) &&
            info.clan[static_cast<std::size_t>(c)].native_unit.size() > 1) {
            towns = &info.clan[static_cast<std::size_t>(c)].native_unit[1].value;
        }
        if (!towns || towns->empty()) {
            ++unplaced;
            continue;
        }
        // The draw is used as an index into towns, so 3 towns must give 0, 1 or 2. The empty list
        // was turned away above, which leaves at least one to choose from.
        const int pick = info.engine().random().range(0, Size(towns->size()));
        // The list's value is stored, not the drawn position: building holds a flat map-unit
        // index.
        entry.building = (*towns)[static_cast<std::size_t>(pick)];
    }
    if (unplaced > 0) {
        // Off the map the clans' town lists are not built, so this is expected there.
        engine::log("sc_info.LoadCharacters: " + std::to_string(unplaced) +
                    " characters without a building stay so: their clan has no town or castle");
    }
}

}  // namespace

void sc_info::LoadCharacters() {
    // Set before anything is read, and also when load_characters is off or the slot has no data,
    // so a later save in this scene will write the characters.
    characters_loaded = true;
    const int slot = CheckedSlot(save_index, "sc_info.LoadCharacters");
    engine::Settings& s = engine().settings();
    if (save_info.load_characters) {
        const SaveChoice choice =
            ChooseSlotSource(s, SlotFolder(*this), kCharactersPrefix, slot, load_old_type);
        if (choice.source == SaveSource::File) {
            ReadFile(*this, choice.file.root(), SlotFileName(kCharactersPrefix, slot));
        } else if (choice.source == SaveSource::Keys && s.has_key(SlotKey(slot, "sch"))) {
            // The marker key shows that characters were saved as keys in this slot; without it the
            // entries keep their present values.
            ReadKeys(*this, s, slot);
        }
    }
    // The check makes sense only once map units are registered: against an empty global_unit every
    // building other than 0 would count as lost.
    if (global_units_registered) {
        DropLostBuildings(*this);
    }
    // Has to follow the drop above, which sets a lost building to 0 and so makes the character one
    // to be placed.
    PlaceHomeless(*this);
    if (unit.size() <= 2) {
        return;
    }
    sc_language* l = language.get();
    if (!l) {
        engine::log("sc_info.LoadCharacters: no language component; the characters keep their names");
        return;
    }
    // Names are taken from the table from entry 2 on; entries 0 and 1 keep the names they have.
    for (std::size_t i = 2; i < unit.size(); ++i) {
        const std::string& text = l->GetText(l->unit_name, unit[i].name_index);
        // A name the table lacks (the lookup logged it) keeps the one the character had.
        if (!text.empty()) {
            unit[i].name_text = text;
        }
    }
}

// With saving switched off this reports success, since a false would keep Save and SaveTownExit
// from committing the other files.
bool sc_info::SaveCharacters() {
    if (!save_info.save_characters) {
        return true;
    }
    const int slot = CheckedSlot(save_index, "sc_info.SaveCharacters");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kCharactersPrefix, slot);
    if (WritesToKeys(folder, name, load_old_type)) {
        engine::Settings& s = engine().settings();
        // The marker LoadCharacters looks for before it trusts any of the character keys.
        s.set_int(SlotKey(slot, "sch"), 1);
        for (int i = 1; i < Size(unit_info.size()); ++i) {
            const ClassUnitInfo& entry = unit_info[static_cast<std::size_t>(i)];
            const std::string ui = Num("ui", i);
            s.set_int(SlotKey(slot, ui + "s"), static_cast<int>(entry.status));
            s.set_int(SlotKey(slot, ui + "b"), entry.building);
            s.set_int(SlotKey(slot, ui + "t"), entry.timer);
        }
        for (int i = 1; i < Size(unit.size()); ++i) {
            const std::vector<int>& dialog = unit[static_cast<std::size_t>(i)].dialog;
            for (int k = 0; k < Size(dialog.size()); ++k) {
                s.set_int(SlotKey(slot, Num("u", i) + Num("d", k)), dialog[static_cast<std::size_t>(k)]);
            }
        }
        return true;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (int i = 1; i < Size(unit_info.size()); ++i) {
        const ClassUnitInfo& entry = unit_info[static_cast<std::size_t>(i)];
        // Status is written as its number, so the order of the enumeration is part of the save
        // format.
        SaveWriter(root.append_child(Num("ui_", i).c_str()))
            .Int("st", static_cast<int>(entry.status))
            .Int("bld", entry.building)
            .Int("t", entry.timer);
    }
    for (int i = 1; i < Size(unit.size()); ++i) {
        const std::vector<int>& dialog = unit[static_cast<std::size_t>(i)].dialog;
        // The element is created even for a unit with an empty dialog list; the numbers are added
        // to it as d0, d1 and so on, without a count.
        SaveWriter w(root.append_child(Num("u_", i).c_str()));
        for (int k = 0; k < Size(dialog.size()); ++k) {
            w.Int(Num("d", k).c_str(), dialog[static_cast<std::size_t>(k)]);
        }
    }
    return folder.Write(name, doc);
}
