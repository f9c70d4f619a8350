// Campaign data component: the slot's businesses file ("SB" + slot + ".xml") with the
// five business slots, the purchased businesses and the siege state of every town and
// castle, or the older keys; and the town scene's read of one building's slots.
#include <string>
#include <vector>

#include "campaign/sc_global_build.h"
#include "campaign/windows/gwn_business.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"
#include "save/save_world.h"

using namespace save_world;

namespace {

// Moves the state of each town and castle between its map component and the save, either as one
// XML document or as settings keys. SaveBusiness and LoadBusiness both walk CoveredBuildings and
// name a building by clan index and list position, not by its flat map index. ReadSlot mirrors
// WriteSlot and ReadSlotKeys mirrors WriteSlotKeys, so a name changed in one must change in its
// partner. LoadBusiness checks the siege last, against the map units, which therefore have to be
// loaded first. GetLoadBusiness works without map components and returns copies of one building's
// slots.
constexpr std::string_view kBusinessPrefix = "SB";
constexpr int kSlots = 5;

// Builds the index part shared by the key readers and writers. The third index is a business slot,
// except under "bl", where it is a position in old_buisness.
std::string Part(int clan, int j, int i) {
    return TripleText(clan, j, i);
}

// Fills one business slot from "b_" + i; a missing required value keeps its field.
void ReadSlot(ClassBuildBuisnes& b, pugi::xml_node node, const std::string& where) {
    const SaveReader r(node, where);
    r.Bool("st", b.start, true);
    r.Int("ty", b.type, true);
    r.Bool("tr", b.trader, true);
    r.Bool("pr", b.provider, true);
    r.Int("wc", b.workers_count, true);
    r.Int("ac", b.animals_count, true);
    // The old list is dropped before the new one is read, so entries are never mixed. With a count
    // of 3 and the middle entry absent, two children are found, the log reports 1 of 3 missing and
    // the list ends up with two values.
    const auto list = [&](const char* count, const char* prefix, std::vector<int>& out) {
        int n = 0;
        r.Int(count, n, true);
        out.clear();
        const auto found = NumberedChildren(node, prefix, n);
        if (Size(found.size()) < n) {
            engine::log(where + ": " + std::to_string(n - Size(found.size())) + " of " + std::to_string(n) +
                        " \"" + prefix + "\" entries are missing");
        }
        // The number k is not used: values are appended in the order found, so those behind a gap
        // or an unparsable entry move down one place.
        for (const auto& [k, e] : found) {
            if (const std::optional<int> v = ParseSaveInt(e.child_value())) {
                out.push_back(*v);
            }
        }
    };
    list("oc", "ob_", b.objects);
    list("pc", "pr_", b.product);
    list("fc", "fo_", b.food);
}

// Each count is taken from the same vector as the entries that follow, which is what lets ReadSlot
// tell a short list from a complete one.
void WriteSlot(pugi::xml_node node, const ClassBuildBuisnes& b) {
    SaveWriter(node)
        .Bool("st", b.start)
        .Int("ty", b.type)
        .Bool("tr", b.trader)
        .Bool("pr", b.provider)
        .Int("wc", b.workers_count)
        .Int("ac", b.animals_count)
        .Int("oc", Size(b.objects.size()))
        .Int("pc", Size(b.product.size()))
        .Int("fc", Size(b.food.size()));
    // Entries are numbered from 0 without gaps, directly under the slot's node.
    const auto list = [&](const char* prefix, const std::vector<int>& values) {
        for (int k = 0; k < Size(values.size()); ++k) {
            node.append_child(Num(prefix, k).c_str()).text().set(values[static_cast<std::size_t>(k)]);
        }
    };
    list("ob_", b.objects);
    list("pr_", b.product);
    list("fo_", b.food);
}

// Flags are only raised here, not lowered, and list entries are appended, so whatever b held
// before shows through; GetLoadBusiness passes newly made slots. With above_zero any positive
// number sets a flag, otherwise only 1 does: a stored 2 counts as set for GetLoadBusiness but not
// for LoadBusiness.
void ReadSlotKeys(ClassBuildBuisnes& b, const engine::Settings& s, int slot, const std::string& part,
                  bool above_zero) {
    const auto get = [&](const std::string& name) { return s.get_int(SlotKey(slot, name + part)); };
    const auto flag = [&](const std::string& name, bool& out) {
        const int v = get(name);
        if (above_zero ? v > 0 : v == 1) {
            out = true;
        }
    };
    flag("bs", b.start);
    flag("bt", b.trader);
    flag("bpr", b.provider);
    b.type = get("b");
    b.workers_count = get("bw");
    b.animals_count = get("ba");
    // The stored count alone decides how many entry keys are read; zero or a negative count adds
    // nothing. The k-th entry's key is the entry name, the index part, an underscore and k.
    const auto list = [&](const char* count, const char* entry, std::vector<int>& out) {
        const int n = get(count);
        for (int k = 0; k < n; ++k) {
            out.push_back(s.get_int(SlotKey(slot, entry + part + "_" + std::to_string(k))));
        }
    };
    list("boc", "bo", b.objects);
    list("bpc", "bp", b.product);
    list("bfc", "bf", b.food);
}

// Must stay in step with ReadSlotKeys, name for name. Flags go out as exactly 1 or 0, which
// satisfies both of its flag tests.
void WriteSlotKeys(const ClassBuildBuisnes& b, engine::Settings& s, int slot, const std::string& part) {
    const auto put = [&](const std::string& name, int v) { s.set_int(SlotKey(slot, name + part), v); };
    put("bs", b.start ? 1 : 0);
    put("bt", b.trader ? 1 : 0);
    put("bpr", b.provider ? 1 : 0);
    put("b", b.type);
    put("bw", b.workers_count);
    put("ba", b.animals_count);
    // Entry keys beyond the new length are not removed, but the count hides them: when a list
    // shrinks from 4 to 2, keys _2 and _3 may remain and the reader stops after _1.
    const auto list = [&](const char* count, const char* entry, const std::vector<int>& values) {
        put(count, Size(values.size()));
        for (int k = 0; k < Size(values.size()); ++k) {
            s.set_int(SlotKey(slot, entry + part + "_" + std::to_string(k)),
                      values[static_cast<std::size_t>(k)]);
        }
    };
    list("boc", "bo", b.objects);
    list("bpc", "bp", b.product);
    list("bfc", "bf", b.food);
}

// A building covered by the file: position j of the kind-1 list of clan `c`, with its
// map component; nullptr (and a log line) when the building has none.
struct Covered {
    int clan = 0;  // the clan's index
    int j = 0;
    // Index into global_unit; a negative value means that the lookup found no map unit, and build
    // then stays null.
    int flat = -1;
    // Borrowed from the map unit's script_build; the list that holds it lives no longer than one
    // save or load call.
    sc_global_build* build = nullptr;
};

// Entries without a map component are returned as well, so a caller has to test build before using
// it. The triple-to-flat map is built once per call and serves all the clans.
std::vector<Covered> CoveredBuildings(sc_info& info, const char* where) {
    std::vector<Covered> out;
    const std::map<Triple, int> flat = FlatByTriple(info);
    for (ClassClan* c : AllClans(info, where)) {
        // The buildings are in list 1, so a clan with fewer than two lists has none to offer, and
        // indexing it below would run past the end.
        if (c->global_unit.size() < 2) {
            continue;
        }
        for (int j = 0; j < Size(c->global_unit[1].global_unit.size()); ++j) {
            Covered b{c->index, j, FlatIndex(flat, c->index, 1, j), nullptr};
            if (b.flat >= 0) {
                b.build = info.global_unit[static_cast<std::size_t>(b.flat)].script_build.get();
            }
            if (!b.build) {
                engine::log(std::string(where) + ": building " + std::to_string(j) + " of clan " +
                            std::to_string(c->index) + " has no map object; skipped");
            }
            out.push_back(b);
        }
    }
    return out;
}

// The range is tested before the cast, so that a number outside the enumeration cannot become a
// status. A stored 3 or -1 is logged and the building keeps the status it had.
void SetStatus(sc_global_build& b, int status, const std::string& where) {
    if (status >= 0 && status <= 2) {
        b.status = static_cast<EnumBuildStatus>(status);
    } else {
        engine::log(where + ": building status " + std::to_string(status) + " does not exist; kept");
    }
}

}  // namespace

