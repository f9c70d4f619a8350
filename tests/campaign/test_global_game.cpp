// The campaign controller: calendar, periodic checks and pausing, info lines and standing.
#include <gtest/gtest.h>

#include <string>

#include "campaign_world.h"
#include "engine/log.h"

namespace {

// Drives the campaign controller by setting its clock and counters directly, then calling a method
// or stepping the world with chosen frame lengths. Real time, scaled by `time_speed`, turns into
// calendar minutes, and a new week books the upkeep. The same frames advance the periodic timers,
// the delayed jobs and the removal of info lines. Pausing must stop the clock and the timers even
// while the engine's time runs on. Tests that need exact sums step once first, so that the
// controller's start is behind them.
class GlobalGame : public CampaignWorld {};

// Compares field by field so that a failure names the part that is off; `day1`, the weekday, runs
// apart from the day of the month.
void ExpectTime(const ClassTime& t, const ClassTime& e) {
    EXPECT_EQ(t.minute, e.minute);
    EXPECT_EQ(t.hour, e.hour);
    EXPECT_EQ(t.day, e.day);
    EXPECT_EQ(t.day1, e.day1);
    EXPECT_EQ(t.mounth, e.mounth);
    EXPECT_EQ(t.year, e.year);
}

TEST_F(GlobalGame, CalendarWrapsMinuteHourDayWeekdayMonthAndYear) {
    struct Case {
        ClassTime from, to;
    };
    // Minutes run from 1 to 60, hours from 1 to 24 and days from 1 to 31, but weekdays and months
    // count from 0. So the last minute of day 31, weekday 6, month 11 is followed by 1, 1, 1, 0, 0
    // of the next year.
    const Case cases[] = {
        {Time(5, 12, 1, 0, 0, 1200), Time(6, 12, 1, 0, 0, 1200)},
        {Time(60, 12, 1, 0, 0, 1200), Time(1, 13, 1, 0, 0, 1200)},
        {Time(60, 24, 1, 0, 0, 1200), Time(1, 1, 2, 1, 0, 1200)},
        {Time(60, 24, 31, 2, 4, 1200), Time(1, 1, 1, 3, 5, 1200)},
        {Time(60, 24, 31, 6, 11, 1200), Time(1, 1, 1, 0, 0, 1201)},
    };
    for (const Case& c : cases) {
        game.time = c.from;
        game.NextTime();
        ExpectTime(game.time, c.to);
    }
}

TEST_F(GlobalGame, WeeklyReportRunsAtTheStartOfMondayOnly) {
    SetMoney(10000);
    info.global_unit[0].unit.push_back(Group(AddType(3, 2), 10));  // 600 a week
    game.time = Time(60, 24, 10, 5, 0, 1200);
    game.NextTime();  // Saturday to Sunday
    EXPECT_TRUE(game.profit.empty());
    EXPECT_EQ(info.money, 10000);
    // Only minute and hour are moved to the end of the day; the weekday is still 6 from the wrap
    // before, so this step takes it to 0.
    game.time.minute = 60;
    game.time.hour = 24;
    game.NextTime();  // Sunday to Monday
    EXPECT_EQ(game.time.day1, 0);
    ASSERT_EQ(game.profit.size(), 2u);
    EXPECT_EQ(game.profit[0].money, -600);
    EXPECT_EQ(info.money, 9400);
}

TEST_F(GlobalGame, ClockFollowsScaledTimeWhateverTheFrameRate) {
    world.step();
    game.time_speed = 1;
    // At speed 1 a second is a minute: 8 frames of 0.25 s make two, from minute 1 to 3. At speed
    // 60 one frame of 2 s carries 120 minutes, from 12:03 to 14:03.
    game.time = Time(1, 12, 1, 0, 0, 1200);
    world.step(8, 0.25f);  // two seconds: one minute each
    EXPECT_EQ(game.time.minute, 3);

    game.time_speed = 60;
    world.step(1, 2.0f);  // one long frame carries two hours
    EXPECT_EQ(game.time.hour, 14);
    EXPECT_EQ(game.time.minute, 3);

    // Ten seconds of play at 10 and at 120 frames per second give the same clock.
    game.time = Time(1, 12, 1, 0, 0, 1200);
    // A fraction left over from the previous run would shift the next minute, so both runs start
    // with an empty timer.
    game.timer = 0;
    world.step(100, 0.1f);
    const ClassTime slow = game.time;
    game.time = Time(1, 12, 1, 0, 0, 1200);
    game.timer = 0;
    world.step(1200, 1.0f / 120);
    const int fast = game.time.hour * 60 + game.time.minute;
    // Ten seconds at speed 60 are 600 minutes, from 12:01 to 22:01. The slower run is compared
    // with a tolerance of one minute, since summed 0.1 s frames may end just short of a full
    // minute.
    EXPECT_EQ(fast, 22 * 60 + 1);
    EXPECT_NEAR(slow.hour * 60 + slow.minute, fast, 1);
}

TEST_F(GlobalGame, EachWeekIsBookedOnceOverAYear) {
    SetMoney(100000);
    info.global_unit[0].unit.push_back(Group(AddType(3, 2), 10));  // 600 a week
    world.step();
    game.time = Time(1, 1, 1, 0, 0, 1200);
    game.time_speed = 60;  // an hour per second
    const int days = 12 * 31;
    world.step(days * 24, 1.0f);
    // 12 months of 31 days are 372 days, or 53 weeks and one day: the date is back at day 1 of
    // month 0, but the weekday has moved from 0 to 1. The 53 bookings cost 31800 in total.
    ExpectTime(game.time, Time(1, 1, 1, 1, 0, 1201));
    const int weeks = days / 7;  // 53 weekday wraps from a Monday
    EXPECT_EQ(info.money, 100000 - weeks * 600);
}

TEST_F(GlobalGame, TimersStartAtSeededOffsetsWithinFiveSeconds) {
    world.step();
    const float first[] = {game.timer5, game.timer10, game.timer20, game.timer30, game.timer60};
    for (float t : first) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 5.0f);
    }
    EXPECT_NE(first[0], first[1]);

    // A second world set up with the same kind of objects must draw the same offsets; otherwise
    // tests that wait for a timer would not be repeatable.
    testing_support::World again;
    again->create_object("Language").add_component<sc_language>();
    again->create_object("Info").add_component<sc_info>();
    sc_global_game& other = again->create_object("GlobalGame").add_component<sc_global_game>();
    again.step();
    EXPECT_EQ(other.timer5, first[0]);
    EXPECT_EQ(other.timer60, first[4]);
}

