// The profile component: first start, the profile file and the older keys, pending
// reward packs, damaged files and the display preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "save/sc_info_simple.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

// Starts sc_info_simple components in a test world and checks what each one takes from SP.xml or
// from the settings keys. Every Start builds a further component in the same world, so a later one
// learns of an earlier one only through the data folder, the settings and static members. Tests
// therefore plant or save data first, call Start, then compare fields, pending packs and log
// lines. The log is emptied before each test, and again per case in loops, because the log checks
// would also match older lines.
class Profile : public ::testing::Test {
protected:
    testing_support::World world;

    void SetUp() override { engine::clear_log(); }

    /// A profile component created after `setup` has filled its scene data, as a scene load does.
    sc_info_simple& Start(const std::function<void(sc_info_simple&)>& setup = {}) {
        engine::GameObject& o = world->create_object("InfoSimple");
        // The object stays inactive while it is filled; switching it on at the end lets the
        // component load, with the scene values already there as defaults.
        o.set_active(false);
        sc_info_simple& c = o.add_component<sc_info_simple>();
        // Presets 1 and 2 carry their own index as lod, so a test can tell from current_fight_opt
        // which one was copied.
        c.fight_opt.resize(3);
        c.fight_opt[1].lod = {1};
        c.fight_opt[2].lod = {2};
        c.current_fo = 1;
        c.p.resize(4);
        for (int i = 0; i < 4; ++i) {
            c.p[static_cast<std::size_t>(i)].id = "r" + std::to_string(i);
            c.p[static_cast<std::size_t>(i)].index = i;
            // Only r1 is not consumable, which gives AddP a known entry to refuse.
            c.p[static_cast<std::size_t>(i)].consume = i != 1;
        }
        if (setup) {
            setup(c);
        }
        o.set_active(true);
        return c;
    }
    engine::Settings& settings() { return world->settings(); }
    // An optional without a value never equals "", so comparing with an empty string also proves
    // that the file could be read.
    std::optional<std::string> Content(const std::string& name) {
        return engine::read_file(world.data_dir / name);
    }
    // The file holds Base64, so plain XML is encoded first. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void PutXml(const std::string& xml) {
        ASSERT_TRUE(engine::write_file_atomic(world.data_dir / "SP.xml", engine::base64_encode(xml)));
    }
    static std::vector<int> Pending(const sc_info_simple& c) {
        std::vector<int> v;
        for (const ClassPurchashing& e : c.cp) {
            v.push_back(e.index);
        }
        return v;
    }
};

TEST_F(Profile, FirstStartMakesAnIdentifierSavesItAtOnceAndNamesThePlayerInMemoryOnly) {
    sc_info_simple& c = Start();
    EXPECT_TRUE(fs::exists(world.data_dir / "SCH9.xml"));
    // This refers into the first component, which has to stay alive through the second Start
    // below.
    const std::string& id = c.prifile_info.id;
    ASSERT_EQ(id.size(), 50u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos);
    // "Player " is seven characters long, so substr(7) leaves the number: "Player 42" gives 42.
    // The ASSERT keeps stoi from throwing on another form.
    ASSERT_EQ(c.prifile_info.name.rfind("Player ", 0), 0u);
    const int number = std::stoi(c.prifile_info.name.substr(7));
    EXPECT_TRUE(number >= 0 && number < 10000);

    SaveRead file = SaveFolder(world.data_dir).Read("SP.xml");
    ASSERT_TRUE(file.loaded());
    EXPECT_EQ(file.root().attribute("id").value(), id);
    EXPECT_EQ(file.root().attribute("name").value(), std::string());

    // Nothing called SaveProfile, so an equal identifier here can only come from the file that the
    // first start wrote.
    sc_info_simple& next = Start();
    EXPECT_EQ(next.prifile_info.id, id);
}

TEST_F(Profile, FileRoundTripKeepsEveryFieldAndThePendingListInOrder) {
    sc_info_simple& c = Start();
    c.prifile_info.name = "Ann & <Bob> \"the Bold\"";
    c.prifile_info.avatar = 2;
    c.prifile_info.ban = true;
    c.prifile_info.ban_min = 1234;
    c.prifile_info.ban_time = 60;
    c.prifile_info.ban_count = 3;
    // No SaveProfile follows, so the next component sees the fields set above only because a
    // successful AddP writes the whole profile, not just the pack.
    ASSERT_NE(c.AddP("r3"), nullptr);
    ASSERT_NE(c.AddP("r0"), nullptr);
    EXPECT_EQ(c.AddP("r1"), nullptr);  // not consumable
    EXPECT_EQ(c.AddP("nothing"), nullptr);

    sc_info_simple& next = Start();
    EXPECT_EQ(next.prifile_info.id, c.prifile_info.id);
    EXPECT_EQ(next.prifile_info.name, c.prifile_info.name);
    EXPECT_EQ(next.prifile_info.avatar, 2);
    EXPECT_TRUE(next.prifile_info.ban);
    EXPECT_FALSE(next.prifile_info.ban_forever);
    EXPECT_EQ(next.prifile_info.ban_min, 1234);
    EXPECT_EQ(next.prifile_info.ban_time, 60);
    EXPECT_EQ(next.prifile_info.ban_count, 3);
    EXPECT_EQ(Pending(next), (std::vector<int>{3, 0}));
    EXPECT_FALSE(settings().has_key("p_id"));
}

