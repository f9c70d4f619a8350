// The profile component: start-up in a scene, the profile in "SP.xml" or in the
// older settings keys, pending reward packs, the display preset and scene loads.
#include "save/sc_info_simple.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"

ENGINE_COMPONENT(sc_info_simple);

namespace {

constexpr int kIdLength = 50;
constexpr int kBackButtonSteps = 5;  // the back-button size step runs -5..5

}  // namespace

// Fills the 62 entries in order: digits at 0..9, lower case at 10..35 and upper case at 36..61, so
// symbol[10] is "a" and symbol[36] is "A". LoadProfile draws from the whole array and relies on no
// entry being left empty.
sc_info_simple::sc_info_simple() {
    std::size_t n = 0;
    for (char c = '0'; c <= '9'; ++c) {
        symbol[n++] = std::string(1, c);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        symbol[n++] = std::string(1, c);
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        symbol[n++] = std::string(1, c);
    }
}

// The pending list cp and the preset in use are not part of the catalogue and stay as they are.
// Load and LoadProfile look things up in fight_opt and p, so the catalogue has to be in place
// before on_create runs.
void sc_info_simple::TakeCatalogue(MenuCatalogue c) {
    prifile_info = std::move(c.prifile_info);
    mod = std::move(c.mod);
    map = std::move(c.map);
    game_mod = std::move(c.game_mod);
    clan = std::move(c.clan);
    avatar = std::move(c.avatar);
    p_avatar = std::move(c.p_avatar);
    armor = std::move(c.armor);
    buy_products = std::move(c.buy_products);
    fight_opt = std::move(c.fight_opt);
    p = std::move(c.p);
    objects = std::move(c.objects);
}

// FindSavePath comes before the two steps that open the save folder, and the missing files are
// created before LoadProfile picks its source. Load and LoadControllInfo need only the settings.
void sc_info_simple::on_create() {
    Load();
    FindSavePath();
    CreateSaveFiles();
    LoadProfile();
    LoadControllInfo();
}

void sc_info_simple::Load() {
    const engine::Settings& s = engine().settings();
    // The sign is tested before the cast, because a negative int turned into size_t would become a
    // huge index.
    const auto preset = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < fight_opt.size(); };
    if (s.has_key("fight_opt")) {
        const int value = s.get_int("fight_opt");
        if (preset(value)) {
            current_fo = value;
        } else {
            engine::log("sc_info_simple.Load: setting \"fight_opt\" = " + std::to_string(value) +
                        " names no display preset; preset " + std::to_string(current_fo) + " kept");
        }
    }
    // current_fo may still be the scene's own value here, so it is checked even when the setting
    // was refused. With three presets, 2 is copied and 3 gives a default-constructed preset, while
    // current_fo itself keeps its value.
    if (preset(current_fo)) {
        current_fight_opt = fight_opt[static_cast<std::size_t>(current_fo)];
    } else {
        engine::log("sc_info_simple.Load: no display preset " + std::to_string(current_fo) +
                    "; the default preset is used");
        current_fight_opt = ClassFightOpt();
    }
}

void sc_info_simple::FindSavePath() {
    save_path = engine().data().root().string();
}

void sc_info_simple::CreateSaveFiles() {
    const SaveFolder folder(save_path);
    folder.CreateMissingFiles();
    // The slot menus read every slot's "save" flag: a save that stopped midway is
    // finished or undone first.
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        RecoverSlotCommit(folder, engine().settings(), slot);
    }
}

// ---- profile ----------------------------------------------------------------------

void sc_info_simple::LoadProfile() {
    // When the choice is neither keys nor file, the profile keeps the values the component already
    // has.
    const SaveChoice choice = ChooseProfileSource(SaveFolder(save_path), kProfileFileName, save_old_type);
    if (choice.source == SaveSource::Keys) {
        LoadProfileKeys();
    } else if (choice.source == SaveSource::File) {
        LoadProfileFile(choice.file.root());
    }
    // An empty id marks a profile that has none yet. The integer range leaves out its upper bound,
    // so 62 gives indexes 0..61, which are exactly the entries of symbol.
    if (prifile_info.id.empty()) {
        for (int i = 0; i < kIdLength; ++i) {
            prifile_info.id += symbol[static_cast<std::size_t>(engine().random().range(0, 62))];
        }
        // Saved at once so that the next start finds this id instead of drawing another.
        SaveProfile();
    }
    if (prifile_info.name.empty()) {
        // Kept in memory only; the file gets it with the next profile save.
        prifile_info.name = "Player " + std::to_string(engine().random().range(0, 10000));
    }
}

// The result points into p and is valid only while p is unchanged; both loaders copy the entry
// straight away.
const ClassPurchashing* sc_info_simple::Pending(int index, const std::string& from) const {
    if (index >= 0 && static_cast<std::size_t>(index) < p.size()) {
        return &p[static_cast<std::size_t>(index)];
    }
    engine::log("sc_info_simple.LoadProfile: " + from + " = " + std::to_string(index) +
                " is no reward entry; the pending entry is dropped");
    return nullptr;
}

