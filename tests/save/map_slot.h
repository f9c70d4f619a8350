// A campaign map over a save folder: three clans with armies and buildings, the
// building registration a map start does, and a summary of everything a save keeps,
// so that a state written by one scene can be compared with the one read by the next.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/sc_clan_ai.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "support/world.h"

namespace map_slot {

inline ClassGlobalTypeUnit Lord(int clan, int type) {
    ClassGlobalTypeUnit g;
    g.clan = clan;
    g.type = type;
    g.lord = true;
    return g;
}

inline ClassGlobalMapUnit Army(int clan, int king) {
    ClassGlobalMapUnit a;
    a.type = 0;
    a.clan = clan;
    a.king = king;
    a.commander = Lord(clan, clan == 0 ? 0 : 2);
    return a;
}

inline ClassGlobalMapUnit Building(int clan, int level, int point) {
    ClassGlobalMapUnit b;
    b.type = 1;
    b.clan = clan;
    b.type_level = level;
    b.point = point;
    b.index_type = 1;
    return b;
}

/// Clans 0 (the player's), 1 and 2; relations 0-1 (war) and 1-2 (peace), none for 0-2.
inline void FillCatalogue(sc_info& info) {
    ClassMod mod;
    mod.year = 1300;
    mod.load_global_units = true;
    mod.all_clans = {0, 1, 2};
    mod.clans = {1, 2};
    mod.save_clans = {0, 1, 2};
    ClassClanRespect war;
    war.clan1 = EnumClanName::Игрок;
    war.clan2 = static_cast<EnumClanName>(1);
    war.state = EnumClanRespectType::War;
    war.respect = -20;
    ClassClanRespect peace;
    peace.clan1 = static_cast<EnumClanName>(1);
    peace.clan2 = static_cast<EnumClanName>(2);
    peace.respect = 10;
    mod.clan_respect = {war, peace};
    info.mod_type = {mod};

    ClassClanSquadType set;
    ClassSquadType foot;
    foot.squad = {ClassSquadTypeUnit{EnumSquadTypes::Рекрут, 60},
                  ClassSquadTypeUnit{EnumSquadTypes::Рекрут_1, 40}};
    ClassSquadType horse;
    horse.horses = true;
    horse.squad = {ClassSquadTypeUnit{EnumSquadTypes::Рекрут, 100}};
    set.squad = {foot, horse};
    info.squad_type = {set};

    info.clan.resize(3);
    for (int c = 0; c < 3; ++c) {
        ClassClan& k = info.clan[static_cast<std::size_t>(c)];
        k.index = c;
        k.name = c == 0 ? "Player State" : "Clan " + std::to_string(c);
        k.units.resize(3);
        for (int t = 0; t < 3; ++t) {
            ClassGlobalUnit& u = k.units[static_cast<std::size_t>(t)];
            u.clan = c;
            u.type = t;
            u.level = 1 + t;
            u.squad_type = static_cast<EnumSquadTypes>(t);
            u.save = u.save_skills = u.save_body = u.save_armor = true;
            u.skills.skill.resize(30);
        }
        k.units[0].player = c == 0;
        k.units[0].character = c == 0;
        k.units[2].character = true;
        k.units[2].unit = 2;
        k.squad_type_all = {0};
        k.squad_type_king = {1};
        k.squad_type_warlord = {0};
        k.squad_type_town = {0};
        k.squad_type_castle = {0};
        k.squad_type_village = {0};
        k.icon_man = {5};
        k.icon_horse = {6};
        k.global_unit.resize(2);
    }
    info.clan[0].global_unit[0].global_unit = {Army(0, 0)};
    info.clan[1].global_unit[0].global_unit = {Army(1, 1), Army(1, 0)};
    info.clan[2].global_unit[0].global_unit = {Army(2, 0)};
    info.unit.resize(3);
    info.unit_info.resize(3);
    for (int i = 0; i < 3; ++i) {
        info.unit[static_cast<std::size_t>(i)].unit_info = i;
        info.unit_info[static_cast<std::size_t>(i)].building = 1;
    }
    info.objects.resize(100);
    info.inventory.resize(6);
}

/// One campaign map scene over `data`.
class MapScene {
public:
    testing_support::World world;
    sc_language* lang = nullptr;
    sc_global_game* game = nullptr;
    sc_info* info = nullptr;

