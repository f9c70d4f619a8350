// Campaign data component: the slot's main file ("SM" + slot + ".xml") with the
// player's flags, money and standing, statistics, camp, equipment, inventory,
// prisoners and banners, or the older settings keys that held the same.
#include <algorithm>
#include <string>
#include <vector>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"

namespace {

// Loading and saving both build the slot's file name from this prefix, and ChooseSlotSource
// receives it too. A different value would make existing slots look for a file of another name.
constexpr std::string_view kMainPrefix = "SM";
// The readers walk bags 0 to 5 with this bound, and LoadMain grows the inventory to at least this
// size before either of them runs.
constexpr int kBagCount = 6;  // EnumInventoryType 0 to 5
// The highest difficulty LoadMain lets through, so a stored 7 becomes 4 and a stored -1 becomes 0.
constexpr int kMaxDifficulty = 4;  // the five difficulty records
// Health and condition given to a bag item whose stored wear is absent, in the file and in the
// keys alike.
constexpr float kFresh = 100;
// Hired trainers are kept with the slot beside their notify flag, so that a map load
// does not dismiss them; a save without the count has none.
constexpr int kMaxTrainers = 10;

// Both readers pass the stored count through here. The value is held to 0 to 10 and a line is
// logged only when that changed it: 12 is kept as 10 and -3 as 0, while 4 passes silently.
void SetTrainers(ClassSaveInfo& si, int stored, const std::string& where) {
    si.trainers = std::clamp(stored, 0, kMaxTrainers);
    if (si.trainers != stored) {
        engine::log(where + ": " + std::to_string(stored) + " trainers stored; " + std::to_string(si.trainers) +
                    " kept");
    }
}

// One row ties a stored name to the member that holds it. The same table drives reading and
// writing in both formats, so a new row extends all four routines at once, while a renamed string
// cuts existing saves off from their value.
template <class Owner>
struct IntField {
    const char* name;  // the same in the file and in the keys
    int Owner::*field;
};

// Task and player history numbers kept in ClassSaveInfo. They are copied without a range check,
// unlike the values that go through MainReader.
constexpr IntField<ClassSaveInfo> kTaskFields[] = {
    {"task_type", &ClassSaveInfo::task_type},         {"task_castle", &ClassSaveInfo::task_castle},
    {"task_time", &ClassSaveInfo::task_time},         {"task_num", &ClassSaveInfo::task_num},
    {"player_nation", &ClassSaveInfo::player_nation}, {"player_history", &ClassSaveInfo::player_history},
};

// These members sit in sc_info itself rather than in save_info, which is why they need a table
// with another owner type.
constexpr IntField<sc_info> kStandingFields[] = {
    {"dept", &sc_info::dept},
    {"fame", &sc_info::fame},
    {"respect", &sc_info::respect},
    {"throne", &sc_info::throne},
    {"lord_support", &sc_info::lord_support},
    {"spirit", &sc_info::spirit},
    {"spirit_count", &sc_info::spirit_count},
    {"squad_stamina", &sc_info::squad_stamina},
    {"max_price_level", &sc_info::max_price_level},
};

// Statistics go by two names, one in the file and a shorter one in the settings keys. ReadFile and
// BuildFile use the first, ReadKeys and WriteKeys the second; swapping them would make stored
// counts unreadable.
struct StatField {
    const char* file;
    const char* key;
    int ClassSaveInfo::*field;
};

constexpr StatField kStats[] = {
    {"kills", "st_k", &ClassSaveInfo::kills},
    {"deaths", "st_d", &ClassSaveInfo::deaths},
    {"kills_bow", "st_kb", &ClassSaveInfo::kills_bow},
    {"kills_sword", "st_ks", &ClassSaveInfo::kills_sword},
    {"kills_axe", "st_ka", &ClassSaveInfo::kills_axe},
    {"kills_spear", "st_ksp", &ClassSaveInfo::kills_spear},
    {"kills_mace", "st_km", &ClassSaveInfo::kills_mace},
    {"kills_crossbow", "st_kc", &ClassSaveInfo::kills_crossbow},
    {"deaths_bow", "st_db", &ClassSaveInfo::deaths_bow},
    {"deaths_sword", "st_ds", &ClassSaveInfo::deaths_sword},
    {"deaths_axe", "st_da", &ClassSaveInfo::deaths_axe},
    {"deaths_spear", "st_dsp", &ClassSaveInfo::deaths_spear},
    {"deaths_mace", "st_dm", &ClassSaveInfo::deaths_mace},
    {"deaths_crossbow", "st_dc", &ClassSaveInfo::deaths_crossbow},
};

// Builds the numbered names of both formats: "inv_type_" and 2 give "inv_type_2". Readers and
// writers must pass the same prefix and count from the same start, which is 0 throughout.
std::string Num(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k);
}

