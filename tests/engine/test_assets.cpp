// Asset registry: sources, keeping, type matching, destruction, background reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/world.h"

namespace {

namespace fs = std::filesystem;

// An engine over a content folder the test writes.
struct ContentWorld {
    // Declared before the engine, which is given this path when it is made.
    fs::path content = testing_support::fresh_temp_dir("content");
    std::unique_ptr<engine::Engine> engine;
    // Borrowed from the engine and valid only as long as it lives.
    engine::Assets* assets = nullptr;

    ContentWorld() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("data");
        o.content_dir = content;
        engine = std::make_unique<engine::Engine>(o);
        assets = &engine->service<engine::Assets>();
    }
    // The body runs before the members are destroyed, so the folder goes while the engine may
    // still exist.
    ~ContentWorld() { fs::remove_all(content); }

    void write(const std::string& name, const std::string& bytes) {
        // An ofstream does not create folders, so those in the name are made first.
        fs::create_directories((content / name).parent_path());
        // Binary mode keeps the line ends within the PNG signature as they are. The temporary
        // stream closes at the end of the statement, so the file is complete on return.
        std::ofstream(content / name, std::ios::binary) << bytes;
    }
};

// The signature and IHDR chunk of a PNG picture of the given size.
std::string png_header(unsigned w, unsigned h) {
    // The lengths are given because a plain C string would end at the first zero byte, as in the
    // next line.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned v : {w, h}) {
        // PNG stores numbers with the highest byte first: 48 becomes 00 00 00 30 in hex.
        for (int shift = 24; shift >= 0; shift -= 8) {
            s += static_cast<char>((v >> shift) & 0xff);
        }
    }
    // Five more bytes complete the 13 that the length field 0x0d announces: 4 for the width, 4 for
    // the height and these.
    return s + std::string("\x08\x06\0\0\0", 5);
}

// Adds nothing to its base; only its being a different class matters.
class Glossy : public engine::MaterialAsset {};

TEST(Assets, FilesAreReadOnFirstUseAndKept) {
    ContentWorld w;
    w.write("pics/flag.png", png_header(48, 24));
    w.write("pics/flag_icon.asset",
            R"({"kind": "Sprite", "texture": "pics/flag", "rect": [0, 0, 24, 24], "pivot": [12, 12]})");

    // The path has no extension. Loading the sprite also brings in the texture it names.
    auto sprite = w.assets->load<engine::SpriteAsset>("pics/flag_icon");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->path(), "pics/flag_icon");
    EXPECT_EQ(sprite->rect, engine::Rect(0, 0, 24, 24));
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->texture->width, 48);
    EXPECT_EQ(sprite->texture->height, 24);

    int reads = w.assets->source_reads();
    // The texture came with the sprite, so this returns the kept one without a read.
    EXPECT_EQ(w.assets->load<engine::TextureAsset>("pics/flag"), sprite->texture);
    // The first of the two calls reads the file and the second finds it kept, which makes the
    // single extra read checked below.
    EXPECT_EQ(w.assets->load("pics/flag_icon.asset"), w.assets->load("pics/flag_icon.asset"));
    EXPECT_EQ(w.assets->source_reads(), reads + 1);  // the path with its extension is a path of its own
}

TEST(Assets, BrokenSourcesAreLoggedOnceAndMissesLookedUpAgain) {
    struct Case {
        std::string file, bytes, path, log_part;
        bool loads;  // a readable file with a bad field still gives its asset
    };
    const Case cases[] = {
        {"a/kind.asset", R"({"kind": "Banner"})", "a/kind", "unknown asset kind \"Banner\"", false},
        {"a/bad.asset", "{ not json", "a/bad", "malformed JSON", false},
        {"a/nokind.asset", R"({"width": 3})", "a/nokind", "expected the name of the asset's kind", false},
        {"a/fake.png", "GIF89a but longer than twenty-four bytes", "a/fake", "not a PNG picture", false},
        {"", "", "../outside", "refused path", false},
        {"", "", "a/nothing", "nothing at \"a/nothing\"", false},
        {"a/field.asset", R"({"kind": "Texture", "width": "wide", "depth": 2})", "a/field",
         "a/field.asset: width: expected integer, got string", true},
        {"a/self.asset", R"({"kind": "Sprite", "texture": "a/self"})", "a/self", "refers to itself", true},
    };
    for (const auto& c : cases) {
        // A new world for each case, so that nothing kept or already logged carries over.
        ContentWorld w;
        // An empty name means that the path has nothing behind it.
        if (!c.file.empty()) {
            w.write(c.file, c.bytes);
        }
        engine::clear_log();
        // A failed load gives an empty handle, which bool() turns into false.
        EXPECT_EQ(bool(w.assets->load(c.path)), c.loads) << c.path;
        EXPECT_TRUE(engine::log_contains(c.log_part)) << c.path;
        std::size_t lines = engine::log_lines().size();
        int reads = w.assets->source_reads();
        EXPECT_EQ(bool(w.assets->load(c.path)), c.loads) << c.path;
        // A failed path is tried at its source again, one more read, so a file that appears later
        // can be found. An asset that loaded with a bad field is kept and costs no read.
        EXPECT_EQ(w.assets->source_reads(), reads + (c.loads ? 0 : 1)) << c.path;
        // The second try reads again but must not repeat its message.
        EXPECT_EQ(engine::log_lines().size(), lines) << c.path << ": logged again";
    }
}

