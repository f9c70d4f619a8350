// Builder of the campaign map scene: the data components the scene file cannot
// hold, because the catalogue must reach sc_info before its first frame.
#include "campaign/global_map_scene.h"

#include <algorithm>
#include <string>

#include "ads/button_money.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

namespace {

constexpr int kPlayerClan = 0;
constexpr std::size_t kClanLists = 2;  // armies, buildings
constexpr std::size_t kInventories = 6;

// The armies lie beside the building set of the setting ("maps/x/buildings" -> "maps/x/armies.json").
std::filesystem::path ArmiesFile(const CampaignCatalogue& campaign) {
    const std::string buildings = campaign.mod_type.empty() ? std::string() : campaign.mod_type[0].buildings;
    return std::filesystem::path(buildings).parent_path() / "armies.json";
}

}  // namespace

bool LoadGlobalMapSceneData(const std::filesystem::path& content_dir, GlobalMapSceneData& data,
                            engine::FieldReport& report) {
    Catalogue catalogue;
    if (!LoadCatalogue(content_dir / "catalogue", catalogue, report)) {
        return false;
    }
    data.campaign = std::move(catalogue.campaign);
    data.avatar = std::move(catalogue.menu.avatar);
    data.p_avatar = std::move(catalogue.menu.p_avatar);
    data.armor = std::move(catalogue.menu.armor);
    data.p = std::move(catalogue.menu.p);
    if (data.campaign.mod_type.empty()) {
        engine::log("GlobalMap_2: the catalogue has no campaign setting; the map starts without armies");
        return false;
    }
    const std::filesystem::path armies = content_dir / ArmiesFile(data.campaign);
    const bool icons = engine::load_record_file(armies.parent_path() / "icons.json", data.icons, report);
    return engine::load_record_file(armies, data.armies, report) && icons;
}

void BuildGlobalMapScene(engine::Engine& engine, const GlobalMapSceneData& data) {
    sc_language& language = engine.create_object("Language").add_component<sc_language>();
    engine::GameObject& holder = engine.create_object("Info");
    holder.set_active(false);  // sc_info wakes up with its data in place
    sc_info& info = holder.add_component<sc_info>();
    info.TakeCatalogue(data.campaign);
    info.global_unit_ob = {"templates/global_unit"};
    info.clan_ai_ob = {"templates/clan_ai"};
    info.res_icon = data.icons.res_icon;
    info.res_icon_camp = data.icons.res_icon_camp;
    info.global_unit = data.armies.global_unit;
    for (ClassClan& clan : info.clan) {
        clan.global_unit.resize(kClanLists);
    }
    if (!data.armies.global_unit.empty() && info.clan.size() > kPlayerClan) {
        info.clan[kPlayerClan].global_unit[0].global_unit = {data.armies.global_unit.front()};
    } else {
        engine::log("GlobalMap_2: no player's army authored; the map starts without one");
    }
    info.inventory.resize(kInventories);
    // The scene file's free-money button pays into this campaign.
    if (engine::GameObject* o = engine.find("ButtonMoney").get()) {
        if (ButtonMoney* button = o->get_component<ButtonMoney>(); button && !button->script_info) {
            button->script_info = engine::handle_of(&info);
        }
    }
    // The window manager of the scene file hands these to every window it opens.
    if (engine::GameObject* o = engine.find("GlobalWindows").get()) {
        if (global_windows* windows = o->get_component<global_windows>()) {
            windows->language = engine::handle_of(&language);
            windows->script_info = engine::handle_of(&info);
            if (engine::GameObject* simple = engine.find("InfoSimple").get()) {
                windows->script_info_simple = engine::handle_of(simple->get_component<sc_info_simple>());
            }
        }
    }
    // The profile window and the panel show the same avatars as the main menu.
    if (engine::GameObject* o = engine.find("InfoSimple").get()) {
        if (sc_info_simple* simple = o->get_component<sc_info_simple>(); simple && !data.avatar.empty()) {
            simple->avatar = data.avatar;
            simple->p_avatar = data.p_avatar;
        }
        if (sc_info_simple* simple = o->get_component<sc_info_simple>(); simple && simple->armor.empty()) {
            simple->armor = data.armor;
        }
        // The pending rewards name their products: read them again once the products are known,
        // or a profile saved on the map would lose them.
        if (sc_info_simple* simple = o->get_component<sc_info_simple>(); simple && simple->p.empty() && !data.p.empty()) {
            simple->p = data.p;
            simple->LoadProfile();
        }
    }
    holder.set_active(true);
}

void RegisterGlobalMapScene(engine::Engine& engine, std::shared_ptr<const GlobalMapSceneData> data) {
    auto cache = std::make_shared<std::shared_ptr<const GlobalMapSceneData>>(std::move(data));
    engine.register_scene("GlobalMap_2", {"scenes/GlobalMap_2.json"}, [cache](engine::Engine& e) {
        if (!*cache) {
            auto loaded = std::make_shared<GlobalMapSceneData>();
            engine::FieldReport report;
            if (!LoadGlobalMapSceneData(e.content_dir(), *loaded, report)) {
                engine::log("GlobalMap_2: the campaign data could not be read completely");
            }
            report.log_all();
            *cache = std::move(loaded);
        }
        BuildGlobalMapScene(e, **cache);
    });
}
