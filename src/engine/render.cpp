// Materials, renderers, terrain, particles and the per-camera frame record.
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/prefetch.h"

namespace engine {

ENGINE_COMPONENT(Light);
ENGINE_COMPONENT(Water);
ENGINE_COMPONENT(TextMesh);
ENGINE_COMPONENT(ParticleSystem);

namespace {

// A terrain in scene data: its size, the height field as one array row by row along
// z, and its ground layers.
struct TerrainLayerData {
    Texture texture;
    Color color = Color::white();
    float tile = 10;
    float min_height = 0;
    float max_slope = 90;

    template <class V>
    void fields(V& v) {
        v("texture", texture)("color", color)("tile", tile)("min_height", min_height)("max_slope", max_slope);
    }
};

template <class V>
void terrain_fields(V& v, Terrain& t) {
    std::vector<TerrainLayerData> layers;
    for (const Terrain::Layer& l : t.layers) {
        layers.push_back({l.texture, l.color, l.tile, l.min_height, l.max_slope});
    }
    v("resolution", t.resolution)("size", t.size)("heights", t.heights)("layers", layers);
    t.layers.clear();
    for (const TerrainLayerData& l : layers) {
        t.layers.push_back({l.texture, l.color, l.tile, l.min_height, l.max_slope});
    }
}

const bool terrain_registered = [] {
    ComponentType& type = component_type<Terrain>();
    type.read_fields = [](Component& c, FieldReader& r) { terrain_fields(r, static_cast<Terrain&>(c)); };
    type.write_fields = [](const Component& c, FieldWriter& w) {
        terrain_fields(w, const_cast<Terrain&>(static_cast<const Terrain&>(c)));
    };
    register_component_type(type, "Terrain");
    return true;
}();

}  // namespace

namespace {
constexpr const char* kColorProperty = "_Color";
constexpr const char* kMainTexProperty = "_MainTex";
constexpr const char* kTintProperty = "_TintColor";
constexpr int kMaxTerrainLayers = 4;
}  // namespace

// ---- materials -------------------------------------------------------------------------

void Material::set_color(const std::string& property, Color c) {
    if (property == kColorProperty) {
        color = c;
    } else {
        colors_[property] = c;
    }
}

Color Material::get_color(const std::string& property) const {
    if (property == kColorProperty) {
        return color;
    }
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::set_texture(const std::string& property, Texture t) {
    if (property == kMainTexProperty) {
        main_texture = std::move(t);
    } else {
        textures_[property] = std::move(t);
    }
}

Texture Material::get_texture(const std::string& property) const {
    if (property == kMainTexProperty) {
        return main_texture;
    }
    auto it = textures_.find(property);
    return it == textures_.end() ? Texture{} : it->second;
}

void Material::set_texture_offset(const std::string& property, Vec2 offset) {
    if (property == kMainTexProperty) {
        texture_offset = offset;
    } else {
        offsets_[property] = offset;
    }
}

Vec2 Material::get_texture_offset(const std::string& property) const {
    if (property == kMainTexProperty) {
        return texture_offset;
    }
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2(0, 0) : it->second;
}

Color Material::tinted_color() const {
    auto it = colors_.find(kTintProperty);
    if (it == colors_.end()) {
        return color;
    }
    const Color& t = it->second;
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

void Material::set_float(const std::string& property, float v) {
    floats_[property] = v;
}

float Material::get_float(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::has_property(const std::string& property) const {
    return property == kColorProperty || property == kMainTexProperty || colors_.contains(property) ||
           textures_.contains(property) || floats_.contains(property) || offsets_.contains(property);
}

bool Skybox::empty() const {
    auto none = [](const SkyFaces& set) {
        return std::all_of(set.begin(), set.end(), [](const Texture& t) { return t.empty(); });
    };
    return none(first) && none(second);
}

Skybox Skybox::from_material(const Material& m) {
    // Faces in the skybox's order +x, -x, +y, -y, +z, -z.
    static const char* const kFaces[6] = {"_LeftTex", "_RightTex", "_UpTex",
                                          "_DownTex", "_FrontTex", "_BackTex"};
    Skybox out;
    for (int i = 0; i < 6; ++i) {
        const std::string face = kFaces[i];
        out.first[static_cast<std::size_t>(i)] = m.get_texture(face + "1");
        out.second[static_cast<std::size_t>(i)] = m.get_texture(face + "2");
    }
    out.blend = m.get_float("_Blend", 0);
    out.tint = m.color;
    return out;
}

Skybox RenderSettings::sky() const {
    return skybox_material ? Skybox::from_material(*skybox_material) : skybox;
}

QualityLevel quality_level(int level) {
    static constexpr QualityLevel kLevels[kQualityLevelCount] = {
        {false, false, WaterQuality::Simple, 0.5f, 200},
        {false, false, WaterQuality::Simple, 0.6f, 350},
        {true, false, WaterQuality::Reflective, 0.75f, 600},
        {true, false, WaterQuality::Reflective, 0.9f, 1000},
        {true, true, WaterQuality::Refractive, 1, 2000},
        {true, true, WaterQuality::Refractive, 1, 0},
    };
    return kLevels[std::clamp(level, 0, kQualityLevelCount - 1)];
}

bool RenderSettings::casts_shadows(const Light& light) const {
    return light.shadows == LightShadows::Hard && quality().shadows;
}

WaterQuality RenderSettings::water_quality(const Water& water) const {
    return std::min(water.quality, quality().max_water);
}

float RenderSettings::far_clip(const Camera& camera) const {
    const float limit = quality().far_clip;
    return limit > 0 ? std::min(camera.far_clip_plane, std::max(limit, camera.near_clip_plane + kEpsilon))
                     : camera.far_clip_plane;
}

Mat4 RenderSettings::projection(const Camera& camera) const {
    return camera.projection_matrix(far_clip(camera));
}

MaterialRef Material::from_asset(const MaterialAsset& asset) {
    auto m = std::make_shared<Material>();
    m->name = asset.path();
    m->shader = asset.shader;
    if (!asset.shader.empty()) {
        m->transparent = shader_kind(asset.shader) == ShaderKind::unlit_transparent;
    }
    m->color = asset.color;
    if (const TextureAsset* t = asset.texture.get()) {
        m->main_texture = t->texture();
    }
    return m;
}

std::vector<MaterialRef> load_obj_materials(const Mesh& mesh, const std::filesystem::path& obj_file,
                                            const std::filesystem::path& content_dir) {
    const std::filesystem::path folder = obj_file.parent_path();
    std::map<std::string, std::pair<ObjMaterial, std::filesystem::path>, std::less<>>
        known;  // with its library
    for (const std::string& library : mesh.material_libraries) {
        const std::filesystem::path file = folder / library;
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        const auto list = in ? parse_mtl(text.str(), &why) : std::nullopt;
        if (!list) {
            log("materials: " + file.string() + (in ? ": " + why : ": cannot read"));
            continue;
        }
        for (const ObjMaterial& m : *list) {
            known.emplace(m.name, std::make_pair(m, file.parent_path()));
        }
    }
    std::vector<std::string> names;
    for (const SubMesh& sub : mesh.submeshes) {
        names.push_back(sub.material);
    }
    if (names.empty()) {
        names.push_back("");
    }
    std::vector<MaterialRef> out;
    for (const std::string& name : names) {
        auto m = std::make_shared<Material>();
        m->name = name;
        auto it = known.find(name);
        if (it == known.end()) {
            if (!name.empty()) {
                log("materials: " + obj_file.string() + ": no material \"" + name + "\"");
            }
            out.push_back(std::move(m));
            continue;
        }
        const auto& [found, library_folder] = it->second;
        m->color = found.diffuse;
        m->transparent = found.diffuse.a < 1;
        if (!found.diffuse_map.empty()) {
            std::error_code ignored;
            std::filesystem::path picture =
                std::filesystem::absolute(library_folder / found.diffuse_map, ignored).lexically_normal();
            if (!content_dir.empty()) {
                const std::filesystem::path inside = picture.lexically_relative(
                    std::filesystem::absolute(content_dir, ignored).lexically_normal());
                if (!inside.empty() && *inside.begin() != "..") {
                    picture = inside;
                }
            }
            m->main_texture.path = picture.generic_string();
        }
        out.push_back(std::move(m));
    }
    return out;
}

// ---- renderers -------------------------------------------------------------------------

void Renderer::on_create() {
    engine().service<RenderSystem>().add(*this);
}

void Renderer::on_enable() {
    engine().service<RenderSystem>().set_renderer_on(*this, true);
}

void Renderer::on_disable() {
    if (RenderSystem* rs = engine().find_service<RenderSystem>()) {
        rs->set_renderer_on(*this, false);
    }
}

void Renderer::set_shared_material(MaterialRef m) {
    if (shared_materials.empty()) {
        shared_materials.push_back(std::move(m));
    } else {
        shared_materials[0] = std::move(m);
    }
    instanced_ = false;
}

const std::vector<MaterialRef>& Renderer::materials() {
    if (!instanced_) {
        for (MaterialRef& m : shared_materials) {
            if (m) {
                m = std::make_shared<Material>(*m);
                m->name += " (Instance)";
            }
        }
        instanced_ = true;
    }
    return shared_materials;
}

MaterialRef Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list[0];
}

bool Renderer::is_visible() const {
    return system_ && drawn_frame_ >= 0 && drawn_frame_ == system_->frame().frame;
}

Bounds MeshRenderer::world_bounds() const {
    if (!mesh) {
        return {};
    }
    const Bounds local = mesh->bounds();
    const std::uint64_t stamp = transform().world_stamp();
    if (!cached_ || stamp != stamp_ || local.min != local_.min || local.max != local_.max) {
        world_ = local.transformed(transform().local_to_world());
        local_ = local;
        stamp_ = stamp;
        cached_ = true;
    }
    return world_;
}

// ---- skinned meshes --------------------------------------------------------------------

int SkinnedMeshRenderer::rebind_bones(GameObject& root) {
    root_bone = root.handle();
    bones.assign(bone_names.size(), {});
    int missing = 0;
    for (std::size_t i = 0; i < bone_names.size(); ++i) {
        GameObject* b = root.find_child(bone_names[i]);
        if (!b) {
            // A bare name may sit anywhere below the root.
            std::vector<GameObject*> open{&root};
            while (!open.empty() && !b) {
                GameObject* o = open.back();
                open.pop_back();
                for (GameObject* c : o->children()) {
                    if (c->name() == bone_names[i]) {
                        b = c;
                        break;
                    }
                    open.push_back(c);
                }
            }
        }
        if (b) {
            bones[i] = b->handle();
        } else {
            ++missing;
        }
    }
    bind_current_pose();
    return missing;
}

void SkinnedMeshRenderer::bind_current_pose() {
    bind_inverse_.assign(bones.size(), Mat4(1.0f));
    const GameObject* root = root_bone.get();
    const Mat4 root_world = root ? root->transform().local_to_world() : transform().local_to_world();
    root_bind_inverse_ = glm::inverse(root_world);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Mesh space is the root's space at binding; a bone's binding matrix takes
        // mesh space into the bone's own.
        const GameObject* b = bones[i].get();
        bind_inverse_[i] = b ? b->transform().world_to_local() * root_world : Mat4(1.0f);
    }
}

std::vector<Mat4> SkinnedMeshRenderer::skin_matrices() const {
    const GameObject* root = root_bone.get();
    const Mat4 root_world = root ? root->transform().local_to_world() : transform().local_to_world();
    std::vector<Mat4> out(bones.size(), root_world);
    for (std::size_t i = 0; i < bones.size() && i < bind_inverse_.size(); ++i) {
        if (const GameObject* b = bones[i].get()) {
            out[i] = b->transform().local_to_world() * bind_inverse_[i];
        }
    }
    return out;
}

Mesh SkinnedMeshRenderer::posed_mesh() const {
    Mesh out;
    if (!mesh) {
        return out;
    }
    out = *mesh;
    const std::vector<Mat4> skin = skin_matrices();
    const GameObject* root = root_bone.get();
    const Mat4 root_world = root ? root->transform().local_to_world() : transform().local_to_world();
    for (int i = 0; i < out.vertex_count(); ++i) {
        const int b = i < static_cast<int>(mesh->bones.size()) ? mesh->bones[i] : -1;
        const Mat4& m = b >= 0 && b < static_cast<int>(skin.size()) ? skin[b] : root_world;
        out.positions[i] = Vec3(m * Vec4(mesh->positions[i], 1));
        if (i < static_cast<int>(out.normals.size())) {
            out.normals[i] = glm::normalize(glm::mat3(m) * mesh->normals[i]);
        }
    }
    out.mark_changed();
    return out;
}

Bounds SkinnedMeshRenderer::world_bounds() const {
    if (!mesh || mesh->positions.empty()) {
        return {};
    }
    // The binding-space box carried by every bone holds the posed mesh without
    // posing each vertex.
    const Bounds local = mesh->bounds();
    // A soldier's bones lie apart in memory and each is a few reads deep: asked for all
    // at once, their waits overlap.
    for (const Handle<GameObject>& h : bones) {
        __builtin_prefetch(h.lifeline().get());
        if (const GameObject* b = h.raw_unchecked()) {
            b->transform().prefetch();
        }
    }
    const GameObject* root = root_bone.get();
    const Mat4 root_world = root ? root->transform().local_to_world() : transform().local_to_world();
    Bounds out = local.transformed(root_world);
    // As skin_matrices() has them, without making the list.
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const GameObject* b = i < bind_inverse_.size() ? bones[i].get() : nullptr;
        const Bounds box = local.transformed(b ? b->transform().local_to_world() * bind_inverse_[i] : root_world);
        out.encapsulate(box.min);
        out.encapsulate(box.max);
    }
    return out;
}

// ---- instanced meshes ------------------------------------------------------------------

void InstancedMesh::add(Vec3 position, Quat rotation, Vec3 scale) {
    instances.push_back(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
                        glm::scale(Mat4(1.0f), scale));
}

Bounds InstancedMesh::world_bounds() const {
    Bounds out;
    if (!mesh) {
        return out;
    }
    const Bounds local = mesh->bounds();
    const std::uint64_t stamp = transform().world_stamp();
    if (cached_ && stamp == stamp_ && local.min == local_.min && local.max == local_.max &&
        cached_instances_.size() == instances.size() &&
        (instances.empty() ||
         std::memcmp(cached_instances_.data(), instances.data(), instances.size() * sizeof(Mat4)) == 0)) {
        return world_;
    }
    const Mat4 world = transform().local_to_world();
    bool first = true;
    for (const Mat4& m : instances) {
        const Bounds b = local.transformed(world * m);
        if (first) {
            out = b;
            first = false;
        } else {
            out.encapsulate(b.min);
            out.encapsulate(b.max);
        }
    }
    cached_instances_ = instances;
    local_ = local;
    world_ = out;
    stamp_ = stamp;
    cached_ = true;
    return out;
}

// ---- level of detail -------------------------------------------------------------------

void LodGroup::on_create() {
    engine().service<RenderSystem>().add(*this);
}

LodGroup::~LodGroup() {
    if (system_) {
        system_->forget(*this);
    }
}

namespace {

// What a camera's view gives every group's height on screen; made once a pass.
struct ScreenScale {
    explicit ScreenScale(const Camera& camera)
        : orthographic(camera.orthographic),
          orthographic_size(camera.orthographic_size),
          eye(camera.transform().position()),
          tan_half(std::tan(camera.field_of_view * 0.5f * kDeg2Rad)) {}
    bool orthographic;
    float orthographic_size;
    Vec3 eye;
    float tan_half;

