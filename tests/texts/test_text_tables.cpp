// Validates the shipped text tables against what each table promises: list and row
// counts, empty rows, shared lists, placeholders, one-line texts and the stored Arabic form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/codec.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

constexpr int kEnglish = 0;
constexpr int kArabic = sc_language::kArabic;

using Table = const ClassLanguage& (*)(const LanguageTables&);
#define TABLE(field) [](const LanguageTables& t) -> const ClassLanguage& { return t.field; }

struct Share {
    int language;
    int same_as;  // the language whose list it shows
};

// What one table promises. Its data file is content/texts/<file>.json.
struct TableRule {
    const char* file;
    Table table;
    std::vector<int> rows;  // rows of each language list, in language order; its size is the list count
    bool arabic_reversed;
    std::vector<int> empty_rows = {};  // empty in every list
    std::vector<Share> shares = {};
    std::vector<std::pair<int, int>> placeholder_exceptions = {};  // (language, row)
};

std::vector<int> lists(int rows, int count = sc_language::kLanguageCount) {
    return std::vector<int>(static_cast<std::size_t>(count), rows);
}

std::vector<int> span(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) {
        v.insert(v.end(), p.begin(), p.end());
    }
    return v;
}

std::vector<Share> all_show(int first, int last, int same_as) {
    std::vector<Share> v;
    for (int l = first; l <= last; ++l) {
        v.push_back({l, same_as});
    }
    return v;
}

// Entity, item and skill tables. The menu, window and dialogue tables join this list.
std::vector<TableRule> rules() {
    std::vector<int> map_rows = lists(6);
    map_rows[1] = 10;  // four spare empty rows in Russian
    std::vector<int> unit_name_rows = lists(680);
    // Italian stops at 641 in the data; the table shows English names past it.
    return {
        {"mod", TABLE(mod), lists(6), true, span(1, 5)},
        {"game_mod", TABLE(game_mod), lists(9), true},
        {"map", TABLE(map), map_rows, true, {5}},
        {"clan_name", TABLE(clan_name), lists(27), false},
        {"unit_name", TABLE(unit_name), unit_name_rows, false, joined({span(648, 649), span(661, 669)}),
         all_show(4, 9, 3)},
        {"unit_type", TABLE(unit_type), lists(62), false, {}, {{kArabic, kEnglish}}},
        {"unit_nation", TABLE(unit_nation), lists(9), true, {0, 8}},
        {"unit_title", TABLE(unit_title), lists(23), false, {0}, all_show(2, 10, kEnglish)},
        {"team_name", TABLE(team_name), lists(6), true, span(3, 5)},
        {"base_skills", TABLE(base_skills), lists(5), true},
        {"skills", TABLE(skills), lists(30), true},
        {"base_skills_info", TABLE(base_skills_info), lists(5), true},
        {"skills_info", TABLE(skills_info), lists(30), true},
        {"skills_type", TABLE(skills_type), lists(6), true},
        {"skills_experience", TABLE(skills_experience), lists(10), true},
        {"skill_man_type", TABLE(skill_man_type), lists(12), true, {0}},
        {"object_condition", TABLE(object_condition), lists(32), true},
        {"object_health", TABLE(object_health), lists(3), true, {0}},
        {"window_level", TABLE(window_level), lists(8), true},
        {"time", TABLE(time), lists(4, 4), false},
        {"week", TABLE(week), lists(7), false, {}, all_show(4, 9, kEnglish)},
        {"mounth", TABLE(mounth), lists(12), false, {}, all_show(3, 9, kEnglish)},
        {"other", TABLE(other), lists(38), true},
        {"entrance", TABLE(entrance), lists(11, 12), true, {}, {{10, kEnglish}, {11, kEnglish}}},
        {"entrance_info", TABLE(entrance_info), lists(11, 4), false},
        {"shop_objects_0", TABLE(shop_objects[0]), lists(4), true},
        {"shop_objects_1", TABLE(shop_objects[1]), lists(6), true},
        {"shop_objects_2", TABLE(shop_objects[2]), lists(2), true},
        {"shop_objects_3", TABLE(shop_objects[3]), lists(2), true},
        {"shop_objects_4", TABLE(shop_objects[4]), lists(4), true},
        {"shop_objects_5", TABLE(shop_objects[5]), lists(2), true},
        {"object_info", TABLE(object_info), lists(15), true},
        {"inventory", TABLE(inventory), lists(3), true},
        {"object_name", TABLE(object_name), lists(125), true,
         joined({span(68, 79), span(84, 89), span(93, 99), span(112, 119)})},
    };
}

std::string placeholders(const std::string& text) {
    std::string found;
    for (char c : {'*', '$', '&'}) {
        if (text.find(c) != std::string::npos) {
            found += c;
        }
    }
    return found;
}