// Container sizes become int so that they compare correctly with indices read from a save. Against
// an unsigned size, an index of -1 would turn into a huge number, and a loop counter would mix
// signedness.
int Size(std::size_t n) {
    return static_cast<int>(n);
}

// Index 0 counts as an object as soon as the catalogue has one entry; an empty catalogue accepts
// nothing.
bool IsObject(const sc_info& info, int index) {
    return index >= 0 && index < Size(info.objects.size());
}

// The clan is tested before its unit list is touched, and && stops at the first failure, so a bad
// clan number never indexes the clan vector.
bool IsUnitType(const sc_info& info, int clan, int type) {
    return clan >= 0 && clan < Size(info.clan.size()) && type >= 0 &&
           type < Size(info.clan[static_cast<std::size_t>(clan)].units.size());
}

// Everything the main file holds is read through this, so that every index a file
// names is checked before it is used.
class MainReader {
public:
    // Keeps a reference to info, which must therefore outlive the reader. The text in where starts
    // each line it logs, so a bad value can be traced to its file.
    MainReader(sc_info& info, std::string where) : info_(info), where_(std::move(where)) {}

    const std::string& where() const { return where_; }

    // Replaces the body type only if the index exists in body_type; otherwise the value from the
    // scene stays and the log names both numbers.
    void PlayerMan(int man) {
        if (man >= 0 && man < Size(info_.body_type.size())) {
            info_.player_unit().man = man;
        } else {
            Log("\"player_man\" = " + std::to_string(man) + " names no body type; " +
                std::to_string(info_.player_unit().man) + " kept");
        }
    }

    // The stored text has to decode and then parse as an integer before anything changes. The
    // encoded copy and the plain number are set together, because the writers store the copy again
    // whenever it is not empty; updating only one would let the two drift apart.
    void Money(const std::string& copy) {
        const std::optional<std::string> text = sc_info::Decode(copy);
        const std::optional<int> value = text ? ParseSaveInt(*text) : std::nullopt;
        if (!value) {
            Log("money copy \"" + copy + "\" does not decode; " + std::to_string(info_.money) + " kept");
            return;
        }
        info_.money_current = copy;
        info_.money = *value;
    }

    void Flag(int flag) {
        // Banner 0 is no banner, whether or not the catalogue lists any.
        if (flag == 0 || (flag > 0 && flag < Size(info_.flag.size()))) {
            info_.player_global_unit().flag = flag;
        } else {
            Log("\"flag\" = " + std::to_string(flag) + " names no banner; " +
                std::to_string(info_.player_global_unit().flag) + " kept");
        }
    }

    // Only the first ship comes from the save; further entries in the list stay as they are. An
    // empty list first gets one element, since ships[0] must exist before it is assigned.
    void Ship(int ship) {
        if (!IsObject(info_, ship)) {
            Log("\"icon_ship\" = " + std::to_string(ship) + " names no catalogue object; not read");
            return;
        }
        std::vector<int>& ships = info_.player_clan().ships;
        if (ships.empty()) {
            ships.resize(1);
        }
        ships[0] = ship;
    }

    // Appends to the queue, so the caller has to clear it first or the scene's entries stay in
    // front. A skipped entry leaves no gap: stored objects 4, unknown, 9 become a queue of 4, 9.
    void Forge(int object, const std::string& what) {
        if (IsObject(info_, object)) {
            info_.save_info.camp_forge_object.push_back(object);
        } else {
            Log(what + " = " + std::to_string(object) + " names no catalogue object; the entry is skipped");
        }
    }

    // Sets the first value of one body part and leaves the others alone. A part the unit does not
    // have is ignored without a log line, and an empty value list is grown to one element before
    // v[0] is written.
    void Body(int part, int value) {
        std::vector<ClassInt>& body = info_.player_unit().body;
        if (part < 0 || part >= Size(body.size())) {
            return;
        }
        std::vector<int>& v = body[static_cast<std::size_t>(part)].value;
        if (v.empty()) {
            v.resize(1);
        }
        v[0] = value;
    }

    // Equipment of unit type `type` of the player's clan.
    // False when the object is unknown: the slot keeps its item, wear and all.
    bool Equip(int type, int slot, int object, const std::string& what) {
        if (IsObject(info_, object)) {
            info_.GetClanUnit(0, type).SetItemIndex(slot, object);
            return true;
        }
        Log(what + " = " + std::to_string(object) + " names no catalogue object; the slot is kept");
        return false;
    }

    // Empties bag `bag` for the file's items and sets its sale lock.
    ClassInventory& Bag(int bag, int not_sell) {
        if (Size(info_.inventory_not_sell_index.size()) < kBagCount) {
            info_.inventory_not_sell_index.resize(kBagCount);
        }
        info_.inventory_not_sell_index[static_cast<std::size_t>(bag)] = not_sell;
        ClassInventory& b = info_.inventory[static_cast<std::size_t>(bag)];
        b.item.clear();
        return b;
    }

