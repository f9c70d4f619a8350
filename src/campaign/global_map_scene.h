// The campaign map scene "GlobalMap_2": its scene file holds the controller, and
// this builder adds the campaign data ("Info") and the texts ("Language"), fed
// with the catalogue and the map's armies before any of them wakes up.
#pragma once

#include <filesystem>
#include <memory>

#include "data/catalogue.h"
#include "data/records.h"
#include "engine/fields.h"
#include "engine/scene.h"

namespace engine {
class Engine;
}

/// The map icons of the armies and their camps, by the clans' icon indices.
struct GlobalMapIcons {
    ResourcesTransforms res_icon;
    ResourcesTransforms res_icon_camp;

    template <class V>
    void fields(V& v) {
        v("res_icon", res_icon)("res_icon_camp", res_icon_camp);
    }
};

/// What a new campaign on the map starts from.
struct GlobalMapSceneData {
    CampaignCatalogue campaign;
    ClassGlobalUnitList armies;  // the armies authored beside the setting's building set
    GlobalMapIcons icons;        // beside them too ("icons.json")
    std::vector<ClassAvatar> avatar;        // the profile's pictures, from the menus' catalogue
    std::vector<ClassAvatarPack> p_avatar;  // and their packs
    std::vector<ClassListInt> armor;        // per equipment slot, what the soldier-type chooser offers
    std::vector<ClassPurchashing> p;        // the reward products, which the pending rewards name
};

/// Reads the campaign catalogue and the armies and icons of the first setting's map
/// from `content_dir`; false (with the problems in `report`) when either is unreadable.
bool LoadGlobalMapSceneData(const std::filesystem::path& content_dir, GlobalMapSceneData& data,
                            engine::FieldReport& report);

/// Makes "Language" and "Info" (sc_info with the catalogue, the flat army list, the
/// player's army in clan 0 and the map-object templates), active once filled.
void BuildGlobalMapScene(engine::Engine& engine, const GlobalMapSceneData& data);

/// Registers "GlobalMap_2" (scenes/GlobalMap_2.json, then the builder). Without
/// `data` the builder reads it from the engine's content on the first load.
void RegisterGlobalMapScene(engine::Engine& engine, std::shared_ptr<const GlobalMapSceneData> data = {});
