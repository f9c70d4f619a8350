// Paints the engine's recorded draw commands with OpenGL 3.3: pictures stretched,
// mirrored, nine-sliced and turned with their corners, plain rectangles, text
// through a glyph atlas, each clipped to its rectangle. Needs a current GL context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/desktop/fonts.h"
#include "engine/desktop/pictures.h"
#include "engine/gui.h"

namespace engine::desktop {

class GuiRenderer {
public:
    /// Pictures are read from `content_dir`; text is drawn with `fonts`.
    GuiRenderer(std::filesystem::path content_dir, std::shared_ptr<FontLibrary> fonts);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    /// False when the shaders did not build; nothing is drawn then.
    bool ok() const { return program_ != 0; }

    /// Clears a screen of `width` × `height` pixels and starts a frame.
    void begin_frame(int width, int height, Color clear);
    /// Paints one command over what is painted so far.
    void draw(const DrawCommand& command);
    /// A text cursor after the text of a text field's draw (its text, or its
    /// background when the field is empty), in `color`.
    void draw_caret(const DrawCommand& command, Color color);
    /// Sends what is still batched to the screen.
    void end_frame();
    /// The screen as drawn so far, rows from the top, opaque.
    Pixels read_pixels();

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct TextureEntry {
        std::uint32_t id = 0;
        int width = 0;
        int height = 0;
    };
    struct AtlasGlyph {
        float u0, v0, u1, v1;
        int width, height, left, top;
    };
    /// Maps a point of a command's own rectangle (pixels from its top-left) to the screen.
    struct Frame {
        Vec2 origin;
        Vec2 ex;
        Vec2 ey;
        float width;
        float height;
        Vec2 at(float x, float y) const { return origin + ex * x + ey * y; }
    };

    static Frame frame_of(const DrawCommand& c);
    const TextureEntry* texture(const std::string& path);
    const TextureEntry* memory_texture(const std::string& path);
    std::uint32_t upload(const Pixels& pixels, bool mipmaps);
    const AtlasGlyph* glyph(int face, char32_t code_point, int size, FontStyle style);
    void reset_atlas();
    void use(std::uint32_t texture, bool coverage, const Rect& clip);
    void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u0, float v0, float u1, float v1, const Color& c);
    void flush();
    void draw_picture(const DrawCommand& c);
    void draw_text(const DrawCommand& c);

    std::filesystem::path content_dir_;
    std::shared_ptr<FontLibrary> fonts_;
    FontTextMetrics metrics_;
    std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0, atlas_ = 0;
    int screen_location_ = -1, coverage_location_ = -1;
    int width_ = 1, height_ = 1;

    std::map<std::string, TextureEntry, std::less<>> textures_;  // id 0: no picture
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    int atlas_x_ = 0, atlas_y_ = 0, atlas_row_ = 0;

    std::vector<Vertex> batch_;
    std::uint32_t batch_texture_ = 0;
    bool batch_coverage_ = false;
    int scissor_[4] = {0, 0, 0, 0};
};

}  // namespace engine::desktop
