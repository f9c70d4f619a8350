// OpenGL drawing of the 3D world: one lit, fogged and shadowed program for
// surfaces, one for the sky, a depth-only one for the shadow map, and three small
// full-screen programs for bloom.
#include "engine/desktop/render3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <typeinfo>

#include "engine/desktop/fonts.h"
#include "engine/desktop/renderer.h"
#include "engine/log.h"

namespace engine::desktop {

namespace {

// Draws the cameras that RenderSystem lists, each as a chain of passes: shadow map, water
// pictures, the scene, then bloom when it is on. The passes share draw_scene and draw_opaque,
// while slots_ tells the mesh calls which program's uniforms to write. Meshes, posed copies,
// instance buffers and pictures are cached on the GPU, and draws_ stamps their last use for
// evict_unused. Text labels are collected during a camera's drawing; render_offscreen paints its
// own, and draw leaves them in labels_. An OpenGL context must be current from construction to
// destruction.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
/// Meshes not drawn for this many frames give their GPU buffers back.
constexpr std::int64_t kMeshKeepFrames = 300;
/// Posed copies of skinned meshes go sooner: a crowd changing its level of
/// detail would otherwise hold one per soldier.
constexpr std::int64_t kPosedKeepFrames = 30;
/// Water modes of the surface program.
constexpr int kWaterSimple = 1, kWaterReflective = 2, kWaterRefractive = 3;
/// Texture units: 0 main picture, 1-4 terrain layers, then these.
constexpr int kShadowUnit = 5, kReflectionUnit = 6, kRefractionUnit = 7, kAlphaUnit = 8;
/// Material properties the surface program reads beside the main colour and picture.
constexpr const char* kSpecularProperty = "_SpecColor";
constexpr const char* kAlphaProperty = "_AlphaTex";
constexpr int kShadowMapSize = 2048;
constexpr GLuint kInstanceAttribute = 4;  // four vec4 columns from here
/// Fewer alike renderers than this are drawn one by one.
constexpr std::size_t kMinBatch = 4;

// In the instanced branch a column of length 2 has dot 4, so that part of the normal is scaled by
// 2/4 = 1/2, as the inverse transpose would do. The clip distance is measured on the world
// position and cuts what is negative, but only while GL_CLIP_DISTANCE0 is enabled. v_light stays
// undivided, as the fragment shader divides by w itself.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_instance;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform int u_instanced;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec4 u_clip_plane;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_light;
void main() {
    mat4 model = u_model;
    if (u_instanced == 1) {
        // For turned and scaled (unsheared) instances the inverse transpose is the
        // matrix over each axis's squared scale: no inverse per vertex.
        model = u_model * a_instance;
        mat3 m = mat3(model);
        v_normal = m * (a_normal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    } else {
        v_normal = u_normal_matrix * a_normal;
    }
    vec4 w = model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_uv = a_uv;
    v_color = a_color;
    v_light = u_light_view_proj * w;
    gl_ClipDistance[0] = dot(w, u_clip_plane);
    gl_Position = u_view_proj * w;
}
)";

// The vertex colour has two roles: a tint on ordinary meshes, and the weights of the four layers
// on terrain, where picture, tint and mask are skipped. sunlit() gives full light outside the
// shadow map, so distant ground is not darkened. Seen from straight above, water mirrors about
// 0.25 of the light, and at a grazing angle nearly all of it. Fog grows linearly: with a range of
// 10 to 50, a point 30 away is half fogged.
const char* kFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_light;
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
uniform sampler2D u_reflection;
uniform sampler2D u_refraction;
uniform vec4 u_viewport;
uniform vec3 u_camera_pos;
uniform float u_time;
uniform sampler2DShadow u_shadow_map;
uniform int u_shadows;
uniform float u_shadow_bias;
uniform vec3 u_specular;
uniform sampler2D u_alpha_tex;
uniform int u_use_alpha;
uniform vec2 u_alpha_offset;
uniform int u_cutout;
out vec4 o_color;
vec4 layer(int i, sampler2D s) {
    vec4 c = u_layer_color[i];
    if (u_layer_use[i] == 1) {
        c *= texture(s, v_uv / max(u_layer_tile[i], 0.001));
    }
    return c;
}
float sunlit() {
    if (u_shadows == 0) {
        return 1.0;
    }
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    return texture(u_shadow_map, vec3(p.xy, p.z - u_shadow_bias));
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
        if (u_use_alpha == 1) {
            // Grey pictures mask by their red, pictures with alpha by that.
            vec4 mask = texture(u_alpha_tex, v_uv + u_alpha_offset);
            base.a *= mask.r * mask.a;
            if (u_cutout == 1 && base.a < 0.5) {
                discard;
            }
        }
    }
    vec3 n = normalize(v_normal);
    if (u_water > 0) {
        n = normalize(vec3(sin(v_world.x * 0.7 + u_time) * 0.05, 1.0, cos(v_world.z * 0.9 + u_time * 1.3) * 0.05));
    }
    vec3 rgb = base.rgb;
    float lit = u_unlit == 0 ? sunlit() : 1.0;
    if (u_unlit == 0) {
        rgb = base.rgb * (u_ambient + u_light_color * max(dot(n, -u_light_dir), 0.0) * lit);
        if (u_specular != vec3(0.0)) {
            vec3 h = normalize(normalize(u_camera_pos - v_world) - u_light_dir);
            rgb += u_specular * u_light_color * pow(max(dot(n, h), 0.0), 32.0) * lit;
        }
    }
    float alpha = base.a;
    if (u_water >= 2) {
        // The extra passes drew the scene mirrored (and below the surface) from
        // this camera, so the surface looks them up where it lies on screen.
        vec2 screen = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
        vec2 ripple = n.xz * 0.4;
        vec3 v = normalize(u_camera_pos - v_world);
        float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
        vec3 below = rgb;
        if (u_water == 3) {
            below = mix(texture(u_refraction, clamp(screen - ripple, 0.001, 0.999)).rgb, rgb, 0.4);
        }
        vec3 mirrored = texture(u_reflection, clamp(screen + ripple, 0.001, 0.999)).rgb;
        rgb = mix(below, mirrored, fresnel);
        vec3 h = normalize(v - u_light_dir);
        rgb += u_light_color * pow(max(dot(n, h), 0.0), 64.0) * 0.5 * lit;
        alpha = 1.0;
    }
    if (u_fog == 1) {
        float d = length(v_world - u_camera_pos);
        float t = clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.0001), 0.0, 1.0);
        rgb = mix(rgb, u_fog_color, t);
    }
    o_color = vec4(rgb, alpha);
}
)";

// Uses attribute locations 0 and 4 like the surface program, so the same vertex arrays serve both.
// The model matrix must be built the same way too, or shadows would part from their casters.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 4) in mat4 a_instance;
uniform mat4 u_model;
uniform int u_instanced;
uniform mat4 u_view_proj;
void main() {
    mat4 model = u_instanced == 1 ? u_model * a_instance : u_model;
    gl_Position = u_view_proj * model * vec4(a_pos, 1.0);
}
)";

// Depth is written without any shader code, and the shadow framebuffer has no colour to fill.
const char* kDepthFragment = R"(#version 330 core
void main() {
}
)";

// Copying w into z puts every point at depth 1, so the near plane cannot cut the cube although its
// sides lie just one unit from the eye.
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

// A missing picture is replaced by the other one, so blending has no effect then; with both
// missing the face is plain tint.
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