// The building list is made first and serves both formats. The key branch reports success once its
// values are set, while the file branch returns the result of the write, which Save uses to decide
// whether to commit.
bool sc_info::SaveBusiness() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveBusiness");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kBusinessPrefix, slot);
    const std::vector<Covered> buildings = CoveredBuildings(*this, "sc_info.SaveBusiness");
    if (WritesToKeys(folder, name, load_old_type)) {
        engine::Settings& s = engine().settings();
        for (const Covered& c : buildings) {
            if (!c.build) {
                continue;
            }
            const sc_global_build& b = *c.build;
            // Only slots that exist are written as keys, at most five. A building with three slots
            // gets keys for 0 to 2 here, while the file branch also writes b_3 and b_4 from
            // default slots.
            for (int i = 0; i < kSlots && i < Size(b.create_buisness.size()); ++i) {
                WriteSlotKeys(b.create_buisness[static_cast<std::size_t>(i)], s, slot, Part(c.clan, c.j, i));
            }
            for (int k = 0; k < Size(b.old_buisness.size()); ++k) {
                s.set_int(SlotKey(slot, "bl" + Part(c.clan, c.j, k)),
                          b.old_buisness[static_cast<std::size_t>(k)] ? 1 : 0);
            }
            const std::string key = "c" + std::to_string(c.clan) + "b" + std::to_string(c.j);
            s.set_int(SlotKey(slot, key + "ss"), static_cast<int>(b.status));
            s.set_int(SlotKey(slot, key + "sc"), b.siege.clan);
            s.set_int(SlotKey(slot, key + "su"), b.siege.unit);
            // Progress is kept as a whole number, so the fraction is lost: 37.8 comes back as 37.0
            // on the next load.
            s.set_int(SlotKey(slot, key + "sp"), TruncateToInt(b.siege.process));
        }
        return true;
    }
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    // Every clan gets its element before the buildings are written, even one without buildings.
    // The loop below relies on this: the map's [] would make an empty node for an unknown clan,
    // and pugixml appends nothing to an empty node.
    std::map<int, pugi::xml_node> clans;
    for (ClassClan* c : AllClans(*this, "sc_info.SaveBusiness")) {
        clans[c->index] = root.append_child(Num("clb_", c->index).c_str());
    }
    for (const Covered& c : buildings) {
        if (!c.build) {
            continue;
        }
        const sc_global_build& b = *c.build;
        pugi::xml_node u = clans[c.clan].append_child(Num("u_", c.j).c_str());
        // The file holds all five slots whatever the building has, since LoadBusiness logs an
        // absent slot as missing.
        for (int i = 0; i < kSlots; ++i) {
            WriteSlot(u.append_child(Num("b_", i).c_str()),
                      i < Size(b.create_buisness.size()) ? b.create_buisness[static_cast<std::size_t>(i)]
                                                         : ClassBuildBuisnes{});
        }
        // The prefix "ob_" is also used for the objects inside a slot; the two do not clash
        // because these sit one level higher, directly under the building.
        for (int k = 0; k < Size(b.old_buisness.size()); ++k) {
            u.append_child(Num("ob_", k).c_str())
                .text()
                .set(b.old_buisness[static_cast<std::size_t>(k)] ? "true" : "false");
        }
        SaveWriter(u)
            .Int("st", static_cast<int>(b.status))
            .Int("sc", b.siege.clan)
            .Int("su", b.siege.unit)
            .FloatAsInt("sp", b.siege.process);
    }
    return folder.Write(name, doc);
}