// The lists of a data file as written (reading order), numbers resolved to the list they name.
std::vector<std::vector<std::string>> file_lists(const std::string& file) {
    std::ifstream in(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "texts" / (file + ".json"));
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::vector<std::string>> out;
    if (j.is_discarded()) {
        return out;
    }
    for (const auto& entry : j["languages"]) {
        out.push_back(entry.is_number_integer() ? out.at(entry.get<std::size_t>())
                                                : entry.get<std::vector<std::string>>());
    }
    return out;
}

class TextTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sc_language::ForgetBuiltTables();
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("texts");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        engine::Engine e(o);
        engine::clear_log();
        tables_ = std::make_unique<LanguageTables>(e.create_object("Language").add_component<sc_language>());
        log_ = engine::log_lines();
        sc_language::ForgetBuiltTables();
    }
    static void TearDownTestSuite() { tables_.reset(); }
    static const ClassLanguage& of(const TableRule& r) { return r.table(*tables_); }

    static std::unique_ptr<LanguageTables> tables_;
    static std::vector<std::string> log_;
};

std::unique_ptr<LanguageTables> TextTables::tables_;
std::vector<std::string> TextTables::log_;

TEST_F(TextTables, EveryTableHasItsListsRowsEmptiesAndSharedLists) {
    for (const auto& r : rules()) {
        SCOPED_TRACE(r.file);
        for (const auto& line : log_) {
            EXPECT_EQ(line.find("/" + std::string(r.file) + ".json"), std::string::npos) << line;
        }
        const auto& langs = of(r).language;
        ASSERT_EQ(langs.size(), r.rows.size());
        for (std::size_t l = 0; l < langs.size(); ++l) {
            EXPECT_EQ(langs[l].text.size(), static_cast<std::size_t>(r.rows[l])) << "language " << l;
        }
        const auto& english = langs[kEnglish].text;
        for (int row : r.empty_rows) {
            EXPECT_EQ(english.at(static_cast<std::size_t>(row)), "") << "row " << row;
        }
        // A row that names nothing in English names nothing in any language.
        for (std::size_t l = 0; l < langs.size(); ++l) {
            for (std::size_t i = 0; i < english.size() && i < langs[l].text.size(); ++i) {
                if (english[i].empty()) {
                    EXPECT_EQ(langs[l].text[i], "") << "language " << l << " row " << i;
                }
            }
        }
        for (const auto& s : r.shares) {
            EXPECT_EQ(langs.at(static_cast<std::size_t>(s.language)).text,
                      langs.at(static_cast<std::size_t>(s.same_as)).text)
                << "language " << s.language;
        }
    }
}

TEST_F(TextTables, PlaceholdersFollowEnglishAndNoTextBreaksALine) {
    for (const auto& r : rules()) {
        SCOPED_TRACE(r.file);
        const auto& langs = of(r).language;
        const auto& english = langs.at(kEnglish).text;
        for (std::size_t l = 0; l < langs.size(); ++l) {
            const auto& texts = langs[l].text;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i].find_first_of("\r\n"), std::string::npos)
                    << "language " << l << " row " << i;
                std::pair<int, int> at{static_cast<int>(l), static_cast<int>(i)};
                bool excepted = std::find(r.placeholder_exceptions.begin(), r.placeholder_exceptions.end(),
                                          at) != r.placeholder_exceptions.end();
                if (i < english.size() && !excepted) {
                    EXPECT_EQ(placeholders(texts[i]), placeholders(english[i]))
                        << "language " << l << " row " << i;
                }
            }
        }
    }
}

// The data is written in reading order; the tables hold it as written, except the Arabic
// list of a right-to-left table, reversed by UTF-16 code unit, which reverses back exactly.
TEST_F(TextTables, ArabicIsStoredReversedExactlyWhereTheTableSaysAndRoundTrips) {
    for (const auto& r : rules()) {
        SCOPED_TRACE(r.file);
        const auto& langs = of(r).language;
        auto written = file_lists(r.file);
        ASSERT_EQ(written.size(), langs.size());
        for (std::size_t l = 0; l < langs.size(); ++l) {
            const auto& stored = langs[l].text;
            // Stored lists may be longer where a filler completes them (Italian names).
            ASSERT_GE(stored.size(), written[l].size());
            bool reversed = r.arabic_reversed && static_cast<int>(l) == kArabic;
            for (std::size_t i = 0; i < written[l].size(); ++i) {
                const std::string& text = written[l][i];
                if (static_cast<int>(l) == kArabic) {
                    for (char16_t unit : engine::utf8_to_utf16(text)) {
                        ASSERT_FALSE(unit >= 0xD800 && unit <= 0xDFFF) << "row " << i << " leaves the BMP";
                    }
                }
                EXPECT_EQ(stored[i], reversed ? Functions::InvertText(text) : text)
                    << "language " << l << " row " << i;
                if (reversed) {
                    EXPECT_EQ(Functions::InvertText(stored[i]), text) << "row " << i;
                }
            }
        }
    }
}

