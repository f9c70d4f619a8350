// OpenGL painting of draw commands: one shader, batched quads, a glyph atlas.
#include "engine/desktop/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/memory_pictures.h"

namespace engine::desktop {

namespace {

// Turns GUI draw commands into textured triangles and paints them in order with one shader. draw()
// passes a command to draw_picture() or draw_text(), which work out its Frame, look up a texture
// or atlas glyph, state texture, coverage mode and clip through use(), and add corners with
// quad(). Quads gather in batch_ until one of those three changes; flush() then paints them in one
// GL call. begin_frame() has to come first, since flush() relies on its viewport, blending and
// screen size, and end_frame() or read_pixels() paints what is still batched. Textures and glyphs
// stay cached from frame to frame.
constexpr int kAtlasSize = 1024;
// Free texels to the right of and below each glyph, so that linear filtering at a glyph's edge
// does not reach into the next one. The fit tests in glyph() count them in.
constexpr int kAtlasPadding = 1;
/// Room between a text field's edge and its cursor when the field is empty.
constexpr float kEmptyCaretInset = 4;

// Maps pixels with y running down to clip space with y running up. On an 800 × 600 screen, (400,
// 150) becomes (0, 0.5).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Tints are unclamped (a GUI colour above 1 brightens); the result is clamped.
const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    vec4 c = u_coverage != 0 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
    o_color = clamp(c, 0.0, 1.0);
}
)";

// Returns 0 after logging the reason when the source does not compile, so the caller can test the
// handle. The caller owns the shader otherwise.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log(std::string("renderer: shader did not compile: ") + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The widget name's prefix decides in frame_of() whether the corners or the rectangle give the
// command its size.
bool is_canvas(const DrawCommand& c) {
    return c.widget.starts_with("canvas_");
}

// Zero counts as positive, so the result is always a usable direction.
float sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

/// Edges of a nine-slice along one axis: positions in the rectangle and texture
/// coordinates. Borders that do not fit shrink in proportion.
void slice(float length, float lo, float hi, float uv_start, float uv_span, float texture_size, float pos[4],
           float uv[4]) {
    // Only the positions shrink, while the texture coordinates keep the full borders. With length
    // 30, lo 20 and hi 40, k is 0.5 and the positions are 0, 10, 10, 30: the middle is empty and
    // draw_picture() skips it.
    const float room = lo + hi;
    const float k = room > length && room > 0 ? length / room : 1.0f;
    pos[0] = 0;
    pos[1] = lo * k;
    pos[2] = length - hi * k;
    pos[3] = length;
    // A negative span mirrors the picture, so the borders must step the same way. Start 1, span -1
    // and borders of 8 in a 32-texel texture give 1, 0.75, 0.25, 0.
    const float s = sign(uv_span);
    uv[0] = uv_start;
    uv[1] = uv_start + s * lo / texture_size;
    uv[2] = uv_start + uv_span - s * hi / texture_size;
    uv[3] = uv_start + uv_span;
}

}  // namespace

// Builds the shader program, the vertex layout, the white texture and the empty glyph atlas; a GL
// context must be current. If the shaders fail, program_ stays 0 and the drawing methods do
// nothing. Members are initialised in declaration order, so fonts_ must stay declared before
// metrics_, which takes the pointer by move.
GuiRenderer::GuiRenderer(std::filesystem::path content_dir, std::shared_ptr<FontLibrary> fonts)
    : content_dir_(std::move(content_dir)), fonts_(fonts), metrics_(std::move(fonts)) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) {
            log("renderer: shaders did not link");
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // GL ignores a zero handle here, so a failed compile needs no special case. A shader attached
    // to a live program is only marked, and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!program_) {
        return;
    }
    screen_location_ = glGetUniformLocation(program_, "u_screen");
    coverage_location_ = glGetUniformLocation(program_, "u_coverage");
    glUseProgram(program_);
    // The sampler stays on unit 0 for good, which is the unit flush() binds the batch's texture
    // to.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the buffer and layout set below it, so flush() only has to bind it
    // again. The offsets follow Vertex: two floats of position, two of texture coordinates, four
    // of colour. A change to that struct must be repeated here and in the shader's locations.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));

    // One opaque white texel lets plain rectangles and the caret use the picture path: the colour
    // times 1 is the colour itself.
    Pixels white(1, 1);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    white_ = upload(white, false);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel is enough, as the shader reads glyph coverage from red. No data is given;
    // glyph() fills in each spot before a quad refers to it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Deletes GL objects, so the context that made them must still be current.
