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
#include "menu/menu_scene.h"
#include "support/world.h"

namespace {

// List 0 is the yardstick for the checks below: empty rows, expected placeholders and most shared
// lists are all measured against it.
constexpr int kEnglish = 0;
constexpr int kArabic = sc_language::kArabic;

using Table = const ClassLanguage& (*)(const LanguageTables&);
// The lambda captures nothing, so it converts to the plain function pointer Table, and unlike a
// member pointer it can name an array element such as shop_objects[0]. The spelled-out return type
// matters: without it the lambda would return a copy and no longer convert. The reference lives
// only as long as the LanguageTables passed in.
#define TABLE(field) [](const LanguageTables& t) -> const ClassLanguage& { return t.field; }

// One promise that two lists hold equal text once the tables are built: {10, kEnglish} says list
// 10 must match list 0 row for row.
struct Share {
    int language;
    int same_as;  // the language whose list it shows
};

// A blank that a reader relies on at a join: where the text, in reading order, begins or ends
// with a space. shape is " x", "x ", " x " or "x" (no blank at either end).
struct Edge {
    int row;
    // Only the first and last characters count, as the check asks whether shape starts and ends
    // with a space. A side without a space is a demand too: "x " fails on a text that begins with
    // a blank.
    const char* shape;
    std::vector<int> languages = {};  // empty: every list
};

// Insert places a list carries beyond the English ones (Russian gendered endings).
struct Extra {
    int language, row;
    // These are added to the English text before its symbols are collected, so neither their order
    // nor a repeat of a symbol English already has makes a difference.
    const char* symbols;
};

// What one table promises. Its data file is content/texts/<file>.json.
struct TableRule {
    // Besides locating the data file, this name labels failures and is searched for in the log of
    // the table build.
    const char* file;
    Table table;
    // Counts describe the built table, which can hold more rows than the file where a filler
    // completes a list.
    std::vector<int> rows;  // rows of each language list, in language order; its size is the list count
    // True when the built Arabic list holds each text reversed. The file itself stays in reading
    // order either way.
    bool arabic_reversed;
    std::vector<int> empty_rows = {};  // empty in every list
    std::vector<Share> shares = {};
    // A pair listed here skips the placeholder comparison only; the text must still be free of
    // line breaks.
    std::vector<std::pair<int, int>> placeholder_exceptions = {};  // (language, row)
    std::vector<Edge> edges = {};
    std::vector<Extra> extra_placeholders = {};
};

// The row count comes first and the number of lists second: lists(11, 12) is twelve lists of
// eleven rows, while lists(6) gives six rows to each of the kLanguageCount lists.
std::vector<int> lists(int rows, int count = sc_language::kLanguageCount) {
    return std::vector<int>(static_cast<std::size_t>(count), rows);
}

// Both ends are included, so span(1, 5) gives 1, 2, 3, 4, 5. When last is below first the result
// is empty, which is what span(0, -1) gives for a file with no lists.
std::vector<int> span(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) {
        v.push_back(i);
    }
    return v;
}

// Parts are strung together as given, with no sorting and no removal of repeats. The unit name
// test compares the result with an ascending vector, so there the parts must be given in ascending
// order.
std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) {
        v.insert(v.end(), p.begin(), p.end());
    }
    return v;
}

// Makes one Share for each language from first to last, both included: all_show(4, 9, 3) gives
// six, from {4, 3} to {9, 3}.
std::vector<Share> all_show(int first, int last, int same_as) {
    std::vector<Share> v;
    for (int l = first; l <= last; ++l) {
        v.push_back({l, same_as});
    }
    return v;
}

std::vector<std::pair<int, int>> in_every_translation(int row) {
    std::vector<std::pair<int, int>> v;
    // Starts at 1 because the English row is compared with itself and needs no exception.
    for (int l = 1; l < sc_language::kLanguageCount; ++l) {
        v.push_back({l, row});
    }
    return v;
}

