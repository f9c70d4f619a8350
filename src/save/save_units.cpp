// Campaign data component: the slot's map units file ("SUNITS" + slot + ".xml") with
// every army and building of the map (owner, title, squad, castle defences, defeat,
// dialogue memory, position and soldier groups), or the older keys that held the same.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"
#include "save/save_world.h"

using namespace save_world;

namespace {

// Moves the state of the map's armies and buildings between memory and one slot, stored either as
// an XML file or as flat settings keys. LoadUnits prepares the catalogue values, then fills a
// record from the file, the keys or NewCampaignRecord, and links the list at the end. Both stored
// forms pass through RecordReader, whose calls must run as BeginGroups, Group, EndGroups.
// SaveUnits writes the full state, while SaveFihtUnits changes just the groups and the start of
// defeat inside an existing save. Readers and writers must agree on element, attribute and key
// names.
constexpr std::string_view kUnitsPrefix = "SUNITS";
constexpr int kBanditClan = 15;
constexpr int kDialogParams = 6;  // EnumDialogParam

bool IsUnitType(const sc_info& info, int clan, int type) {
    // The clan is tested first because the second test indexes the clan list with it.
    return InRange(info.clan, clan) && InRange(info.clan[static_cast<std::size_t>(clan)].units, type);
}

// Where the map object of map unit `i` stands; the origin without one.
engine::Vec3 Position(sc_info& info, const ClassGlobalMapUnit& r, int i) {
    if (sc_global_unit* u = r.script_unit.get()) {
        return u->object().transform().position();
    }
    // SaveUnits passes -1 for a record that is not registered on the map; the range test turns
    // that into the origin instead of a bad index.
    if (InRange(info.global_unit_transform, i)) {
        if (engine::GameObject* o = info.global_unit_transform[static_cast<std::size_t>(i)].get()) {
            return o->transform().position();
        }
    }
    return {0, 0, 0};
}

// Everything a record takes from a save goes through this, so every index is checked.
class RecordReader {
public:
    RecordReader(sc_info& info, ClassGlobalMapUnit& r, std::string where)
        : info_(info), r_(r), where_(std::move(where)) {}

    void Clan(int clan) {
        if (InRange(info_.clan, clan)) {
            r_.clan = clan;
        } else {
            Log("owner clan " + std::to_string(clan) + " does not exist; " + std::to_string(r_.clan) +
                " kept");
        }
    }
    void King(int king) {
        if (king >= 0 && king <= 2) {
            r_.king = king;
        } else {
            Log("title " + std::to_string(king) + " does not exist; " + std::to_string(r_.king) + " kept");
        }
    }
    // An unusable index becomes -1, meaning none, whereas a bad owner or title leaves the record's
    // present value in place.
    void StartLoss(int v) { r_.start_loss = CheckedMapUnit(info_, v, where_, "the start of defeat"); }
    void IgnoreUnit(int v) { r_.ignore_unit = CheckedMapUnit(info_, v, where_, "the army left alone"); }

