// The 3D world as the engine sees it: materials, mesh renderers (plain, skinned,
// instanced), level-of-detail groups, terrain, the sun light, fog, skybox and
// bloom settings, water, particle systems and text meshes. Every frame the render
// system decides for each camera what it draws and records it; a backend (the
// desktop's OpenGL renderer) paints that record, and without one the record is
// all there is, so headless runs see the same choices.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/random.h"
#include "engine/scene.h"

namespace engine {

class MaterialAsset;
class RenderSystem;

/// Surface settings: a shader name, the main colour and picture with their offset
/// and scale, and further colours, pictures and numbers by property name.
class Material {
public:
    std::string name;
    std::string shader;
    Color color = Color::white();
    Texture main_texture;
    Vec2 texture_offset{0, 0};
    Vec2 texture_scale{1, 1};
    bool transparent = false;  ///< blended over what is behind, drawn after opaque surfaces

    /// "_Color" and "_MainTex" address the main colour and picture.
    void set_color(const std::string& property, Color c);
    /// The named colour; white when it was never set.
    Color get_color(const std::string& property) const;
    void set_texture(const std::string& property, Texture t);
    /// The named picture; empty when it was never set.
    Texture get_texture(const std::string& property) const;
    /// Offset of the named picture's coordinates ("_MainTex": texture_offset).
    void set_texture_offset(const std::string& property, Vec2 offset);
    /// The named picture's offset; 0, 0 when it was never set.
    Vec2 get_texture_offset(const std::string& property) const;
    void set_float(const std::string& property, float v);
    float get_float(const std::string& property, float fallback = 0) const;
    bool has_property(const std::string& property) const;

    /// The main colour the surface is painted with: `color` times "_TintColor" when set.
    Color tinted_color() const;

    /// A material from an asset's shader, colour and picture.
    static std::shared_ptr<Material> from_asset(const MaterialAsset& asset);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Texture, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec2, std::less<>> offsets_;
};

using MaterialRef = std::shared_ptr<Material>;

/// How the renderer draws a surface by its shader's name.
enum class ShaderKind { lit, cutout, unlit_transparent };
struct BuiltinShader {
    const char* name;
    ShaderKind kind;
};
/// The renderer's built-in shaders: "lit", "lit_mobile", "cutout", "lit_bumped",
/// "lit_bumped_specular", "unlit_transparent", "lit_specular".
const std::vector<BuiltinShader>& builtin_shaders();
/// The kind of shader `name`; an unknown name draws lit, with one log line.
ShaderKind shader_kind(std::string_view name);
/// Gives `m` shader `name`, transparent exactly when that shader is.
void apply_shader(Material& m, std::string_view name);

/// One material per submesh of `mesh` (or one when it has none) from the
/// material libraries it names, read beside `obj_file`: Kd and d as colour (and
/// transparency), map_Kd as main picture, named relative to `content_dir` when
/// the picture lies below it and by its full path otherwise. A name no library
/// holds, or a library that is missing or malformed, gives a white material and
/// one log line.
std::vector<MaterialRef> load_obj_materials(const Mesh& mesh, const std::filesystem::path& obj_file,
                                            const std::filesystem::path& content_dir = {});

/// Base of everything that draws a mesh with materials.
class Renderer : public Component {
public:
    static constexpr unsigned kComponentKinds = kRendererKind;
    /// Materials shared with every renderer that holds them; one per submesh.
    std::vector<MaterialRef> shared_materials;
    bool cast_shadows = true;

    /// The first shared material (may be null).
    MaterialRef shared_material() const { return shared_materials.empty() ? nullptr : shared_materials[0]; }
    void set_shared_material(MaterialRef m);
    /// This renderer's own copies of its materials, made on first call; changing
    /// them changes no other renderer.
    const std::vector<MaterialRef>& materials();
    /// The first own material copy (null without materials).
    MaterialRef material();
    /// True once materials() copied the shared materials for this renderer.
    bool has_instanced_materials() const { return instanced_; }

