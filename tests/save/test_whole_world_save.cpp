// The shipped "WHOLE WORLD" campaign through saves and loads in fresh engines: the
// world comes back as it was saved, round after round, a disbanded army stays gone,
// the player's army keeps its groups, and a load saved again writes the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "map_slot.h"
#include "save/save_file.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

struct Map {
    std::unique_ptr<engine::Engine> engine;
    sc_info* info = nullptr;
    sc_global_game* game = nullptr;
};

// The first lines where two summaries differ, for a readable failure.
std::string FirstDifferences(const std::string& a, const std::string& b) {
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            out.push_back(l);
        }
        return out;
    };
    const std::vector<std::string> x = lines(a), y = lines(b);
    std::string out;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(x.size(), y.size()) && shown < 6; ++i) {
        const std::string la = i < x.size() ? x[i] : "<none>";
        const std::string lb = i < y.size() ? y[i] : "<none>";
        if (la != lb) {
            out += "line " + std::to_string(i + 1) + "\n  saved:  " + la + "\n  loaded: " + lb + "\n";
            ++shown;
        }
    }
    return out;
}

std::map<std::string, std::string> SlotXml(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (std::string_view prefix : kSlotFilePrefixes) {
        const std::string name = SlotFileName(prefix, 0);
        out[name] = map_slot::StoredXml(dir / name);
    }
    return out;
}

class WholeWorldSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(testing_support::ShippedMapSceneData(), nullptr); }
    static void TearDownTestSuite() { sc_language::ForgetBuiltTables(); }

    fs::path dir = testing_support::fresh_temp_dir("whole-world");

    // The map scene over the folder: a new campaign on a fresh slot, else the saved one.
    static std::unique_ptr<Map> Open(const fs::path& data, std::uint64_t seed) {
        auto m = std::make_unique<Map>();
        m->engine = testing_support::ShippedMapEngine(data, seed);
        EXPECT_TRUE(m->engine->load_scene("GlobalMap_2"));
        // The map's start, paused and with no time passing: the world holds what the
        // slot gave, before a rule of the running map (a town's recruits) moves it on.
        m->game = m->engine->find("GlobalGame")->get_component<sc_global_game>();
        m->game->pause = true;
        m->engine->step_frames(1, 0.0f);
        m->info = m->engine->find("Info")->get_component<sc_info>();
        if (!m->info->world_loaded && testing_support::StartNewCampaign(*m->engine)) {
            m->game->pause = true;  // the set-up window's close resumed the map
        }
        EXPECT_TRUE(m->info->world_loaded);
        return m;
    }

    static int ArmiesOnMap(const sc_info& info) {
        int n = 0;
        for (const ClassGlobalMapUnit& r : info.global_unit) {
            const sc_global_unit* u = r.script_unit.get();
            n += r.type == 0 && r.attack && u && u->object().active_self();
        }
        return n;
    }

    // Everything but what a load works out afresh must match (the calendar keeps the
    // hour, not the minute).
    static std::string State(Map& m) {
        const ClassTime& t = m.game->time;
        return "date " + std::to_string(t.year) + "/" + std::to_string(t.mounth) + "/" + std::to_string(t.day) +
               " " + std::to_string(t.hour) + "h\n" +
               map_slot::Summary(*m.info, map_slot::Recomputed{true, true, true});
    }

};

TEST_F(WholeWorldSave, TenSaveLoadRoundsLeaveTheCampaignAsItWas) {
    std::string saved;
    std::size_t player_groups = 0;
    int armies = 0;
    int disbanded = -1;
    {
        auto m = Open(dir, 41);
        m->game->pause = false;
        m->engine->step_frames(240, 0.1f);  // a game day of play
        // One computer army breaks up on the map, as after a defeat with nowhere to go.
        for (const ClassGlobalMapUnit& r : m->info->global_unit) {
            if (r.type == 0 && r.index > 0 && r.attack && r.script_unit.get()) {
                disbanded = r.index;
                r.script_unit.get()->Disband();
                break;
            }
        }
        ASSERT_GE(disbanded, 0);
        armies = ArmiesOnMap(*m->info);
        player_groups = m->info->global_unit[0].unit.size();
        ASSERT_TRUE(m->info->Save());
        // A load gives an army on the map that lost its commander in a fight the
        // commander back, in front of its groups: the state a load must give back.
        for (ClassGlobalMapUnit& r : m->info->global_unit) {
            const bool has_lord =
                std::any_of(r.unit.begin(), r.unit.end(), [](const ClassGlobalTypeUnit& g) { return g.lord; });
            if (r.type == 0 && r.attack && !has_lord) {
                m->info->CreateLord(r);
            }
        }
        saved = State(*m);
    }
    std::map<std::string, std::string> before;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto m = Open(dir, 100 + static_cast<std::uint64_t>(round));
        const std::string loaded = State(*m);
        EXPECT_EQ(loaded, saved) << FirstDifferences(saved, loaded);
        EXPECT_EQ(m->info->global_unit[0].unit.size(), player_groups);
        EXPECT_EQ(ArmiesOnMap(*m->info), armies);
        const ClassGlobalMapUnit& gone = m->info->global_unit[static_cast<std::size_t>(disbanded)];
        EXPECT_FALSE(gone.attack);
        EXPECT_TRUE(gone.unit.empty());
        EXPECT_FALSE(gone.script_unit.get()->object().active_self());
        EXPECT_TRUE(m->info->Save());
        const std::map<std::string, std::string> files = SlotXml(dir);
        if (round > 1) {
            for (const auto& [name, xml] : files) {
                EXPECT_TRUE(xml == before[name])
                    << name << " changed through a load and a save\n" << FirstDifferences(before[name], xml);
            }
        }
        before = files;
        if (HasFailure()) {
            break;
        }
    }
}

// A script or a finder tells the map's objects apart by name: each carries its record's
// place in the list, on a new campaign and again when a save brings the world back.
TEST_F(WholeWorldSave, EveryMapObjectIsNamedAfterItsRecord) {
    const auto names_match = [](const sc_info& info) {
        int checked = 0;
        for (const ClassGlobalMapUnit& r : info.global_unit) {
            const sc_global_unit* u = r.script_unit.get();
            if (!u) {
                continue;
            }
            EXPECT_EQ(u->object().name(), "GlobalUnit_" + std::to_string(r.index));
            ++checked;
        }
        return checked;
    };
    {
        auto m = Open(dir, 5);
        EXPECT_GT(names_match(*m->info), 300);
        ASSERT_TRUE(m->info->Save());
    }
    auto again = Open(dir, 5);
    EXPECT_GT(names_match(*again->info), 300);
    EXPECT_TRUE(again->engine->find("GlobalUnit_0")) << "the player's army is found by its name";
}

}  // namespace
