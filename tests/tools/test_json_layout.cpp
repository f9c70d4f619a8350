// Writing edited records back into their JSON text: untouched values keep their
// bytes, changed ones follow the layout around them.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/catalogue.h"
#include "engine/engine.h"
#include "support/world.h"
#include "tools/authoring_fixture.h"
#include "tools/json_layout.h"

namespace {

namespace fs = std::filesystem;
using authoring_fixture::ReadText;

// Edits small typed records and checks how PatchJsonText carries the change back into the JSON
// text they were read from. Inner and Rec cover nested records, lists and a fixed array, and their
// fields methods name the members for reading, writing and the schema. Patched reads the text,
// writes the record out before and after the edit, and hands both results to the patcher with the
// text. RebuildCheck walks the shipped files through the same kind of fields methods with no edit
// at all, so their text must come back unchanged.
struct Inner {
    int a = 0;
    std::vector<int> list;
    template <class V>
    void fields(V& v) {
        v("a", a)("list", list);
    }
};

struct Rec {
    std::string name;
    int level = 0;
    float scale = 1;
    Inner inner;
    std::vector<Inner> items;
    std::array<int, 3> fixed{};
    template <class V>
    void fields(V& v) {
        // The order here decides where an absent field is inserted: level set in a text that holds
        // name and inner lands between them.
        v("name", name)("level", level)("scale", scale)("inner", inner)("items", items)("fixed", fixed);
    }
};

std::string Patched(const std::string& text, const std::function<void(Rec&)>& change) {
    Rec r;
    engine::FieldReport report;
    EXPECT_TRUE(engine::read_record(engine::Json::parse(text), r, report));
    // Must be taken before change runs; afterwards both sides would be equal and no edit would be
    // seen.
    const engine::Json before = engine::write_record(r);
    change(r);
    auto out = PatchJsonText(text, before, engine::write_record(r), MakeFieldSchema<Rec>());
    EXPECT_TRUE(out.has_value());
    // A refusal has already been reported above; the empty text lets the caller go on to a plain
    // mismatch instead of opening an empty optional.
    return out.value_or("");
}

TEST(JsonLayout, ChangedValuesFollowTheLayoutAroundThem) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(Rec&)> change;
        std::string expected;
    };
    // A gap in a fixed array has to be written out, because position alone tells its entries
    // apart: [1] with entry 2 set to 5 becomes [1, 0, 5]. A field already in the text stays even
    // at its default, whereas a new entry leaves defaults out.
    const std::vector<Case> cases = {
        {"a held value", R"({ "name" :"x" ,"level":2 })", [](Rec& r) { r.level = 3; },
         R"({ "name" :"x" ,"level":3 })"},
        {"an absent field, in field order", R"({"name": "x", "inner": {}})", [](Rec& r) { r.level = 4; },
         R"({"name": "x", "level": 4, "inner": {}})"},
        {"a held value back at its default stays written", R"({"level": 2})", [](Rec& r) { r.level = 0; },
         R"({"level": 0})"},
        {"a float", R"({"scale": 2})", [](Rec& r) { r.scale = 0.85f; }, R"({"scale": 0.85})"},
        {"a whole float", R"({"name": "x"})", [](Rec& r) { r.scale = 65; }, R"({"name": "x", "scale": 65})"},
        {"a new entry like its neighbours, without defaults",
         "{\n  \"items\": [\n    {\"a\": 1},\n    {\"a\": 2}\n  ]\n}",
         [](Rec& r) {
             // The 0 for a is its default, so only list may appear in the new entry.
             r.items.push_back({0, {5}});
         },
         "{\n  \"items\": [\n    {\"a\": 1},\n    {\"a\": 2},\n    {\"list\": [5]}\n  ]\n}"},
        {"a nested change keeps the rest", "{\"items\": [{\"a\": 1, \"list\": [1,2]}, {\"a\": 2}]}",
         [](Rec& r) { r.items[0].list[1] = 3; }, "{\"items\": [{\"a\": 1, \"list\": [1,3]}, {\"a\": 2}]}"},
        {"a shorter list", "{\n \"items\": [\n  {\"a\": 1},\n  {\"a\": 2}\n ]\n}",
         [](Rec& r) { r.items.pop_back(); }, "{\n \"items\": [\n  {\"a\": 1}\n ]\n}"},
        {"an emptied list", "{\n \"items\": [\n  {\"a\": 1}\n ]\n}", [](Rec& r) { r.items.clear(); },
         "{\n \"items\": []\n}"},
        {"a fixed array past its written end", R"({"fixed": [1]})", [](Rec& r) { r.fixed[2] = 5; },
         R"({"fixed": [1, 0, 5]})"},
        {"a text", R"({"name": "x"})", [](Rec& r) { r.name = "Русь \"1\""; }, R"({"name": "Русь \"1\""})"},
        {"a record written anew", R"({"inner": {"a": 1}})", [](Rec& r) { r.inner = {}; },
         R"({"inner": {"a": 0}})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Patched(c.text, c.change), c.expected) << c.what;
    }
}