    /// True when some camera drew it in the last recorded frame.
    bool is_visible() const;
    /// The world box it covers.
    virtual Bounds world_bounds() const = 0;
    /// The mesh drawn (null for none).
    virtual const Mesh* draw_mesh() const = 0;

    void on_create() override;
    // Culling walks only the renderers that are on; these keep that list.
    void on_enable() final;
    void on_disable() final;

private:
    friend class RenderSystem;
    bool instanced_ = false;
    std::int64_t drawn_frame_ = -1;
    // Kept from registration: a soldier asks whether it is seen every frame.
    const RenderSystem* system_ = nullptr;
    std::uint64_t order_ = 0;  ///< registration order, which is the draw order
    bool on_ = false;  ///< in the render system's list of renderers that are on
    // How many times the levels of groups that are on list it: a held renderer draws
    // only at its group's level, so the walk over the renderers that are on skips it.
    int held_ = 0;
};

class MeshRenderer : public Renderer {
public:
    MeshRef mesh;
    Bounds world_bounds() const override;
    const Mesh* draw_mesh() const override { return mesh.get(); }

private:
    // Culling asks every frame; kept while the mesh's box and the object's place stay.
    mutable Bounds local_, world_;
    mutable std::uint64_t stamp_ = 0;
    mutable bool cached_ = false;
};

/// A mesh bound to a skeleton of child objects: each vertex follows its bone from
/// the pose at binding time.
class SkinnedMeshRenderer : public Renderer {
public:
    MeshRef mesh;                           ///< vertices in the root bone's space at binding, bones by index
    std::vector<Handle<GameObject>> bones;  ///< by the mesh's bone indices
    std::vector<std::string> bone_names;    ///< paths below the root bone, kept for rebinding
    Handle<GameObject> root_bone;

    /// Finds every bone of `bone_names` below `root` (path or bare name, as the
    /// animator does) and takes the current pose as the binding pose. Returns how
    /// many names were not found (their vertices then follow the root).
    int rebind_bones(GameObject& root);
    /// Takes the current pose of the bones as the one the mesh was made in.
    void bind_current_pose();
    /// Per bone: binding-space to world now.
    std::vector<Mat4> skin_matrices() const;
    /// The mesh posed now, in world space.
    Mesh posed_mesh() const;

    Bounds world_bounds() const override;
    const Mesh* draw_mesh() const override { return mesh.get(); }

private:
    std::vector<Mat4> bind_inverse_;
    Mat4 root_bind_inverse_{1.0f};
};

/// Many copies of one mesh with one material (trees, rocks, props), placed
/// relative to the object.
class InstancedMesh : public Renderer {
public:
    MeshRef mesh;
    std::vector<Mat4> instances;

    void add(Vec3 position, Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = {1, 1, 1});
    Bounds world_bounds() const override;
    const Mesh* draw_mesh() const override { return mesh.get(); }

private:
    // Carrying the box through every instance each frame cost more than comparing
    // the instance list with the one the cached box was made from.
    mutable std::vector<Mat4> cached_instances_;
    mutable Bounds local_, world_;
    mutable std::uint64_t stamp_ = 0;
    mutable bool cached_ = false;
};

/// Levels of detail: level 0 is the finest. A level shows while the group's height
/// on screen, as a fraction of the screen's height, is at least its threshold;
/// below the last threshold nothing shows.
class LodGroup : public Component {
public:
    static constexpr unsigned kComponentKinds = kLodGroupKind;
    struct Level {
        float screen_relative_height = 0;
        std::vector<Handle<Renderer>> renderers;
    };
    std::vector<Level> levels;
    float size = 1;  ///< world height of the group (scaled by the object's scale)

    /// The group's height on `camera`'s screen as a fraction of its height.
    float screen_relative_height(const Camera& camera) const;
    /// The level `camera` shows with the quality level's LOD bias, or -1 for none.
    int choose_level(const Camera& camera, float lod_bias = 1) const;
    /// The level chosen for the last recorded frame's first camera (-1 none).
    int current_level() const { return current_; }

