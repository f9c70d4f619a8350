// Small authoring data built in code: clans of unit types of given kinds, armies,
// just what one command family needs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/world.h"
#include "tools/authoring_data.h"

namespace authoring_fixture {

inline ClassGlobalUnit UnitOfKind(int kind) {
    ClassGlobalUnit u;
    u.soldier_type = static_cast<EnumSoldierTypes>(kind);
    return u;
}

/// `clans` clans, clan c holding `units` unit types of kind 0 and `index` c.
inline AuthoringData WithClans(int clans, int units = 0) {
    AuthoringData d;
    d.catalogue_folder = "catalogue";
    d.armies_file = "maps/test/armies.json";
    d.armies_loaded = true;
    d.clans().resize(static_cast<std::size_t>(clans));
    for (int c = 0; c < clans; ++c) {
        d.clans()[static_cast<std::size_t>(c)].index = c;
        d.clans()[static_cast<std::size_t>(c)].units.assign(static_cast<std::size_t>(units), UnitOfKind(0));
    }
    return d;
}

inline void SetKinds(ClassClan& clan, const std::vector<int>& kinds) {
    clan.units.clear();
    for (int k : kinds) {
        clan.units.push_back(UnitOfKind(k));
    }
}

inline ClassGlobalMapUnit& AddArmy(AuthoringData& d, int clan, int type_clan = 0) {
    ClassGlobalMapUnit u;
    u.clan = clan;
    u.type_clan = type_clan;
    u.name = "army " + std::to_string(d.armies.global_unit.size());
    d.armies.global_unit.push_back(u);
    return d.armies.global_unit.back();
}

/// The whole data as JSON, to tell whether a command changed anything.
inline engine::Json Snapshot(const AuthoringData& d) {
    return engine::Json{engine::write_record(d.catalogue), engine::write_record(d.armies)};
}

/// An engine over `content`, to read a catalogue whose assets it names.
inline std::unique_ptr<engine::Engine> EngineOver(const std::filesystem::path& content) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("authoring");
    o.content_dir = content;
    return std::make_unique<engine::Engine>(o);
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace authoring_fixture
