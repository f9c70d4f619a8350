// Assets: typed data addressed by a path in the game package (pictures, sprites,
// materials, GUI skins, sounds, object templates), read from content/ the first
// time they are asked for, or provided in memory, and kept until destroyed.
//
// Sources of a path, in this order: an in-memory source (provide/add); a file
// content/<path><ext> for each registered extension (".asset": a JSON object whose
// "kind" names the asset class, the rest its fields; ".png": a picture whose size
// the header gives); an object template known to the engine under that path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {

/// Base of every asset. Handles to an asset read empty once it is destroyed.
class Asset {
public:
    Asset() = default;
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    /// The path it was loaded or added under; empty for an asset made at run time.
    const std::string& path() const { return path_; }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    friend class Assets;
    std::string path_;
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
};

/// A handle to an asset of a known type.
template <class T>
requires std::is_base_of_v<Asset, T> Handle<T> asset_handle(T* asset) {
    return asset ? Handle<T>(asset, asset->lifeline()) : Handle<T>();
}

class Assets;

/// Asset references in data files are asset paths, resolved through the running
/// engine's registry when read; null for none.
template <class T>
requires(CompleteType<T>&& std::is_base_of_v<Asset, T>) struct FieldCodec<Handle<T>> {
    static bool read(const Json& j, Handle<T>& out, FieldReader& ctx, const std::string& where);
    static Json write(const Handle<T>& value, FieldWriter&) {
        const T* a = value.get();
        return a && !a->path().empty() ? Json(a->path()) : Json(nullptr);
    }
};

/// The running engine's registry, or nullptr when no engine runs.
Assets* current_assets();

/// A 2D picture; the GUI and render backends read its pixels by its path.
class TextureAsset : public Asset {
public:
    int width = 0;
    int height = 0;

    /// The picture as the GUI draws it.
    Texture texture() const { return Texture{path(), width, height}; }

    template <class V>
    void fields(V& v) {
        v("width", width)("height", height);
    }
};

/// A rectangle of a picture with a pivot, both in pixels of the picture.
class SpriteAsset : public Asset {
public:
    Handle<TextureAsset> texture;
    Rect rect;
    Vec2 pivot{0, 0};

    template <class V>
    void fields(V& v) {
        v("texture", texture)("rect", rect)("pivot", pivot);
    }
};

/// Surface settings of a 3D model: shader name, tint and main picture.
class MaterialAsset : public Asset {
public:
    std::string shader;
    Color color = Color::white();
    Handle<TextureAsset> texture;

    template <class V>
    void fields(V& v) {
        v("shader", shader)("color", color)("texture", texture);
    }
};

/// A GUI skin kept as an asset; its file holds the skin's fields beside "kind".
class SkinAsset : public Asset {
public:
    GuiSkin skin;

    template <class V>
    void fields(V& v) {
        skin.fields(v);
    }
};

/// A sound; `length` in seconds.
class SoundAsset : public Asset {
public:
    float length = 0;

    template <class V>
    void fields(V& v) {
        v("length", length);
    }
};

/// An object template known to the engine; its path is the template's path.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(Engine* engine = nullptr) : engine_(engine) {}
    /// Creates a copy under `parent` (see Engine::instantiate); nullptr without an engine.
    GameObject* instantiate(GameObject* parent = nullptr) const;

private:
    Engine* engine_;
};

/// Whether a typed lookup takes only the exact class or also classes derived from it.
enum class AssetMatch { Exact, KindOrDerived };

/// The asset as a T, or empty when it is none or not of the accepted type.
template <class T>
Handle<T> asset_as(const Handle<Asset>& asset, AssetMatch match) {
    Asset* a = asset.get();
    if (!a) {
        return {};
    }
    if (match == AssetMatch::Exact && typeid(*a) != typeid(T)) {
        return {};
    }
    return asset.cast<T>();
}

/// A background read of one asset. It completes at the first poll in a later frame,
/// or at once when waited for.
class AssetRequest {
public:
    const std::string& path() const { return path_; }
    /// True once the read ended (whether or not it found an asset).
    bool done();
    /// The asset read; empty until done or when nothing was found.
    Handle<Asset> asset() const { return asset_; }

private:
    friend class Assets;
    Assets* owner_ = nullptr;
    std::shared_ptr<Lifeline> owner_life_;  // the registry may die before the request
    std::string path_;
    std::int64_t frame_ = 0;
    bool done_ = false;
    Handle<Asset> asset_;
};

/// A request to drop the assets nothing holds. The drop is made when it is asked
/// for; the request reports done at its first poll in a later frame.
class AssetUnload {
public:
    bool done();
    /// How many assets the request dropped.
    int dropped() const { return dropped_; }

private:
    friend class Assets;
    const Assets* owner_ = nullptr;
    std::shared_ptr<Lifeline> owner_life_;
    std::int64_t frame_ = 0;
    bool done_ = false;
    int dropped_ = 0;
};

