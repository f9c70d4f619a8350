// What the scenery components share: the weather and bloom a landscape's kind
// brings, the tree draw, and materials, renderers and templates by path.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/render.h"
#include "engine/scene.h"

class sc_weather_new;

namespace scenery {

/// A material asset that also names pictures by property: the six faces of each of
/// a skybox's two sets ("_FrontTex1" … "_DownTex2"). Files name its kind "SkyMaterial".
class SkyMaterialAsset : public engine::MaterialAsset {
public:
    struct Face {
        std::string name;
        engine::Handle<engine::TextureAsset> texture;

        template <class V>
        void fields(V& v) {
            v("name", name)("texture", texture);
        }
    };
    std::vector<Face> textures;

    template <class V>
    void fields(V& v) {
        engine::MaterialAsset::fields(v);
        v("textures", textures);
    }
};

/// The scene's look for a landscape's weather kind: the weather chooser the
/// "weather" setting names (the kind's own in a campaign battle) and the bloom
/// threshold (0.6 for snow and desert, 0.365 otherwise).
void LandscapeWeather(engine::Engine& engine, sc_weather_new* weather, int weather_type, bool campaign);
/// Trees on two builds in three, never while the "trees" setting is off.
bool DrawTrees(engine::Engine& engine);
/// A material asset by path as a material shared by the renderers that take it;
/// null (one log line) when the path names none.
engine::MaterialRef LoadMaterial(const std::string& path);
/// The renderer of a model object (stand-in models make theirs when created); null for none.
engine::Renderer* RendererOf(const engine::Handle<engine::GameObject>& model);
/// The renderer's own material, made white first when it has none (stand-in models draw
/// with vertex colours alone); null without a renderer.
engine::MaterialRef OwnMaterial(engine::Renderer* renderer);
/// Instantiates the template at `path` under `parent` (the scene root when null);
/// null (one log line) when there is none.
engine::GameObject* Create(engine::Engine& engine, const std::string& path, engine::GameObject* parent);

}  // namespace scenery
