// Campaign data component: the slot's calendar file ("SG" + slot + ".xml") with the
// calendar and the map camera's view, and the countdown to the rate prompt ("gi_r").
#include <cmath>
#include <filesystem>
#include <string>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"

namespace {

constexpr std::string_view kCalendarPrefix = "SG";

// The older keys hold the camera values as integers; a float found there reads the same way.
float CameraKey(const engine::Settings& s, const std::string& key) {
    // NAN as the default marks a key that holds no float, since a stored number compares as
    // itself; only then is the key read as an integer. Either way the caller gets a whole number.
    const float f = s.get_float(key, NAN);
    return std::isnan(f) ? static_cast<float>(s.get_int(key)) : static_cast<float>(TruncateToInt(f));
}

// The weekday and the month pick rows of the calendar word tables; a value that is
// none keeps the calendar's own.
void CheckCalendar(ClassTime& read, const ClassTime& before, const std::string& where) {
    // Both checks compare against rows 0..6 and 0..11. A weekday of 7 is logged and replaced by
    // the one in before, while 6 passes. The caller must therefore still hold the old calendar
    // when it calls this.
    if (read.day1 < 0 || read.day1 > 6) {
        engine::log(where + ": weekday " + std::to_string(read.day1) + " does not exist; " +
                    std::to_string(before.day1) + " kept");
        read.day1 = before.day1;
    }
    if (read.mounth < 0 || read.mounth > 11) {
        engine::log(where + ": month " + std::to_string(read.mounth) + " does not exist; " +
                    std::to_string(before.mounth) + " kept");
        read.mounth = before.mounth;
    }
}

}  // namespace

void sc_info::LoadGameInfo() {
    const engine::Settings& s = engine().settings();
    // The default of -1 sends a missing key down the same path as a stored negative value. The
    // has_key test further down tells them apart, so a first run starts a countdown without a log
    // line.
    const int stored = s.get_int("gi_r", -1);
    if (stored >= 0) {
        game_info.rate_time = static_cast<float>(stored);
        return;
    }
    if (s.has_key("gi_r")) {
        engine::log(
            "sc_info: the countdown to the rate prompt (\"gi_r\") is no count of seconds; it starts anew");
    }
    // The new countdown lies between the minimum and three times the minimum: a minimum of 600
    // gives something from 600 to 1800 seconds.
    game_info.rate_time =
        static_cast<float>(engine().random().range(game_info.rate_time_min, 3 * game_info.rate_time_min));
}

void sc_info::SaveGameInfo() {
    // Whole seconds are stored because LoadGameInfo reads an integer. A stored 0 still counts as a
    // valid countdown there and does not start a new one.
    engine().settings().set_int("gi_r", TruncateToInt(game_info.rate_time));
}

// The camera values are set only when the slot holds them, so an optional that arrives empty and
// stays empty tells the caller to keep its own view.
void sc_info::LoadGame(ClassTime& time, std::optional<float>& camera_distance,
                       std::optional<float>& camera_angle) {
    const int slot = CheckedSlot(save_index, "sc_info.LoadGame");
    const engine::Settings& s = engine().settings();
    // An empty save_path means the data root. SaveGame applies the same rule, and the two must
    // agree or a saved slot would not be found again.
    const SaveFolder folder(save_path.empty() ? engine().data().root() : std::filesystem::path(save_path));
    const SaveChoice choice = ChooseSlotSource(s, folder, kCalendarPrefix, slot, load_old_type);
    if (choice.source == SaveSource::Defaults) {
        // A slot without saved data starts at noon on day 1 of the setting's year. Weekday, month
        // and both camera values stay as the caller passed them.
        time.hour = 12;
        time.day = 1;
        time.year = current_mod.year;
        return;
    }
    const std::string name = SlotFileName(kCalendarPrefix, slot);
    // Reading goes into a copy, so time still holds the old weekday and month when CheckCalendar
    // needs them as replacements.
    ClassTime read = time;
    if (choice.source == SaveSource::Keys) {
        if (const std::string key = SlotKey(slot, "gc_d"); s.has_key(key)) {
            camera_distance = CameraKey(s, key);
        }
        if (const std::string key = SlotKey(slot, "gc_a"); s.has_key(key)) {
            camera_angle = CameraKey(s, key);
        }
        read.hour = s.get_int(SlotKey(slot, "th"));
        read.day = s.get_int(SlotKey(slot, "td"));
        read.day1 = s.get_int(SlotKey(slot, "td1"));
        read.mounth = s.get_int(SlotKey(slot, "tm"));
        read.year = s.get_int(SlotKey(slot, "ty"));
        CheckCalendar(read, time, "sc_info.LoadGame: settings of slot " + std::to_string(slot));
    } else {
        const SaveReader r(choice.file.root(), name);
        if (float v = 0; r.FloatAsInt("global_cam_dis", v)) {
            camera_distance = v;
        }
        if (float v = 0; r.FloatAsInt("global_cam_ang", v)) {
            camera_angle = v;
        }
        r.Int("th", read.hour, true);
        r.Int("td", read.day, true);
        r.Int("td1", read.day1, true);
        r.Int("tm", read.mounth, true);
        r.Int("ty", read.year, true);
        CheckCalendar(read, time, name);
    }
    time = read;
}

bool sc_info::SaveGame(const ClassTime& time, float camera_distance, float camera_angle) {
    const int slot = CheckedSlot(save_index, "sc_info.SaveGame");
    const SaveFolder folder(save_path.empty() ? engine().data().root() : std::filesystem::path(save_path));
    const std::string name = SlotFileName(kCalendarPrefix, slot);
    // The key names below and the attribute names further down are the ones LoadGame reads, so a
    // renamed field has to change in both methods. This route has no result to report and returns
    // true; the file route returns what the write reports.
    if (WritesToKeys(folder, name, load_old_type)) {
        engine::Settings& s = engine().settings();
        s.set_int(SlotKey(slot, "gc_d"), TruncateToInt(camera_distance));
        s.set_int(SlotKey(slot, "gc_a"), TruncateToInt(camera_angle));
        s.set_int(SlotKey(slot, "th"), time.hour);
        s.set_int(SlotKey(slot, "td"), time.day);
        s.set_int(SlotKey(slot, "td1"), time.day1);
        s.set_int(SlotKey(slot, "tm"), time.mounth);
        s.set_int(SlotKey(slot, "ty"), time.year);
        return true;
    }
    pugi::xml_document doc;
    // All values are attributes of the single root element.
    SaveWriter(doc.append_child("root"))
        .FloatAsInt("global_cam_dis", camera_distance)
        .FloatAsInt("global_cam_ang", camera_angle)
        .Int("th", time.hour)
        .Int("td", time.day)
        .Int("td1", time.day1)
        .Int("tm", time.mounth)
        .Int("ty", time.year);
    return folder.Write(name, doc);
}
