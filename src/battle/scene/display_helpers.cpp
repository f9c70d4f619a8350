// The shader quality of material groups, rebinding skinned meshes by bone name, and
// the frame counter.
#include "battle/scene/display_helpers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/settings.h"

ENGINE_COMPONENT(sc_set_shader);
ENGINE_COMPONENT(sc_set_mesh_bones);
ENGINE_COMPONENT(sc_fps);
ENGINE_COMPONENT(FullScreenOption);
ENGINE_COMPONENT(MeshCombiner);

// ---- shader quality ----------------------------------------------------------------------

sc_set_shader::sc_set_shader() {
    // The names are added in the engine's order and on_start indexes them with EnumSetShader
    // values, so the two orders must agree: Mobile_Diffuse, value 1, picks the second name.
    for (const engine::BuiltinShader& b : engine::builtin_shaders()) {
        shaders.emplace_back(b.name);
    }
}

void sc_set_shader::on_start() {
    // The setting chooses when a player or tool wrote it; otherwise the graphics
    // quality does: the upper half of the levels draws the high shaders.
    const engine::Settings& settings = engine().settings();
    bool high = false;
    if (settings.has_key("UseHightQuality")) {
        high = settings.get_int("UseHightQuality", 0) != 0;
    } else {
        high = engine().service<engine::RenderSystem>().settings.quality_level >= engine::kQualityLevelCount / 2;
    }
    for (ClassSetShader& group : material) {
        // The enum values are filled from scene data, so a number outside the list is possible;
        // that group is skipped and the remaining ones are still set.
        const int member = static_cast<int>(high ? group.hight_shader : group.low_shader);
        if (member < 0 || static_cast<std::size_t>(member) >= shaders.size()) {
            engine::log("sc_set_shader: no shader " + std::to_string(member) + "; the group keeps its own");
            continue;
        }
        const std::string& name = shaders[static_cast<std::size_t>(member)];
        engine::shader_kind(name);  // an unknown name is reported here, once per group
        // The name is written into the material asset itself, so a material listed in two groups
        // ends up with the shader of the later one.
        for (const engine::Handle<engine::MaterialAsset>& m : group.material) {
            if (engine::MaterialAsset* asset = m.get()) {
                asset->shader = name;  // the materials made from it draw with it
            }
        }
    }
}

// ---- rebinding by bone name --------------------------------------------------------------

void sc_set_mesh_bones::methods(engine::Methods<sc_set_mesh_bones>& m) {
    m.add("SetBones", &sc_set_mesh_bones::SetBones);
}

// Adds to the map without clearing it, and emplace never replaces an entry, so the caller must
// empty the map first or older bones would win over those of the current target.
void sc_set_mesh_bones::GetAllSkinnedMeshRenderers(std::map<std::string, engine::Handle<engine::GameObject>>& map) {
    engine::GameObject* t = target.get();
    if (!t) {
        return;
    }
    for (engine::SkinnedMeshRenderer* skin : t->get_components_in_children<engine::SkinnedMeshRenderer>(true)) {
        for (const engine::Handle<engine::GameObject>& b : skin->bones) {
            if (b) {
                map.emplace(b->name(), b);  // the first bone of a name wins
            }
        }
    }
}

// Relies on map_ as SetBones has filled it. A root bone without a namesake in the target is kept,
// while an unmatched entry of a skin's bone list is emptied.
engine::GameObject* sc_set_mesh_bones::FindRoodBone(engine::GameObject* _root_bone) {
    if (!_root_bone) {
        return nullptr;
    }
    const auto it = map_.find(_root_bone->name());
    return it != map_.end() && it->second ? it->second.get() : _root_bone;
}

// Names are read from the bones bound at the moment, so a slot that once failed to map has no name
// left to match on a later call.
void sc_set_mesh_bones::SetBones() {
    map_.clear();
    GetAllSkinnedMeshRenderers(map_);
    for (engine::SkinnedMeshRenderer* skin : object().get_components_in_children<engine::SkinnedMeshRenderer>(true)) {
        // Sized like the old list because mesh weights refer to bones by position: with three
        // bones and no match for the second, slots 0 and 2 are filled and slot 1 stays empty.
        std::vector<engine::Handle<engine::GameObject>> bones(skin->bones.size());
        for (std::size_t i = 0; i < skin->bones.size(); ++i) {
            engine::GameObject* old = skin->bones[i].get();
            if (!old) {
                continue;
            }
            const auto it = map_.find(old->name());
            if (it != map_.end() && it->second) {
                bones[i] = it->second;
            } else {
                engine::log("Unable to map bone \"" + old->name() + "\" to target skeleton.");
            }
        }
        skin->bones = std::move(bones);
        skin->root_bone = engine::handle_of(FindRoodBone(skin->root_bone.get()));
    }
}

// ---- the frame counter -------------------------------------------------------------------

void sc_fps::methods(engine::Methods<sc_fps>& m) {
    m.add("StartLowFPS", &sc_fps::StartLowFPS);
}

std::string sc_fps::SelectColor() const {
    if (fps < 20) {
        return "red";
    }
    if (fps < 50) {
        return "yellow";
    }
    return "lime";
}

