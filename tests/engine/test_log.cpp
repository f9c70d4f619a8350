// The developer log ring: bounded, ordered, and safe to write from several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"

using namespace engine;

// Overfills the shared log ring from one thread, then fills it from four at once, and reads it
// back as a list. The ring outlives a test, so each test clears it on entry and on exit.
TEST(Log, RingKeepsTheLastThousandLinesOldestFirst) {
    clear_log();
    for (int i = 0; i < 1005; ++i) {
        log("line " + std::to_string(i) + ";");
    }
    const std::vector<std::string> lines = log_lines();
    ASSERT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front(), "line 5;");
    EXPECT_EQ(lines.back(), "line 1004;");
    EXPECT_TRUE(log_contains("line 1004;"));
    EXPECT_TRUE(log_contains("line 5;"));
    EXPECT_FALSE(log_contains("line 4;"));  // pushed out
    clear_log();
    EXPECT_TRUE(log_lines().empty());
}

TEST(Log, LinesFromManyThreadsArriveWhole) {
    clear_log();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                log("thread " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
    const std::vector<std::string> lines = log_lines();
    // 4 x 200 = 800 stays under the bound of 1000, so nothing is pushed out.
    EXPECT_EQ(lines.size(), 800u);
    for (const std::string& l : lines) {
        EXPECT_EQ(l.rfind("thread ", 0), 0u) << l;
    }
    clear_log();
}
