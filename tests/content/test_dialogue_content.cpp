// The shipped dialogue trees and the map's dialogue window as authored.
#include <gtest/gtest.h>

#include <filesystem>

#include "campaign/global_map_scene.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "content/shipped_map_world.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "support/shipped_map.h"
#include "support/world.h"

namespace {

// Every text index a tree's pieces name, with where.
void CheckTexts(const std::vector<ClassAnswer>& blocks, int lines, const std::string& where) {
    // Only pieces of the text type hold a line number; the text field of other pieces is ignored.
    // With 215 lines, 0 to 214 pass.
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
        // The first issue is only read when the expectation fails, so an empty list is never
        // indexed.
        EXPECT_TRUE(report.ok()) << report.issues()[0];
        for (const ClassDialogElement& node : tree.nodes) {
            const std::string where = entry.path().string() + " " + node.name;
            // Answers and questions draw on the same line table, hence the same limit.
            CheckTexts(node.answer, 215, where);
            CheckTexts(node.question, 215, where);
            for (const ClassDialogFunctionElement& f : node.function.element) {
                EXPECT_GE(static_cast<int>(f.type), 0) << where;
                EXPECT_LT(static_cast<int>(f.type), kDialogFunctionCount) << where;
            }
            for (const ClassDialogConditionElement& c : node.condition.element) {
                EXPECT_LE(static_cast<int>(c.condition), 40) << where;
            }
        }
        if (entry.path().filename() == "3.json") {
            // The squad's heroes are opened at their second root when they ask for a talk.
            ASSERT_GE(tree.element.size(), 2u) << entry.path();
            // The entries of element are positions in nodes. The size check before it has to stop
            // the test, or element[1] could be read past the end.
            EXPECT_LT(tree.element[1], static_cast<int>(tree.nodes.size()));
        }
        ++trees;
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(trees, 2);
}

// The shipped map after a new campaign, with the player's army and the dialogue panel.
class ShippedDialogue : public ShippedMapWorld {
protected:
    // Null until Meet or the test itself opens a dialogue; Click must not be called before that.
    sc_dialog* panel = nullptr;

    /// A lord's army at war with the player's clan, or not.
    sc_global_unit* Lord(bool war) {
        const int clan = info->global_unit[0].clan;
        // Entry 0 is the player's army, so the search starts after it. An army without a
        // script_unit is passed over, and null comes back when none fits, which callers have to
        // assert.
        for (std::size_t i = 1; i < info->global_unit.size(); ++i) {
            const ClassGlobalMapUnit& r = info->global_unit[i];
            if (r.type == 0 && r.clan != clan && info->GetClanWar(r.clan, clan) == war && r.script_unit) {
                return r.script_unit.get();
            }
        }
        return nullptr;
    }
    // Opens the talk and keeps the panel for Click. A failed assertion in here leaves only this
    // function, not the test that called it.
    void Meet(sc_global_unit& lord) {
        w->player_hit_unit = true;
        w->OpenDialog(EnumDialog::Лорд, lord, false);
        panel = w->script_dialog.get();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->object().active_in_hierarchy());
    }
    std::string Line(int line) {
        sc_language* l = w->language.get();
        std::string text = l->GetText(l->gwn_dialog, line);
        // Trailing spaces go first, then leading ones: "  Yes " becomes "Yes". A line of spaces
        // alone ends up empty, because npos + 1 is 0.
        text.erase(text.find_last_not_of(' ') + 1);
        text.erase(0, text.find_first_not_of(' '));
        return text;
    }
    /// Clicks, through its own binding, the answer whose caption holds dialogue line `line`
    /// ("Back" for -1). A copy of the binding: outside a frame the pressed button goes at once.
    void Click(int line) {
        const std::string text = line < 0 ? std::string("Back") : Line(line);
        for (const auto& b : panel->button_dialog) {
            // The text has only to occur within the label, so a caption may carry more around it.
            // Empty buttons are skipped and the first match wins.
            if (b && b->label.find(text) != std::string::npos) {
                ASSERT_EQ(b->button->on_click.bindings.size(), 1u);
                const engine::EventBinding binding = b->button->on_click.bindings[0];
                binding.invoke();
                return;
            }
        }
        FAIL() << "no answer \"" << text << "\"; the panel says: " << panel->answer;
    }
};

