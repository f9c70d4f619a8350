// Campaign data component: the slot's clan unit types file ("SCU" + slot + ".xml"),
// the level, skills, body and equipment that a campaign gives the clans' unit types
// (the player and the named characters among them), or the older keys that held them.
#include <string>
#include <vector>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"

namespace {

// Carries the progress of the clans' unit types between memory and one save slot, as an XML file
// or as settings keys. LoadClanUnits picks the source and lays the stored values over what the
// unit types already hold in sc_info's clan list; SaveClanUnits picks the target and writes the
// same fields. All four paths walk SavedClans and skip types whose save flag is off. A unit type
// is known only by its clan's index and its position in that clan's list, so reordering the
// catalogue would attach old saves to other types. Both readers pass skills through
// ClampStoredSkills and equipment through Equip, so a rule changed there holds for both formats.
constexpr std::string_view kClanUnitsPrefix = "SCU";

int Size(std::size_t n) {
    return static_cast<int>(n);
}

// Builds the numbered names of nodes and keys, so Num("bsk_", 2) gives "bsk_2". The string is a
// temporary: a c_str() taken from it is valid only within the call it is passed to.
std::string Num(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k);
}

// The clans whose unit types the slot keeps; an entry of the setting that names no
// clan is left out with a log line.
std::vector<ClassClan*> SavedClans(sc_info& info, const char* where) {
    // The result points into info.clan, so it must not be kept across anything that resizes that
    // list.
    std::vector<ClassClan*> out;
    for (int c : info.current_mod.save_clans) {
        // The setting's number is a position in info.clan, while node and key names are built from
        // the clan's own index field.
        if (c >= 0 && c < Size(info.clan.size())) {
            out.push_back(&info.clan[static_cast<std::size_t>(c)]);
        } else {
            engine::log(std::string(where) + ": the setting's saved clan " + std::to_string(c) +
                        " does not exist; skipped");
        }
    }
    return out;
}

// The worn object is the first entry of the slot's value list. A missing slot and an empty list
// both give 0, so a save cannot tell them from a slot that holds object 0. The slot must not be
// negative, as only the upper bound is tested.
int Worn(const ClassGlobalUnit& type, int slot) {
    if (slot < Size(type.armor.size()) && !type.armor[static_cast<std::size_t>(slot)].value.empty()) {
        return type.armor[static_cast<std::size_t>(slot)].value[0];
    }
    return 0;
}

// An object that the catalogue does not hold leaves the slot as it was, wear and all.
bool Equip(sc_info& info, ClassGlobalUnit& type, int slot, int object, const std::string& where) {
    // Object 0 counts as a catalogue entry. With 200 objects, 0 to 199 are put on, while -1 and
    // 200 are refused; the false result tells the readers not to lay the stored wear over the item
    // that stayed.
    if (object >= 0 && object < Size(info.objects.size())) {
        type.SetItemIndex(slot, object);
        return true;
    }
    engine::log(where + " = " + std::to_string(object) + " names no catalogue object; the slot is kept");
    return false;
}

// Stored levels, points, skills and experience back in their ranges, so that the
// rules that add and multiply them never overflow.
void ClampStoredSkills(const sc_info& info, ClassGlobalUnit& type, const std::string& where) {
    const ClassAllSkillInfo& si = info.skill_info;
    ClassSkills& k = type.skills;
    type.level = ClampStored(type.level, 0, si.max_level, where, "level");
    k.score = ClampStored(k.score, 0, kMaxStoredCount, where, "unspent points");
    k.experience = ClampStored(k.experience, 0, kMaxStoredExperience, where, "experience");
    // The stored points of a base skill have their own, wider limit: the score is held to the
    // catalogue's maximum, the points only to the general ceiling for counts.
    for (int d = 0; d < Size(k.base_skill.size()); ++d) {
        ClassBaseSkill& b = k.base_skill[static_cast<std::size_t>(d)];
        const std::string what = Num("base skill ", d);
        b.score = ClampStored(b.score, 0, si.max_base_score, where, what);
        b.score_skills = ClampStored(b.score_skills, 0, kMaxStoredCount, where, what + " points");
    }
    for (int d = 0; d < Size(k.skill.size()); ++d) {
        ClassSkill& sk = k.skill[static_cast<std::size_t>(d)];
        const std::string what = Num("skill ", d);
        sk.score = ClampStored(sk.score, 0, si.max_score, where, what);
        // The experience limit depends on the skill's score, so the score must be brought into
        // range first; otherwise the limit would be looked up for a score that the rules do not
        // have.
        sk.experience =
            ClampStored(sk.experience, 0, si.GetSkillExpMax(sk.score), where, what + " experience");
    }
}

