// The table fillers of the localisation component: each reads its text data file
// from content/texts/ and appends one list per language.
//
// A data file is {"languages": [list of language 0, list of 1, ...]}, each list the
// table's rows in reading order. An entry may instead be a number N below its own
// position: that language shows the same list as language N. A file holds fewer lists
// when the table has no texts for the later languages. Arabic is turned right to left
// here, for the tables whose filler says so.
#include "data/sc_language.h"

void sc_language::Mod() {
    FillFromData(mod, "mod", true);
}
void sc_language::GameMod() {
    FillFromData(game_mod, "game_mod", true);
}
void sc_language::Map() {
    FillFromData(map, "map", true);
}
void sc_language::ClanName() {
    FillFromData(clan_name, "clan_name", false);
}
void sc_language::UnitName() {
    FillFromData(unit_name, "unit_name", false);
    // Italian has no names past 641 (bandit leaders, first names, town folk): show
    // the English ones there rather than nothing.
    constexpr std::size_t kItalian = 10;
    if (unit_name.language.size() > kItalian) {
        const auto& english = unit_name.language[0].text;
        auto& italian = unit_name.language[kItalian].text;
        for (std::size_t i = italian.size(); i < english.size(); ++i) {
            italian.push_back(english[i]);
        }
    }
}
void sc_language::UnitTypeNew() {
    FillFromData(unit_type, "unit_type", false);
}
void sc_language::UnitNation() {
    FillFromData(unit_nation, "unit_nation", true);
}
void sc_language::UnitTitle() {
    FillFromData(unit_title, "unit_title", false);
}
void sc_language::TeamName() {
    FillFromData(team_name, "team_name", true);
}
void sc_language::BaseSkills() {
    FillFromData(base_skills, "base_skills", true);
}
void sc_language::Skills() {
    FillFromData(skills, "skills", true);
}
void sc_language::BaseSkillsInfo() {
    FillFromData(base_skills_info, "base_skills_info", true);
}
void sc_language::SkillsInfo() {
    FillFromData(skills_info, "skills_info", true);
}
void sc_language::SkillsType() {
    FillFromData(skills_type, "skills_type", true);
}
void sc_language::SkillsExperience() {
    FillFromData(skills_experience, "skills_experience", true);
}
void sc_language::SkillManType() {
    FillFromData(skill_man_type, "skill_man_type", true);
}
void sc_language::ObjectCondition() {
    FillFromData(object_condition, "object_condition", true);
}
void sc_language::ObjectHealth() {
    FillFromData(object_health, "object_health", true);
}
void sc_language::Level() {
    FillFromData(window_level, "window_level", true);
}

void sc_language::Time() {
    FillFromData(week, "week", false);
    FillFromData(mounth, "mounth", false);
    FillFromData(time, "time", false);  // languages 0 to 3 only; nothing reads it
}

void sc_language::Other() {
    FillFromData(other, "other", true);
}

void sc_language::Entrance() {
    FillFromData(entrance, "entrance", true);
    FillFromData(entrance_info, "entrance_info", true);
}

void sc_language::Shop() {
    static const char* const kGroups[] = {"shop_objects_0", "shop_objects_1", "shop_objects_2",
                                          "shop_objects_3", "shop_objects_4", "shop_objects_5"};
    // Stored right to left like the other item texts; the data is in reading order.
    for (std::size_t i = 0; i < shop_objects.size(); ++i) {
        FillFromData(shop_objects[i], kGroups[i], true);
    }
    FillFromData(object_info, "object_info", true);
}

void sc_language::Inventory() {
    FillFromData(inventory, "inventory", true);
}
void sc_language::ObjectName() {
    FillFromData(object_name, "object_name", true);
}
void sc_language::GameMenu() {
    FillFromData(game_menu, "game_menu", true);
}
void sc_language::Fight() {
    FillFromData(fight, "fight", true);
}
void sc_language::HelpBox() {
    FillFromData(helpbox, "helpbox", true);
}
void sc_language::LandScape() {
    FillFromData(landscape, "landscape", true);
}
void sc_language::Menu() {
    FillFromData(menu, "menu", true);
}
void sc_language::MenuQuestions() {
    FillFromData(menu_question, "menu_question", true);
}
void sc_language::NewGame() {
    FillFromData(menu_button, "menu_button", true);
}
void sc_language::MenuOptions() {
    FillFromData(menu_options, "menu_options", true);
}
void sc_language::MenuWindow() {
    FillFromData(menu_window, "menu_window", true);
}
void sc_language::GwnHelp() {
    FillFromData(gwn_help, "gwn_help", true);
}
void sc_language::GwnHelpSimple() {
    FillFromData(gwn_help_simple, "gwn_help_simple", true);
}
void sc_language::GwnWar() {
    FillFromData(gwn_war, "gwn_war", true);
}
void sc_language::GwnProfit() {
    FillFromData(gwn_profit, "gwn_profit", true);
}
void sc_language::GwnMail() {
    FillFromData(gwn_mail, "gwn_mail", true);
}
void sc_language::GwnOther() {
    FillFromData(gwn_other, "gwn_other", true);
}
void sc_language::GlobalMenu() {
    FillFromData(global_menu, "global_menu", true);
}
void sc_language::GwnTown() {
    FillFromData(gwn_town, "gwn_town", true);
}

void sc_language::GwnOWMarket() {
    static const char* const kWindows[] = {"gwn_open_windows_0", "gwn_open_windows_1", "gwn_open_windows_2",
                                           "gwn_open_windows_3"};
    // Tab captions are drawn left to right like every other window text, so Arabic is
    // stored reversed here too.
    for (std::size_t i = 0; i < gwn_open_windows.size(); ++i) {
        FillFromData(gwn_open_windows[i], kWindows[i], true);
    }
}

void sc_language::GwnTownLoss() {
    FillFromData(gwn_town_loss, "gwn_town_loss", true);
}
void sc_language::GwnTownLossButton() {
    FillFromData(gwn_town_loss_button, "gwn_town_loss_button", true);
}
void sc_language::GwnArmy() {
    FillFromData(gwn_army, "gwn_army", true);
}
void sc_language::GwnKing() {
    FillFromData(gwn_king, "gwn_king", true);
}
void sc_language::GwnInfo() {
    FillFromData(gwn_info, "gwn_info", true);
}
void sc_language::GwnDialog() {
    FillFromData(gwn_dialog, "gwn_dialog", true);
}
void sc_language::GwnDifficulty() {
    FillFromData(gwn_difficulty, "gwn_difficulty", true);
}
void sc_language::GwnBisnes() {
    FillFromData(gwn_bisnes, "gwn_bisnes", true);
}
void sc_language::GwnSiegeShop() {
    FillFromData(gwn_siege_shop, "gwn_siege_shop", true);
}
void sc_language::GwnSpirit() {
    FillFromData(gwn_spirit, "gwn_spirit", true);
}
void sc_language::GwnCreateBuisnese() {
    FillFromData(gwn_create_buisnese, "gwn_create_buisnese", true);
}
void sc_language::GwnWarReason() {
    FillFromData(gwn_war_reason, "gwn_war_reason", true);
}
void sc_language::GwnAdvisor() {
    FillFromData(gwn_advisor, "gwn_advisor", false);
}
void sc_language::GwnStartHistory() {
    FillFromData(gwn_start_history, "gwn_start_history", true);
}
void sc_language::ProductType() {
    FillFromData(product_type, "product_type", false);
}