    void on_create() override;
    ~LodGroup() override;

private:
    friend class RenderSystem;
    int current_ = -1;
    // The render system it registered with, and where its entry was put: entries only
    // move down the list, so the destructor finds it at or below that place.
    RenderSystem* system_ = nullptr;
    std::size_t entry_hint_ = 0;
    // Whether every renderer the levels listed lay on the group's object or below it, as
    // the hierarchy stood at `below_epoch_` and the levels at `below_listed_`: then the
    // object's own drawn frame tells whether any of them was drawn.
    mutable bool below_ = false;
    mutable std::uint64_t below_epoch_ = ~std::uint64_t{0};
    mutable std::uint64_t below_listed_ = 0;
};

/// A square height field in x-z from the object's position, heights 0..1 scaled
/// by size.y, with up to four ground layers blended by height and slope.
class Terrain : public Renderer {
public:
    struct Layer {
        Texture texture;
        Color color = Color::white();
        float tile = 10;       ///< world units a picture repeat covers
        float min_height = 0;  ///< fraction of size.y where this layer starts to show
        float max_slope = 90;  ///< degrees; steeper ground takes the next layer
    };
    int resolution = 33;  ///< samples a side (at least 2)
    Vec3 size{100, 20, 100};
    std::vector<float> heights;  ///< resolution × resolution, row by row along z
    std::vector<Layer> layers;   ///< at most four are drawn

    /// Sets the height field (sizes it to resolution² when it is not).
    void set_heights(std::vector<float> h);
    /// World height at world x, z (bilinear; clamped to the edges).
    float height_at(float world_x, float world_z) const;
    /// Upward normal at world x, z.
    Vec3 normal_at(float world_x, float world_z) const;
    /// The ground as a mesh in the object's space; colours hold the layer weights.
    const Mesh& ground_mesh() const;

    Bounds world_bounds() const override;
    const Mesh* draw_mesh() const override { return &ground_mesh(); }

private:
    float sample(int x, int z) const;
    mutable MeshRef mesh_;
    mutable std::uint64_t built_ = 0;
    std::uint64_t changes_ = 1;
    // The height range, kept while the height field stays (like the ground mesh).
    mutable float low_ = 0, high_ = 0;
    mutable std::uint64_t range_of_ = 0;
    mutable const float* range_data_ = nullptr;
    mutable std::size_t range_count_ = 0;
};

enum class LightShadows { None, Hard };

/// The sun: a directional light shining along its object's forward axis.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    /// The first active light; nullptr without one.
    static Light* sun(const Engine& engine);
    Vec3 direction() const { return transform().forward(); }
    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("color", color)("intensity", intensity)("shadows", shadows);
    }
};

/// Six pictures in the order +x, -x, +y, -y, +z, -z.
using SkyFaces = std::array<Texture, 6>;

struct Skybox {
    SkyFaces first;
    SkyFaces second;
    float blend = 0;  ///< 0 shows the first set, 1 the second
    Color tint = Color::white();
    /// True when no face of either set has a picture.
    bool empty() const;
    /// The sky a material describes: its pictures "_FrontTex1" (+z), "_BackTex1" (-z),
    /// "_LeftTex1" (+x), "_RightTex1" (-x), "_UpTex1", "_DownTex1" and the same
    /// ending in 2 for the second set; "_Blend" and the main colour as the tint.
    static Skybox from_material(const Material& m);
};

enum class WaterQuality { Simple, Reflective, Refractive };
class Water;

/// What one graphics quality level lets the renderer draw. Levels run from 0
/// (cheapest) to kQualityLevelCount - 1 (everything a scene asks for):
///
///     level | sun shadows | bloom | water at most | LOD bias | far clip at most
///       0   |     no      |  no   | Simple        |   0.5    |  200
///       1   |     no      |  no   | Simple        |   0.6    |  350
///       2   |     yes     |  no   | Reflective    |   0.75   |  600
///       3   |     yes     |  no   | Reflective    |   0.9    | 1000
///       4   |     yes     |  yes  | Refractive    |   1      | 2000
///       5   |     yes     |  yes  | Refractive    |   1      | camera's own
///
/// The LOD bias scales a group's height on screen before it is compared with its
/// thresholds, so a lower bias drops to coarser levels nearer the camera.
struct QualityLevel {
    bool shadows = true;
    bool bloom = true;
    WaterQuality max_water = WaterQuality::Refractive;
    float lod_bias = 1;
    float far_clip = 0;  ///< 0: no limit beyond the camera's own far plane
};

