// A campaign map with several clans, their relations, the window manager and the
// war-reason and info texts: the set-up of the war, tribute, computer-army and
// clan-AI tests.
#pragma once

#include <string>
#include <vector>

#include "campaign/sc_global_fight.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign_world.h"
#include "data/functions.h"
#include "engine/log.h"

// Builds a small political campaign in memory, on which tests act through `game` and `windows` and
// then check the results. Clans has to run first, since the relation helpers, Record and Add all
// index into the clans it creates. Record and Add append to info.global_unit, and a record's
// position there is its index in the clan's lists, the transforms and game.unit. Count and
// InfoLines then search the log and the player's info lines for what the game reported.
class PoliticsWorld : public CampaignWorld {
protected:
    // These are values of a map record's type. The two constants below index a clan's `units`
    // instead, so the sets are not interchangeable although their numbers overlap.
    static constexpr int kArmy = 0, kCastle = 1, kVillage = 2;
    static constexpr int kFoot = 0, kLord = 1;

    global_windows& windows = world->create_object("GlobalWindows").add_component<global_windows>();

    PoliticsWorld() {
        game.script_windows = engine::handle_of(&windows);
        lang.language = 0;
        // Thirteen entries are needed so that index 12 exists; the ones left unfilled stay empty
        // strings.
        std::vector<std::string> info_words(13);
        info_words[6] = "besieged";
        info_words[7] = "Insurgency in";
        info_words[12] = "Relations";
        lang.gwn_info.language = {ClassString{info_words}};
        // The order matters, because war_reason is an index into this list: 5 gives "Bad
        // relationship" and 8 "Mutual consent". Entry 12 is the prefix that the war report puts
        // before the reason.
        lang.gwn_war_reason.language = {
            ClassString{{"the Desire to expand their lands", "Attack on", "Attempt to impose tribute",
                         "Refusal to pay tribute", "conducts aggressive foreign policy", "Bad relationship",
                         "Rebellion in", "conducts weak foreign policy", "Mutual consent", "paid off",
                         "consider that your state is very large", "Betrayal", "Reason:"}}};
        game.color_info = std::vector<engine::Color>(5, engine::Color::white());
    }

    /// Clans 0..count-1 (0 the player's, kept), every pair at peace with respect 0;
    /// `politics` becomes the setting's `clans`, every clan its `all_clans`.
    void Clans(int count, std::vector<int> politics) {
        // May be called again within a test to start afresh, but info.global_unit is not cleared:
        // older records keep their indices while the clans' building and army lists become empty.
        info.clan.resize(static_cast<std::size_t>(count));
        info.current_mod.clan_respect.clear();
        info.current_mod.all_clans.clear();
        for (int c = 0; c < count; ++c) {
            ClassClan& clan = info.clan[static_cast<std::size_t>(c)];
            ClassClan fresh;
            if (c == 0) {
                // The units are the one thing saved from the old record; the player's name,
                // tribute, war time and building list fall back to their defaults.
                fresh.units = clan.units;  // the player
            }
            clan = fresh;
            clan.index = c;
            if (c > 0) {
                clan.name_text = "Clan" + std::to_string(c);
                // Two types, matching kFoot and kLord; the character flag is what sets the lord
                // apart from the foot soldiers.
                clan.units.resize(2);
                clan.units[kFoot].level = 1;
                clan.units[kLord].level = 5;
                clan.units[kLord].character = true;
            }
            // The red part grows by 0.01 per clan, so clan 3 has 0.03 and a coloured name can be
            // told from another clan's.
            clan.color = engine::Color(0.01f * static_cast<float>(c), 0, 0, 1);
            clan.global_unit.resize(2);
            // The -1 is a placeholder: the pair loop below overwrites every entry, including a
            // clan's relation to itself.
            clan.respect_clan.assign(static_cast<std::size_t>(count), -1);
            info.current_mod.all_clans.push_back(c);
        }
        for (int a = 0; a < count; ++a) {
            // Starting at b = a stores each pair once. Four clans give 4 + 3 + 2 + 1 = 10 entries,
            // and the pair 1 and 2 is entry 5. Both clans point to the same entry, so a change
            // made from one side is seen from the other.
            for (int b = a; b < count; ++b) {
                ClassClanRespect r;
                r.clan1 = static_cast<EnumClanName>(a);
                r.clan2 = static_cast<EnumClanName>(b);
                const int entry = static_cast<int>(info.current_mod.clan_respect.size());
                info.current_mod.clan_respect.push_back(r);
                info.clan[static_cast<std::size_t>(a)].respect_clan[static_cast<std::size_t>(b)] = entry;
                info.clan[static_cast<std::size_t>(b)].respect_clan[static_cast<std::size_t>(a)] = entry;
            }
        }
        info.current_mod.clans = std::move(politics);
    }