    // An unknown object is left out entirely, so the items after it move up by one place in the
    // bag. The wear values are taken as given; defaults for missing ones are the caller's part.
    void Item(ClassInventory& bag, int object, float health, float condition, const std::string& what) {
        if (!IsObject(info_, object)) {
            Log(what + " = " + std::to_string(object) + " names no catalogue object; the item is skipped");
            return;
        }
        ClassInventoryItem item;
        item.index = object;
        item.health = health;
        item.condition = condition;
        bag.item.push_back(item);
    }

    // Appends one group to the list the caller has cleared. Clan and type are checked together,
    // since a type number means something only within its own clan.
    void Prisoner(int clan, int type, int count, const std::string& what) {
        if (!IsUnitType(info_, clan, type)) {
            Log(what + " names unit type " + std::to_string(type) + " of clan " + std::to_string(clan) +
                ", which does not exist; the group is skipped");
            return;
        }
        ClassGlobalTypeUnit group;
        group.clan = clan;
        group.type = type;
        group.count = count;
        group.count_alive = 0;  // prisoners do not fight
        info_.player_global_unit().prisoner.push_back(group);
    }

    void Log(const std::string& line) const { engine::log(where_ + ": " + line); }

private:
    sc_info& info_;
    std::string where_;
};

// ---- the file ----