// ---- the file ----

void ReadUnit(sc_info& info, ClassGlobalUnit& type, const SaveReader& r, const std::string& where) {
    const ClassSaveInfo& si = info.save_info;
    // Each group of fields needs two consents, the setting's load flag and the unit type's own
    // flag. The load flags are separate from the save flags that BuildFile tests, so a group may
    // be written and yet not read back.
    if (si.load_skills && type.save_skills) {
        r.Int("l", type.level, true);
        // The restore value follows health only when the file gave a health.
        if (r.Int("h", type.health, true)) {
            type.health_restore = type.health;
        }
        r.Int("sc", type.skills.score, true);
        r.Int("ex", type.skills.experience, true);
        // The loop runs over the skills in memory, so the file cannot lengthen the list, and
        // entries beyond its end are never asked for.
        for (int d = 0; d < Size(type.skills.base_skill.size()); ++d) {
            ClassBaseSkill& b = type.skills.base_skill[static_cast<std::size_t>(d)];
            r.Int(Num("bsk_", d).c_str(), b.score, true);
            r.Int(Num("bss_", d).c_str(), b.score_skills, true);
        }
        for (int d = 0; d < Size(type.skills.skill.size()); ++d) {
            ClassSkill& k = type.skills.skill[static_cast<std::size_t>(d)];
            r.Int(Num("sk_", d).c_str(), k.score, true);
            r.Int(Num("skex_", d).c_str(), k.experience, true);
        }
        // Runs after the whole group is read, since it needs score and experience together, and it
        // also covers values that the file did not supply.
        ClampStoredSkills(info, type, where);
    }
    if (si.load_body && type.save_body) {
        for (int m = 0; m < Size(type.body.size()); ++m) {
            std::vector<int>& v = type.body[static_cast<std::size_t>(m)].value;
            // The number is read into a local first, so a body part that the file lacks does not
            // turn an empty list into one with a zero. Only the first entry is replaced; further
            // ones stay.
            if (int part = 0; r.Int(Num("b_", m).c_str(), part, true)) {
                if (v.empty()) {
                    v.resize(1);
                }
                v[0] = part;
            }
        }
    }
    if (si.load_armor && type.save_armor) {
        for (int b = 0; b < kEquipmentSlots; ++b) {
            // Three cases meet here. If a_3 is read and accepted, its wear follows. If a_3 is read
            // but refused, the slot is left and a_h_3 and a_c_3 are ignored. If a_3 is not read,
            // Equip is not called, yet the wear is still read for the item already in the slot.
            if (int object = 0; r.Int(Num("a_", b).c_str(), object, true) &&
                                !Equip(info, type, b, object, where + ": " + Num("a_", b))) {
                continue;
            }
            // Fetched after Equip, so the stored wear is the last thing written to the item.
            ClassInventoryItem& item = type.GetItem(b);
            r.FloatAsInt(Num("a_h_", b).c_str(), item.health, true);
            r.FloatAsInt(Num("a_c_", b).c_str(), item.condition, true);
        }
    }
}

void ReadFile(sc_info& info, pugi::xml_node root, const std::string& name) {
    for (ClassClan* clan : SavedClans(info, "sc_info.LoadClanUnits")) {
        const std::string clan_name = Num("cl_", clan->index);
        const pugi::xml_node node = root.child(clan_name.c_str());
        // With load_units off, no clan gets past this test and the unit types keep what they have.
        if (!node || !info.save_info.load_units) {
            continue;
        }
        for (int k = 0; k < Size(clan->units.size()); ++k) {
            ClassGlobalUnit& type = clan->units[static_cast<std::size_t>(k)];
            const std::string unit_name = Num("u_", k);
            const pugi::xml_node unit = node.child(unit_name.c_str());
            // Node numbers may have gaps, because types that are not saved are skipped without
            // renumbering.
            if (!type.save || !unit) {
                continue;
            }
            // Places a message in the file, for example "SCU2.xml: cl_1: u_5".
            const std::string where = name + ": " + clan_name + ": " + unit_name;
            ReadUnit(info, type, SaveReader(unit, where), where);
        }
    }
}

