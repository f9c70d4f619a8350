// The data folder, atomic file writes and the settings store built on them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and an empty log, since many tests count log lines or
// list the whole folder.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name, the process id and the counter together keep runs that go on at the
        // same time out of each other's folders.
        dir_ = fs::temp_directory_path() / ("ravenmarch-" + std::string(info->name()) + "-" +
                                            std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        clear_log();
    }
    void TearDown() override {
        // With an error code remove_all reports failure instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Every entry of a folder, temporaries included.
    static std::vector<std::string> raw_listing(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        // The directory iterator gives entries in no fixed order, and the tests compare whole
        // lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Counts lines and not occurrences: a line that names the part twice adds one.
    static int log_lines_mentioning(std::string_view part) {
        int n = 0;
        for (const std::string& l : log_lines()) {
            n += l.find(part) != std::string::npos;
        }
        return n;
    }

    fs::path dir_;
};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, because the pointer from getenv may stop being valid once the
            // variable is changed.
            old_ = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was not set is removed again rather than left empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name has to outlive this object.
    const char* name_;
    // Empty optional means the variable was not set, which is different from being set to an empty
    // string.
    std::optional<std::string> old_;
};

}  // namespace

TEST(Files, DefaultDataFolderPrefersOverrideThenXdgThenHome) {
    struct Case {
        const char* data_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty variable counts as unset. The override is used exactly as given, while the XDG and
    // home folders get the application's name added.
    const Case cases[] = {
        {"/tmp/rm-data", "/x/share", "/home/u", "/tmp/rm-data"},
        {"", "/x/share", "/home/u", "/x/share/ravenmarch"},
        {nullptr, "/x/share", "/home/u", "/x/share/ravenmarch"},
        {nullptr, "", "/home/u", "/home/u/.local/share/ravenmarch"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/ravenmarch"},
        {nullptr, "relative/share", "/home/u", "/home/u/.local/share/ravenmarch"},  // relative XDG is invalid
    };
    for (const Case& c : cases) {
        // The three are undone at the end of each round, so no case sees the values of the one
        // before.
        ScopedEnv d(kDataDirEnv, c.data_dir), x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(default_data_folder(), fs::path(c.expected)) << c.expected;
    }
    ScopedEnv d(kDataDirEnv, nullptr), x("XDG_DATA_HOME", "/x"), h("HOME", "/h");
    EXPECT_EQ(default_data_folder("other"), fs::path("/x/other"));
}

TEST_F(TempFolder, AtomicWriteCreatesFoldersReplacesAndLeavesNoTemporary) {
    const fs::path target = dir_ / "a" / "b" / "file.txt";
    ASSERT_TRUE(write_file_atomic(target, "first"));
    // The length is given because the text holds a nul: 6 + 1 + 8 = 15 characters. Without it the
    // string would end after "second".
    ASSERT_TRUE(write_file_atomic(target, std::string("second\0with nul", 15)));
    EXPECT_EQ(read_file(target), std::string("second\0with nul", 15));
    // The raw listing would show a temporary left beside the file.
    EXPECT_EQ(raw_listing(target.parent_path()), std::vector<std::string>{"file.txt"});
    ASSERT_TRUE(write_file_atomic(target, ""));
    EXPECT_EQ(read_file(target), "");
}

TEST_F(TempFolder, AtomicWriteOntoAFolderFailsAndCleansUp) {
    // The inner folder makes "taken" a folder with contents, which no rename of a file can
    // replace.
    fs::create_directories(dir_ / "taken" / "inner");
    EXPECT_FALSE(write_file_atomic(dir_ / "taken", "text"));
    EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "inner"));
    EXPECT_EQ(raw_listing(dir_), std::vector<std::string>{"taken"});
    // A file where a parent folder should be.
    ASSERT_TRUE(write_file_atomic(dir_ / "plain", "x"));
    // No folder can be made below a plain file. The write has to fail and leave that file as it
    // was.
    EXPECT_FALSE(write_file_atomic(dir_ / "plain" / "child.txt", "y"));
    EXPECT_EQ(read_file(dir_ / "plain"), "x");
}