void sc_info_simple::LoadProfileFile(pugi::xml_node root) {
    const SaveReader r(root, std::string(kProfileFileName));
    // Reading starts from a copy of the current profile, so a field the reader leaves alone keeps
    // its value, and the profile is replaced in one step at the end.
    ClassPrifileInfo read = prifile_info;
    r.Text("id", read.id, true);
    r.Text("name", read.name, true);
    r.Int("av", read.avatar);
    r.Bool("b", read.ban, true);
    r.Bool("bf", read.ban_forever, true);
    r.Int("bm", read.ban_min);
    r.Int("bt", read.ban_time);
    r.Int("bc", read.ban_count);
    if (int count = 0; r.Int("pc", count)) {
        // Each entry is an attribute of its own, so no larger count can be whole.
        const int limit = static_cast<int>(std::distance(root.attributes().begin(), root.attributes().end()));
        // Example: a root with the nine fixed attributes and two entries has 11 attributes, so a
        // "pc" of 1000 is read as 11 and one of -3 as 0. The bound keeps a damaged count from
        // driving a very long loop.
        if (count < 0 || count > limit) {
            engine::log("sc_info_simple.LoadProfile: \"pc\" = " + std::to_string(count) +
                        " pending entries cannot be; read as " + std::to_string(std::clamp(count, 0, limit)));
            count = std::clamp(count, 0, limit);
        }
        std::vector<ClassPurchashing> pending;
        for (int i = 0; i < count; ++i) {
            const std::string name = "p_" + std::to_string(i);
            // An entry that cannot be read or names no reward is passed over, and the entries
            // after it are still tried.
            if (int index = -1; r.Int(name.c_str(), index, true)) {
                if (const ClassPurchashing* entry = Pending(index, name)) {
                    pending.push_back(*entry);
                }
            }
        }
        // The list is replaced, not extended, so loading twice does not double the packs. Without
        // a readable "pc" the old list stays.
        cp = std::move(pending);
    }
    prifile_info = std::move(read);
}

void sc_info_simple::LoadProfileKeys() {
    const engine::Settings& s = engine().settings();
    ClassPrifileInfo& pi = prifile_info;
    const auto text_key = [&](const char* key, std::string& field) {
        if (s.has_key(key)) {
            field = s.get_string(key);
        }
    };
    const auto int_key = [&](const char* key, int& field) {
        if (s.has_key(key)) {
            field = s.get_int(key);
        }
    };
    // The older settings hold booleans as text, written as "True" or "False" by SaveProfileKeys.
    // Text that ParseSaveBool does not accept leaves the field as it was.
    const auto bool_key = [&](const char* key, bool& field) {
        if (!s.has_key(key)) {
            return;
        }
        const std::string text = s.get_string(key);
        if (const std::optional<bool> v = ParseSaveBool(text)) {
            field = *v;
        } else {
            engine::log("sc_info_simple.LoadProfile: setting \"" + std::string(key) + "\" = \"" + text +
                        "\" is no boolean; its value is kept");
        }
    };
    text_key("p_id", pi.id);
    text_key("p_n", pi.name);
    int_key("p_a", pi.avatar);
    bool_key("p_b", pi.ban);
    bool_key("p_bf", pi.ban_forever);
    int_key("p_bm", pi.ban_min);
    int_key("p_bt", pi.ban_time);
    int_key("p_bc", pi.ban_count);
    cp.clear();
    const int count = s.get_int("p_pc");
    for (int i = 0; i < count; ++i) {
        const std::string key = "p_p_" + std::to_string(i);
        // The writer leaves no gaps: a missing entry means the count is not to be trusted.
        if (!s.has_key(key)) {
            engine::log("sc_info_simple.LoadProfile: setting \"" + key + "\" is missing; " +
                        std::to_string(i) + " of " + std::to_string(count) + " pending entries read");
            // With a count of 5 and p_p_2 missing, entries 0 and 1 are kept and the log says 2 of
            // 5. Stopping here also ends the loop early for a count that is far too large.
            break;
        }
        if (const ClassPurchashing* entry = Pending(s.get_int(key), key)) {
            cp.push_back(*entry);
        }
    }
}

bool sc_info_simple::SaveProfile() {
    // Lets a save work before on_create has set the path.
    if (save_path.empty()) {
        FindSavePath();
    }
    const SaveFolder folder(save_path);
    if (WritesToKeys(folder, kProfileFileName, save_old_type)) {
        SaveProfileKeys();
        return true;
    }
    const ClassPrifileInfo& pi = prifile_info;
    pugi::xml_document doc;
    SaveWriter w(doc.append_child("root"));
    w.Text("id", pi.id)
        .Text("name", pi.name)
        .Int("av", pi.avatar)
        .Bool("b", pi.ban)
        .Bool("bf", pi.ban_forever);
    w.Int("bm", pi.ban_min)
        .Int("bt", pi.ban_time)
        .Int("bc", pi.ban_count)
        .Int("pc", static_cast<int>(cp.size()));
    for (std::size_t i = 0; i < cp.size(); ++i) {
        // Only the index of a pack is stored, and loading looks the pack up in p again. Reordering
        // p would therefore turn saved entries into other packs.
        w.Int(("p_" + std::to_string(i)).c_str(), cp[i].index);
    }
    return folder.Write(kProfileFileName, doc);
}