    // Of something `world` high at `at`, as a fraction of the screen's height.
    float height(float world, Vec3 at) const {
        if (orthographic) {
            return orthographic_size > 0 ? world / (2 * orthographic_size) : 1.0f;
        }
        const float d = glm::length(at - eye);
        const float view = 2 * d * tan_half;
        return view > kEpsilon ? world / view : 1.0f;
    }
};

// The first level whose threshold `h` reaches, or -1.
template <class Thresholds>
int LevelAt(float h, const Thresholds& thresholds, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (h >= thresholds(i)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ChooseLevel(const LodGroup& g, const ScreenScale& screen, float lod_bias) {
    const Transform& t = g.transform();
    const float h = screen.height(g.size * std::abs(t.lossy_scale().y), t.position()) * lod_bias;
    return LevelAt(h, [&g](std::size_t i) { return g.levels[i].screen_relative_height; }, g.levels.size());
}

}  // namespace

float LodGroup::screen_relative_height(const Camera& camera) const {
    return ScreenScale(camera).height(size * std::abs(transform().lossy_scale().y), transform().position());
}

int LodGroup::choose_level(const Camera& camera, float lod_bias) const {
    return ChooseLevel(*this, ScreenScale(camera), lod_bias);
}

// ---- terrain ---------------------------------------------------------------------------

void Terrain::set_heights(std::vector<float> h) {
    resolution = std::max(2, resolution);
    h.resize(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    heights = std::move(h);
    ++changes_;
}

float Terrain::sample(int x, int z) const {
    const int r = std::max(2, resolution);
    x = std::clamp(x, 0, r - 1);
    z = std::clamp(z, 0, r - 1);
    const std::size_t i = static_cast<std::size_t>(z) * r + x;
    return i < heights.size() ? heights[i] : 0.0f;
}

float Terrain::height_at(float world_x, float world_z) const {
    const Vec3 o = transform().position();
    const int r = std::max(2, resolution);
    const float gx = std::clamp((world_x - o.x) / size.x, 0.0f, 1.0f) * (r - 1);
    const float gz = std::clamp((world_z - o.z) / size.z, 0.0f, 1.0f) * (r - 1);
    const int x0 = static_cast<int>(std::floor(gx));
    const int z0 = static_cast<int>(std::floor(gz));
    const float fx = gx - x0;
    const float fz = gz - z0;
    const float a = lerp(sample(x0, z0), sample(x0 + 1, z0), fx);
    const float b = lerp(sample(x0, z0 + 1), sample(x0 + 1, z0 + 1), fx);
    return o.y + lerp(a, b, fz) * size.y;
}

Vec3 Terrain::normal_at(float world_x, float world_z) const {
    const int r = std::max(2, resolution);
    const float dx = size.x / (r - 1);
    const float dz = size.z / (r - 1);
    const float hx = height_at(world_x + dx, world_z) - height_at(world_x - dx, world_z);
    const float hz = height_at(world_x, world_z + dz) - height_at(world_x, world_z - dz);
    return glm::normalize(Vec3(-hx / (2 * dx), 1, -hz / (2 * dz)));
}

const Mesh& Terrain::ground_mesh() const {
    if (mesh_ && built_ == changes_) {
        return *mesh_;
    }
    const int r = std::max(2, resolution);
    mesh_ = make_plane({size.x, size.z}, r - 1);
    Mesh& m = *mesh_;
    const Vec3 o = transform().position();
    m.colors.assign(m.positions.size(), Color{1, 0, 0, 0});
    const int n = std::min(kMaxTerrainLayers, static_cast<int>(layers.size()));
    for (int z = 0; z < r; ++z) {
        for (int x = 0; x < r; ++x) {
            const std::size_t i = static_cast<std::size_t>(z) * r + x;
            const float h = sample(x, z);
            Vec3& p = m.positions[i];
            p = {p.x + size.x * 0.5f, h * size.y, p.z + size.z * 0.5f};
            m.uvs[i] = {p.x, p.z};  // world units; layers divide by their tile
            const Vec3 normal = normal_at(o.x + p.x, o.z + p.z);
            m.normals[i] = normal;
            const float slope = std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * kRad2Deg;
            // The highest layer whose height band holds the point wins, a steep
            // slope falls through to the next layer; edges blend over a tenth.
            float w[kMaxTerrainLayers] = {1, 0, 0, 0};
            for (int l = 1; l < n; ++l) {
                const float t = std::clamp((h - layers[l].min_height) * 10 + 0.5f, 0.0f, 1.0f);
                for (int k = 0; k < l; ++k) {
                    w[k] *= 1 - t;
                }
                w[l] = t;
            }
            for (int l = 0; l + 1 < n; ++l) {
                if (slope > layers[l].max_slope && w[l] > 0) {
                    w[l + 1] += w[l];
                    w[l] = 0;
                }
            }
            m.colors[i] = {w[0], w[1], w[2], w[3]};
        }
    }
    m.mark_changed();
    built_ = changes_;
    return m;
}

Bounds Terrain::world_bounds() const {
    const Vec3 o = transform().position();
    if (range_of_ != changes_ || range_data_ != heights.data() || range_count_ != heights.size()) {
        float lo = 1, hi = 0;
        for (float h : heights) {
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        if (heights.empty()) {
            lo = hi = 0;
        }
        low_ = lo;
        high_ = hi;
        range_of_ = changes_;
        range_data_ = heights.data();
        range_count_ = heights.size();
    }
    return {{o.x, o.y + low_ * size.y, o.z}, {o.x + size.x, o.y + high_ * size.y, o.z + size.z}};
}

// ---- light and water -------------------------------------------------------------------

void Light::on_create() {
    engine().service<RenderSystem>().add(*this);
}

Light* Light::sun(const Engine& engine) {
    if (const RenderSystem* rs = engine.find_service<RenderSystem>()) {
        for (const Handle<Light>& h : rs->lights()) {
            Light* l = h.get();
            if (l && l->active_and_enabled()) {
                return l;
            }
        }
    }
    return nullptr;
}

int Water::extra_passes() const {
    return extra_passes(quality);
}

int Water::extra_passes(WaterQuality quality) {
    switch (quality) {
        case WaterQuality::Simple:
            return 0;
        case WaterQuality::Reflective:
            return 1;
        case WaterQuality::Refractive:
            return 2;
    }
    return 0;
}

void Water::on_create() {
    engine().service<RenderSystem>().add(*this);
}

void TextMesh::on_create() {
    engine().service<RenderSystem>().add(*this);
}

void TextMesh::on_enable() {
    engine().service<RenderSystem>().set_text_on(*this, true);
}

void TextMesh::on_disable() {
    if (RenderSystem* rs = engine().find_service<RenderSystem>()) {
        rs->set_text_on(*this, false);
    }
}

// ---- particles -------------------------------------------------------------------------

void ParticleSystem::apply_preset(ParticlePreset preset) {
    switch (preset) {
        case ParticlePreset::Custom:
            break;
        case ParticlePreset::Rain:
            start_velocity = {0, -12, 0};
            velocity_spread = {0.2f, 1, 0.2f};
            start_color = {0.7f, 0.75f, 0.85f, 0.6f};
            start_size = 0.04f;
            lifetime = 1.5f;
            gravity = {0, -2, 0};
            break;
        case ParticlePreset::Snow:
            start_velocity = {0, -1.2f, 0};
            velocity_spread = {0.5f, 0.3f, 0.5f};
            start_color = {1, 1, 1, 0.9f};
            start_size = 0.08f;
            lifetime = 8;
            gravity = {0, 0, 0};
            break;
        case ParticlePreset::Dust:
            start_velocity = {0, 0.3f, 0};
            velocity_spread = {0.6f, 0.2f, 0.6f};
            start_color = {0.6f, 0.52f, 0.4f, 0.5f};
            start_size = 0.6f;
            lifetime = 3;
            gravity = {0, 0, 0};
            break;
        case ParticlePreset::Fire:
            start_velocity = {0, 1.5f, 0};
            velocity_spread = {0.3f, 0.5f, 0.3f};
            start_color = {1, 0.55f, 0.1f, 0.9f};
            start_size = 0.3f;
            lifetime = 0.8f;
            gravity = {0, 0.5f, 0};
            break;
        case ParticlePreset::Blood:
            start_velocity = {0, 2, 0};
            velocity_spread = {1.5f, 1, 1.5f};
            start_color = {0.55f, 0, 0, 1};
            start_size = 0.05f;
            lifetime = 0.7f;
            gravity = {0, -9.81f, 0};
            break;
    }
}

void ParticleSystem::on_create() {
    engine().service<RenderSystem>().add(*this);
    random_.seed(engine().random().next());
}

void ParticleSystem::spawn() {
    Particle p;
    const Vec3 local{random_.range(-0.5f, 0.5f) * box.x, random_.range(-0.5f, 0.5f) * box.y,
                     random_.range(-0.5f, 0.5f) * box.z};
    p.position = world_space ? transform().transform_point(local) : local;
    p.velocity = start_velocity + Vec3(random_.range(-1.0f, 1.0f) * velocity_spread.x,
                                       random_.range(-1.0f, 1.0f) * velocity_spread.y,
                                       random_.range(-1.0f, 1.0f) * velocity_spread.z);
    p.lifetime = lifetime;
    p.size = start_size;
    p.color = start_color;
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particle_count() < max_particles; ++i) {
        spawn();
    }
}

void ParticleSystem::on_update() {
    const float dt = engine().time().delta_time;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!shown || !playing) {
        owed_ = 0;
        return;
    }
    owed_ += std::max(0.0f, emission_rate) * dt;
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    emit(due);
    if (particle_count() >= max_particles) {
        owed_ = 0;  // a full system does not bank births for later
    }
}

// ---- the render system -----------------------------------------------------------------

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    engine.add_frame_hook(FramePhase::Render, [this] { record(); });
}

void RenderSystem::add(Renderer& r) {
    if (r.order_ == 0) {
        r.order_ = next_order_++;
    }
    r.system_ = this;
}

namespace {

// Whether `o` is `top` or lies below it, so moves with it.
bool OnOrBelow(const GameObject& o, const GameObject& top) {
    return &o == &top || o.is_child_of(top);
}

// Where `order` stands in a list kept in registration order, and whether it is listed.
template <class List, class OrderOf>
std::pair<typename List::iterator, bool> Place(List& list, std::uint64_t order, OrderOf order_of) {
    auto it = std::lower_bound(list.begin(), list.end(), order,
                               [&](const auto& e, std::uint64_t o) { return order_of(e) < o; });
    return {it, it != list.end() && order_of(*it) == order};
}

}  // namespace

void RenderSystem::set_renderer_on(Renderer& r, bool on) {
    if (r.order_ == 0) {
        return;  // not registered yet: awakening registers it before turning it on
    }
    const auto [it, listed] = Place(on_renderers_, r.order_, [](const OnRenderer& e) { return e.order; });
    if (on && !listed && r.held_ == 0) {
        on_renderers_.insert(it, OnRenderer{r.order_, handle_of(&r)});
    } else if (!on && listed) {
        on_renderers_.erase(it);
    }
    r.on_ = on;
}
void RenderSystem::add(LodGroup& g) {
    GroupEntry e;
    e.group = handle_of(&g);
    e.phase = next_phase_++;
    g.system_ = this;
    g.entry_hint_ = groups_.size();
    groups_.push_back(std::move(e));
}

void RenderSystem::forget(const LodGroup& g) {
    for (std::size_t i = std::min(g.entry_hint_ + 1, groups_.size()); i-- > 0;) {
        if (groups_[i].group.raw_unchecked() == &g) {
            groups_[i].dead = true;
            return;
        }
    }
}
void RenderSystem::add(Water& w) {
    waters_.push_back(handle_of(&w));
}
void RenderSystem::add(ParticleSystem& p) {
    particles_.push_back(handle_of(&p));
}
void RenderSystem::add(TextMesh& t) {
    if (t.order_ == 0) {
        t.order_ = next_text_++;
    }
}

void RenderSystem::set_text_on(TextMesh& t, bool on) {
    if (t.order_ == 0) {
        return;  // not registered yet: awakening registers it before turning it on
    }
    const auto [it, listed] = Place(texts_, t.order_, [](const auto& e) { return e.first; });
    if (on && !listed) {
        texts_.insert(it, {t.order_, handle_of(&t)});
    } else if (!on && listed) {
        texts_.erase(it);
    }
}
void RenderSystem::add(Light& l) {
    std::erase_if(lights_, [](const Handle<Light>& h) { return !h; });
    lights_.push_back(handle_of(&l));
}

template <class T>
void RenderSystem::prune(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
}

namespace {

enum class InView { outside, crossing, inside };

// Outside the view when every corner of the box lies beyond one clip plane; inside when
// every corner lies within every plane, and then so does anything within the box.
InView BoxView(const Mat4& view_projection, const Bounds& b) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        const Vec4 c = view_projection * Vec4(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                                              i & 4 ? b.max.z : b.min.z, 1);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    if (std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; })) {
        return InView::outside;
    }
    return std::all_of(std::begin(outside), std::end(outside), [](int n) { return n == 0; }) ? InView::inside
                                                                                              : InView::crossing;
}