    explicit MapScene(const std::filesystem::path& data, bool map = true, bool clan_units = false)
        : world(7, data) {
        SaveFolder(world.data_dir).CreateMissingFiles();
        lang = &world->create_object("Language").add_component<sc_language>();
        if (map) {
            game = &world->create_object("GlobalGame").add_component<sc_global_game>();
            game->bisnes.resize(2);
        }
        engine::GameObject& o = world->create_object("Info");
        o.set_active(false);
        info = &o.add_component<sc_info>();
        FillCatalogue(*info);
        info->load_clan_units = clan_units;
        o.set_active(true);  // creation: recovery, the setting, the main file
        if (map) {
            Register();
        }
    }

    /// What the building registry does at a map start: armies, then two buildings
    /// (a town of clan 1 that is army 0's home, a castle of clan 2).
    void Register() {
        info->AddGlobalUnits();
        const ClassGlobalMapUnit buildings[] = {Building(1, 4, 0), Building(2, 2, 1)};
        for (ClassGlobalMapUnit b : buildings) {
            engine::GameObject& marker = world->create_object("Point" + std::to_string(b.point));
            marker.transform().set_position({100.0f * static_cast<float>(b.point + 1), 0, 50});
            game->building_points.push_back(marker.handle());
            b.transform_point = marker.handle();
            b.owner = b.clan == 1 ? 0 : -1;
            b.index_clan = b.clan;
            std::vector<ClassGlobalMapUnit>& list =
                info->clan[static_cast<std::size_t>(b.clan)].global_unit[1].global_unit;
            b.index_unit = static_cast<int>(list.size());
            b.index = static_cast<int>(info->global_unit.size());
            list.push_back(b);
            info->global_unit.push_back(b);
        }
        info->SetGlobalOwners();
    }