pugi::xml_document BuildFile(sc_info& info) {
    const ClassSaveInfo& si = info.save_info;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (ClassClan* clan : SavedClans(info, "sc_info.SaveClanUnits")) {
        // The clan's node is added before save_units is tested, so with units off the file still
        // names the clan but holds no unit nodes, and ReadFile then changes nothing for it.
        pugi::xml_node node = root.append_child(Num("cl_", clan->index).c_str());
        if (!si.save_units) {
            continue;
        }
        for (int k = 0; k < Size(clan->units.size()); ++k) {
            const ClassGlobalUnit& type = clan->units[static_cast<std::size_t>(k)];
            if (!type.save) {
                continue;
            }
            // Numbered by position in the list, not by a running count: if type 1 is not saved,
            // the nodes are u_0 and u_2, which is what ReadFile looks up.
            SaveWriter w(node.append_child(Num("u_", k).c_str()));
            if (si.save_skills && type.save_skills) {
                w.Int("l", type.level).Int("h", type.health);
                w.Int("sc", type.skills.score).Int("ex", type.skills.experience);
                for (int d = 0; d < Size(type.skills.base_skill.size()); ++d) {
                    const ClassBaseSkill& b = type.skills.base_skill[static_cast<std::size_t>(d)];
                    w.Int(Num("bsk_", d).c_str(), b.score).Int(Num("bss_", d).c_str(), b.score_skills);
                }
                for (int d = 0; d < Size(type.skills.skill.size()); ++d) {
                    const ClassSkill& s = type.skills.skill[static_cast<std::size_t>(d)];
                    w.Int(Num("sk_", d).c_str(), s.score).Int(Num("skex_", d).c_str(), s.experience);
                }
            }
            if (si.save_body && type.save_body) {
                for (int m = 0; m < Size(type.body.size()); ++m) {
                    const std::vector<int>& v = type.body[static_cast<std::size_t>(m)].value;
                    // An empty list is written as 0 and comes back as a list with the single entry
                    // 0.
                    w.Int(Num("b_", m).c_str(), v.empty() ? 0 : v[0]);
                }
            }
            if (si.save_armor && type.save_armor) {
                for (int b = 0; b < kEquipmentSlots; ++b) {
                    const ClassInventoryItem& item = type.GetItem(b);
                    w.Int(Num("a_", b).c_str(), Worn(type, b));
                    w.FloatAsInt(Num("a_h_", b).c_str(), item.health);
                    w.FloatAsInt(Num("a_c_", b).c_str(), item.condition);
                }
            }
        }
    }
    return doc;
}

// ---- the older keys: slot, "c", clan, "u", unit type, then the field ----

void ReadKeys(sc_info& info, const engine::Settings& s, int slot) {
    for (ClassClan* clan : SavedClans(info, "sc_info.LoadClanUnits")) {
        for (int k = 0; k < Size(clan->units.size()); ++k) {
            ClassGlobalUnit& type = clan->units[static_cast<std::size_t>(k)];
            if (!type.save) {
                continue;
            }
            const std::string unit = "c" + std::to_string(clan->index) + "u" + std::to_string(k);
            // For clan 2, type 5 and the level, the name handed to SlotKey is "c2u5l". The field
            // names differ slightly from the file's ("ske" here, "skex_" there) and must match
            // those in WriteKeys.
            const auto key = [&](const std::string& name) { return SlotKey(slot, unit + name); };
            const auto get = [&](const std::string& name) { return s.get_int(key(name)); };
            // Only the type's own flags count in the key format; the setting's load flags are not
            // consulted. Levels, skills and body are taken without asking whether their keys
            // exist, which relies on the "scu" marker that LoadClanUnits checks beforehand.
            if (type.save_skills) {
                type.level = get("l");
                type.health = get("h");
                type.health_restore = type.health;
                type.skills.score = get("sc");
                type.skills.experience = get("ex");
                for (int d = 0; d < Size(type.skills.base_skill.size()); ++d) {
                    ClassBaseSkill& b = type.skills.base_skill[static_cast<std::size_t>(d)];
                    b.score = get(Num("bsk", d));
                    b.score_skills = get(Num("bss", d));
                }
                for (int d = 0; d < Size(type.skills.skill.size()); ++d) {
                    ClassSkill& sk = type.skills.skill[static_cast<std::size_t>(d)];
                    sk.score = get(Num("sk", d));
                    sk.experience = get(Num("ske", d));
                }
                // The empty field name leaves the type's common key prefix, which places the
                // messages.
                ClampStoredSkills(info, type, key(""));
            }
            if (type.save_body) {
                for (int m = 0; m < Size(type.body.size()); ++m) {
                    std::vector<int>& v = type.body[static_cast<std::size_t>(m)].value;
                    if (v.empty()) {
                        v.resize(1);
                    }
                    v[0] = get(Num("b", m));
                }
            }
            if (type.save_armor) {
                for (int b = 0; b < kEquipmentSlots; ++b) {
                    // A slot the keys never held keeps what the type wears in the catalogue.
                    if (!s.has_key(key(Num("a", b)))) {
                        continue;
                    }
                    // A refused object also skips its wear, as in the file format.
                    if (!Equip(info, type, b, get(Num("a", b)), key(Num("a", b)))) {
                        continue;
                    }
                    ClassInventoryItem& item = type.GetItem(b);
                    item.health = static_cast<float>(get(Num("ah", b)));
                    item.condition = static_cast<float>(get(Num("ac", b)));
                }
            }
        }
    }
}