// Reads "root"; the older "level" attribute, when there is one, is left to the caller.
void ReadFile(sc_info& info, pugi::xml_node root, MainReader& in, std::optional<int>& old_level) {
    const SaveReader r(root, in.where());
    ClassSaveInfo& si = info.save_info;
    r.Bool("mail_trainers", si.mail_trainers, true);
    // Read into a local that starts at 0, not into si.trainers, so a file without the count clears
    // any number left from before instead of keeping it.
    int trainers = 0;
    r.Int("trainers", trainers);
    SetTrainers(si, trainers, in.where());
    r.Bool("advisor", si.advisor, true);
    r.Text("task_info", si.task_info, true);
    for (const auto& f : kTaskFields) {
        r.Int(f.name, si.*f.field, true);
    }
    // The check runs only when the attribute was read. Without that condition the placeholder 0
    // would be applied as if the file had asked for body type 0.
    if (int man = 0; r.Int("player_man", man, true)) {
        in.PlayerMan(man);
    }
    if (std::string money; r.Text("money", money, true)) {
        in.Money(money);
    }
    for (const auto& f : kStandingFields) {
        r.Int(f.name, info.*f.field, true);
    }
    if (int flag = 0; r.Int("flag", flag, true)) {
        in.Flag(flag);
    }
    if (int ship = 0; r.Int("icon_ship", ship, true)) {
        in.Ship(ship);
    }
    for (const auto& f : kStats) {
        r.Int(f.file, si.*f.field, true);
    }
    r.Int("camp_b", si.camp_book);
    // The loop follows the books the game has now, not a count from the file. Entries for books
    // beyond that are ignored, and a book the file does not mention is left as it was.
    for (int k = 0; k < Size(info.book.size()); ++k) {
        ClassBook& b = info.book[static_cast<std::size_t>(k)];
        r.Bool(Num("camp_br", k).c_str(), b.readed);
        r.FloatAsInt(Num("camp_bp", k).c_str(), b.process);
    }
    r.FloatAsInt("camp_f", si.camp_forging);
    if (int count = 0; r.Int("camp_foc", count)) {
        // The file holds the whole queue: it replaces the one the scene data gives.
        si.camp_forge_object.clear();
        const auto entries = NumberedAttributes(root, "camp_fo", count);
        // Gaps are reported but do not stop the load: with a count of 5 and three entries found,
        // the log says 2 of 5 are missing and those three still go into the queue.
        if (Size(entries.size()) < count) {
            in.Log(std::to_string(count - Size(entries.size())) + " of " + std::to_string(count) +
                   " forge queue entries are missing");
        }
        for (const auto& [i, attribute] : entries) {
            int object = 0;
            if (r.Int(attribute.name(), object, true)) {
                in.Forge(object, attribute.name());
            }
        }
    }
    r.FloatAsInt("tr_f", si.trade_factor);
    // Passed out through old_level and not applied here, because the caller must also remove the
    // attribute and rewrite the file after granting it.
    if (int level = 0; r.Int("level", level)) {
        old_level = level;
    }
    for (int i = 0; i < Size(info.player_unit().body.size()); ++i) {
        if (int part = 0; r.Int(Num("body_", i).c_str(), part)) {
            in.Body(i, part);
        }
    }
    // The -1 marks a file without a count. It keeps the prisoner list untouched further down,
    // whereas a stored 0 empties it.
    int prisoners = -1;
    r.Int("prc", prisoners, true);
    for (int k = 0; k < Size(info.flag.size()); ++k) {
        r.Bool(Num("fl_", k).c_str(), info.flag[static_cast<std::size_t>(k)].buyed, true);
    }

    // Equipment of the player's clan's unit types.
    for (int i = 0; i < Size(info.player_clan().units.size()); ++i) {
        const std::string unit_name = Num("unit_", i);
        const pugi::xml_node unit = root.child(unit_name.c_str());
        // A unit type added since the save was made has no element here and keeps the scene's
        // equipment.
        if (!unit) {
            continue;
        }
        const std::string where = in.where() + ": " + unit_name;
        for (int j = 0; j < kEquipmentSlots; ++j) {
            // Three cases meet here. A known object is put in the slot and its wear is read; an
            // unknown one skips the wear as well; with no object element at all, the wear below is
            // still read and applies to the item already in the slot.
            if (const auto object = ChildInt(unit, Num("arm_", j), where);
                object && !in.Equip(i, j, *object, where + ": " + Num("arm_", j))) {
                continue;
            }
            ClassInventoryItem& item = info.GetClanUnit(0, i).GetItem(j);
            if (const auto health = ChildInt(unit, Num("arm_h_", j), where)) {
                item.health = static_cast<float>(*health);
            }
            if (const auto condition = ChildInt(unit, Num("arm_c_", j), where)) {
                item.condition = static_cast<float>(*condition);
            }
        }
    }

    // Inventory: each section the file holds replaces the scene data's.
    for (int s = 0; s < kBagCount; ++s) {
        const std::string bag_name = Num("inv_type_", s);
        const pugi::xml_node node = root.child(bag_name.c_str());
        if (!node) {
            in.Log("element \"" + bag_name + "\" is missing; the section is kept");
            continue;
        }
        const SaveReader b(node, in.where() + ": " + bag_name);
        int count = 0;
        int not_sell = 0;
        // Both attributes have to be read before Bag is called, because Bag empties the section.
        // If either fails, the scene's items and sale lock survive.
        if (!b.Int("co", count, true) || !b.Int("nsi", not_sell, true)) {
            continue;
        }
        ClassInventory& bag = in.Bag(s, not_sell);
        for (const auto& [k, element] : NumberedChildren(node, "inv_", count)) {
            const std::string where = in.where() + ": " + bag_name + ": " + element.name();
            // The element's own text is the catalogue index, while health and condition are its
            // attributes "h" and "c", matching what BuildFile writes.
            const std::optional<int> object = ParseSaveInt(element.child_value());
            if (!object) {
                in.Log(std::string(element.name()) + " = \"" + element.child_value() +
                       "\" is no catalogue index; the item is skipped");
                continue;
            }
            // A missing health or condition is an item as new, never a random wear.
            float health = kFresh;
            float condition = kFresh;
            const SaveReader ir(element, where);
            ir.FloatAsInt("h", health);
            ir.FloatAsInt("c", condition);
            in.Item(bag, *object, health, condition, where);
        }
    }

    // Prisoners: the file holds the whole list.
    if (prisoners >= 0) {
        // Cleared only now that a count is known, since Prisoner appends. Groups rejected below
        // are dropped, not replaced by the scene's.
        info.player_global_unit().prisoner.clear();
        const auto groups = NumberedChildren(root, "pr_", prisoners);
        if (Size(groups.size()) < prisoners) {
            in.Log(std::to_string(prisoners - Size(groups.size())) + " of " + std::to_string(prisoners) +
                   " prisoner groups are missing");
        }
        for (const auto& [k, element] : groups) {
            const SaveReader g(element, in.where() + ": " + element.name());
            int clan = 0;
            int type = 0;
            int count = 0;
            // All three numbers are needed. A group lacking one is passed over, so no prisoner is
            // made from the zero placeholders.
            if (g.Int("cl", clan, true) && g.Int("ty", type, true) && g.Int("co", count, true)) {
                in.Prisoner(clan, type, count, element.name());
            }
        }
    }
}