TEST_F(TempFolder, InterruptedWriteLeavesTheOldFileWhole) {
    const fs::path target = dir_ / "save.xml";
    ASSERT_TRUE(write_file_atomic(target, "old content"));

    // A file-size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignored, it lets the write return an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, once the limit is lifted, so the test's own output is
    // not cut by it. 100000 bytes are far past the 4096 allowed, so the write cannot finish.
    const bool ok = write_file_atomic(target, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(read_file(target), "old content");
    // The half-written temporary has to be gone as well, not merely unused.
    EXPECT_EQ(raw_listing(dir_), std::vector<std::string>{"save.xml"});
}

TEST_F(TempFolder, AtomicWriteStepsPastStaleTemporariesOfAnEarlierProcessWithOurPid) {
    const fs::path target = dir_ / "settings.json";
    // The names carry this process's own id, as after the system has handed the same id out again.
    // A temporary name that is taken must not make the write fail.
    for (int i = 0; i < 300; ++i) {
        std::string name = "settings.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        ASSERT_TRUE(write_file_atomic(dir_ / "stale" / name, "junk"));
        fs::rename(dir_ / "stale" / name, dir_ / name);
    }
    EXPECT_TRUE(write_file_atomic(target, "fresh"));
    EXPECT_EQ(read_file(target), "fresh");
}

TEST_F(TempFolder, ReadFileGivesNothingForMissingFilesAndFolders) {
    EXPECT_EQ(read_file(dir_ / "missing"), std::nullopt);
    // POSIX lets a folder be opened for reading, so a successful open is not enough to call it a
    // file.
    EXPECT_EQ(read_file(dir_), std::nullopt);
    ASSERT_TRUE(write_file_atomic(dir_ / "empty", ""));
    // An empty file gives an empty string, and callers can tell it from a missing one.
    EXPECT_EQ(read_file(dir_ / "empty"), "");
}

TEST_F(TempFolder, DataFolderRefusesNamesThatLeaveIt) {
    const DataFolder folder(dir_);
    // A ".." part is refused wherever it stands, even in "a/../b", which would end up inside the
    // folder again. The test is on whole parts, so "..hidden" and "a..b" below are ordinary names.
    const char* refused[] = {"", "/etc/passwd", "..", "../x", "a/../b", "saves/../../x", "a/..", "./../x"};
    for (const char* name : refused) {
        EXPECT_EQ(folder.resolve(name), std::nullopt) << name;
        EXPECT_FALSE(folder.write_text(name, "x")) << name;
    }
    // System calls stop at the nul, so this name would quietly mean the file "a".
    EXPECT_EQ(folder.resolve(std::string("a\0b", 3)), std::nullopt);
    struct Case {
        const char* name;
        fs::path expected;
    };
    const Case accepted[] = {
        {"SP.xml", dir_ / "SP.xml"},
        {"saves/SM0.xml", dir_ / "saves" / "SM0.xml"},
        {"..hidden", dir_ / "..hidden"},
        {"a..b", dir_ / "a..b"},
    };
    for (const Case& c : accepted) {
        EXPECT_EQ(folder.resolve(c.name), c.expected) << c.name;
    }
    // Neither the refused writes nor the resolved names may have created anything, not even a
    // parent folder.
    EXPECT_EQ(raw_listing(dir_), std::vector<std::string>{});
}

TEST_F(TempFolder, DataFolderReadsWritesAndRemovesByName) {
    const DataFolder folder(dir_);
    EXPECT_FALSE(folder.exists("saves/SM0.xml"));
    EXPECT_EQ(folder.read_text("saves/SM0.xml"), std::nullopt);
    ASSERT_TRUE(folder.write_text("saves/SM0.xml", "<save/>"));
    EXPECT_TRUE(folder.exists("saves/SM0.xml"));
    EXPECT_EQ(folder.read_text("saves/SM0.xml"), "<save/>");
    EXPECT_TRUE(folder.remove("saves/SM0.xml"));
    EXPECT_FALSE(folder.exists("saves/SM0.xml"));
    // False the second time, as there is nothing left to remove.
    EXPECT_FALSE(folder.remove("saves/SM0.xml"));
}

TEST_F(TempFolder, DataFolderListsItsRegularFilesSortedWithoutOurTemporaries) {
    const DataFolder folder(dir_);
    // "notes.tmp" and "x.tmp-" only resemble our temporaries: they lack the two numbers after the
    // dash and so must be listed.
    for (const char* name :
         {"b.xml", "A.xml", "a.xml", "notes.tmp", "x.tmp-", "saves/SM1.xml", "saves/SM0.xml"}) {
        ASSERT_TRUE(folder.write_text(name, "x")) << name;
    }
    ASSERT_TRUE(folder.write_text("stale/SP.xml.tmp-123-4", "half"));
    // Written under another folder first and then moved, which puts a file with a temporary's full
    // name beside the others.
    fs::rename(dir_ / "stale" / "SP.xml.tmp-123-4", dir_ / "SP.xml.tmp-123-4");
    fs::create_directories(dir_ / "folder.xml");

    // Upper case sorts before lower case, as by byte value. Folders are left out, including the
    // one named like a file, and so is what lies inside them.
    EXPECT_EQ(folder.list(), (std::vector<std::string>{"A.xml", "a.xml", "b.xml", "notes.tmp", "x.tmp-"}));
    EXPECT_EQ(folder.list("saves"), (std::vector<std::string>{"SM0.xml", "SM1.xml"}));
    EXPECT_EQ(folder.list("missing"), std::vector<std::string>{});
    // A refused name gives an empty list, just as a missing folder does.
    EXPECT_EQ(folder.list(".."), std::vector<std::string>{});
}

TEST_F(TempFolder, SettingsSurviveARestartExactly) {
    const fs::path file = dir_ / "settings.json";
    // Chosen for what a text form easily loses: the sign of zero, the smallest subnormal, the
    // smallest normal and the largest float, and fractions with no exact decimal form.
    const float floats[] = {0.1f,          1.0f / 3,    -0.0f, 1e-45f, 1.17549435e-38f,
                            3.4028235e38f, 123456.789f, -2.5f};
    const int ints[] = {INT_MIN, INT_MAX, 0, -1, 42};
    const std::string strings[] = {"", "x", "\xC3\xBCn\xC3\xAF \xE2\x82\xAC",
                                   "quote\" back\\slash\nline\ttab"};
    {
        Settings s(file);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            s.set_float("f" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            s.set_int("i" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            s.set_string("s" + std::to_string(i), strings[i]);
        }
        EXPECT_TRUE(s.dirty());
    }  // the destructor saves
    Settings s(file);
    EXPECT_FALSE(s.dirty());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The defaults, 99 here and "?" for strings, are not among the stored values, so a lost
        // key cannot pass unnoticed.
        const float got = s.get_float("f" + std::to_string(i), 99);
        // Compared as bytes because -0.0f equals 0.0f as a number.
        EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i] << " read back as " << got;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(s.get_int("i" + std::to_string(i), 99), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(s.get_string("s" + std::to_string(i), "?"), strings[i]);
    }
    EXPECT_EQ(log_lines().size(), 0u);
}

TEST_F(TempFolder, SettingsKeyTakesTheTypeLastSetAndOtherTypesReadAsDefault) {
    const fs::path file = dir_ / "settings.json";
    {
        Settings s(file);
        s.set_int("volume", 5);
        // No conversion between types: an int read as a float gives the caller's default, not 5.0.
        EXPECT_EQ(s.get_float("volume", 0.25f), 0.25f);
        EXPECT_EQ(s.get_string("volume", "none"), "none");
        // Setting replaces the type along with the value, so the old int is gone.
        s.set_string("volume", "loud");
        EXPECT_EQ(s.get_int("volume", 7), 7);
        EXPECT_EQ(s.get_string("volume"), "loud");
        s.set_float("speed", 2);
        EXPECT_EQ(s.get_int("speed", -1), -1);
        EXPECT_EQ(s.get_int("missing", 3), 3);
        EXPECT_FALSE(s.has_key("missing"));
    }
    Settings s(file);
    EXPECT_EQ(s.get_string("volume"), "loud");
    // The type is stored in the file too, so the rule holds after a reload.
    EXPECT_EQ(s.get_int("volume", 7), 7);
    EXPECT_EQ(s.get_float("speed"), 2.0f);
}

TEST_F(TempFolder, SettingsDeletesPersistAndSaveWritesOnlyWhenDirty) {
    const fs::path file = dir_ / "settings.json";
    { Settings s(file); }
    EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written
    {
        Settings s(file);
        s.set_int("a", 1);
        s.set_int("b", 2);
        s.set_int("c", 3);
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.dirty());
        // Unchanged store: save must not touch the file.
        ASSERT_TRUE(write_file_atomic(file, "sentinel"));
        // With nothing to write save still returns true, and the sentinel shows that the file was
        // not touched.
        EXPECT_TRUE(s.save());
        EXPECT_EQ(read_file(file), "sentinel");
        // Marks the store as changed, so its destructor writes "a" and "c" from memory over the
        // sentinel.
        s.delete_key("b");
        EXPECT_TRUE(s.dirty());
    }
    {
        Settings s(file);
        EXPECT_TRUE(s.has_key("a"));
        EXPECT_FALSE(s.has_key("b"));
        EXPECT_TRUE(s.has_key("c"));
        // Like a single delete this changes only the memory; the file follows when the store is
        // destroyed.
        s.delete_all();
        EXPECT_TRUE(s.dirty());
        EXPECT_FALSE(s.has_key("a"));
    }
    Settings s(file);
    EXPECT_FALSE(s.has_key("a"));
    EXPECT_FALSE(s.has_key("c"));
}