// One triangle over the whole target.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// All three channels are scaled by one factor, which keeps the hue: with threshold 1, (2, 1, 0)
// gets the factor 1/2 and becomes (1, 0.5, 0). The lower bound on the divisor covers black.
const char* kBrightFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_threshold;
out vec4 o_color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float brightest = max(c.r, max(c.g, c.b));
    o_color = vec4(c * (max(brightest - u_threshold, 0.0) / max(brightest, 0.0001)), 1.0);
}
)";

// Nine samples along one direction: the centre weight plus twice the other four adds up to about
// 1, so blurring spreads light without brightening or dimming it. draw_bloom runs it across and
// then down, which costs 18 samples instead of 81.
const char* kBlurFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_direction;
out vec4 o_color;
void main() {
    const float weight[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 sum = texture(u_source, v_uv).rgb * weight[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(u_source, v_uv + u_direction * float(i)).rgb * weight[i];
        sum += texture(u_source, v_uv - u_direction * float(i)).rgb * weight[i];
    }
    o_color = vec4(sum, 1.0);
}
)";

// Adds the blurred light on top of the scene and writes alpha 1; it is drawn with blending off, so
// it replaces what the target held.
const char* kCompositeFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform float u_intensity;
out vec4 o_color;
void main() {
    o_color = vec4(texture(u_scene, v_uv).rgb + texture(u_bloom, v_uv).rgb * u_intensity, 1.0);
}
)";

// Returns 0 after logging when the source does not compile; link relies on that to skip the
// program.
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
    // Deleting an attached shader just marks it, and it lives on until its program goes. A zero
    // from a failed compile is ignored by GL, so no path needs a test here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return p;
}

/// The sky cube seen from inside, faces +x, -x, +y, -y, +z, -z, each mapped with
/// the picture's top upwards (the poles with +z at the top of the picture).
Mesh sky_cube() {
    // Corners are not shared between faces, because each face maps the whole picture. The result
    // is 24 vertices and 36 indices, six in a row for each face, and draw_sky counts on that
    // layout.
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
        // Pictures are uploaded top row first, so v 0 is a picture's top and the lower corners
        // take v 1.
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

/// World to the light's view: x right, y up, z along the light (left-handed, like cameras).
Mat4 light_view(Vec3 dir, Vec3 eye) {
    const Vec3 f = glm::normalize(dir);
    // A light that shines almost straight down is nearly parallel to the y axis, and their cross
    // product would shrink towards zero and lose its direction; z takes over as helper there.
    const Vec3 helper = std::abs(f.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 r = glm::normalize(glm::cross(helper, f));
    const Vec3 u = glm::cross(f, r);
    Mat4 m(1.0f);
    // glm indexes by column first, so this writes r, u and f as the rows of the rotation.
    for (int i = 0; i < 3; ++i) {
        m[i][0] = r[i];
        m[i][1] = u[i];
        m[i][2] = f[i];
    }
    // Moves `eye` to the origin after the rotation, hence the dot products with the three axes
    // instead of plain -eye.
    m[3][0] = -glm::dot(r, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = -glm::dot(f, eye);
    return m;
}

/// A box of half-width `r` and depth 0..`depth` along the view to clip space.
Mat4 light_projection(float r, float depth) {
    // Depth 0 goes to -1 and `depth` to 2 - 1 = 1, GL's clip range; x and y run from -1 to 1 over
    // -r..r. There is no perspective, so w stays 1.
    Mat4 m(1.0f);
    m[0][0] = 1 / r;
    m[1][1] = 1 / r;
    m[2][2] = 2 / depth;
    m[3][2] = -1;
    return m;
}

/// Mirrors the world in the horizontal plane at `height`.
Mat4 mirror_at(float height) {
    // Maps y to 2 * height - y: with the plane at 3, a point at 5 lands at 1.
    Mat4 m(1.0f);
    m[1][1] = -1;
    m[3][1] = 2 * height;
    return m;
}

// Layer 3 tests bit 3, the value 8; the & 31 keeps the shift inside the int's width.
bool in_mask(int mask, const Component& c) {
    return (mask & (1 << (c.object().layer() & 31))) != 0;
}

// Binds a mesh's buffers to the bound vertex array as attributes 0..3: position,
// normal, uv and colour, interleaved.
void bind_mesh_attributes(GLuint vbo, GLuint ebo) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    // 48 bytes a vertex, with the attributes at bytes 0, 12, 24 and 32. upload writes its floats
    // in this same order, so a change to one must be made in the other.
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

}  // namespace

// One failed program turns off the whole renderer: draw and render_offscreen test this before they
// touch any target.
bool WorldRenderer::ok() const {
    return program_ != 0 && sky_program_ != 0 && depth_program_ != 0 && bright_program_ != 0 &&
           blur_program_ != 0 && composite_program_ != 0;
}

WorldRenderer::WorldRenderer(Engine& engine, std::filesystem::path content_dir)
    : engine_(engine), content_dir_(std::move(content_dir)) {
    program_ = link(kVertex, kFragment);
    sky_program_ = link(kSkyVertex, kSkyFragment);
    depth_program_ = link(kDepthVertex, kDepthFragment);
    bright_program_ = link(kFullScreenVertex, kBrightFragment);
    blur_program_ = link(kFullScreenVertex, kBlurFragment);
    composite_program_ = link(kFullScreenVertex, kCompositeFragment);
    if (program_) {
        auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
        // Filled by position, so this order must follow the fields of the struct. A uniform the
        // driver dropped gives -1, and GL ignores writes to that.
        u_ = {at("u_model"),        at("u_normal_matrix"), at("u_instanced"),    at("u_view_proj"),
              at("u_camera_pos"),   at("u_color"),         at("u_use_tex"),      at("u_uv_offset"),
              at("u_uv_scale"),     at("u_light_dir"),     at("u_light_color"),  at("u_ambient"),
              at("u_unlit"),        at("u_fog"),           at("u_fog_color"),    at("u_fog_range"),
              at("u_vertex_color"), at("u_terrain"),       at("u_layer_color"),  at("u_layer_tile"),
              at("u_layer_use"),    at("u_water"),         at("u_time"),         at("u_light_view_proj"),
              at("u_shadows"),      at("u_shadow_bias"),   at("u_clip_plane"),   at("u_viewport"),
              at("u_specular"),     at("u_use_alpha"),     at("u_alpha_offset"), at("u_cutout")};
        main_slots_ = {u_.model, u_.normal_matrix, u_.instanced};
        // glUniform calls write to the program in use, so it must be bound before the sampler
        // units are set. These assignments stay with the program and are not repeated per frame.
        glUseProgram(program_);
        glUniform1i(at("u_tex"), 0);
        for (int i = 0; i < 4; ++i) {
            const std::string name = "u_layer" + std::to_string(i);
            glUniform1i(glGetUniformLocation(program_, name.c_str()), 1 + i);
        }
        // Every sampler on its own unit: a shadow sampler sharing one with a
        // colour sampler makes draws fail.
        glUniform1i(at("u_shadow_map"), kShadowUnit);
        glUniform1i(at("u_reflection"), kReflectionUnit);
        glUniform1i(at("u_refraction"), kRefractionUnit);
        glUniform1i(at("u_alpha_tex"), kAlphaUnit);
    }
    if (depth_program_) {
        // The depth program has no normals; the -1 tells draw_mesh to skip computing their matrix.
        depth_slots_ = {glGetUniformLocation(depth_program_, "u_model"), -1,
                        glGetUniformLocation(depth_program_, "u_instanced")};
        depth_view_proj_ = glGetUniformLocation(depth_program_, "u_view_proj");
    }
    if (sky_program_) {
        sky_view_proj_ = glGetUniformLocation(sky_program_, "u_view_proj");
        sky_blend_ = glGetUniformLocation(sky_program_, "u_blend");
        sky_tint_ = glGetUniformLocation(sky_program_, "u_tint");
        sky_use_ = glGetUniformLocation(sky_program_, "u_use");
        glUseProgram(sky_program_);
        glUniform1i(glGetUniformLocation(sky_program_, "u_a"), 0);
        glUniform1i(glGetUniformLocation(sky_program_, "u_b"), 1);
    }
    if (bright_program_) {
        bright_threshold_ = glGetUniformLocation(bright_program_, "u_threshold");
    }
    if (blur_program_) {
        blur_direction_ = glGetUniformLocation(blur_program_, "u_direction");
    }
    if (composite_program_) {
        composite_intensity_ = glGetUniformLocation(composite_program_, "u_intensity");
        glUseProgram(composite_program_);
        glUniform1i(glGetUniformLocation(composite_program_, "u_scene"), 0);
        glUniform1i(glGetUniformLocation(composite_program_, "u_bloom"), 1);
    }
    glUseProgram(0);
    // One white pixel is bound wherever a picture is missing, so that the sampler has something
    // valid to read and multiplying by it changes nothing.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The core profile refuses to draw without a bound vertex array, even when the full-screen
    // triangle takes no attributes and is made from gl_VertexID.
    glGenVertexArrays(1, &empty_vao_);
    upload(sky_cube(), sky_box_);
    // Surface drawing is the normal state of slots_; draw_shadow_map swaps it and puts it back.
    slots_ = main_slots_;
    if (!ok()) {
        log("world renderer: the 3D shaders did not build; the world is not drawn");
    }
}

// The GL context must still be current here. Targets and buffers that were not created hold 0,
// which the delete calls ignore.
WorldRenderer::~WorldRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        release(gpu);
    }
    for (auto& [r, gpu] : posed_) {
        release(gpu);
    }
    for (auto& [r, b] : instances_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
    }
    for (auto& [key, b] : batches_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
    }
    release(sky_box_);
    release(stream_);
    release(quad_);
    for (auto& [path, id] : textures_) {
        if (id) {
            glDeleteTextures(1, &id);
        }
    }
    release(hdr_);
    release(bloom_a_);
    release(bloom_b_);
    for (WaterTargets& w : water_targets_) {
        release(w.reflection);
        release(w.refraction);
    }
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_map_);
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteTextures(1, &white_);
    label_painter_.reset();
    for (GLuint p :
         {program_, sky_program_, depth_program_, bright_program_, blur_program_, composite_program_}) {
        glDeleteProgram(p);
    }
}