// Mirrors ReadFile: names, numbering and the split between attributes and child elements must
// match it. No "level" attribute is written, so a file saved from here cannot trigger LoadOldLevel
// again.
pugi::xml_document BuildFile(sc_info& info) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    SaveWriter w(root);
    const ClassSaveInfo& si = info.save_info;
    w.Bool("mail_trainers", si.mail_trainers).Bool("advisor", si.advisor).Text("task_info", si.task_info);
    w.Int("trainers", si.trainers);
    for (const auto& f : kTaskFields) {
        w.Int(f.name, si.*f.field);
    }
    w.Int("player_man", info.player_unit().man);
    // Prefers the encoded copy and encodes the plain number only if there is no copy. Code that
    // changes the money must therefore keep money_current in step, or the old amount is what gets
    // saved.
    w.Text("money",
           info.money_current.empty() ? sc_info::Encode(std::to_string(info.money)) : info.money_current);
    for (const auto& f : kStandingFields) {
        w.Int(f.name, info.*f.field);
    }
    w.Int("inventory_max", Size(info.inventory.size()));
    w.Int("flag", info.player_global_unit().flag);
    const std::vector<int>& ships = info.player_clan().ships;
    w.Int("icon_ship", ships.empty() ? 0 : ships[0]);
    for (const auto& f : kStats) {
        w.Int(f.file, si.*f.field);
    }
    w.Int("camp_b", si.camp_book);
    for (int k = 0; k < Size(info.book.size()); ++k) {
        const ClassBook& b = info.book[static_cast<std::size_t>(k)];
        w.Bool(Num("camp_br", k).c_str(), b.readed).FloatAsInt(Num("camp_bp", k).c_str(), b.process);
    }
    w.FloatAsInt("camp_f", si.camp_forging);
    w.Int("camp_foc", Size(si.camp_forge_object.size()));
    for (int i = 0; i < Size(si.camp_forge_object.size()); ++i) {
        w.Int(Num("camp_fo", i).c_str(), si.camp_forge_object[static_cast<std::size_t>(i)]);
    }
    w.FloatAsInt("tr_f", si.trade_factor);
    const std::vector<ClassInt>& body = info.player_unit().body;
    for (int i = 0; i < Size(body.size()); ++i) {
        const std::vector<int>& v = body[static_cast<std::size_t>(i)].value;
        // Stores only the first value of a part, the one MainReader::Body restores. A part without
        // values is written as 0, so the numbering has no gaps.
        w.Int(Num("body_", i).c_str(), v.empty() ? 0 : v[0]);
    }
    const std::vector<ClassGlobalTypeUnit>& prisoners = info.player_global_unit().prisoner;
    w.Int("prc", Size(prisoners.size()));
    for (int k = 0; k < Size(info.flag.size()); ++k) {
        w.Bool(Num("fl_", k).c_str(), info.flag[static_cast<std::size_t>(k)].buyed);
    }

    // Equipment goes into child elements with the number as their text, which ReadFile gets
    // through ChildInt; the other plain values are attributes written by SaveWriter.
    const auto text = [](pugi::xml_node parent, const std::string& name, int value) {
        parent.append_child(name.c_str()).text().set(value);
    };
    for (int i = 0; i < Size(info.player_clan().units.size()); ++i) {
        pugi::xml_node unit = root.append_child(Num("unit_", i).c_str());
        const ClassGlobalUnit& type = info.player_clan().units[static_cast<std::size_t>(i)];
        for (int j = 0; j < kEquipmentSlots; ++j) {
            const ClassInventoryItem& item = type.GetItem(j);
            text(unit, Num("arm_", j), item.index);
            // Wear is stored as a whole number, so a fraction is lost with each save: 87.6 comes
            // back as 87.
            text(unit, Num("arm_h_", j), TruncateToInt(item.health));
            text(unit, Num("arm_c_", j), TruncateToInt(item.condition));
        }
    }
    for (int s = 0; s < Size(info.inventory.size()); ++s) {
        const std::vector<ClassInventoryItem>& items = info.inventory[static_cast<std::size_t>(s)].item;
        pugi::xml_node bag = root.append_child(Num("inv_type_", s).c_str());
        bag.text().set(Size(items.size()));
        // The lock list may be shorter than the inventory, as Bag is what grows it; a bag past its
        // end is written with 0.
        const int not_sell = s < Size(info.inventory_not_sell_index.size())
                                 ? info.inventory_not_sell_index[static_cast<std::size_t>(s)]
                                 : 0;
        SaveWriter(bag).Int("co", Size(items.size())).Int("nsi", not_sell);
        for (int k = 0; k < Size(items.size()); ++k) {
            const ClassInventoryItem& item = items[static_cast<std::size_t>(k)];
            pugi::xml_node element = bag.append_child(Num("inv_", k).c_str());
            element.text().set(item.index);
            SaveWriter(element).FloatAsInt("h", item.health).FloatAsInt("c", item.condition);
        }
    }
    for (int k = 0; k < Size(prisoners.size()); ++k) {
        const ClassGlobalTypeUnit& g = prisoners[static_cast<std::size_t>(k)];
        // The number alive is not stored, since MainReader::Prisoner sets it to 0 for each group
        // it loads.
        SaveWriter(root.append_child(Num("pr_", k).c_str()))
            .Int("cl", g.clan)
            .Int("ty", g.type)
            .Int("co", g.count);
    }
    return doc;
}

// ---- the older keys ----

