// OpenGL drawing of the 3D world: one lit and fogged program for surfaces and one
// for the sky.
#include "engine/desktop/render3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"

namespace engine::desktop {

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
/// Meshes not drawn for this many frames give their GPU buffers back.
constexpr std::int64_t kMeshKeepFrames = 300;
/// Water modes of the surface program.
constexpr int kWaterSimple = 1, kWaterReflective = 2, kWaterRefractive = 3;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = mat3(transpose(inverse(u_model))) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_view_proj * w;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform int u_use_tex;
uniform vec2 u_uv_offset;
uniform vec2 u_uv_scale;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform int u_unlit;
uniform int u_fog;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform int u_vertex_color;
uniform int u_terrain;
uniform sampler2D u_layer0;
uniform sampler2D u_layer1;
uniform sampler2D u_layer2;
uniform sampler2D u_layer3;
uniform vec4 u_layer_color[4];
uniform float u_layer_tile[4];
uniform int u_layer_use[4];
uniform int u_water;
uniform vec3 u_sky_color;
uniform vec3 u_camera_pos;
uniform float u_time;
out vec4 o_color;
vec4 layer(int i, sampler2D s) {
    vec4 c = u_layer_color[i];
    if (u_layer_use[i] == 1) {
        c *= texture(s, v_uv / max(u_layer_tile[i], 0.001));
    }
    return c;
}
void main() {
    vec4 base = u_color;
    if (u_terrain == 1) {
        base *= layer(0, u_layer0) * v_color.r + layer(1, u_layer1) * v_color.g +
                layer(2, u_layer2) * v_color.b + layer(3, u_layer3) * v_color.a;
        base.a = u_color.a;
    } else {
        if (u_use_tex == 1) {
            base *= texture(u_tex, v_uv * u_uv_scale + u_uv_offset);
        }
        if (u_vertex_color == 1) {
            base *= v_color;
        }
    }
    vec3 n = normalize(v_normal);
    if (u_water > 0) {
        n = normalize(vec3(sin(v_world.x * 0.7 + u_time) * 0.05, 1.0, cos(v_world.z * 0.9 + u_time * 1.3) * 0.05));
    }
    vec3 rgb = base.rgb;
    if (u_unlit == 0) {
        rgb = base.rgb * (u_ambient + u_light_color * max(dot(n, -u_light_dir), 0.0));
    }
    float alpha = base.a;
    if (u_water >= 2) {
        vec3 v = normalize(u_camera_pos - v_world);
        float fresnel = 0.2 + 0.8 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
        rgb = mix(rgb, u_sky_color, fresnel);
        vec3 h = normalize(v - u_light_dir);
        rgb += u_light_color * pow(max(dot(n, h), 0.0), 64.0) * 0.5;
    }
    if (u_water == 3) {
        alpha = 0.6;
    }
    if (u_fog == 1) {
        float d = length(v_world - u_camera_pos);
        float t = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.0001), 0.0, 1.0);
        rgb = mix(rgb, u_fog_color, t);
    }
    o_color = vec4(rgb, alpha);
}
)";