// ---- resources -------------------------------------------------------------------------

void WorldRenderer::release(GpuMesh& g) {
    // Resetting the struct matters as much as the deletes: a zero vao makes upload create new
    // buffers, where a stale name would point at something deleted.
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    g = {};
}

// Clears the stored size as well, so the next ensure builds the target anew.
void WorldRenderer::release(Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

bool WorldRenderer::ensure(Target& t, int width, int height, bool hdr, bool depth) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compares the size but not `hdr` or `depth`, so a given target must be asked for with the
    // same two flags every time, as the callers here do.
    if (t.fbo && t.width == width && t.height == height) {
        return true;
    }
    release(t);
    // Called in the middle of a camera's drawing, so the caller's framebuffer is remembered and
    // bound again before the result is looked at.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Half floats keep colours above 1, which the bright pass needs; eight-bit colours would be
    // cut off at 1.
    glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width, height, 0, GL_RGBA,
                 hdr ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Blur and ripple lookups can reach past the border; clamping repeats the edge pixel there
    // instead of bringing in the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        log("world renderer: a render target is not complete");
        release(t);
        return false;
    }
    t.width = width;
    t.height = height;
    return true;
}

void WorldRenderer::upload(const Mesh& mesh, GpuMesh& gpu) {
    // Names are created once and kept through later uploads, so a changed mesh refills the same
    // buffers and instance arrays that refer to them stay valid.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        bind_mesh_attributes(gpu.vbo, gpu.ebo);
    }
    std::vector<float> data;
    data.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // Short or absent attribute lists are filled in per vertex: normal up, uv zero, colour
        // white. Particle quads rely on this, as they bring no normals or uvs.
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
    // Cuts the list to whole triangles, 8 indices to 6. Because a dropped index also shifts those
    // after it, draw_renderer compares index_count with the mesh before it trusts submesh ranges.
    indices.resize(indices.size() - indices.size() % 3);
    // The index buffer binding is part of the vertex array, so the mesh's own array has to be
    // bound first; otherwise the bind below would change whichever array was current.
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
    // Meshes are keyed by address and refilled when their version moves on, so a mesh edited in
    // place must change its version to be seen here.
    if (gpu.version != mesh.version()) {
        upload(mesh, gpu);
    }
    gpu.used = draws_;
    return gpu;
}

WorldRenderer::GpuMesh& WorldRenderer::posed(const SkinnedMeshRenderer& skinned) {
    // Posed once per draw, however many passes (shadow, reflection, main) use it.
    GpuMesh& gpu = posed_[&skinned];
    // The stamp is the draw number, so draws_ has to rise before every frame or off-screen
    // picture, or an old pose would be shown. The key is the renderer and not the mesh, since two
    // soldiers sharing a mesh stand differently.
    if (gpu.posed != draws_) {
        upload(skinned.posed_mesh(), gpu);
        gpu.posed = draws_;
    }
    gpu.used = draws_;
    return gpu;
}

// Returns 0 for an empty reference or a picture that cannot be read, and callers then bind white_.
// Pictures are shared by path and stay until the renderer is destroyed.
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
        // Loaded on unit 0, which every caller binds afterwards anyway: another
        // unit may hold the shadow map or a water picture.
        glActiveTexture(GL_TEXTURE0);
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
    // Failures are stored too, as 0, so a missing picture is looked for and logged once instead of
    // at each use.
    textures_.emplace(t.path, id);
    return id;
}

void WorldRenderer::evict_unused() {
    std::erase_if(meshes_, [this](auto& entry) {
        // A mesh last used in draw 100 is kept through draw 400 and goes in draw 401. The mesh
        // itself is not touched, so a pointer whose mesh has gone does no harm as a key.
        if (draws_ - entry.second.used <= kMeshKeepFrames) {
            return false;
        }
        GpuMesh gone = entry.second;
        release(gone);
        return true;
    });
    std::erase_if(posed_, [this](auto& entry) {
        if (draws_ - entry.second.used <= kPosedKeepFrames) {
            return false;
        }
        GpuMesh gone = entry.second;
        release(gone);
        return true;
    });
    // An instance VAO refers to its mesh's buffers; both were last used together,
    // and it goes no later than they do.
    auto stale = [this](auto& entry) {
        if (draws_ - entry.second.used <= kMeshKeepFrames) {
            return false;
        }
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        return true;
    };
    std::erase_if(instances_, stale);
    std::erase_if(batches_, stale);
}

// ---- frames ----------------------------------------------------------------------------