TEST_F(Profile, FileMatchesTheFixtureAndSameEntryTwiceGivesTwoPendingPacks) {
    const std::string fixture =
        *engine::read_file(fs::path(RAVEN_FIXTURES_DIR) / "save" / "SP_two_pending.xml");
    ASSERT_TRUE(engine::write_file_atomic(world.data_dir / "SP.xml", fixture));
    sc_info_simple& c = Start();
    EXPECT_EQ(c.prifile_info.id, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(c.prifile_info.name, "Rider");
    EXPECT_EQ(Pending(c), (std::vector<int>{3, 3}));
    ASSERT_TRUE(c.SaveProfile());
    // Saving an unchanged profile must give the fixture back byte for byte, so a change to
    // attribute order, indentation or encoding fails here.
    EXPECT_EQ(Content("SP.xml"), fixture);
}

TEST_F(Profile, OlderKeysAreReadWhileTheFileIsEmptyAndWrittenWithTheSwitch) {
    settings().set_string("p_id", "legacy-id");
    settings().set_string("p_n", "Old Name");
    settings().set_int("p_a", 1);
    settings().set_string("p_b", "True");
    settings().set_string("p_bf", "False");
    settings().set_int("p_bc", 4);
    // p_pc is the number of pending packs and p_p_0, p_p_1 hold their indices, hence {2, 0} below.
    settings().set_int("p_pc", 2);
    settings().set_int("p_p_0", 2);
    settings().set_int("p_p_1", 0);
    sc_info_simple& c = Start();
    EXPECT_EQ(c.prifile_info.id, "legacy-id");
    EXPECT_EQ(c.prifile_info.name, "Old Name");
    EXPECT_EQ(c.prifile_info.avatar, 1);
    EXPECT_TRUE(c.prifile_info.ban);
    EXPECT_EQ(c.prifile_info.ban_count, 4);
    EXPECT_EQ(Pending(c), (std::vector<int>{2, 0}));
    EXPECT_EQ(Content("SP.xml"), "");  // nothing was saved yet

    // The next save moves the profile into the file; from then on the file is read.
    ASSERT_TRUE(c.SaveProfile());
    settings().set_string("p_n", "Stale");
    EXPECT_EQ(Start().prifile_info.name, "Old Name");

    // With the switch the keys are read and written and the file is left alone.
    const std::string file = *Content("SP.xml");
    // The switch is set in the setup callback because it must be in place before the component
    // loads.
    sc_info_simple& old_type = Start([](sc_info_simple& s) { s.save_old_type = true; });
    EXPECT_EQ(old_type.prifile_info.name, "Stale");
    // Loading from the keys brought the two old packs back; without them the AddP below leaves
    // exactly one, so p_pc becomes 1.
    old_type.cp.clear();
    old_type.AddP("r2");
    EXPECT_EQ(settings().get_int("p_pc"), 1);
    EXPECT_EQ(settings().get_string("p_b"), "True");
    EXPECT_EQ(Content("SP.xml"), file);
}

TEST_F(Profile, MissingOptionalAttributesKeepTheirFieldsAndBadIndicesAreDropped) {
    PutXml("<root id=\"x\" name=\"N\" b=\"false\" bf=\"true\" />");
    sc_info_simple& kept = Start([](sc_info_simple& s) {
        s.prifile_info.avatar = 7;
        s.prifile_info.ban_time = 9;
        // The XML above has no pc attribute, so this list must survive the load like the other
        // preset fields.
        s.cp = {s.p[2]};
    });
    EXPECT_EQ(kept.prifile_info.avatar, 7);
    EXPECT_EQ(kept.prifile_info.ban_time, 9);
    EXPECT_TRUE(kept.prifile_info.ban_forever);
    EXPECT_EQ(Pending(kept), std::vector<int>{2});

    // With four packs the valid indices are 0 to 3, so 9 and -1 are dropped and only p_2 = 2
    // remains. The huge pc must not be taken at its word, yet the entries that are present still
    // get read.
    PutXml(
        "<root id=\"x\" name=\"N\" b=\"false\" bf=\"false\" pc=\"2000000000\" p_0=\"9\" p_1=\"-1\" p_2=\"2\" "
        "/>");
    sc_info_simple& bad = Start();
    EXPECT_EQ(Pending(bad), std::vector<int>{2});
    EXPECT_TRUE(engine::log_contains("p_0 = 9 is no reward entry"));
    EXPECT_TRUE(engine::log_contains("\"pc\" = 2000000000 pending entries cannot be"));
}

TEST_F(Profile, DamagedProfileLoadsWithDefaultsAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string content;
    };
    const std::string good =
        engine::base64_encode("<root id=\"lost\" name=\"Lost\" b=\"true\" bf=\"false\" />");
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 6)},
        {"invalid Base64", "not base64 at all"},
        {"foreign root", engine::base64_encode("<settings id=\"lost\" />")},
    };
    for (const Case& c : cases) {
        engine::clear_log();
        // The folder is emptied so that neither a backup nor a .bad file from the case before can
        // affect this one.
        for (const fs::path& f : fs::directory_iterator(world.data_dir)) {
            fs::remove(f);
        }
        ASSERT_TRUE(engine::write_file_atomic(world.data_dir / "SP.xml", c.content));
        // Older keys count only while the file is empty; a damaged file must not bring this name
        // back.
        settings().set_string("p_n", "From keys");
        sc_info_simple& s = Start([](sc_info_simple& s) { s.prifile_info.avatar = 5; });
        EXPECT_EQ(s.prifile_info.id.size(), 50u) << c.what;  // a new profile
        EXPECT_NE(s.prifile_info.name, "From keys") << c.what;
        // The defaults are the values from the scene data, not zeros.
        EXPECT_EQ(s.prifile_info.avatar, 5) << c.what;
        EXPECT_FALSE(s.prifile_info.ban) << c.what;
        EXPECT_EQ(Content("SP.xml.bad"), c.content) << c.what;
        EXPECT_TRUE(engine::log_contains("SP.xml: defaults used")) << c.what;
    }
}