// The Russian dialogue lines mark where a word agrees with a person's sex; an ending insert fills it.
std::vector<Extra> russian_endings() {
    constexpr int kRussian = 1;
    // Row 9 may need all three symbols, whatever its English line holds; rows 103 and 172 each add
    // one that is not a star.
    std::vector<Extra> v = {{kRussian, 9, "*&$"}, {kRussian, 103, "&"}, {kRussian, 172, "$"}};
    // Each of these 30 rows adds a star to what the English line already asks for. A Russian line
    // that gains or loses an ending insert needs its row changed here, and the line counts in the
    // dialogue test as well.
    for (int row : {8,   10,  24,  31,  33,  34,  45,  80,  81,  97,  99,  111, 124, 129, 131,
                    132, 133, 134, 162, 173, 176, 180, 184, 185, 186, 187, 189, 207, 208, 212}) {
        v.push_back({kRussian, row, "*"});
    }
    return v;
}

// Entity, item and skill tables, then those of menus, windows and dialogues.
std::vector<TableRule> rules() {
    std::vector<int> map_rows = lists(6);
    // Rows 6 to 9 have no English counterpart, so the emptiness and placeholder checks pass over
    // them. The case {TABLE(map), 1, 9, ""} pins the last of them as blank.
    map_rows[1] = 10;  // four spare empty rows in Russian
    // The full 680 applies to Italian too, since the count is taken after the filler has run.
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

        {.file = "game_menu", .table = TABLE(game_menu), .rows = lists(7), .arabic_reversed = true},
        {.file = "fight", .table = TABLE(fight), .rows = lists(2), .arabic_reversed = true},
        {.file = "helpbox", .table = TABLE(helpbox), .rows = lists(3), .arabic_reversed = true},
        {.file = "landscape",
         .table = TABLE(landscape),
         .rows = lists(11),
         .arabic_reversed = true,
         .empty_rows = {9, 10}},
        {.file = "menu", .table = TABLE(menu), .rows = lists(7), .arabic_reversed = true},
        {.file = "menu_question", .table = TABLE(menu_question), .rows = lists(3), .arabic_reversed = true},
        // The new-game hint runs text 4, " <", the button, "> ", text 5, text 6 together.
        {.file = "menu_button",
         .table = TABLE(menu_button),
         .rows = lists(12),
         .arabic_reversed = true,
         .edges = {{5, "x ", {0, 1, 4, 5, 7, 8, 9, 10}},
                   {5, "x", {2, 3}},
                   {5, " x ", {kArabic}},
                   {6, " x ", {kArabic}},
                   {8, " x ", {kArabic}}}},
        // "Rain & snow": the '&' is plain text, and the translations say "and".
        {.file = "menu_options",
         .table = TABLE(menu_options),
         .rows = lists(44),
         .arabic_reversed = true,
         .placeholder_exceptions = in_every_translation(7)},
        {.file = "menu_window",
         .table = TABLE(menu_window),
         .rows = lists(59),
         .arabic_reversed = true,
         .empty_rows = joined({{32, 33}, span(36, 39), {41, 42, 56, 57}})},
        {.file = "gwn_help",
         .table = TABLE(gwn_help),
         .rows = lists(37),
         .arabic_reversed = true,
         .empty_rows = {23},
         .edges = {{32, " x", {kEnglish}}}},
        {.file = "gwn_help_simple",
         .table = TABLE(gwn_help_simple),
         .rows = lists(22),
         .arabic_reversed = true,
         .edges = {{18, "x "}, {19, "x "}}},
        {.file = "gwn_war", .table = TABLE(gwn_war), .rows = lists(3), .arabic_reversed = true},
        {.file = "gwn_profit", .table = TABLE(gwn_profit), .rows = lists(22), .arabic_reversed = true},
        {.file = "gwn_mail", .table = TABLE(gwn_mail), .rows = lists(4), .arabic_reversed = true},
        {.file = "gwn_other",
         .table = TABLE(gwn_other),
         .rows = lists(140),
         .arabic_reversed = true,
         .edges = {{28, " x"},
                   {43, "x "},
                   {45, " x"},
                   {46, " x"},
                   {73, "x ", {kEnglish}},
                   {121, "x ", {kEnglish}},
                   {122, "x ", {kEnglish}}}},
        {.file = "global_menu", .table = TABLE(global_menu), .rows = lists(8), .arabic_reversed = true},
        {.file = "gwn_town", .table = TABLE(gwn_town), .rows = lists(15), .arabic_reversed = true},
        {.file = "gwn_open_windows_0",
         .table = TABLE(gwn_open_windows[0]),
         .rows = lists(8),
         .arabic_reversed = true},
        {.file = "gwn_open_windows_1",
         .table = TABLE(gwn_open_windows[1]),
         .rows = lists(5),
         .arabic_reversed = true},
        {.file = "gwn_open_windows_2",
         .table = TABLE(gwn_open_windows[2]),
         .rows = lists(1),
         .arabic_reversed = true},
        {.file = "gwn_open_windows_3",
         .table = TABLE(gwn_open_windows[3]),
         .rows = lists(2),
         .arabic_reversed = true},
        {.file = "gwn_town_loss", .table = TABLE(gwn_town_loss), .rows = lists(3), .arabic_reversed = true},
        {.file = "gwn_town_loss_button",
         .table = TABLE(gwn_town_loss_button),
         .rows = lists(3),
         .arabic_reversed = true},
        {.file = "gwn_army", .table = TABLE(gwn_army), .rows = lists(9), .arabic_reversed = true},
        {.file = "gwn_king", .table = TABLE(gwn_king), .rows = lists(9), .arabic_reversed = true},
        {.file = "gwn_info", .table = TABLE(gwn_info), .rows = lists(36), .arabic_reversed = true},
        {.file = "gwn_dialog",
         .table = TABLE(gwn_dialog),
         .rows = lists(215),
         .arabic_reversed = true,
         .edges = {{199, " x", {kEnglish}}},
         .extra_placeholders = russian_endings()},
        {.file = "gwn_difficulty", .table = TABLE(gwn_difficulty), .rows = lists(5), .arabic_reversed = true},
        {.file = "gwn_bisnes", .table = TABLE(gwn_bisnes), .rows = lists(6), .arabic_reversed = true},
        {.file = "gwn_siege_shop", .table = TABLE(gwn_siege_shop), .rows = lists(4), .arabic_reversed = true},
        {.file = "gwn_spirit", .table = TABLE(gwn_spirit), .rows = lists(3), .arabic_reversed = true},
        {.file = "gwn_create_buisnese",
         .table = TABLE(gwn_create_buisnese),
         .rows = lists(15),
         .arabic_reversed = true,
         .empty_rows = {7, 8}},
        {.file = "gwn_war_reason",
         .table = TABLE(gwn_war_reason),
         .rows = lists(13),
         .arabic_reversed = true},
        // The advisor's Arabic keeps the English wording, so it is shown as written.
        {.file = "gwn_advisor", .table = TABLE(gwn_advisor), .rows = lists(27), .arabic_reversed = false},
        {.file = "gwn_start_history",
         .table = TABLE(gwn_start_history),
         .rows = lists(9),
         .arabic_reversed = true},
        // The loading screen's help tips: the loading scene reads their file itself.
        {.file = "loading_help",
         .table = [](const LanguageTables&) -> const ClassLanguage& {
             // The accessor must return a reference, so the tips need storage that outlives the
             // call; a plain local would leave it dangling. The static is loaded on the first call
             // and reused by every later one. That first call comes after the fixture has taken
             // its copy of the log, so messages from this load are not among the lines searched
             // there.
             static const ClassLanguage tips = LoadHelpTips(RAVEN_DEFAULT_CONTENT_DIR);
             return tips;
         },
         .rows = lists(6),
         .arabic_reversed = true},
        {.file = "product_type",
         .table = TABLE(product_type),
         .rows = lists(22),
         .arabic_reversed = false,
         .empty_rows = {0},
         .shares = {{kArabic, kEnglish}}},
    };
}

