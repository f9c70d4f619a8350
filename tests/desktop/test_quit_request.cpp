// A quit request ends both frame loops of the game at the end of its frame, with
// the settings on disk: headless here, in a window under a virtual X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/frame_loops.h"
#include "desktop/xvfb.h"
#include "engine/desktop/desktop.h"
#include "engine/settings.h"
#include "support/world.h"

namespace {

constexpr const char* kChildMark = "RAVEN_QUIT_CHILD";
constexpr int kQuitFrame = 3;

// Asks to quit in its third frame, as the pause menu's Save and quit does.
class quit_on_third_frame : public engine::Component {
public:
    int frames = 0;
    void on_update() override {
        if (++frames == kQuitFrame) {
            engine().request_quit();
        }
    }
};

// The world's settings, read back from disk by a store of its own.
int StoredProbe(testing_support::World& world) {
    engine::Settings stored(world->settings().file());
    return stored.get_int("probe", -1);
}

TEST(QuitRequest, EndsTheHeadlessLoopAfterItsFrameWithTheSettingsWritten) {
    testing_support::World world;
    world->create_object("Quitter").add_component<quit_on_third_frame>();
    world->settings().set_int("probe", 7);
    EXPECT_EQ(ravenmarch::run_headless(*world, 100), kQuitFrame);
    EXPECT_EQ(StoredProbe(world), 7);

    testing_support::World calm;
    EXPECT_EQ(ravenmarch::run_headless(*calm, 5), 5) << "without a request the count ends the loop";
}

TEST(QuitRequest, EndsTheWindowLoop) {
    if (std::getenv(kChildMark)) {
        testing_support::World world;
        world->create_object("Quitter").add_component<quit_on_third_frame>();
        world->settings().set_int("probe", 9);
        engine::desktop::DesktopOptions options;
        options.width = 160;
        options.height = 120;
        std::string why;
        auto desktop = engine::desktop::Desktop::open(*world, options, &why);
        ASSERT_TRUE(desktop) << why;
        const ravenmarch::WindowRun run = ravenmarch::run_window(*world, *desktop, -1, "");
        EXPECT_EQ(run.frames, kQuitFrame) << "no frame limit: only the request ends it";
        EXPECT_EQ(StoredProbe(world), 9);
        return;
    }
    if (!xvfb::available()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/deps.sh installs it)";
    }
    const auto dir = testing_support::fresh_temp_dir("xvfb-quit");
    const xvfb::Outcome child =
        xvfb::rerun_under_xvfb("QuitRequest.EndsTheWindowLoop", dir, {std::string(kChildMark) + "=1"});
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("quit requested"), std::string::npos) << child.output;
}

}  // namespace