// Restores state into components that must already exist, which is why CreateGlobalUnits calls it
// after LoadUnits and CreateUnits. A building without a component is skipped.
void sc_info::LoadBusiness() {
    const int slot = CheckedSlot(save_index, "sc_info.LoadBusiness");
    engine::Settings& s = engine().settings();
    const SaveChoice choice = ChooseSlotSource(s, SlotFolder(*this), kBusinessPrefix, slot, load_old_type);
    // With neither source chosen the buildings stay untouched, and not even their slot lists are
    // resized.
    if (choice.source == SaveSource::Defaults) {
        return;
    }
    const std::string name = SlotFileName(kBusinessPrefix, slot);
    for (const Covered& c : CoveredBuildings(*this, "sc_info.LoadBusiness")) {
        if (!c.build) {
            continue;
        }
        sc_global_build& b = *c.build;
        // Both branches index slots 0 to 4 without a further check, so the list gets its full
        // length first.
        b.create_buisness.resize(kSlots);
        const std::string where =
            name + ": building " + std::to_string(c.j) + " of clan " + std::to_string(c.clan);
        if (choice.source == SaveSource::Keys) {
            for (int i = 0; i < kSlots; ++i) {
                ReadSlotKeys(b.create_buisness[static_cast<std::size_t>(i)], s, slot, Part(c.clan, c.j, i),
                             false);
                business_kit::CheckSlot(*this, b.create_buisness[static_cast<std::size_t>(i)],
                                        where + ": slot " + std::to_string(i));
            }
            // The vector's own length decides how many flags are looked up; the save holds no
            // count for them.
            for (int k = 0; k < Size(b.old_buisness.size()); ++k) {
                if (s.get_int(SlotKey(slot, "bl" + Part(c.clan, c.j, k))) == 1) {
                    b.old_buisness[static_cast<std::size_t>(k)] = true;
                }
            }
            const std::string key = "c" + std::to_string(c.clan) + "b" + std::to_string(c.j);
            SetStatus(b, s.get_int(SlotKey(slot, key + "ss")), where);
            b.siege.clan = s.get_int(SlotKey(slot, key + "sc"));
            b.siege.unit = s.get_int(SlotKey(slot, key + "su"));
            b.siege.process = static_cast<float>(s.get_int(SlotKey(slot, key + "sp")));
        } else {
            // pugixml returns an empty node for a child of an empty node, so the single test of u
            // covers a missing clan as well as a missing building.
            const pugi::xml_node clb = choice.file.root().child(Num("clb_", c.clan).c_str());
            const pugi::xml_node u = clb.child(Num("u_", c.j).c_str());
            if (!u) {
                continue;  // the building stays as created
            }
            for (int i = 0; i < kSlots; ++i) {
                const pugi::xml_node slot_node = u.child(Num("b_", i).c_str());
                ClassBuildBuisnes& target = b.create_buisness[static_cast<std::size_t>(i)];
                if (!slot_node) {
                    engine::log(where + ": business slot " + std::to_string(i) +
                                " is missing; it stays empty");
                    continue;
                }
                ReadSlot(target, slot_node, where + ": " + Num("b_", i));
                business_kit::CheckSlot(*this, target, where + ": " + Num("b_", i));
            }
            // Here the number in the element name is the position in the vector, so a gap leaves
            // its own flag alone and does not shift the others. Asking for no more than the
            // vector's size keeps k in range.
            for (const auto& [k, e] : NumberedChildren(u, "ob_", Size(b.old_buisness.size()))) {
                if (const std::optional<bool> v = ParseSaveBool(e.child_value())) {
                    b.old_buisness[static_cast<std::size_t>(k)] = *v;
                }
            }
            const SaveReader r(u, where);
            // The status goes through a local value so that SetStatus can check it; if "st" cannot
            // be read, the present status stays.
            if (int v = 0; r.Int("st", v)) {
                SetStatus(b, v, where);
            }
            r.Int("sc", b.siege.clan);
            r.Int("su", b.siege.unit);
            r.FloatAsInt("sp", b.siege.process);
        }
        // The besieger is a flat map-unit index, read also while the building is attacked:
        // a siege by nobody lapses.
        if (!InRange(global_unit, b.siege.unit)) {
            engine::log(where + ": the besieger " + std::to_string(b.siege.unit) +
                        " is no map unit; the siege is dropped");
            b.status = EnumBuildStatus::Normal;
            b.siege = ClassBuildSiege{};
        } else if (b.status == EnumBuildStatus::Siege) {
            // Siege speed is in neither format and is worked out again from the besieger's
            // engineering: 0 gives 1.0, 25 gives 1.5 and 100 gives 3.0. The range test above has
            // to come first, because the besieger's index is used here.
            b.siege.speed =
                static_cast<float>(global_unit[static_cast<std::size_t>(b.siege.unit)].engineering) / 50.0f +
                1.0f;
        }
    }
}