GuiRenderer::~GuiRenderer() {
    for (auto& [path, t] : textures_) {
        if (t.id) {
            glDeleteTextures(1, &t.id);
        }
    }
    if (white_) {
        glDeleteTextures(1, &white_);
    }
    if (atlas_) {
        glDeleteTextures(1, &atlas_);
    }
    if (vbo_) {
        glDeleteBuffers(1, &vbo_);
    }
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
    }
    if (program_) {
        glDeleteProgram(program_);
    }
}

// ---- resources -------------------------------------------------------------------------

std::uint32_t GuiRenderer::upload(const Pixels& pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    // A mipmap filter needs the whole chain of levels, so it goes together with glGenerateMipmap()
    // below; without the levels the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return id;
}

// Looks in the cache first, then among memory pictures, the content directory and the built-in
// skin. Returns null when there is nothing to draw.
const GuiRenderer::TextureEntry* GuiRenderer::texture(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) {
        if (is_memory_picture(path)) {
            return memory_texture(path);
        }
        TextureEntry entry;
        std::optional<Pixels> pixels;
        // A file that is found but cannot be read does not fall back to the built-in skin picture;
        // that one is tried only when no file is found.
        if (auto file = find_picture(content_dir_, path)) {
            pixels = read_picture(*file);
            if (!pixels) {
                log("renderer: cannot read picture " + file->string());
            }
        } else if (!(pixels = builtin_skin_picture(path))) {
            log("renderer: no picture for texture \"" + path + "\"; it is not drawn");
        }
        if (pixels) {
            flush();
            entry = {upload(*pixels, true), pixels->width, pixels->height};
        }
        // Failures are stored as well, so a missing picture is searched for and logged once, not
        // on every frame.
        it = textures_.emplace(path, entry).first;
    }
    return it->second.id ? &it->second : nullptr;
}

const GuiRenderer::TextureEntry* GuiRenderer::memory_texture(const std::string& path) {
    // A new picture under a key replaces the key's old one here too.
    const std::string key = "memory:" + memory_picture_key(path) + "#";
    // The map is sorted, so all paths with this key prefix lie side by side from lower_bound() on.
    // The closing "#" keeps key "a" from also matching "ab".
    for (auto old = textures_.lower_bound(key); old != textures_.end() && old->first.starts_with(key);) {
        if (old->second.id) {
            // Batched quads may still refer to this texture, so they are painted before it is
            // deleted.
            flush();
            glDeleteTextures(1, &old->second.id);
        }
        old = textures_.erase(old);
    }
    TextureEntry entry;
    if (const RenderImage* image = find_memory_picture(path)) {
        Pixels pixels(image->width, image->height);
        pixels.rgba = image->rgba;
        flush();
        entry = {upload(pixels, false), pixels.width, pixels.height};
    }
    auto it = textures_.emplace(path, entry).first;
    return it->second.id ? &it->second : nullptr;
}

// Forgets where the glyphs are but leaves the texture's contents. Batched quads must be flushed
// before this, because later glyphs overwrite the same texels. It also invalidates the pointers
// glyph() has returned.
void GuiRenderer::reset_atlas() {
    glyphs_.clear();
    atlas_x_ = atlas_y_ = atlas_row_ = 0;
}

