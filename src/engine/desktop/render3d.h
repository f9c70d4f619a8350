// Paints the render system's frame record with OpenGL 3.3 beneath the GUI: lit,
// fogged meshes (one material per submesh), terrain layers, GPU-instanced props,
// CPU-skinned meshes, a highlight for materials with a specular colour, cut-outs
// by an alpha picture, the sun's hard shadows from a shadow map, the blended
// skybox, water by quality (reflection and refraction passes for the higher
// modes), particle billboards and bloom above a threshold. Text meshes become GUI
// text draws at their screen points, and are painted into off-screen captures
// too. Needs a current GL context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/desktop/pictures.h"
#include "engine/gui.h"
#include "engine/render.h"

namespace engine::desktop {

class GuiRenderer;

/// What the last draw() or render_offscreen() cost.
struct WorldFrameStats {
    int scene_passes = 0;   ///< main passes plus the water's reflection and refraction passes
    int water_passes = 0;   ///< reflection and refraction passes alone
    int shadow_passes = 0;  ///< shadow maps drawn
    int bloom_passes = 0;   ///< cameras that went through the bloom pass
    int draw_calls = 0;
    int instanced_draws = 0;  ///< of them, instanced
};

class WorldRenderer : public RenderBackend {
public:
    WorldRenderer(Engine& engine, std::filesystem::path content_dir);
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// False when the shaders did not build; nothing is drawn then.
    bool ok() const;

    /// Draws every camera of the last recorded frame onto the screen of
    /// width × height pixels, then leaves the GL state as the GUI renderer wants it.
    void draw(int width, int height);
    /// Text meshes of the last draw as GUI text commands (screen pixels, top-left).
    const std::vector<DrawCommand>& labels() const { return labels_; }
    const WorldFrameStats& stats() const { return stats_; }

    std::optional<RenderImage> render_offscreen(const CameraDraw& draw) override;

private:
    struct GpuMesh {
        std::uint32_t vao = 0, vbo = 0, ebo = 0;
        std::uint64_t version = 0;
        int index_count = 0;
        std::int64_t used = 0;
        std::int64_t posed = -1;  // skinned meshes: the draw they were posed for
    };
    /// A VAO drawing a mesh's vertices with one model matrix per instance.
    struct InstanceBuffer {
        std::uint32_t vao = 0, vbo = 0;
        const Mesh* mesh = nullptr;
        std::uint32_t mesh_vbo = 0;
        std::vector<Mat4> uploaded;
        std::int64_t used = 0;
    };
    /// What makes plain mesh renderers drawable together: the mesh and, when
    /// shading, how the material paints it.
    struct BatchKey {
        const Mesh* mesh = nullptr;
        bool shade = false;
        Color color = Color::white();
        std::string texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
        Color specular{0, 0, 0, 0};
        std::string alpha_texture;
        Vec2 alpha_offset{0, 0};
        bool transparent = false;
        bool operator<(const BatchKey& o) const {
            auto tie = [](const BatchKey& k) {
                return std::tie(k.mesh, k.shade, k.color.r, k.color.g, k.color.b, k.color.a, k.texture,
                                k.offset.x, k.offset.y, k.scale.x, k.scale.y, k.specular.r, k.specular.g,
                                k.specular.b, k.alpha_texture, k.alpha_offset.x, k.alpha_offset.y,
                                k.transparent);
            };
            return tie(*this) < tie(o);
        }
    };
    /// A frame buffer with a colour texture and optionally a depth buffer.
    struct Target {
        std::uint32_t fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct WaterTargets {
        Target reflection, refraction;
    };
    /// One way of looking at the scene: the camera's own, mirrored in a water
    /// plane, or clipped below it.
    struct Pass {
        Mat4 view{1.0f};
        Mat4 proj{1.0f};
        Vec3 eye{0, 0, 0};
        int layer_mask = ~0;
        bool clip = false;
        Vec4 clip_plane{0, 0, 0, 0};
        bool main = true;  // water, particles; the extra passes leave them out
        const std::vector<Handle<Renderer>>* renderers = nullptr;  // null: the camera's own list
    };
    struct Uniforms {
        int model, normal_matrix, instanced, view_proj, camera_pos, color, use_tex, uv_offset, uv_scale,
            light_dir, light_color, ambient, unlit, fog, fog_color, fog_range, vertex_color, terrain,
            layer_color, layer_tile, layer_use, water, time, light_view_proj, shadows, shadow_bias,
            clip_plane, viewport, specular, use_alpha, alpha_offset, cutout;
    };
    /// Where draw_mesh() puts the model matrix of whichever program is in use.
    struct MeshSlots {
        int model = -1, normal_matrix = -1, instanced = -1;
    };

