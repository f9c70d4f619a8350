// Localisation lookup and the building of the text tables.
#include "data/sc_language.h"

#include <map>
#include <memory>

#include "data/functions.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"

ENGINE_COMPONENT(sc_language);

namespace {

// Doubles as the mark of a failed lookup: Missing compares addresses with this very object, so
// lookups must return it by reference and not some other empty string.
const std::string kNoText;

// Tables built from the text data, once per content folder: they are fixed data.
std::map<std::string, std::shared_ptr<const LanguageTables>>& built_tables() {
    // Created on first use, so it does not depend on the order in which other static objects start
    // up. The tables are held as const because components copy them and must not change the shared
    // set.
    static std::map<std::string, std::shared_ptr<const LanguageTables>> tables;
    return tables;
}

std::filesystem::path content_folder() {
    engine::Engine* e = engine::Engine::current();
    // Works without a running engine too, falling back to a path relative to the working
    // directory.
    return e ? e->content_dir() : std::filesystem::path("content");
}

}  // namespace

void sc_language::on_create() {
    int stored = engine().settings().get_int("language");
    // 11 has a display name but no tables; anything else outside 0..10 is damage.
    if (stored < 0 || stored >= kLanguageCount) {
        engine::log("sc_language: setting \"language\" " + std::to_string(stored) +
                    " is outside 0..10; English used");
        // Only the value in memory is corrected; the stored setting stays as it was until
        // SetLanguage writes a new one.
        stored = 0;
    }
    language = stored;

    std::string key = content_folder().string();
    auto& cache = built_tables();
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Building goes through a separate object so that the cache receives just its
        // LanguageTables part, without the chosen language or the record of missed texts. Later
        // components with the same content folder skip reading the files.
        sc_language builder;
        builder.BuildTables();
        it = cache.emplace(key, std::make_shared<const LanguageTables>(static_cast<LanguageTables&>(builder)))
                 .first;
    }
    // Copies the tables into this component and leaves its language and missed_ alone. The copy is
    // independent: clearing the cache or rebuilding another component does not affect it.
    static_cast<LanguageTables&>(*this) = *it->second;
}

void sc_language::ForgetBuiltTables() {
    // Existing components keep their copies; the next on_create reads the files again.
    built_tables().clear();
}

const std::string& sc_language::GetText(const ClassLanguage& table, int index) {
    // The first index is the language, the second the text within it. The returned reference
    // points into the table, so it must not be kept across UpdateLanguages, which clears the
    // lists. A text that exists but is empty is returned as it is and does not count as missing.
    if (language >= 0 && language < static_cast<int>(table.language.size())) {
        const auto& texts = table.language[static_cast<std::size_t>(language)].text;
        if (index >= 0 && index < static_cast<int>(texts.size())) {
            return texts[static_cast<std::size_t>(index)];
        }
    }
    // A caller's error: no other language or index is tried. Logged once per place.
    if (missed_.emplace(&table, language, index).second) {
        engine::log("sc_language: no text " + std::to_string(index) + " in language " +
                    std::to_string(language) + " of a table with " + std::to_string(table.language.size()) +
                    " language lists");
    }
    return kNoText;
}

bool sc_language::Missing(const std::string& text) {
    // Must be given the reference a lookup returned. A copy of the text has another address and
    // reads as present, and so does an empty string from elsewhere, such as the one Word in
    // sc_info_relations.cpp returns without a language component.
    return &text == &kNoText;
}