void sc_info_simple::SaveProfileKeys() {
    engine::Settings& s = engine().settings();
    const ClassPrifileInfo& pi = prifile_info;
    s.set_string("p_id", pi.id);
    s.set_string("p_n", pi.name);
    s.set_int("p_a", pi.avatar);
    // The same two words must stay readable for ParseSaveBool in LoadProfileKeys.
    s.set_string("p_b", pi.ban ? "True" : "False");
    s.set_string("p_bf", pi.ban_forever ? "True" : "False");
    s.set_int("p_bm", pi.ban_min);
    s.set_int("p_bt", pi.ban_time);
    s.set_int("p_bc", pi.ban_count);
    s.set_int("p_pc", static_cast<int>(cp.size()));
    // Entries beyond the count are not removed. If the list shrinks from four to two, p_p_2 and
    // p_p_3 stay in the settings, but the smaller "p_pc" keeps them from being read.
    for (std::size_t i = 0; i < cp.size(); ++i) {
        s.set_int("p_p_" + std::to_string(i), cp[i].index);
    }
}

// ---- controls, rewards, avatar, scenes -------------------------------------------

void sc_info_simple::LoadControllInfo() {
    const int step = engine().settings().get_int("bb_sc");
    // A stored 9 becomes 5 and a stored -8 becomes -5. The setting itself is not corrected here;
    // it changes when SaveControllInfo runs.
    const int held = std::clamp(step, -kBackButtonSteps, kBackButtonSteps);
    if (held != step) {
        engine::log("sc_info_simple.LoadControllInfo: setting \"bb_sc\" = " + std::to_string(step) +
                    " is past the back-button size steps; " + std::to_string(held) + " used");
    }
    controll_info.bb_scale = held;
}

void sc_info_simple::SaveControllInfo() {
    engine().settings().set_int("bb_sc", controll_info.bb_scale);
}

const ClassPurchashing* sc_info_simple::GetP(std::string_view id) const {
    // Takes the first entry with this id. The pointer leads into p and does not outlive a change
    // to that list.
    const auto it = std::find_if(p.begin(), p.end(), [&](const ClassPurchashing& e) { return e.id == id; });
    return it == p.end() ? nullptr : &*it;
}

const ClassPurchashing* sc_info_simple::AddP(std::string_view id) {
    const ClassPurchashing* entry = GetP(id);
    // An unknown id and an entry that is not consumable give the same null result, and the profile
    // is left alone.
    if (!entry || !entry->consume) {
        return nullptr;
    }
    // A copy is appended without looking for an earlier one, so granting the same id twice leaves
    // two packs pending.
    cp.push_back(*entry);
    SaveProfile();
    return entry;
}

const ClassAvatar& sc_info_simple::GetAvatar() {
    // The method returns a reference, so the empty avatar has to live on after the call; being
    // static, it does.
    static const ClassAvatar kNone;
    const int i = prifile_info.avatar;
    if (i >= 0 && static_cast<std::size_t>(i) < avatar.size()) {
        return avatar[static_cast<std::size_t>(i)];
    }
    engine::log("sc_info_simple.GetAvatar: no avatar " + std::to_string(i) + "; none shown");
    return kNone;
}

void sc_info_simple::LoadScene(EnumScene scene) {
    // Set before the checks, so the time scale is back to 1 even when no scene can be loaded.
    engine().set_time_scale(1);
    const int m = static_cast<int>(current_mod);
    const int k = static_cast<int>(scene);
    if (m < 0 || static_cast<std::size_t>(m) >= mod.size()) {
        engine::log("sc_info_simple.LoadScene: no campaign setting " + std::to_string(m) +
                    "; no scene loaded");
        return;
    }
    const std::vector<std::string>& scenes = mod[static_cast<std::size_t>(m)].scene;
    // An empty name in the scene list counts as no scene. The bounds are tested first, since the
    // last condition indexes the list.
    if (k < 0 || static_cast<std::size_t>(k) >= scenes.size() ||
        scenes[static_cast<std::size_t>(k)].empty()) {
        engine::log("sc_info_simple.LoadScene: setting " + std::to_string(m) + " names no scene of kind " +
                    std::to_string(k) + "; no scene loaded");
        return;
    }
    if (!engine().load_scene(scenes[static_cast<std::size_t>(k)])) {
        engine::log("sc_info_simple.LoadScene: scene \"" + scenes[static_cast<std::size_t>(k)] +
                    "\" not loaded");
    }
}

std::string sc_info_simple::Encode(std::string_view text) {
    return sc_info::Encode(text);
}

std::optional<std::string> sc_info_simple::Decode(std::string_view text) {
    return sc_info::Decode(text);
}
