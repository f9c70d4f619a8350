// Paints the render system's frame record with OpenGL 3.3 beneath the GUI: lit,
// fogged meshes, terrain layers, instanced props, CPU-skinned meshes, the blended
// skybox, water by quality, particle billboards; text meshes become GUI text
// draws at their screen points. Also renders cameras into off-screen targets and
// reads them back. Needs a current GL context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop/pictures.h"
#include "engine/gui.h"
#include "engine/render.h"

namespace engine::desktop {

class WorldRenderer : public RenderBackend {
public:
    WorldRenderer(Engine& engine, std::filesystem::path content_dir);
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// False when the shaders did not build; nothing is drawn then.
    bool ok() const { return program_ != 0 && sky_program_ != 0; }

    /// Draws every camera of the last recorded frame onto the screen of
    /// width × height pixels, then leaves the GL state as the GUI renderer wants it.
    void draw(int width, int height);
    /// Text meshes of the last draw as GUI text commands (screen pixels, top-left).
    const std::vector<DrawCommand>& labels() const { return labels_; }

    std::optional<RenderImage> render_offscreen(const CameraDraw& draw) override;

private:
    struct GpuMesh {
        std::uint32_t vao = 0, vbo = 0, ebo = 0;
        std::uint64_t version = 0;
        int index_count = 0;
        std::int64_t used = 0;
    };
    struct Uniforms {
        int model, view_proj, camera_pos, color, tex, use_tex, uv_offset, uv_scale, light_dir, light_color,
            ambient, unlit, fog, fog_color, fog_range, vertex_color, terrain, layer_tex, layer_color,
            layer_tile, layer_use, water, sky_color, time;
    };

    void draw_camera(const CameraDraw& draw, Rect viewport, int screen_height, bool with_labels);
    void draw_sky(const Camera& camera, const Mat4& view_proj);
    void draw_renderer(const Renderer& r);
    void draw_water(const Water& w);
    void draw_particles(const ParticleSystem& p, const Camera& camera);
    void add_label(const TextMesh& t, const Camera& camera, Rect viewport, int screen_height);
    void set_material(const Material* m);
    void draw_mesh(const Mesh& mesh, const Mat4& model, GpuMesh& gpu);
    GpuMesh& cached(const Mesh& mesh);
    std::uint32_t texture(const Texture& t);
    void upload(const Mesh& mesh, GpuMesh& gpu);
    void restore_gui_state(int width, int height);

    Engine& engine_;
    std::filesystem::path content_dir_;
    std::uint32_t program_ = 0, sky_program_ = 0, white_ = 0;
    Uniforms u_{};
    int sky_view_proj_ = -1, sky_a_ = -1, sky_b_ = -1, sky_blend_ = -1, sky_tint_ = -1, sky_use_ = -1;
    GpuMesh sky_box_, stream_, quad_;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<std::string, std::uint32_t, std::less<>> textures_;
    std::vector<DrawCommand> labels_;
    std::int64_t draws_ = 0;
    Vec3 eye_{0, 0, 0};
    Mat4 view_proj_{1.0f};
};

}  // namespace engine::desktop