TEST_F(Profile, BackupStandsInForADamagedProfile) {
    sc_info_simple& c = Start();
    c.prifile_info.name = "Saved";
    ASSERT_TRUE(c.SaveProfile());  // the first start's file becomes the backup
    const std::string id = c.prifile_info.id;
    ASSERT_TRUE(engine::write_file_atomic(world.data_dir / "SP.xml", "####"));
    sc_info_simple& next = Start();
    // The backup dates from the first start, before the name was set to "Saved", so only the
    // identifier can be compared.
    EXPECT_EQ(next.prifile_info.id, id);
    EXPECT_TRUE(engine::log_contains("SP.xml: the backup SP.xml.bak is read instead"));
}

TEST_F(Profile, DisplayPresetComesFromTheSettingOnlyWhenItNamesOne) {
    struct Case {
        std::optional<int> setting;
        int expected_fo;
        bool logged;
    };
    // Three presets make 0 to 2 valid: 2 is taken, while 3 and -1 are logged and leave the scene's
    // preset 1. An absent key also leaves 1, but without a log line.
    const Case cases[] = {{std::nullopt, 1, false}, {2, 2, false}, {3, 1, true}, {-1, 1, true}};
    for (const Case& k : cases) {
        engine::clear_log();
        settings().delete_key("fight_opt");
        if (k.setting) {
            settings().set_int("fight_opt", *k.setting);
        }
        sc_info_simple& c = Start();
        EXPECT_EQ(c.current_fo, k.expected_fo);
        EXPECT_EQ(c.current_fight_opt.lod, std::vector<int>{k.expected_fo});
        EXPECT_EQ(engine::log_contains("names no display preset"), k.logged);
    }
}

TEST_F(Profile, BackButtonStepOutsideItsRangeIsHeldToTheNearestStop) {
    // The stops are -5 and 5: 40 becomes 5 and -6 becomes -5, each with a log line, while 5 itself
    // passes silently.
    const struct {
        int stored, expected;
        bool logged;
    } cases[] = {{-4, -4, false}, {5, 5, false}, {40, 5, true}, {-6, -5, true}};
    for (const auto& k : cases) {
        engine::clear_log();
        settings().set_int("bb_sc", k.stored);
        Start();
        // controll_info is static, so it is read through the class and each Start overwrites the
        // value of the case before.
        EXPECT_EQ(sc_info_simple::controll_info.bb_scale, k.expected) << k.stored;
        EXPECT_EQ(engine::log_contains("past the back-button size steps"), k.logged) << k.stored;
    }
}

TEST_F(Profile, LoadSceneTakesTheCurrentSettingsSceneAndRefusesOneThatIsNone) {
    sc_info_simple& c = Start([](sc_info_simple& s) {
        s.mod.resize(1);
        s.mod[0].scene = {"NoSuchMenu"};
        // mod has one entry, at index 0, so setting 1 lies just past its end.
        s.current_mod = static_cast<EnumMod>(1);
    });
    world->set_time_scale(0.5f);
    c.LoadScene(EnumScene::menu);
    // The time scale goes back to 1 even though the scene is refused.
    EXPECT_EQ(world->time().time_scale, 1.0f);
    EXPECT_TRUE(engine::log_contains("no campaign setting 1"));
    c.current_mod = EnumMod::Varnholt_14th;
    // The setting now exists, but its scene list holds a single name, so kind 1 has none.
    c.LoadScene(EnumScene::loading);
    EXPECT_TRUE(engine::log_contains("names no scene of kind 1"));
}

}  // namespace