    // Must come before the first Group call: groups already in the record would otherwise stay in
    // front of the stored ones, and a commander remembered from an earlier pass would make the
    // next one look like a second.
    void BeginGroups() {
        r_.unit.clear();  // the save holds the whole list
        had_lord_ = false;
    }
    // `lord` none: the unit type's character flag decides.
    void Group(int clan, int type, int count, std::optional<int> alive, int experience,
               std::optional<bool> lord, const std::string& what) {
        // Comes before everything else because GetClanUnit is called below with the same clan and
        // type. One unknown group costs that group alone; the caller goes on with the next.
        if (!IsUnitType(info_, clan, type)) {
            Log(what + " names unit type " + std::to_string(type) + " of clan " + std::to_string(clan) +
                ", which does not exist; the group is dropped");
            return;
        }
        ClassGlobalTypeUnit g;
        g.clan = clan;
        g.type = type;
        g.count = ClampStored(count, 0, kMaxStoredCount, where_ + ": " + what, "soldier count");
        // The soldier count is limited first because it is the upper bound here. A group stored
        // without a fit count is taken as fully fit: count 40 and no fit count give 40.
        g.count_alive =
            ClampStored(alive.value_or(g.count), 0, g.count, where_ + ": " + what, "fit soldier count");
        g.experience = ClampStored(experience, 0, kMaxStoredExperience, where_ + ": " + what, "experience");
        g.lord = lord.value_or(info_.GetClanUnit(clan, type).character);
        // Records of another type skip this block and keep their groups as stored, lord mark
        // included.
        if (r_.type == 0) {
            // The commander is catalogue data: its own record takes the stored group's
            // place. A named character is one person: a group of the commander's own
            // character is the commander even when it was stored unmarked, and an army
            // holds one commander only.
            const bool same_person = g.clan == r_.commander.clan && g.type == r_.commander.type &&
                                     info_.GetClanUnit(clan, type).character;
            const bool commander = g.lord || same_person;
            if (commander && had_lord_) {
                Log(what + " is a second commander; dropped");
                return;
            }
            if (commander) {
                // The stored soldier count, fit count and experience of this group are not used;
                // those of the commander record are, so that record must be complete before
                // reading starts.
                r_.unit.push_back(r_.commander);
                had_lord_ = true;
                return;
            }
        }
        r_.unit.push_back(g);
    }
    // Looks at the attack flag, so both readers set it from the save before they get here. With
    // the old value still in place, an army stored as disbanded could be given a commander again.
    void EndGroups() {
        // A disbanded army has no groups and gets no commander back.
        if (r_.type == 0 && !had_lord_ && r_.attack) {
            info_.CreateLord(r_);
        }
    }