/// The asset registry of one engine: engine.service<Assets>().
class Assets : public Service {
public:
    /// Reads a content file into an asset; nullptr (with a report) on failure.
    using Loader =
        std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, FieldReport& report)>;
    using Maker = std::function<std::unique_ptr<Asset>()>;

    explicit Assets(Engine& engine);
    ~Assets() override;

    /// The asset kept under `path`, else read from its source and kept; empty when
    /// no source has it. A path without an asset is looked up again at every call.
    Handle<Asset> load(std::string_view path);
    /// As load, as a T; empty when the asset is not of the accepted type.
    template <class T>
    Handle<T> load(std::string_view path, AssetMatch match = AssetMatch::KindOrDerived) {
        return asset_as<T>(load(path), match);
    }
    /// Starts a background read of `path`.
    std::shared_ptr<AssetRequest> load_async(std::string_view path);
    /// Completes the request now and returns its asset.
    Handle<Asset> wait(AssetRequest& request);
    /// The kept asset, without reading anything.
    Handle<Asset> find(std::string_view path) const;

    /// Keeps `asset` under `path`, destroying any asset kept there before.
    Handle<Asset> add(std::string path, std::unique_ptr<Asset> asset);
    template <class T>
    Handle<T> add(std::string path, std::unique_ptr<T> asset) {
        T* raw = asset.get();
        add(std::move(path), std::unique_ptr<Asset>(std::move(asset)));
        return asset_handle(raw);
    }
    /// An in-memory source: `make` runs on first use of `path`, and again after the
    /// asset is destroyed.
    void provide(std::string path, Maker make);
    /// Keeps an asset made at run time, without a path, until it is destroyed.
    template <class T>
    Handle<T> adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        runtime_.push_back(std::unique_ptr<Asset>(std::move(asset)));
        return asset_handle(raw);
    }
    /// A sprite over `rect` of the picture with the pivot in pixels; empty without a picture.
    Handle<SpriteAsset> create_sprite(const Handle<TextureAsset>& texture, Rect rect, Vec2 pivot);

    /// Destroys the asset kept under `path`: its handles read empty and the next
    /// load reads it again from its source.
    void destroy(std::string_view path);
    /// Destroys a kept or adopted asset.
    void destroy(const Asset* asset);
    /// Destroys every kept asset read from a source that no live handle holds; the
    /// next load reads it again. Assets added or adopted at run time stay.
    std::shared_ptr<AssetUnload> unload_unused();

    /// Reads files content/<path><extension> (extension with its dot).
    void register_loader(std::string extension, Loader loader);
    /// Lets ".asset" files name the class T as `name`; T declares fields().
    template <class T>
    void register_kind(std::string name) {
        kinds_[std::move(name)] = Kind{
            [] { return std::unique_ptr<Asset>(new T()); },
            [](Asset& a, FieldReader& r) { static_cast<T&>(a).fields(r); },
        };
    }

    /// How many times a source was consulted; a lookup that finds the asset kept
    /// consults none.
    int source_reads() const { return source_reads_; }

private:
    struct Kind {
        std::function<std::unique_ptr<Asset>()> make;
        std::function<void(Asset&, FieldReader&)> read;
    };
    friend class AssetRequest;
    friend class AssetUnload;
    std::unique_ptr<Asset> read_source(const std::string& path);
    std::unique_ptr<Asset> read_asset_file(const std::filesystem::path& file, FieldReport& report);
    void complete(AssetRequest& request);
    std::int64_t frame() const;

    Engine& engine_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> kept_;
    std::map<std::string, Maker, std::less<>> sources_;
    std::vector<std::unique_ptr<Asset>> runtime_;
    std::vector<std::pair<std::string, Loader>> loaders_;
    std::map<std::string, Kind, std::less<>> kinds_;
    std::set<std::string, std::less<>> from_source_;  // kept paths that a source can read again
    std::set<std::string, std::less<>> reported_;  // paths already logged as missing or broken
    std::set<std::string, std::less<>> reading_;   // files being read, against self-reference
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
    int source_reads_ = 0;
};

template <class T>
requires(CompleteType<T>&& std::is_base_of_v<Asset, T>) bool FieldCodec<Handle<T>>::read(
    const Json& j, Handle<T>& out, FieldReader& ctx, const std::string& where) {
    out.reset();
    if (j.is_null()) {
        return true;
    }
    if (!j.is_string()) {
        ctx.report().add(where, "expected asset path, got " + json_kind(j));
        return false;
    }
    std::string path = j.get<std::string>();
    if (path.empty()) {
        return true;
    }
    Assets* assets = current_assets();
    if (assets) {
        out = assets->load<T>(path);
    }
    if (!out) {
        ctx.report().add(where, "no " + plain_type_name(typeid(T)) + " asset \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