void ReadKeys(sc_info& info, engine::Settings& s, int slot, MainReader& in) {
    const auto key = [&](const std::string& name) { return SlotKey(slot, name); };
    const auto get = [&](const std::string& name) { return s.get_int(key(name)); };
    ClassSaveInfo& si = info.save_info;
    // Only a stored 1 changes the flag, and only to true. Any other value leaves the scene's
    // setting, so a stored 0 does not switch it off.
    if (get("mail_trainers") == 1) {
        si.mail_trainers = true;
    }
    SetTrainers(si, get("trainers"), in.where());
    if (get("advisor") == 1) {
        si.advisor = true;
    }
    si.task_info = s.get_string(key("task_info"));
    for (const auto& f : kTaskFields) {
        si.*f.field = get(f.name);
    }
    in.PlayerMan(get("player_man"));
    // Tested first so that a missing key is logged as missing, not as a money copy that fails to
    // decode.
    if (s.has_key(key("money"))) {
        in.Money(s.get_string(key("money")));
    } else {
        in.Log("setting \"" + key("money") + "\" is missing; " + std::to_string(info.money) + " kept");
    }
    for (const auto& f : kStandingFields) {
        info.*f.field = get(f.name);
    }
    in.Flag(get("flag"));
    in.Ship(get("icon_ship"));
    for (const auto& f : kStats) {
        si.*f.field = get(f.key);
    }
    si.camp_book = get("c_b");
    for (int k = 0; k < Size(info.book.size()); ++k) {
        ClassBook& b = info.book[static_cast<std::size_t>(k)];
        b.readed = get(Num("c_br", k)) == 1;
        b.process = static_cast<float>(get(Num("c_bp", k)));
    }
    si.camp_forging = static_cast<float>(get("c_f"));
    // Cleared even if the stored count is 0, because Forge appends and the keys are taken to hold
    // the whole queue.
    si.camp_forge_object.clear();
    const int forge = get("c_foc");
    for (int i = 0; i < forge; ++i) {
        in.Forge(get(Num("c_fo", i)), key(Num("c_fo", i)));
    }
    // KeyInt gives no value when there is nothing to read, so the scene's trade factor survives; a
    // plain get would overwrite it regardless.
    if (const auto v = KeyInt(s, key("sm_trf"))) {
        si.trade_factor = static_cast<float>(*v);
    }
    for (int i = 0; i < Size(info.player_unit().body.size()); ++i) {
        if (const auto v = KeyInt(s, key(Num("body_", i)))) {
            in.Body(i, *v);
        }
    }
    for (int i = 0; i < Size(info.player_clan().units.size()); ++i) {
        // The unit number comes before the field name in these keys: unit type 2, slot 5 gives
        // "_2sa5" for the object, "_2sah5" for health and "_2sac5" for condition.
        const std::string unit = "_" + std::to_string(i);
        for (int j = 0; j < kEquipmentSlots; ++j) {
            if (!in.Equip(i, j, get(unit + Num("sa", j)), key(unit + Num("sa", j)))) {
                continue;
            }
            ClassInventoryItem& item = info.GetClanUnit(0, i).GetItem(j);
            if (const auto v = KeyInt(s, key(unit + Num("sah", j)))) {
                item.health = static_cast<float>(*v);
            }
            if (const auto v = KeyInt(s, key(unit + Num("sac", j)))) {
                item.condition = static_cast<float>(*v);
            }
        }
    }
    for (int bag = 0; bag < kBagCount; ++bag) {
        // Every bag is emptied here, even one whose count is 0, whereas the file reader keeps a
        // section it cannot find.
        ClassInventory& b = in.Bag(bag, get(Num("insi", bag)));
        const int count = get(Num("ic", bag));
        for (int k = 0; k < count; ++k) {
            // The underscore keeps item keys apart from the bag's own count: "ic0" is the number
            // of items in bag 0, and "ic0_3" is the condition of its fourth item.
            const std::string entry = std::to_string(bag) + "_" + std::to_string(k);
            const int object = get("i" + entry);
            if (object == 0) {
                continue;  // no item was kept there
            }
            const float health = static_cast<float>(KeyInt(s, key("ih" + entry)).value_or(kFresh));
            const float condition = static_cast<float>(KeyInt(s, key("ic" + entry)).value_or(kFresh));
            in.Item(b, object, health, condition, key("i" + entry));
        }
    }
    info.player_global_unit().prisoner.clear();
    const int prisoners = get("p");
    for (int k = 0; k < prisoners; ++k) {
        // The three keys are clan, type and count, in that order. If the pair is rejected, the log
        // names the clan key.
        in.Prisoner(get(Num("pc", k)), get(Num("pt", k)), get(Num("pl", k)), key(Num("pc", k)));
    }
    for (int k = 0; k < Size(info.flag.size()); ++k) {
        info.flag[static_cast<std::size_t>(k)].buyed = get(Num("fl", k)) == 1;
    }
}

