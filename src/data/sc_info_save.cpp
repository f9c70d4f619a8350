// Campaign data component: the steps that bind it to the current save slot at
// start-up, and the Base64 codec of the money copy the save files keep.
#include <string>

#include "data/sc_info.h"
#include "engine/codec.h"
#include "engine/engine.h"
#include "engine/log.h"

std::string sc_info::Encode(std::string_view text) {
    return engine::base64_encode(text);
}

std::optional<std::string> sc_info::Decode(std::string_view text) {
    std::optional<std::string> bytes = engine::base64_decode(text);
    if (bytes && !engine::utf8_valid(*bytes)) {
        // Bytes that are not UTF-8 read as U+FFFD, as any text decoder gives them.
        bytes = engine::utf16_to_utf8(engine::utf8_to_utf16(*bytes));
    }
    return bytes;
}

void sc_info::FindSavePath() {
    save_index = engine().settings().get_int("save_index");
    // The slot number prefixes every key and file of the slot: a damaged value must not
    // send the campaign to files that do not exist.
    if (save_index < 0 || save_index > 9) {
        engine::log("sc_info: setting \"save_index\" " + std::to_string(save_index) +
                    " is outside 0..9; slot 0 used");
        save_index = 0;
    }
    save_path = engine().data().root().string();
}

void sc_info::LoadMod() {
    if (mod_type.empty()) {
        return;
    }
    std::string key = std::to_string(save_index) + "mod";
    if (engine().settings().has_key(key)) {
        mod = static_cast<EnumMod>(engine().settings().get_int(key));
    }
    int index = static_cast<int>(mod);
    if (index < 0 || static_cast<std::size_t>(index) >= mod_type.size()) {
        engine::log("sc_info.LoadMod: campaign setting " + std::to_string(index) + " of slot " +
                    std::to_string(save_index) + " does not exist; setting 0 used");
        mod = static_cast<EnumMod>(0);
        index = 0;
    }
    current_mod = mod_type[static_cast<std::size_t>(index)];
}

void sc_info::LoadSetting() {
    engine().set_target_frame_rate(60);
}

void sc_info::LoadPlayer() {
    if (unit.size() > 1) {
        unit[1].name_text = player_name;
    }
    if (!clan.empty() && !clan[0].units.empty()) {
        player_unit().name_text = player_name;
    }
    if (!clan.empty() && !clan[0].global_unit.empty() && !clan[0].global_unit[0].global_unit.empty()) {
        player_global_unit().name = player_name;
    }
    if (!clan.empty()) {
        // Three characters, not three bytes: the typed name may be in any script.
        std::u16string name = engine::utf8_to_utf16(clan[0].name);
        clan[0].nation = engine::utf16_to_utf8(name.substr(0, 3));
    }
    if (!global_unit.empty()) {
        script_global_player = global_unit[0].script_unit;
    }
}