const std::string& sc_language::GetLanguageType(int type, int index, int index2) {
    // Here index picks the text; index2 picks the window's table and matters only for
    // gwn_open_windows.
    switch (static_cast<EnumLanguageType>(type)) {
        case EnumLanguageType::gwn_town:
            return GetText(gwn_town, index);
        case EnumLanguageType::gwn_open_windows:
            // Checked here because GetText can only check positions inside a table it has already
            // been given.
            if (index2 < 0 || index2 >= static_cast<int>(gwn_open_windows.size())) {
                engine::log("sc_language: gwn_open_windows table " + std::to_string(index2) +
                            " does not exist");
                return kNoText;
            }
            return GetText(gwn_open_windows[static_cast<std::size_t>(index2)], index);
        case EnumLanguageType::other:
            return GetText(other, index);
        case EnumLanguageType::gwn_other:
            return GetText(gwn_other, index);
        case EnumLanguageType::global_menu:
            return GetText(global_menu, index);
        case EnumLanguageType::gwn_king:
            return GetText(gwn_king, index);
        case EnumLanguageType::menu_window:
            return GetText(menu_window, index);
        case EnumLanguageType::menu:
            return GetText(menu, index);
        case EnumLanguageType::menu_options:
            return GetText(menu_options, index);
        case EnumLanguageType::game_menu:
            return GetText(game_menu, index);
        case EnumLanguageType::gwn_army:
            return GetText(gwn_army, index);
        case EnumLanguageType::base_skills:
            return GetText(base_skills, index);
        case EnumLanguageType::skills:
            return GetText(skills, index);
        case EnumLanguageType::object_info:
            return GetText(object_info, index);
        case EnumLanguageType::window_level:
            return GetText(window_level, index);
        default:
            // Returned without a log line, yet Missing still recognises it.
            return kNoText;  // none, and any kind outside 1..15
    }
}

void sc_language::SetLanguage(int value) {
    // The language names list one more language than has tables; storing it would
    // leave every lookup empty until the next start reads it back as English.
    if (value < 0 || value >= kLanguageCount) {
        engine::log("sc_language.SetLanguage: language " + std::to_string(value) +
                    " has no text tables; language " + std::to_string(language) + " kept");
        return;
    }
    // No tables are rebuilt: they hold the lists of every language side by side, so the next
    // GetText simply reads another list. Texts fetched earlier stay in the old language until they
    // are asked for again.
    language = value;
    engine().settings().set_int("language", value);
}

ClassString& sc_language::InvertLanguageText(ClassString& text) {
    for (auto& t : text.text) {
        // Changes the caller's list in place; the returned reference is that same list.
        t = Functions::InvertText(t);
    }
    return text;
}

void sc_language::UpdateLanguages() {
    // Renews this component only. The cache is not touched, so a component created later still
    // copies the cached tables until ForgetBuiltTables is called.
    BuildTables();
    engine::log("UpdateLanguages");
}

void sc_language::BuildTables() {
    // Clearing has to come before the fill steps because ReadTableFile appends. Without it a
    // second build of 11 languages would put the new lists at 11 to 21, and lookups would go on
    // reading the old ones at 0 to 10.
    for (auto& t : button) {
        t.language.clear();
    }
    for (auto& t : shop_objects) {
        t.language.clear();
    }
    // Only the language lists are emptied; the number of window tables stays, and GetLanguageType
    // checks index2 against it.
    for (auto& t : gwn_open_windows) {
        t.language.clear();
    }
    // A new single table has to be added to this list as well as to the fill steps, or
    // UpdateLanguages would append to its old lists.
    for (ClassLanguage* t : {&object_name,
                             &time,
                             &week,
                             &mounth,
                             &window_level,
                             &base_skills,
                             &skills,
                             &base_skills_info,
                             &skills_info,
                             &skills_type,
                             &skills_experience,
                             &skill_man_type,
                             &object_condition,
                             &object_health,
                             &other,
                             &entrance,
                             &entrance_info,
                             &object_info,
                             &inventory,
                             &game_menu,
                             &fight,
                             &helpbox,
                             &product_type,
                             &landscape,
                             &menu,
                             &menu_language,
                             &menu_question,
                             &menu_button,
                             &menu_options,
                             &menu_window,
                             &global_menu,
                             &team_name,
                             &clan_name,
                             &unit_name,
                             &unit_type,
                             &unit_nation,
                             &unit_title,
                             &mod,
                             &game_mod,
                             &map,
                             &gwn_other,
                             &gwn_help,
                             &gwn_help_simple,
                             &gwn_war,
                             &gwn_profit,
                             &gwn_mail,
                             &gwn_town,
                             &gwn_town_loss,
                             &gwn_town_loss_button,
                             &gwn_army,
                             &gwn_king,
                             &gwn_info,
                             &gwn_dialog,
                             &gwn_difficulty,
                             &gwn_bisnes,
                             &gwn_siege_shop,
                             &gwn_spirit,
                             &gwn_create_buisnese,
                             &gwn_war_reason,
                             &gwn_advisor,
                             &gwn_start_history}) {
        t->language.clear();
    }
    // Display names of the languages in their own script, read at the language's number.
    menu_language.language.push_back(
        ClassString{{"English", "Русский", "中國", "日本の", "Português", "Español", "العربيه", "Türkçe",
                     "Deutsch", "Français", "Italiano", "ไทย"}});
    // GetText uses the language number as a position, so the lists these steps append must stand
    // in language order.
    Mod();
    GameMod();
    Map();
    ClanName();
    UnitName();
    UnitTypeNew();
    UnitNation();
    UnitTitle();
    TeamName();
    BaseSkills();
    Skills();
    BaseSkillsInfo();
    SkillsInfo();
    SkillsType();
    SkillsExperience();
    SkillManType();
    ObjectCondition();
    ObjectHealth();
    Level();
    Time();
    Other();
    Entrance();
    Shop();
    Inventory();
    ObjectName();
    GameMenu();
    Fight();
    HelpBox();
    LandScape();
    Menu();
    MenuQuestions();
    NewGame();
    MenuOptions();
    MenuWindow();
    GwnHelp();
    GwnHelpSimple();
    GwnWar();
    GwnProfit();
    GwnMail();
    GwnOther();
    GlobalMenu();
    GwnTown();
    GwnOWMarket();
    GwnTownLoss();
    GwnTownLossButton();
    GwnArmy();
    GwnKing();
    GwnInfo();
    GwnDialog();
    GwnDifficulty();
    GwnBisnes();
    GwnSiegeShop();
    GwnSpirit();
    GwnCreateBuisnese();
    GwnWarReason();
    GwnAdvisor();
    GwnStartHistory();
    ProductType();
}

