/*
 * Turns presses of Q into pictures along three separate paths. The first renders a camera and
 * writes the PNG from a routine that waits between its steps. The second hands the capture to the
 * engine and learns the result in a callback. The third keeps its render in memory under a key,
 * and its gui pass draws it from there. The two that write files number them differently: one
 * scans its folder at start, the other keeps the next number in the settings, so their start-up
 * methods must run before the first shot.
 */
#include "tools/capture_tools.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/memory_pictures.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "engine/screen_capture.h"

ENGINE_COMPONENT(sc_screen_shot);
ENGINE_COMPONENT(TakeScreenshot);
ENGINE_COMPONENT(sc_avatar_creator);

namespace {

// A stored shot number beyond this is taken for a damaged settings file.
constexpr int kMaxShotIndex = 100'000'000;
// Beyond this factor a capture of a large screen would not fit in memory.
constexpr int kMaxResolution = 8;

// The answer comes from is_directory, because create_directories also returns false when the
// folder was already there. Both calls take an error code, so a bad path gives false instead of an
// exception.
bool MakeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace

// A missing or unreadable folder sets `ec`, the loop does not run and the answer is 0.
int HighestShotNumber(const std::filesystem::path& folder, const std::string& prefix) {
    int highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test comes first: it demands at least one character between prefix and
        // ".png", and keeps the size - 4 below from wrapping on short names.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".png") != 0) {
            continue;
        }
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - 4;
        int n = 0;
        auto [ptr, err] = std::from_chars(first, last, n);
        // The digits must fill the whole gap: "Screen_12.png" gives 12, while "Screen_7b.png"
        // stops at the b and is skipped. A number too large for int comes back as an error and is
        // skipped too.
        if (err == std::errc() && ptr == last && n > highest) {
            highest = n;
        }
    }
    return highest;
}

// ---- sc_screen_shot ---------------------------------------------------------------

void sc_screen_shot::on_start() {
    // The app data folder, never the packaged content: shots must survive updates.
    path = engine().data().root().string() + "/";
    mainPath = path + directoryName + "/";
    if (!MakeFolder(mainPath)) {
        engine::log("sc_screen_shot: folder " + mainPath + " could not be created");
    }
    // Continue after the shots of earlier runs instead of writing over them.
    i = HighestShotNumber(mainPath, "Screen_");
}

void sc_screen_shot::on_update() {
    if (!engine().service<engine::Input>().key_pressed(engine::Key::Q)) {
        return;
    }
    // `i` holds the last number used, so it goes up before the name is built: after a scan that
    // found 12, the first shot is Screen_13. A failed shot uses up its number as well.
    ++i;
    cName = "Screen_" + std::to_string(i);
    start_routine(SaveScreenshot(cName));
}

void sc_screen_shot::on_gui() {
    if (showText) {
        engine().service<engine::Gui>().label({100, 200, 200, 50}, "Saving screen!!");
    }
}

// `name` is taken by value because the routine outlives the call that starts it; a reference could
// dangle after the first wait.
engine::Routine sc_screen_shot::SaveScreenshot(std::string name) {
    const engine::Platform& platform = engine().service<engine::Platform>();
    const int width = platform.screen_width();
    const int height = platform.screen_height();
    std::optional<engine::RenderImage> image;
    if (engine::Camera* cam = mainCam.get()) {
        // Rendered before the first wait, so the file shows the scene from before the 0.3 second
        // pause. The image lives in the routine until it is written.
        image = engine().service<engine::RenderSystem>().render_to_image(*cam, width, height);
    }
    co_await engine::wait_seconds(0.3);
    showText = true;
    const std::string file = mainPath + name + ".png";
    // Without a camera or a render, write_png is not called and the shot counts as failed.
    if (!image || !engine().service<engine::ScreenCapture>().write_png(file, *image)) {
        // The notice stays until a later shot completes.
        ++failed;
        engine::log("sc_screen_shot: " + file + " could not be written" + (mainCam ? "" : " (no camera)"));
        co_return;
    }
    ++written;
    co_await engine::wait_seconds(2.3);
    showText = false;
}

// ---- TakeScreenshot ---------------------------------------------------------------

void TakeScreenshot::on_create() {
    engine::Settings& settings = engine().settings();
    // The reset goes through the settings, so the read below picks up the 0 and later runs see it
    // too.
    if (resetIndex) {
        settings.set_int(kScreenshotIndexKey, 0);
    }
    index = settings.get_int(kScreenshotIndexKey, 0);
    if (index < 0 || index > kMaxShotIndex) {
        engine::log("TakeScreenshot: stored " + std::string(kScreenshotIndexKey) + " " + std::to_string(index) +
                    " is out of range, counting from 0");
        index = 0;
    }
}

void TakeScreenshot::on_update() {
    if (!controlable) {
        return;
    }
    const engine::Input& in = engine().service<engine::Input>();
    // Distance for this frame: a moveSpeed of 1 and a 0.02 second frame give 0.02 units. Shift
    // makes that 0.08, but only for W and S. W and S together cancel out, while A wins over D.
    const float step = moveSpeed * engine().time().delta_time;
    const bool shift = in.key_held(engine::Key::LeftShift);
    engine::Transform& t = transform();
    if (in.key_held(engine::Key::W)) {
        t.set_position(t.position() + t.forward() * step * (shift ? 4.0f : 1.0f));
    }
    if (in.key_held(engine::Key::S)) {
        t.set_position(t.position() - t.forward() * step * (shift ? 4.0f : 1.0f));
    }
    if (in.key_held(engine::Key::A)) {
        t.set_position(t.position() - t.right() * step);
    } else if (in.key_held(engine::Key::D)) {
        t.set_position(t.position() + t.right() * step);
    }
}