TEST_F(TempFolder, CorruptSettingsReadAsEmptyWithOneLogLine) {
    const fs::path file = dir_ / "settings.json";
    // Some of these do not parse, others parse but have the wrong shape: an array, a null, or
    // "values" that is not an object.
    const std::string contents[] = {"{not json",  "",     "[1,2]",         "{\"values\":5}",
                                    "\xff\xfe{}", "null", "{\"version\":1"};
    for (const std::string& text : contents) {
        ASSERT_TRUE(write_file_atomic(file, text));
        // Cleared in each round, so the count below belongs to this one file.
        clear_log();
        {
            Settings s(file);
            EXPECT_FALSE(s.has_key("a")) << text;
            EXPECT_EQ(log_lines_mentioning(file.string()), 1) << text;
            // The store stays usable after a failed load. Its destructor then writes the new
            // value, which the next store reads back.
            s.set_int("a", 1);
        }
        // The next save replaces the damaged file with a sound one.
        Settings again(file);
        EXPECT_EQ(again.get_int("a"), 1) << text;
    }
}

TEST_F(TempFolder, SettingsKeepTheSoundEntriesOfAPartlyDamagedFile) {
    const fs::path file = dir_ / "settings.json";
    ASSERT_TRUE(write_file_atomic(file, R"({"version":1,"values":{
        "a":{"int":5}, "b":{"int":"x"}, "c":{"float":0.5}, "d":{"int":1.5},
        "e":{"int":99999999999}, "f":{"string":"ok"}, "g":7, "h":{"int":1,"float":2}, "i":{"float":3}, "j":{"float":1e300}}})"));
    // Entries are judged one by one. "d" is not whole, "e" is above the int limit of 2147483647,
    // "g" names no type, "h" names two, and 1e300 is beyond the largest float, about 3.4e38.
    Settings s(file);
    EXPECT_EQ(s.get_int("a"), 5);
    EXPECT_EQ(s.get_float("c"), 0.5f);
    EXPECT_EQ(s.get_string("f"), "ok");
    // A whole number in the file is accepted for a float, although a fraction is not accepted for
    // an int.
    EXPECT_EQ(s.get_float("i"), 3.0f);
    for (const char* dropped : {"b", "d", "e", "g", "h", "j"}) {
        EXPECT_FALSE(s.has_key(dropped)) << dropped;
    }
    // Six entries are dropped, but the file is mentioned in a single line.
    EXPECT_EQ(log_lines_mentioning(file.string()), 1);
}