    void Log(const std::string& line) const { engine::log(where_ + ": " + line); }

private:
    sc_info& info_;
    // A reference, so the reader writes straight into the caller's record and must not outlive it.
    ClassGlobalMapUnit& r_;
    std::string where_;
    // True once this pass has put the commander into the list; Group uses it to refuse a second
    // one and EndGroups to see whether one is still owed.
    bool had_lord_ = false;
};

void ReadRecordFile(sc_info& info, ClassGlobalMapUnit& r, pugi::xml_node u, const std::string& where) {
    RecordReader in(info, r, where);
    const SaveReader a(u, where);
    // The value goes to a local first and reaches the record through the reader's check, so an
    // attribute that cannot be read leaves the owner as it was.
    if (int v = 0; a.Int("cl", v, true)) {
        in.Clan(v);
    }
    if (int v = 0; a.Int("ki", v, true)) {
        in.King(v);
    }
    int groups = 0;
    a.Int("co", groups, true);
    a.Int("re", r.recruit, true);
    a.Int("sq", r.squad, true);
    a.Int("ga", r.gate, true);
    a.Int("gw", r.gate_weapon, true);
    if (int v = 0; a.Int("sl", v, true)) {
        in.StartLoss(v);
    }
    if (int v = 0; a.Int("iu", v)) {
        in.IgnoreUnit(v);
    }
    // The record's own list decides how many entries are read, not the file: a list of six asks
    // for d0 to d5, an empty one for none. LoadUnits therefore sizes the list before it calls
    // this.
    for (int d = 0; d < Size(r.dialog.size()); ++d) {
        a.Int(Num("d", d).c_str(), r.dialog[static_cast<std::size_t>(d)]);
    }
    // Older files lack it: every record they hold is on the map.
    if (int v = 0; a.Int("at", v)) {
        r.attack = v != 0;
    }
    in.BeginGroups();
    // The stored count bounds the element numbers. With "co" at 4 and s_0, s_1, s_3 and s_6
    // present, three groups are found, s_6 is ignored and one group is logged as missing. The map
    // also hands the groups over in number order, so the army keeps its order.
    const auto found = NumberedChildren(u, "s_", groups);
    if (Size(found.size()) < groups) {
        in.Log(std::to_string(groups - Size(found.size())) + " of " + std::to_string(groups) +
               " soldier groups are missing");
    }
    for (const auto& [k, s] : found) {
        const std::string what = where + ": " + s.name();
        const SaveReader g(s, what);
        int clan = 0, type = 0, count = 0, experience = 0;
        // These four values have no substitute, so a group that lacks one is skipped; the fit
        // count and the lord mark below may be absent.
        if (!g.Int("cl", clan, true) || !g.Int("ty", type, true) || !g.Int("co", count, true) ||
            !g.Int("ex", experience, true)) {
            continue;
        }
        std::optional<int> alive;
        if (int v = 0; g.Int("al", v)) {
            alive = v;
        }
        // Stays empty when the attribute is absent, which is different from false: empty lets
        // Group ask the unit type's character flag, while a stored 0 overrides that flag.
        std::optional<bool> lord;
        if (int v = 0; g.Int("l", v)) {
            lord = v == 1;
        }
        in.Group(clan, type, count, alive, experience, lord, s.name());
    }
    in.EndGroups();
    // Bounded by the record's tower slots, so surplus elements in the file are ignored and a slot
    // without an element keeps its value.
    for (const auto& [m, t] : NumberedChildren(u, "t_", Size(r.tower.size()))) {
        if (const std::optional<int> v = ParseSaveInt(t.child_value())) {
            r.tower[static_cast<std::size_t>(m)] = *v;
        } else {
            in.Log(std::string(t.name()) + " = \"" + t.child_value() + "\" is no integer; the slot is kept");
        }
    }
}

void ReadRecordKeys(sc_info& info, ClassGlobalMapUnit& r, const engine::Settings& s, int slot,
                    const std::string& triple) {
    // Keys join a short name and the identity: "uc" for unit 2_0_1 becomes "uc2_0_1" before
    // SlotKey adds the slot. Dialogue keys put the entry last, as in "gu2_0_1d0", and group keys
    // append the group number, as in "sc2_0_1_0".
    const auto key = [&](const std::string& name) { return SlotKey(slot, name + triple); };
    const auto get = [&](const std::string& name) { return s.get_int(key(name)); };
    RecordReader in(info, r, "settings of slot " + std::to_string(slot) + ", map unit " + triple);
    in.Clan(get("uc"));
    in.King(get("uk"));
    r.recruit = get("ur");
    r.squad = get("us");
    in.StartLoss(get("usl"));
    in.IgnoreUnit(get("uiu"));
    for (int d = 0; d < Size(r.dialog.size()); ++d) {
        r.dialog[static_cast<std::size_t>(d)] = s.get_int(SlotKey(slot, "gu" + triple + Num("d", d)));
    }
    // Read through KeyInt because the key may be absent; the flag then keeps the value the record
    // already has, where a plain read could not tell absence from zero.
    if (const std::optional<int> at = KeyInt(s, key("uat"))) {
        r.attack = *at != 0;
    }
    in.BeginGroups();
    const int groups = get("ul");
    for (int b = 0; b < groups; ++b) {
        const auto group = [&](const char* name) {
            return SlotKey(slot, name + triple + "_" + std::to_string(b));
        };
        std::optional<int> alive = KeyInt(s, group("sal"));
        std::optional<bool> lord;
        if (const auto v = KeyInt(s, group("slo"))) {
            lord = *v == 1;
        }
        // Mind the short names: among the keys "sl" is a group's soldier count and "usl" the start
        // of defeat, while in the file "sl" is the start of defeat and "co" the count.
        in.Group(s.get_int(group("sc")), s.get_int(group("st")), s.get_int(group("sl")), alive,
                 s.get_int(group("se")), lord, group("sc"));
    }
    in.EndGroups();
    // The keys hold gate and tower values for records of nonzero type only, and WriteRecordKeys
    // has the same condition. The file form stores them whatever the type.
    if (r.type != 0) {
        r.gate = get("ug");
        r.gate_weapon = get("ugw");
        for (int m = 0; m < Size(r.tower.size()); ++m) {
            r.tower[static_cast<std::size_t>(m)] =
                s.get_int(SlotKey(slot, "ut" + triple + "_" + std::to_string(m)));
        }
    }
}

// These six attribute names are used again in ReadRecordFile and SaveFihtUnits; a renamed or added
// one has to change in all three places.
void WriteGroup(pugi::xml_node s, const ClassGlobalTypeUnit& g) {
    SaveWriter(s)
        .Int("cl", g.clan)
        .Int("ty", g.type)
        .Int("co", g.count)
        .Int("al", g.count_alive)
        .Int("ex", g.experience)
        .Int("l", g.lord ? 1 : 0);
}

void WriteRecordFile(pugi::xml_node u, const ClassGlobalMapUnit& r, engine::Vec3 p) {
    SaveWriter w(u);
    // ReadRecordFile does not look at the position; SavedPositions reads it separately and wants
    // all three attributes.
    w.Float("x", p.x).Float("y", p.y).Float("z", p.z);
    w.Int("cl", r.clan)
        .Int("ki", r.king)
        .Int("co", Size(r.unit.size()))
        .Int("re", r.recruit)
        .Int("sq", r.squad);
    w.Int("ga", r.gate).Int("gw", r.gate_weapon).Int("sl", r.start_loss).Int("iu", r.ignore_unit);
    for (int d = 0; d < Size(r.dialog.size()); ++d) {
        w.Int(Num("d", d).c_str(), r.dialog[static_cast<std::size_t>(d)]);
    }
    w.Int("at", r.attack ? 1 : 0);
    for (int a = 0; a < Size(r.unit.size()); ++a) {
        WriteGroup(u.append_child(Num("s_", a).c_str()), r.unit[static_cast<std::size_t>(a)]);
    }
    for (int m = 0; m < Size(r.tower.size()); ++m) {
        u.append_child(Num("t_", m).c_str()).text().set(r.tower[static_cast<std::size_t>(m)]);
    }
}

// Shared by the full save and the battle save, so both leave the same six keys for a group.
void WriteGroupKeys(engine::Settings& s, int slot, const std::string& triple, int b,
                    const ClassGlobalTypeUnit& g) {
    const auto put = [&](const char* name, int v) {
        s.set_int(SlotKey(slot, name + triple + "_" + std::to_string(b)), v);
    };
    put("sc", g.clan);
    put("st", g.type);
    put("sl", g.count);
    put("sal", g.count_alive);
    put("se", g.experience);
    put("slo", g.lord ? 1 : 0);
}

void WriteRecordKeys(sc_info& info, engine::Settings& s, int slot, const ClassGlobalMapUnit& r, int i) {
    const std::string triple = TripleText(r);
    const auto put = [&](const std::string& name, int v) { s.set_int(SlotKey(slot, name + triple), v); };
    const engine::Vec3 p = Position(info, r, i);
    // SavedPositions tests for "ux" alone and then reads all three, so the coordinates have to be
    // written together.
    s.set_float(SlotKey(slot, "ux" + triple), p.x);
    s.set_float(SlotKey(slot, "uy" + triple), p.y);
    s.set_float(SlotKey(slot, "uz" + triple), p.z);
    // LoadUnits takes this key as the sign that the slot holds the unit at all; without it the
    // unit would start as in a new campaign.
    put("uc", r.clan);
    put("uk", r.king);
    // Writing does not remove group keys left by a longer list. If an army shrinks from five
    // groups to three, the keys of groups 3 and 4 remain, and this count of 3 is what keeps the
    // reader from them.
    put("ul", Size(r.unit.size()));
    put("ur", r.recruit);
    put("us", r.squad);
    put("usl", r.start_loss);
    put("uiu", r.ignore_unit);
    put("uat", r.attack ? 1 : 0);
    for (int d = 0; d < Size(r.dialog.size()); ++d) {
        s.set_int(SlotKey(slot, "gu" + triple + Num("d", d)), r.dialog[static_cast<std::size_t>(d)]);
    }
    for (int b = 0; b < Size(r.unit.size()); ++b) {
        WriteGroupKeys(s, slot, triple, b, r.unit[static_cast<std::size_t>(b)]);
    }
    if (r.type != 0) {
        put("ug", r.gate);
        put("ugw", r.gate_weapon);
        for (int m = 0; m < Size(r.tower.size()); ++m) {
            s.set_int(SlotKey(slot, "ut" + triple + "_" + std::to_string(m)),
                      r.tower[static_cast<std::size_t>(m)]);
        }
    }
}

// The root of the slot's map units file, decoded whatever the slot's flag; none when
// the file is missing or empty, does not decode, or the older keys are in use.
SaveRead ReadUnitsFile(sc_info& info, int slot) {
    if (info.load_old_type) {
        // An empty result that is not loaded; callers then turn to the keys, since they hold back
        // from those only for a damaged file.
        return SaveRead{};
    }
    return SlotFolder(info).Read(SlotFileName(kUnitsPrefix, slot));
}

}  // namespace

