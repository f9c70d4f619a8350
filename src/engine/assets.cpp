// Asset registry: sources, built-in file readers, keeping and destroying assets.
#include "engine/assets.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// Keeps assets by path and hands out handles to them. load() answers from the kept map or goes
// through read_source(), which tries in-memory makers, then files through the registered loaders,
// then the engine's templates. Whatever it finds is stored by add(), the step that writes the
// asset's path. A loader can come back into load() while it reads, because asset references in a
// data file are loaded as they are parsed. Destroying an asset clears the flag in its shared
// lifeline, which is how handles that outlive it learn that it is gone.
Asset::~Asset() {
    life_->alive = false;
}

// Looks the template up by the path that add() wrote, so the asset must have been kept under the
// template's own path first.
GameObject* TemplateAsset::instantiate(GameObject* parent) const {
    return engine_ ? engine_->instantiate(path(), parent) : nullptr;
}

Assets* current_assets() {
    Engine* e = Engine::current();
    return e ? &e->service<Assets>() : nullptr;
}

// Polling is what performs the read: the first call in a later frame than the request runs the
// whole load before returning. A request made in frame 10 stays pending through frame 10 and loads
// at the first poll from frame 11 on. The lifeline is tested before owner_ is used, since the
// request may outlive the registry.
bool AssetRequest::done() {
    if (!done_ && owner_ && owner_life_ && owner_life_->alive && owner_->frame() > frame_) {
        owner_->complete(*this);
    }
    return done_;
}

bool AssetUnload::done() {
    if (!done_ && owner_ && owner_life_ && owner_life_->alive && owner_->frame() > frame_) {
        done_ = true;
    }
    return done_;
}

namespace {

// A PNG starts with an 8-byte signature and its IHDR chunk: length, "IHDR", then
// width and height as big-endian 32-bit numbers. The pixels are the renderer's business.
std::unique_ptr<Asset> read_png(const std::filesystem::path& file, FieldReport& report) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    auto bytes = read_file(file);
    // The size test comes first because the later reads reach byte 23: 8 bytes of signature, 4 of
    // chunk length, 4 of chunk type, then two 4-byte numbers.
    if (!bytes || bytes->size() < 24 || std::memcmp(bytes->data(), kSignature, 8) != 0 ||
        bytes->compare(12, 4, "IHDR") != 0) {
        report.add("", "not a PNG picture");
        return nullptr;
    }
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The cast to unsigned char stops bytes of 0x80 and above from being sign-extended
            // into the higher bits. Bytes 00 00 01 00 give 256.
            v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
        }
        return v;
    };
    std::uint32_t w = be32(16);
    std::uint32_t h = be32(20);
    // The upper bound also guarantees that both values fit in an int for the casts below.
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) {
        report.add("", "PNG picture of impossible size");
        return nullptr;
    }
    auto t = std::make_unique<TextureAsset>();
    t->width = static_cast<int>(w);
    t->height = static_cast<int>(h);
    return t;
}

// Asset paths stay inside the content folder.
bool safe_path(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        return false;
    }
    // Compares whole path components, so "a..b/c" passes, while "a/../b" is refused even though it
    // would resolve inside the folder.
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

Assets::Assets(Engine& engine) : engine_(engine) {
    register_kind<TextureAsset>("Texture");
    register_kind<SpriteAsset>("Sprite");
    register_kind<MaterialAsset>("Material");
    register_kind<SkinAsset>("GuiSkin");
    register_kind<SoundAsset>("Sound");
    // Files are probed in registration order, so for "ui/icon" an existing icon.asset wins over
    // icon.png.
    register_loader(".asset", [this](const std::filesystem::path& file, FieldReport& report) {
        return read_asset_file(file, report);
    });
    register_loader(".png", read_png);
}

Assets::~Assets() {
    life_->alive = false;
}

std::int64_t Assets::frame() const {
    return engine_.time().frame_count;
}

Handle<Asset> Assets::find(std::string_view path) const {
    auto it = kept_.find(path);
    return it == kept_.end() ? Handle<Asset>() : asset_handle(it->second.get());
}

Handle<Asset> Assets::load(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    if (auto kept = find(path)) {
        return kept;
    }
    auto made = read_source(std::string(path));
    if (!made) {
        return {};
    }
    Handle<Asset> kept = add(std::string(path), std::move(made));
    // Must follow add(), which clears this mark for the path. The mark is what lets
    // unload_unused() drop the asset later.
    from_source_.insert(std::string(path));
    return kept;
}

std::shared_ptr<AssetUnload> Assets::unload_unused() {
    auto request = std::make_shared<AssetUnload>();
    request->owner_ = this;
    request->owner_life_ = life_;
    request->frame_ = frame();
    for (auto it = kept_.begin(); it != kept_.end();) {
        // The asset's own lifeline is the only holder when no handle reaches it.
        const bool unused = it->second->lifeline().use_count() == 1 && from_source_.count(it->first) > 0;
        if (unused) {
            // Goes before the erase from kept_, because it->first lives in the node that the next
            // line frees.
            from_source_.erase(it->first);
            it = kept_.erase(it);
            ++request->dropped_;
        } else {
            ++it;
        }
    }
    return request;
}