TEST_F(TempFolder, LeftoverTemporaryBesideSettingsDoesNotDisturbThem) {
    const fs::path file = dir_ / "settings.json";
    {
        Settings s(file);
        s.set_string("name", "Aldric");
    }
    // What a write cut short by a crash leaves behind.
    ASSERT_TRUE(write_file_atomic(dir_ / "x" / "t", "{\"values\":{\"name\":{\"str"));
    // Has the full form of a temporary's name, with another process's id, and holds JSON that
    // breaks off in the middle.
    fs::rename(dir_ / "x" / "t", dir_ / "settings.json.tmp-4242-0");
    {
        Settings s(file);
        EXPECT_EQ(s.get_string("name"), "Aldric");
        s.set_int("level", 3);
        EXPECT_TRUE(s.save());
    }
    Settings s(file);
    EXPECT_EQ(s.get_string("name"), "Aldric");
    EXPECT_EQ(s.get_int("level"), 3);
    // The leftover is not even worth a log line, neither on loading nor on saving.
    EXPECT_EQ(log_lines().size(), 0u);
}

TEST_F(TempFolder, FailedSettingsSaveKeepsChangesPendingAndLogs) {
    const fs::path file = dir_ / "settings.json";
    // An empty folder at the file's path makes both the load and the save fail, and it can be
    // taken away later with a plain remove.
    fs::create_directories(file);  // the target cannot be replaced
    Settings s(file);
    EXPECT_EQ(log_lines_mentioning(file.string()), 1);  // unreadable
    s.set_int("a", 1);
    EXPECT_FALSE(s.save());
    // Staying dirty is what lets a later save try again with the same changes.
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(log_lines_mentioning(file.string()), 2);
    EXPECT_EQ(raw_listing(dir_), std::vector<std::string>{"settings.json"});
    // Retried at every flush, the failure is reported once, and its end once.
    s.set_int("b", 2);
    EXPECT_FALSE(s.save());
    EXPECT_EQ(log_lines_mentioning(file.string()), 2);
    fs::remove(file);
    EXPECT_TRUE(s.save());
    // One line each for the failed load, the first failed save and the recovery. The second failed
    // save added none.
    EXPECT_EQ(log_lines_mentioning(file.string()), 3);
    // "b" was set while saving was failing, so this shows that the pending changes did reach the
    // file.
    EXPECT_EQ(Settings(file).get_int("b"), 2);
}
