// Base of the popup windows that need the campaign data: the manager that opens
// one hands it the localisation, campaign data and profile components and itself
// in one call, and the window fills itself in its own Activate().
#pragma once

#include "engine/handle.h"
#include "engine/scene.h"

class global_windows;
class sc_info;
class sc_info_simple;
class sc_language;
class sc_windows;
class windows;

class sc_window : public engine::Component {
public:
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;  // none when the main menu opened the window
    engine::Handle<sc_info_simple> script_info_simple;
    engine::Handle<sc_windows> parent_windows;
    engine::Handle<windows> script_windows;                // set when the battle manager opened it
    engine::Handle<global_windows> script_global_windows;  // set when the campaign manager opened it

    /// Called by a manager opening the window: takes the references, localises the
    /// window's canvas texts, frees a locked pointer, then runs Activate().
    /// A window overriding Activate() hides this overload; managers call it through
    /// their sc_window pointer.
    void Activate(sc_language* lang, sc_info* info, sc_info_simple* info_simple, sc_windows* manager);
    /// The window's own filling step, run at every opening; empty here.
    virtual void Activate() {}

    template <class V>
    void fields(V& v) {
        v("language", language)("script_info", script_info)("script_info_simple", script_info_simple);
        v("parent_windows", parent_windows)("script_windows", script_windows);
        v("script_global_windows", script_global_windows);
    }
};