// Reduces a text to the set of symbols it holds, each at most once and always in the order star,
// dollar, ampersand. "Not enough skill *. It should be &." gives "*&", and a translation that puts
// the ampersand first gives the same, so word order is free. Repeats and order therefore need
// checks of their own.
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
    // With exceptions turned off, a missing or malformed file gives a discarded value instead of a
    // throw.
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::vector<std::string>> out;
    if (j.is_discarded()) {
        // No lists at all come back for an unreadable file, which the round-trip test then reports
        // as a wrong list count.
        return out;
    }
    for (const auto& entry : j["languages"]) {
        // A number is looked up among the lists already gathered, so it may only name an earlier
        // one; a forward reference makes at() throw. If the earlier list was itself a number, it
        // is already resolved to texts here. The conditional yields a temporary copy, so growing
        // the vector cannot disturb the list being copied.
        out.push_back(entry.is_number_integer() ? out.at(entry.get<std::size_t>())
                                                : entry.get<std::vector<std::string>>());
    }
    return out;
}

// Which lists of a data file are written as a number naming another language's list.
std::vector<bool> numbered_lists(const std::string& file) {
    // The file is read a second time because file_lists replaces numbers with texts and so loses
    // which lists were numbers.
    std::ifstream in(std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "texts" / (file + ".json"));
    auto j = nlohmann::json::parse(in, nullptr, false);
    std::vector<bool> out;
    // An unreadable file gives an empty vector, just as file_lists does, so the two results stay
    // the same length and share an index.
    if (!j.is_discarded()) {
        for (const auto& entry : j["languages"]) {
            out.push_back(entry.is_number_integer());
        }
    }
    return out;
}

