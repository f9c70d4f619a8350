// The appearance editor on the shipped map: it opens from the player menu on the
// character's figure, steps every body slot with wrap-around, switches sex and colours,
// rebuilds the figure for the helmet toggle only, and its choices survive a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/soldier_looks.h"
#include "campaign/windows/gwn_camp.h"
#include "campaign/windows/gwn_player_face.h"
#include "engine/log.h"
#include "engine/render.h"
#include "shipped_map_world.h"
#include "support/log_count.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_tumbler.h"

namespace {

using Slot = gwn_player_face;

// Takes a snapshot of the first value of each body slot, with -1 for an empty slot: slots {4}, {}
// and {7} give 4, -1, 7. Comparing two snapshots shows a change in any slot and also in the number
// of slots.
std::vector<int> Firsts(const ClassGlobalUnit& u) {
    std::vector<int> v;
    for (const ClassInt& slot : u.body) {
        v.push_back(slot.value.empty() ? -1 : slot.value[0]);
    }
    return v;
}

using testing_support::LogCount;

}  // namespace

// Each test starts with the editor open and its figure on the stage. Body and SetBody work on the
// player's stored unit, not on the editor, so a test that changes a slot calls Activate when the
// editor must take up the new value before a button is pressed.
class PlayerFace : public ShippedMapWorld {
protected:
    gwn_player_face* editor = nullptr;
    sc_body_screen* stage = nullptr;

    void SetUp() override {
        ShippedMapWorld::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stage = w->body_screen.get();
        ASSERT_NE(stage, nullptr);
        // This comes last because Open makes fatal assertions of its own. If one fails, the test
        // framework skips the test body, so editor is not null when a body begins.
        Open();
    }
    // Opens the window, runs a frame and then fetches the script from the window table, which is
    // indexed by the number Gwn gives for the window. The closing check confirms that the editor
    // is the current window and was not merely created.
    void Open() {
        w->OpenWindow(EnumGWN::menu_player_face, true);
        e->step_frames(1, 1.0f / 60);
        engine::GameObject* o = w->window[static_cast<std::size_t>(Gwn(EnumGWN::menu_player_face))].window.get();
        editor = o ? o->get_component<gwn_player_face>() : nullptr;
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(w->window_num, Gwn(EnumGWN::menu_player_face));
    }
    ClassGlobalUnit& Player() { return info->player_unit(); }
    // Reads without checks: the slot must exist and hold at least one value. Firsts is the helper
    // that copes with empty slots.
    int Body(int slot) { return Player().body[static_cast<std::size_t>(slot)].value[0]; }
    // Replaces the slot's whole list with one value, and does not tell the editor or the stage.
    void SetBody(int slot, int v) { Player().body[static_cast<std::size_t>(slot)].value = {v}; }
    template <class B>
    void Press(const engine::Handle<B>& b) {
        ASSERT_TRUE(b);
        b->down_pressed = true;
        e->step_frames(1, 1.0f / 60);
    }
};

TEST_F(PlayerFace, OpensFromThePlayerMenuOnTheCharactersFigure) {
    // SetUp has already opened the editor, so it is closed first; otherwise the check after the
    // press could pass without the menu doing anything.
    w->Close();
    w->OpenWindow(EnumGWN::player, true);
    e->step_frames(1, 1.0f / 60);
    engine::GameObject* menu_o = w->window[static_cast<std::size_t>(w->window_num)].window.get();
    ASSERT_NE(menu_o, nullptr);
    gwn_open_window* menu = menu_o->get_component<gwn_open_window>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->button.size(), 5u);
    // The editor is the last of the menu's five buttons, so the size check above also guards this
    // index.
    Press(menu->button[4]);
    EXPECT_EQ(w->window_num, Gwn(EnumGWN::menu_player_face));
    EXPECT_TRUE(stage->object().active_self());
    EXPECT_TRUE(stage->unit) << "the figure stands on the stage";
    EXPECT_TRUE(stage->face) << "the character's head carries a face plate";
    EXPECT_EQ(editor->face_index, Body(Slot::kFace));
    EXPECT_EQ(editor->hair_color->objects.size(), info->color_player_hair.size());
    EXPECT_EQ(editor->hair_color->select_num, Body(Slot::kHairColour));
    // The pressed button shows the current sex, and man == 1 stands for a woman: with man at 1,
    // but_woman is pressed and but_man is not.
    EXPECT_EQ(editor->but_man->pressed, Player().man != 1);
    EXPECT_EQ(editor->but_woman->pressed, Player().man == 1);

    Press(editor->button_back);
    EXPECT_NE(w->window_num, Gwn(EnumGWN::menu_player_face));
    EXPECT_FALSE(stage->object().active_self()) << "the stage closes with the editor";
}