TEST(Assets, ExactTypeRefusesDerivedClassesWhereKindOrDerivedTakesThem) {
    ContentWorld w;
    // Added from memory, so no file is involved and only the matching of types decides.
    w.assets->add("mats/glossy", std::unique_ptr<engine::Asset>(new Glossy()));
    EXPECT_FALSE(w.assets->load<engine::MaterialAsset>("mats/glossy", engine::AssetMatch::Exact));
    EXPECT_TRUE(w.assets->load<engine::MaterialAsset>("mats/glossy", engine::AssetMatch::KindOrDerived));
    EXPECT_TRUE(w.assets->load<Glossy>("mats/glossy", engine::AssetMatch::Exact));
    // An unrelated type is refused without naming a match mode.
    EXPECT_FALSE(w.assets->load<engine::TextureAsset>("mats/glossy"));
}

TEST(Assets, DestroyedAssetReadsEmptyAndIsReadAgainFromItsSource) {
    ContentWorld w;
    int made = 0;
    // The function stands in for a file as the source of this path, and the counter shows how
    // often it runs.
    w.assets->provide("sounds/horn", [&] {
        ++made;
        auto clip = std::make_unique<engine::SoundAsset>();
        clip->length = 2;
        return clip;
    });
    auto first = w.assets->load<engine::SoundAsset>("sounds/horn");
    ASSERT_TRUE(first);
    w.assets->destroy("sounds/horn");
    // The handle held here turns empty as well, so holders must test it again after a destroy.
    EXPECT_FALSE(first);
    // find() looks only at what is kept and does not go to the source, unlike the load() that
    // follows.
    EXPECT_FALSE(w.assets->find("sounds/horn"));
    auto second = w.assets->load<engine::SoundAsset>("sounds/horn");
    ASSERT_TRUE(second);
    // One run for each load, with the destroy in between.
    EXPECT_EQ(made, 2);

    // An asset added in memory without a source is gone once destroyed.
    auto added = w.assets->add("pics/temp", std::make_unique<engine::TextureAsset>());
    w.assets->destroy(added.get());
    EXPECT_FALSE(added);
    EXPECT_FALSE(w.assets->load("pics/temp"));
}

TEST(Assets, BackgroundRequestEndsNextFrameOrWhenWaitedFor) {
    ContentWorld w;
    w.write("pics/a.png", png_header(2, 2));
    w.write("pics/b.png", png_header(4, 4));

    auto polled = w.assets->load_async("pics/a");
    // Nothing is read at the moment of the request: it is not done and find() has no asset until a
    // frame has passed.
    EXPECT_FALSE(polled->done());
    EXPECT_FALSE(w.assets->find("pics/a"));
    w.engine->step(1.0f / 60);
    EXPECT_TRUE(polled->done());
    EXPECT_TRUE(polled->asset());

    auto waited = w.assets->load_async("pics/b");
    // Waiting completes the request at once, with no step of the engine.
    auto b = engine::asset_as<engine::TextureAsset>(w.assets->wait(*waited), engine::AssetMatch::Exact);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 4);
    EXPECT_TRUE(waited->done());

    auto missing = w.assets->load_async("pics/none");
    EXPECT_FALSE(w.assets->wait(*missing));
    // A request that finds nothing still counts as done, so done() alone does not promise an
    // asset.
    EXPECT_TRUE(missing->done());

    // A request that outlives its registry ends without a result.
    auto orphan = w.assets->load_async("pics/a.png");
    // Destroys the registry while the request is pending; the assets pointer must not be used from
    // here on. The request named the path with its extension, which is separate from the "pics/a"
    // loaded earlier and so was not already kept.
    w.engine.reset();
    EXPECT_FALSE(orphan->done());
}

TEST(Assets, TemplatesAreAssetsThatInstantiate) {
    // Uses the shared test world and not ContentWorld, since the template comes from existing
    // content and none is written here.
    testing_support::World world;
    auto& assets = world->service<engine::Assets>();
    auto tracer = assets.load<engine::TemplateAsset>("templates/tracer");
    ASSERT_TRUE(tracer);
    // The object made carries the name given in the template, "Tracer", and not the asset's path.
    engine::GameObject* made = tracer->instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Tracer");
}

}  // namespace