bool BoxInView(const Mat4& view_projection, const Bounds& b) {
    return BoxView(view_projection, b) != InView::outside;
}

}  // namespace

bool RenderSystem::visible(const Camera& camera, const Mat4& view_projection, const Renderer& r) const {
    if (!r.active_and_enabled() || !r.draw_mesh()) {
        return false;
    }
    if ((camera.culling_mask & (1 << (r.object().layer() & 31))) == 0) {
        return false;
    }
    return BoxInView(view_projection, r.world_bounds());
}

namespace {

// A group's box stands for what its level covered when it was made, about the group's
// position; while it ages it widens by what a pose may reach beyond that (limbs and a
// swung weapon at 6 m/s against the body, at 30 frames a second or more), so only a
// group near a list's edge needs its renderers' own boxes. It is made afresh whenever
// they are read. Past kGroupBoxFrames it no longer says a group is wholly in a list,
// but still that it is out of every one: the widening keeps that answer sound at any
// age, and a far soldier's bones are then read only once his box nears the view.
constexpr std::int64_t kGroupBoxFrames = 30;
constexpr std::int64_t kNoBox = std::numeric_limits<std::int64_t>::min();
constexpr float kGroupBoxMargin = 0.25f;
constexpr float kGroupBoxGrowth = 0.2f;  // a frame
// A group out of view is looked at whole (its listing, its switches, its size and
// thresholds) at least this often; in between a change to them is seen late only while
// the group's box stays out of every list.
constexpr std::int64_t kLookFrames = 8;

// What `levels` list, as one number: each level's size and each handle's target and
// lifeline, in order. A lifeline is held by the handle, so its address is not reused
// while the listing is kept.
std::uint64_t Fingerprint(const std::vector<LodGroup::Level>& levels) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    for (const LodGroup::Level& level : levels) {
        mix(level.renderers.size() + 1);
        for (const Handle<Renderer>& r : level.renderers) {
            mix(reinterpret_cast<std::uintptr_t>(r.raw_unchecked()));
            mix(reinterpret_cast<std::uintptr_t>(r.lifeline().get()));
        }
    }
    return h;
}

}  // namespace