TEST_F(GlobalGame, FiveSecondCheckComesEarlyByItsOffsetAndStandsStillWhilePaused) {
    info.save_info.trade_factor = 50;
    world.step(1, 0.01f);
    // The timer starts at its offset, so only the rest is left to wait. With an offset of 2 the
    // check is due after 3 s: 59 frames of 0.05 s reach 2.95 s and change nothing, and three more
    // pass the mark.
    const float due = 5 - game.timer5;
    world.step(static_cast<int>(due / 0.05f) - 1, 0.05f);
    EXPECT_EQ(info.save_info.trade_factor, 50);
    world.step(3, 0.05f);
    EXPECT_EQ(info.save_info.trade_factor, 51);

    game.Pause(true, 1);
    const float t5 = game.timer5;
    const ClassTime clock = game.time;
    // 20 s go by, enough for several five-second checks, yet timer, clock and trade factor stand
    // still. `DeltaTime` still follows the frame.
    world.step(400, 0.05f);
    EXPECT_EQ(game.timer5, t5);
    ExpectTime(game.time, clock);
    EXPECT_EQ(info.save_info.trade_factor, 51);
    EXPECT_FLOAT_EQ(game.DeltaTime, 0.05f);
}

TEST_F(GlobalGame, PausedJobsPutThemselvesOffAndOthersRun) {
    world.step();
    // Drops the jobs scheduled at the start, so that is_invoking reports only on the two added
    // here.
    game.cancel_invoke();
    // Scale 1 keeps engine time running during the pause. Due jobs are therefore called, and a job
    // that must wait has to schedule itself again.
    game.Pause(true, 1);
    game.invoke("Deserters", 0);
    game.invoke("CheckSpirit", 0);
    world.step(2, 0.01f);
    EXPECT_TRUE(game.is_invoking("Deserters"));
    EXPECT_FALSE(game.is_invoking("CheckSpirit"));

    game.Pause(false, 0);
    world.step(400, 0.01f);  // past the longest put-off of 3 s
    EXPECT_FALSE(game.is_invoking("Deserters"));
}