    void draw_camera(const CameraDraw& draw, Rect viewport, int screen_height,
                     std::vector<DrawCommand>* labels);
    void draw_scene(const CameraDraw& draw, const Pass& pass, Rect viewport,
                    const std::vector<const WaterTargets*>& water_targets);
    bool draw_shadow_map(const CameraDraw& draw, const Camera& camera, Vec3 light_dir);
    void draw_water_passes(const CameraDraw& draw, const Pass& main, Rect viewport,
                           std::vector<const WaterTargets*>& out);
    void draw_bloom(const Target& scene, std::uint32_t dest, Rect viewport);
    void draw_sky(const Mat4& view_proj, const Skybox& sky);
    void draw_renderer(const Renderer& r, bool shade);
    void draw_water(const Water& w, const WaterTargets* targets);
    void draw_particles(const ParticleSystem& p, const Pass& pass);
    void add_label(const TextMesh& t, const Camera& camera, Rect viewport, int screen_height,
                   std::vector<DrawCommand>& out);
    void paint_labels(const std::vector<DrawCommand>& labels, int width, int height);
    void set_material(const Material* m);
    /// Draws `count` indices from `first` (-1: all of them).
    void draw_mesh(const Mat4& model, GpuMesh& gpu, std::uint32_t first = 0, int count = -1);
    void draw_instanced(const InstancedMesh& inst, GpuMesh& gpu, const Mat4& world, std::uint32_t first,
                        int count);
    void draw_instances(InstanceBuffer& b, const Mesh& mesh, GpuMesh& gpu, const std::vector<Mat4>& matrices,
                        const Mat4& world, std::uint32_t first, int count);
    /// Opaque renderers, alike plain ones batched into instanced draws.
    void draw_opaque(const std::vector<const Renderer*>& list, bool shade);
    GpuMesh& cached(const Mesh& mesh);
    GpuMesh& posed(const SkinnedMeshRenderer& skinned);
    std::uint32_t texture(const Texture& t);
    void upload(const Mesh& mesh, GpuMesh& gpu);
    bool ensure(Target& t, int width, int height, bool hdr, bool depth);
    static void release(Target& t);
    static void release(GpuMesh& g);
    void evict_unused();
    void restore_gui_state(int width, int height);

    Engine& engine_;
    std::filesystem::path content_dir_;
    std::uint32_t program_ = 0, sky_program_ = 0, depth_program_ = 0, bright_program_ = 0, blur_program_ = 0,
                  composite_program_ = 0, white_ = 0, empty_vao_ = 0;
    Uniforms u_{};
    MeshSlots main_slots_, depth_slots_, slots_;
    int depth_view_proj_ = -1;
    int sky_view_proj_ = -1, sky_blend_ = -1, sky_tint_ = -1, sky_use_ = -1;
    int bright_threshold_ = -1, blur_direction_ = -1, composite_intensity_ = -1;
    GpuMesh sky_box_, stream_, quad_;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Renderer*, GpuMesh> posed_;
    std::map<const InstancedMesh*, InstanceBuffer> instances_;
    std::map<BatchKey, InstanceBuffer> batches_;
    std::map<std::string, std::uint32_t, std::less<>> textures_;
    std::uint32_t shadow_fbo_ = 0, shadow_map_ = 0;
    Mat4 light_view_proj_{1.0f};
    Target hdr_, bloom_a_, bloom_b_;
    std::vector<WaterTargets> water_targets_;
    std::unique_ptr<GuiRenderer> label_painter_;  // made on the first off-screen label
    std::vector<DrawCommand> labels_;
    WorldFrameStats stats_;
    std::int64_t draws_ = 0;
    Vec3 eye_{0, 0, 0};
};

}  // namespace engine::desktop