// Returns the glyph's place in the atlas, rasterizing it on first use, or null when it has nothing
// to paint. The pointer holds only until the next call, which may reset the atlas.
const GuiRenderer::AtlasGlyph* GuiRenderer::glyph(int face, char32_t code_point, int size, FontStyle style) {
    size = std::clamp(size, 1, kMaxFontSize);
    // Packs four values into one key: code point in bits 0 to 20, size from 21, style from 30,
    // face from 32. Keys stay distinct while size is below 512 and style below 4. Size 16 and code
    // point 65, with face and style 0, give 16 · 2097152 + 65 = 33554497.
    const std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) |
                              (static_cast<std::uint64_t>(style) << 30) |
                              (static_cast<std::uint64_t>(size) << 21) | code_point;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        return it->second.width > 0 ? &it->second : nullptr;
    }
    const GlyphBitmap bitmap = fonts_->rasterize(face, code_point, size, style);
    AtlasGlyph g{0, 0, 0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
    // Whatever passes this test fits into an empty atlas, so a single reset below is always
    // enough.
    if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width + kAtlasPadding <= kAtlasSize &&
        bitmap.height + kAtlasPadding <= kAtlasSize) {
        // Glyphs fill rows from left to right, each row as high as its tallest glyph. At x 1000 a
        // glyph 30 wide needs 1031 of 1024 texels, so it starts a new row.
        if (atlas_x_ + bitmap.width + kAtlasPadding > kAtlasSize) {
            atlas_x_ = 0;
            atlas_y_ += atlas_row_;
            atlas_row_ = 0;
        }
        if (atlas_y_ + bitmap.height + kAtlasPadding > kAtlasSize) {
            // Full: what is batched still needs the old glyphs, so draw it first.
            flush();
            reset_atlas();
        }
        glBindTexture(GL_TEXTURE_2D, atlas_);
        // Rows hold one byte per texel without gaps. With GL's default alignment of 4, a glyph 7
        // wide would be read in steps of 8 and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, atlas_x_, atlas_y_, bitmap.width, bitmap.height, GL_RED,
                        GL_UNSIGNED_BYTE, bitmap.alpha.data());
        constexpr float kInv = 1.0f / static_cast<float>(kAtlasSize);
        g.u0 = static_cast<float>(atlas_x_) * kInv;
        g.v0 = static_cast<float>(atlas_y_) * kInv;
        g.u1 = static_cast<float>(atlas_x_ + bitmap.width) * kInv;
        g.v1 = static_cast<float>(atlas_y_ + bitmap.height) * kInv;
        atlas_x_ += bitmap.width + kAtlasPadding;
        atlas_row_ = std::max(atlas_row_, bitmap.height + kAtlasPadding);
    } else {
        // Zero width marks the cached entry as empty, so later calls return null without
        // rasterizing again.
        g.width = 0;  // nothing to draw (a space) or too large for the atlas
    }
    it = glyphs_.emplace(key, g).first;
    return it->second.width > 0 ? &it->second : nullptr;
}

// ---- batching --------------------------------------------------------------------------