namespace save_world {

std::vector<std::optional<engine::Vec3>> SavedPositions(sc_info& info) {
    // One entry per flat record, in the same order, so the result can be indexed like global_unit;
    // an entry left empty means no stored position.
    std::vector<std::optional<engine::Vec3>> out(info.global_unit.size());
    const int slot = CheckedSlot(info.save_index, "sc_info.CreateUnits");
    const engine::Settings& s = info.engine().settings();
    if (s.get_int(SlotKey(slot, "save")) != 1) {
        return out;
    }
    const SaveRead read = ReadUnitsFile(info, slot);
    const std::string name = SlotFileName(kUnitsPrefix, slot);
    for (int i = 0; i < Size(info.global_unit.size()); ++i) {
        const ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(i)];
        // Whether a document loaded is asked before the state, so one that did load is used
        // whatever its state. With a damaged file and no document, the keys are not consulted and
        // the entries stay empty.
        if (read.loaded()) {
            // The path uses the unit's identity, not its present owner, so a captured unit is
            // still found under the clan it was listed with. A missing step yields a null node, on
            // which further child() calls are harmless in pugixml.
            const pugi::xml_node u = read.root()
                                         .child(Num("cl_", r.index_clan).c_str())
                                         .child(Num("ut_", r.index_type).c_str())
                                         .child(Num("u_", r.index_unit).c_str());
            engine::Vec3 p{0, 0, 0};
            const SaveReader a(u, name + ": map unit " + TripleText(r));
            // The position is handed out only when all three coordinates were read; a partial one
            // would mix stored values with zeros.
            if (u && a.Float("x", p.x, true) && a.Float("y", p.y, true) && a.Float("z", p.z, true)) {
                out[static_cast<std::size_t>(i)] = p;
            }
        } else if (read.state != SaveFileState::Damaged) {
            const std::string triple = TripleText(r);
            if (s.has_key(SlotKey(slot, "ux" + triple))) {
                out[static_cast<std::size_t>(i)] = engine::Vec3{s.get_float(SlotKey(slot, "ux" + triple)),
                                                                s.get_float(SlotKey(slot, "uy" + triple)),
                                                                s.get_float(SlotKey(slot, "uz" + triple))};
            }
        }
    }
    return out;
}

}  // namespace save_world