    // The order of a and b makes no difference. Both must be below the count given to Clans, as
    // nothing is checked here, and the reference is invalid once Clans runs again.
    ClassClanRespect& Rel(int a, int b) {
        const int entry = info.clan[static_cast<std::size_t>(a)].respect_clan[static_cast<std::size_t>(b)];
        return info.current_mod.clan_respect[static_cast<std::size_t>(entry)];
    }
    void SetState(int a, int b, EnumClanRespectType state) { Rel(a, b).state = state; }
    bool AtWar(int a, int b) { return Rel(a, b).state == EnumClanRespectType::War; }
    ClassClan& Clan(int c) { return info.clan[static_cast<std::size_t>(c)]; }
    // The reference points into a vector that Record and Add extend, so fetch it again after
    // adding anything; the sc_global_unit itself can be kept.
    ClassGlobalMapUnit& R(const sc_global_unit& u) {
        return info.global_unit[static_cast<std::size_t>(u.index)];
    }

    /// A building record of `clan` without a map object (for counts and income).
    int Record(int clan, int profit = 5000, int kind = kCastle) {
        ClassGlobalMapUnit r;
        // The size before the push is the position the record will take. Since no map object is
        // made, game.unit gets no entry here, and the next Add fills the gap.
        r.index = static_cast<int>(info.global_unit.size());
        r.clan = r.old_clan = r.index_clan = clan;
        r.type = kind;
        r.profit = profit;
        info.global_unit.push_back(r);
        Clan(clan).building.push_back(r.index);
        return r.index;
    }
    void Records(int clan, int n) {
        for (int i = 0; i < n; ++i) {
            Record(clan);
        }
    }

    /// A map object of `clan` (kind 0 army, 1 town or castle, 2 village) with
    /// `lords` soldier groups of one lord and `soldiers` foot soldiers.
    sc_global_unit& Add(int clan, int kind, engine::Vec3 pos = {0, 0, 0}, int soldiers = 0) {
        ClassGlobalMapUnit r;
        r.index = static_cast<int>(info.global_unit.size());
        r.clan = r.old_clan = r.index_clan = clan;
        r.type = kind;
        r.squad = 0;
        r.name = r.name_text = "Obj" + std::to_string(r.index);
        // With no soldiers the record gets no group at all, rather than a group with a count of 0.
        if (soldiers > 0) {
            ClassGlobalTypeUnit g;
            g.clan = clan;
            g.type = kFoot;
            g.count = g.count_alive = soldiers;
            r.unit.push_back(g);
        }
        info.global_unit.push_back(r);
        // Records made by Record have no transform, so the list is filled with empty entries until
        // it reaches the new index.
        while (info.global_unit_transform.size() < info.global_unit.size()) {
            info.global_unit_transform.emplace_back();
        }
        engine::GameObject& o = world->create_object(r.name);
        o.transform().set_position(pos);
        info.global_unit_transform[static_cast<std::size_t>(r.index)] = o.handle();
        auto& u = o.add_component<sc_global_unit>();
        u.index = r.index;
        u.power_index = kind == kArmy ? 1 : 3;
        // Keeps the position in game.unit equal to the record index. If Record has filled the
        // indices up to 3, the new object gets index 4, and game.unit is padded to four entries
        // before its handle is pushed.
        while (game.unit.size() < static_cast<std::size_t>(r.index)) {
            game.unit.emplace_back();
        }
        game.unit.push_back(engine::handle_of(&u));
        ClassClan& owner = Clan(clan);
        if (kind == kArmy) {
            owner.unit.push_back(r.index);
            r.index_type = 0;
            // Read before the push, so it is the army's position in the clan's own list: 0 for the
            // first army, 1 for the second.
            r.index_unit = static_cast<int>(owner.global_unit[0].global_unit.size());
            owner.global_unit[0].global_unit.push_back(r);
        } else {
            // A building on the map enters both lists, one from Record only the clan's. A castle
            // from Add plus three Records therefore counts as four buildings of the clan with one
            // on the map.
            game.buildings.push_back(engine::handle_of(&u));
            owner.building.push_back(r.index);
        }
        return u;
    }

    // Counts matching lines, not matches, so a line that holds the text twice adds 1. Earlier
    // lines count too unless the test clears the log first.
    static int Count(std::string_view part) {
        int n = 0;
        for (const std::string& line : engine::log_lines()) {
            n += line.find(part) != std::string::npos;
        }
        return n;
    }
    int InfoLines(std::string_view part) {
        int n = 0;
        for (const ClassGLS& line : game.list_info) {
            n += line.text.find(part) != std::string::npos;
        }
        return n;
    }
};
