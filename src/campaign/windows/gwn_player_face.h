// The appearance editor: the player's sex, head, hair, beard, face and the hair and
// beard colours, shown on the preview stage and written at once into the body
// slots of the player's soldier type, which the campaign saves.
#pragma once

#include "campaign/windows/global_windows.h"
#include "engine/assets.h"
#include "engine/handle.h"
#include "engine/scene.h"

class gui_button2;
class gui_button_active;
class gui_inventory_simple1;
class gui_tumbler;
class sc_body_screen;
class sc_info;
class sc_language;
class ClassGlobalUnit;

class gwn_player_face : public gwn_activate {
public:
    enum Slot : int { kHead = 0, kHair = 1, kBeard = 2, kFace = 3, kHairColour = 4, kBeardColour = 5, kSlots = 6 };
    static constexpr int kBeards = 19;  // 0 (none) to 18

    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_button2> button_head_left, button_head_right;
    engine::Handle<gui_button2> button_hair_left, button_hair_right;
    engine::Handle<gui_button2> button_beard_left, button_beard_right;
    engine::Handle<gui_button2> button_face_left, button_face_right;
    engine::Handle<gui_tumbler> tum_helmet;
    engine::Handle<gui_button_active> but_man, but_woman;
    engine::Handle<gui_inventory_simple1> hair_color, beard_color;
    engine::Texture color_texture;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_body_screen> body_screen;
    int face_index = 0;

    int rank() const override { return 25; }
    void Activate() override;
    void CreatePersonage();
    void NextHead(bool next);
    void NextHair(bool next);
    void NextBeard(bool next);
    void NextFace(bool next);
    void on_update() override;

    /// The soldier type being edited: the player's own in the clan list, never a
    /// copy; its body grown to six slots. Null without campaign data.
    ClassGlobalUnit* PlayerUnit();
    /// Writes `value` as the current value (position 0) of body slot `slot`, growing
    /// the body to six slots first.
    static void SetBody(ClassGlobalUnit& u, int slot, int value);

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("button_head_left", button_head_left)("button_head_right", button_head_right);
        v("button_hair_left", button_hair_left)("button_hair_right", button_hair_right);
        v("button_beard_left", button_beard_left)("button_beard_right", button_beard_right);
        v("button_face_left", button_face_left)("button_face_right", button_face_right);
        v("tum_helmet", tum_helmet)("but_man", but_man)("but_woman", but_woman)("hair_color", hair_color);
        v("beard_color", beard_color)("color_texture", color_texture)("script_windows", script_windows);
        v("language", language)("script_info", script_info)("body_screen", body_screen)("face_index", face_index);
    }

private:
    bool helmet_shown_ = false;  // the toggle's state the preview was last built with

    global_windows* Windows();
    sc_info* Info();
    sc_body_screen* Stage();
    void FillColours(gui_inventory_simple1* picker, int chosen);
    void ShowSex(int man);
    /// Steps slot `slot` by one with wrap-around over `count` values; false (and one
    /// line) when there is nothing to step through.
    bool Step(int slot, int count, bool next, const char* what);
    void PickColour(gui_inventory_simple1* picker, int slot);
};
