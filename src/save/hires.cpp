// Campaign data component: the hires of the town dialogues. A soldier or a hero joins
// the player's army where the map reads it next, the map units file ("SUNITS" + slot +
// ".xml") or its older keys, and on the running campaign map also the army in memory,
// which the next full save writes over the file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"

namespace {

constexpr std::string_view kUnitsPrefix = "SUNITS";
constexpr std::string_view kArmy = "0_0_0";  // the player's army: clan 0, list 0, record 0

struct Group {
    int clan = 0;
    int type = 0;
    int count = 0;
};

// The player's army as the map units file or its older keys hold it.
class StoredArmy {
public:
    // None, with a log line, when the slot holds no campaign or no army of the player.
    static std::optional<StoredArmy> Open(sc_info& info, const std::string& caller) {
        const int slot = CheckedSlot(info.save_index, caller);
        engine::Settings& s = info.engine().settings();
        if (s.get_int(SlotKey(slot, "save")) != 1) {
            engine::log(caller + ": slot " + std::to_string(slot) + " holds no saved campaign");
            return std::nullopt;
        }
        const SaveFolder folder = SlotFolder(info);
        const std::string name = SlotFileName(kUnitsPrefix, slot);
        if (!info.load_old_type) {
            SaveRead read = folder.Read(name);
            if (read.loaded()) {
                const pugi::xml_node army = read.root().child("cl_0").child("ut_0").child("u_0");
                if (!army) {
                    engine::log(caller + ": " + name + " holds no army of the player");
                    return std::nullopt;
                }
                StoredArmy a(s, slot);
                a.file_ = std::make_unique<File>(File{folder, name, std::move(read.doc), army});
                return a;
            }
            if (read.state == SaveFileState::Damaged) {
                engine::log(caller + ": " + name + " does not decode; no army of the player");
                return std::nullopt;
            }
        }
        if (!s.has_key(SlotKey(slot, std::string("uc") + std::string(kArmy)))) {
            engine::log(caller + ": the settings of slot " + std::to_string(slot) +
                        " hold no army of the player");
            return std::nullopt;
        }
        return StoredArmy(s, slot);
    }

    std::vector<Group> Groups() const {
        std::vector<Group> out;
        if (file_) {
            for (const auto& [j, node] : NumberedChildren(file_->army, "s_", Count())) {
                out.push_back(Group{node.attribute("cl").as_int(), node.attribute("ty").as_int(),
                                    node.attribute("co").as_int()});
            }
        } else {
            for (int j = 0; j < Count(); ++j) {
                out.push_back(Group{Get("sc", j), Get("st", j), Get("sl", j)});
            }
        }
        return out;
    }

    bool Has(int clan, int type) const {
        for (const Group& g : Groups()) {
            if (g.clan == clan && g.type == type) {
                return true;
            }
        }
        return false;
    }

    // With `join` one soldier more in the first group of (clan, type) when there is one;
    // otherwise a new group of one.
    void Add(int clan, int type, bool join) {
        if (join && (file_ ? JoinFile(clan, type) : JoinKeys(clan, type))) {
            return;
        }
        if (file_) {
            AppendFile(clan, type);
        } else {
            AppendKeys(clan, type);
        }
    }

    bool Write() const { return !file_ || file_->folder.Write(file_->name, *file_->doc); }

private:
    struct File {
        SaveFolder folder;
        std::string name;
        std::unique_ptr<pugi::xml_document> doc;
        pugi::xml_node army;
    };

    StoredArmy(engine::Settings& s, int slot) : settings_(&s), slot_(slot) {}

    int Count() const {
        return file_ ? file_->army.attribute("co").as_int() : settings_->get_int(Key("ul", -1));
    }
    // The key of group j (j -1: of the army itself).
    std::string Key(const char* name, int j) const {
        std::string key = std::string(name) + std::string(kArmy);
        if (j >= 0) {
            key += "_" + std::to_string(j);
        }
        return SlotKey(slot_, key);
    }
    int Get(const char* name, int j) const { return settings_->get_int(Key(name, j)); }
    void Put(const char* name, int j, int value) const { settings_->set_int(Key(name, j), value); }