void sc_info::CreateLord(ClassGlobalMapUnit& army) {
    // Puts a copy of the commander at the front and does not look for one already there; EndGroups
    // makes that test before calling.
    army.unit.insert(army.unit.begin(), army.commander);
}

void sc_info::LoadUnits() {
    const int slot = CheckedSlot(save_index, "sc_info.LoadUnits");
    const engine::Settings& s = engine().settings();
    const SaveRead read = ReadUnitsFile(*this, slot);
    const bool saved = s.get_int(SlotKey(slot, "save")) == 1;
    const std::string name = SlotFileName(kUnitsPrefix, slot);
    if (saved && read.state == SaveFileState::Damaged && !read.loaded()) {
        engine::log(name + ": does not decode; every map unit takes its new-campaign state");
    }

    // Catalogue values that every start derives afresh.
    for (int i = 0; i < Size(global_unit.size()); ++i) {
        ClassGlobalMapUnit& r = global_unit[static_cast<std::size_t>(i)];
        r.index = i;
        const float scale = static_cast<float>(current_mod.army_scale) / 100.0f;
        // Scales in place and cuts off the fraction: at 50 percent, 15 becomes 7. A second pass
        // over the same records would scale the result again, so this relies on values fresh from
        // the catalogue.
        r.max_units = static_cast<int>(scale * static_cast<float>(r.max_units));
        r.min_units = static_cast<int>(scale * static_cast<float>(r.min_units));
        // Zero counts as not set. This has to run before the save is read, because the reader may
        // replace the owner and the original one would be lost.
        if (r.old_clan == 0) {
            r.old_clan = r.clan;
        }
        if (r.type == 0) {
            r.commander.lord = true;  // whatever the catalogue says: the reader knows it by this mark
        }
        if (r.type == 0 && r.old_clan == kBanditClan) {
            // Gives the list its length and clears it; the readers below fill as many entries as
            // they find here.
            r.dialog.assign(kDialogParams, 0);
        }
    }

    const std::map<Triple, int> flat = FlatByTriple(*this);
    const std::vector<ClassClan*> clans = AllClans(*this, "sc_info.LoadUnits");
    // Two numbers for one clan: its position p goes to NewCampaignRecord, while its index names
    // the elements and keys.
    for (int p = 0; p < Size(clans.size()); ++p) {
        const ClassClan& c = *clans[static_cast<std::size_t>(p)];
        const pugi::xml_node cl = read.root().child(Num("cl_", c.index).c_str());
        for (int j = 0; j < Size(c.global_unit.size()); ++j) {
            const pugi::xml_node ut = cl.child(Num("ut_", j).c_str());
            for (int k = 0; k < Size(c.global_unit[static_cast<std::size_t>(j)].global_unit.size()); ++k) {
                // The clan's lists supply the identities, but the record that gets filled is the
                // one in the flat list.
                const int i = FlatIndex(flat, c.index, j, k);
                if (i < 0) {
                    engine::log("sc_info.LoadUnits: map unit " + TripleText(c.index, j, k) +
                                " is not registered on the map; skipped");
                    continue;
                }
                ClassGlobalMapUnit& r = global_unit[static_cast<std::size_t>(i)];
                // The source is chosen for the whole slot: once the file has loaded, a unit
                // missing from it does not fall back to the keys but starts as in a new campaign.
                if (saved && read.loaded()) {
                    if (const pugi::xml_node u = ut.child(Num("u_", k).c_str())) {
                        ReadRecordFile(*this, r, u, name + ": map unit " + TripleText(c.index, j, k));
                        continue;
                    }
                } else if (saved && read.state != SaveFileState::Damaged) {
                    const std::string triple = TripleText(c.index, j, k);
                    if (s.has_key(SlotKey(slot, "uc" + triple))) {
                        ReadRecordKeys(*this, r, s, slot, triple);
                        continue;
                    }
                }
                // Reached when the slot is not saved, the file is damaged, or the chosen source
                // has no entry for this unit; the successful reads above leave through continue.
                NewCampaignRecord(*this, r, p);
            }
        }
    }
    // Runs after the loop because owners and soldier groups must be final before the clans' unit
    // lists are linked.
    LinkUnits(*this);
}