inline constexpr int kQualityLevelCount = 6;

/// The limits of `level`, clamped to 0..kQualityLevelCount - 1.
QualityLevel quality_level(int level);

/// Scene-wide look: ambient light, linear fog, the skybox and bloom.
struct RenderSettings {
    /// Graphics quality level (0..kQualityLevelCount - 1; see QualityLevel); the
    /// highest draws what the scene asks for. Values outside are clamped when read.
    int quality_level = kQualityLevelCount - 1;
    Color ambient_light{0.3f, 0.3f, 0.3f, 1};
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    float fog_start_distance = 0;
    float fog_end_distance = 300;
    Skybox skybox;
    /// When set, the sky is read from this material's properties every frame
    /// (Skybox::from_material) instead of `skybox`.
    MaterialRef skybox_material;
    bool bloom = false;
    float bloom_threshold = 1;  ///< brightness above which colours bleed
    float bloom_intensity = 0.5f;
    Color background{0.09f, 0.09f, 0.11f, 1};  ///< seen where no skybox is drawn
    /// Shadows are cast within a square this wide ahead of the camera; larger covers
    /// more ground with coarser shadow edges.
    float shadow_distance = 60;

    /// The sky drawn now: from `skybox_material` when set, else `skybox`.
    Skybox sky() const;
    /// The limits of the current quality level.
    QualityLevel quality() const { return engine::quality_level(quality_level); }
    /// Whether `light` casts its hard shadows at this quality.
    bool casts_shadows(const Light& light) const;
    /// Whether bloom is drawn: asked for and allowed at this quality.
    bool draws_bloom() const { return bloom && quality().bloom; }
    /// The quality `water` is drawn with: its own, at most the level's.
    WaterQuality water_quality(const Water& water) const;
    /// The far plane `camera` draws to at this quality.
    float far_clip(const Camera& camera) const;
    /// `camera`'s projection with that far plane.
    Mat4 projection(const Camera& camera) const;
};

/// A water surface in x-z centred on its object. Simple paints a tinted surface;
/// Reflective adds the scene mirrored in it (one more scene pass, at half
/// resolution); Refractive also shows what lies below it on the layers of the
/// refraction layer mask (a second one).
class Water : public Component {
public:
    WaterQuality quality = WaterQuality::Simple;
    int refraction_layer_mask = ~0;
    Vec2 size{100, 100};
    Color color{0.1f, 0.3f, 0.4f, 1};
    float wave_scale = 0.5f;

    /// Extra scene passes this quality costs a camera (0, 1 or 2).
    int extra_passes() const;
    static int extra_passes(WaterQuality quality);
    void on_create() override;

    template <class V>
    void fields(V& v) {
        v("quality", quality)("refraction_layer_mask", refraction_layer_mask)("size", size)("color", color);
    }
};

enum class ParticlePreset { Custom, Rain, Snow, Dust, Fire, Blood };

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color = Color::white();
};

/// Billboard particles born in a box around the object at `emission_rate` a
/// second, at most `max_particles` alive; a hidden system neither emits nor draws.
class ParticleSystem : public Component {
public:
    bool shown = true;
    bool playing = true;
    float emission_rate = 10;
    int max_particles = 100;
    float lifetime = 2;
    float start_size = 0.1f;
    Color start_color = Color::white();
    Vec3 start_velocity{0, 0, 0};
    Vec3 velocity_spread{0, 0, 0};
    Vec3 gravity{0, 0, 0};
    Vec3 box{1, 1, 1};  ///< birth volume centred on the object
    bool world_space = true;