// The counterpart of ReadKeys, name for name. Keys of lists that have shrunk are not deleted; the
// stored count ends the reading. If bag 0 goes from five items to three, "i0_3" and "i0_4" remain
// but are not read.
void WriteKeys(sc_info& info, engine::Settings& s, int slot) {
    const auto put = [&](const std::string& name, int value) { s.set_int(SlotKey(slot, name), value); };
    const ClassSaveInfo& si = info.save_info;
    put("mail_trainers", si.mail_trainers ? 1 : 0);
    put("trainers", si.trainers);
    put("advisor", si.advisor ? 1 : 0);
    s.set_string(SlotKey(slot, "task_info"), si.task_info);
    for (const auto& f : kTaskFields) {
        put(f.name, si.*f.field);
    }
    put("player_man", info.player_unit().man);
    s.set_string(SlotKey(slot, "money"), info.money_current.empty()
                                             ? sc_info::Encode(std::to_string(info.money))
                                             : info.money_current);
    for (const auto& f : kStandingFields) {
        put(f.name, info.*f.field);
    }
    put("inventory_max", Size(info.inventory.size()));
    put("flag", info.player_global_unit().flag);
    const std::vector<int>& ships = info.player_clan().ships;
    put("icon_ship", ships.empty() ? 0 : ships[0]);
    for (const auto& f : kStats) {
        put(f.key, si.*f.field);
    }
    put("c_b", si.camp_book);
    for (int k = 0; k < Size(info.book.size()); ++k) {
        const ClassBook& b = info.book[static_cast<std::size_t>(k)];
        put(Num("c_br", k), b.readed ? 1 : 0);
        put(Num("c_bp", k), TruncateToInt(b.process));
    }
    put("c_f", TruncateToInt(si.camp_forging));
    put("c_foc", Size(si.camp_forge_object.size()));
    for (int i = 0; i < Size(si.camp_forge_object.size()); ++i) {
        put(Num("c_fo", i), si.camp_forge_object[static_cast<std::size_t>(i)]);
    }
    put("sm_trf", TruncateToInt(si.trade_factor));
    // LoadMain grants points whenever this key exists for a slot kept in keys. By now the level
    // has been dealt with, so leaving the key would grant them again on the next load.
    s.delete_key(SlotKey(slot, "level"));
    const std::vector<ClassInt>& body = info.player_unit().body;
    for (int i = 0; i < Size(body.size()); ++i) {
        const std::vector<int>& v = body[static_cast<std::size_t>(i)].value;
        put(Num("body_", i), v.empty() ? 0 : v[0]);
    }
    for (int i = 0; i < Size(info.player_clan().units.size()); ++i) {
        const ClassGlobalUnit& type = info.player_clan().units[static_cast<std::size_t>(i)];
        const std::string unit = "_" + std::to_string(i);
        for (int j = 0; j < kEquipmentSlots; ++j) {
            const ClassInventoryItem& item = type.GetItem(j);
            put(unit + Num("sa", j), item.index);
            put(unit + Num("sah", j), TruncateToInt(item.health));
            put(unit + Num("sac", j), TruncateToInt(item.condition));
        }
    }
    for (int bag = 0; bag < Size(info.inventory.size()); ++bag) {
        const std::vector<ClassInventoryItem>& items = info.inventory[static_cast<std::size_t>(bag)].item;
        put(Num("ic", bag), Size(items.size()));
        put(Num("insi", bag), bag < Size(info.inventory_not_sell_index.size())
                                  ? info.inventory_not_sell_index[static_cast<std::size_t>(bag)]
                                  : 0);
        for (int k = 0; k < Size(items.size()); ++k) {
            const ClassInventoryItem& item = items[static_cast<std::size_t>(k)];
            const std::string entry = std::to_string(bag) + "_" + std::to_string(k);
            put("i" + entry, item.index);
            put("ih" + entry, TruncateToInt(item.health));
            put("ic" + entry, TruncateToInt(item.condition));
        }
    }
    const std::vector<ClassGlobalTypeUnit>& prisoners = info.player_global_unit().prisoner;
    put("p", Size(prisoners.size()));
    for (int k = 0; k < Size(prisoners.size()); ++k) {
        const ClassGlobalTypeUnit& g = prisoners[static_cast<std::size_t>(k)];
        put(Num("pc", k), g.clan);
        put(Num("pt", k), g.type);
        put(Num("pl", k), g.count);
    }
    for (int k = 0; k < Size(info.flag.size()); ++k) {
        put(Num("fl", k), info.flag[static_cast<std::size_t>(k)].buyed ? 1 : 0);
    }
}

