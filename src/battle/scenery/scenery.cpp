/*
 * Stateless helpers between the game settings, the assets and the scenery components. What can't
 * be found comes back as null, so callers must test the result before use. RendererOf and
 * OwnMaterial chain: a null from the first passes through the second, and one test at the end is
 * enough.
 */
#include "battle/scenery/scenery.h"

#include <memory>
#include <string>

#include "battle/scenery/sc_ls_castle.h"
#include "battle/scenery/sc_weather_new.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

constexpr float kBloomBright = 0.6f;  // snow and sand glare
constexpr float kBloomDull = 0.365f;

}  // namespace

namespace scenery {

// The bloom is set even when `weather` is null. A kind with no weather list leaves the weather
// alone and gets the dull bloom.
void LandscapeWeather(engine::Engine& engine, sc_weather_new* weather, int weather_type, bool campaign) {
    using Kind = sc_ls_castle::EnumLSWeather;
    const Kind kind = static_cast<Kind>(weather_type);
    if (weather) {
        int choice = engine.settings().get_int("weather");
        if (choice < 0 || choice > 2) {
            engine::log_once("scenery: \"weather\" " + std::to_string(choice) + " is outside 0..2; read as 0");
            choice = 0;
        }
        // A campaign overrides the setting: with 2 chosen, a campaign battle still draws from the
        // kind's ordinary list.
        if (choice == 0 || campaign) {
            weather->LandScapeWeather(kind);
        } else if (choice == 1) {
            weather->LandScapeWeatherSunny(kind);
        } else {
            weather->LandScapeWeatherNotsunny(kind);
        }
    }
    engine.service<engine::RenderSystem>().settings.bloom_threshold =
        kind == Kind::snow || kind == Kind::desert ? kBloomBright : kBloomDull;
}

bool DrawTrees(engine::Engine& engine) {
    int setting = engine.settings().get_int("trees", 1);
    if (setting != 0 && setting != 1) {
        engine::log_once("scenery: \"trees\" " + std::to_string(setting) + " is neither 0 nor 1; read as 1");
        setting = 1;
    }
    // Of 0, 1 and 2, a 0 means no trees. The draw is made even when the setting is off, so the
    // generator moves on alike either way.
    const bool drawn = engine.random().range(0, 3) != 0;
    return drawn && setting != 0;
}

engine::MaterialRef LoadMaterial(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    engine::Assets* assets = engine::current_assets();
    if (assets) {
        // Has to come before the load: the cast further down finds faces only if the file was read
        // as a SkyMaterialAsset.
        assets->register_kind<SkyMaterialAsset>("SkyMaterial");
    }
    engine::Handle<engine::MaterialAsset> asset = assets ? assets->load<engine::MaterialAsset>(path) : nullptr;
    if (!asset) {
        engine::log_once("scenery: no material at \"" + path + "\"");
        return nullptr;
    }
    engine::MaterialRef m = engine::Material::from_asset(*asset);
    if (const auto* sky = dynamic_cast<const SkyMaterialAsset*>(asset.get())) {
        for (const SkyMaterialAsset::Face& face : sky->textures) {
            // A face without a name or a texture is passed over and the rest are still set.
            if (const engine::TextureAsset* t = face.texture.get(); t && !face.name.empty()) {
                m->set_texture(face.name, t->texture());
            }
        }
    }
    return m;
}

engine::Renderer* RendererOf(const engine::Handle<engine::GameObject>& model) {
    const engine::GameObject* o = model.get();
    return o ? o->get_component<engine::Renderer>() : nullptr;
}

engine::MaterialRef OwnMaterial(engine::Renderer* renderer) {
    if (!renderer) {
        return nullptr;
    }
    // An empty list gets a plain material first, so material() has one to work from.
    if (renderer->shared_materials.empty()) {
        renderer->set_shared_material(std::make_shared<engine::Material>());
    }
    return renderer->material();
}

engine::GameObject* Create(engine::Engine& engine, const std::string& path, engine::GameObject* parent) {
    if (path.empty()) {
        return nullptr;
    }
    // An unknown path is logged, while an empty one returns null above without a word.
    if (!engine.has_template(path)) {
        engine::log_once("scenery: no template \"" + path + "\"");
        return nullptr;
    }
    return engine.instantiate(path, parent);
}

}  // namespace scenery