    /// Sets speed, colour, size and gravity for rain, snow, dust, fire or blood.
    void apply_preset(ParticlePreset preset);
    void play() { playing = true; }
    void stop() { playing = false; }
    void clear() { particles_.clear(); }
    /// Emits `count` at once (within the limit).
    void emit(int count);
    int particle_count() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("shown", shown)("playing", playing)("emission_rate", emission_rate)("max_particles", max_particles);
        v("lifetime", lifetime)("start_size", start_size)("start_color", start_color);
        v("start_velocity", start_velocity)("velocity_spread", velocity_spread)("gravity", gravity);
        v("box", box)("world_space", world_space);
    }

private:
    void spawn();
    std::vector<Particle> particles_;
    float owed_ = 0;
    Random random_{1};
};

/// A line of text in the world, e.g. a name over a soldier; it faces the camera.
class TextMesh : public Component {
public:
    std::string text;
    int font_size = 24;  ///< pixels on screen at `reference_distance`
    float reference_distance = 10;
    Color color = Color::white();
    bool face_camera = true;  ///< kept for scene data; the renderer draws every label facing the camera
    bool scale_with_distance = true;
    void on_create() override;
    // The draw lists walk only the labels that are on (a battle holds thousands, most hidden).
    void on_enable() final;
    void on_disable() final;

    template <class V>
    void fields(V& v) {
        v("text", text)("font_size", font_size)("color", color)("face_camera", face_camera);
    }

private:
    friend class RenderSystem;
    std::uint64_t order_ = 0;  ///< registration order, which is the draw order
};

/// Pixels read back from a render: rows from the top, RGBA.
struct RenderImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// What one camera draws in a frame.
struct CameraDraw {
    Handle<Camera> camera;
    Vec2 target_size{0, 0};  ///< 0, 0: the screen
    std::vector<Handle<Renderer>> renderers;
    std::vector<int> lod_levels;  ///< per renderer: the level it shows by, -1 outside any group
    /// Renderers the reflecting waters mirror, in view or not (empty without such water).
    std::vector<Handle<Renderer>> mirrored;
    /// Renderers casting the sun's hard shadows near the camera, seen or not (empty without them).
    std::vector<Handle<Renderer>> shadow_casters;
    std::vector<Handle<Water>> waters;
    std::vector<Handle<ParticleSystem>> particles;
    std::vector<Handle<TextMesh>> texts;
    int passes = 1;  ///< scene passes, counting the water's extra ones
};

struct RenderFrame {
    std::int64_t frame = -1;
    std::vector<CameraDraw> cameras;
};

/// Paints recorded frames; the desktop installs one.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Renders `draw` into an off-screen picture of its target size.
    virtual std::optional<RenderImage> render_offscreen(const CameraDraw& draw) = 0;
};

/// engine.service<RenderSystem>(): the scene's render settings and the frame record.
class RenderSystem : public Service {
public:
    explicit RenderSystem(Engine& engine);

    RenderSettings settings;

    /// The last recorded frame (after the render phase of each step).
    const RenderFrame& frame() const { return frame_; }
    /// Whether a camera drew `object` (a renderer of its level-of-detail group, on it or
    /// below it) in the last recorded frame; true while no camera was recorded at all.
    bool drawn(const GameObject& object) const;
    /// What `camera` would draw now, into a target of `target_size` (0, 0: the screen).
    CameraDraw collect(const Camera& camera, Vec2 target_size = {0, 0}) const;
    /// Draws `camera` into an off-screen picture of width × height and reads it
    /// back; nullopt headless or when the backend fails.
    std::optional<RenderImage> render_to_image(Camera& camera, int width, int height);

    void set_backend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    /// Registration of drawable components (their on_create does it).
    void add(Renderer& r);
    /// A registered renderer turned on or off (its enable hooks do it).
    void set_renderer_on(Renderer& r, bool on);
    void add(LodGroup& g);
    /// A registered group going away (its destructor tells).
    void forget(const LodGroup& g);
    void add(Water& w);
    void add(ParticleSystem& p);
    void add(TextMesh& t);
    /// A registered label turned on or off (its enable hooks do it).
    void set_text_on(TextMesh& t, bool on);
    void add(Light& l);
    const std::vector<Handle<Light>>& lights() const { return lights_; }