const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    vec4 p = u_view_proj * vec4(a_pos, 1.0);
    gl_Position = p.xyww;
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_a;
uniform sampler2D u_b;
uniform ivec2 u_use;
uniform float u_blend;
uniform vec4 u_tint;
out vec4 o_color;
void main() {
    vec4 a = u_use.x == 1 ? texture(u_a, v_uv) : vec4(1.0);
    vec4 b = u_use.y == 1 ? texture(u_b, v_uv) : a;
    if (u_use.x == 0) {
        a = b;
    }
    o_color = vec4((mix(a, b, u_blend) * u_tint).rgb, 1.0);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log(std::string("world renderer: shader did not compile: ") + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vertex, const char* fragment) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint p = 0;
    if (vs && fs) {
        p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            log("world renderer: shaders did not link");
            glDeleteProgram(p);
            p = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return p;
}

/// The sky cube seen from inside, faces +x, -x, +y, -y, +z, -z, each mapped with
/// the picture's top upwards (the poles with +z at the top of the picture).
Mesh sky_cube() {
    Mesh m;
    struct Face {
        Vec3 center, right, up;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        const Vec3 at[4] = {f.center - f.right - f.up, f.center - f.right + f.up, f.center + f.right + f.up,
                            f.center + f.right - f.up};
        for (int i = 0; i < 4; ++i) {
            m.positions.push_back(at[i]);
            m.normals.push_back(-f.center);
            m.uvs.push_back(uv[i]);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

}  // namespace

WorldRenderer::WorldRenderer(Engine& engine, std::filesystem::path content_dir)
    : engine_(engine), content_dir_(std::move(content_dir)) {
    program_ = link(kVertex, kFragment);
    sky_program_ = link(kSkyVertex, kSkyFragment);
    if (program_) {
        auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
        u_ = {at("u_model"),     at("u_view_proj"),   at("u_camera_pos"),  at("u_color"),
              at("u_tex"),       at("u_use_tex"),     at("u_uv_offset"),   at("u_uv_scale"),
              at("u_light_dir"), at("u_light_color"), at("u_ambient"),     at("u_unlit"),
              at("u_fog"),       at("u_fog_color"),   at("u_fog_range"),   at("u_vertex_color"),
              at("u_terrain"),   at("u_layer0"),      at("u_layer_color"), at("u_layer_tile"),
              at("u_layer_use"), at("u_water"),       at("u_sky_color"),   at("u_time")};
        glUseProgram(program_);
        glUniform1i(u_.tex, 0);
        for (int i = 0; i < 4; ++i) {
            const std::string name = "u_layer" + std::to_string(i);
            glUniform1i(glGetUniformLocation(program_, name.c_str()), 1 + i);
        }
    }
    if (sky_program_) {
        sky_view_proj_ = glGetUniformLocation(sky_program_, "u_view_proj");
        sky_a_ = glGetUniformLocation(sky_program_, "u_a");
        sky_b_ = glGetUniformLocation(sky_program_, "u_b");
        sky_blend_ = glGetUniformLocation(sky_program_, "u_blend");
        sky_tint_ = glGetUniformLocation(sky_program_, "u_tint");
        sky_use_ = glGetUniformLocation(sky_program_, "u_use");
        glUseProgram(sky_program_);
        glUniform1i(sky_a_, 0);
        glUniform1i(sky_b_, 1);
    }
    glUseProgram(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    upload(sky_cube(), sky_box_);
    if (!ok()) {
        log("world renderer: the 3D shaders did not build; the world is not drawn");
    }
}

WorldRenderer::~WorldRenderer() {
    auto free = [](GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
    };
    for (auto& [mesh, gpu] : meshes_) {
        free(gpu);
    }
    free(sky_box_);
    free(stream_);
    free(quad_);
    for (auto& [path, id] : textures_) {
        if (id) {
            glDeleteTextures(1, &id);
        }
    }
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
    glDeleteProgram(sky_program_);
}

// ---- resources -------------------------------------------------------------------------

void WorldRenderer::upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[i]);
        }
    }
    std::vector<float> data;
    data.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices) {
        if (i < mesh.positions.size()) {
            indices.push_back(i);  // a broken index is dropped rather than read past the buffer
        }
    }
    indices.resize(indices.size() - indices.size() % 3);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    gpu.index_count = static_cast<int>(indices.size());
    gpu.version = mesh.version();
}

WorldRenderer::GpuMesh& WorldRenderer::cached(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    if (gpu.version != mesh.version()) {
        upload(mesh, gpu);
    }
    gpu.used = draws_;
    return gpu;
}

std::uint32_t WorldRenderer::texture(const Texture& t) {
    if (t.empty()) {
        return 0;
    }
    auto it = textures_.find(t.path);
    if (it != textures_.end()) {
        return it->second;
    }
    std::uint32_t id = 0;
    const auto file = find_picture(content_dir_, t.path);
    const auto pixels = file ? read_picture(*file) : std::nullopt;
    if (pixels && pixels->width > 0 && pixels->height > 0) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels->rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        log("world renderer: no picture \"" + t.path + "\"");
    }
    textures_.emplace(t.path, id);
    return id;
}

// ---- frames ----------------------------------------------------------------------------

