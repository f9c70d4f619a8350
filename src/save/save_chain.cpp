// Campaign data component: the load chain that brings a saved slot into the campaign
// map, the whole save of a slot, and the partial saves of the battle, arena and town
// scenes. A save of several files takes effect as a whole or not at all.
#include <optional>
#include <string>

#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/save_nodes.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_label.h"

namespace {

// Runs the loaders of a slot in a fixed order and groups the writers of a save under one
// SaveCommit. CreateGlobalUnits sets world_loaded at its end; Save reads that flag,
// clan_units_loaded and characters_loaded so that it writes only what this scene has read. The
// fight and town exits commit a smaller set and pass false, so they do not mark the slot as
// holding a campaign. The camera is taken from the campaign controller if possible, otherwise
// searched for in the scene, and may still be null.
sc_global_camera* Camera(sc_info& info) {
    sc_global_game* game = info.script_global_game.get();
    if (game) {
        if (engine::GameObject* o = game->_camera.get()) {
            if (sc_global_camera* c = o->get_component<sc_global_camera>()) {
                return c;
            }
        }
    }
    return info.engine().find_object_of_type<sc_global_camera>();
}

void HideSaveLabel(sc_info& info) {
    if (sc_global_game* game = info.script_global_game.get()) {
        if (gui_label* label = game->lab_save.get()) {
            label->set_enabled(false);
        }
    }
}

}  // namespace

void sc_info::RecoverSave() {
    RecoverSlotCommit(SlotFolder(*this), engine().settings(), CheckedSlot(save_index, "sc_info.RecoverSave"));
}

void sc_info::CreateGlobalUnits() {
    LoadGameInfo();
    if (sc_global_game* game = script_global_game.get()) {
        // Presence is tested, not value: a stored 0 is applied to the camera, while an optional
        // left empty keeps the camera's own setting.
        std::optional<float> distance;
        std::optional<float> angle;
        LoadGame(game->time, distance, angle);
        if (sc_global_camera* camera = Camera(*this)) {
            if (distance) {
                camera->distance = *distance;
            }
            if (angle) {
                camera->SetAngle(*angle);
            }
        }
    } else {
        engine::log("sc_info.CreateGlobalUnits: no campaign controller; the calendar is not read");
    }
    CreateClanAI();
    LoadClans();
    LoadClanUnits();
    LoadUnits();
    CreateUnits();
    CheckTribute();
    // Looks up map components and checks besiegers against global_unit, so it has to follow the
    // unit loaders.
    LoadBusiness();
    LoadEnd();
    LoadPlayer();
    // Checks buildings against global_unit and draws from the clans' town lists, so it too needs
    // the clans and units in place.
    LoadCharacters();
    LoadPlayerUnits();
    // Set last: until the whole chain has run, Save leaves out the map's files.
    world_loaded = true;
}

void sc_info::LoadAvatar() {
    sc_info_simple* profile = script_info_simple.get();
    if (!profile) {
        return;
    }
    save_info.avatar = profile->prifile_info.avatar;
    // The image goes to entry 1, so the list needs at least two entries.
    if (unit.size() > 1) {
        unit[1].image = profile->GetAvatar().texture;
    }
}

// Returns true only if every write attempted under the commit and the commit itself succeeded.
// While load is set it writes nothing and returns false, but still hides the label.
bool sc_info::Save() {
    if (load) {
        HideSaveLabel(*this);
        return false;
    }
    const int slot = CheckedSlot(save_index, "sc_info.Save");
    engine::Settings& settings = engine().settings();
    SaveGameInfo();
    bool ok = true;
    {
        SaveCommit commit(SlotFolder(*this), engine().settings(), slot);
        if (world_loaded) {
            if (sc_global_game* game = script_global_game.get()) {
                sc_global_camera* camera = Camera(*this);
                // The writer stands before "&& ok" here and below, so one failure does not keep
                // the later writers from running; with ok first they would be skipped. A missing
                // camera is saved as distance 0 and angle 0.
                ok = SaveGame(game->time, camera ? camera->distance : 0, camera ? camera->GetAngle() : 0) &&
                     ok;
            }
        }
        ok = SaveMain() && ok;
        if (world_loaded) {
            ok = SaveBusiness() && ok;
            ok = SaveUnits() && ok;
            ok = SaveClans() && ok;
        }
        // What this scene did not read would overwrite the slot's with the catalogue's.
        if (clan_units_loaded) {
            ok = SaveClanUnits() && ok;
        }
        if (characters_loaded) {
            ok = SaveCharacters() && ok;
        }
        // A slot is marked as holding a campaign only by a save of the whole map.
        ok = ok && commit.Commit(settings, world_loaded);
    }
    // Reached with ok false either because a writer failed, in which case Commit was not called,
    // or because Commit itself failed.
    if (!ok) {
        engine::log("sc_info.Save: slot " + std::to_string(slot) + " keeps its former content");
    } else if (!world_loaded) {
        engine::log("sc_info.Save: no campaign map in this scene; only what it read is written");
    }
    HideSaveLabel(*this);
    return ok;
}

// Both sides are written even if the first fails, but Commit runs only when all went well. Clan
// unit types that were not read are logged and do not count as a failure.
bool sc_info::SaveFightExit(const std::vector<ClassGlobalMapUnit>& side_0,
                            const std::vector<ClassGlobalMapUnit>& side_1) {
    const int slot = CheckedSlot(save_index, "sc_info.SaveFightExit");
    SaveCommit commit(SlotFolder(*this), engine().settings(), slot);
    bool ok = SaveMain();
    if (clan_units_loaded) {
        ok = SaveClanUnits() && ok;
    } else {
        engine::log(
            "sc_info.SaveFightExit: this scene did not read the clan unit types; they are not written");
    }
    ok = SaveFihtUnits(side_0) && ok;
    ok = SaveFihtUnits(side_1) && ok;
    return ok && commit.Commit(engine().settings(), false);
}

bool sc_info::SaveArenaExit() {
    return SaveMain();
}

// Characters and clan unit types are each written only if this scene read them; leaving them out
// does not prevent the commit.
bool sc_info::SaveTownExit() {
    const int slot = CheckedSlot(save_index, "sc_info.SaveTownExit");
    SaveCommit commit(SlotFolder(*this), engine().settings(), slot);
    bool ok = SaveMain();
    if (characters_loaded) {
        ok = SaveCharacters() && ok;
    } else {
        engine::log("sc_info.SaveTownExit: this scene did not read the characters; they are not written");
    }
    if (clan_units_loaded) {
        ok = SaveClanUnits() && ok;
    } else {
        engine::log(
            "sc_info.SaveTownExit: this scene did not read the clan unit types; they are not written");
    }
    return ok && commit.Commit(engine().settings(), false);
}

// A paused game keeps its input panel as it is, but experience is checked either way. The last two
// calls run even without a campaign controller.
void sc_info::LoadEnd() {
    if (sc_global_game* game = script_global_game.get()) {
        if (!game->pause) {
            if (engine::GameObject* panel = game->input_ob.get()) {
                panel->set_active(true);
            }
        }
        game->CheckExperience(false);
    }
    ColculateShips();
    ColculateInventoryMax();
}