// Reads the save directly, so it needs no map component; status, siege and purchased flags are
// left out. The result always has five slots, and those that cannot be found keep their default
// values.
std::vector<ClassBuildBuisnes> sc_info::GetLoadBusiness(int _clan, int _index) {
    std::vector<ClassBuildBuisnes> out(kSlots);
    const int slot = CheckedSlot(save_index, "sc_info.GetLoadBusiness");
    const SaveRead read = SlotFolder(*this).Read(SlotFileName(kBusinessPrefix, slot));
    if (!read.loaded()) {
        // A damaged file yields default slots at once. Only when the file is not loaded for
        // another reason are the keys consulted, so old keys do not stand in for a file that is
        // there but unreadable.
        if (read.state == SaveFileState::Damaged) {
            return out;
        }
        const engine::Settings& s = engine().settings();
        for (int i = 0; i < kSlots; ++i) {
            ReadSlotKeys(out[static_cast<std::size_t>(i)], s, slot, Part(_clan, _index, i), true);
            business_kit::CheckSlot(*this, out[static_cast<std::size_t>(i)], "sc_info.GetLoadBusiness");
        }
        return out;
    }
    const pugi::xml_node u = read.root().child(Num("clb_", _clan).c_str()).child(Num("u_", _index).c_str());
    if (!u) {
        return out;
    }
    const std::string where = SlotFileName(kBusinessPrefix, slot) + ": building " + std::to_string(_index) +
                              " of clan " + std::to_string(_clan);
    for (int i = 0; i < kSlots; ++i) {
        // An absent slot is passed over without a log line, unlike in LoadBusiness.
        if (const pugi::xml_node b = u.child(Num("b_", i).c_str())) {
            ReadSlot(out[static_cast<std::size_t>(i)], b, where + ": " + Num("b_", i));
            business_kit::CheckSlot(*this, out[static_cast<std::size_t>(i)], where + ": " + Num("b_", i));
        }
    }
    return out;
}