void RenderSystem::hold(GroupEntry& e, int delta) const {
    e.held = delta > 0;
    for (const Handle<Renderer>& h : e.members) {
        Renderer* r = h.get();
        if (!r) {
            continue;
        }
        const bool was = r->held_ > 0;
        r->held_ += delta;
        const bool now = r->held_ > 0;
        if (was != now && r->on_) {
            auto it = std::lower_bound(on_renderers_.begin(), on_renderers_.end(), r->order_,
                                       [](const OnRenderer& o, std::uint64_t order) { return o.order < order; });
            const bool listed = it != on_renderers_.end() && it->order == r->order_;
            if (listed) {
                // Marked now and cleared out in one go: a battle's spawning holds thousands.
                it->held = now;
                held_listed_ = held_listed_ || now;
            } else if (!now) {
                on_renderers_.insert(it, OnRenderer{r->order_, handle_of(r)});
            }
        }
    }
}

void RenderSystem::sync_groups() const {
    for (GroupEntry& e : groups_) {
        sync_group(e);
    }
    std::erase_if(groups_, [](const GroupEntry& e) { return !e.group; });
}

void RenderSystem::sync_group(GroupEntry& e) const {
    {
        const LodGroup* g = e.group.get();
        const bool on = g && g->active_and_enabled();
        const std::uint64_t listed = on ? Fingerprint(g->levels) : e.listed;
        if (on && listed != e.listed) {
            if (e.held) {
                hold(e, -1);
            }
            e.listed = listed;
            e.members.clear();
            for (const LodGroup::Level& level : g->levels) {
                e.members.insert(e.members.end(), level.renderers.begin(), level.renderers.end());
            }
            e.box_level = -2;
        }
        if (on != e.held) {
            hold(e, on ? 1 : -1);
        }
    }
}