void WorldRenderer::draw(int width, int height) {
    labels_.clear();
    const RenderSystem* rs = engine_.find_service<RenderSystem>();
    if (!ok() || !rs) {
        return;
    }
    ++draws_;
    for (const CameraDraw& d : rs->frame().cameras) {
        const Camera* c = d.camera.get();
        if (c) {
            draw_camera(d, c->pixel_rect(), height, true);
        }
    }
    std::erase_if(meshes_, [this](auto& entry) {
        if (draws_ - entry.second.used <= kMeshKeepFrames) {
            return false;
        }
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ebo);
        return true;
    });
    restore_gui_state(width, height);
}

void WorldRenderer::restore_gui_state(int width, int height) {
    glBindVertexArray(0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::draw_camera(const CameraDraw& draw, Rect viewport, int screen_height, bool with_labels) {
    const Camera* camera = draw.camera.get();
    const RenderSystem& rs = engine_.service<RenderSystem>();
    const RenderSettings& s = rs.settings;
    const GLint x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
    const GLsizei w = std::max(1, static_cast<GLsizei>(viewport.width));
    const GLsizei h = std::max(1, static_cast<GLsizei>(viewport.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(s.background.r, s.background.g, s.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    const Mat4 view = camera->world_to_camera_matrix();
    const Mat4 proj = camera->projection_matrix();
    view_proj_ = proj * view;
    eye_ = camera->transform().position();
    if (!s.skybox.empty()) {
        draw_sky(*camera, proj * Mat4(glm::mat3(view)));
    }

    glUseProgram(program_);
    glUniformMatrix4fv(u_.view_proj, 1, GL_FALSE, &view_proj_[0][0]);
    glUniform3f(u_.camera_pos, eye_.x, eye_.y, eye_.z);
    const Light* sun = Light::sun(engine_);
    const Vec3 dir = sun ? glm::normalize(sun->direction()) : Vec3(0, -1, 0);
    const Color lc = sun ? sun->color * sun->intensity : Color{0, 0, 0, 1};
    glUniform3f(u_.light_dir, dir.x, dir.y, dir.z);
    glUniform3f(u_.light_color, lc.r, lc.g, lc.b);
    glUniform3f(u_.ambient, s.ambient_light.r, s.ambient_light.g, s.ambient_light.b);
    glUniform1i(u_.fog, s.fog ? 1 : 0);
    glUniform3f(u_.fog_color, s.fog_color.r, s.fog_color.g, s.fog_color.b);
    glUniform2f(u_.fog_range, s.fog_start_distance, s.fog_end_distance);
    glUniform1f(u_.time, engine_.time().time);
    // Water reflects the sky: its colour seen level with the horizon.
    const Color sky = s.skybox.empty() ? s.background : s.fog ? s.fog_color : s.skybox.tint;
    glUniform3f(u_.sky_color, sky.r, sky.g, sky.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    std::vector<const Renderer*> blended;
    for (const Handle<Renderer>& hr : draw.renderers) {
        const Renderer* r = hr.get();
        if (!r) {
            continue;
        }
        const MaterialRef m = r->shared_material();
        if (m && m->transparent) {
            blended.push_back(r);
        } else {
            draw_renderer(*r);
        }
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Handle<Water>& hw : draw.waters) {
        if (const Water* wtr = hw.get()) {
            draw_water(*wtr);
        }
    }
    glDepthMask(GL_FALSE);
    std::sort(blended.begin(), blended.end(), [this](const Renderer* a, const Renderer* b) {
        return glm::length(a->world_bounds().center() - eye_) >
               glm::length(b->world_bounds().center() - eye_);
    });
    for (const Renderer* r : blended) {
        draw_renderer(*r);
    }
    for (const Handle<ParticleSystem>& hp : draw.particles) {
        if (const ParticleSystem* p = hp.get()) {
            draw_particles(*p, *camera);
        }
    }
    glDepthMask(GL_TRUE);
    if (with_labels) {
        for (const Handle<TextMesh>& ht : draw.texts) {
            if (const TextMesh* t = ht.get()) {
                add_label(*t, *camera, viewport, screen_height);
            }
        }
    }
}

void WorldRenderer::draw_sky(const Camera& camera, const Mat4& view_proj) {
    (void)camera;
    const Skybox& sky = engine_.service<RenderSystem>().settings.skybox;
    glUseProgram(sky_program_);
    glUniformMatrix4fv(sky_view_proj_, 1, GL_FALSE, &view_proj[0][0]);
    glUniform1f(sky_blend_, std::clamp(sky.blend, 0.0f, 1.0f));
    glUniform4f(sky_tint_, sky.tint.r, sky.tint.g, sky.tint.b, 1);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(sky_box_.vao);
    for (int face = 0; face < 6; ++face) {
        const std::uint32_t a = texture(sky.first[face]);
        const std::uint32_t b = texture(sky.second[face]);
        glUniform2i(sky_use_, a ? 1 : 0, b ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, a ? a : white_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b ? b : white_);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(face * 6 * sizeof(GLuint)));
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

void WorldRenderer::set_material(const Material* m) {
    const Color c = m ? m->color : Color::white();
    glUniform4f(u_.color, c.r, c.g, c.b, c.a);
    const std::uint32_t tex = m ? texture(m->main_texture) : 0;
    glUniform1i(u_.use_tex, tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
    const Vec2 off = m ? m->texture_offset : Vec2(0);
    const Vec2 scale = m ? m->texture_scale : Vec2(1);
    glUniform2f(u_.uv_offset, off.x, off.y);
    glUniform2f(u_.uv_scale, scale.x, scale.y);
    glUniform1i(u_.unlit, 0);
    glUniform1i(u_.vertex_color, 1);
    glUniform1i(u_.terrain, 0);
    glUniform1i(u_.water, 0);
}

void WorldRenderer::draw_mesh(const Mesh& mesh, const Mat4& model, GpuMesh& gpu) {
    (void)mesh;
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, &model[0][0]);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
}

void WorldRenderer::draw_renderer(const Renderer& r) {
    const MaterialRef m = r.shared_material();
    set_material(m.get());
    if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        // Posed on the CPU into one stream buffer, reused for every skinned mesh.
        const Mesh posed = skinned->posed_mesh();
        upload(posed, stream_);
        draw_mesh(posed, Mat4(1.0f), stream_);
        return;
    }
    if (const auto* terrain = dynamic_cast<const Terrain*>(&r)) {
        glUniform1i(u_.terrain, 1);
        Vec4 colors[4];
        float tiles[4] = {10, 10, 10, 10};
        int use[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            const Terrain::Layer* l =
                i < static_cast<int>(terrain->layers.size()) ? &terrain->layers[i] : nullptr;
            colors[i] = l ? Vec4(l->color.r, l->color.g, l->color.b, l->color.a) : Vec4(1);
            tiles[i] = l ? l->tile : 10;
            const std::uint32_t t = l ? texture(l->texture) : 0;
            use[i] = t ? 1 : 0;
            glActiveTexture(GL_TEXTURE1 + i);
            glBindTexture(GL_TEXTURE_2D, t ? t : white_);
        }
        glActiveTexture(GL_TEXTURE0);
        glUniform4fv(u_.layer_color, 4, &colors[0][0]);
        glUniform1fv(u_.layer_tile, 4, tiles);
        glUniform1iv(u_.layer_use, 4, use);
        const Mesh& ground = terrain->ground_mesh();
        draw_mesh(ground, glm::translate(Mat4(1.0f), terrain->transform().position()), cached(ground));
        return;
    }
    const Mesh* mesh = r.draw_mesh();
    if (!mesh) {
        return;
    }
    GpuMesh& gpu = cached(*mesh);
    const Mat4 world = r.transform().local_to_world();
    if (const auto* inst = dynamic_cast<const InstancedMesh*>(&r)) {
        for (const Mat4& i : inst->instances) {
            draw_mesh(*mesh, world * i, gpu);
        }
        return;
    }
    draw_mesh(*mesh, world, gpu);
}

void WorldRenderer::draw_water(const Water& w) {
    set_material(nullptr);
    glUniform4f(u_.color, w.color.r, w.color.g, w.color.b, 1);
    const int mode = w.quality == WaterQuality::Simple       ? kWaterSimple
                     : w.quality == WaterQuality::Reflective ? kWaterReflective
                                                             : kWaterRefractive;
    glUniform1i(u_.water, mode);
    if (mode == kWaterRefractive) {
        glDepthMask(GL_FALSE);  // what lies below stays visible through it
    }
    if (!quad_.vao) {
        upload(*make_plane({1, 1}, 1), quad_);
    }
    const Mat4 model = w.transform().local_to_world() * glm::scale(Mat4(1.0f), Vec3(w.size.x, 1, w.size.y));
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, &model[0][0]);
    glBindVertexArray(quad_.vao);
    glDrawElements(GL_TRIANGLES, quad_.index_count, GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
}

void WorldRenderer::draw_particles(const ParticleSystem& p, const Camera& camera) {
    if (p.particles().empty()) {
        return;
    }
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    const Mat4 space = p.world_space ? Mat4(1.0f) : p.transform().local_to_world();
    Mesh quads;
    for (const Particle& q : p.particles()) {
        const float fade = q.lifetime > 0 ? 1 - q.age / q.lifetime : 1;
        Color c = q.color;
        c.a *= std::clamp(fade * 2, 0.0f, 1.0f);
        const Vec3 at = Vec3(space * Vec4(q.position, 1));
        const Vec3 r = right * q.size * 0.5f;
        const Vec3 u = up * q.size * 0.5f;
        const auto base = static_cast<std::uint32_t>(quads.positions.size());
        for (Vec3 corner : {at - r - u, at - r + u, at + r + u, at + r - u}) {
            quads.positions.push_back(corner);
            quads.colors.push_back(c);
        }
        quads.indices.insert(quads.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    set_material(nullptr);
    glUniform1i(u_.unlit, 1);
    upload(quads, stream_);
    draw_mesh(quads, Mat4(1.0f), stream_);
}

void WorldRenderer::add_label(const TextMesh& t, const Camera& camera, Rect viewport, int screen_height) {
    const Vec3 s = camera.world_to_screen_point(t.transform().position());
    if (s.z <= camera.near_clip_plane || !viewport.contains({s.x, s.y})) {
        return;
    }
    float size = static_cast<float>(t.font_size);
    if (t.scale_with_distance && s.z > 0) {
        size *= t.reference_distance / s.z;
    }
    const int px = std::clamp(static_cast<int>(std::lround(size)), 4, 256);
    DrawCommand d;
    d.kind = DrawKind::Text;
    const float w = static_cast<float>(px) * std::max<std::size_t>(1, t.text.size()) + 8;
    const float h = static_cast<float>(px) * 1.6f;
    d.rect = {s.x - w * 0.5f, static_cast<float>(screen_height) - s.y - h * 0.5f, w, h};
    d.corners = {Vec2(d.rect.x, d.rect.y), Vec2(d.rect.x_max(), d.rect.y),
                 Vec2(d.rect.x_max(), d.rect.y_max()), Vec2(d.rect.x, d.rect.y_max())};
    d.clip = {viewport.x, static_cast<float>(screen_height) - viewport.y_max(), viewport.width,
              viewport.height};
    d.color = t.color;
    d.text = t.text;
    d.runs = {{t.text, t.color}};
    d.font_size = px;
    d.alignment = TextAnchor::MiddleCenter;
    d.widget = "text_mesh";
    labels_.push_back(std::move(d));
}

std::optional<RenderImage> WorldRenderer::render_offscreen(const CameraDraw& draw) {
    const Camera* camera = draw.camera.get();
    const int w = static_cast<int>(draw.target_size.x);
    const int h = static_cast<int>(draw.target_size.y);
    if (!ok() || !camera || w <= 0 || h <= 0) {
        return std::nullopt;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    std::optional<RenderImage> out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        ++draws_;
        draw_camera(draw, {0, 0, static_cast<float>(w), static_cast<float>(h)}, h, false);
        RenderImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        // GL rows run from the bottom; pictures from the top.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h / 2; ++y) {
            std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
        }
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) {
            img.rgba[i] = 255;
        }
        out = std::move(img);
    } else {
        log("world renderer: the off-screen target is not complete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

}  // namespace engine::desktop
