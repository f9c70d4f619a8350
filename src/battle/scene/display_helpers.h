// Small display components placed beside the battle scenery: the shader quality of
// material groups, skinned meshes rebound to another skeleton by bone name, and the
// frame counter the player can switch on in the options.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/assets.h"
#include "engine/render.h"
#include "engine/scene.h"

namespace engine {
class Text;
}

class sc_set_shader : public engine::Component {
public:
    enum class EnumSetShader : int {
        Standard = 0,
        Mobile_Diffuse = 1,
        Transparent_Cutout_Diffuse = 2,
        Mobile_Bumped_Diffuse = 3,
        Mobile_Bumped_Specular = 4,
        Unlit_Transparent = 5,
        Specular = 6,
    };
    class ClassSetShader {
    public:
        std::vector<engine::Handle<engine::MaterialAsset>> material;
        EnumSetShader hight_shader = EnumSetShader::Standard;
        EnumSetShader low_shader = EnumSetShader::Mobile_Diffuse;

        template <class V>
        void fields(V& v) {
            v("material", material)("hight_shader", hight_shader)("low_shader", low_shader);
        }
    };

    std::vector<ClassSetShader> material;
    std::vector<std::string> shaders;  // by EnumSetShader

    sc_set_shader();
    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("material", material)("shaders", shaders);
    }
};

class sc_set_mesh_bones : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;  // the skeleton the meshes bind to

    /// Binds every skinned mesh under this object to the target's bones of the same names.
    void SetBones();
    void GetAllSkinnedMeshRenderers(std::map<std::string, engine::Handle<engine::GameObject>>& map);
    engine::GameObject* FindRoodBone(engine::GameObject* _root_bone);

    static void methods(engine::Methods<sc_set_mesh_bones>& m);
    template <class V>
    void fields(V& v) {
        v("target", target);
    }

private:
    std::map<std::string, engine::Handle<engine::GameObject>> map_;
};

class sc_fps : public engine::Component {
public:
    bool draw_fps = false;
    bool draw_low_fps = false;
    int fps = 0;
    float fps_count_max = 100;
    float fps_low = 0;
    float fps_full = 0;
    int fps_count = 0;
    engine::Handle<engine::Text> lab_fps;

    /// "red" below 20, "yellow" below 50, "lime" otherwise.
    std::string SelectColor() const;
    void StartLowFPS() { fps_low = 1000; }

    void on_start() override;
    void on_update() override;

    static void methods(engine::Methods<sc_fps>& m);
    template <class V>
    void fields(V& v) {
        v("draw_fps", draw_fps)("draw_low_fps", draw_low_fps)("fps", fps)("fps_count_max", fps_count_max);
        v("fps_low", fps_low)("fps_full", fps_full)("fps_count", fps_count)("lab_fps", lab_fps);
    }
};

/// F5 switches between full screen at the display's resolution and a 1280 × 720 window.
class FullScreenOption : public engine::Component {
public:
    void on_update() override;

    template <class V>
    void fields(V&) {}
};

/// Merges the meshes under its object into one child mesh per material, beside it.
class MeshCombiner : public engine::Component {
public:
    bool generateTriangleStrips = true;
    bool create_collider = true;

    void Combine();
    /// The mesh renderers of the descendants down to four levels, depth first, this object excluded.
    std::vector<engine::MeshRenderer*> FindMeshFilters();

    static void methods(engine::Methods<MeshCombiner>& m);
    template <class V>
    void fields(V& v) {
        v("generateTriangleStrips", generateTriangleStrips)("create_collider", create_collider);
    }
};