CameraDraw RenderSystem::collect(const Camera& camera, Vec2 target_size) const {
    CameraDraw out;
    out.camera = handle_of(const_cast<Camera*>(&camera));
    out.target_size = target_size;
    const Mat4 vp = settings.projection(camera) * camera.world_to_camera_matrix();
    const float lod_bias = settings.quality().lod_bias;
    const std::int64_t now = engine_.time().frame_count;

    const int mask = camera.culling_mask;
    auto in_mask = [mask](const Component& c) { return (mask & (1 << (c.object().layer() & 31))) != 0; };
    // Reflecting water shows what the camera mirrored in its surface would see.
    std::vector<Mat4> mirrored_views;
    for (const Handle<Water>& h : waters_) {
        if (const Water* w = h.get(); w && w->active_and_enabled() && in_mask(*w)) {
            out.waters.push_back(h);
            const WaterQuality quality = settings.water_quality(*w);
            out.passes = std::max(out.passes, 1 + Water::extra_passes(quality));
            if (quality != WaterQuality::Simple) {
                Mat4 mirror(1.0f);
                mirror[1][1] = -1;
                mirror[3][1] = 2 * w->transform().position().y;
                mirrored_views.push_back(vp * mirror);
            }
        }
    }
    // Shadow casters count within a sphere around the middle of the shadowed square.
    const Light* sun = Light::sun(engine_);
    const bool shadows = sun && settings.casts_shadows(*sun);
    const float shadow_radius = std::max(1.0f, settings.shadow_distance * 0.5f);
    const Vec3 shadow_center = camera.transform().position() + camera.transform().forward() * shadow_radius;
    auto near_shadows = [&](const Bounds& b) {
        return glm::length(glm::clamp(shadow_center, b.min, b.max) - shadow_center) <= shadow_radius * 1.5f;
    };
    auto all_near_shadows = [&](const Bounds& b) {
        const Vec3 far_corner = glm::max(glm::abs(b.min - shadow_center), glm::abs(b.max - shadow_center));
        return glm::length(far_corner) <= shadow_radius * 1.5f;
    };
    auto mirrored = [&](const Bounds& b) {
        return std::any_of(mirrored_views.begin(), mirrored_views.end(), [&](const Mat4& m) { return BoxInView(m, b); });
    };

    // What a renderer gives the lists; kept in draw order.
    struct Pick {
        std::uint64_t order;
        const Handle<Renderer>* renderer;
        int level;
        bool seen, mirrored, shadow;
    };
    std::vector<Pick> picks;
    // Tests one renderer by its exact box (a posed mesh's costs a walk over its bones, so
    // it is taken once for every test); false when it is off, bare or on a hidden layer.
    auto test = [&](const Handle<Renderer>& h, const Renderer& r, int level, Bounds* box) {
        if (!r.active_and_enabled() || !r.draw_mesh() || !in_mask(r)) {
            return false;
        }
        const Bounds b = r.world_bounds();
        if (box) {
            *box = b;
        }
        Pick p{r.order_, &h, level, BoxInView(vp, b), mirrored(b), shadows && r.cast_shadows && near_shadows(b)};
        if (p.seen || p.mirrored || p.shadow) {
            picks.push_back(p);
        }
        return true;
    };

    // A group's level drawn whole from its box: each renderer that is on and was counted
    // into the box is seen (and shadowed when `shadowed`); false, adding nothing, when the
    // renderers that are on are not the ones the box was made of.
    std::vector<Pick> whole;
    auto passes_whole = [&](const GroupEntry& e, const std::vector<Handle<Renderer>>& members, int level,
                            int shadowed) {
        whole.clear();
        for (const Handle<Renderer>& h : members) {
            const Renderer* r = h.get();
            if (r && r->on_ && r->active_and_enabled() && r->draw_mesh() && in_mask(*r)) {
                whole.push_back({r->order_, &h, level, true, false, shadowed > 0 && r->cast_shadows});
            }
        }
        if (whole.size() != e.box_count) {
            return false;
        }
        picks.insert(picks.end(), whole.begin(), whole.end());
        return true;
    };

    // Renderers held by a group show only at the level the group shows. Whether a group
    // holds its renderers is settled here, before the walk over the ones that are on.
    const ScreenScale screen(camera);
    // Shown to the first camera: written only when it changes, so a group passed by from
    // its transform alone is not otherwise touched.
    auto show = [this](GroupEntry& e, LodGroup& g, int level) {
        if (first_camera_ && e.shown != level) {
            g.current_ = level;
            e.shown = level;
        }
    };
    // Whether every renderer `g` lists at `level` moves with it; the walks up the hierarchy
    // are taken again only once an object was given another parent or the levels changed.
    const std::uint64_t epoch = GameObject::hierarchy_epoch();
    auto known_to_follow = [epoch](const GroupEntry& e, int level) {
        return e.follows_level == level && e.follows_epoch == epoch && e.follows_listed == e.listed;
    };
    auto all_follow = [&](GroupEntry& e, const LodGroup& g, int level) {
        if (known_to_follow(e, level)) {
            return true;
        }
        for (const Handle<Renderer>& h : g.levels[static_cast<std::size_t>(level)].renderers) {
            const Renderer* r = h.get();
            if (r && !OnOrBelow(r->object(), g.object())) {
                return false;
            }
        }
        e.follows_level = level;
        e.follows_epoch = epoch;
        e.follows_listed = e.listed;
        return true;
    };
    // A box past kGroupBoxFrames answers only while what made it still follows the group.
    auto aged = [now](const GroupEntry& e) { return now - e.box_frame >= kGroupBoxFrames; };
    // A group whose box was out of every list at its last whole look, with its box and its
    // listing kept: its transform alone says whether it still is.
    auto passed_by = [&](GroupEntry& e) {
        if (now - e.looked >= kLookFrames || !e.held || e.box_level < 0 || e.dead ||
            (aged(e) && !known_to_follow(e, e.box_level))) {
            return false;
        }
        const Vec3 at = e.at->position();
        const float h = screen.height(e.size * std::abs(e.at->lossy_scale().y), at) * lod_bias;
        const int level = LevelAt(h, [&e](std::size_t k) { return e.thresholds[k]; },
                                  static_cast<std::size_t>(e.level_count));
        if (level != e.box_level) {
            return false;
        }
        const Vec3 margin(kGroupBoxMargin + kGroupBoxGrowth * static_cast<float>(now - e.box_frame));
        const Bounds b{e.box.min + at - margin, e.box.max + at + margin};
        if (BoxView(vp, b) != InView::outside || mirrored(b) || (shadows && near_shadows(b))) {
            return false;
        }
        e.level = level;
        show(e, *e.group.raw_unchecked(), level);
        return true;
    };
    bool gone = false;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Thousands of soldiers' groups lie apart in memory: what the next ones read is
        // fetched while this one is worked on, and the entries themselves further ahead.
        if (i + 16 < groups_.size()) {
            fetch_lines(&groups_[i + 16], sizeof(GroupEntry));
        }
        if (i + 8 < groups_.size()) {
            const GroupEntry& ahead = groups_[i + 8];
            if (now - ahead.looked < kLookFrames) {
                if (!ahead.dead) {
                    __builtin_prefetch(ahead.at);
                }
            } else {
                __builtin_prefetch(ahead.group.lifeline().get());
                __builtin_prefetch(ahead.group.raw_unchecked());
            }
        }
        if (i + 4 < groups_.size()) {
            const GroupEntry& ahead = groups_[i + 4];
            if (now - ahead.looked >= kLookFrames) {
                if (const LodGroup* g = ahead.group.get()) {
                    __builtin_prefetch(&g->object());
                    __builtin_prefetch(g->levels.data());
                }
            } else if (!ahead.dead) {
                ahead.at->prefetch_parent();  // its own placement was asked for above
            }
        }
        if (i + 2 < groups_.size() && now - groups_[i + 2].looked >= kLookFrames) {
            if (const LodGroup* ahead = groups_[i + 2].group.get()) {
                for (const LodGroup::Level& level : ahead->levels) {
                    __builtin_prefetch(level.renderers.data());
                }
            }
        }
        // A group looked at whole reads its renderers' lifelines and the renderers.
        if (i + 1 < groups_.size() && now - groups_[i + 1].looked >= kLookFrames) {
            for (const Handle<Renderer>& h : groups_[i + 1].members) {
                __builtin_prefetch(h.lifeline().get());
                __builtin_prefetch(h.raw_unchecked());
            }
        }
        GroupEntry& e = groups_[i];
        if (passed_by(e)) {
            continue;
        }
        sync_group(e);
        gone = gone || !e.group;
        e.level = -1;
        e.looked = GroupEntry::kNotLooked;
        if (!e.held) {
            if (LodGroup* off = first_camera_ ? e.group.get() : nullptr) {
                show(e, *off, ChooseLevel(*off, screen, lod_bias));
            }
            continue;
        }
        LodGroup* g = e.group.get();
        const int level = ChooseLevel(*g, screen, lod_bias);
        e.level = level;
        show(e, *g, level);
        if (level < 0 || level >= static_cast<int>(g->levels.size())) {
            continue;
        }
        // What a pass from the transform alone reads; good until the group's next whole
        // look, which comes every kLookFrames frames at a phase of its own.
        e.at = &g->transform();
        e.size = g->size;
        e.level_count = g->levels.size() <= e.thresholds.size() ? static_cast<int>(g->levels.size()) : 0;
        for (int k = 0; k < e.level_count; ++k) {
            e.thresholds[static_cast<std::size_t>(k)] = g->levels[static_cast<std::size_t>(k)].screen_relative_height;
        }
        const Vec3 at = g->transform().position();
        const std::vector<Handle<Renderer>>& members = g->levels[static_cast<std::size_t>(level)].renderers;
        if (e.box_level == level && (!aged(e) || all_follow(e, *g, level))) {
            const Vec3 margin(kGroupBoxMargin + kGroupBoxGrowth * static_cast<float>(now - e.box_frame));
            const Bounds b{e.box.min + at - margin, e.box.max + at + margin};
            const InView view = BoxView(vp, b);
            const bool mirror = mirrored(b);
            if (view == InView::outside && !mirror && !(shadows && near_shadows(b))) {
                if (e.level_count > 0) {
                    e.looked = now - static_cast<std::int64_t>((static_cast<std::uint64_t>(now) + e.phase) % kLookFrames);
                }
                continue;  // nothing of it reaches any list
            }
            // Wholly in view, and wholly in or out of the shadows, with what made the box
            // still on: every renderer of the level is drawn, without reading its bones.
            const int shadowed = !shadows || !near_shadows(b) ? 0 : all_near_shadows(b) ? 1 : -1;
            if (view == InView::inside && !mirror && shadowed >= 0 && !aged(e) &&
                passes_whole(e, members, level, shadowed)) {
                continue;
            }
        }
        // Its box is made afresh from what the level covers now, while every renderer of
        // the level moves with the group.
        Bounds box;
        bool first = true, follows = true;
        const bool walk = !all_follow(e, *g, level);  // some listed renderer lies elsewhere: ask the tested ones
        std::uint32_t boxed = 0;
        for (const Handle<Renderer>& h : members) {
            if (const Renderer* r = h.get()) {
                r->transform().prefetch();
            }
        }
        for (const Handle<Renderer>& h : members) {
            const Renderer* r = h.get();
            if (!r || !r->on_) {
                continue;
            }
            Bounds b;
            const bool tested = test(h, *r, level, &b);
            boxed += tested;
            if (tested && follows) {
                follows = !walk || OnOrBelow(r->object(), g->object());
                if (first) {
                    box = b;
                    first = false;
                } else {
                    box.encapsulate(b.min);
                    box.encapsulate(b.max);
                }
            }
        }
        if (follows && !first) {
            const bool renewed = e.box_level == -2;
            e.box = {box.min - at, box.max - at};
            e.box_level = level;
            e.box_count = boxed;
            // The first box of each group ages from a different frame, so renewals spread out.
            e.box_frame = renewed ? now - static_cast<std::int64_t>(e.phase % kGroupBoxFrames) : now;
        } else {
            e.box_level = -2;
        }
    }
    if (gone) {
        std::erase_if(groups_, [](const GroupEntry& e) { return !e.group; });
    }
    const std::size_t grouped = picks.size();
    if (held_listed_) {
        std::erase_if(on_renderers_, [](const OnRenderer& e) { return e.held; });
        held_listed_ = false;
    }
    // A renderer below a group's object that no level lists (a carried banner) is seen at
    // every level; it keeps a box about the group's position as the group does.
    for (std::size_t i = 0; i < on_renderers_.size(); ++i) {
        // As the groups: each renderer, its lifeline and its group's placement lie apart.
        if (i + 8 < on_renderers_.size()) {
            const OnRenderer& ahead = on_renderers_[i + 8];
            __builtin_prefetch(ahead.renderer.lifeline().get());
            __builtin_prefetch(ahead.renderer.raw_unchecked());
            __builtin_prefetch(ahead.anchor.lifeline().get());
            __builtin_prefetch(ahead.anchor.raw_unchecked());
        }
        if (i + 4 < on_renderers_.size()) {
            if (const LodGroup* g = on_renderers_[i + 4].anchor.get()) {
                g->transform().prefetch();
            }
        }
        OnRenderer& e = on_renderers_[i];
        if (e.held) {
            continue;
        }
        const Renderer* r = e.renderer.get();
        if (!r) {
            continue;
        }
        if (e.anchored_at != epoch) {
            e.anchored_at = epoch;
            e.anchor = {};
            e.box_frame = kNoBox;
            for (const GameObject* o = &r->object(); o; o = o->parent()) {
                if (o->component_kinds() & kLodGroupKind) {
                    if (LodGroup* g = o->get_component<LodGroup>()) {
                        e.anchor = handle_of(g);
                        break;
                    }
                }
            }
        }
        const LodGroup* anchor = e.anchor.get();
        const Vec3 at = anchor ? anchor->transform().position() : Vec3(0);
        if (anchor && e.box_frame != kNoBox) {
            const Vec3 margin(kGroupBoxMargin + kGroupBoxGrowth * static_cast<float>(now - e.box_frame));
            const Bounds b{e.box.min + at - margin, e.box.max + at + margin};
            if (!BoxInView(vp, b) && !mirrored(b) && !(shadows && near_shadows(b))) {
                continue;
            }
        }
        Bounds b;
        if (test(e.renderer, *r, -1, &b) && anchor) {
            const bool renewed = e.box_frame == kNoBox;
            e.box = {b.min - at, b.max - at};
            e.box_frame = renewed ? now - static_cast<std::int64_t>(e.order % kGroupBoxFrames) : now;
        } else {
            e.box_frame = kNoBox;
        }
    }
    // The groups' picks come in group order: into draw order, a renderer two groups show
    // once (at the level of the last that shows it).
    std::stable_sort(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(grouped),
                     [](const Pick& a, const Pick& b) { return a.order < b.order; });
    std::vector<Pick> merged;
    merged.reserve(picks.size());
    std::merge(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(grouped),
               picks.begin() + static_cast<std::ptrdiff_t>(grouped), picks.end(), std::back_inserter(merged),
               [](const Pick& a, const Pick& b) { return a.order < b.order; });
    for (std::size_t i = 0; i < merged.size(); ++i) {
        const Pick& p = merged[i];
        if (i + 1 < merged.size() && merged[i + 1].order == p.order) {
            continue;
        }
        if (p.seen) {
            out.renderers.push_back(*p.renderer);
            out.lod_levels.push_back(p.level);
        }
        if (p.mirrored) {
            out.mirrored.push_back(*p.renderer);
        }
        if (p.shadow) {
            out.shadow_casters.push_back(*p.renderer);
        }
    }
    for (const Handle<ParticleSystem>& h : particles_) {
        if (const ParticleSystem* p = h.get(); p && p->active_and_enabled() && p->shown && in_mask(*p)) {
            out.particles.push_back(h);
        }
    }
    // A label shows before the near plane: its depth as the camera's screen point has it,
    // with the camera's placement read once. Every soldier carries a label, each a few
    // reads apart in memory: the next ones are asked for ahead.
    const Quat to_view = inverse(camera.transform().rotation());
    const Vec3 eye = camera.transform().position();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        if (i + 8 < texts_.size()) {
            __builtin_prefetch(texts_[i + 8].second.lifeline().get());
            __builtin_prefetch(texts_[i + 8].second.raw_unchecked());
        }
        if (i + 4 < texts_.size()) {
            if (const TextMesh* ahead = texts_[i + 4].second.get()) {
                __builtin_prefetch(&ahead->object());
                ahead->transform().prefetch();
            }
        }
        if (i + 2 < texts_.size()) {
            if (const TextMesh* ahead = texts_[i + 2].second.get()) {
                ahead->transform().prefetch_parent();
            }
        }
        const Handle<TextMesh>& h = texts_[i].second;
        const TextMesh* t = h.get();
        if (t && t->active_and_enabled() && !t->text.empty() && in_mask(*t) &&
            (to_view * (t->transform().position() - eye)).z > camera.near_clip_plane) {
            out.texts.push_back(h);
        }
    }
    return out;
}