    engine::Settings& settings() { return world->settings(); }
    sc_global_build& Build(int flat) {
        return *info->global_unit[static_cast<std::size_t>(flat)].script_build.get();
    }
    engine::GameObject& Object(int flat) {
        return *info->global_unit_transform[static_cast<std::size_t>(flat)].get();
    }
};

/// What a load works out afresh instead of reading it, left out of a summary when set:
/// a commander group's counts (the catalogue's at every load) and an army's height
/// (it takes the ground under it when its map object starts).
struct Recomputed {
    bool commander_counts = false;
    bool army_height = false;
    bool truncated = false;  // a siege's progress and a squad's timer, stored as whole numbers
};

/// Everything a whole save keeps, as text: armies and buildings, clans and their AI
/// squads, relations, businesses and sieges, characters, money.
inline std::string Summary(sc_info& info, Recomputed skip = {}) {
    const auto object = [&](int i) -> engine::GameObject& {
        return *info.global_unit_transform[static_cast<std::size_t>(i)].get();
    };
    const auto build = [&](int i) -> sc_global_build& {
        return *info.global_unit[static_cast<std::size_t>(i)].script_build.get();
    };
    std::ostringstream o;
    o << "money " << info.money << " dept " << info.dept << "\n";
    for (int i = 0; i < static_cast<int>(info.global_unit.size()); ++i) {
        const ClassGlobalMapUnit& r = info.global_unit[static_cast<std::size_t>(i)];
        o << "unit " << i << " cl " << r.clan << " ki " << r.king << " sq " << r.squad << " re " << r.recruit
          << " ga " << r.gate << " gw " << r.gate_weapon << " sl " << r.start_loss << " iu " << r.ignore_unit
          << " on " << r.attack << object(i).active_self();
        for (int d : r.dialog) {
            o << " d" << d;
        }
        for (int t : r.tower) {
            o << " t" << t;
        }
        for (const ClassGlobalTypeUnit& g : r.unit) {
            o << " [" << g.clan << "," << g.type << ",";
            if (!skip.commander_counts || !g.lord) {
                o << g.count << "," << g.count_alive << "," << g.experience << ",";
            }
            o << g.lord << "]";
        }
        if (r.type == 0) {
            const engine::Vec3 p = object(i).transform().position();
            o << " at " << p.x << "," << (skip.army_height ? 0.0f : p.y) << "," << p.z;
        } else {
            const sc_global_build& b = build(i);
            o << " status " << static_cast<int>(b.status) << " siege " << b.siege.clan << "," << b.siege.unit
              << ","
              << (skip.truncated ? static_cast<float>(TruncateToInt(b.siege.process)) : b.siege.process);
            for (const ClassBuildBuisnes& x : b.create_buisness) {
                o << " {" << x.start << x.trader << x.provider << " " << x.type << " " << x.workers_count
                  << " " << x.animals_count;
                for (int v : x.objects) {
                    o << " o" << v;
                }
                for (int v : x.product) {
                    o << " p" << v;
                }
                for (int v : x.food) {
                    o << " f" << v;
                }
                o << "}";
            }
            for (bool v : b.old_buisness) {
                o << " ob" << v;
            }
        }
        o << "\n";
    }
    for (const ClassClan& c : info.clan) {
        o << "clan " << c.index << " wt " << c.war_time << " tr " << c.tribute << " trm " << c.tribute_my
          << " sb";
        for (int v : c.stat_buildings) {
            o << " " << v;
        }
        if (const sc_clan_ai* ai = c.clan_ai.get()) {
            for (const ClassClanSquad& q : ai->squad) {
                o << " ai(" << static_cast<int>(q.doing) << "," << q.lords_count << "," << q.target_index
                  << ","
                  << (skip.truncated ? static_cast<float>(TruncateToInt(q.timer)) : q.timer) << "," << q.target_position.x << "," << q.target_position.z << ")";
            }
        }
        o << "\n";
    }
    for (const ClassClanRespect& r : info.current_mod.clan_respect) {
        o << "relation " << static_cast<int>(r.state) << " " << r.respect << "\n";
    }
    for (const ClassUnitInfo& u : info.unit_info) {
        o << "situation " << static_cast<int>(u.status) << " " << u.building << " " << u.timer << "\n";
    }
    for (const ClassUnit& u : info.unit) {
        o << "dialog";
        for (int d : u.dialog) {
            o << " " << d;
        }
        o << "\n";
    }
    for (const ClassClan& c : info.clan) {
        for (const ClassGlobalUnit& u : c.units) {
            o << "type " << c.index << "/" << u.type << " level " << u.level << " health " << u.health
              << "\n";
        }
    }
    return o.str();
}

inline std::string Summary(MapScene& s) {
    return Summary(*s.info);
}

/// The XML a slot file holds without its generation stamp, which every save renews;
/// "<does not decode>" for a file that does not.
inline std::string StoredXml(const std::filesystem::path& file) {
    const auto doc = DecodeSaveDocument(engine::read_file(file).value_or(""));
    if (!doc) {
        return "<does not decode>";
    }
    doc->child("root").remove_attribute(kGenerationAttribute);
    return SaveXmlText(*doc);
}

/// A copy of the save folder as it stands, settings file included.
inline void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from)) {
        if (e.is_regular_file()) {
            std::filesystem::copy_file(e.path(), to / e.path().filename());
        }
    }
}

/// Lets every write of a save through, first copying the slot folder `dir` as it
/// stands to snapshots/N and naming the file in steps[N]: a kill at each step.
inline void SnapshotEachWrite(const std::filesystem::path& dir, std::vector<std::string>& steps,
                              const std::filesystem::path& snapshots) {
    SetSaveWriteFault([dir, &steps, snapshots](std::string_view name) {
        CopyFolder(dir, snapshots / std::to_string(steps.size()));
        steps.emplace_back(name);
        return false;
    });
}

}  // namespace map_slot