void WorldRenderer::draw(int width, int height) {
    // Emptied before the early return, so labels of an earlier frame do not linger when nothing is
    // drawn.
    labels_.clear();
    stats_ = {};
    const RenderSystem* rs = engine_.find_service<RenderSystem>();
    if (!ok() || !rs) {
        return;
    }
    // Raised once for the whole frame, before any camera, so a skinned mesh seen by several
    // cameras is posed and uploaded once.
    ++draws_;
    for (const CameraDraw& d : rs->frame().cameras) {
        const Camera* c = d.camera.get();
        if (c) {
            draw_camera(d, c->pixel_rect(), height, &labels_);
        }
    }
    // Runs after the last camera, when everything used in this frame carries the current stamp and
    // no reference into the caches is still held.
    evict_unused();
    restore_gui_state(width, height);
}

void WorldRenderer::restore_gui_state(int width, int height) {
    // Leaves the window's framebuffer bound with depth, culling and clipping off and blending on,
    // whatever the last camera ended with.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_CLIP_DISTANCE0);
    glEnable(GL_BLEND);
    // Alpha gets factors of its own: the source's alpha is added in full, so drawing over an
    // opaque target keeps its alpha at 1. draw_scene sets the plain blend function, so this has to
    // be set again.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::draw_camera(const CameraDraw& draw, Rect viewport, int screen_height,
                                std::vector<DrawCommand>* labels) {
    const Camera* camera = draw.camera.get();
    const RenderSettings& s = engine_.service<RenderSystem>().settings;
    // The framebuffer bound on entry is the destination, which lets the same code serve the window
    // and render_offscreen.
    GLint dest = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &dest);
    // Whole pixels and at least one, so that no target below is created with a size of zero.
    viewport.width = std::max(1.0f, std::floor(viewport.width));
    viewport.height = std::max(1.0f, std::floor(viewport.height));

    Pass main;
    main.view = camera->world_to_camera_matrix();
    main.proj = s.projection(*camera);
    main.eye = camera->transform().position();
    eye_ = main.eye;

    // Scene-wide uniforms, the same for every pass of this camera.
    glUseProgram(program_);
    const Light* sun = Light::sun(engine_);
    // Without a sun the light is black and points down, which leaves the ambient light alone and
    // gives the shader a valid direction.
    const Vec3 dir = sun ? glm::normalize(sun->direction()) : Vec3(0, -1, 0);
    const Color lc = sun ? sun->color * sun->intensity : Color{0, 0, 0, 1};
    glUniform3f(u_.light_dir, dir.x, dir.y, dir.z);
    glUniform3f(u_.light_color, lc.r, lc.g, lc.b);
    glUniform3f(u_.ambient, s.ambient_light.r, s.ambient_light.g, s.ambient_light.b);
    glUniform1i(u_.fog, s.fog ? 1 : 0);
    glUniform3f(u_.fog_color, s.fog_color.r, s.fog_color.g, s.fog_color.b);
    glUniform2f(u_.fog_range, s.fog_start_distance, s.fog_end_distance);
    glUniform1f(u_.time, engine_.time().time);

    // The conditions go from cheap to costly; the map is drawn last, and a false result there
    // means that this camera is lit as if nothing cast a shadow.
    const bool shadowed = sun && s.casts_shadows(*sun) && draw_shadow_map(draw, *camera, dir);
    glUseProgram(program_);
    glUniform1i(u_.shadows, shadowed ? 1 : 0);
    glUniformMatrix4fv(u_.light_view_proj, 1, GL_FALSE, &light_view_proj_[0][0]);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    // Without shadows the unit is emptied, and u_shadows at 0 keeps the shader from reading it or
    // the old light matrix.
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadow_map_ : 0);
    glActiveTexture(GL_TEXTURE0);

    std::vector<const WaterTargets*> water_targets;
    // Comes after the shadow map, so mirrored scenes are shadowed too, and before the main scene,
    // which samples these pictures.
    draw_water_passes(draw, main, viewport, water_targets);

    // With bloom the scene goes to a float target first, so colours above 1 survive to the bright pass.
    const bool bloom = s.draws_bloom() && ensure(hdr_, static_cast<int>(viewport.width),
                                                 static_cast<int>(viewport.height), true, true);
    Rect scene_rect = viewport;
    if (bloom) {
        glBindFramebuffer(GL_FRAMEBUFFER, hdr_.fbo);
        // The float target is as large as the viewport alone, so the scene starts at its corner;
        // draw_bloom moves it to the real position.
        scene_rect = {0, 0, viewport.width, viewport.height};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(dest));
    }
    draw_scene(draw, main, scene_rect, water_targets);
    if (bloom) {
        draw_bloom(hdr_, static_cast<GLuint>(dest), viewport);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(dest));
    // Labels go by screen position and are only gathered here; painting them comes after the 3D
    // passes, so bloom and fog do not touch them.
    if (labels) {
        for (const Handle<TextMesh>& ht : draw.texts) {
            if (const TextMesh* t = ht.get()) {
                add_label(*t, *camera, viewport, screen_height, *labels);
            }
        }
    }
}

bool WorldRenderer::draw_shadow_map(const CameraDraw& draw, const Camera& camera, Vec3 light_dir) {
    if (draw.shadow_casters.empty()) {
        return false;
    }
    // Created on first need, so a game without shadows does not pay for the map.
    if (!shadow_fbo_) {
        glGenTextures(1, &shadow_map_);
        glBindTexture(GL_TEXTURE_2D, shadow_map_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Nearest and one comparison per fragment: hard edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, reading the map through sampler2DShadow gives the result of
        // "reference <= stored depth": 1 for lit, 0 for shadowed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
        // There is no colour attachment, and GL would otherwise expect one for drawing and
        // reading.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!complete) {
            log("world renderer: the shadow map is not complete; no shadows are drawn");
            glDeleteFramebuffers(1, &shadow_fbo_);
            glDeleteTextures(1, &shadow_map_);
            // Both names go back to 0, so the next draw tries to create the map again instead of
            // using a broken one.
            shadow_fbo_ = shadow_map_ = 0;
            return false;
        }
    }
    // A square of shadow_distance ahead of the camera, seen along the light from
    // far enough back that casters behind the square still land in the map.
    const float r = std::max(1.0f, engine_.service<RenderSystem>().settings.shadow_distance * 0.5f);
    const float reach = r * 4 + 100;
    Vec3 center = camera.transform().position() + camera.transform().forward() * r;
    // Whole texels in the light's view keep the edges from crawling as the camera moves.
    const Mat4 at_origin = light_view(light_dir, Vec3(0));
    Vec3 in_light = Vec3(at_origin * Vec4(center, 1));
    // Here 2 * 50 / 2048, about 0.049 units a texel. The centre is rounded to multiples of it
    // across the light, while its depth is left alone because that does not move the texel grid.
    const float texel = 2 * r / kShadowMapSize;
    in_light.x = std::round(in_light.x / texel) * texel;
    in_light.y = std::round(in_light.y / texel) * texel;
    center = Vec3(glm::inverse(at_origin) * Vec4(in_light, 1));
    // The light's eye stands half the reach behind the centre, so with a reach of 300 casters up
    // to 150 before or behind the centre fall inside the map.
    const Mat4 view = light_view(light_dir, center - glm::normalize(light_dir) * (reach * 0.5f));
    light_view_proj_ = light_projection(r, reach) * view;

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // A scissor left from a camera's viewport would limit the clear below to that rectangle, and
    // the clear also needs depth writes turned on.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that a lit
    // surface does not shadow itself through rounding. The small bias in the shader works to the
    // same end.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_program_);
    glUniformMatrix4fv(depth_view_proj_, 1, GL_FALSE, &light_view_proj_[0][0]);
    // From here draw_mesh and draw_instances write to the depth program. The slots must be
    // restored before any surface is drawn, because uniform locations of one program mean nothing
    // in the other.
    slots_ = depth_slots_;
    std::vector<const Renderer*> casters;
    for (const Handle<Renderer>& h : draw.shadow_casters) {
        if (const Renderer* rend = h.get()) {
            casters.push_back(rend);
        }
    }
    // Drawn without shading: materials are not set, so renderers that differ in material alone can
    // share a batch.
    draw_opaque(casters, false);
    slots_ = main_slots_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The surface program has to be current again before its bias is written. With a reach of 300
    // the bias is 0.05 / 300, about 0.00017 of the map's depth range.
    glUseProgram(program_);
    glUniform1f(u_.shadow_bias, 0.05f / reach);  // five centimetres, in the map's depth
    ++stats_.shadow_passes;
    return true;
}

