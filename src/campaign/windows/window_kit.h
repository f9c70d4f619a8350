// What the campaign map's plain window scripts share: acting on a press once,
// captions, finding the map's manager and data from a window made from a template,
// the player's clan, relations looked up without trusting indices from scene data
// or saves, and developer log lines said once per window.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/window_widgets.h"

namespace window_kit {

// Windows made from a template cannot name the scene's objects; there is one
// manager per map, and it holds the language and the campaign data.
inline global_windows* ManagerOf(engine::Handle<global_windows>& ref, engine::Engine& e) {
    if (!ref) {
        ref = engine::handle_of(e.find_object_of_type<global_windows>());
    }
    return ref.get();
}

inline sc_language* LanguageOf(const engine::Handle<sc_language>& own, global_windows* w) {
    if (sc_language* l = own.get()) {
        return l;
    }
    return w ? w->language.get() : nullptr;
}

inline sc_info* InfoOf(const engine::Handle<sc_info>& own, global_windows* w) {
    if (sc_info* i = own.get()) {
        return i;
    }
    return w ? w->script_info.get() : nullptr;
}

inline sc_global_game* GameOf(const engine::Handle<sc_global_game>& own, global_windows* w) {
    if (sc_global_game* g = own.get()) {
        return g;
    }
    return w ? w->script_game.get() : nullptr;
}

/// The preview stage of a window script: its own, else the map's. Templates cannot
/// name scene objects, so a window made from one finds the stage through the manager.
inline sc_body_screen* StageOf(const engine::Handle<sc_body_screen>& own, global_windows* w) {
    if (sc_body_screen* s = own.get()) {
        return s;
    }
    return w ? w->body_screen.get() : nullptr;
}

/// What a window script works with: the manager, the language, the campaign data and
/// the controller, each from the script's own reference where it has one, else the
/// manager's. Any of them may be none.
struct Context {
    global_windows* w = nullptr;
    sc_language* l = nullptr;
    sc_info* info = nullptr;
    sc_global_game* game = nullptr;
};

/// The context of a window without language or data of its own: the manager's serve.
inline Context FromManager(engine::Handle<global_windows>& ref, engine::Engine& e) {
    Context c;
    c.w = ManagerOf(ref, e);
    c.l = c.w ? c.w->language.get() : nullptr;
    c.info = c.w ? c.w->script_info.get() : nullptr;
    c.game = c.w ? c.w->script_game.get() : nullptr;
    return c;
}

template <class Script>
Context Find(Script& s) {
    Context c;
    c.w = ManagerOf(s.script_windows, s.engine());
    c.l = LanguageOf(s.language, c.w);
    if constexpr (requires { s.script_info; }) {
        c.info = InfoOf(s.script_info, c.w);
    } else {
        c.info = c.w ? c.w->script_info.get() : nullptr;
    }
    if constexpr (requires { s.script_game; }) {
        c.game = GameOf(s.script_game, c.w);
    } else {
        c.game = c.w ? c.w->script_game.get() : nullptr;
    }
    return c;
}

/// The record of the player's map army: the controller's, else the first map unit.
inline ClassGlobalMapUnit* PlayerArmy(sc_info& info, sc_global_game* game) {
    if (sc_global_unit* army = game ? game->script_unit.get() : nullptr) {
        if (ClassGlobalMapUnit* r = map_lookups::At(info.global_unit, army->index)) {
            return r;
        }
    }
    return map_lookups::At(info.global_unit, 0);
}

/// The movement of the player's army object, through the script's own controller
/// reference or the manager's; none without one.
inline sc_global_move* PlayerMove(engine::Handle<sc_global_player>& own, global_windows* w) {
    if (!own && w) {
        own = w->script_player;
    }
    sc_global_player* player = own.get();
    engine::GameObject* army = player ? player->player.get() : nullptr;
    return army ? army->get_component<sc_global_move>() : nullptr;
}

/// The clan of the player's map army.
inline int PlayerClan(sc_info& info, sc_global_game* game) {
    const ClassGlobalMapUnit* army = PlayerArmy(info, game);
    return army ? army->clan : 0;
}

/// The relation of clans a and b, or none when either index or the table entry is missing.
inline ClassClanRespect* Relation(sc_info& info, int a, int b) {
    ClassClan* c = map_lookups::At(info.clan, a);
    const int* entry = c ? map_lookups::At(c->respect_clan, b) : nullptr;
    return entry ? map_lookups::At(info.current_mod.clan_respect, *entry) : nullptr;
}

inline bool HasState(sc_info& info, int a, int b, EnumClanRespectType state) {
    const ClassClanRespect* r = Relation(info, a, b);
    return r && r->state == state;
}

/// No change of a relation moves it further than across its range of -100 to 100,
/// however far a rate or payment read from outside lies beyond its own.
inline constexpr int kRespectSpan = 200;

/// An amount worked out in 64 bits, brought into an integer range.
inline int Clamped(std::int64_t v, std::int64_t lo = std::numeric_limits<int>::min(),
                   std::int64_t hi = std::numeric_limits<int>::max()) {
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

/// Developer log lines said once each, so a bad index read every frame is reported once.
class Once {
public:
    void Log(const std::string& line) {
        if (said_.insert(line).second) {
            engine::log(line);
        }
    }

private:
    std::set<std::string> said_;
};

/// The window script `T` of table entry `n`, creating the window (hidden) when it
/// has not been made yet, so that an opener can set its flags before opening it.
/// None when the entry has neither object nor loadable template, or lacks `T`.
template <class T>
T* Script(global_windows& w, EnumGWN n) {
    const int num = Gwn(n);
    if (w.window.size() < static_cast<std::size_t>(kGwnCount)) {
        w.window.resize(static_cast<std::size_t>(kGwnCount));
    }
    ClassGWSit& entry = w.window[static_cast<std::size_t>(num)];
    if (!entry.window && entry.window_ui.Has()) {
        if (engine::GameObject* made = w.CreateWindow(entry.window_ui, false)) {
            made->set_active(false);
            entry.window = made->handle();
        }
    }
    engine::GameObject* o = entry.window.get();
    T* script = o ? o->get_component<T>() : nullptr;
    if (!script) {
        engine::log("global_windows: window " + std::to_string(num) + " has no script for its opener");
    }
    return script;
}

}  // namespace window_kit