void WriteKeys(sc_info& info, engine::Settings& s, int slot) {
    for (ClassClan* clan : SavedClans(info, "sc_info.SaveClanUnits")) {
        for (int k = 0; k < Size(clan->units.size()); ++k) {
            const ClassGlobalUnit& type = clan->units[static_cast<std::size_t>(k)];
            if (!type.save) {
                continue;
            }
            const std::string unit = "c" + std::to_string(clan->index) + "u" + std::to_string(k);
            // Must build names exactly as the get helper in ReadKeys does, or the value is lost to
            // the next load.
            const auto put = [&](const std::string& name, int value) {
                s.set_int(SlotKey(slot, unit + name), value);
            };
            if (type.save_skills) {
                put("l", type.level);
                put("h", type.health);
                put("sc", type.skills.score);
                put("ex", type.skills.experience);
                for (int d = 0; d < Size(type.skills.base_skill.size()); ++d) {
                    const ClassBaseSkill& b = type.skills.base_skill[static_cast<std::size_t>(d)];
                    put(Num("bsk", d), b.score);
                    put(Num("bss", d), b.score_skills);
                }
                for (int d = 0; d < Size(type.skills.skill.size()); ++d) {
                    const ClassSkill& sk = type.skills.skill[static_cast<std::size_t>(d)];
                    put(Num("sk", d), sk.score);
                    put(Num("ske", d), sk.experience);
                }
            }
            if (type.save_body) {
                for (int m = 0; m < Size(type.body.size()); ++m) {
                    const std::vector<int>& v = type.body[static_cast<std::size_t>(m)].value;
                    put(Num("b", m), v.empty() ? 0 : v[0]);
                }
            }
            if (type.save_armor) {
                for (int b = 0; b < kEquipmentSlots; ++b) {
                    const ClassInventoryItem& item = type.GetItem(b);
                    put(Num("a", b), Worn(type, b));
                    // The keys hold integers, so a fraction of wear does not survive a save and
                    // load.
                    put(Num("ah", b), TruncateToInt(item.health));
                    put(Num("ac", b), TruncateToInt(item.condition));
                }
            }
        }
    }
    // Marks that the slot's keys hold unit types. It is written after the values and even when no
    // clan is saved; without it LoadClanUnits does not read the keys.
    s.set_int(SlotKey(slot, "scu"), 1);
}

}  // namespace

void sc_info::LoadClanUnits() {
    // Set before a source is chosen, so it tells that loading was run, not that stored data was
    // found.
    clan_units_loaded = true;
    const int slot = CheckedSlot(save_index, "sc_info.LoadClanUnits");
    engine::Settings& s = engine().settings();
    const SaveChoice choice = ChooseSlotSource(s, SlotFolder(*this), kClanUnitsPrefix, slot, load_old_type);
    if (choice.source == SaveSource::File) {
        ReadFile(*this, choice.file.root(), SlotFileName(kClanUnitsPrefix, slot));
    } else if (choice.source == SaveSource::Keys && s.has_key(SlotKey(slot, "scu"))) {
        s.set_int(SlotKey(slot, "scu"), 1);
        ReadKeys(*this, s, slot);
    }
}

bool sc_info::SaveClanUnits() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveClanUnits");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kClanUnitsPrefix, slot);
    // The key format reports success without a check, while the file format passes on the result
    // of the write.
    if (WritesToKeys(folder, name, load_old_type)) {
        WriteKeys(*this, engine().settings(), slot);
        return true;
    }
    return folder.Write(name, BuildFile(*this));
}
