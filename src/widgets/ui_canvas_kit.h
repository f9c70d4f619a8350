// Small canvas components without list logic: a button flag, the back-button
// scaler, the avatar cell, the skill row and panel, and the layout adjusters.
#pragma once

#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "engine/time.h"

// Declares independent components that sit on canvas objects and work through handles set from
// outside. Some react to a press, some adjust a rectangle, and some merely hold handles for other
// code to fill. Each offers its members to a visitor through fields, and those with a press or
// reset action also register it by name through methods, so it can be reached without knowing the
// class. The layout parts differ in timing: start, enabling or every frame.
class ui_button : public engine::Component {
public:
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Text> text;
    engine::Handle<engine::GameObject> rect_select;
    // Pressed sets this and nothing in the class clears it, so the reader of the flag has to reset
    // it before the next press can be noticed.
    bool pressed = false;

    void Pressed();

    template <class V>
    void fields(V& v) {
        // The visitor sees a member under the string given here; a new member that is not added to
        // this chain stays unknown to it.
        v("image", image)("text", text)("rect_select", rect_select)("pressed", pressed);
    }
    static void methods(engine::Methods<ui_button>& m) { m.add("Pressed", &ui_button::Pressed); }
};

/// Scales a canvas back button by the player's size step once it is shown.
class ui_button_back : public engine::Component {
public:
    void on_enable() override;

    template <class V>
    void fields(V&) {}

private:
    // A routine rather than a plain method because it waits before scaling, so the button keeps
    // its old scale for a moment after enabling.
    engine::Routine ApplyScale();
};

// One avatar cell. A press reports the cell's index to the window, which decides what the choice
// means; the button, images and text are held for other code and not written by this class.
class ui_avatar_element : public engine::Component {
public:
    engine::Handle<engine::Component> script_profile;  // the profile window
    // Handed over unchanged as the one argument of SelectAvatar, so cells that share a number
    // cannot be told apart by the window.
    int index = 0;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> avatar;
    engine::Handle<engine::Image> apply;
    engine::Handle<engine::Text> text;

    void PressButton();

    template <class V>
    void fields(V& v) {
        v("script_profile", script_profile)("index", index)("button", button)("avatar", avatar)("apply",
                                                                                                apply);
        v("text", text);
    }
    static void methods(engine::Methods<ui_avatar_element>& m) {
        m.add("PressButton", &ui_avatar_element::PressButton);
    }
};

// One skill row. It holds texts and bars for its user to fill, and its single action turns the
// plus button into an event, so the row needs no knowledge of what raising a skill involves.
class ui_skill : public engine::Component {
public:
    engine::Handle<engine::Text> text_name, text_score, text_bar_score, text_bar_experience;
    engine::Handle<engine::RectTransform> bar_score, bar_experience;
    engine::Handle<engine::Button> but_plus;
    // Invoked without arguments: a listener learns that a plus was pressed, but not from the event
    // which row it was.
    engine::CanvasEvent event_button_plus;

    void PressButtonPlus();

    template <class V>
    void fields(V& v) {
        v("text_name", text_name)("text_score", text_score)("text_bar_score", text_bar_score);
        v("text_bar_experience", text_bar_experience)("bar_score", bar_score)("bar_experience",
                                                                              bar_experience);
        v("but_plus", but_plus)("event_button_plus", event_button_plus);
    }
    static void methods(engine::Methods<ui_skill>& m) {
        m.add("PressButtonPlus", &ui_skill::PressButtonPlus);
    }
};

// Plain holder of four texts with no behaviour; whoever shows a skill writes into them.
class ui_skill_info : public engine::Component {
public:
    engine::Handle<engine::Text> text_name, text_info, text_type, text_experience;

    template <class V>
    void fields(V& v) {
        v("text_name", text_name)("text_info", text_info)("text_type", text_type)("text_experience",
                                                                                  text_experience);
    }
};

/// Copies the target's size onto its own rectangle every frame.
class ui_copy_params : public engine::Component {
public:
    engine::Handle<engine::RectTransform> current, target;
    // The axes are switched separately, and with both flags at their default of false the
    // component changes nothing.
    bool sizeDeltaX = false;
    bool sizeDeltaY = false;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("current", current)("target", target)("sizeDeltaX", sizeDeltaX)("sizeDeltaY", sizeDeltaY);
    }
};

/// Once before the first frame: copies its own size onto the target.
class ui_copy_params_start : public engine::Component {
public:
    // The roles are the reverse of those in ui_copy_params: current is read and target is written.
    engine::Handle<engine::RectTransform> current, target;
    bool sizeDeltaX = false;
    bool sizeDeltaY = false;

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("current", current)("target", target)("sizeDeltaX", sizeDeltaX)("sizeDeltaY", sizeDeltaY);
    }
};

/// Starts the edited rectangle where the target's width ends.
class ui_edit : public engine::Component {
public:
    engine::Handle<engine::RectTransform> target, edit;
    // Acts as the on switch of the whole component: while false, on_update returns before touching
    // the edited rectangle.
    bool size_to_posX = false;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("target", target)("edit", edit)("size_to_posX", size_to_posX);
    }
};

/// Keeps its width a fraction of the screen height.
class ui_element : public engine::Component {
public:
    // Width per unit of screen height: 0.25 on a screen 1080 high gives 270, and the screen's
    // width plays no part.
    float scale = 1;
    // May be left empty, since on_start then looks for a rectangle on the same object; if there is
    // none, on_update does nothing.
    engine::Handle<engine::RectTransform> rect_transform;

    void on_start() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("scale", scale)("rect_transform", rect_transform);
    }
};

class ui_scroll_content : public engine::Component {
public:
    void ResetScroll();

    template <class V>
    void fields(V&) {}
    static void methods(engine::Methods<ui_scroll_content>& m) {
        m.add("ResetScroll", &ui_scroll_content::ResetScroll);
    }
};
