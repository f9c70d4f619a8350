// The menus' own content: the catalogue section content/catalogue/menu loads
// cleanly with every index inside its table and every drawn item naming a
// stand-in model, and the scene "MenuNew" builds without a report with the
// windows, presets and captions the menu expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenes.h"
#include "content/content_faults.h"
#include "data/catalogue.h"
#include "data/sc_language.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "engine/standins.h"
#include "menu/menu_scene.h"
#include "menu/sc_main_menu.h"
#include "menu/sc_menu_options.h"
#include "save/sc_info_simple.h"
#include "support/world.h"
#include "widgets/gui_button2.h"
#include "widgets/gwnui_language_elements.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

// Counts the rows of a text table in its first language list. Parsing runs without exceptions, so
// a missing or malformed file gives 0 rows and every index checked against it is reported as out
// of range. A file that does parse must have a "languages" array with at least one entry.
int TextRows(const std::string& table) {
    std::ifstream in(kContent / "texts" / (table + ".json"));
    const auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_discarded() ? 0 : static_cast<int>(j["languages"][0].size());
}

// Signed on purpose: the records hold int indices, some of them allowed to be -1, and comparing
// those with an unsigned size would turn -1 into a huge number.
template <class T>
int Size(const std::vector<T>& v) {
    return static_cast<int>(v.size());
}

// Each call makes a new data folder, so two calls never share stored settings. A test that wants
// to reopen the same store has to keep the returned options.
engine::EngineOptions ContentOptions() {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("menu-content");
    o.content_dir = kContent;
    return o;
}

// True when the template draws a stand-in model the engine knows.
bool NamesStandin(engine::Engine& e, const std::string& path) {
    // The report is local and dropped: a template that fails to load shows up only as false, which
    // the caller turns into its own message.
    engine::FieldReport report;
    const auto description = e.template_description(path, report);
    if (!description || !description->contains("components")) {
        return false;
    }
    // One component of type StandinModel with a known kind is enough. The lookups supply an empty
    // default, so a component without a type or kind is passed over instead of throwing.
    for (const auto& c : (*description)["components"]) {
        if (c.value("type", "") == "StandinModel" && c.contains("fields") &&
            engine::StandinModel::known(c["fields"].value("kind", ""))) {
            return true;
        }
    }
    return false;
}