void GuiRenderer::use(std::uint32_t texture, bool coverage, const Rect& clip) {
    // Rounds the clip outward to whole pixels and turns it over, as GL's scissor counts from the
    // bottom. On a screen 100 high, a clip from y 10.5 to 30.5 covers 10 to 31 and becomes y 69,
    // height 21.
    const int x0 = static_cast<int>(std::floor(clip.x));
    const int y0 = static_cast<int>(std::floor(clip.y));
    const int x1 = static_cast<int>(std::ceil(clip.x_max()));
    const int y1 = static_cast<int>(std::ceil(clip.y_max()));
    const int scissor[4] = {x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    const bool same_clip = std::equal(scissor, scissor + 4, scissor_);
    if (!batch_.empty() && texture == batch_texture_ && coverage == batch_coverage_ && same_clip) {
        return;
    }
    // The waiting quads belong to the old texture, mode and scissor, so they must be painted
    // before any of these change.
    flush();
    if (!same_clip) {
        std::copy(scissor, scissor + 4, scissor_);
        glScissor(scissor_[0], scissor_[1], scissor_[2], scissor_[3]);
    }
    batch_texture_ = texture;
    batch_coverage_ = coverage;
}

// Takes the corners clockwise from the top left and adds two triangles sharing the diagonal from
// p0 to p2. Call use() first, since the quad is painted with whatever state the batch has.
void GuiRenderer::quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u0, float v0, float u1, float v1,
                       const Color& c) {
    const Vertex a{p0.x, p0.y, u0, v0, c.r, c.g, c.b, c.a};
    const Vertex b{p1.x, p1.y, u1, v0, c.r, c.g, c.b, c.a};
    const Vertex d{p2.x, p2.y, u1, v1, c.r, c.g, c.b, c.a};
    const Vertex e{p3.x, p3.y, u0, v1, c.r, c.g, c.b, c.a};
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

// Binds its own program, vertex array, buffer and texture, so other GL code may change those
// between batches. Blending, scissor and viewport are taken as they stand.
void GuiRenderer::flush() {
    if (batch_.empty() || !program_) {
        batch_.clear();
        return;
    }
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_texture_);
    glUniform1i(coverage_location_, batch_coverage_ ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

// ---- frames ----------------------------------------------------------------------------

void GuiRenderer::begin_frame(int width, int height, Color clear) {
    // At least one pixel each way, because the vertex shader divides by the screen size.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    glViewport(0, 0, width_, height_);
    // The scissor also limits glClear(), so it is off until the whole screen has been cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha builds up as coverage. Painting 0.5
    // over an opaque pixel keeps 0.5 + 0.5 = 1; the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    // use() never computes a negative width, so the first quad of a frame cannot match this and
    // sets the real scissor.
    std::fill(scissor_, scissor_ + 4, -1);
    if (program_) {
        glUseProgram(program_);
        glUniform2f(screen_location_, static_cast<float>(width_), static_cast<float>(height_));
    }
    batch_.clear();
}

// Paints the last batch, which the next begin_frame() would otherwise throw away.
void GuiRenderer::end_frame() {
    flush();
}

// Paints the pending batch first so the picture includes it, then reads the framebuffer bound for
// reading. The result starts at the top row and is fully opaque.
Pixels GuiRenderer::read_pixels() {
    flush();
    Pixels out(width_, height_);
    std::vector<std::uint8_t> rows(out.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {  // GL rows run from the bottom
        std::copy_n(rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride, out.at(0, y));
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    return out;
}

// Gives the command's origin, its axes and its size in local units. A rectangle 100 wide whose
// corners lie 200 apart gets width 200 and an axis of length 1 on a canvas, but width 100 and an
// axis of length 2 otherwise, which doubles its text too. A side of zero length keeps the default
// axis and avoids a division by zero.
GuiRenderer::Frame GuiRenderer::frame_of(const DrawCommand& c) {
    const Vec2 top = c.corners[1] - c.corners[0];
    const Vec2 side = c.corners[3] - c.corners[0];
    Frame f{c.corners[0], {1, 0}, {0, 1}, c.rect.width, c.rect.height};
    if (is_canvas(c)) {
        // Canvas rectangles come as their screen corners with the text already
        // sized in screen pixels: the frame is the corners' own, unscaled.
        f.width = glm::length(top);
        f.height = glm::length(side);
        if (f.width > 0) {
            f.ex = top / f.width;
        }
        if (f.height > 0) {
            f.ey = side / f.height;
        }
    } else {
        // A GUI rectangle is turned and scaled by the GUI matrix, text with it.
        if (c.rect.width > 0) {
            f.ex = top / c.rect.width;
        }
        if (c.rect.height > 0) {
            f.ey = side / c.rect.height;
        }
    }
    return f;
}

void GuiRenderer::draw(const DrawCommand& command) {
    if (!program_ || command.clip.width <= 0 || command.clip.height <= 0) {
        return;
    }
    if (command.kind == DrawKind::Texture) {
        draw_picture(command);
    } else {
        draw_text(command);
    }
}

void GuiRenderer::draw_picture(const DrawCommand& c) {
    const Frame f = frame_of(c);
    if (f.width <= 0 || f.height <= 0) {
        return;
    }
    std::uint32_t id = white_;
    float tw = 1;
    float th = 1;
    if (!c.texture.empty()) {
        // A command without a texture paints a plain rectangle, but one whose texture cannot be
        // had paints nothing.
        const TextureEntry* t = texture(c.texture.path);
        if (!t) {
            return;
        }
        id = t->id;
        tw = static_cast<float>(t->width);
        th = static_cast<float>(t->height);
    }
    use(id, false, c.clip);
    const RectOffset& b = c.border;
    // Slicing needs a texture, since its size turns the borders into texture coordinates. One
    // nonzero border is enough.
    const bool sliced = !c.texture.empty() && (b.left | b.right | b.top | b.bottom) != 0;
    float xs[4], us[4], ys[4], vs[4];
    if (sliced) {
        slice(f.width, static_cast<float>(b.left), static_cast<float>(b.right), c.uv.x, c.uv.width, tw, xs,
              us);
        slice(f.height, static_cast<float>(b.top), static_cast<float>(b.bottom), c.uv.y, c.uv.height, th, ys,
              vs);
    }
    const int cells = sliced ? 3 : 1;
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            float x0 = 0, x1 = f.width, y0 = 0, y1 = f.height;
            float u0 = c.uv.x, u1 = c.uv.x + c.uv.width, v0 = c.uv.y, v1 = c.uv.y + c.uv.height;
            if (sliced) {
                x0 = xs[col], x1 = xs[col + 1], u0 = us[col], u1 = us[col + 1];
                y0 = ys[row], y1 = ys[row + 1], v0 = vs[row], v1 = vs[row + 1];
                // Cells without area occur where a border is zero or the borders have used up the
                // whole side.
                if (x1 <= x0 || y1 <= y0) {
                    continue;
                }
            }
            quad(f.at(x0, y0), f.at(x1, y0), f.at(x1, y1), f.at(x0, y1), u0, v0, u1, v1, c.color);
        }
    }
}

namespace {

/// Where the lines of a text command go in its rectangle.
struct TextBlock {
    std::vector<LineRange> ranges;
    std::vector<LaidOutLine> lines;
    std::vector<float> left;  ///< each line's left edge
    float top = 0;            ///< top of the first line
    float line_height = 0;
    float ascender = 0;
};

TextBlock place_text(const DrawCommand& c, float width, float height, FontLibrary& fonts,
                     const TextMetrics& metrics, bool snap) {
    TextBlock b;
    const int size = std::clamp(c.font_size, 1, kMaxFontSize);
    b.ranges = wrap_ranges(c.text, c.word_wrap ? width : 0, metrics, c.font, size, c.font_style);
    b.line_height = fonts.line_height(c.font, size);
    b.ascender = fonts.ascender(c.font, size);
    const float total = b.line_height * static_cast<float>(b.ranges.size());
    // Alignment counts three columns per row from the top left: 5 gives column 2 and row 1, so
    // right-aligned and vertically centred.
    const int column = static_cast<int>(c.alignment) % 3;
    const int row = static_cast<int>(c.alignment) / 3;
    // Text higher than the rectangle is not held back: centred, 120 in a height of 100 starts at
    // -10 and sticks out equally at both ends.
    b.top = row == 0 ? 0 : row == 1 ? (height - total) * 0.5f : height - total;
    if (snap) {
        b.top = std::round(b.top);
    }
    for (const LineRange& r : b.ranges) {
        LaidOutLine line = lay_out_line(std::string_view(c.text).substr(r.begin, r.end - r.begin), fonts,
                                        c.font, size, c.font_style);
        float x = column == 0 ? 0 : column == 1 ? (width - line.width) * 0.5f : width - line.width;
        b.left.push_back(snap ? std::round(x) : x);
        b.lines.push_back(std::move(line));
    }
    return b;
}

/// True when the frame is an unturned, unscaled rectangle, so glyphs can sit on whole pixels.
bool pixel_aligned(Vec2 ex, Vec2 ey) {
    return std::abs(ex.x - 1) < 1e-4f && std::abs(ex.y) < 1e-4f && std::abs(ey.x) < 1e-4f &&
           std::abs(ey.y - 1) < 1e-4f;
}

}  // namespace

void GuiRenderer::draw_text(const DrawCommand& c) {
    if (c.text.empty() || fonts_->face_count() == 0) {
        return;
    }
    Frame f = frame_of(c);
    const bool snap = pixel_aligned(f.ex, f.ey);
    if (snap) {
        f.origin = {std::round(f.origin.x), std::round(f.origin.y)};
    }
    const TextBlock block = place_text(c, f.width, f.height, *fonts_, metrics_, snap);

    // Colour of every byte of the text, from its runs.
    std::vector<Color> colors(c.text.size(), c.color);
    // Runs are laid end to end over the text's bytes. Bytes after the last run keep the command's
    // colour, and run text beyond the end is ignored.
    std::size_t at = 0;
    for (const TextRun& run : c.runs) {
        for (std::size_t i = 0; i < run.text.size() && at < colors.size(); ++i) {
            colors[at++] = run.color;
        }
    }
    const int size = std::clamp(c.font_size, 1, kMaxFontSize);
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const float baseline = block.top + block.line_height * static_cast<float>(l) + block.ascender;
        const float left = block.left[l];
        for (const PlacedGlyph& g : block.lines[l].glyphs) {
            const AtlasGlyph* a = glyph(g.face, g.code_point, size, c.font_style);
            if (!a) {
                continue;
            }
            use(atlas_, true, c.clip);
            const float x0 = left + g.x + static_cast<float>(a->left);
            // The bitmap's top is its height above the baseline, while y runs down, hence the
            // subtraction.
            const float y0 = baseline - static_cast<float>(a->top);
            const float x1 = x0 + static_cast<float>(a->width);
            const float y1 = y0 + static_cast<float>(a->height);
            // The glyph's byte counts from its line's start, the colours from the text's start.
            // Byte 2 of a line that begins at 6 takes colour 8.
            const std::size_t byte = block.ranges[l].begin + g.byte;
            const Color& color = byte < colors.size() ? colors[byte] : c.color;
            quad(f.at(x0, y0), f.at(x1, y0), f.at(x1, y1), f.at(x0, y1), a->u0, a->v0, a->u1, a->v1, color);
        }
    }
}

// Paints a bar one unit wide after the text's last line, or near the left edge of an empty field.
// It does not pass through draw(), so it makes the same checks itself.
void GuiRenderer::draw_caret(const DrawCommand& c, Color color) {
    if (!program_ || c.clip.width <= 0 || c.clip.height <= 0) {
        return;
    }
    Frame f = frame_of(c);
    const bool snap = pixel_aligned(f.ex, f.ey);
    if (snap) {
        f.origin = {std::round(f.origin.x), std::round(f.origin.y)};
    }
    float x = kEmptyCaretInset;
    float top = 0;
    float height = 0;
    if (c.kind == DrawKind::Text && !c.text.empty() && fonts_->face_count() > 0) {
        // Lays the text out just as draw_text() does, with the same snapping, so the caret meets
        // the painted glyphs.
        const TextBlock block = place_text(c, f.width, f.height, *fonts_, metrics_, snap);
        const std::size_t last = block.lines.size() - 1;
        x = block.left[last] + block.lines[last].width + 1;
        top = block.top + block.line_height * static_cast<float>(last);
        height = block.line_height;
    } else {
        // One default line high, but kept inside the inset. A field 30 high with a line height of
        // 18 gets min(22, 18) = 18 from y 6; at height 8 nothing is left and no caret is painted.
        height = std::min(f.height - 2 * kEmptyCaretInset, fonts_->face_count() > 0
                                                               ? fonts_->line_height({}, kDefaultFontSize)
                                                               : static_cast<float>(kDefaultFontSize));
        top = std::round((f.height - height) * 0.5f);
    }
    if (height <= 0) {
        return;
    }
    use(white_, false, c.clip);
    quad(f.at(x, top), f.at(x + 1, top), f.at(x + 1, top + height), f.at(x, top + height), 0, 0, 1, 1, color);
}

}  // namespace engine::desktop
