// Localisation lookup: current language, table kinds, right-to-left reversal.
#include <gtest/gtest.h>

#include "data/functions.h"
#include "data/sc_language.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

// Creates a new "Language" object on every call, so a second call in the same world gives a
// component that starts afresh. The world owns it: don't keep the reference after the world is
// gone.
sc_language& make_language(engine::Engine& e) {
    return e.create_object("Language").add_component<sc_language>();
}

TEST(Language, MissingSettingMeansEnglishAndOutOfRangeLookupsAreEmpty) {
    testing_support::World world;
    auto& lang = make_language(*world);
    EXPECT_EQ(lang.language, 0);
    EXPECT_EQ(lang.GetText(lang.other, 0), "Yes");
    EXPECT_EQ(lang.GetText(lang.other, 2), " gold ");  // spaces kept
    // Emptied here so that the "no text 99" message checked below can only come from the lookups
    // that follow.
    engine::clear_log();
    EXPECT_EQ(lang.GetText(lang.other, 99), "");
    EXPECT_EQ(lang.GetText(lang.other, -1), "");
    EXPECT_EQ(lang.GetText(lang.mod, 0), "");  // a table with no data
    EXPECT_TRUE(engine::log_contains("no text 99"));
}

TEST(Language, TableKindsPickTheirTables) {
    testing_support::World world;
    auto& lang = make_language(*world);
    struct Case {
        int type, index, index2;
        std::string expected;
    };
    const Case cases[] = {
        {0, 5, 0, ""},         // none
        {16, 5, 0, ""},        // outside 1..15
        {-1, 0, 0, ""},        //
        {2, 5, 3, "w3-en-5"},  // fourth gwn_open_windows table
        {2, 1, 0, "w0-en-1"},  //
        {2, 1, 4, ""},         // no fifth window table
        {3, 1, 0, "No"},       // other
    };
    for (const auto& c : cases) {
        // The failure label leaves out index2, so the two {2, 1, ...} rows print the same text.
        EXPECT_EQ(lang.GetLanguageType(c.type, c.index, c.index2), c.expected) << c.type << "," << c.index;
    }
}

TEST(Language, SetLanguageSurvivesARestartAndArabicIsStoredReversed) {
    // Declared outside the inner scope because the path must outlive the first world. That world
    // is destroyed before the second opens the same directory, so the choice has to come back from
    // stored settings.
    std::filesystem::path data;
    {
        testing_support::World world;
        data = world.data_dir;
        make_language(*world).SetLanguage(3);
    }
    testing_support::World world(1, data);
    auto& lang = make_language(*world);
    EXPECT_EQ(lang.language, 3);
    EXPECT_EQ(lang.GetText(lang.other, 0), "はい");
    // Switches the tables of a running component; no restart is needed for the next lookup to be
    // Arabic.
    lang.SetLanguage(sc_language::kArabic);
    EXPECT_EQ(lang.GetText(lang.other, 0), Functions::InvertText("نعم"));
    // Reversing twice restores the text, which also shows that the outer spaces survive.
    EXPECT_EQ(Functions::InvertText(lang.GetText(lang.other, 2)), " ذهب ");
    // A language without tables, or a damaged setting, falls back to English at start.
    world->settings().set_int("language", 11);
    EXPECT_EQ(make_language(*world).language, 0);
}

TEST(Language, InvertLanguageTextReversesEveryEntryInPlace) {
    ClassString s{{"abc", ""}};
    testing_support::World world;
    auto& lang = make_language(*world);
    ClassString& same = lang.InvertLanguageText(s);
    // Compares addresses: the result is the argument itself, so the caller's strings are changed.
    EXPECT_EQ(&same, &s);
    EXPECT_EQ(s.text, (std::vector<std::string>{"cba", ""}));
    EXPECT_EQ(Functions::InvertText(""), "");
    EXPECT_EQ(Functions::InvertText("ab\u0416"), "\u0416ba");  // by code unit, not byte
}

TEST(Language, LanguageNamesAreInTheirOwnScript) {
    testing_support::World world;
    auto& lang = make_language(*world);
    // ASSERT, not EXPECT: the lines below index element 0 and must not run on an empty list.
    ASSERT_EQ(lang.menu_language.language.size(), 1u);
    EXPECT_EQ(lang.menu_language.language[0].text.size(), 12u);
    EXPECT_EQ(lang.menu_language.language[0].text[1], "Русский");
}

}  // namespace