// Bad indices are gathered in one Faults object and judged at the end, so a single run lists every
// broken record. ASSERT is kept for failures that would make the later loops pointless, such as a
// catalogue that did not load or an empty table.
TEST(MenuCatalogueContent, LoadsCleanlyAndEveryIndexPointsIntoItsTable) {
    engine::Engine e(ContentOptions());
    // The scene names must be registered before the has_scene checks on mods and maps below.
    ravenmarch::register_scenes(e);
    MenuCatalogue menu;
    engine::FieldReport report;
    ASSERT_TRUE(LoadMenuCatalogue(kContent / "catalogue", menu, report))
        << (report.issues().empty() ? "" : report.issues().front());
    // The campaign catalogue is needed because armor and the purchases refer to its objects, not
    // to the menu's own. Its report is not judged here; only a filled object table is required.
    Catalogue campaign;
    engine::FieldReport campaign_report;
    LoadCatalogue(kContent / "catalogue", campaign, campaign_report);
    const int campaign_objects = Size(campaign.campaign.objects);
    ASSERT_GT(campaign_objects, 0);

    content_checks::Faults f;
    const int clans = Size(menu.clan);
    const int game_modes = 11;  // EnumGameMod Battle 0 .. Empty 10
    ASSERT_FALSE(menu.mod.empty());
    for (int i = 0; i < Size(menu.mod); ++i) {
        const ClassMenuMod& m = menu.mod[i];
        const std::string w = "mod[" + std::to_string(i) + "]";
        // The last argument lowers the smallest accepted index to -1, so a mod may go without a
        // name row.
        f.Index(w + ".name_index", m.name_index, TextRows("mod"), -1);
        // The enum value doubles as the position in the table, so inserting or reordering records
        // without changing EnumMod is caught here.
        f.Check(static_cast<int>(m.mod) == i, w + ": not at its EnumMod place");
        f.Check(Size(m.clan_mod) == game_modes, w + ".clan_mod: one list per game mode");
        for (const ClassInt& list : m.clan_mod) {
            for (int c : list.value) {
                f.Index(w + ".clan_mod", c, clans);
            }
        }
        for (const std::string& scene : m.scene) {
            f.Check(e.has_scene(scene), w + ".scene \"" + scene + "\" is no scene of the game");
        }
        // The scene list is indexed by EnumScene, so it must reach past global_map for the
        // campaign map entry to exist.
        f.Check(Size(m.scene) > static_cast<int>(EnumScene::global_map), w + ".scene: no campaign map");
    }
    ASSERT_FALSE(menu.map.empty());
    for (int i = 0; i < Size(menu.map); ++i) {
        const ClassGameMap& m = menu.map[i];
        const std::string w = "map[" + std::to_string(i) + "]";
        f.Check(m.index == i, w + ".index is not its place");
        // The map's own index, already required to equal its place, also picks its name row, so a
        // new map needs a new row in texts/map.json.
        f.Index(w + " (name row)", m.index, TextRows("map"));
        f.Check(e.has_scene(m.name_level), w + ".name_level \"" + m.name_level + "\" is no scene");
        for (EnumGameMod mode : m.mod) {
            f.Index(w + ".mod", static_cast<int>(mode), game_modes);
        }
        f.Check(m.teams >= 1, w + ": no teams");
    }
    f.Check(Size(menu.game_mod) == game_modes, "game_mod: one entry per mode");
    for (int i = 0; i < Size(menu.game_mod); ++i) {
        const ClassGameMod& m = menu.game_mod[i];
        f.Check(static_cast<int>(m.mod) == i && m.index == i,
                "game_mod[" + std::to_string(i) + "] out of place");
        // Hidden modes need no name row; every other mode takes the row at its own position.
        if (!m.hide) {
            f.Index("game_mod[" + std::to_string(i) + "] (name row)", i, TextRows("game_mod"));
        }
    }
    for (int i = 0; i < clans; ++i) {
        f.Index("clan[" + std::to_string(i) + "].name_index", menu.clan[i].name_index, TextRows("clan_name"));
    }
    f.Index("prifile_info.avatar", menu.prifile_info.avatar, Size(menu.avatar));
    for (int i = 0; i < Size(menu.avatar); ++i) {
        f.Index("avatar[" + std::to_string(i) + "].pack", static_cast<int>(menu.avatar[i].pack), 4);
    }
    // Looping over pointers keeps the identity of each list, which then selects the table: armor
    // points into the campaign's objects, buy_products into the menu's. The lower bound is 1, so 0
    // is refused in both.
    for (const auto* lists : {&menu.armor, &menu.buy_products}) {
        for (const ClassListInt& list : *lists) {
            for (int o : list.value) {
                f.Index("armor/buy_products", o, lists == &menu.armor ? campaign_objects : Size(menu.objects), 1);
            }
        }
    }
    f.Check(Size(menu.fight_opt) > 2, "fight_opt: the default display preset 2 is missing");
    for (int i = 0; i < Size(menu.p); ++i) {
        const ClassPurchashing& p = menu.p[i];
        f.Check(p.index == i, "p[" + std::to_string(i) + "].index is not its place");
        for (int o : p.objects) {
            f.Index("p[" + std::to_string(i) + "].objects", o, campaign_objects, 1);
        }
    }
    // Found by id, not by position. The check after it tests for end() first, and the
    // short-circuit keeps a missing record from being dereferenced.
    const auto free_money = std::find_if(
        menu.p.begin(), menu.p.end(), [](const ClassPurchashing& p) { return p.id == "vh2_money_free1000"; });
    f.Check(free_money != menu.p.end() && free_money->consume && free_money->m > 0,
            "p: the consumable reward \"vh2_money_free1000\" is missing");
    // The armour preview and the reward list draw these: each names a stand-in model.
    for (int i = 1; i < Size(menu.objects); ++i) {
        // The loop starts at 1, matching the lower bound used for product indices above, so entry
        // 0 needs no model.
        const ClassObject& o = menu.objects[i];
        const std::string w = "objects[" + std::to_string(i) + "]";
        f.Check(!o.res_objects.path.empty(), w + ": names no model");
        for (const std::string& path : o.res_objects.path) {
            f.Check(NamesStandin(e, path), w + ": \"" + path + "\" is no stand-in model template");
        }
    }
    EXPECT_EQ(f.count(), 0) << f.text();
}

