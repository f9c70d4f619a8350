// Localisation: the text tables of every language and the lookup by table and
// index in the current language. Lives on the scene object "Language".
#pragma once

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene.h"

/// The texts of one table in one language, addressed by text index.
class ClassString {
public:
    std::vector<std::string> text;

    template <class V>
    void fields(V& v) {
        v("text", text);
    }
};

/// A localised text table: one ClassString per language, in language order.
class ClassLanguage {
public:
    std::vector<ClassString> language;

    template <class V>
    void fields(V& v) {
        v("language", language);
    }
};

/// Table selector of sc_language::GetLanguageType.
enum class EnumLanguageType {
    none = 0,
    gwn_town = 1,
    gwn_open_windows = 2,
    other = 3,
    gwn_other = 4,
    global_menu = 5,
    gwn_king = 6,
    menu_window = 7,
    menu = 8,
    menu_options = 9,
    game_menu = 10,
    gwn_army = 11,
    base_skills = 12,
    skills = 13,
    object_info = 14,
    window_level = 15,
};

/// Every table of the localisation component, in declared order. Kept apart from
/// the component so that the tables built once can be handed to each scene's copy.
struct LanguageTables {
    std::vector<ClassLanguage> button;
    std::array<ClassLanguage, 6> shop_objects;
    std::array<ClassLanguage, 4> gwn_open_windows;
    ClassLanguage object_name, time, week, mounth, window_level, base_skills, skills, base_skills_info,
        skills_info, skills_type, skills_experience, skill_man_type, object_condition, object_health, other,
        entrance, entrance_info, object_info, inventory, game_menu, fight, helpbox, product_type, landscape,
        menu, menu_language, menu_question, menu_button, menu_options, menu_window, global_menu, team_name,
        clan_name, unit_name, unit_type, unit_nation, unit_title, mod, game_mod, map, gwn_other, gwn_help,
        gwn_help_simple, gwn_war, gwn_profit, gwn_mail, gwn_town, gwn_town_loss, gwn_town_loss_button,
        gwn_army, gwn_king, gwn_info, gwn_dialog, gwn_difficulty, gwn_bisnes, gwn_siege_shop, gwn_spirit,
        gwn_create_buisnese, gwn_war_reason, gwn_advisor, gwn_start_history;

    template <class V>
    void fields(V& v) {
        v("button", button)("shop_objects", shop_objects)("gwn_open_windows", gwn_open_windows);
        v("object_name", object_name)("time", time)("week", week)("mounth", mounth)("window_level",
                                                                                    window_level);
        v("base_skills", base_skills)("skills", skills)("base_skills_info", base_skills_info);
        v("skills_info", skills_info)("skills_type", skills_type)("skills_experience", skills_experience);
        v("skill_man_type", skill_man_type)("object_condition", object_condition)("object_health",
                                                                                  object_health);
        v("other", other)("entrance", entrance)("entrance_info", entrance_info)("object_info", object_info);
        v("inventory", inventory)("game_menu", game_menu)("fight", fight)("helpbox", helpbox);
        v("product_type", product_type)("landscape", landscape)("menu", menu)("menu_language", menu_language);
        v("menu_question", menu_question)("menu_button", menu_button)("menu_options", menu_options);
        v("menu_window", menu_window)("global_menu", global_menu)("team_name", team_name)("clan_name",
                                                                                          clan_name);
        v("unit_name", unit_name)("unit_type", unit_type)("unit_nation", unit_nation)("unit_title",
                                                                                      unit_title);
        v("mod", mod)("game_mod", game_mod)("map", map)("gwn_other", gwn_other)("gwn_help", gwn_help);
        v("gwn_help_simple", gwn_help_simple)("gwn_war", gwn_war)("gwn_profit", gwn_profit)("gwn_mail",
                                                                                            gwn_mail);
        v("gwn_town", gwn_town)("gwn_town_loss", gwn_town_loss)("gwn_town_loss_button", gwn_town_loss_button);
        v("gwn_army", gwn_army)("gwn_king", gwn_king)("gwn_info", gwn_info)("gwn_dialog", gwn_dialog);
        v("gwn_difficulty", gwn_difficulty)("gwn_bisnes", gwn_bisnes)("gwn_siege_shop", gwn_siege_shop);
        v("gwn_spirit", gwn_spirit)("gwn_create_buisnese", gwn_create_buisnese)("gwn_war_reason",
                                                                                gwn_war_reason);
        v("gwn_advisor", gwn_advisor)("gwn_start_history", gwn_start_history);
    }
};