    bool JoinFile(int clan, int type) {
        for (auto& [j, node] : NumberedChildren(file_->army, "s_", Count())) {
            if (node.attribute("cl").as_int() != clan || node.attribute("ty").as_int() != type) {
                continue;
            }
            pugi::xml_attribute co = node.attribute("co");
            const int count = co.as_int();
            co.set_value(count + 1);
            pugi::xml_attribute al = node.attribute("al");
            if (!al) {
                // Without it the group was all fit.
                al = co ? node.insert_attribute_after("al", co) : node.append_attribute("al");
                al.set_value(count);
            }
            al.set_value(al.as_int() + 1);
            return true;
        }
        return false;
    }

    void AppendFile(int clan, int type) {
        pugi::xml_node army = file_->army;
        const int count = Count();
        pugi::xml_attribute co = army.attribute("co");
        if (!co) {
            co = army.append_attribute("co");
        }
        co.set_value(count + 1);
        const std::string name = "s_" + std::to_string(count);
        // A battle leaves groups beyond the count in place, unread; the new group takes
        // that place, so no reader meets the old one first.
        while (pugi::xml_node stale = army.child(name.c_str())) {
            army.remove_child(stale);
        }
        // Groups come before the tower slots.
        pugi::xml_node tower;
        for (pugi::xml_node child : army.children()) {
            if (NumberedName(child.name(), "t_")) {
                tower = child;
                break;
            }
        }
        pugi::xml_node group =
            tower ? army.insert_child_before(name.c_str(), tower) : army.append_child(name.c_str());
        SaveWriter(group).Int("cl", clan).Int("ty", type).Int("co", 1).Int("al", 1).Int("ex", 0).Int("l", 0);
    }

    bool JoinKeys(int clan, int type) {
        for (int j = 0; j < Count(); ++j) {
            if (Get("sc", j) != clan || Get("st", j) != type) {
                continue;
            }
            const int count = Get("sl", j);
            const int alive = settings_->has_key(Key("sal", j)) ? Get("sal", j) : count;
            Put("sl", j, count + 1);
            Put("sal", j, alive + 1);
            return true;
        }
        return false;
    }

    void AppendKeys(int clan, int type) {
        const int j = Count();
        Put("ul", -1, j + 1);
        Put("sc", j, clan);
        Put("st", j, type);
        Put("sl", j, 1);
        Put("sal", j, 1);
        Put("se", j, 0);
        Put("slo", j, 0);
    }

    engine::Settings* settings_;
    int slot_;
    std::unique_ptr<File> file_;  // none: the older keys
};

bool IsUnitType(const sc_info& info, int clan, int type) {
    return clan >= 0 && clan < static_cast<int>(info.clan.size()) && type >= 0 &&
           type < static_cast<int>(info.clan[static_cast<std::size_t>(clan)].units.size());
}

// The campaign map is running when its controller is in the scene.
bool MapRunning(sc_info& info) {
    if (info.script_global_game) {
        return true;
    }
    if (engine::GameObject* o = info.engine().find("GlobalGame").get()) {
        if (sc_global_game* game = o->get_component<sc_global_game>()) {
            info.script_global_game = engine::handle_of(game);
            return true;
        }
    }
    return false;
}

// The player's army in memory: its record in clan 0's army list and, where the map
// keeps it apart, its entry in the flat list of map units.
std::vector<ClassGlobalMapUnit*> MemoryArmies(sc_info& info) {
    std::vector<ClassGlobalMapUnit*> out;
    if (info.clan.empty() || info.clan[0].global_unit.empty() ||
        info.clan[0].global_unit[0].global_unit.empty()) {
        return out;
    }
    out.push_back(&info.clan[0].global_unit[0].global_unit[0]);
    if (!info.global_unit.empty() && &info.global_unit[0] != out[0]) {
        out.push_back(&info.global_unit[0]);
    }
    return out;
}

bool HasGroup(const ClassGlobalMapUnit& army, int clan, int type) {
    for (const ClassGlobalTypeUnit& g : army.unit) {
        if (g.clan == clan && g.type == type) {
            return true;
        }
    }
    return false;
}

void AddInMemory(ClassGlobalMapUnit& army, int clan, int type, bool join) {
    if (join) {
        for (ClassGlobalTypeUnit& g : army.unit) {
            if (g.clan == clan && g.type == type) {
                g.AddCount(1);
                army.ColculateSolders();
                return;
            }
        }
    }
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.count = 1;
    g.count_alive = 1;
    g.experience = 0;
    g.lord = false;
    army.unit.push_back(g);
    army.ColculateSolders();
}

// Where a hire goes: the army in memory on the running map, the stored army, or both.
struct HireTarget {
    std::vector<ClassGlobalMapUnit*> memory;  // empty off the map
    std::optional<StoredArmy> stored;
    bool map = false;
};

// None when the hire must be refused: the unit type does not exist, or the army that
// the hire would join does not, so that no price is taken for a hire that is lost.
std::optional<HireTarget> FindTarget(sc_info& info, int clan, int type, const std::string& caller) {
    if (!IsUnitType(info, clan, type)) {
        engine::log(caller + ": no unit type " + std::to_string(type) + " in clan " + std::to_string(clan) +
                    "; nobody is hired");
        return std::nullopt;
    }
    HireTarget t;
    t.map = MapRunning(info);
    if (t.map) {
        t.memory = MemoryArmies(info);
        if (t.memory.empty()) {
            engine::log(caller + ": the campaign map has no army of the player; nobody is hired");
            return std::nullopt;
        }
    }
    t.stored = StoredArmy::Open(info, caller);
    if (!t.map && !t.stored) {
        engine::log(caller + ": nobody is hired");
        return std::nullopt;
    }
    return t;
}

// Off the map the stored army is all there is: a hire it cannot keep did not happen.
bool WriteStored(const HireTarget& t) {
    return !t.stored || t.stored->Write() || t.map;
}

}  // namespace