TEST_F(TextTables, EnglishRowsThatAreEasyToGetWrong) {
    struct Case {
        Table table;
        int language, row;
        std::string expected;
    };
    const Case cases[] = {
        {TABLE(other), kEnglish, 15, "\u0441hest"},  // Cyrillic es, not Latin c
        {TABLE(other), kEnglish, 20, " closed"},
        {TABLE(other), kEnglish, 21, "Mode From "},
        {TABLE(other), kEnglish, 22, " To "},
        {TABLE(skills_type), kEnglish, 0, "Basic Skill"},
        {TABLE(skills_type), kEnglish, 1, "Leader Skill - affects only the leader skill. "},
        {TABLE(base_skills_info), kEnglish, 2, " Increases the speed of reading books. "},
        {TABLE(base_skills_info), kEnglish, 4, " Does not affect directly."},
        {TABLE(skills_info), kEnglish, 13,
         "Gives an advantage in battle when the enemy's army is larger. Works only if the size of the battle "
         "is "
         "less than the number of all soldiers. "},
        {TABLE(game_mod), kEnglish, 2, "Battle of the Nations"},
        {TABLE(unit_title), kEnglish, 8, "King"},
        {TABLE(object_name), kEnglish, 36, "Fresh meat"},
        {TABLE(object_name), kEnglish, 62, "Battering RAM"},
        {TABLE(object_name), kEnglish, 108, "Book of <Blacksmithing>"},
        {TABLE(object_info), kEnglish, 14, "Required"},
        {TABLE(unit_name), kEnglish, 673, "Bookseller"},
        {TABLE(unit_name), kEnglish, 674, "Traveler"},
        {TABLE(unit_name), kEnglish, 183, "Hohenzollern"},
        {TABLE(unit_name), 2, 670, "Local resident"},
        {TABLE(unit_name), 1, 676, "Местная жительница"},
        {TABLE(unit_name), 10, 1, "MOSCA"},
        {TABLE(unit_name), 10, 641, ""},
        {TABLE(unit_name), 10, 673, "Bookseller"},  // past the Italian list: the English name
        {TABLE(map), 1, 9, ""},
        {TABLE(clan_name), kArabic, 0, "PLAYER"},
        {TABLE(clan_name), kArabic, 26, "المرتزقة"},  // reading order, not reversed
        {TABLE(skill_man_type), kArabic, 11, Functions::InvertText(" Squire")},
        {TABLE(entrance), kArabic, 5, Functions::InvertText("Weaponsmith")},
        {TABLE(entrance), 7, 3, ""},
        {TABLE(entrance), 8, 2, ""},
        {TABLE(entrance), 11, 0, "Exit"},
        {TABLE(week), 4, 0, "Mo"},
        {TABLE(mounth), 3, 0, "Jan"},
    };
    for (const auto& c : cases) {
        const auto& langs = c.table(*tables_).language;
        ASSERT_LT(static_cast<std::size_t>(c.language), langs.size());
        const auto& texts = langs[static_cast<std::size_t>(c.language)].text;
        ASSERT_LT(static_cast<std::size_t>(c.row), texts.size()) << c.expected;
        EXPECT_EQ(texts[static_cast<std::size_t>(c.row)], c.expected) << c.language << "," << c.row;
    }
}

// unit_name: Chinese keeps 38 names in English before the leaders; the Latin-script list
// of Japanese to French differs from English in 42 person slots; Italian differs from
// that list in 48 entries up to 640.
TEST_F(TextTables, UnitNameListsDifferFromEachOtherWhereTheyShould) {
    const auto& langs = tables_->unit_name.language;
    ASSERT_EQ(langs.size(), 11u);
    const auto& english = langs[kEnglish].text;
    const auto& chinese = langs[2].text;
    const auto& latin = langs[3].text;
    const auto& italian = langs[10].text;
    int chinese_in_english = 0;
    int italian_forms = 0;
    std::vector<int> latin_differs;
    for (std::size_t i = 0; i < 641; ++i) {
        chinese_in_english += chinese[i] == english[i];
        italian_forms += italian[i] != latin[i];
    }
    for (std::size_t i = 0; i < english.size(); ++i) {
        if (latin[i] != english[i]) {
            latin_differs.push_back(static_cast<int>(i));
        }
    }
    EXPECT_EQ(chinese_in_english, 38);
    EXPECT_TRUE(std::equal(chinese.begin() + 641, chinese.end(), english.begin() + 641));
    EXPECT_EQ(latin_differs, joined({span(83, 102), span(325, 334), span(575, 584), {588, 589}}));
    EXPECT_EQ(italian_forms, 48);
}

}  // namespace