void sc_language::FillFromData(ClassLanguage& table, const char* name, bool reverse_arabic) {
    // The name "menu" leads to texts/menu.json inside the content folder.
    ReadTableFile(table, content_folder() / "texts" / (std::string(name) + ".json"), reverse_arabic);
}

void sc_language::ReadTableFile(ClassLanguage& table, const std::filesystem::path& file,
                                bool reverse_arabic) {
    // The undo step further down relies on a second inversion giving back the first text.
    const auto invert = [](ClassString& list) {
        for (auto& t : list.text) {
            t = Functions::InvertText(t);
        }
    };
    engine::FieldReport report(file.string());
    auto j = engine::read_json_file(file, report);
    // On failure the table is left as it was, and lookups in it end as missing texts instead of
    // stopping the start-up.
    if (!j || !j->is_object() || !j->contains("languages") || !(*j)["languages"].is_array()) {
        // A file that could not be read has already left its own message; this one is for valid
        // JSON of the wrong shape.
        if (report.ok()) {
            report.add("languages", "expected an array of language lists");
        }
        report.log_all();
        return;
    }
    const engine::Json& lists = (*j)["languages"];
    // Numbers in the file count from its own first list, while the table may already hold others.
    // With one list present, a 0 in the file means position 1 of the table.
    std::size_t first = table.language.size();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const engine::Json& entry = lists[i];
        ClassString list;
        // A number names an earlier language whose list this one shares.
        if (entry.is_number_integer() && entry.get<int>() >= 0 &&
            static_cast<std::size_t>(entry.get<int>()) < i) {
            // Only earlier lists can be shared, because later ones are not in the table yet. A
            // number pointing at itself or forward goes to the other branch and is read as a list
            // of texts.
            list = table.language[first + entry.get<std::size_t>()];
            // The Arabic list was stored inverted, so a language that shares it would otherwise
            // show its texts backwards.
            if (static_cast<int>(entry.get<int>()) == kArabic && reverse_arabic) {
                invert(list);  // undo: the shared list is kept in reading order
            }
        } else {
            // The reader wraps an empty object because only its value conversion is needed; the
            // path passed in tells the log which list was wrong.
            engine::FieldReader r(engine::Json::object(), report, "languages", nullptr);
            r.read_value(entry, list.text, "languages[" + std::to_string(i) + "]");
        }
        // Applies to a list Arabic shares from an earlier language as well. It cannot cancel the
        // undo above, since Arabic can only share a list that stands before its own.
        if (reverse_arabic && static_cast<int>(i) == kArabic) {
            invert(list);
        }
        // Added even when the entry could not be read, so the languages after it keep their
        // numbers.
        table.language.push_back(std::move(list));
    }
    report.log_all();
}