// Sets the starting values of a slot without a save and leaves the rest of the scene data as it
// is. The body parts go through MainReader::Body, which skips a part the unit lacks and makes room
// in an empty value list.
void NewCampaign(sc_info& info, MainReader& in) {
    info.player_name = "Player";
    info.player_clan().name = "Player State";
    info.save_info.mail_trainers = true;
    info.player_unit().man = 0;
    in.Body(1, 3);
    in.Body(2, 10);
    in.Body(4, 3);
    in.Body(5, 3);
    info.squad_stamina = 500;
    info.spirit = 900;
    info.spirit_count = 30;
}

}  // namespace

// Expects the scene data to be in place, since whatever the save does not supply is kept from it.
// Slot settings are applied first, then the campaign comes from one source: starting values, the
// keys or the file.
void sc_info::LoadMain() {
    engine::log("LoadMain");
    const int slot = CheckedSlot(save_index, "sc_info.LoadMain");
    engine::Settings& s = engine().settings();
    const std::string name = SlotFileName(kMainPrefix, slot);
    MainReader in(*this, name);
    // The save-slot menu and the main menu write these keys; without one the scene's value stays.
    if (const std::string key = SlotKey(slot, "player_name"); s.has_key(key)) {
        player_name = s.get_string(key);
    }
    if (const std::string key = SlotKey(slot, "clan_name"); s.has_key(key)) {
        player_clan().name = s.get_string(key);
    }
    if (const auto v = KeyInt(s, SlotKey(slot, "difficulty"))) {
        // A value past the records would switch every difficulty rule off unseen.
        difficulty = std::clamp(*v, 0, kMaxDifficulty);
        if (difficulty != *v) {
            engine::log("sc_info.LoadMain: slot " + std::to_string(slot) + " has difficulty " + std::to_string(*v) +
                        "; " + std::to_string(difficulty) + " is used");
        }
    }
    // Has to come before either reader, because MainReader::Bag indexes the inventory without
    // checking its size. It only grows: a larger inventory is left alone.
    if (inventory.size() < static_cast<std::size_t>(kBagCount)) {
        inventory.resize(kBagCount);
    }

    // Only a stored 1 marks a slot that holds a campaign. Returning here also keeps the file and
    // the older keys from being looked at for a new one.
    if (s.get_int(SlotKey(slot, "save")) != 1) {
        NewCampaign(*this, in);
        return;
    }
    const SaveFolder folder = SlotFolder(*this);
    const SaveChoice choice = ChooseSlotSource(s, folder, kMainPrefix, slot, load_old_type);
    if (choice.source == SaveSource::Keys) {
        ReadKeys(*this, s, slot, in);
        if (const auto level = KeyInt(s, SlotKey(slot, "level"))) {
            LoadOldLevel(*level);
            // Granted once: the key that asked for it goes at once, not at the next save.
            s.delete_key(SlotKey(slot, "level"));
        }
    } else if (choice.source == SaveSource::File) {
        std::optional<int> level;
        // Finishes completely before the old level is applied, so the points are added to the
        // player as loaded from the save.
        ReadFile(*this, choice.file.root(), in, level);
        if (level) {
            LoadOldLevel(*level);
            // Granted once: the file loses the attribute now, so a load before the next
            // save cannot grant the points again.
            choice.file.root().remove_attribute("level");
            SaveCommit commit(folder, s, slot);
            // The commit is tried only if the write succeeded, since || stops at the first
            // failure. Either failure is logged and the load goes on with the points already
            // granted in memory.
            if (!folder.Write(name, *choice.file.doc) || !commit.Commit(s, false)) {
                in.Log("the older level could not be taken out of the file; it will be granted again");
            }
        }
    }
    // Defaults: the file does not decode (the container logged it); the scene's values stay.
}

// Writes one format per save, chosen by WritesToKeys. With keys the result is always true; with
// the file it is whatever the write reports, so the caller must look at it to learn that a save
// failed.
bool sc_info::SaveMain() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveMain");
    const SaveFolder folder = SlotFolder(*this);
    const std::string name = SlotFileName(kMainPrefix, slot);
    if (WritesToKeys(folder, name, load_old_type)) {
        WriteKeys(*this, engine().settings(), slot);
        return true;
    }
    return folder.Write(name, BuildFile(*this));
}

// Levels up to 10 are taken as they are; higher ones are halved and held to 10 to 50. So 8 stays 8
// and adds 16 points, 11 becomes 10 and adds 20, 30 becomes 15 and adds 30, and 200 becomes 50 and
// adds 100. The level is assigned but the score is added to, so a second call would add the points
// twice; LoadMain therefore removes the stored level after use.
void sc_info::LoadOldLevel(int level) {
    if (level > 10) {
        level = std::clamp(level / 2, 10, 50);
    }
    ClassGlobalUnit& player = player_unit();
    player.level = level;
    player.skills.score += 2 * level;
}
