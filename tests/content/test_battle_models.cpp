// The battle's stand-in models carry what the soldier looks for on them: the body
// its skeleton, levels of detail, animator and armour material; shields their
// blocking collider; banners their three cloths.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/battle_layers.h"
#include "battle/soldier/sc_animation_man.h"
#include "data/catalogue.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/standins.h"
#include "support/world.h"

namespace {

const std::filesystem::path kContent = RAVEN_DEFAULT_CONTENT_DIR;

class BattleModels : public ::testing::Test {
protected:
    BattleModels() {
        engine::EngineOptions o;
        o.data_dir = testing_support::fresh_temp_dir("battle-models");
        o.content_dir = kContent;
        e = std::make_unique<engine::Engine>(o);
        engine::FieldReport report;
        LoadCatalogue(kContent / "catalogue", catalogue, report);
    }
    // Model `model` of catalogue object `index`, built at the origin.
    engine::GameObject* Build(int index, int model = 0) {
        const auto& paths = catalogue.campaign.objects.at(static_cast<std::size_t>(index)).res_objects.path;
        if (static_cast<int>(paths.size()) <= model) {
            ADD_FAILURE() << "object " << index << " has no model " << model;
            return nullptr;
        }
        return e->instantiate(paths[static_cast<std::size_t>(model)], {0, 0, 0}, engine::kIdentity);
    }

    std::unique_ptr<engine::Engine> e;
    Catalogue catalogue;
};

TEST_F(BattleModels, TheBodyCarriesSkeletonLevelsAnimatorAndItsOwnArmourMaterial) {
    engine::GameObject* body = Build(968);  // the last fallback of every body
    ASSERT_NE(body, nullptr);
    for (const std::string& bone : engine::standin_bones()) {
        EXPECT_TRUE(body->find_child(bone)) << bone;
    }
    EXPECT_TRUE(body->find_child("abdomen/spine/point_0"));
    const auto* lod = body->get_component<engine::LodGroup>();
    ASSERT_NE(lod, nullptr);
    EXPECT_EQ(lod->levels.size(), 3u) << "near, middle and far";
    // Every display preset gives each level an animation level and a ground-ray wait; no
    // level animates more than a nearer one.
    ASSERT_FALSE(catalogue.menu.fight_opt.empty());
    for (const ClassFightOpt& preset : catalogue.menu.fight_opt) {
        ASSERT_EQ(preset.lod.size(), lod->levels.size());
        ASSERT_EQ(preset.lod_visible.size(), lod->levels.size());
        for (std::size_t i = 0; i < preset.lod.size(); ++i) {
            EXPECT_TRUE(preset.lod[i] >= 0 && preset.lod[i] <= 2) << preset.lod[i];
            EXPECT_TRUE(i == 0 || preset.lod[i] >= preset.lod[i - 1]);
        }
    }
    // The baked player finds its sixteen bones, and every clip number has a clip.
    const auto* baked = body->get_component<sc_animation_man>();
    ASSERT_NE(baked, nullptr);
    ASSERT_EQ(baked->bone.size(), 16u);
    for (const ClassAnimBone& b : baked->bone) {
        EXPECT_TRUE(b.bone) << static_cast<int>(b.name);
    }
    ASSERT_EQ(catalogue.battle.animation_man_clip.size(), 78u);
    for (const std::string& clip : catalogue.battle.animation_man_clip) {
        EXPECT_TRUE(std::filesystem::exists(kContent / clip)) << clip;
    }
    EXPECT_EQ(catalogue.battle.anim_legasy.size(), 7u);
    EXPECT_EQ(catalogue.battle.animation_man_setting.bone.size(), 16u);
    const auto* animator = body->get_component<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller, "animation/soldier.controller.json");

    // Only the armour takes the team's colour.
    auto* skin = body->get_component<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->shared_materials.size(), 2u);
    engine::tint_standin_armour(*body, {0, 1, 0, 1});
    EXPECT_EQ(skin->materials()[0]->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(skin->materials()[1]->color, engine::Color::white());
    const auto* far = body->find_child("lod_far")->get_component<engine::MeshRenderer>();
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->shared_materials[0]->color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(BattleModels, ShieldsBlockOnTheShieldLayerAndBannersHideTheirCloths) {
    engine::GameObject* shield = Build(178);
    ASSERT_NE(shield, nullptr);
    engine::GameObject* blocker = shield->find_child("collider");
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->tag(), "shield");
    EXPECT_EQ(blocker->layer(), battle_layers::kShield);
    EXPECT_TRUE(shield->find_child("root") && shield->find_child("shield_point"));

    for (int banner : {817, 818, 819}) {
        engine::GameObject* pole = Build(banner);
        ASSERT_NE(pole, nullptr);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* cloth = pole->find_child("root/flag_" + std::to_string(i));
            ASSERT_NE(cloth, nullptr) << banner << " flag_" << i;
            EXPECT_FALSE(cloth->active_self()) << "a banner without an army's banner stays bare";
        }
    }
}

}  // namespace