void WorldRenderer::draw_water_passes(const CameraDraw& draw, const Pass& main, Rect viewport,
                                      std::vector<const WaterTargets*>& out) {
    // Runs parallel to draw.waters; an entry left null makes draw_water fall back to the simple
    // surface.
    out.assign(draw.waters.size(), nullptr);
    const RenderSettings& s = engine_.service<RenderSystem>().settings;
    // Sized first: the list hands out pointers into itself.
    const auto needed =
        static_cast<std::size_t>(std::count_if(draw.waters.begin(), draw.waters.end(), [&](auto& h) {
            return h.get() && s.water_quality(*h.get()) != WaterQuality::Simple;
        }));
    // The list grows but does not shrink, so targets are reused from frame to frame. Growing may
    // move the elements, which is why it must be over before the first address is taken.
    if (water_targets_.size() < needed) {
        water_targets_.resize(needed);
    }
    std::size_t used = 0;
    for (std::size_t i = 0; i < draw.waters.size(); ++i) {
        const Water* w = draw.waters[i].get();
        if (!w || s.water_quality(*w) == WaterQuality::Simple) {
            continue;  // the plain surface costs no extra pass
        }
        WaterTargets& t = water_targets_[used++];
        // Half resolution: the ripples hide it, and the passes cost a quarter.
        const int tw = std::max(1, static_cast<int>(viewport.width) / 2);
        const int th = std::max(1, static_cast<int>(viewport.height) / 2);
        if (!ensure(t.reflection, tw, th, false, true)) {
            continue;
        }
        // When the refraction target cannot be made, the water still gets its reflection.
        const bool refract =
            s.water_quality(*w) == WaterQuality::Refractive && ensure(t.refraction, tw, th, false, true);
        // A pass must not read the pictures it is drawing into.
        for (int unit : {kReflectionUnit, kRefractionUnit}) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        const float height = w->transform().position().y;
        const Rect rect{0, 0, static_cast<float>(tw), static_cast<float>(th)};

        Pass mirrored = main;
        // The mirror is applied to the world first and the camera's view after it. For water at
        // height 2 and an eye at y 5, the mirrored eye is at y -1, which fog and highlights then
        // measure from.
        mirrored.view = main.view * mirror_at(height);
        mirrored.eye = Vec3(mirror_at(height) * Vec4(main.eye, 1));
        mirrored.clip = true;
        // The shader's distance is y - height, positive above the water. It is taken on positions
        // before mirroring, so what stands above the real surface is kept.
        mirrored.clip_plane = {0, 1, 0, -height};  // what stands above the surface
        mirrored.main = false;
        mirrored.renderers = &draw.mirrored;
        glBindFramebuffer(GL_FRAMEBUFFER, t.reflection.fbo);
        // An empty target list and `main` false keep water and particles out of this picture, so a
        // surface is not drawn into its own reflection.
        draw_scene(draw, mirrored, rect, {});
        ++stats_.water_passes;

        if (refract) {
            Pass below = main;
            below.clip = true;
            // The distance is height + 0.05 - y, so with water at 2 everything up to y 2.05 stays.
            below.clip_plane = {0, -1, 0,
                                height + 0.05f};  // what lies under it, a little above for the shore
            below.layer_mask = w->refraction_layer_mask;
            below.main = false;
            glBindFramebuffer(GL_FRAMEBUFFER, t.refraction.fbo);
            draw_scene(draw, below, rect, {});
            ++stats_.water_passes;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // Handed out after both passes are done, so a non-null entry has a finished reflection.
        out[i] = &t;
        if (!refract) {
            // Only the reflective mode's picture is read: drop any stale refraction.
            release(t.refraction);
        }
    }
}

void WorldRenderer::draw_scene(const CameraDraw& draw, const Pass& pass, Rect viewport,
                               const std::vector<const WaterTargets*>& water_targets) {
    const RenderSettings& s = engine_.service<RenderSystem>().settings;
    const GLint x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
    const GLsizei w = std::max(1, static_cast<GLsizei>(viewport.width));
    const GLsizei h = std::max(1, static_cast<GLsizei>(viewport.height));
    glViewport(x, y, w, h);
    // Clearing obeys the scissor, so this camera wipes its own rectangle and leaves other cameras'
    // parts of the target alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(s.background.r, s.background.g, s.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The mirrored pass reverses the winding of every triangle, so culling by side would remove
    // the wrong faces there.
    glDisable(GL_CULL_FACE);
    ++stats_.scene_passes;

    if (const Skybox sky = s.sky(); !sky.empty()) {
        // Cutting the view down to its 3x3 part removes the camera's movement, so the sky stays
        // centred on the eye. draw_sky changes the program, hence the glUseProgram after it.
        draw_sky(pass.proj * Mat4(glm::mat3(pass.view)), sky);
    }
    const Mat4 view_proj = pass.proj * pass.view;
    glUseProgram(program_);
    slots_ = main_slots_;
    glUniformMatrix4fv(u_.view_proj, 1, GL_FALSE, &view_proj[0][0]);
    glUniform3f(u_.camera_pos, pass.eye.x, pass.eye.y, pass.eye.z);
    glUniform4f(u_.viewport, viewport.x, viewport.y, viewport.width, viewport.height);
    glUniform4f(u_.clip_plane, pass.clip_plane.x, pass.clip_plane.y, pass.clip_plane.z, pass.clip_plane.w);
    if (pass.clip) {
        glEnable(GL_CLIP_DISTANCE0);
    } else {
        glDisable(GL_CLIP_DISTANCE0);
    }
    // The sort of the see-through renderers below measures from this pass's eye, which differs
    // from the camera's in a mirrored pass.
    eye_ = pass.eye;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    std::vector<const Renderer*> opaque, blended;
    // A pass without a list of its own draws the camera's list; the layer mask is applied to
    // either.
    for (const Handle<Renderer>& hr : pass.renderers ? *pass.renderers : draw.renderers) {
        const Renderer* r = hr.get();
        if (!r || !in_mask(pass.layer_mask, *r)) {
            continue;
        }
        const MaterialRef m = r->shared_material();
        (m && m->transparent ? blended : opaque).push_back(r);
    }
    // Opaque surfaces come first and fill the depth buffer, so that whatever blends later is
    // hidden behind them but mixes with what lies behind it.
    draw_opaque(opaque, true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Water is drawn after the opaque scene and still writes depth, so see-through things below
    // the surface are hidden by it.
    if (pass.main) {
        for (std::size_t i = 0; i < draw.waters.size(); ++i) {
            if (const Water* wtr = draw.waters[i].get()) {
                draw_water(*wtr, i < water_targets.size() ? water_targets[i] : nullptr);
            }
        }
    }
    // See-through surfaces test depth but do not write it, so one cannot cut a hole in another.
    // They go farthest first, judged by the centre of their bounds, because blending depends on
    // the order.
    glDepthMask(GL_FALSE);
    std::sort(blended.begin(), blended.end(), [this](const Renderer* a, const Renderer* b) {
        return glm::length(a->world_bounds().center() - eye_) >
               glm::length(b->world_bounds().center() - eye_);
    });
    for (const Renderer* r : blended) {
        draw_renderer(*r, true);
    }
    // Particles come last and unsorted among themselves; with depth writes off, their order
    // changes the blending but hides none of them.
    if (pass.main) {
        for (const Handle<ParticleSystem>& hp : draw.particles) {
            if (const ParticleSystem* p = hp.get()) {
                draw_particles(*p, pass);
            }
        }
    }
    // Depth writes must be on again before the next pass, as glClear leaves the depth buffer alone
    // while they are masked.
    glDepthMask(GL_TRUE);
    glDisable(GL_CLIP_DISTANCE0);
}

void WorldRenderer::draw_bloom(const Target& scene, std::uint32_t dest, Rect viewport) {
    // Half size each way, so the blur costs a quarter and reaches twice as far on screen.
    const int bw = std::max(1, scene.width / 2), bh = std::max(1, scene.height / 2);
    if (!ensure(bloom_a_, bw, bh, true, false) || !ensure(bloom_b_, bw, bh, true, false)) {
        return;
    }
    const float threshold = engine_.service<RenderSystem>().settings.bloom_threshold;
    const float intensity = engine_.service<RenderSystem>().settings.bloom_intensity;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(empty_vao_);
    // The bright and blur programs are given no sampler unit, and GL starts samplers at 0, so
    // their source has to be bound on this unit.
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, bloom_a_.fbo);
    glViewport(0, 0, bw, bh);
    glUseProgram(bright_program_);
    glUniform1f(bright_threshold_, threshold);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glUseProgram(blur_program_);
    // Each round blurs across from a to b and down from b to a, so a target is not read while it
    // is written, and the result ends in bloom_a_, where the composite looks for it.
    for (int round = 0; round < 2; ++round) {
        glBindFramebuffer(GL_FRAMEBUFFER, bloom_b_.fbo);
        glUniform2f(blur_direction_, 1.0f / static_cast<float>(bw), 0);
        glBindTexture(GL_TEXTURE_2D, bloom_a_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindFramebuffer(GL_FRAMEBUFFER, bloom_a_.fbo);
        glUniform2f(blur_direction_, 0, 1.0f / static_cast<float>(bh));
        glBindTexture(GL_TEXTURE_2D, bloom_b_.color);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, dest);
    const GLint x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
    const GLsizei w = static_cast<GLsizei>(viewport.width), h = static_cast<GLsizei>(viewport.height);
    // The viewport and scissor were those of the half-size targets or off; they go back to the
    // camera's place so that the triangle fills just that rectangle.
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glUseProgram(composite_program_);
    glUniform1f(composite_intensity_, intensity);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom_a_.color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
    ++stats_.bloom_passes;
}

void WorldRenderer::draw_sky(const Mat4& view_proj, const Skybox& sky) {
    glUseProgram(sky_program_);
    glUniformMatrix4fv(sky_view_proj_, 1, GL_FALSE, &view_proj[0][0]);
    glUniform1f(sky_blend_, std::clamp(sky.blend, 0.0f, 1.0f));
    glUniform4f(sky_tint_, sky.tint.r, sky.tint.g, sky.tint.b, 1);
    // With depth testing and writing off, the sky simply fills the background and everything drawn
    // later covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(sky_box_.vao);
    for (int face = 0; face < 6; ++face) {
        // Both pictures are fetched before either is bound, because a first load binds the new
        // texture on unit 0.
        const std::uint32_t a = texture(sky.first[face]);
        const std::uint32_t b = texture(sky.second[face]);
        glUniform2i(sky_use_, a ? 1 : 0, b ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, a ? a : white_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, b ? b : white_);
        // Each face has two pictures of its own and so its own draw; face 2 starts at index 12,
        // byte 48, in the order sky_cube built them.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(face * 6 * sizeof(GLuint)));
        ++stats_.draw_calls;
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}

// Writes every per-material uniform, so nothing is left over from the previous draw; null means
// white, without picture, mask or highlight. The surface program must be in use.
void WorldRenderer::set_material(const Material* m) {
    const Color c = m ? m->tinted_color() : Color::white();
    glUniform4f(u_.color, c.r, c.g, c.b, c.a);
    const Color spec =
        m && m->has_property(kSpecularProperty) ? m->get_color(kSpecularProperty) : Color{0, 0, 0, 0};
    glUniform3f(u_.specular, spec.r, spec.g, spec.b);
    // Both pictures are loaded before either is bound: loading uses unit 0.
    const std::uint32_t tex = m ? texture(m->main_texture) : 0;
    const std::uint32_t mask = m ? texture(m->get_texture(kAlphaProperty)) : 0;
    glUniform1i(u_.use_alpha, mask ? 1 : 0);
    // An opaque material with a mask drops fragments below half alpha; a transparent one blends
    // them instead.
    glUniform1i(u_.cutout, mask && !m->transparent ? 1 : 0);
    const Vec2 mask_offset = m ? m->get_texture_offset(kAlphaProperty) : Vec2(0);
    glUniform2f(u_.alpha_offset, mask_offset.x, mask_offset.y);
    glActiveTexture(GL_TEXTURE0 + kAlphaUnit);
    glBindTexture(GL_TEXTURE_2D, mask ? mask : white_);
    glUniform1i(u_.use_tex, tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
    const Vec2 off = m ? m->texture_offset : Vec2(0);
    const Vec2 scale = m ? m->texture_scale : Vec2(1);
    glUniform2f(u_.uv_offset, off.x, off.y);
    glUniform2f(u_.uv_scale, scale.x, scale.y);
    // The special modes go back to their defaults here, so terrain, water and particles have to
    // switch theirs on after calling set_material, not before.
    glUniform1i(u_.unlit, 0);
    glUniform1i(u_.vertex_color, 1);
    glUniform1i(u_.terrain, 0);
    glUniform1i(u_.water, 0);
}

void WorldRenderer::draw_mesh(const Mat4& model, GpuMesh& gpu, std::uint32_t first, int count) {
    glUniformMatrix4fv(slots_.model, 1, GL_FALSE, &model[0][0]);
    if (slots_.normal_matrix >= 0) {
        // The inverse transpose keeps normals at right angles to surfaces that are scaled
        // unevenly, where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(slots_.normal_matrix, 1, GL_FALSE, &normal[0][0]);
    }
    glUniform1i(slots_.instanced, 0);
    glBindVertexArray(gpu.vao);
    // A negative `count` stands for the whole mesh. `first` counts indices, while GL wants an
    // offset in bytes.
    glDrawElements(GL_TRIANGLES, count < 0 ? gpu.index_count : count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    ++stats_.draw_calls;
}

void WorldRenderer::draw_instanced(const InstancedMesh& inst, GpuMesh& gpu, const Mat4& world,
                                   std::uint32_t first, int count) {
    // The buffer is keyed by the renderer, so two renderers of one mesh keep their own matrices;
    // `inst.mesh` must be set.
    draw_instances(instances_[&inst], *inst.mesh, gpu, inst.instances, world, first, count);
}

void WorldRenderer::draw_instances(InstanceBuffer& b, const Mesh& mesh, GpuMesh& gpu,
                                   const std::vector<Mat4>& matrices, const Mat4& world, std::uint32_t first,
                                   int count) {
    if (matrices.empty()) {
        return;
    }
    // The vertex array remembers the mesh's buffers, so it is set up again when the renderer
    // changes its mesh, or when the mesh was evicted and came back under another buffer name.
    if (!b.vao || b.mesh != &mesh || b.mesh_vbo != gpu.vbo) {
        // A VAO of its own: the mesh's vertices plus one matrix per instance.
        if (!b.vao) {
            glGenVertexArrays(1, &b.vao);
            glGenBuffers(1, &b.vbo);
        }
        glBindVertexArray(b.vao);
        bind_mesh_attributes(gpu.vbo, gpu.ebo);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kInstanceAttribute + c);
            glVertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<const void*>(c * sizeof(Vec4)));
            // Advances once per instance instead of once per vertex. A mat4 attribute takes four
            // locations, 4 to 7, one column each.
            glVertexAttribDivisor(kInstanceAttribute + c, 1);
        }
        b.mesh = &mesh;
        b.mesh_vbo = gpu.vbo;
        b.uploaded.clear();
    }
    glBindVertexArray(b.vao);
    // Compared by value with what was last sent, so instances that stand still cost a comparison
    // but no upload.
    if (b.uploaded != matrices) {
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(Mat4)),
                     matrices.data(), GL_DYNAMIC_DRAW);
        b.uploaded = matrices;
    }
    b.used = draws_;
    glUniformMatrix4fv(slots_.model, 1, GL_FALSE, &world[0][0]);
    glUniform1i(slots_.instanced, 1);
    // Unlike in draw_mesh, `count` goes to GL as it is, so a negative value does not mean the
    // whole mesh here.
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(first * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(matrices.size()));
    // Switched off again, so that a later draw does not read instance matrices its vertex array
    // does not have.
    glUniform1i(slots_.instanced, 0);
    ++stats_.draw_calls;
    ++stats_.instanced_draws;
}

