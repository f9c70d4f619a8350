// The shipped dialogue trees and the map's dialogue window as authored.
#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

// Every text index a tree's pieces name, with where.
void CheckTexts(const std::vector<ClassAnswer>& blocks, int lines, const std::string& where) {
    for (const ClassAnswer& b : blocks) {
        for (const ClassAnswerElement& piece : b.element) {
            if (piece.type == EnumDialogTextType::Текст) {
                EXPECT_LT(piece.text, lines) << where;
                EXPECT_GE(piece.text, 0) << where;
            }
        }
    }
}

TEST(DialogueContent, EveryTreeReadsCleanlyAndNamesLinesOfTheTable) {
    const std::filesystem::path folder = std::filesystem::path(RAVEN_DEFAULT_CONTENT_DIR) / "dialogues";
    int trees = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ClassDialog tree;
        engine::FieldReport report;
        ASSERT_TRUE(LoadDialogFile(entry.path().string(), tree, report)) << entry.path();
        EXPECT_TRUE(report.ok()) << report.issues()[0];
        for (const ClassDialogElement& node : tree.nodes) {
            CheckTexts(node.answer, 215, entry.path().string() + " " + node.name);
            CheckTexts(node.question, 215, entry.path().string() + " " + node.name);
        }
        ++trees;
    }
    EXPECT_GE(trees, 2);
}

TEST(DialogueContent, MeetingALordOnTheMapOpensWindowTwentySixOnHisTree) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("map-dialogue");
    o.content_dir = RAVEN_DEFAULT_CONTENT_DIR;
    o.seed = 5;
    engine::Engine e(o);
    RegisterGlobalMapScene(e, nullptr);
    ASSERT_TRUE(e.load_scene("GlobalMap_2"));
    e.step_frames(1, 1.0f / 60);
    ASSERT_TRUE(testing_support::StartNewCampaign(e));
    e.step_frames(2, 1.0f / 60);
    global_windows* w = e.find("GlobalWindows")->get_component<global_windows>();
    sc_info* info = e.find("Info")->get_component<sc_info>();
    ASSERT_TRUE(w && info);
    sc_global_unit* lord = nullptr;
    for (std::size_t i = 1; i < info->global_unit.size() && !lord; ++i) {
        if (info->global_unit[i].type == 0) {
            lord = info->global_unit[i].script_unit.get();
        }
    }
    ASSERT_NE(lord, nullptr);
    w->OpenDialog(EnumDialog::Лорд, *lord, false);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::dialog));
    sc_dialog* panel = w->script_dialog.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->object().active_in_hierarchy());
    ASSERT_EQ(panel->button_dialog.size(), 2u);
    EXPECT_EQ(panel->button_dialog[0]->label, "Tell us about yourself ");
    EXPECT_EQ(panel->button_dialog[1]->label, "I have to go. See you soon.");
    ASSERT_TRUE(panel->text_answer);
    EXPECT_EQ(panel->text_answer->text, panel->answer);

    // Asking, then Back, then leaving, through the buttons' own click bindings. A copy
    // of the binding: outside a frame the pressed button goes at once.
    const auto click = [&](std::size_t b) {
        ASSERT_LT(b, panel->button_dialog.size());
        ASSERT_EQ(panel->button_dialog[b]->button->on_click.bindings.size(), 1u);
        const engine::EventBinding binding = panel->button_dialog[b]->button->on_click.bindings[0];
        binding.invoke();
    };
    click(0);
    ASSERT_EQ(panel->button_dialog.size(), 2u);
    EXPECT_EQ(panel->button_dialog[0]->label, "Back");
    click(0);
    EXPECT_EQ(panel->current_element, 0);
    click(1);
    EXPECT_FALSE(panel->object().active_in_hierarchy());
    EXPECT_EQ(w->window_num, 0);
    e.step_frames(1, 1.0f / 60);
    EXPECT_EQ(e.time().time_scale, 1.0f) << "the map runs again";
}

}  // namespace