bool sc_info::SaveUnits() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveUnits");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kUnitsPrefix, slot);
    if (WritesToKeys(folder, name, load_old_type)) {
        engine::Settings& s = engine().settings();
        // The key form covers the flat list, whereas the file form below walks the clans' own
        // lists and so includes units that are off the map.
        for (int i = 0; i < Size(global_unit.size()); ++i) {
            WriteRecordKeys(*this, s, slot, global_unit[static_cast<std::size_t>(i)], i);
        }
        return true;
    }
    const std::map<Triple, int> flat = FlatByTriple(*this);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    for (ClassClan* c : AllClans(*this, "sc_info.SaveUnits")) {
        pugi::xml_node cl = root.append_child(Num("cl_", c->index).c_str());
        for (int j = 0; j < Size(c->global_unit.size()); ++j) {
            pugi::xml_node ut = cl.append_child(Num("ut_", j).c_str());
            const std::vector<ClassGlobalMapUnit>& list =
                c->global_unit[static_cast<std::size_t>(j)].global_unit;
            for (int k = 0; k < Size(list.size()); ++k) {
                const int i = FlatIndex(flat, c->index, j, k);
                // Off the map (nothing registered) the clan's own record is the one there is.
                const ClassGlobalMapUnit& r =
                    i >= 0 ? global_unit[static_cast<std::size_t>(i)] : list[static_cast<std::size_t>(k)];
                // For an unregistered unit i is -1 here, so its position comes from its script
                // unit or is the origin.
                WriteRecordFile(ut.append_child(Num("u_", k).c_str()), r, Position(*this, r, i));
            }
        }
    }
    return folder.Write(name, doc);
}