// All but kGreeting are lines of the dialogue table, to be passed to Click or Line; kGreeting is a
// node number, compared with current_element.
constexpr int kAbout = 0, kThrone = 1, kNobodyKnows = 5, kDemand = 104, kGoodbye = 54, kGreeting = 2;

TEST_F(ShippedDialogue, ALordAtPeaceTalksAndTheDialogueCloses) {
    sc_global_unit* lord = Lord(false);
    ASSERT_NE(lord, nullptr);
    Meet(*lord);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::dialog));
    EXPECT_EQ(panel->button_dialog.back()->label, "I have to go. See you soon.");
    ASSERT_TRUE(panel->text_answer);
    EXPECT_EQ(panel->text_answer->text, panel->answer);
    EXPECT_EQ(panel->current_element, kGreeting);

    // Taken before the click, since the test expects a gain of 10 and not a fixed total.
    const int fame = info->fame;
    Click(kAbout);
    EXPECT_EQ(info->fame, fame + 10) << "the first acquaintance";
    Click(-1);
    EXPECT_EQ(panel->current_element, kGreeting);
    // The throne question is only tried when the player's army is not marked as king.
    if (info->global_unit[0].king != 1) {
        Click(kThrone);
        EXPECT_NE(panel->answer.find(Line(kNobodyKnows)), std::string::npos) << panel->answer;
        Click(-1);
    }
    Click(kGoodbye);
    EXPECT_FALSE(panel->object().active_in_hierarchy());
    EXPECT_EQ(w->window_num, 0);
    // The time scale is read after one more frame, not straight after the closing click.
    e->step_frames(1, 1.0f / 60);
    EXPECT_EQ(e->time().time_scale, 1.0f) << "the map runs again";
}

TEST_F(ShippedDialogue, ALordAtWarIsAskedForARansomAndTheDialogueCloses) {
    sc_global_unit* lord = Lord(true);
    ASSERT_NE(lord, nullptr);
    Meet(*lord);
    // Set before the demand is made, so that chance cannot decide the outcome.
    info->skill_info.conviction_random = 0;
    info->player_unit().skills.skill[21].score = 1;  // every roll persuades
    const int money = info->money;
    Click(kDemand);
    ASSERT_EQ(panel->button_dialog.size(), 6u) << "five demands and Back";
    // A copy, because the press may replace the buttons and the label is still needed afterwards.
    const std::string smallest = panel->button_dialog[0]->label;
    const engine::EventBinding binding = panel->button_dialog[0]->button->on_click.bindings[0];
    binding.invoke();
    EXPECT_GT(info->money, money);
    // The label must name the sum really paid: if money goes from 100 to 150, it has to contain
    // "50".
    EXPECT_NE(smallest.find(std::to_string(info->money - money)), std::string::npos);
    Click(-1);  // back to the start
    EXPECT_EQ(panel->current_element, kGreeting);
    // The second demand in the same talk must bring the refusal and not a second payment.
    Click(kDemand);
    EXPECT_NE(panel->answer.find(Line(124)), std::string::npos) << "paid already: " << panel->answer;
    Click(kGoodbye);
    EXPECT_FALSE(panel->object().active_in_hierarchy());
}

TEST_F(ShippedDialogue, ASquadHeroWhoWantsToLeaveIsLetGo) {
    ClassGlobalMapUnit& army = info->global_unit[0];
    ClassGlobalTypeUnit hero;
    hero.clan = 1;
    hero.type = 0;
    hero.count = hero.count_alive = 1;
    army.unit.push_back(hero);
    // Counted after the hero has joined, so one less means that he alone is gone.
    const std::size_t groups = army.unit.size();
    w->OpenDialog(EnumDialog::ГеройОтряд, 1, hero, false);
    panel = w->script_dialog.get();
    ASSERT_NE(panel, nullptr);
    // This talk opens at node 1, not at the greeting node where a lord's talk begins.
    EXPECT_EQ(panel->current_element, 1);
    Click(213);
    EXPECT_EQ(army.unit.size(), groups - 1) << "the hero has left";
    Click(kGoodbye);
    EXPECT_FALSE(panel->object().active_in_hierarchy());
}

}  // namespace