class sc_language : public engine::Component, public LanguageTables {
public:
    /// Number of languages with text tables (0 English … 10 Italian).
    static constexpr int kLanguageCount = 11;
    static constexpr int kArabic = 6;

    int language = 0;

    /// Reads the current language from the setting "language" and takes the tables.
    void on_create() override;

    /// The text at `index` of `table` in the current language; empty (and one log
    /// line) when the language or the index lies outside the table.
    const std::string& GetText(const ClassLanguage& table, int index);
    /// The text of a table chosen by kind; `index2` picks the gwn_open_windows table.
    const std::string& GetLanguageType(int type, int index, int index2);
    /// True for the empty text the two getters return when they found none, so a
    /// caller can keep what it shows instead of blanking it.
    static bool Missing(const std::string& text);
    /// Sets the current language and writes it to the setting "language".
    void SetLanguage(int value);
    /// Reverses every text of `text` by UTF-16 code unit, in place; returns it.
    ClassString& InvertLanguageText(ClassString& text);
    /// The authoring command that rebuilds every table from the text data.
    void UpdateLanguages();

    // Table fillers: each appends one text list per language, in language order.
    void Mod();
    void GameMod();
    void Map();
    void ClanName();
    void UnitName();
    void UnitTypeNew();
    void UnitNation();
    void UnitTitle();
    void TeamName();
    void BaseSkills();
    void Skills();
    void BaseSkillsInfo();
    void SkillsInfo();
    void SkillsType();
    void SkillsExperience();
    void SkillManType();
    void ObjectCondition();
    void ObjectHealth();
    void Level();
    void Time();
    void Other();
    void Entrance();
    void Shop();
    void Inventory();
    void ObjectName();
    void GameMenu();
    void Fight();
    void HelpBox();
    void LandScape();
    void Menu();
    void MenuQuestions();
    void NewGame();
    void MenuOptions();
    void MenuWindow();
    void GwnHelp();
    void GwnHelpSimple();
    void GwnWar();
    void GwnProfit();
    void GwnMail();
    void GwnOther();
    void GlobalMenu();
    void GwnTown();
    void GwnOWMarket();
    void GwnTownLoss();
    void GwnTownLossButton();
    void GwnArmy();
    void GwnKing();
    void GwnInfo();
    void GwnDialog();
    void GwnDifficulty();
    void GwnBisnes();
    void GwnSiegeShop();
    void GwnSpirit();
    void GwnCreateBuisnese();
    void GwnWarReason();
    void GwnAdvisor();
    void GwnStartHistory();
    void ProductType();

    /// Builds every table: clears them, names the languages and runs the fillers.
    void BuildTables();
    /// Forgets the tables built once per content folder (tests that change text data).
    static void ForgetBuiltTables();
    /// Appends the lists of a text data file ({"languages": [...]}, see the fillers)
    /// to `table`, Arabic turned right to left when `reverse_arabic`; one report of
    /// log lines for a file that is missing or malformed.
    static void ReadTableFile(ClassLanguage& table, const std::filesystem::path& file, bool reverse_arabic);

    template <class V>
    void fields(V& v) {
        v("language", language);
        LanguageTables::fields(v);
    }

    static void methods(engine::Methods<sc_language>& m) { m.add("SetLanguage", &sc_language::SetLanguage); }

private:
    // Appends the lists of the text data file "texts/<name>.json" to `table`.
    void FillFromData(ClassLanguage& table, const char* name, bool reverse_arabic);
    std::set<std::tuple<const ClassLanguage*, int, int>> missed_;
};