bool sc_info::SaveFihtUnits(const std::vector<ClassGlobalMapUnit>& records) {
    const int slot = CheckedSlot(save_index, "sc_info.SaveFihtUnits");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kUnitsPrefix, slot);
    // The present file is needed because the battle's records replace part of it; owners,
    // positions and the other units stay as stored.
    SaveRead read = load_old_type ? SaveRead{} : folder.Read(name);
    if (!read.loaded()) {
        if (read.state == SaveFileState::Damaged) {
            // Keys written now would be read over a file that a backup may still restore.
            engine::log("sc_info.SaveFihtUnits: " + name +
                        " does not decode; the battle's losses are not written");
            return false;
        }
        engine::Settings& s = engine().settings();
        for (const ClassGlobalMapUnit& r : records) {
            const std::string triple = TripleText(r);
            // As in the file branch, just the start of defeat and the groups are written; the
            // unit's other keys keep their values.
            s.set_int(SlotKey(slot, "usl" + triple), r.start_loss);
            s.set_int(SlotKey(slot, "ul" + triple), Size(r.unit.size()));
            for (int b = 0; b < Size(r.unit.size()); ++b) {
                WriteGroupKeys(s, slot, triple, b, r.unit[static_cast<std::size_t>(b)]);
            }
        }
        return true;
    }
    // Nodes are handles into read.doc, so edits made through them are what Write stores at the
    // end.
    const pugi::xml_node root = read.root();
    for (const ClassGlobalMapUnit& r : records) {
        pugi::xml_node u = root.child(Num("cl_", r.index_clan).c_str())
                               .child(Num("ut_", r.index_type).c_str())
                               .child(Num("u_", r.index_unit).c_str());
        if (!u) {
            engine::log("sc_info.SaveFihtUnits: " + name + " holds no map unit " + TripleText(r) +
                        "; skipped");
            continue;
        }
        const auto set = [&](const char* attr, int v) {
            // Changes the attribute in place or adds it when absent; a plain append would leave
            // two of the same name.
            pugi::xml_attribute a = u.attribute(attr);
            (a ? a : u.append_attribute(attr)).set_value(v);
        };
        set("sl", r.start_loss);
        set("co", Size(r.unit.size()));
        // Elements beyond the new list are left in the file. With five stored groups and three
        // survivors, "co" becomes 3, and s_3 and s_4 are ignored at the next load.
        for (int a = 0; a < Size(r.unit.size()); ++a) {
            pugi::xml_node s = u.child(Num("s_", a).c_str());
            if (!s) {
                continue;  // a battle adds no group
            }
            const ClassGlobalTypeUnit& g = r.unit[static_cast<std::size_t>(a)];
            const std::pair<const char*, int> values[] = {{"cl", g.clan},       {"ty", g.type},
                                                          {"co", g.count},      {"al", g.count_alive},
                                                          {"ex", g.experience}, {"l", g.lord ? 1 : 0}};
            for (const auto& [attr, v] : values) {
                pugi::xml_attribute at = s.attribute(attr);
                (at ? at : s.append_attribute(attr)).set_value(v);
            }
        }
    }
    // Writes the whole document once, after the last record, so units that were skipped above keep
    // their stored state.
    return folder.Write(name, *read.doc);
}