TEST_F(GlobalGame, WaterQualityShowsItsOwnWaterObjectOnly) {
    for (int i = 0; i < 6; ++i) {
        game.water.push_back(world->create_object("Water" + std::to_string(i)).handle());
    }
    // There are six objects, so 0 and 4 show exactly one, while 7 matches none and leaves them all
    // hidden.
    for (int quality : {0, 4, 7}) {
        world->settings().set_int("water_quality", quality);
        game.SetWaterQuality();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(game.water[static_cast<std::size_t>(i)]->active_self(), i == quality) << quality;
        }
    }
}

TEST_F(GlobalGame, PauseSetsTheWindowsTimeScaleAndResumeRestoresOne) {
    game.Pause(true, 0);
    EXPECT_TRUE(game.pause);
    EXPECT_EQ(world->time().time_scale, 0.0f);
    // The second argument counts only when pausing: resuming with 0 still gives a scale of 1.
    game.Pause(false, 0);
    EXPECT_FALSE(game.pause);
    EXPECT_EQ(world->time().time_scale, 1.0f);
}

TEST_F(GlobalGame, OldestInfoLineGoesThreeSecondsAfterTheLastChange) {
    world.step();
    game.InfoAdd("a");
    world.step(20, 0.1f);
    // Adding "b" at 2 s restarts the wait, so "a" is still there at 4 s and goes by 5.1 s. That
    // removal restarts it again, and "b" needs another three seconds.
    game.InfoAdd("b");
    world.step(20, 0.1f);  // four seconds after "a", two after "b"
    ASSERT_EQ(game.list_info.size(), 2u);
    world.step(11, 0.1f);
    ASSERT_EQ(game.list_info.size(), 1u);
    EXPECT_EQ(game.list_info[0].text, "b");
    world.step(31, 0.1f);
    EXPECT_TRUE(game.list_info.empty());
}

TEST_F(GlobalGame, StandingChangesClampGuardAndReportTheRequestedChange) {
    struct Case {
        int sc_info::*counter;
        void (sc_global_game::*add)(int);
        int from, change, to;
        const char* shown;  // empty: no line
    };
    // The line shows the change asked for, not the one applied: 990 + 50 stops at 1000 but reports
    // +50, and 20 - 50 stops at 0 but reports -50. A gain at the limit of 1000, or a change of 0,
    // adds no line.
    const Case cases[] = {
        {&sc_info::fame, &sc_global_game::AddFame, 990, 50, 1000, " +50"},
        {&sc_info::fame, &sc_global_game::AddFame, 1000, -30, 970, " -30"},
        {&sc_info::fame, &sc_global_game::AddFame, 1000, 30, 1000, ""},
        {&sc_info::respect, &sc_global_game::AddRespect, 1000, -30, 970, " -30"},
        {&sc_info::throne, &sc_global_game::AddThrone, 20, -50, 0, " -50"},
        {&sc_info::lord_support, &sc_global_game::AddLordSupport, 1000, 5, 1000, ""},
        {&sc_info::lord_support, &sc_global_game::AddLordSupport, 1000, -5, 995, " -5"},
        {&sc_info::throne, &sc_global_game::AddThrone, 1000, -1, 999, " -1"},
        {&sc_info::respect, &sc_global_game::AddRespect, 10, 0, 10, ""},
    };
    for (const Case& c : cases) {
        game.list_info.clear();
        info.*c.counter = c.from;
        (game.*c.add)(c.change);
        EXPECT_EQ(info.*c.counter, c.to);
        if (std::string(c.shown).empty()) {
            EXPECT_TRUE(game.list_info.empty());
        } else {
            ASSERT_EQ(game.list_info.size(), 1u);
            EXPECT_NE(game.list_info[0].text.find(c.shown), std::string::npos) << game.list_info[0].text;
        }
    }
}

TEST_F(GlobalGame, WonBattleAddsOnlyPositiveFameAndRespect) {
    world.step();
    game.script_fight->info.fame = 20;
    game.script_fight->info.respect = -5;
    info.fame = 100;
    info.respect = 100;
    // The two results are taken separately: fame goes from 100 to 120, while the -5 is ignored and
    // respect stays at 100.
    game.AddInfo();
    EXPECT_EQ(info.fame, 120);
    EXPECT_EQ(info.respect, 100);
}

}  // namespace