void RenderSystem::record() {
    // The walks pass gone renderers by; clearing them out reads every one, so not every frame.
    if (engine_.time().frame_count % 32 == 0) {
        std::erase_if(on_renderers_, [](const OnRenderer& e) { return !e.renderer; });
    }
    prune(waters_);
    prune(particles_);
    std::erase_if(texts_, [](const auto& e) { return !e.second; });
    frame_.frame = engine_.time().frame_count;
    frame_.cameras.clear();
    std::vector<Camera*> cameras = Camera::all(engine_);
    std::erase_if(cameras, [](const Camera* c) {
        return !c->active_and_enabled() || (c->target_size.x > 0 && c->target_size.y > 0);
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* c : cameras) {
        // Each group's current level is the one its culling chose for the first camera.
        first_camera_ = c == cameras.front();
        frame_.cameras.push_back(collect(*c));
        first_camera_ = false;
        for (const Handle<Renderer>& h : frame_.cameras.back().renderers) {
            Renderer* r = h.get();
            r->drawn_frame_ = frame_.frame;
            // Its object and those above: once one is marked, the rest above it are.
            for (GameObject* o = &r->object(); o && o->drawn_frame_ != frame_.frame; o = o->parent()) {
                o->drawn_frame_ = frame_.frame;
            }
        }
    }
    recorded_epoch_ = GameObject::hierarchy_epoch();
    if (cameras.empty()) {
        sync_groups();
        for (GroupEntry& e : groups_) {
            e.group->current_ = e.shown = -1;
            e.looked = GroupEntry::kNotLooked;
        }
    }
}

bool RenderSystem::drawn(const GameObject& object) const {
    if (frame_.cameras.empty()) {
        return true;  // nothing looked: nothing to cull against
    }
    if (object.drawn_frame_ == frame_.frame) {
        return true;  // a renderer on it or below it was drawn
    }
    // A group's levels may list renderers elsewhere.
    if (object.component_kinds() & kLodGroupKind) {
        if (const LodGroup* g = object.get_component<LodGroup>()) {
            // Renderers on the object or below it marked it when drawn, as the hierarchy
            // stood then: asked between frames for a soldier out of view, the group's
            // renderers need not be read one by one.
            const std::uint64_t epoch = GameObject::hierarchy_epoch();
            if (epoch == recorded_epoch_) {
                const std::uint64_t listed = Fingerprint(g->levels);
                if (g->below_epoch_ != epoch || g->below_listed_ != listed) {
                    g->below_ = true;
                    for (const LodGroup::Level& level : g->levels) {
                        for (const Handle<Renderer>& h : level.renderers) {
                            const Renderer* r = h.get();
                            g->below_ = g->below_ && (!r || OnOrBelow(r->object(), object));
                        }
                    }
                    g->below_epoch_ = epoch;
                    g->below_listed_ = listed;
                }
                if (g->below_) {
                    return false;
                }
            }
            for (const LodGroup::Level& level : g->levels) {
                for (const Handle<Renderer>& h : level.renderers) {
                    const Renderer* r = h.get();
                    if (r && r->drawn_frame_ >= 0 && r->drawn_frame_ == frame_.frame) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

std::optional<RenderImage> RenderSystem::render_to_image(Camera& camera, int width, int height) {
    if (!backend_ || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const Vec2 saved = camera.target_size;
    camera.target_size = {static_cast<float>(width), static_cast<float>(height)};
    const CameraDraw draw = collect(camera, camera.target_size);
    std::optional<RenderImage> out = backend_->render_offscreen(draw);
    camera.target_size = saved;
    return out;
}

const std::vector<BuiltinShader>& builtin_shaders() {
    static const std::vector<BuiltinShader> table = {
        {"lit", ShaderKind::lit},
        {"lit_mobile", ShaderKind::lit},
        {"cutout", ShaderKind::cutout},
        {"lit_bumped", ShaderKind::lit},
        {"lit_bumped_specular", ShaderKind::lit},
        {"unlit_transparent", ShaderKind::unlit_transparent},
        {"lit_specular", ShaderKind::lit},
    };
    return table;
}

ShaderKind shader_kind(std::string_view name) {
    for (const BuiltinShader& b : builtin_shaders()) {
        if (name == b.name) {
            return b.kind;
        }
    }
    log("renderer: no shader \"" + std::string(name) + "\"; drawn lit");
    return ShaderKind::lit;
}

void apply_shader(Material& m, std::string_view name) {
    m.shader = std::string(name);
    m.transparent = shader_kind(name) == ShaderKind::unlit_transparent;
}

}  // namespace engine
