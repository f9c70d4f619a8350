// Campaign data component: the members that work on the map's own components —
// its life in the campaign scene, market prices at a building, war between armies
// and the titles shown on their markers.
#include <string>

#include "campaign/sc_add_global_builds.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

namespace {

// A reference that scene data left empty is taken from the named scene object.
template <class T>
void FindByName(engine::Engine& e, engine::Handle<T>& ref, std::string_view name) {
    if (ref) {
        return;
    }
    if (engine::GameObject* o = e.find(name).get()) {
        ref = engine::handle_of(o->get_component<T>());
    }
}

// Map unit `index`, or none with a line naming the caller.
ClassGlobalMapUnit* MapUnit(sc_info& info, int index, const char* caller) {
    if (index >= 0 && static_cast<std::size_t>(index) < info.global_unit.size()) {
        return &info.global_unit[static_cast<std::size_t>(index)];
    }
    engine::log(std::string("sc_info.") + caller + ": no map unit " + std::to_string(index));
    return nullptr;
}

// The title markers of the map object of map unit `index`.
void RefreshMarker(sc_info& info, int index) {
    engine::GameObject* o = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < info.global_unit_transform.size()) {
        o = info.global_unit_transform[static_cast<std::size_t>(index)].get();
    }
    sc_global_unit* army = o ? o->get_component<sc_global_unit>() : nullptr;
    if (!army) {
        engine::log("sc_info.SetKing: no map object for map unit " + std::to_string(index));
        return;
    }
    army->ActivateKing();
}

}  // namespace

// ---- life ----------------------------------------------------------------------

void sc_info::on_create() {
    FindByName(engine(), script_global_game, "GlobalGame");
    FindByName(engine(), script_info_simple, "InfoSimple");
    FindByName(engine(), language, "Language");
    FindSavePath();
    RecoverSave();  // a save that stopped midway is finished or undone before anything reads the slot
    LoadMod();
    LoadSetting();
    LoadMain();
    LoadPlayer();
}

void sc_info::on_start() {
    if (script_global_game) {
        // A slot without a saved campaign waits for the new-campaign window's start,
        // which runs CreateGlobalUnits with every reader in its new-campaign state.
        script_global_game->CreateMap();
        // Registration fixes every map unit's identity before any slot file is read.
        if (sc_add_global_builds* registry = script_global_game->script_global_builds.get()) {
            registry->AddBuilds();
        }
        // Every reader of the slot takes its files only when the flag is exactly 1.
        const int saved = engine().settings().get_int(std::to_string(save_index) + "save");
        if (saved == 1) {
            CreateGlobalUnits();
        } else {
            if (saved != 0) {
                engine::log("sc_info: slot " + std::to_string(save_index) + " has \"save\" " +
                            std::to_string(saved) + "; a new campaign is set up");
            }
            global_windows* windows = script_global_game->script_windows.get();
            if (!windows) {
                windows = engine().find_object_of_type<global_windows>();
            }
            if (windows) {
                windows->OpenWindow(EnumGWN::player_menu, true);
            } else {
                engine::log("sc_info: no campaign window manager for the new-campaign window");
            }
        }
    } else {
        if (load_characters) {
            LoadCharacters();
        }
        if (load_clan_units) {
            LoadClanUnits();
        }
    }
    LoadAvatar();
}

// ---- market prices at a building -------------------------------------------------------

float sc_info::GetPriceBuildFactor(const sc_global_build& build, int price_type) {
    return GetPriceBuildFactor(build.product_price, price_type);
}

float sc_info::GetTradeFactor(const ClassInventoryItem& item, const sc_global_build& build, bool buy) {
    return GetTradeFactor(item, build.buyed_products, buy);
}

// ---- war between armies and titles ------------------------------------------------------

bool sc_info::GetClanWarGlobalUnits(const std::vector<engine::Handle<sc_global_unit>>& armies,
                                    int clan_index) {
    for (const auto& handle : armies) {
        const sc_global_unit* army = handle.get();
        if (!army) {
            continue;
        }
        const ClassGlobalMapUnit* u = MapUnit(*this, army->index, "GetClanWarGlobalUnits");
        if (u && GetClanWar(u->clan, clan_index)) {
            return true;
        }
    }
    return false;
}

void sc_info::SetKing(sc_global_unit& army, int title) {
    ClassGlobalMapUnit* u = MapUnit(*this, army.index, "SetKing");
    if (!u) {
        return;
    }
    if (u->clan < 0 || static_cast<std::size_t>(u->clan) >= clan.size()) {
        engine::log("sc_info.SetKing: no clan " + std::to_string(u->clan) + " for map unit " +
                    std::to_string(u->index));
        return;
    }
    ClassClan& c = clan[static_cast<std::size_t>(u->clan)];

    // A title given up passes to the clan's first army without one; the player's
    // clan and army never inherit it.
    auto pass_on = [&](int held, int& holder) {
        if (u->king != held || title == held) {
            return;
        }
        if (u->clan != 0) {
            for (int i : c.unit) {
                ClassGlobalMapUnit* heir = i != 0 ? MapUnit(*this, i, "SetKing") : nullptr;
                if (heir && heir->king == 0) {
                    heir->king = held;
                    holder = heir->index;
                    RefreshMarker(*this, i);
                    return;
                }
            }
        }
        if (holder == u->index) {
            holder = -1;  // no heir: the title is vacant, not left with its former holder
        }
    };
    pass_on(1, c.king);
    pass_on(2, c.warlord);

    // A title taken is taken from its previous holder.
    auto take = [&](int held, int& holder) {
        if (title != held) {
            return;
        }
        if (holder >= 0) {
            if (ClassGlobalMapUnit* previous = MapUnit(*this, holder, "SetKing")) {
                previous->king = 0;
                RefreshMarker(*this, holder);
            }
        }
        holder = u->index;
    };
    take(2, c.warlord);
    take(1, c.king);

    u->king = title;
    army.ActivateKing();
}

// ---- map objects as the widgets read them -----------------------------------------------

const ClassGlobalMapUnit* sc_info::MapUnitRecord(const sc_global_unit* object) const {
    if (!object || object->index < 0 || static_cast<std::size_t>(object->index) >= global_unit.size()) {
        return nullptr;
    }
    return &global_unit[static_cast<std::size_t>(object->index)];
}

int sc_info::MapObjectCount(const sc_global_game* game) {
    return game ? static_cast<int>(game->unit.size()) : 0;
}

const sc_global_unit* sc_info::MapObject(const sc_global_game* game, int index) {
    if (index < 0 || index >= MapObjectCount(game)) {
        return nullptr;
    }
    return game->unit[static_cast<std::size_t>(index)].get();
}

const sc_info* sc_info::InfoOf(const sc_global_unit* object) {
    return object ? object->script_info.get() : nullptr;
}