TEST(JsonLayout, AnUnchangedRecordKeepsItsTextAndBrokenTextIsRefused) {
    const std::string text = "  [ {\"level\" : 2}\n, {} ]  \n";
    // The first argument pair must describe what the text holds: one record with level 2 and one
    // with nothing but defaults.
    engine::Json j = engine::Json::array({engine::write_record(Rec{}), engine::write_record(Rec{})});
    j[0]["level"] = 2;
    EXPECT_EQ(PatchJsonText(text, j, j, MakeFieldSchema<std::vector<Rec>>(), true), text);
    // The closing bracket is missing, so the result is empty even though nothing was edited.
    EXPECT_FALSE(PatchJsonText("[{\"level\": 2}", j, j, MakeFieldSchema<std::vector<Rec>>()).has_value());
}

// Takes every object and array of each file apart and joins it again: the joins
// must give back the very bytes.
class RebuildCheck {
public:
    explicit RebuildCheck(fs::path folder) : folder_(std::move(folder)) {}
    // Has the shape of a field visitor, so a fields method can be called with it directly;
    // returning *this lets the calls chain. The member's name picks the file: "objects" leads to
    // objects.json in the folder.
    template <class T>
    RebuildCheck& operator()(std::string_view name, T& value) {
        Check(folder_ / (std::string(name) + ".json"), value);
        return *this;
    }
    template <class T>
    static void Check(const fs::path& file, const T& value) {
        // A member without a file of its own is passed over and does not fail the test.
        if (!fs::exists(file)) {
            return;
        }
        const std::string text = ReadText(file);
        const engine::Json j = engine::write_record(value);
        EXPECT_EQ(PatchJsonText(text, j, j, MakeFieldSchema<T>(), true), text) << file;
    }

private:
    fs::path folder_;
};

TEST(JsonLayout, EveryCatalogueAndMapUnitFileRebuildsByteForByte) {
    const fs::path content = RAVEN_DEFAULT_CONTENT_DIR;
    // Bound to a name so that the result lives until the test ends; a bare call would destroy it
    // at once.
    const auto running = authoring_fixture::EngineOver(content);
    Catalogue catalogue;
    engine::FieldReport report;
    ASSERT_TRUE(LoadCatalogue(content / "catalogue", catalogue, report));
    RebuildCheck campaign(content / "catalogue/campaign");
    catalogue.campaign.fields(campaign);
    RebuildCheck menu(content / "catalogue/menu");
    catalogue.menu.fields(menu);
    RebuildCheck battle(content / "catalogue/battle");
    catalogue.battle.fields(battle);

    ClassGlobalUnitList armies;
    const fs::path armies_file = content / "maps/whole_world/armies.json";
    ASSERT_TRUE(engine::load_record_file(armies_file, armies, report));
    // Check is static, so a single file needs no folder and no visitor.
    RebuildCheck::Check(armies_file, armies);
}

}  // namespace