void sc_fps::on_start() {
    draw_fps = engine().settings().get_int("fps", 0) == 1;
    // fps_low is 0 by default and a minimum can't rise, so the L figure stays at 0 until this
    // delayed call lifts it to 1000. The name must match the one registered in methods.
    invoke("StartLowFPS", 30);
    if (engine::Text* label = lab_fps.get(); draw_fps && label && !label->enabled()) {
        label->set_enabled(true);
    }
}

// Sums the rate of each frame and publishes the mean once fps_count_max frames are in. With 100
// frames of 0.02 s, each adds 1.01 / 0.02 = 50.5, the sum is 5050 and fps becomes 50, which
// SelectColor shows as lime.
void sc_fps::on_update() {
    if (!draw_fps) {
        return;
    }
    const float dt = engine().time().unscaled_delta_time;
    if (dt > 0) {  // a frame of no length (a paused step) adds nothing
        fps_full += 1.01f / dt;
        ++fps_count;
    }
    // A limit below 1 never closes a window, which also keeps the division away from zero; fps
    // then holds its last value.
    if (fps_count_max >= 1 && static_cast<float>(fps_count) >= fps_count_max) {
        fps = static_cast<int>(fps_full / fps_count_max);
        fps_full = 0;
        fps_count = 0;
    }
    std::string text = "FPS: <color=" + SelectColor() + ">" + std::to_string(fps) + "</color>";
    if (draw_low_fps) {
        fps_low = std::min(fps_low, static_cast<float>(fps));
        text += " L " + std::to_string(static_cast<int>(std::ceil(fps_low)));
    }
    if (engine::Text* label = lab_fps.get()) {
        label->text = text;
    }
}

// ---- full screen -------------------------------------------------------------------------

void FullScreenOption::on_update() {
    if (!engine().service<engine::Input>().key_pressed(engine::Key::F5)) {
        return;
    }
    engine::Platform& platform = engine().service<engine::Platform>();
    if (platform.full_screen()) {
        platform.set_full_screen(false, 1280, 720);
    } else {
        platform.set_full_screen(true);
    }
}

// ---- mesh merge --------------------------------------------------------------------------

void MeshCombiner::methods(engine::Methods<MeshCombiner>& m) {
    m.add("Combine", &MeshCombiner::Combine);
}

std::vector<engine::MeshRenderer*> MeshCombiner::FindMeshFilters() {
    std::vector<engine::MeshRenderer*> out;
    // A lambda can't call itself by name, so it is handed itself as `self`. Depth 1 lists the
    // direct children and the call at depth 5 returns at once, so level 4 is the last one
    // collected.
    const auto walk = [&](auto&& self, engine::GameObject& node, int depth) -> void {
        if (depth > 4) {
            return;
        }
        for (engine::GameObject* child : node.children()) {
            if (engine::MeshRenderer* r = child->get_component<engine::MeshRenderer>()) {
                out.push_back(r);
            }
            self(self, *child, depth + 1);
        }
    };
    walk(walk, object(), 1);
    return out;
}

void MeshCombiner::Combine() {
    const engine::Mat4 m = object().transform().world_to_local();
    std::vector<std::pair<engine::MaterialRef, std::vector<engine::CombineInstance>>> groups;
    for (engine::MeshRenderer* r : FindMeshFilters()) {
        if (!r->enabled() || !r->object().active_in_hierarchy() || !r->mesh) {
            continue;
        }
        // Takes vertices from the renderer's own space to the world and then into this object's
        // space, which is why the merged object below gets this object's position and rotation.
        const engine::Mat4 t = m * r->object().transform().local_to_world();
        const int submeshes = std::max<int>(1, static_cast<int>(r->mesh->submeshes.size()));
        for (std::size_t i = 0; i < r->shared_materials.size(); ++i) {
            const engine::MaterialRef& mat = r->shared_materials[i];
            auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.first == mat; });
            if (g == groups.end()) {
                groups.push_back({mat, {}});
                // push_back may move the storage and invalidate the iterator from the search, so
                // it is taken again from the new end.
                g = std::prev(groups.end());
            }
            // Materials beyond the last submesh reuse it: with two submeshes and three materials
            // the indices are 0, 1, 1. A mesh that lists no submeshes counts as having one, so the
            // index never falls below 0.
            g->second.push_back({r->mesh, std::min(static_cast<int>(i), submeshes - 1), t});
        }
    }
    // Created beside this object and not under it, so a later Combine doesn't collect the merged
    // meshes as sources.
    engine::GameObject& combined = engine().create_object("CombinedMeshes", object().parent());
    combined.transform().set_position(object().transform().position());
    combined.transform().set_rotation(object().transform().rotation());
    for (const auto& [material, instances] : groups) {
        engine::GameObject& child = engine().create_object("Combined mesh", &combined);
        child.transform().set_local_position({0, 0, 0});
        child.transform().set_local_rotation(engine::Quat(1, 0, 0, 0));
        child.transform().set_local_scale({1, 1, 1});
        engine::MeshRenderer& r = child.add_component<engine::MeshRenderer>();
        r.mesh = engine::combine_meshes(instances, generateTriangleStrips);
        r.set_shared_material(material);
        if (create_collider) {
            std::vector<int> triangles(r.mesh->indices.begin(), r.mesh->indices.end());
            child.add_component<engine::MeshCollider>().set_mesh(r.mesh->positions, std::move(triangles));
        }
    }
}