    /// Records the frame now (the render phase does it every step).
    void record();

private:
    template <class T>
    static void prune(std::vector<Handle<T>>& list);
    bool visible(const Camera& camera, const Mat4& view_projection, const Renderer& r) const;
    struct GroupEntry;
    // Brings the held counts up to what the groups' levels list now and drops gone groups.
    void sync_groups() const;
    void sync_group(GroupEntry& e) const;
    void hold(GroupEntry& e, int delta) const;

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    RenderFrame frame_;
    // Renderers that are on and that no group holds, in registration order; most of a
    // map's are off, most of a battle's held.
    struct OnRenderer {
        std::uint64_t order;
        Handle<Renderer> renderer;
        bool held = false;  // held since it was listed: cleared out before the next walk
        // The group above it whose position its kept box is about, as found in the
        // hierarchy of that epoch; and the box (as a group's, made at box_frame).
        std::uint64_t anchored_at = ~std::uint64_t{0};
        Handle<LodGroup> anchor;
        Bounds box;
        std::int64_t box_frame = 0;
    };
    mutable std::vector<OnRenderer> on_renderers_;
    mutable bool held_listed_ = false;
    std::uint64_t next_order_ = 1;
    // A level-of-detail group as culling knows it: the renderers its levels listed when
    // last looked at, held while the group is on, and a box about its position holding
    // what its chosen level covered, so a soldier far out of view is passed by whole
    // without reading its bones; the box is made afresh every few frames.
    // The entries are walked every frame for thousands of soldiers, so they stay small:
    // what the levels listed is kept as a fingerprint, and the renderers themselves
    // only for holding and letting go of them.
    struct GroupEntry {
        Handle<LodGroup> group;
        // Set by the group's destructor: a group passed by is known to live without
        // reading its lifeline, which lies anywhere in memory.
        bool dead = false;
        std::uint64_t listed = 0;  // fingerprint of the levels: sizes, each handle's target and lifeline
        std::vector<Handle<Renderer>> members;
        bool held = false;
        int level = -1;  // chosen in the last culling pass
        Bounds box;      // relative to the group's position, for level box_level
        int box_level = -2;
        std::uint32_t box_count = 0;  // renderers of the level that made the box
        std::int64_t box_frame = 0;
        std::uint32_t phase = 0;  // spreads the groups' box renewals over the frames
        // A group last found out of every list by its box is passed by for a few frames
        // from its transform alone, with the size and thresholds read then.
        const Transform* at = nullptr;
        std::int64_t looked = kNotLooked;  // frame of the last whole look, when `at` was read
        float size = 1;
        std::array<float, 4> thresholds{};
        int level_count = 0;
        int shown = -1;  // what the group's current level was last set to
        // Every renderer the levels listed at `follows_level` lay on the group's object or
        // below it, as the hierarchy stood at `follows_epoch` and the levels at `follows_listed`.
        int follows_level = -2;
        std::uint64_t follows_epoch = 0;
        std::uint64_t follows_listed = 0;
        static constexpr std::int64_t kNotLooked = -1'000'000;
    };
    mutable std::vector<GroupEntry> groups_;
    std::uint32_t next_phase_ = 0;
    mutable bool first_camera_ = false;  // record's first camera is collected: the groups take its levels
    std::uint64_t recorded_epoch_ = ~std::uint64_t{0};  // the hierarchy as the last frame was recorded
    std::vector<Handle<Water>> waters_;
    std::vector<Handle<ParticleSystem>> particles_;
    // The labels that are on, in registration order.
    std::vector<std::pair<std::uint64_t, Handle<TextMesh>>> texts_;
    std::uint64_t next_text_ = 1;
    std::vector<Handle<Light>> lights_;
};

}  // namespace engine