void WorldRenderer::draw_opaque(const std::vector<const Renderer*>& list, bool shade) {
    // Plain mesh renderers drawing the same mesh the same way (a crowd's far
    // level of detail, rows of props) go to the GPU as one instanced draw.
    std::map<BatchKey, std::vector<const MeshRenderer*>> batches;
    for (const Renderer* r : list) {
        // An exact type test, not a dynamic_cast: a class derived from MeshRenderer may draw
        // differently and must go through draw_renderer.
        const auto* plain =
            typeid(*r) == typeid(MeshRenderer) ? static_cast<const MeshRenderer*>(r) : nullptr;
        const Material* m = r->shared_material().get();
        if (!plain || !plain->mesh || (shade && r->shared_materials.size() > 1)) {
            draw_renderer(*r, shade);
            continue;
        }
        BatchKey key{plain->mesh.get(), shade};
        // The batch is drawn with its first member's material, so the key has to hold everything
        // set_material reads; a new material property must be added in both places. Without
        // shading these fields keep their defaults, and the mesh alone decides.
        if (shade && m) {
            key.color = m->tinted_color();
            key.texture = m->main_texture.path;
            key.offset = m->texture_offset;
            key.scale = m->texture_scale;
            if (m->has_property(kSpecularProperty)) {
                key.specular = m->get_color(kSpecularProperty);
            }
            key.alpha_texture = m->get_texture(kAlphaProperty).path;
            key.alpha_offset = m->get_texture_offset(kAlphaProperty);
            key.transparent = m->transparent;
        }
        batches[key].push_back(plain);
    }
    std::vector<Mat4> matrices;
    for (auto& [key, members] : batches) {
        // Three alike renderers are drawn singly, four become one instanced draw; below that the
        // saving does not pay for the matrix buffer.
        if (members.size() < kMinBatch) {
            for (const MeshRenderer* r : members) {
                draw_renderer(*r, shade);
            }
            continue;
        }
        if (shade) {
            set_material(members.front()->shared_material().get());
        }
        matrices.clear();
        for (const MeshRenderer* r : members) {
            matrices.push_back(r->transform().local_to_world());
        }
        GpuMesh& gpu = cached(*key.mesh);
        // The matrices already hold the full transforms, so the common one is the identity.
        // batches_ outlives the local map, so an equal key finds its GL buffer again in the next
        // frame.
        draw_instances(batches_[key], *key.mesh, gpu, matrices, Mat4(1.0f), 0, gpu.index_count);
    }
}

