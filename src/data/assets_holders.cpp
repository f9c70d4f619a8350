// Asset holders: one load-and-keep rule shared by the nine holders.
#include "data/assets_holders.h"

#include "engine/log.h"

namespace {

using engine::AssetMatch;
using engine::Handle;

engine::Assets* Registry() {
    engine::Assets* assets = engine::current_assets();
    if (!assets) {
        engine::log("asset holders: no engine runs, nothing can be loaded");
    }
    return assets;
}

// The kept asset while it lives; otherwise the asset at `path` (none for an empty
// path, without asking the registry). A miss is kept as none and retried next call.
template <class T>
Handle<T> Fetch(Handle<T>& cache, const std::string& path, AssetMatch match, bool background) {
    if (cache) {
        return cache;
    }
    cache.reset();
    if (path.empty()) {
        return cache;
    }
    if (engine::Assets* assets = Registry()) {
        Handle<engine::Asset> found;
        if (background) {
            auto request = assets->load_async(path);
            found = assets->wait(*request);
        } else {
            found = assets->load(path);
        }
        cache = engine::asset_as<T>(found, match);
    }
    return cache;
}

// The kept entries are not data: they follow the path array, so an index inside
// the cache is always inside the paths too.
template <class T>
Handle<T> FetchAt(std::vector<Handle<T>>& cache, const std::vector<std::string>& paths, int index,
                  AssetMatch match) {
    if (cache.size() != paths.size()) {
        cache.resize(paths.size());
    }
    if (index < 0 || static_cast<std::size_t>(index) >= cache.size()) {
        return {};
    }
    return Fetch(cache[index], paths[index], match, true);
}

}  // namespace

Handle<engine::SpriteAsset> CreateSprite(const Handle<engine::TextureAsset>& texture) {
    if (!texture) {
        return {};
    }
    engine::Assets* assets = Registry();
    if (!assets) {
        return {};
    }
    engine::Rect whole(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    return assets->create_sprite(texture, whole, engine::Vec2(0, 0));
}

Handle<engine::TextureAsset> ResourcesTexture::LoadAsync() {
    return Fetch(current_texture, path, AssetMatch::Exact, true);
}

Handle<engine::TextureAsset> ResourcesTexture::Load() {
    return Fetch(current_texture, path, AssetMatch::Exact, false);
}

Handle<engine::SpriteAsset> ResourcesTexture::GetSprite() {
    if (sprite) {
        return sprite;
    }
    sprite = CreateSprite(LoadAsync());
    return sprite;
}

Handle<engine::TextureAsset> ResourcesTextures::LoadAsync(int index) {
    return FetchAt(current_texture, path, index, AssetMatch::Exact);
}

Handle<engine::SpriteAsset> ResourcesSprite::LoadAsync() {
    return Fetch(current_texture, path, AssetMatch::Exact, true);
}

Handle<engine::SpriteAsset> ResourcesSprites::LoadAsync(int index) {
    return FetchAt(current_texture, path, index, AssetMatch::Exact);
}

Handle<engine::SkinAsset> ResourcesSkin::LoadAsync() {
    return Fetch(current_skin, path, AssetMatch::Exact, true);
}

Handle<engine::MaterialAsset> ResourcesMaterial::LoadAsync() {
    return Fetch(current_material, path, AssetMatch::KindOrDerived, true);
}

Handle<engine::MaterialAsset> ResourcesMaterials::LoadAsync(int index) {
    return FetchAt(current_material, path, index, AssetMatch::KindOrDerived);
}

Handle<engine::TemplateAsset> ResourcesTransform::LoadAsync() {
    return Fetch(current_transform, path, AssetMatch::KindOrDerived, true);
}

Handle<engine::TemplateAsset> ResourcesTransforms::LoadAsync(int index) {
    return FetchAt(current_transform, path, index, AssetMatch::KindOrDerived);
}