bool sc_info::AddSolder(int clan_index, int type) {
    std::optional<HireTarget> t = FindTarget(*this, clan_index, type, "sc_info.AddSolder");
    if (!t) {
        return false;
    }
    if (t->stored) {
        t->stored->Add(clan_index, type, true);
        if (!WriteStored(*t)) {
            return false;
        }
    }
    for (ClassGlobalMapUnit* army : t->memory) {
        AddInMemory(*army, clan_index, type, true);
    }
    return true;
}

bool sc_info::AddHero(int clan_index, int type) {
    std::optional<HireTarget> t = FindTarget(*this, clan_index, type, "sc_info.AddHero");
    if (!t) {
        return false;
    }
    // The army the map plays with decides whether the hero is with it already.
    if (t->map ? HasGroup(*t->memory[0], clan_index, type) : t->stored->Has(clan_index, type)) {
        return false;
    }
    if (t->stored && !t->stored->Has(clan_index, type)) {
        t->stored->Add(clan_index, type, false);
        if (!WriteStored(*t)) {
            return false;
        }
    }
    for (ClassGlobalMapUnit* army : t->memory) {
        if (!HasGroup(*army, clan_index, type)) {
            AddInMemory(*army, clan_index, type, false);
        }
    }
    if (!characters_loaded) {
        // The file is written whole below: without the slot's characters in memory
        // every other character would fall back to the catalogue.
        LoadCharacters();
    }
    const int character = GetClanUnit(clan_index, type).unit;
    if (character <= 0 || character >= static_cast<int>(unit.size())) {
        engine::log("sc_info.AddHero: unit type " + std::to_string(type) + " of clan " +
                    std::to_string(clan_index) + " has no named character (" + std::to_string(character) +
                    "); no character joins the squad");
    } else if (const int entry = unit[static_cast<std::size_t>(character)].unit_info;
               entry < 0 || entry >= static_cast<int>(unit_info.size())) {
        engine::log("sc_info.AddHero: character " + std::to_string(character) + " has no situation entry " +
                    std::to_string(entry) + "; its place is not changed");
    } else {
        ClassUnitInfo& situation = unit_info[static_cast<std::size_t>(entry)];
        situation.status = EnumUnitStatus::Отряд;
        situation.timer = engine().random().range(60, 120);
    }
    SaveCharacters();
    return true;
}

bool sc_info::CheckHero(int clan_index, int type) {
    const std::optional<StoredArmy> stored = StoredArmy::Open(*this, "sc_info.CheckHero");
    return stored && stored->Has(clan_index, type);
}

int sc_info::GetSaveMaxSolders() {
    const std::optional<StoredArmy> stored = StoredArmy::Open(*this, "sc_info.GetSaveMaxSolders");
    int sum = 0;
    if (stored) {
        for (const Group& g : stored->Groups()) {
            sum += g.count;
        }
    }
    return sum;
}