void WorldRenderer::draw_renderer(const Renderer& r, bool shade) {
    if (shade) {
        set_material(r.shared_material().get());
    }
    if (const auto* terrain = dynamic_cast<const Terrain*>(&r)) {
        if (shade) {
            // Must follow set_material, which clears this flag. In a depth pass the layers are
            // left out altogether.
            glUniform1i(u_.terrain, 1);
            Vec4 colors[4];
            float tiles[4] = {10, 10, 10, 10};
            int use[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                const Terrain::Layer* l =
                    i < static_cast<int>(terrain->layers.size()) ? &terrain->layers[i] : nullptr;
                colors[i] = l ? Vec4(l->color.r, l->color.g, l->color.b, l->color.a) : Vec4(1);
                tiles[i] = l ? l->tile : 10;
                // The picture is fetched before its unit is chosen, since loading switches to unit
                // 0. Layers beyond the terrain's list stay white without a picture.
                const std::uint32_t t = l ? texture(l->texture) : 0;
                use[i] = t ? 1 : 0;
                glActiveTexture(GL_TEXTURE1 + i);
                glBindTexture(GL_TEXTURE_2D, t ? t : white_);
            }
            glActiveTexture(GL_TEXTURE0);
            glUniform4fv(u_.layer_color, 4, &colors[0][0]);
            glUniform1fv(u_.layer_tile, 4, tiles);
            glUniform1iv(u_.layer_use, 4, use);
        }
        const Mesh& ground = terrain->ground_mesh();
        // The ground takes just the position of its transform; rotation and scale have no effect
        // on it.
        draw_mesh(glm::translate(Mat4(1.0f), terrain->transform().position()), cached(ground));
        return;
    }
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r);
    const Mesh* mesh = r.draw_mesh();
    if (!mesh) {
        return;
    }
    // Skinned meshes come from the per-renderer posed copy and everything else from the shared
    // cache.
    GpuMesh& gpu = skinned ? posed(*skinned) : cached(*mesh);
    const Mat4 world =
        skinned ? Mat4(1.0f) : r.transform().local_to_world();  // posed meshes are in world space
    const auto* inst = dynamic_cast<const InstancedMesh*>(&r);
    auto draw_range = [&](std::uint32_t first, int count) {
        if (inst) {
            draw_instanced(*inst, gpu, world, first, count);
        } else {
            draw_mesh(world, gpu, first, count);
        }
    };
    // Runs by material, while every index reached the GPU (a dropped one would shift them).
    const bool runs = shade && r.shared_materials.size() > 1 && !mesh->submeshes.empty() &&
                      gpu.index_count == static_cast<int>(mesh->indices.size());
    // One material, no submeshes or a depth pass: the whole mesh goes in one draw with the
    // material set above.
    if (!runs) {
        draw_range(0, gpu.index_count);
        return;
    }
    for (std::size_t i = 0; i < mesh->submeshes.size(); ++i) {
        const SubMesh& sub = mesh->submeshes[i];
        // Widened to size_t before adding, so large values cannot wrap round in 32 bits and pass
        // the test. A range that runs past the indices is skipped.
        if (static_cast<std::size_t>(sub.first_index) + sub.index_count > mesh->indices.size()) {
            continue;
        }
        // Submeshes beyond the list take its last material: three submeshes with two materials use
        // 0, 1, 1.
        set_material(r.shared_materials[std::min(i, r.shared_materials.size() - 1)].get());
        draw_range(sub.first_index, static_cast<int>(sub.index_count));
    }
}