std::shared_ptr<AssetRequest> Assets::load_async(std::string_view path) {
    auto request = std::make_shared<AssetRequest>();
    request->owner_ = this;
    request->owner_life_ = life_;
    request->path_ = std::string(path);
    request->frame_ = frame();
    // Nothing to read: the request is over before it starts.
    if (path.empty() || find(path)) {
        complete(*request);
    }
    return request;
}

Handle<Asset> Assets::wait(AssetRequest& request) {
    if (!request.done_) {
        complete(request);
    }
    return request.asset_;
}

// Marks the request done even when load() found nothing, so a failed read is not repeated by later
// polls.
void Assets::complete(AssetRequest& request) {
    request.asset_ = load(request.path_);
    request.done_ = true;
}

Handle<Asset> Assets::add(std::string path, std::unique_ptr<Asset> asset) {
    if (!asset) {
        return {};
    }
    asset->path_ = path;
    from_source_.erase(path);  // an asset put here by hand cannot be read again
    auto& slot = kept_[path];
    slot = std::move(asset);  // an asset kept there before dies here
    return asset_handle(slot.get());
}

void Assets::provide(std::string path, Maker make) {
    sources_[std::move(path)] = std::move(make);
}

Handle<SpriteAsset> Assets::create_sprite(const Handle<TextureAsset>& texture, Rect rect, Vec2 pivot) {
    if (!texture) {
        return {};
    }
    auto s = std::make_unique<SpriteAsset>();
    s->texture = texture;
    s->rect = rect;
    s->pivot = pivot;
    return adopt(std::move(s));
}

void Assets::destroy(std::string_view path) {
    auto it = kept_.find(path);
    if (it != kept_.end()) {
        kept_.erase(it);
    }
}

void Assets::destroy(const Asset* asset) {
    if (!asset) {
        return;
    }
    // Only addresses are compared and the argument is never dereferenced, so a pointer that
    // matches no held asset does nothing.
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->second.get() == asset) {
            kept_.erase(it);
            return;
        }
    }
    for (auto it = runtime_.begin(); it != runtime_.end(); ++it) {
        if (it->get() == asset) {
            runtime_.erase(it);
            return;
        }
    }
}

void Assets::register_loader(std::string extension, Loader loader) {
    // Replacing in place keeps the extension's position in the probing order; a new extension goes
    // last.
    for (auto& [ext, existing] : loaders_) {
        if (ext == extension) {
            existing = std::move(loader);
            return;
        }
    }
    loaders_.emplace_back(std::move(extension), std::move(loader));
}

// Counts each call, including those that end in a refusal or find nothing. Problems with a path
// are logged once through reported_, except self-reference, which is logged each time.
std::unique_ptr<Asset> Assets::read_source(const std::string& path) {
    ++source_reads_;
    // Runs ahead of the path check, so an in-memory name need not be a valid content path. A maker
    // that returns null lets the search go on to files and templates.
    if (auto it = sources_.find(path); it != sources_.end()) {
        if (auto made = it->second()) {
            return made;
        }
    }
    if (!safe_path(path)) {
        if (reported_.insert(path).second) {
            log("assets: refused path \"" + path + "\" outside the content folder");
        }
        return nullptr;
    }
    // A sprite file "a" that names "a" as its texture gets here: the outer read has not been kept
    // yet, so the inner load finds nothing and would otherwise read the same file without end.
    if (reading_.contains(path)) {
        log("assets: \"" + path + "\" refers to itself");
        return nullptr;
    }
    std::filesystem::path base = engine_.content_path(path);
    for (const auto& [ext, loader] : loaders_) {
        // A path that already carries the extension is used as it is: "ui/icon.png" is tried as
        // "ui/icon.png.asset" by the first loader and as itself by the PNG loader.
        std::filesystem::path file = path.ends_with(ext) ? base : std::filesystem::path(base.string() + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            continue;
        }
        FieldReport report(file.string());
        reading_.insert(path);
        auto made = loader(file, report);
        reading_.erase(path);
        // The order of the tests matters: the path is entered in reported_ only when there is
        // something to log.
        if (!report.ok() && reported_.insert(path).second) {
            report.log_all();
        }
        // The first file that exists settles the result. If its loader fails, neither the
        // remaining extensions nor a template are tried.
        return made;
    }
    if (engine_.has_template(path)) {
        return std::make_unique<TemplateAsset>(&engine_);
    }
    if (reported_.insert(path).second) {
        log("assets: nothing at \"" + path + "\"");
    }
    return nullptr;
}

// Picks the class from "kind", makes a default instance and lets the registered reader fill its
// fields. Field problems go to the report only, and the asset is still returned with them.
std::unique_ptr<Asset> Assets::read_asset_file(const std::filesystem::path& file, FieldReport& report) {
    auto j = read_json_file(file, report);
    if (!j) {
        return nullptr;
    }
    if (!j->is_object() || !j->contains("kind") || !(*j)["kind"].is_string()) {
        report.add("kind", "expected the name of the asset's kind");
        return nullptr;
    }
    std::string kind = (*j)["kind"].get<std::string>();
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) {
        report.add("kind", "unknown asset kind \"" + kind + "\"");
        return nullptr;
    }
    auto asset = it->second.make();
    FieldReader r(*j, report);
    // Passes "kind" through the reader too, so that it has been read as a field before finish() is
    // called.
    r("kind", kind);
    it->second.read(*asset, r);
    r.finish();
    return asset;
}

}  // namespace engine