// The objects file is loaded directly and no frame is stepped, so everything checked here must be
// wired by the load itself.
TEST(MenuSceneContent, MenuNewBuildsWithItsWindowsPresetsAndCaptions) {
    // The call takes no engine: the built tables are shared across the process. They are dropped
    // before the engine exists so that this test does not read tables left by an earlier one.
    sc_language::ForgetBuiltTables();
    engine::Engine e(ContentOptions());
    engine::FieldReport report;
    e.load_objects_file("scenes/MenuNew.json", report);
    ASSERT_TRUE(report.ok()) << report.issues().front();
    auto* menu = e.find_object_of_type<sc_main_menu>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->window.size(), static_cast<std::size_t>(sc_main_menu::kWindowCount));
    ASSERT_TRUE(menu->window[0]);
    EXPECT_EQ(menu->language_gui.size(), static_cast<std::size_t>(sc_language::kLanguageCount));
    ASSERT_TRUE(menu->script_options);
    EXPECT_FALSE(menu->script_options->object().active_self()) << "the options object starts hidden";
    // Slot 4 must hold the very object that carries the options script, compared by address.
    EXPECT_EQ(menu->window[4].get(), &menu->script_options->object());
    const auto& presets = menu->script_options->quality;
    ASSERT_GE(presets.size(), 10u);
    for (const ClassQuality& q : presets) {
        // Preset names may use only rows 18 to 23, and water_quality only 0 or 1.
        EXPECT_GE(q.name_index, 18);
        EXPECT_LE(q.name_index, 23);
        EXPECT_GE(q.water_quality, 0);
        EXPECT_LT(q.water_quality, 2);
    }
    ASSERT_TRUE(menu->script_options->menu_controll);
    ASSERT_TRUE(e.find_any("InfoSimple"));
    EXPECT_NE(e.find_any("InfoSimple")->get_component<sc_info_simple>(), nullptr);
    // Every caption of the panel names a text that exists in every language.
    auto* lang = e.find_object_of_type<sc_language>(true);
    ASSERT_NE(lang, nullptr);
    for (gwnui_language_elements* texts : e.find_objects_of_type<gwnui_language_elements>(true)) {
        ASSERT_TRUE(texts->language) << "captions need the localisation before the first frame";
        for (const ClassGWNUILangElement& el : texts->element) {
            // A caption writes to a text or to a button; at least one must be set, and the next
            // line takes the path for the failure message from whichever is there.
            ASSERT_TRUE(el.text || el.button);
            const std::string where = el.text ? el.text->object().path() : el.button->object().path();
            for (int l = 0; l < sc_language::kLanguageCount; ++l) {
                // The lookup follows the component's current language, so switching this field
                // walks one caption through all languages without reloading anything.
                lang->language = l;
                EXPECT_FALSE(lang->GetLanguageType(static_cast<int>(el.language_type), el.language_index,
                                                   el.language_type_index)
                                 .empty())
                    << "language " << l << ", caption " << where;
            }
        }
    }
    // The screens of the road into a campaign, each at its place in the table.
    for (int w : {1, 2, 3, 7, 8, 9, 11}) {
        EXPECT_TRUE(menu->window[static_cast<std::size_t>(w)]) << "window " << w;
    }
}

TEST(MenuSceneContent, AStartOpensThePanelInTheStoredLanguageAndLeavesTheDefaultsInTheFile) {
    sc_language::ForgetBuiltTables();
    // Kept in a variable because the store is reopened from the same data_dir after the engine is
    // gone.
    const engine::EngineOptions options = ContentOptions();
    {
        engine::Engine e(options);
        // Stored before the scene loads, so the panel has to pick up language 8 by itself; the
        // German caption below proves it did.
        e.settings().set_int("language", 8);
        RegisterMenuScene(e);
        ASSERT_TRUE(e.load_scene("MenuNew"));
        e.step_frames(2, 1.0f / 120);
        engine::GameObject* caption = e.find("MainMenu/Canvas/MainPanel/NewGame").get();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get_component<gui_button2>()->text, "Neues Spiel");
        EXPECT_TRUE(e.find("MainMenu/Canvas/MainPanel/Frame/LanguageNames/Language8"));
        EXPECT_FALSE(e.find("MainMenu/Canvas/MainPanel/Frame/LanguageNames/Language0"));
        auto* info = e.find("InfoSimple")->get_component<sc_info_simple>();
        EXPECT_FALSE(info->map.empty()) << "the profile holds the menus' catalogue";
        EXPECT_NE(info->GetP("vh2_money_free1000"), nullptr);
    }
    // The store as the next start finds it.
    engine::Settings stored(options.data_dir / "settings.json");
    // Apart from the language, the test set none of these values, so they must have been written
    // during the menu's start. The block above has ended, so the engine is destroyed and the file
    // is read back by an independent Settings object.
    EXPECT_EQ(stored.get_int("graphics"), 9);
    EXPECT_EQ(stored.get_string("9player_name"), "Player");
    EXPECT_EQ(stored.get_int("aim"), 1);
    EXPECT_EQ(stored.get_int("language"), 8);
    // Tests for the key itself: a start must not store any fps value.
    EXPECT_FALSE(stored.has_key("fps"));
}

// Only record 1 of map.json is wrong, a string where a number belongs. Loading returns false yet
// still fills the catalogue, and the bad record keeps its slot, so "Castle" stays at place 2. The
// folder has just two section files and exactly one issue is expected, so absent sections are not
// reported.
TEST(MenuCatalogueContent, ABadRecordIsReportedWithItsPlaceAndTheRestLoads) {
    const auto folder = testing_support::fresh_temp_dir("bad-menu");
    std::filesystem::create_directories(folder / "menu");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the loader opens it.
    std::ofstream(folder / "menu" / "map.json")
        << R"([{"name": "Field", "index": 0}, {"name": "Town", "index": "one"}, {"name": "Castle", "index": 2}])";
    std::ofstream(folder / "menu" / "clan.json") << R"([{"name": "PLAYER"}])";
    engine::Engine e(ContentOptions());
    MenuCatalogue menu;
    engine::FieldReport report;
    EXPECT_FALSE(LoadMenuCatalogue(folder, menu, report));
    ASSERT_EQ(report.issues().size(), 1u);
    const std::string& line = report.issues().front();
    EXPECT_NE(line.find("map.json: "), std::string::npos) << line;
    EXPECT_NE(line.find("[1].index"), std::string::npos) << line;
    ASSERT_EQ(menu.map.size(), 3u);
    EXPECT_EQ(menu.map[2].name, "Castle");
    EXPECT_EQ(menu.map[2].index, 2);
    EXPECT_EQ(menu.clan.size(), 1u);
}

}  // namespace