void WorldRenderer::draw_water(const Water& w, const WaterTargets* targets) {
    // Resets the whole material state first; the water's own colour and mode are then written over
    // it.
    set_material(nullptr);
    glUniform4f(u_.color, w.color.r, w.color.g, w.color.b, 1);
    int mode = kWaterSimple;
    const WaterQuality quality = engine_.service<RenderSystem>().settings.water_quality(w);
    if (targets && quality != WaterQuality::Simple) {
        // The refraction target's fbo is 0 when the pass was not drawn, and the water then drops
        // to the reflective mode instead of sampling nothing.
        mode = quality == WaterQuality::Refractive && targets->refraction.fbo ? kWaterRefractive
                                                                              : kWaterReflective;
        glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
        glBindTexture(GL_TEXTURE_2D, targets->reflection.color);
        glActiveTexture(GL_TEXTURE0 + kRefractionUnit);
        glBindTexture(GL_TEXTURE_2D, mode == kWaterRefractive ? targets->refraction.color : 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(u_.water, mode);
    if (!quad_.vao) {
        upload(*make_plane({1, 1}, 1), quad_);
    }
    // One small plane serves all waters. The size is applied before the object's transform, so it
    // stretches along the water's own axes.
    draw_mesh(w.transform().local_to_world() * glm::scale(Mat4(1.0f), Vec3(w.size.x, 1, w.size.y)), quad_);
    // Back to 0, so that a draw which does not go through set_material is not shaded as water.
    glUniform1i(u_.water, 0);
}

void WorldRenderer::draw_particles(const ParticleSystem& p, const Pass& pass) {
    if (p.particles().empty()) {
        return;
    }
    // Billboards face the eye: the camera's right and up axes are the first two rows of its view.
    const Vec3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    const Vec3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    // Particles kept in local space follow their system as it moves; those in world space stay
    // where they are.
    const Mat4 space = p.world_space ? Mat4(1.0f) : p.transform().local_to_world();
    Mesh quads;
    for (const Particle& q : p.particles()) {
        const float fade = q.lifetime > 0 ? 1 - q.age / q.lifetime : 1;
        Color c = q.color;
        // Full strength for the first half of the life, then a linear fade: at age 8 of 10, fade
        // is 0.2 and the alpha is multiplied by 0.4. A lifetime of 0 means no fade.
        c.a *= std::clamp(fade * 2, 0.0f, 1.0f);
        const Vec3 at = Vec3(space * Vec4(q.position, 1));
        const Vec3 r = right * q.size * 0.5f;
        const Vec3 u = up * q.size * 0.5f;
        const auto base = static_cast<std::uint32_t>(quads.positions.size());
        // The corners run round the square, which the two triangles 0-1-2 and 0-2-3 below depend
        // on.
        for (Vec3 corner : {at - r - u, at - r + u, at + r + u, at + r - u}) {
            quads.positions.push_back(corner);
            quads.colors.push_back(c);
        }
        quads.indices.insert(quads.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    set_material(nullptr);
    // After set_material, which turns lighting back on.
    glUniform1i(u_.unlit, 1);
    // stream_ is refilled for each particle system, so its draw has to follow before the next one
    // uploads.
    upload(quads, stream_);
    draw_mesh(Mat4(1.0f), stream_);
}

void WorldRenderer::add_label(const TextMesh& t, const Camera& camera, Rect viewport, int screen_height,
                              std::vector<DrawCommand>& out) {
    // The camera reports pixels of its target while it draws into one, so the
    // point matches `viewport` on screen and off it.
    const Vec3 s = camera.world_to_screen_point(t.transform().position());
    // Judged by the anchor point alone: a label whose point is too near, behind the camera or
    // outside the viewport is left out whole.
    if (s.z <= camera.near_clip_plane || !viewport.contains({s.x, s.y})) {
        return;
    }
    float size = static_cast<float>(t.font_size);
    if (t.scale_with_distance && s.z > 0) {
        // Twice the reference distance halves the size: 20 at reference 10 becomes 10 at distance
        // 20.
        size *= t.reference_distance / s.z;
    }
    // Keeps tiny and huge labels drawable; the upper bound equals kMaxFontSize.
    const int px = std::clamp(static_cast<int>(std::lround(size)), 4, 256);
    DrawCommand d;
    d.kind = DrawKind::Text;
    // A rough box, not a measurement: one font size per byte plus 8, so "abc" at 10 gives 38. The
    // text is centred in it, so the extra width does not move the text.
    const float w = static_cast<float>(px) * std::max<std::size_t>(1, t.text.size()) + 8;
    const float h = static_cast<float>(px) * 1.6f;
    // Screen points count from the bottom and draw commands from the top, so y is flipped: on a
    // screen 600 high, a point at 500 is centred at 100. The clip rectangle below is flipped the
    // same way, starting from the viewport's upper edge.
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
    out.push_back(std::move(d));
}

void WorldRenderer::paint_labels(const std::vector<DrawCommand>& labels, int width, int height) {
    if (labels.empty()) {
        return;
    }
    // Built with the first label, so font files are not opened for pictures without text.
    if (!label_painter_) {
        label_painter_ = std::make_unique<GuiRenderer>(
            content_dir_, std::make_shared<FontLibrary>(system_font_chain(), content_dir_));
    }
    if (!label_painter_->ok()) {
        return;
    }
    // The painter clears as it starts a frame; with colour writes masked that
    // clear leaves the rendered picture alone.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    label_painter_->begin_frame(width, height, Color{0, 0, 0, 1});
    // Colour writes must be on again before the first label, or none would show.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (const DrawCommand& d : labels) {
        label_painter_->draw(d);
    }
    label_painter_->end_frame();
}

std::optional<RenderImage> WorldRenderer::render_offscreen(const CameraDraw& draw) {
    const Camera* camera = draw.camera.get();
    const int w = static_cast<int>(draw.target_size.x);
    const int h = static_cast<int>(draw.target_size.y);
    // The size was cut to whole pixels above, so a width of 0.9 counts as 0 and gives nullopt.
    if (!ok() || !camera || w <= 0 || h <= 0) {
        return std::nullopt;
    }
    stats_ = {};
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Renderbuffers are enough, because the result is read back with glReadPixels and not sampled.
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
        // A new draw number makes skinned meshes take their present pose even when this runs
        // between two frames.
        ++draws_;
        std::vector<DrawCommand> labels;
        draw_camera(draw, {0, 0, static_cast<float>(w), static_cast<float>(h)}, h, &labels);
        // The label painter and glReadPixels both work on the bound framebuffer, so it must be
        // this one.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        paint_labels(labels, w, h);
        RenderImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        // GL rows run from the bottom; pictures from the top.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4, then 1 and 3, and
        // the middle one stays.
        for (int y = 0; y < h / 2; ++y) {
            std::swap_ranges(img.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                             img.rgba.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
        }
        // Blending also mixes the alpha channel: half-transparent over opaque leaves 0.5 * 0.5 +
        // 0.5 = 0.75. The picture is meant to be opaque, so alpha is set to full.
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) {
            img.rgba[i] = 255;
        }
        out = std::move(img);
    } else {
        log("world renderer: the off-screen target is not complete");
    }
    // The caller's framebuffer is bound again on success and failure alike, and before the
    // deletes, since deleting a bound one would drop GL to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

}  // namespace engine::desktop