TEST_F(PlayerFace, StepsWrapAroundTheirCatalogues) {
    const int heads = static_cast<int>(info->player_heads.size());
    // Hair styles are kept per sex, with man as the index, so the wrap limit depends on the
    // character's current sex.
    const int hairs = static_cast<int>(info->res_hair_player[static_cast<std::size_t>(Player().man)].path.size());
    ASSERT_GT(heads, 1);
    ASSERT_GT(hairs, 1);
    struct Case {
        const char* name;
        int slot, from;
        // A pointer to member lets a table row name its button before any editor object is
        // involved; the loop applies it to the open editor.
        engine::Handle<gui_button2> gwn_player_face::*button;
        int to;
    };
    // Beards have a fixed range of 0 to 18, so 18 steps to 0 and 0 steps back to 18. Heads and
    // hair wrap at their catalogue sizes: with 5 heads, 4 steps to 0 and 0 steps back to 4.
    const Case cases[] = {
        {"beard past 18", Slot::kBeard, 18, &gwn_player_face::button_beard_right, 0},
        {"beard below 0", Slot::kBeard, 0, &gwn_player_face::button_beard_left, 18},
        {"beard forward", Slot::kBeard, 3, &gwn_player_face::button_beard_right, 4},
        {"last head", Slot::kHead, heads - 1, &gwn_player_face::button_head_right, 0},
        {"first head back", Slot::kHead, 0, &gwn_player_face::button_head_left, heads - 1},
        {"last hair", Slot::kHair, hairs - 1, &gwn_player_face::button_hair_right, 0},
        {"first hair back", Slot::kHair, 0, &gwn_player_face::button_hair_left, hairs - 1},
    };
    for (const Case& c : cases) {
        // The start value goes straight into the stored body with no Activate, so the step has to
        // begin from what is stored.
        SetBody(c.slot, c.from);
        std::vector<int> expected = Firsts(Player());
        // The expected body differs from the current one in this slot alone, so a step that also
        // disturbed another slot would fail.
        expected[static_cast<std::size_t>(c.slot)] = c.to;
        // Kept for its identity only and not followed after the press, since the figure it points
        // to is replaced.
        const engine::GameObject* before = stage->unit.get();
        Press(editor->*c.button);
        EXPECT_EQ(Firsts(Player()), expected) << c.name;
        EXPECT_NE(stage->unit.get(), before) << c.name << ": the figure is rebuilt";
    }
}

TEST_F(PlayerFace, TheSexSwitchChangesOnlyTheSex) {
    const std::vector<int> body = Firsts(Player());
    // Starting from a known sex makes the first press a real change, whatever the character was
    // set to.
    Player().man = 0;
    Press(editor->but_woman);
    EXPECT_EQ(Player().man, 1);
    EXPECT_TRUE(editor->but_woman->pressed);
    EXPECT_FALSE(editor->but_man->pressed);
    EXPECT_EQ(Firsts(Player()), body);
    Press(editor->but_man);
    EXPECT_EQ(Player().man, 0);
    EXPECT_TRUE(editor->but_man->pressed);
    EXPECT_FALSE(editor->but_woman->pressed);
    EXPECT_EQ(Firsts(Player()), body);
}

TEST_F(PlayerFace, AFaceChangeRepaintsTheFacePlateWithoutRebuilding) {
    const int faces = static_cast<int>(info->player_faces.size());
    ASSERT_GT(faces, 1);
    SetBody(Slot::kFace, faces - 1);
    // Makes the editor take up the last face, so that one step to the right wraps to 0.
    editor->Activate();
    // Taken after Activate, so the comparison below covers the press alone.
    const engine::GameObject* figure = stage->unit.get();
    Press(editor->button_face_right);
    EXPECT_EQ(Body(Slot::kFace), 0);
    EXPECT_EQ(editor->face_index, 0);
    EXPECT_EQ(stage->unit.get(), figure) << "not rebuilt";
    engine::GameObject* plate = stage->face->find_child("root")->child(0);
    const auto picture = soldier_looks::FacePicture(*info, Player().man, 0);
    ASSERT_TRUE(picture);
    // The plate must carry the texture of face 0 for the character's sex, which shows that the
    // change reached the stage and not just the stored number.
    EXPECT_EQ(soldier_looks::OwnMaterial(plate)->main_texture, picture->texture());

    // Without a face object (under a closed helmet) the stored face stays.
    stage->face = {};
    // The step goes back from 0 to the last face in the editor's index, while the stored slot
    // keeps 0. The two may therefore differ while there is no face object to paint.
    Press(editor->button_face_left);
    EXPECT_EQ(editor->face_index, faces - 1);
    EXPECT_EQ(Body(Slot::kFace), 0);
}