// The tables are built once for the whole suite. GoogleTest makes a new fixture object for every
// test, so the shared state has to be static, and the tests only read it.
class TextTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Tables built earlier in the same program are dropped first, so this suite looks at a
        // build from the shipped content.
        sc_language::ForgetBuiltTables();
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("texts");
        o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
        engine::Engine e(o);
        // Clearing after the engine is constructed leaves its start-up messages out, so the lines
        // taken below belong to the building of the tables.
        engine::clear_log();
        // The component belongs to the local engine, which is destroyed when this function
        // returns. The tests therefore use a separate LanguageTables constructed from it and owned
        // by the fixture.
        tables_ = std::make_unique<LanguageTables>(e.create_object("Language").add_component<sc_language>());
        log_ = engine::log_lines();
        // Leaves no built tables behind for whatever runs next in the program, which may use
        // another content folder.
        sc_language::ForgetBuiltTables();
    }
    static void TearDownTestSuite() { tables_.reset(); }
    // Usable only between suite set-up and tear-down, since it dereferences tables_. The
    // loading_help rule ignores that argument and answers from its own static.
    static const ClassLanguage& of(const TableRule& r) { return r.table(*tables_); }

    static std::unique_ptr<LanguageTables> tables_;
    // Log lines from the table build, kept so that each table can be checked for complaints about
    // its own file.
    static std::vector<std::string> log_;
};

std::unique_ptr<LanguageTables> TextTables::tables_;
std::vector<std::string> TextTables::log_;

