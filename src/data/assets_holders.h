// Asset holders: a record or component keeps only an asset's path; the asset is
// loaded the first time it is asked for and then kept, which keeps scenes and the
// catalogue light. Only the paths are data; the kept assets are not written.
#pragma once

#include <string>
#include <vector>

#include "engine/assets.h"

/// A sprite over the whole picture, rectangle (0, 0, width, height), pivot (0, 0);
/// empty without a picture. The static helper Functions.CreateSprite is this.
engine::Handle<engine::SpriteAsset> CreateSprite(const engine::Handle<engine::TextureAsset>& texture);

/// A picture by path. Accepts exactly a 2D texture.
class ResourcesTexture {
public:
    std::string path;
    engine::Handle<engine::TextureAsset> current_texture;
    engine::Handle<engine::SpriteAsset> sprite;

    /// The kept picture, else the picture at `path` read as a background request
    /// that is waited for; none when the path is empty or names no picture, and
    /// then the next call tries again.
    engine::Handle<engine::TextureAsset> LoadAsync();
    /// As LoadAsync, with a plain synchronous read.
    engine::Handle<engine::TextureAsset> Load();
    /// The kept sprite, else one made over the whole picture; none without a picture.
    engine::Handle<engine::SpriteAsset> GetSprite();

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

/// A set of pictures by path; the kept entries follow the path array.
class ResourcesTextures {
public:
    std::vector<std::string> path;
    std::vector<engine::Handle<engine::TextureAsset>> current_texture;

    /// Entry `index`, loaded on first use; none past the end or for an empty path.
    engine::Handle<engine::TextureAsset> LoadAsync(int index);

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

/// A sprite by path. Accepts exactly a sprite.
class ResourcesSprite {
public:
    std::string path;
    engine::Handle<engine::SpriteAsset> current_texture;

    engine::Handle<engine::SpriteAsset> LoadAsync();

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

class ResourcesSprites {
public:
    std::vector<std::string> path;
    std::vector<engine::Handle<engine::SpriteAsset>> current_texture;

    engine::Handle<engine::SpriteAsset> LoadAsync(int index);

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

/// A GUI skin by path. Accepts exactly a skin.
class ResourcesSkin {
public:
    std::string path;
    engine::Handle<engine::SkinAsset> current_skin;

    engine::Handle<engine::SkinAsset> LoadAsync();

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

/// A material by path. Accepts a material or any class derived from it.
class ResourcesMaterial {
public:
    std::string path;
    engine::Handle<engine::MaterialAsset> current_material;

    engine::Handle<engine::MaterialAsset> LoadAsync();

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

class ResourcesMaterials {
public:
    std::vector<std::string> path;
    std::vector<engine::Handle<engine::MaterialAsset>> current_material;

    engine::Handle<engine::MaterialAsset> LoadAsync(int index);

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

/// An object template by path (windows, models, effects). Accepts any template,
/// canvas layouts included.
class ResourcesTransform {
public:
    std::string path;
    engine::Handle<engine::TemplateAsset> current_transform;

    engine::Handle<engine::TemplateAsset> LoadAsync();
    /// True when a path is set; window managers test it before creating a window.
    bool Has() const { return !path.empty(); }

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

class ResourcesTransforms {
public:
    std::vector<std::string> path;
    std::vector<engine::Handle<engine::TemplateAsset>> current_transform;

    engine::Handle<engine::TemplateAsset> LoadAsync(int index);

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};
