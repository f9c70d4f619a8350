// The capture components against the engine's screen capture: file names and
// numbering across runs, nothing reported saved before the file exists, and the
// headless capture that fails with no file.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/files.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/memory_pictures.h"
#include "engine/render.h"
#include "engine/screen_capture.h"
#include "support/world.h"
#include "tools/capture_tools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::World;

// Stands in for a window: a 4 × 2 screen, pictures written as their size in text.
class FakeScreen : public engine::ScreenCaptureBackend, public engine::RenderBackend {
public:
    int last_width = 0;
    // The 4 × 2 size is unlike any camera target in these tests, so the size written to a file
    // tells which path made the picture: "4x2" or a whole multiple of it comes from here,
    // "1920x1080" from render_offscreen.
    std::optional<engine::RenderImage> grab_screen() override { return Image(4, 2); }
    bool write_png(const fs::path& file, const engine::RenderImage& image) override {
        last_width = image.width;
        // The file's text is the picture's size, so a test checks the size by reading the file as
        // a string instead of decoding a PNG.
        return engine::write_file_atomic(file, std::to_string(image.width) + "x" + std::to_string(image.height));
    }
    // The picture takes the size the caller asked for in target_size, so wrong size handling in a
    // component shows up in the result.
    std::optional<engine::RenderImage> render_offscreen(const engine::CameraDraw& draw) override {
        return Image(static_cast<int>(draw.target_size.x), static_cast<int>(draw.target_size.y));
    }
    static engine::RenderImage Image(int w, int h) {
        // Four bytes a pixel, all 200: a 4 × 2 image holds 32 bytes. The cast on w makes the whole
        // product std::size_t, so it isn't computed in int.
        return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 200)};
    }
};

// One object serves both interfaces: ScreenCapture grabs and writes through it, RenderSystem draws
// a camera through it. Tests that skip this call run headless.
void Install(engine::Engine& e, FakeScreen& screen) {
    e.service<engine::ScreenCapture>().set_backend(&screen);
    e.service<engine::RenderSystem>().set_backend(&screen);
}

// Leaves Q held down. A second press needs feed_key_up and a step in between, or the component
// sees one long press.
void PressQ(World& w) {
    w->service<engine::Input>().feed_key_down(engine::Key::Q);
    w.step();
}

TEST(ScreenShot, NumberingContinuesAfterTheHighestShotOfEarlierRuns) {
    World w;
    FakeScreen screen;
    Install(*w, screen);
    const fs::path screens = w.data_dir / "Screens";
    fs::create_directories(screens);
    // The highest matching number is 12, so the next shot is 13. Screen_x has no number, and
    // Other_40 has another prefix; counting it would give 41.
    for (const char* name : {"Screen_3.png", "Screen_12.png", "Screen_x.png", "Other_40.png"}) {
        engine::write_file_atomic(screens / name, "old");
    }
    engine::GameObject& cam = w->create_object("ShotCamera");
    cam.add_component<engine::Camera>();
    sc_screen_shot& shot = w->create_object("Shots").add_component<sc_screen_shot>();
    shot.mainCam = engine::handle_of(cam.get_component<engine::Camera>());
    w.step();
    EXPECT_TRUE(shot.showText);  // from the first frame
    PressQ(w);
    w.step(5);  // Q still held: still one shot
    EXPECT_EQ(shot.cName, "Screen_13");
    EXPECT_FALSE(fs::exists(screens / "Screen_13.png"));  // read back after 0.3 s
    w.step(20);
    // This size can only come from render_offscreen, so the shot was drawn through mainCam and not
    // grabbed from the 4 × 2 screen.
    EXPECT_EQ(engine::read_file(screens / "Screen_13.png").value_or(""), "1920x1080");
    EXPECT_EQ(engine::read_file(screens / "Screen_12.png").value_or(""), "old");
    EXPECT_TRUE(shot.showText);
    w.step(150);  // 2.3 s of notice
    EXPECT_FALSE(shot.showText);
    EXPECT_EQ(shot.written, 1);
}

// Install isn't called, so no backend can draw or write and the shot has to fail.
TEST(ScreenShot, HeadlessShotWritesNothingAndSaysSo) {
    World w;
    sc_screen_shot& shot = w->create_object("Shots").add_component<sc_screen_shot>();
    w.step();
    // The first step switches the notice on. Clearing it here means that finding it on at the end
    // is the work of the failed shot.
    shot.showText = false;
    // The log is shared by the whole program, so it is emptied to let the checks below see just
    // what this shot logs.
    engine::clear_log();
    engine::set_log_echo(false);
    w->service<engine::Input>().feed_key_down(engine::Key::Q);
    // Enough steps to pass the delay between the key press and the reading back, when the failure
    // is noticed.
    w.step(30);
    engine::set_log_echo(true);
    EXPECT_EQ(shot.failed, 1);
    EXPECT_FALSE(fs::exists(w.data_dir / "Screens" / "Screen_1.png"));
    EXPECT_TRUE(engine::log_contains("Screen_1.png could not be written"));
    EXPECT_TRUE(shot.showText);  // the notice stays after a failed write
}

