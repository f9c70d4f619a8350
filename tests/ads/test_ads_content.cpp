// The ads content of the game: every scene's "AdShow" names objects that exist and a
// caption per language, "Ads" lists the scene in its build order, the promotion panel
// has a link and caption per panel, and the house-ad file reads with pictures on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/fields.h"
#include "support/world.h"

namespace {

// Checks the scene files as plain JSON, without loading them as scenes, then reads the house-ad
// file through the engine's own ad service. Read parses a file, Find walks the nested objects by
// name and Component picks out one component's fields, and the tests chain the three. Find and
// Component return pointers into the parsed document, so it has to outlive every use of them.
const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// Parsing runs with exceptions off: a missing or malformed file gives a discarded value, for which
// is_object is false.
engine::Json Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return engine::Json::parse(in, nullptr, false);
}

// The object at "A/B/C" among `objects`, or null.
const engine::Json* Find(const engine::Json& objects, const std::string& path) {
    const engine::Json* level = &objects;
    const engine::Json* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find returns npos and min cuts it to the path's length.
        // "AdShow/Window/Button" gives the ends 6, 13 and 20; 20 is the length, so the third name
        // is the last one.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        found = nullptr;
        for (const engine::Json& o : *level) {
            if (o.value("name", "") == name) {
                found = &o;
                break;
            }
        }
        if (!found) {
            return nullptr;
        }
        if (end == path.size()) {
            return found;
        }
        // Static, because level still points at it in the next pass. An object without children
        // thus makes the next name fail with null, and the missing key is never indexed on a const
        // object.
        static const engine::Json kNone = engine::Json::array();
        level = found->contains("children") ? &(*found)["children"] : &kNone;
        start = end + 1;
    }
    return found;
}

// Gives the fields of the first component of that exact type, or null when the object has no
// component list or no match.
const engine::Json* Component(const engine::Json& object, const std::string& type) {
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const engine::Json& c : object["components"]) {
        if (c.value("type", "") == type) {
            return &c["fields"];
        }
    }
    return nullptr;
}

TEST(AdsContent, EverySceneWithAdsNamesItsObjectsAndCaptionsEveryLanguage) {
    const std::vector<std::string> scenes = {"MenuNew",        "GlobalMap_2",     "Fight_forest",
                                             "FightCastleNew", "FightVillageNew", "FightBigTownTower",
                                             "Fight_port",     "Fight_sea",       "NewArena"};
    for (const std::string& name : scenes) {
        const engine::Json scene = Read(kContent / "scenes" / (name + ".json"));
        // An ASSERT ends the whole test at the first bad scene, while an EXPECT notes the failure
        // and goes on.
        ASSERT_TRUE(scene.is_object()) << name;
        const engine::Json& objects = scene["objects"];
        const engine::Json* ads = Find(objects, "Ads");
        ASSERT_TRUE(ads && Component(*ads, "AdsManager")) << name;
        const auto order = (*Component(*ads, "AdsManager"))["build_scenes"].get<std::vector<std::string>>();
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;

        const engine::Json* show_object = Find(objects, "AdShow");
        ASSERT_TRUE(show_object) << name;
        const engine::Json* show = Component(*show_object, "AdShow");
        ASSERT_TRUE(show) << name;
        EXPECT_EQ((*show)["text"].size(), 11u) << name;
        for (const char* ref : {"show_window", "button_money", "button", "script_game", "script_global_game",
                                "script_info_simple"}) {
            // These references are optional: an absent key is skipped, but one that is present has
            // to resolve to an object.
            if (show->contains(ref)) {
                EXPECT_TRUE(Find(objects, (*show)[ref].get<std::string>())) << name << " " << ref;
            }
        }
        // Each contains adds 0 or 1, so a scene with both script_game and script_global_game sums
        // to 2 and fails, as does one with none.
        const int refs = show->contains("script_game") + show->contains("script_global_game") +
                         show->contains("script_info_simple");
        EXPECT_EQ(refs, 1) << name << ": one kind of scene";
        const engine::Json* button = Find(objects, "AdShow/Window/Button");
        ASSERT_TRUE(button) << name;
        const auto& binding = (*Component(*button, "gui_new_button"))["event_down_pressed"][0];
        EXPECT_EQ(binding["method"], "ButtonPressed") << name;
    }
}

TEST(AdsContent, ThePromotionPanelHasALinkAndCaptionPerPanelAndTheHouseAdsRead) {
    const engine::Json loading = Read(kContent / "scenes" / "Loading.json");
    const engine::Json* more = Find(loading["objects"], "MoreGames");
    ASSERT_TRUE(more);
    const engine::Json& f = *Component(*more, "sc_game_ads");
    EXPECT_EQ(f["text_install"].size(), 11u);
    // The lists are parallel, one entry per panel, so their lengths have to agree.
    EXPECT_EQ(f["game"].size(), f["button"].size());
    EXPECT_EQ(f["game"].size(), f["button_install"].size());
    for (const char* list : {"game", "button", "button_install"}) {
        for (const auto& path : f[list]) {
            EXPECT_TRUE(Find(loading["objects"], path.get<std::string>())) << path;
        }
    }
    EXPECT_TRUE(Find(loading["objects"], f["loading"].get<std::string>()));

    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("ads-content");
    o.content_dir = kContent;
    engine::Engine e(o);
    engine::LocalAdProvider& house = e.service<engine::Ads>().local();
    ASSERT_TRUE(house.read_file("ads/house_ads.json"));
    ASSERT_GE(house.panels().size(), 1u);
    for (int lang = 0; lang < 11; ++lang) {
        // caption takes only a panel index and uses the language set last, so this comes before
        // the inner loop. Indices 0 to 10 match the 11 texts expected above.
        house.set_language(lang);
        for (int i = 0; i < static_cast<int>(house.panels().size()); ++i) {
            EXPECT_FALSE(house.caption(i).empty()) << "language " << lang << " panel " << i;
        }
    }
    for (const auto& p : house.panels()) {
        // Picture paths are relative to the content folder and carry no extension.
        EXPECT_TRUE(std::filesystem::exists(kContent / (p.picture.path + ".png"))) << p.picture.path;
    }
}

}  // namespace