void TakeScreenshot::on_late_update() {
    // The key is tested outside on_update's `controlable` check, so shots work with the fly
    // control off.
    if (engine().service<engine::Input>().key_pressed(engine::Key::Q)) {
        Shot();
    }
}

std::string TakeScreenshot::Folder() const {
    // customPath is returned unchanged and Shot appends the file name directly, so the setting has
    // to end in "/" itself.
    if (!customPath.empty()) {
        return customPath;
    }
    return engine().data().root().string() + "/" + kScreensFolder + "/";
}

void TakeScreenshot::Shot() {
    const std::string folder = Folder();
    // A failure here is only logged; the capture is still requested and reports its own result.
    if (!MakeFolder(folder)) {
        engine::log("TakeScreenshot: folder " + folder + " could not be created");
    }
    int factor = resolution;
    if (factor < 1 || factor > kMaxResolution) {
        factor = std::clamp(factor, 1, kMaxResolution);
        engine::log_once("TakeScreenshot: resolution " + std::to_string(resolution) + " taken as " +
                         std::to_string(factor));
    }
    // The number is taken and the next one stored before the capture finishes, so two quick shots
    // cannot share a file. With index 5 the file is Screenshot_5.png and 6 is stored; a failed
    // capture leaves a gap.
    const int number = index;
    const std::string file = folder + imageName + std::to_string(number) + ".png";
    ++index;
    engine().settings().set_int(kScreenshotIndexKey, index);
    // Reported once the file exists, not when it is asked for.
    engine::Handle<TakeScreenshot> self = engine::handle_of(this);
    const std::string line = folder + " --- " + imageName + std::to_string(number);
    // The callback may run after this component is gone, so it holds a handle and its own copy of
    // `line`. The result is logged either way, but `saved` goes up only while the component
    // exists.
    engine().service<engine::ScreenCapture>().capture_png(file, factor, [self, line](bool written) {
        if (written) {
            if (TakeScreenshot* s = self.get()) {
                ++s->saved;
            }
            engine::log("Screenshot saved: " + line);
        } else {
            engine::log("Screenshot not saved: " + line);
        }
    });
}

// ---- sc_avatar_creator ------------------------------------------------------------

void sc_avatar_creator::on_create() {
    // The counter only goes up, so two components never share a key and the key of a destroyed one
    // is not used again.
    static int made_components = 0;
    key_ = "avatar/" + std::to_string(++made_components);
}

engine::Vec2 sc_avatar_creator::PortraitSize() {
    const int x = std::clamp(size_x, kMinSize, kMaxSize), y = std::clamp(size_y, kMinSize, kMaxSize);
    // The fields keep their values and only the result is clamped: 0 x 5000 gives 1 x 4096. The
    // flag keeps this to one log line per component.
    if ((x != size_x || y != size_y) && !size_logged_) {
        engine::log("sc_avatar_creator: portrait size " + std::to_string(size_x) + " x " + std::to_string(size_y) +
                    " taken as " + std::to_string(x) + " x " + std::to_string(y));
        size_logged_ = true;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool sc_avatar_creator::Portrait(engine::Camera* camera) {
    const engine::Vec2 size = PortraitSize();
    std::optional<engine::RenderImage> image;
    if (camera) {
        image = engine().service<engine::RenderSystem>().render_to_image(*camera, static_cast<int>(size.x),
                                                                         static_cast<int>(size.y));
    }
    // On failure `texture` and `made` stay as they were. The message is logged once, since
    // on_late_update may retry every frame.
    if (!image) {
        // The last portrait stays shown.
        if (!render_logged_) {
            engine::log(std::string("sc_avatar_creator: ") +
                        (camera ? "the camera could not be rendered (no window)" : "no camera set") +
                        "; no portrait");
            render_logged_ = true;
        }
        return false;
    }
    texture = engine::put_memory_picture(key_, std::move(*image));
    ++made;
    return true;
}

void sc_avatar_creator::CreateAvatar() {
    Portrait(main_camera.get());
}

void sc_avatar_creator::on_update() {
    if (engine().service<engine::Input>().key_pressed(engine::Key::Q)) {
        CreateAvatar();
    }
}

void sc_avatar_creator::on_late_update() {
    // What this object's camera draws this frame, read back as the next portrait.
    if (shot && Portrait(object().get_component<engine::Camera>())) {
        shot = false;
    }
}

void sc_avatar_creator::on_gui() {
    if (!texture.empty()) {
        engine::Gui& gui = engine().service<engine::Gui>();
        gui.set_color(engine::Color::white());
        gui.draw_texture({0, 0, kShownSize, kShownSize}, texture);
    }
}

void sc_avatar_creator::on_destroy() {
    engine::drop_memory_picture(key_);
}
