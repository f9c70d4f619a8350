// The slot's calendar file with the map camera's view, and the rate-prompt countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/sc_info.h"
#include "engine/codec.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "save/save_file.h"
#include "support/world.h"

namespace {

// Runs against a fresh save folder whose slot files exist but are empty. The settings year of 1300
// differs from every year the tests pass in or store, so a result shows which source it came from.
// The two optionals start empty, which lets a test tell a camera value that LoadGame set from one
// it left alone.
class Calendar : public ::testing::Test {
protected:
    // Must stay above info, whose initializer creates its object in this world.
    testing_support::World world;
    sc_info& info = world->create_object("Info").add_component<sc_info>();
    std::optional<float> distance, angle;

    Calendar() {
        engine::clear_log();
        SaveFolder(world.data_dir).CreateMissingFiles();
        info.current_mod.year = 1300;
    }
    engine::Settings& settings() { return world->settings(); }
    // Arguments run from minute to year, with day1, the weekday, between day and mounth. The
    // minute has no attribute in the file.
    static ClassTime Time(int minute, int hour, int day, int day1, int mounth, int year) {
        ClassTime t;
        t.minute = minute;
        t.hour = hour;
        t.day = day;
        t.day1 = day1;
        t.mounth = mounth;
        t.year = year;
        return t;
    }
    void PutXml(const std::string& name, const std::string& xml) {
        ASSERT_TRUE(engine::write_file_atomic(world.data_dir / name, engine::base64_encode(xml)));
    }
    static void ExpectTime(const ClassTime& t, const ClassTime& e) {
        EXPECT_EQ(t.minute, e.minute);
        EXPECT_EQ(t.hour, e.hour);
        EXPECT_EQ(t.day, e.day);
        EXPECT_EQ(t.day1, e.day1);
        EXPECT_EQ(t.mounth, e.mounth);
        EXPECT_EQ(t.year, e.year);
    }
};

TEST_F(Calendar, NewCampaignStartsAtNoonOfDayOneOfTheSettingsYearWhateverTheFileHolds) {
    // No "4save" flag is set, so the filled file is ignored. Hour, day and year become 12, 1 and
    // 1300, while minute 17, weekday 5 and month 6 stay as passed in.
    info.save_index = 4;
    PutXml("SG4.xml", "<root global_cam_dis=\"30\" th=\"5\" td=\"9\" td1=\"2\" tm=\"3\" ty=\"1444\" />");
    ClassTime t = Time(17, 3, 20, 5, 6, 1200);
    info.LoadGame(t, distance, angle);
    ExpectTime(t, Time(17, 12, 1, 5, 6, 1300));
    EXPECT_FALSE(distance.has_value());
    EXPECT_FALSE(angle.has_value());
}

TEST_F(Calendar, SavedCalendarComesBackWithTheCameraTruncatedAndTheMinuteUntouched) {
    info.save_index = 2;
    settings().set_int("2save", 1);
    ASSERT_TRUE(info.SaveGame(Time(33, 5, 20, 3, 7, 1301), 47.6f, 35.9f));
    EXPECT_EQ(*engine::base64_decode(*engine::read_file(world.data_dir / "SG2.xml")),
              "<root global_cam_dis=\"47\" global_cam_ang=\"35\" th=\"5\" td=\"20\" td1=\"3\" tm=\"7\" "
              "ty=\"1301\" />\n");

    // Minute 10 differs from the saved 33, so the check shows that a load leaves the caller's
    // minute alone.
    ClassTime t = Time(10, 0, 0, 0, 0, 0);
    info.LoadGame(t, distance, angle);
    ExpectTime(t, Time(10, 5, 20, 3, 7, 1301));
    EXPECT_EQ(distance, 47.0f);
    EXPECT_EQ(angle, 35.0f);

    // A file without the camera leaves the camera as the map set it up.
    PutXml("SG2.xml", "<root th=\"6\" td=\"2\" td1=\"1\" tm=\"0\" ty=\"1302\" />");
    // The load before left 47 and 35 here; without the reset the checks below would see those old
    // values.
    distance.reset();
    angle.reset();
    info.LoadGame(t, distance, angle);
    ExpectTime(t, Time(10, 6, 2, 1, 0, 1302));
    EXPECT_FALSE(distance.has_value());
    EXPECT_FALSE(angle.has_value());
}

TEST_F(Calendar, EmptyFileReadsTheOlderKeysAndTheSwitchWritesThemLeavingTheFile) {
    settings().set_int("0save", 1);
    // Only the angle key is set, so the distance stays empty: a missing camera key is not read as
    // 0, unlike a missing weekday or month. A negative angle is a valid value.
    settings().set_int("0gc_a", -3);
    settings().set_int("0th", 8);
    settings().set_int("0td", 11);
    settings().set_int("0ty", 1310);
    ClassTime t = Time(1, 1, 1, 4, 4, 1);
    info.LoadGame(t, distance, angle);
    ExpectTime(t, Time(1, 8, 11, 0, 0, 1310));  // missing keys read as 0
    EXPECT_FALSE(distance.has_value());
    EXPECT_EQ(angle, -3.0f);

    // With the switch on, SaveGame writes the settings keys and SG0.xml stays empty. Truncation
    // goes toward zero, so -3.7 becomes -3, not -4.
    info.load_old_type = true;
    ASSERT_TRUE(info.SaveGame(Time(0, 9, 12, 6, 11, 1320), 12.9f, -3.7f));
    EXPECT_EQ(settings().get_int("0gc_d"), 12);
    EXPECT_EQ(settings().get_int("0gc_a"), -3);
    EXPECT_EQ(settings().get_int("0tm"), 11);
    EXPECT_EQ(engine::read_file(world.data_dir / "SG0.xml"), "");
}

TEST_F(Calendar, IndicesOutsideTheirRangesKeepTheirValues) {
    info.save_index = 12;  // no such slot: slot 0
    settings().set_int("0save", 1);
    // Hour 7 and day 3 are valid and taken. Weekday 9, month -2 and the missing year each leave
    // the caller's 4, 5 and 1250, so one bad attribute does not reject the others. In the file a
    // missing value keeps what was there, while a missing key reads as 0.
    PutXml("SG0.xml", "<root th=\"7\" td=\"3\" td1=\"9\" tm=\"-2\" />");
    ClassTime t = Time(0, 1, 1, 4, 5, 1250);
    info.LoadGame(t, distance, angle);
    ExpectTime(t, Time(0, 7, 3, 4, 5, 1250));
    EXPECT_TRUE(engine::log_contains("save slot 12 does not exist"));
    EXPECT_TRUE(engine::log_contains("SG0.xml: weekday 9 does not exist; 4 kept"));
    EXPECT_TRUE(engine::log_contains("SG0.xml: attribute \"ty\" is missing"));
}

TEST_F(Calendar, RatePromptCountdownFromTheSettingOrDrawnFromItsMinimum) {
    info.game_info.rate_time_min = 600;
    // With no "gi_r" stored the countdown is drawn at random, so twenty passes check that it is
    // whole and within 600 to 1799.
    for (int i = 0; i < 20; ++i) {
        info.LoadGameInfo();
        const float r = info.game_info.rate_time;
        EXPECT_TRUE(r >= 600 && r <= 1799 && r == std::floor(r)) << r;
    }
    info.game_info.rate_time = 99.9f;
    info.SaveGameInfo();
    EXPECT_EQ(settings().get_int("gi_r"), 99);
    // Cleared so that 99 can only come from the setting. It is below the minimum of 600, which
    // shows that a stored countdown is neither raised nor drawn again.
    info.game_info.rate_time = 0;
    info.LoadGameInfo();
    EXPECT_EQ(info.game_info.rate_time, 99.0f);
}

}  // namespace