TEST(TakeScreenshotTool, StoredIndexIsRangeChecked) {
    struct Case {
        int stored;
        bool reset;
        int index;
    };
    // A usable number is kept (4 stays 4). A negative or huge one starts again at 0, and
    // resetIndex gives 0 even when the stored 4 is good.
    for (const Case c : {Case{4, false, 4}, Case{-3, false, 0}, Case{2'000'000'000, false, 0}, Case{4, true, 0}}) {
        World w;
        w->settings().set_int(kScreenshotIndexKey, c.stored);
        engine::set_log_echo(false);
        engine::GameObject& o = w->create_object("Shooter");
        o.set_active(false);  // fields are set before creation, as a scene file sets them
        TakeScreenshot& t = o.add_component<TakeScreenshot>();
        t.resetIndex = c.reset;
        // Activation is when the component reads the setting and resetIndex, so both have to be in
        // place before this line.
        o.set_active(true);
        engine::set_log_echo(true);
        EXPECT_EQ(t.index, c.index) << c.stored << " " << c.reset;
    }
}

TEST(TakeScreenshotTool, ReportsSavedOnlyOnceTheFileIsWrittenAndTheIndexGrows) {
    World w;
    FakeScreen screen;
    Install(*w, screen);
    TakeScreenshot& t = w->create_object("Shooter").add_component<TakeScreenshot>();
    t.resolution = 0;  // read as 1
    engine::clear_log();
    PressQ(w);
    // The desktop serves captures after drawing; until then nothing is claimed.
    EXPECT_FALSE(engine::log_contains("Screenshot saved"));
    const fs::path first = w.data_dir / "Screens" / "Screenshot_0.png";
    EXPECT_FALSE(fs::exists(first));
    // w.step() doesn't serve captures here, so the test does it by hand. That splits the request
    // from the write and lets the checks above look in between.
    w->service<engine::ScreenCapture>().serve();
    EXPECT_EQ(engine::read_file(first).value_or(""), "4x2");
    EXPECT_TRUE(engine::log_contains("Screenshot saved: "));
    EXPECT_TRUE(engine::log_contains(" --- Screenshot_0"));
    // The setting holds the next free number, not the last one used: after Screenshot_0 it is 1.
    EXPECT_EQ(w->settings().get_int(kScreenshotIndexKey), 1);
    t.resolution = 3;
    // The release gets a step of its own, so that the next press counts as a new one.
    w->service<engine::Input>().feed_key_up(engine::Key::Q);
    w.step();
    PressQ(w);
    w->service<engine::ScreenCapture>().serve();
    // The 4 × 2 grab is scaled by resolution 3: 4 · 3 = 12 wide and 2 · 3 = 6 high.
    EXPECT_EQ(engine::read_file(w.data_dir / "Screens" / "Screenshot_1.png").value_or(""), "12x6");
    EXPECT_EQ(t.saved, 2);
    // A new run carries on from the stored number.
    TakeScreenshot& next = w->create_object("Shooter2").add_component<TakeScreenshot>();
    EXPECT_EQ(next.index, 2);
}

TEST(TakeScreenshotTool, HeadlessCaptureFailsWithNoFileAndNoSuccessLine) {
    World w;
    w->create_object("Shooter").add_component<TakeScreenshot>();
    engine::clear_log();
    engine::set_log_echo(false);
    // One step is enough here: the failure is logged without a call to serve().
    PressQ(w);
    engine::set_log_echo(true);
    EXPECT_FALSE(fs::exists(w.data_dir / "Screens" / "Screenshot_0.png"));
    EXPECT_FALSE(engine::log_contains("Screenshot saved"));
    EXPECT_TRUE(engine::log_contains("Screenshot not saved"));
}

TEST(TakeScreenshotTool, FlyKeys) {
    struct Case {
        std::vector<engine::Key> keys;
        engine::Vec3 moved;
    };
    using engine::Key;
    // Shift makes the speed four times as high, W and S cancel out, but A and D do not: A wins, so
    // the move is -1 and not 0.
    const std::vector<Case> cases = {
        {{Key::W}, {0, 0, 1}},
        {{Key::W, Key::LeftShift}, {0, 0, 4}},
        {{Key::W, Key::S}, {0, 0, 0}},
        {{Key::A, Key::D}, {-1, 0, 0}},
        {{Key::D}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        World w;
        engine::GameObject& o = w->create_object("Flyer");
        TakeScreenshot& t = o.add_component<TakeScreenshot>();
        t.controlable = true;
        t.moveSpeed = 1;
        for (Key k : c.keys) {
            w->service<engine::Input>().feed_key_down(k);
        }
        // One step of a full second at moveSpeed 1 makes the distance moved equal to the speed.
        w.step(1, 1.0f);
        const engine::Vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, c.moved.x, 1e-4f);
        EXPECT_NEAR(p.z, c.moved.z, 1e-4f);
    }
}

TEST(ScreenCaptureService, ScalesByWholeFactors) {
    engine::RenderImage one{1, 1, {1, 2, 3, 4}};
    const engine::RenderImage big = engine::scale_image(one, 3);
    ASSERT_EQ(big.width, 3);
    // 3 · 3 pixels of 4 bytes give 36. This has to hold before byte 32 is read below.
    ASSERT_EQ(big.rgba.size(), 36u);
    // Byte 32 starts pixel 8, the last of the nine, so its value 1 shows the source pixel was
    // repeated as far as the far corner.
    EXPECT_EQ(big.rgba[32], 1);
    // A factor below 1 is taken as 1, which leaves the size as it was.
    EXPECT_EQ(engine::scale_image(one, -2).width, 1);
}

TEST(AvatarCreator, EachQReplacesThePortraitShownInTheCorner) {
    World w;
    FakeScreen screen;
    Install(*w, screen);
    engine::GameObject& cam = w->create_object("PortraitCamera");
    cam.add_component<engine::Camera>();
    sc_avatar_creator& a = w->create_object("Portraits").add_component<sc_avatar_creator>();
    a.main_camera = engine::handle_of(cam.get_component<engine::Camera>());
    w.step();
    EXPECT_TRUE(a.texture.empty());
    PressQ(w);
    w.step(3);  // held: one portrait
    EXPECT_EQ(a.made, 1);
    // A copy, not a reference: a.texture is replaced by the second press, and the old path is
    // still needed to show that its picture is gone.
    const engine::Texture first = a.texture;
    const engine::RenderImage* picture = engine::find_memory_picture(first.path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 128);
    EXPECT_EQ(picture->height, 128);
    // A 128 by 128 portrait is drawn stretched to 200 by 200 at the top-left corner.
    const engine::DrawCommand* drawn = nullptr;
    for (const engine::DrawCommand& d : w->service<engine::Gui>().draws()) {
        if (d.texture.path == first.path) {
            drawn = &d;
        }
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->rect, (engine::Rect{0, 0, 200, 200}));

    w->service<engine::Input>().feed_key_up(engine::Key::Q);
    w.step();
    PressQ(w);
    EXPECT_EQ(a.made, 2);
    EXPECT_NE(a.texture.path, first.path);
    EXPECT_EQ(engine::find_memory_picture(first.path), nullptr) << "the previous portrait is gone";
    EXPECT_NE(engine::find_memory_picture(a.texture.path), nullptr);
}

TEST(AvatarCreator, SizesAreClampedAndAShotReadsTheOwnCameraBack) {
    struct Case {
        int x, y, width, height;
        bool logged;
    };
    // Each side is held to 1 to 4096 on its own: 0 and -5 become 1, 5000 becomes 4096, and 4096
    // itself passes. The log line is expected as soon as one side had to be changed.
    for (const Case c : {Case{64, 32, 64, 32, false}, Case{0, -5, 1, 1, true}, Case{5000, 4096, 4096, 4096, true}}) {
        World w;
        FakeScreen screen;
        Install(*w, screen);
        engine::GameObject& o = w->create_object("PortraitCamera");
        o.add_component<engine::Camera>();
        sc_avatar_creator& a = o.add_component<sc_avatar_creator>();
        a.size_x = c.x;
        a.size_y = c.y;
        // Setting shot asks for a portrait without a key press. The component clears it again once
        // it has acted, so one request makes one portrait.
        a.shot = true;  // no main camera: the object's own
        engine::clear_log();
        engine::set_log_echo(false);
        w.step(2);
        engine::set_log_echo(true);
        EXPECT_FALSE(a.shot);
        EXPECT_EQ(a.made, 1);
        EXPECT_EQ(a.texture.width, c.width) << c.x;
        EXPECT_EQ(a.texture.height, c.height) << c.y;
        EXPECT_EQ(engine::log_contains("portrait size"), c.logged) << c.x;
    }
}

TEST(AvatarCreator, HeadlessOrWithoutACameraThereIsNoPortraitAndOneLine) {
    World w;
    engine::GameObject& cam = w->create_object("PortraitCamera");
    cam.add_component<engine::Camera>();
    sc_avatar_creator& a = w->create_object("Portraits").add_component<sc_avatar_creator>();
    a.main_camera = engine::handle_of(cam.get_component<engine::Camera>());
    engine::clear_log();
    engine::set_log_echo(false);
    // Two full presses, each with its release, make two failed attempts. The count below shows
    // that just the first is logged, so repeated presses don't fill the log.
    for (int i = 0; i < 2; ++i) {
        PressQ(w);
        w->service<engine::Input>().feed_key_up(engine::Key::Q);
        w.step();
    }
    engine::set_log_echo(true);
    EXPECT_TRUE(a.texture.empty());
    EXPECT_EQ(a.made, 0);
    int lines = 0;
    for (const std::string& l : engine::log_lines()) {
        // The comparison adds 1 for a line that names the component and 0 for others.
        lines += l.find("sc_avatar_creator") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);
}

}  // namespace
