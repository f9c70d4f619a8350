// The campaign's small notices: the standing bars, the letter about an attacked
// building, the report of a captured town with its recruitment policy, and a plain
// notice whose text is scene data.
#pragma once

#include <vector>

#include "campaign/windows/global_windows.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

// Declares the notice windows and the helper base they share. The base holds no state: its static
// functions work on handles that each window owns, so every window can be wired separately in the
// scene. Three windows do all their work in on_update, while the town report also has an Activate
// that must run first to fill its labels. Each window lists its members in fields under the names
// used in scene data.
class gui_bar;
class gui_box;
class gui_button2;
class gui_label;
class gui_tumbler;
class sc_global_game;
class sc_info;
class sc_language;

/// Shared by the notices: the manager and texts they find when scene data gives none.
class gwn_notice_base {
protected:
    // The handle is passed by reference because each window keeps its own; the result may be null
    // and has to be tested.
    static global_windows* Manager(engine::Engine& e, engine::Handle<global_windows>& ref);
    static sc_language* Texts(engine::Engine& e, engine::Handle<sc_language>& ref);
    static sc_info* Data(engine::Engine& e, engine::Handle<sc_info>& ref);
    /// Captions the Back button; true once when it was pressed.
    static bool BackPressed(const engine::Handle<gui_button2>& b, sc_language& l);
};

// The helper base is inherited privately, the default for a class, so its functions stay out of
// the window's public interface.
class gwn_info : public engine::Component, gwn_notice_base {
public:
    // Size of the value and text tables in on_update; both must grow with it.
    static constexpr int kBars = 5;
    engine::Handle<gui_button2> button_back;
    // Entry i belongs with entry i of bar; either list may be shorter than kBars.
    std::vector<engine::Handle<gui_label>> label;
    std::vector<engine::Handle<gui_bar>> bar;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;

    void on_update() override;

    // The quoted names tie the members to scene data, so renaming one there breaks the link with
    // existing scenes.
    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("label", label)("bar", bar)("script_windows", script_windows);
        v("language", language)("script_info", script_info);
    }
};

// Composes its sentence from the manager's mail record and keeps no copy of it.
class gwn_mail : public engine::Component, gwn_notice_base {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> label;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("label", label)("script_windows", script_windows)("script_info",
                                                                                        script_info);
        v("language", language);
    }
};

// Sets nothing but the Back caption; the message itself is left as the scene has it.
class gwn_self_lord : public engine::Component, gwn_notice_base {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("script_windows", script_windows)("script_info", script_info);
        v("language", language);
    }
};

// Derives from gwn_activate because its report is filled on opening and not on every update.
class gwn_town_loss : public gwn_activate, gwn_notice_base {
public:
    engine::Handle<gui_button2> button_back;
    engine::Handle<gui_label> lab_loss, lab_name, lab_photo, lab_clan, lab_name_owner;
    std::vector<engine::Handle<gui_tumbler>> tumb_recruit;  // by recruitment policy
    // Entry i is the description beside toggle i; a shorter list just leaves the later toggles
    // without one.
    std::vector<engine::Handle<gui_box>> lab_recruit;
    engine::Handle<global_windows> script_windows;
    engine::Handle<sc_global_game> script_game;
    engine::Handle<sc_info> script_info;
    engine::Handle<sc_language> language;

    int rank() const override { return 37; }
    void Activate() override;
    // Works without a building too: captions and Back still run, only the policy is left alone.
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("button_back", button_back)("lab_loss", lab_loss)("lab_name", lab_name)("lab_photo", lab_photo);
        v("lab_clan", lab_clan)("lab_name_owner", lab_name_owner)("tumb_recruit", tumb_recruit);
        v("lab_recruit", lab_recruit)("script_windows", script_windows)("script_game", script_game);
        v("script_info", script_info)("language", language);
    }

private:
    // The captured building's record, or null when the manager or the building is missing.
    ClassGlobalMapUnit* Town();
};