TEST_F(TextTables, EveryTableHasItsListsRowsEmptiesAndSharedLists) {
    for (const auto& r : rules()) {
        SCOPED_TRACE(r.file);
        for (const auto& line : log_) {
            // Any mention of the file counts as a failure, whatever the message says. The slash
            // and the extension make the whole name match: for "menu", neither "/global_menu.json"
            // nor "/menu_button.json" contains "/menu.json".
            EXPECT_EQ(line.find("/" + std::string(r.file) + ".json"), std::string::npos) << line;
        }
        const auto& langs = of(r).language;
        // This must stop the test, as the loop below indexes r.rows by the table's own list count.
        ASSERT_EQ(langs.size(), r.rows.size());
        for (std::size_t l = 0; l < langs.size(); ++l) {
            EXPECT_EQ(langs[l].text.size(), static_cast<std::size_t>(r.rows[l])) << "language " << l;
        }
        const auto& english = langs[kEnglish].text;
        // Only English is checked here; the loop after it carries the emptiness over to the other
        // languages. For the map table, row 5 must be blank in English, and from that follows row
        // 5 in all lists.
        for (int row : r.empty_rows) {
            EXPECT_EQ(english.at(static_cast<std::size_t>(row)), "") << "row " << row;
        }
        // A row that names nothing in English names nothing in any language.
        for (std::size_t l = 0; l < langs.size(); ++l) {
            // The rule runs one way: a translation may be blank where English is not, as with text
            // 7 of global_menu in lists 4 to 9. The double bound skips rows that only one of the
            // two lists has.
            for (std::size_t i = 0; i < english.size() && i < langs[l].text.size(); ++i) {
                if (english[i].empty()) {
                    EXPECT_EQ(langs[l].text[i], "") << "language " << l << " row " << i;
                }
            }
        }
        // Shares are compared in the built tables, so lists completed by a filler count with their
        // added rows.
        for (const auto& s : r.shares) {
            EXPECT_EQ(langs.at(static_cast<std::size_t>(s.language)).text,
                      langs.at(static_cast<std::size_t>(s.same_as)).text)
                << "language " << s.language;
        }
        // A list repeats another only where the data says so by number: a copied list is
        // a language left untranslated.
        auto written = file_lists(r.file);
        auto numbered = numbered_lists(r.file);
        // Each pair is compared once, a later list against every earlier one, and the later one
        // must be the number. The texts come from the file rather than the tables, because there a
        // copied Arabic list would be reversed and no longer look like its source.
        for (std::size_t a = 0; a < written.size(); ++a) {
            for (std::size_t b = 0; b < a; ++b) {
                if (written[a] == written[b]) {
                    EXPECT_TRUE(numbered[a]) << "language " << a << " copies language " << b;
                }
            }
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
                // Applies to every row, including exceptions and rows beyond the English list.
                EXPECT_EQ(texts[i].find_first_of("\r\n"), std::string::npos)
                    << "language " << l << " row " << i;
                std::pair<int, int> at{static_cast<int>(l), static_cast<int>(i)};
                bool excepted = std::find(r.placeholder_exceptions.begin(), r.placeholder_exceptions.end(),
                                          at) != r.placeholder_exceptions.end();
                // Past the end of the English list there is nothing to compare with; the empty
                // text only keeps the index in range, and the condition below skips the
                // comparison.
                std::string wanted = i < english.size() ? english[i] : "";
                for (const auto& e : r.extra_placeholders) {
                    if (e.language == at.first && e.row == at.second) {
                        // For Russian dialogue row 9 this appends "*&$", so the expected set
                        // becomes "*$&" whatever the English line holds.
                        wanted += e.symbols;
                    }
                }
                if (i < english.size() && !excepted) {
                    // Equality catches a surplus symbol as well as a missing one. Reversed Arabic
                    // can be compared directly, because reversing a text moves its symbols without
                    // changing which ones it has.
                    EXPECT_EQ(placeholders(texts[i]), placeholders(wanted))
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
        // Also stops on an unreadable file, which comes back with no lists, before the loop
        // indexes written by language.
        ASSERT_EQ(written.size(), langs.size());
        for (std::size_t l = 0; l < langs.size(); ++l) {
            const auto& stored = langs[l].text;
            // Stored lists may be longer where a filler completes them (Italian names).
            ASSERT_GE(stored.size(), written[l].size());
            bool reversed = r.arabic_reversed && static_cast<int>(l) == kArabic;
            // Only rows present in the file are compared; rows added by a filler have no written
            // text to match.
            for (std::size_t i = 0; i < written[l].size(); ++i) {
                const std::string& text = written[l][i];
                if (static_cast<int>(l) == kArabic) {
                    for (char16_t unit : engine::utf8_to_utf16(text)) {
                        // Reversal works on single UTF-16 units, so a character stored as a
                        // surrogate pair would come out with its halves swapped: D83D DE00 would
                        // become DE00 D83D, which is not valid UTF-16. Arabic lists that are
                        // stored unreversed are held to the same limit.
                        ASSERT_FALSE(unit >= 0xD800 && unit <= 0xDFFF) << "row " << i << " leaves the BMP";
                    }
                }
                EXPECT_EQ(stored[i], reversed ? Functions::InvertText(text) : text)
                    << "language " << l << " row " << i;
                if (reversed) {
                    // Reversing the stored text must give back the written one, so nothing is lost
                    // on the way to display.
                    EXPECT_EQ(Functions::InvertText(stored[i]), text) << "row " << i;
                }
            }
        }
    }
}

// Checked in reading order, so the Arabic blanks are those the player sees.
TEST_F(TextTables, BlanksAtTheJoinsAreWhereReadersNeedThem) {
    for (const auto& r : rules()) {
        SCOPED_TRACE(r.file);
        // The file is used because in a reversed Arabic list a blank at the end of the sentence
        // sits at the start of the stored text.
        auto written = file_lists(r.file);
        for (const auto& e : r.edges) {
            std::string shape = e.shape;
            std::vector<int> langs = e.languages;
            if (langs.empty()) {
                // An edge without languages covers each list in the file: with 11 lists this is 0
                // to 10.
                langs = span(0, static_cast<int>(written.size()) - 1);
            }
            for (int l : langs) {
                const std::string& text =
                    written.at(static_cast<std::size_t>(l)).at(static_cast<std::size_t>(e.row));
                // Presence is compared in both directions. English menu_button row 5, "nothing
                // happens, ", has shape "x ": no blank at the start on either side, and a blank at
                // the end on both. The plain shape "x" thus forbids blanks at both ends.
                EXPECT_EQ(text.starts_with(' '), shape.starts_with(' '))
                    << "language " << l << " row " << e.row;
                EXPECT_EQ(text.ends_with(' '), shape.ends_with(' ')) << "language " << l << " row " << e.row;
            }
        }
    }
}

TEST_F(TextTables, DialogueLinesCarryTheirInsertPlacesAndBlanks) {
    const auto& langs = tables_->gwn_dialog.language;
    // The fixed list indexes below, up to 7, rely on this count.
    ASSERT_EQ(langs.size(), 11u);
    const auto& english = langs[kEnglish].text;
    const auto& russian = langs[1].text;
    // Counts lines, not symbols, so a line with two stars adds one.
    auto lines_with = [](const std::vector<std::string>& texts, char c) {
        return std::count_if(texts.begin(), texts.end(),
                             [c](const std::string& t) { return t.find(c) != std::string::npos; });
    };
    EXPECT_EQ(lines_with(english, '*'), 27);
    // The 31 Russian rows given an extra star in russian_endings, 30 in its loop and row 9,
    // account for the step from 27 to 58.
    EXPECT_EQ(lines_with(russian, '*'), 58);
    EXPECT_EQ(lines_with(russian, '&'), 7);
    EXPECT_EQ(lines_with(russian, '$'), 4);
    // The placeholder comparison sees each symbol once per text, so a repeat has to be counted
    // here.
    EXPECT_EQ(std::count(russian[80].begin(), russian[80].end(), '*'), 2);  // one ending, said twice
    const std::string& turkish = langs[7].text[62];
    // Order is likewise invisible to the placeholder comparison. If the ampersand were missing,
    // find would give npos, the largest value, and this would fail.
    EXPECT_LT(turkish.find('&'), turkish.find('*'));  // the state before the place
    EXPECT_EQ(std::count_if(english.begin(), english.end(),
                            [](const std::string& t) { return t.starts_with(' '); }),
              45);
    EXPECT_EQ(
        std::count_if(english.begin(), english.end(), [](const std::string& t) { return t.ends_with(' '); }),
        50);
}

TEST_F(TextTables, MenuTablesKeepTheirStatedOddities) {
    // Text 7 of the map's button bar: kept in English in four lists, blank in six.
    const auto& bar = tables_->global_menu.language;
    // These four lists, list 2 with its own wording and the blank lists 4 to 9 together account
    // for all 11.
    for (int l : {0, 1, 3, 10}) {
        EXPECT_EQ(bar[static_cast<std::size_t>(l)].text[7], "reset") << l;
    }
    EXPECT_NE(bar[2].text[7], "");
    EXPECT_NE(bar[2].text[7], "reset");
    for (int l : span(4, 9)) {
        EXPECT_EQ(bar[static_cast<std::size_t>(l)].text[7], "") << l;
    }
    // Two goods of the siege shop share a name everywhere but in Italian.
    const auto& shop = tables_->gwn_siege_shop.language;
    for (std::size_t l = 0; l < shop.size(); ++l) {
        // Works both ways: the two names must be equal in every list except 10, and there they
        // must differ.
        EXPECT_EQ(shop[l].text[2] == shop[l].text[0], l != 10) << l;
    }
    // Chinese and Japanese run the new-game hint on without a comma.
    for (std::size_t l : {2u, 3u}) {
        const std::string& part = tables_->menu_button.language[l].text[5];
        // Besides the ASCII comma, this rules out the fullwidth comma U+FF0C and the ideographic
        // comma U+3001.
        EXPECT_FALSE(part.ends_with(",") || part.ends_with("\uFF0C") || part.ends_with("\u3001")) << l;
    }
}

TEST_F(TextTables, EnglishRowsThatAreEasyToGetWrong) {
    struct Case {
        Table table;
        int language, row;
        std::string expected;
    };
    // Expected values are in stored form. An Arabic entry from a reversed table is therefore
    // wrapped in InvertText, while one from a table kept as written, such as clan_name, appears in
    // reading order.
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
        {TABLE(gwn_info), kEnglish, 11, "Task  failed"},
        {TABLE(menu_options), kEnglish, 7, "Rain & snow"},
        {TABLE(menu_question), kEnglish, 0,
         "Do you want to start a new game, all data will be lost? If after pressing <YES> nothing happens. "
         "Allow access to memory in the settings app."},
        {TABLE(menu_button), kEnglish, 5, "nothing happens, "},
        {TABLE(gwn_other), kEnglish, 28, " is at war with"},
        {TABLE(gwn_other), kEnglish, 43, "Eliminate at least "},
        {TABLE(gwn_help), kEnglish, 32, " You don't have siege guns."},
        {TABLE(gwn_help_simple), kEnglish, 15, "Not enough skill *. It should be &."},
        {TABLE(gwn_dialog), kEnglish, 199, " My Lord"},
        {TABLE(gwn_dialog), kEnglish, 205, "I think we need to break up for a while."},
        {TABLE(gwn_dialog), kEnglish, 168,
         " After reading this book, your skill * will increase by &. Its price is only $."},
        {TABLE(gwn_spirit), kEnglish, 0, "Drinks all around!!!"},
        {TABLE(gwn_war_reason), kEnglish, 12, "Reason:"},
        {TABLE(gwn_advisor), kEnglish, 25,
         "But don't overdo it with the size of the tribute, otherwise even the weakest state can declare "
         "war. "
         "5-10% will be enough."},
        {TABLE(gwn_profit), 4, 13, "TOTAL"},
        {TABLE(gwn_profit), 5, 13, "TOTAL"},
        {TABLE(gwn_profit), 9, 13, "TOTAL"},
        {TABLE(gwn_profit), 9, 14, "Tribute"},
        {TABLE(gwn_advisor), kArabic, 3, "For example:"},  // as written, not reversed
        {TABLE(product_type), kArabic, 1, "vegetables"},
        {TABLE(gwn_open_windows[0]), kArabic, 0, Functions::InvertText("الدروع")},
    };
    for (const auto& c : cases) {
        const auto& langs = c.table(*tables_).language;
        ASSERT_LT(static_cast<std::size_t>(c.language), langs.size());
        const auto& texts = langs[static_cast<std::size_t>(c.language)].text;
        // Both bounds are asserted before indexing, so a shortened list ends the test with a
        // message instead of reading past its end.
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
    // Stops after row 640, because the Italian names beyond that point are filled in from English
    // and would blur the count.
    for (std::size_t i = 0; i < 641; ++i) {
        chinese_in_english += chinese[i] == english[i];
        italian_forms += italian[i] != latin[i];
    }
    for (std::size_t i = 0; i < english.size(); ++i) {
        // Unlike the loop above this runs over the full list, so the Latin-script names must also
        // match English in every row after 640 that is not listed below.
        if (latin[i] != english[i]) {
            latin_differs.push_back(static_cast<int>(i));
        }
    }
    EXPECT_EQ(chinese_in_english, 38);
    // From row 641 on the Chinese list is English throughout. The comparison takes its length from
    // the Chinese list, so the English one must be at least as long; the rules give both 680 rows.
    EXPECT_TRUE(std::equal(chinese.begin() + 641, chinese.end(), english.begin() + 641));
    // The spans add up to 20 + 10 + 10 + 2 = 42 rows. Exact rows are compared rather than a total,
    // so a difference that moves to another row is noticed.
    EXPECT_EQ(latin_differs, joined({span(83, 102), span(325, 334), span(575, 584), {588, 589}}));
    EXPECT_EQ(italian_forms, 48);
}

}  // namespace
