// Asset holders: load on first use, keep, retry misses, type acceptance, sprites.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/assets_holders.h"
#include "engine/assets.h"
#include "support/world.h"

namespace {

// Checks how the asset holders load from the registry: what they accept, what they keep and how
// many source reads that costs. HolderWorld supplies a registry with in-memory assets and a
// template, and the table runs one small call per row against a new HolderWorld, comparing both
// the outcome and the reads. A last test covers the sprite that a picture holder makes from its
// own texture. The two empty derived types exist only to tell exact type matching from matching
// that allows derived classes.
class NormalMap : public engine::TextureAsset {};
class TerrainMaterial : public engine::MaterialAsset {};

struct HolderWorld {
    // world must be declared before assets, as members are initialised in this order and assets is
    // taken from world.
    testing_support::World world;
    engine::Assets& assets = world->service<engine::Assets>();
    int made = 0;  // times the in-memory picture was made

    HolderWorld() {
        // The factory captures this to count its runs, so a HolderWorld must stay at its address
        // while the registry can call it.
        assets.provide("pics/a", [this] {
            ++made;
            auto t = std::make_unique<engine::TextureAsset>();
            t->width = 8;
            t->height = 4;
            return t;
        });
        assets.provide("pics/normal", [] { return std::make_unique<NormalMap>(); });
        assets.provide("mats/terrain", [] { return std::make_unique<TerrainMaterial>(); });
        world->register_template("windows/gwn_test", engine::Json{{"name", "gwn_test"}});
    }
};

TEST(AssetHolders, TableOfCases) {
    struct Case {
        std::string name;
        std::function<bool(HolderWorld&)> call;  // true when an asset came back
        bool found;
        int source_reads;  // reads the call costs, counted from a fresh world
    };
    const Case cases[] = {
        {"empty path, twice, never asks the registry",
         [](HolderWorld&) {
             // The first call returns nothing, so || goes on to the second and both are exercised,
             // at no reads.
             ResourcesTexture h;
             return bool(h.LoadAsync()) || bool(h.Load());
         },
         false, 0},
        {"picture loads once and is kept",
         [](HolderWorld&) {
             // Three calls in all, LoadAsync twice and Load once, share a single read and must
             // give the same asset.
             ResourcesTexture h{"pics/a"};
             return h.LoadAsync() && h.LoadAsync() == h.Load() && h.current_texture->width == 8;
         },
         true, 1},
        {"a sprite given to a picture holder is the wrong type",
         [](HolderWorld&) { return bool(ResourcesTexture{"catalogue/assets/avatar"}.LoadAsync()); }, false,
         2},  // the sprite and the picture it names
        {"a picture holder takes only the exact type",
         [](HolderWorld&) { return bool(ResourcesTexture{"pics/normal"}.LoadAsync()); }, false, 1},
        {"a material holder takes derived materials",
         [](HolderWorld&) { return bool(ResourcesMaterial{"mats/terrain"}.LoadAsync()); }, true, 1},
        {"a missing asset is looked up again at every call",
         [](HolderWorld&) {
             // A miss is not remembered: two calls cost two reads. An asset provided later can
             // therefore still be found.
             ResourcesSkin h{"skins/none"};
             return bool(h.LoadAsync()) || bool(h.LoadAsync());
         },
         false, 2},
        {"skin file from content",
         [](HolderWorld&) {
             ResourcesSkin h{"catalogue/assets/window"};
             auto skin = h.LoadAsync();
             return skin && skin->skin.label.font_size == 18 && skin->skin.label.word_wrap;
         },
         true, 1},
        {"index at the end of the array is none",
         [](HolderWorld&) {
             // Five entries, so index 5 is one past the end. It, -1 and the empty path at 2 must
             // all be turned away before the registry is asked, hence 0 reads although the other
             // paths are valid.
             ResourcesTextures h;
             h.path = {"pics/a", "pics/a", "", "pics/a", "pics/a"};
             h.current_texture.resize(5);
             return bool(h.LoadAsync(5)) || bool(h.LoadAsync(-1)) || bool(h.LoadAsync(2));
         },
         false, 0},
        {"array entry loads from its path",
         [](HolderWorld&) {
             ResourcesMaterials h;
             h.path = {"", "mats/terrain"};
             return bool(h.LoadAsync(1));
         },
         true, 1},
        {"destroyed asset is read again",
         [](HolderWorld& w) {
             // destroy empties both the caller's handle and the holder's own, and the next call
             // loads again: the factory has then run twice, matching the 2 reads.
             ResourcesTexture h{"pics/a"};
             auto first = h.LoadAsync();
             w.assets.destroy("pics/a");
             bool emptied = !first && !h.current_texture;
             return emptied && h.LoadAsync() && w.made == 2;
         },
         true, 2},
        {"sprite file from content",
         [](HolderWorld&) {
             ResourcesSprite h{"catalogue/assets/avatar"};
             auto s = h.LoadAsync();
             return s && s->pivot == engine::Vec2(16, 16) && s->texture && s->texture->width == 64;
         },
         true, 2},  // the sprite and the picture it names
        {"template holder",
         [](HolderWorld&) {
             // Has is true for a holder with a path and false for a default one. The loaded
             // template must also be usable, so it is instantiated.
             ResourcesTransform h{"windows/gwn_test"};
             auto t = h.LoadAsync();
             return h.Has() && t && t->instantiate() && !ResourcesTransform{}.Has();
         },
         true, 1},
    };
    for (const auto& c : cases) {
        // A new world per row keeps assets cached by one case from lowering the read count of the
        // next.
        HolderWorld w;
        // Reads made during set-up are subtracted, so only those of the call count.
        int before = w.assets.source_reads();
        EXPECT_EQ(c.call(w), c.found) << c.name;
        EXPECT_EQ(w.assets.source_reads() - before, c.source_reads) << c.name;
    }
}

TEST(AssetHolders, SpriteCoversTheWholePictureAndAMissingPictureKeepsNothing) {
    HolderWorld w;
    // With no picture to cover, no sprite is made and the holder's sprite field stays empty.
    ResourcesTexture missing{"pics/none"};
    EXPECT_FALSE(missing.GetSprite());
    EXPECT_FALSE(missing.sprite);

    ResourcesTexture h{"pics/a"};
    auto s = h.GetSprite();
    ASSERT_TRUE(s);
    // The in-memory picture is 8 by 4, so the sprite's rectangle spans all of it, with the pivot
    // at its corner.
    EXPECT_EQ(s->rect, engine::Rect(0, 0, 8, 4));
    EXPECT_EQ(s->pivot, engine::Vec2(0, 0));
    EXPECT_EQ(s->texture, h.current_texture);
    // The second call must return the sprite already made, not an equal new one.
    EXPECT_EQ(h.GetSprite(), s);
}

}  // namespace
