// The file container: creation of the slot files, encoding, value forms, damaged
// files, backups and writes that fail or stop part way.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "save/save_file.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

// Runs SaveFolder and its value helpers against a temporary folder that each test gets for itself.
// Documents go in through Write and come back through Read, while Put and Content reach the raw
// bytes beside them, to plant damage or see what lies on disk. Together the tests fix the life of
// a file: a write goes to .tmp and is renamed into place, the readable version before it stays as
// .bak, and damaged content is copied to .bad. The write fault is set outside the fixture object,
// so TearDown clears it even after a failed ASSERT.
class Container : public ::testing::Test {
protected:
    fs::path dir = testing_support::fresh_temp_dir("save");
    SaveFolder folder{dir};

    void SetUp() override { engine::clear_log(); }
    void TearDown() override {
        SetSaveWriteFault({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static pugi::xml_document Doc(const char* attribute, const char* value) {
        pugi::xml_document doc;
        doc.append_child("root").append_attribute(attribute).set_value(value);
        return doc;
    }
    // Writing past SaveFolder means no encoding and no backup, so the content lands exactly as
    // given.
    void Put(const std::string& name, const std::string& content) {
        ASSERT_TRUE(engine::write_file_atomic(dir / name, content));
    }
    std::optional<std::string> Content(const std::string& name) { return engine::read_file(dir / name); }
    std::string ReadValue(const std::string& name) {
        SaveRead r = folder.Read(name);
        return r.loaded() ? r.root().attribute("v").value() : "<none>";
    }
};

TEST_F(Container, FirstLaunchCreatesTheProfileAndSeventySlotFilesEmptyAndASecondCreatesNone) {
    // Seven prefixes with ten slots each make 70, and SP.xml is the 71st.
    EXPECT_EQ(folder.CreateMissingFiles(), 71);
    EXPECT_EQ(Content("SP.xml"), "");
    for (const char* name :
         {"SM0.xml", "SG0.xml", "SUNITS4.xml", "SB7.xml", "SC9.xml", "SCU3.xml", "SCH9.xml"}) {
        EXPECT_EQ(Content(name), "") << name;
    }
    ASSERT_TRUE(folder.Write("SG2.xml", Doc("v", "kept")));
    EXPECT_EQ(folder.CreateMissingFiles(), 0);
    EXPECT_EQ(ReadValue("SG2.xml"), "kept");
    EXPECT_EQ(engine::DataFolder(dir).list().size(), 71u);
}

TEST_F(Container, FileIsBase64OfIndentedXmlWithoutDeclarationAndMarkupSurvives) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    SaveWriter(root).Text("name", "A & <B> \"C\"").Int("n", -3);
    SaveWriter(root.append_child("item")).Bool("on", true).Float("f", 0.1f).FloatAsInt("d", -3.7f);
    ASSERT_TRUE(folder.Write("SM1.xml", doc));

    const std::string content = *Content("SM1.xml");
    EXPECT_EQ(content.find('\n'), std::string::npos);
    // Inside a double-quoted attribute, & and < and the quote are escaped while > may stay. 0.1f
    // is written in its short form, and -3.7 is cut to -3.
    EXPECT_EQ(*engine::base64_decode(content),
              "<root name=\"A &amp; &lt;B> &quot;C&quot;\" n=\"-3\">\n"
              "  <item on=\"true\" f=\"0.1\" d=\"-3\" />\n"
              "</root>\n");
    // The same document must give the same bytes, so nothing that varies from save to save may
    // enter the file.
    ASSERT_TRUE(folder.Write("SM1.xml", doc));
    EXPECT_EQ(Content("SM1.xml"), content);

    SaveRead r = folder.Read("SM1.xml");
    ASSERT_TRUE(r.loaded());
    std::string name;
    EXPECT_TRUE(SaveReader(r.root(), "SM1.xml").Text("name", name));
    EXPECT_EQ(name, "A & <B> \"C\"");
}

TEST_F(Container, ValueFormsReadAsWrittenWhateverTheCaseAndBlanks) {
    EXPECT_EQ(ParseSaveBool(" TRUE "), true);
    EXPECT_EQ(ParseSaveBool("False"), false);
    EXPECT_EQ(ParseSaveBool("1"), std::nullopt);
    EXPECT_EQ(ParseSaveInt("-42"), -42);
    EXPECT_EQ(ParseSaveInt("12.5"), std::nullopt);
    // The number is larger than an int can hold, so it is refused rather than wrapped or clamped.
    EXPECT_EQ(ParseSaveInt("99999999999"), std::nullopt);
    EXPECT_EQ(ParseSaveFloat("2.5"), 2.5f);
    EXPECT_EQ(ParseSaveFloat("2,5"), std::nullopt);
    EXPECT_EQ(ParseSaveFloat("nan"), std::nullopt);
    EXPECT_EQ(TruncateToInt(12.9f), 12);
    // Truncation goes towards zero; rounding down would give -4.
    EXPECT_EQ(TruncateToInt(-3.7f), -3);

    pugi::xml_document doc = Doc("n", "x7");
    SaveReader r(doc.child("root"), "SB0.xml");
    int n = 5, missing = 6;
    // A failed read leaves its target alone, so callers can preset a default: n stays 5 and
    // missing stays 6.
    EXPECT_FALSE(r.Int("n", n));
    EXPECT_FALSE(r.Int("gone", missing, true));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(missing, 6);
    EXPECT_TRUE(engine::log_contains("SB0.xml: attribute \"n\" = \"x7\" is no integer"));
    EXPECT_TRUE(engine::log_contains("SB0.xml: attribute \"gone\" is missing"));
}

TEST_F(Container, SlotNamesAndKeysFallBackToSlotZeroOutsideTheTenSlots) {
    EXPECT_EQ(SlotFileName("SUNITS", 3), "SUNITS3.xml");
    EXPECT_EQ(SlotKey(9, "save"), "9save");
    // Slots run from 0 to 9, so 10 and -1 are the nearest values outside on either side.
    EXPECT_EQ(SlotFileName("SM", 10), "SM0.xml");
    EXPECT_EQ(SlotKey(-1, "mod"), "0mod");
    EXPECT_TRUE(engine::log_contains("save slot 10 does not exist; slot 0 used"));
}

TEST_F(Container, DamagedFileIsReadAsMissingAndKeptAsideOnce) {
    const std::string good = EncodeSaveDocument(Doc("v", "1"));
    struct Case {
        const char* what;
        std::string content;
        const char* problem;
    };
    // Cutting three characters breaks a Base64 group of four. The second case cuts at a multiple
    // of four, so it still decodes and only the XML parser can notice the loss.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3), "not Base64"},
        {"truncated on a block", good.substr(0, good.size() / 8 * 4), "not XML"},
        {"not Base64", "****", "not Base64"},
        {"not XML", engine::base64_encode("<root v=\"1\""), "not XML"},
        {"foreign root", engine::base64_encode("<profile v=\"1\" />"), "no element \"root\""},
    };
    for (const Case& c : cases) {
        engine::clear_log();
        // The offset of c in the array numbers the files SC0 to SC4, so c must stay a reference
        // and no case meets another's leftovers.
        const std::string name = std::string("SC") + std::to_string(&c - cases) + ".xml";
        Put(name, c.content);
        // The second read finds the same content already kept, so it must not add a .bad1.
        for (int read = 0; read < 2; ++read) {
            SaveRead r = folder.Read(name);
            EXPECT_EQ(r.state, SaveFileState::Damaged) << c.what;
            EXPECT_FALSE(r.loaded()) << c.what;
        }
        EXPECT_TRUE(engine::log_contains(name + ": " + c.problem)) << c.what;
        EXPECT_EQ(Content(name + ".bad"), c.content) << c.what;
        EXPECT_FALSE(fs::exists(dir / (name + ".bad1"))) << c.what;
        // A save over it keeps the damaged content where it is and writes no backup of it.
        ASSERT_TRUE(folder.Write(name, Doc("v", "2")));
        EXPECT_EQ(ReadValue(name), "2") << c.what;
        EXPECT_FALSE(fs::exists(dir / (name + ".bak"))) << c.what;
    }
}

TEST_F(Container, EachWriteKeepsTheVersionBeforeAndTheBackupStandsInForADamagedFile) {
    ASSERT_TRUE(folder.Write("SM0.xml", Doc("v", "1")));
    EXPECT_FALSE(fs::exists(dir / "SM0.xml.bak"));
    ASSERT_TRUE(folder.Write("SM0.xml", Doc("v", "2")));
    ASSERT_TRUE(folder.Write("SM0.xml", Doc("v", "3")));
    // Only one generation is kept: after writing 1, 2 and 3 the backup holds 2.
    EXPECT_EQ(ReadValue("SM0.xml.bak"), "2");

    Put("SM0.xml", "garbage!");
    SaveRead r = folder.Read("SM0.xml");
    // The state stays Damaged even when the backup supplied the document, so state alone does not
    // tell whether there is data.
    EXPECT_EQ(r.state, SaveFileState::Damaged);
    EXPECT_TRUE(r.from_backup);
    EXPECT_EQ(r.root().attribute("v").value(), std::string("2"));
    EXPECT_EQ(Content("SM0.xml.bad"), "garbage!");
}

TEST_F(Container, StopBetweenTemporaryFileAndRenameLeavesTheOldFileReadable) {
    ASSERT_TRUE(folder.Write("SUNITS5.xml", Doc("v", "old")));
    // The hook returns true for this name, which stops Write after the temporary file and before
    // the rename.
    SetSaveWriteFault([](std::string_view name) { return name == "SUNITS5.xml"; });
    EXPECT_FALSE(folder.Write("SUNITS5.xml", Doc("v", "new")));
    EXPECT_TRUE(engine::log_contains("SUNITS5.xml: not written"));
    EXPECT_TRUE(fs::exists(dir / "SUNITS5.xml.tmp"));  // as a crash leaves it
    EXPECT_EQ(ReadValue("SUNITS5.xml"), "old");

    SetSaveWriteFault({});
    // The leftover .tmp must not block the next write, which replaces it and renames it away.
    ASSERT_TRUE(folder.Write("SUNITS5.xml", Doc("v", "new")));
    EXPECT_EQ(ReadValue("SUNITS5.xml"), "new");
    EXPECT_FALSE(fs::exists(dir / "SUNITS5.xml.tmp"));
}

TEST_F(Container, FailedWritesReportFailureAndLeaveTheOldFile) {
    ASSERT_TRUE(folder.Write("SCH1.xml", Doc("v", "old")));
    const std::string old_content = *Content("SCH1.xml");

    // A file-size limit fails the write part way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write fail with an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The 5000-character value passes 1024 bytes even before encoding. Only the soft limit is
    // lowered, so it can be raised again.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked only after the limit and the handler are restored, as both apply to
    // the whole test process.
    const bool ok = folder.Write("SCH1.xml", Doc("v", std::string(5000, 'n').c_str()));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(engine::log_contains("SCH1.xml: not written"));
    EXPECT_EQ(Content("SCH1.xml"), old_content);
    // Unlike the simulated stop, a write that fails by itself removes its temporary file.
    EXPECT_FALSE(fs::exists(dir / "SCH1.xml.tmp"));

    // A folder that is gone cannot take a file.
    SaveFolder gone(dir / "gone");
    EXPECT_FALSE(gone.Write("SP.xml", Doc("v", "1")));
}

}  // namespace