TEST_F(PlayerFace, TheHelmetToggleOnlyRebuildsThePreview) {
    const std::vector<int> body = Firsts(Player());
    const int man = Player().man;
    const engine::GameObject* figure = stage->unit.get();
    // Flipping the state directly is enough: the editor notices on its next frame that the toggle
    // has changed.
    editor->tum_helmet->pressed = !editor->tum_helmet->pressed;
    e->step_frames(1, 1.0f / 60);
    EXPECT_NE(stage->unit.get(), figure);
    EXPECT_EQ(Firsts(Player()), body);
    EXPECT_EQ(Player().man, man);
    // The new figure is remembered and two more frames are run with the toggle untouched; a
    // rebuild on each frame would replace it again.
    figure = stage->unit.get();
    e->step_frames(2, 1.0f / 60);
    EXPECT_EQ(stage->unit.get(), figure) << "rebuilt once per change";
}

TEST_F(PlayerFace, AColourCellColoursTheHairAndIsStored) {
    ASSERT_GE(info->color_player_hair.size(), 3u);
    SetBody(Slot::kHair, 2);  // a hair style that is drawn
    SetBody(Slot::kBeard, 1);
    // The hair set above must be on the stage before it can be coloured, which the next assertion
    // confirms.
    editor->Activate();
    ASSERT_TRUE(stage->hair);
    editor->hair_color->select_num = 2;
    // select_num says which cell and selected says that a choice is waiting. The editor clears the
    // flag once it has handled the choice, so one click is applied once.
    editor->hair_color->selected = true;
    e->step_frames(1, 1.0f / 60);
    EXPECT_EQ(Body(Slot::kHairColour), 2);
    EXPECT_FALSE(editor->hair_color->selected) << "the choice is consumed";
    const engine::Color c = info->color_player_hair[2];
    EXPECT_EQ(soldier_looks::OwnMaterial(stage->hair->child(0))->color, c);

    // A cell beyond the colour table is ignored, with one line.
    const int beard_colour = Body(Slot::kBeardColour);
    // The table's size is the first index beyond its end: with 8 colours the valid cells are 0 to
    // 7, and 8 must leave the stored colour alone.
    editor->beard_color->select_num = static_cast<int>(info->color_player_hair.size());
    editor->beard_color->selected = true;
    e->step_frames(1, 1.0f / 60);
    EXPECT_EQ(Body(Slot::kBeardColour), beard_colour);
    EXPECT_EQ(LogCount("is not in the colour table"), 1);
}

TEST_F(PlayerFace, ShortBodiesGrowAndEmptyCataloguesStepNothing) {
    // Cuts the body down to two slots, as an incomplete record would have. Activate has to fill it
    // up before any slot beyond the second is used.
    Player().body.resize(2);
    editor->Activate();
    EXPECT_EQ(Player().body.size(), 6u);
    EXPECT_EQ(LogCount("grown to six"), 1);

    SetBody(Slot::kHead, 0);
    SetBody(Slot::kHair, 1);
    info->player_heads.clear();
    info->res_hair_player.clear();
    info->player_faces.clear();
    const std::vector<int> body = Firsts(Player());
    // With an empty catalogue there is no valid index to wrap to, so each of these presses must
    // leave the body as it is and log its own line once.
    Press(editor->button_head_right);
    Press(editor->button_hair_left);
    Press(editor->button_face_right);
    EXPECT_EQ(Firsts(Player()), body);
    EXPECT_EQ(LogCount("no heads to choose from"), 1);
    EXPECT_EQ(LogCount("no hair styles to choose from"), 1);
    EXPECT_EQ(LogCount("no faces to choose from"), 1);
}

TEST_F(PlayerFace, TheChoicesSurviveASaveAndALoad) {
    SetBody(Slot::kBeard, 17);
    // Steps from 17 to 18, the highest beard, so the saved value is one the editor itself
    // produced.
    Press(editor->button_beard_right);
    Press(editor->button_head_right);
    Press(editor->but_woman);
    const std::vector<int> body = Firsts(Player());
    ASSERT_TRUE(info->Save());
    // The path is copied out now because the engine that supplies it is destroyed on the next
    // line.
    const std::filesystem::path data = e->data().root();
    // The old engine goes before a new one opens the same data folder. From here on w, editor,
    // stage and the old info point to destroyed objects, so info is looked up again below and the
    // others are not used.
    e.reset();
    e = testing_support::ShippedMapEngine(data, 6);
    ASSERT_TRUE(e->load_scene("GlobalMap_2"));
    e->step_frames(2, 1.0f / 60);
    info = e->find("Info")->get_component<sc_info>();
    ASSERT_TRUE(info->world_loaded);
    // The snapshot is a plain vector of numbers, so it outlives the first engine and can be
    // compared with the loaded character.
    EXPECT_EQ(Firsts(info->player_unit()), body);
    EXPECT_EQ(info->player_unit().man, 1);
    EXPECT_EQ(body[Slot::kBeard], 18);
}
