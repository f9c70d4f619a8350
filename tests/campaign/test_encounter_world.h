// A campaign map for meetings and fights: four clans with chosen relations, map
// objects placed at will, the window manager and the battle record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign_world.h"
#include "window_table.h"
#include "engine/log.h"
#include "support/unit_group.h"

// Builds the map that the encounter, menu and window tests share. The constructor adds clans 1 to
// 3 to the base fixture's clan 0, fills the relation table and links the controller, the window
// manager and the battle record by handles, so tests can open windows at once. AddPlayer and Add
// then place map objects, and one index ties an object, its record in `info.global_unit` and its
// handle in `game.unit` together. R follows that index back to the record, and LastWindow,
// DialogOpened and Indices read the outcome.
class EncounterWorld : public CampaignWorld {
protected:
    static constexpr int kClans = 4;
    static constexpr int kFoot = 0, kLord = 1;              // unit types of clans 1..3
    static constexpr int kPeace = 0, kWar = 1, kUnion = 2;  // relation entries

    global_windows& windows = world->create_object("GlobalWindows").add_component<global_windows>();
    sc_fight_info& record = world->create_object("FightInfo").add_component<sc_fight_info>();
    sc_global_unit* player = nullptr;
    sc_dialog* panel = nullptr;

    EncounterWorld() {
        // Lines logged earlier, by the base fixture or a previous test, must not enter the counts
        // of tests that check the log.
        engine::clear_log();
        FillWindowTable(world, windows);
        panel = &AddDialogWindow(world, windows);
        windows.script_game = engine::handle_of(&game);
        game.script_windows = engine::handle_of(&windows);
        game.script_fight = engine::handle_of(&record);
        info.clan[0].units[0].level = 3;
        for (int c = 1; c < kClans; ++c) {
            ClassClan clan;
            clan.index = c;
            clan.units.resize(2);
            clan.units[kFoot].level = 2;
            clan.units[kFoot].booty = {7, 8};
            clan.units[kLord].level = 5;
            clan.units[kLord].character = true;
            // Add files an army under `global_unit[0]`, so that entry has to exist before the
            // first army is placed.
            clan.global_unit.resize(2);
            info.clan.push_back(clan);
        }
        for (ClassClan& c : info.clan) {
            // The index comes from the element's address, which works only because the loop takes
            // references; a copy would give a meaningless difference.
            c.index = static_cast<int>(&c - info.clan.data());
            c.respect_clan.assign(kClans, kPeace);
            c.respect_clan[static_cast<std::size_t>(c.index)] = -1;  // no entry for a clan with itself
        }
        // The numbers in `respect_clan` are positions in this table. Only war and union are given
        // a state here; entry 0, peace, keeps the one it has.
        info.current_mod.clan_respect.resize(3);
        info.current_mod.clan_respect[kWar].state = EnumClanRespectType::War;
        info.current_mod.clan_respect[kUnion].state = EnumClanRespectType::Union;
    }

    // Relations are stored per clan, so both directions are written: SetRelation(0, 2, kWar) sets
    // entry 2 of clan 0 and entry 0 of clan 2 to 1.
    void SetRelation(int a, int b, int entry) {
        info.clan[static_cast<std::size_t>(a)].respect_clan[static_cast<std::size_t>(b)] = entry;
        info.clan[static_cast<std::size_t>(b)].respect_clan[static_cast<std::size_t>(a)] = entry;
    }

    static ClassGlobalTypeUnit G(int clan, int type, int count) { return testing_support::Group(clan, type, count); }

    /// The player's army (map unit 0, clan 0) at `pos`.
    sc_global_unit& AddPlayer(engine::Vec3 pos = {0, 0, 0}) {
        engine::GameObject& o = world->create_object("Player");
        o.transform().set_position(pos);
        sc_global_unit& u = o.add_component<sc_global_unit>();
        u.index = 0;
        u.player = true;
        info.global_unit[0].unit = {G(0, 0, 1)};
        // Slot 0 belongs to the player. It is made when the list is empty and overwritten
        // otherwise, so AddPlayer works before or after Add.
        if (game.unit.empty()) {
            game.unit.emplace_back();
        }
        game.unit[0] = engine::handle_of(&u);
        game.script_unit = engine::handle_of(&u);
        player = &u;
        return u;
    }

    /// A map object of `clan`: kind 0 army, 1 town or castle, 2 village, 3 port.
    sc_global_unit& Add(int clan, int kind, engine::Vec3 pos = {0, 0, 0},
                        std::vector<ClassGlobalTypeUnit> groups = {}) {
        ClassGlobalMapUnit r;
        // Taken before the push, so the index equals the record's position; with only the player's
        // record present, the first object gets 1.
        r.index = static_cast<int>(info.global_unit.size());
        r.clan = r.old_clan = r.index_clan = clan;
        r.type = kind;
        r.type_level = kind == 0 ? 2 : kind == 1 ? 4 : kind == 2 ? 3 : 8;
        r.name_text = "Obj" + std::to_string(r.index);
        r.unit = std::move(groups);
        info.global_unit.push_back(r);
        engine::GameObject& o = world->create_object(r.name_text);
        o.transform().set_position(pos);
        sc_global_unit& u = o.add_component<sc_global_unit>();
        u.index = r.index;
        u.power_index = kind == 0 ? 1 : 3;
        if (kind != 0) {
            o.add_component<sc_global_build>();
            u.script_build = engine::handle_of(o.get_component<sc_global_build>());
            game.buildings.push_back(engine::handle_of(&u));
            info.clan[static_cast<std::size_t>(clan)].building.push_back(r.index);
        } else {
            info.clan[static_cast<std::size_t>(clan)].unit.push_back(r.index);
            // This list holds its own element; later changes through R reach only the record in
            // `info.global_unit`.
            info.clan[static_cast<std::size_t>(clan)].global_unit[0].global_unit.push_back(r);
        }
        // Pads with empty handles until the next push lands on `r.index`. Without AddPlayer, the
        // first object has index 1, so slot 0 is filled with an empty handle.
        while (game.unit.size() < static_cast<std::size_t>(r.index)) {
            game.unit.emplace_back();
        }
        game.unit.push_back(engine::handle_of(&u));
        return u;
    }

    // The reference points into a vector, so a later Add may invalidate it; fetch it again after
    // placing objects.
    ClassGlobalMapUnit& R(const sc_global_unit& u) {
        return info.global_unit[static_cast<std::size_t>(u.index)];
    }

    /// Puts `army` inside `building`.
    static void Shelter(sc_global_unit& army, sc_global_unit& building) {
        army.hide = true;
        building.friend_.push_back(army.object().handle());
    }

    /// The last campaign window opened; -1 none.
    int LastWindow() const { return windows.window_num; }
    /// The dialogue window shows a lord's dialogue that closes all windows when it ends.
    bool DialogOpened() const {
        const engine::GameObject* shown = windows.window[static_cast<std::size_t>(Gwn(EnumGWN::dialog))].window.get();
        return shown && shown->active_self() && panel->open &&
               panel->current_dialog == static_cast<int>(EnumDialog::Лорд) && !windows.back;
    }

    static std::vector<int> Indices(const std::vector<engine::Handle<sc_global_unit>>& list) {
        // A dead handle becomes -1 instead of being dropped, so the result keeps the length and
        // order of the list.
        std::vector<int> out;
        for (const auto& h : list) {
            out.push_back(h ? h->index : -1);
        }
        return out;
    }
};
