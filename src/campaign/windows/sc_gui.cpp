// The older map HUD's root: the picked inventory item and the preview rebuild.
#include "campaign/windows/sc_gui.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/sc_gui_panels.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "engine/gui.h"
#include "engine/platform_services.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "menu/loading_component.h"

ENGINE_COMPONENT(sc_gui);

// The search by object name runs while the handle is empty, and a stage found once is kept for
// later calls. The result may be null, so callers have to test it; a failed search is tried again
// on the next call.
sc_body_screen* sc_gui::Stage() {
    if (!script_body_screen) {
        if (engine::GameObject* o = engine().find_any("BodyScreen").get()) {
            script_body_screen = engine::handle_of(o->get_component<sc_body_screen>());
        }
    }
    return script_body_screen.get();
}

// The inventory index has no effect here: the soldier is rebuilt whole from `_unit`, so the caller
// must have put the changed equipment into it before calling.
void sc_gui::UpdateInventory(int /*_inventory*/, const ClassGlobalUnit& _unit) {
    sc_body_screen* stage = Stage();
    if (!stage) {
        // Each further change would hit the same missing stage, so the flag limits the message to
        // one per component.
        if (!stage_logged_) {
            engine::log("sc_gui: no preview stage \"BodyScreen\"; the changed soldier is not shown");
            stage_logged_ = true;
        }
        return;
    }
    stage->CreateUnit(_unit, false, false, false, true, false, true, true, 0);
}

sc_global_game* sc_gui::Game() {
    if (!script_game) {
        if (engine::GameObject* o = engine().find("GlobalGame").get()) {
            script_game = engine::handle_of(o->get_component<sc_global_game>());
        }
    }
    return script_game.get();
}

// This sets a plain flag and keeps no count of open panels. The last call wins, so closing one
// panel resumes the campaign even while another is still up.
void sc_gui::Pause(bool _pause) {
    if (sc_global_game* g = Game()) {
        g->pause = _pause;
    }
}

// The object is switched before `Active()` runs, and `Active()` runs on hiding as well. A known
// panel number reaches `Pause` even when its handle is empty; an unknown number returns first and
// leaves the pause flag as it was.
void sc_gui::ActivateMenu(bool _active, int _menu) {
    switch (_menu) {
        case 1:
            if (sc_gui_fight* f = menu_fight.get()) {
                f->object().set_active(_active);
                f->Active();
            }
            break;
        case 2:
            if (sc_gui_menuinfo* m = menu_info.get()) {
                m->object().set_active(_active);
                m->Active();
            }
            break;
        case 3:
            if (engine::GameObject* o = menu_siege.get()) {
                o->set_active(_active);
            }
            break;
        default:
            return;
    }
    Pause(_active);
}

void sc_gui::ActivateIcon(bool _active) {
    if (engine::GameObject* o = icon.get()) {
        o->set_active(_active);
        if (sc_gui_icon* i = o->get_component<sc_gui_icon>()) {
            i->activate = true;
        }
    }
}

void sc_gui::SetUnit(sc_global_unit* _unit1, sc_global_unit* _unit2) {
    script_unit1 = engine::handle_of(_unit1);
    script_unit2 = engine::handle_of(_unit2);
}

void sc_gui::SetUnits(std::vector<engine::Handle<sc_global_unit>> _units1,
                      std::vector<engine::Handle<sc_global_unit>> _units2) {
    units1 = std::move(_units1);
    units2 = std::move(_units2);
}

// The first argument is not read: any call leaves an item marked as picked, and the index is
// stored without a range check.
void sc_gui::SelectInventory(bool, int _inventory) {
    inventory_select_num = _inventory;
    inventory_select = true;
}

// Map objects that are gone or have no record add nothing. Handles to armies of 30 and 12 with a
// dead one between them give 42.
int sc_gui::SideCount(const std::vector<engine::Handle<sc_global_unit>>& side) {
    int total = 0;
    for (const auto& h : side) {
        if (sc_global_unit* u = h.get(); u && u->global_unit()) {
            total += u->global_unit()->unit_count;
        }
    }
    return total;
}

void sc_gui::LoadLevel(int) {
    // The loading screen knows levels -1 (the menu) to 9; the meeting's level is the
    // map manager's.
    const global_windows* w = engine().find_object_of_type<global_windows>();
    const int level = w ? w->level : -100;
    // The scene table starts with level -1, which puts level n at entry n + 1. With 11 scenes the
    // last level is 11 - 2 = 9.
    const int first = -1, last = static_cast<int>(LoadingComponent::kLevelScenes.size()) - 2;
    if (level < first || level > last) {
        engine::log("sc_gui: no battle level " + std::to_string(level) + " for the loading screen; the map stays");
        return;
    }
    Functions::LoadLevel(engine(), level);
}

// A stage object named by scene data is tried before the search by name in `Stage()`, which then
// finds the handle filled.
void sc_gui::on_start() {
    if (engine::GameObject* o = script_body_ob.get()) {
        if (!script_body_screen) {
            script_body_screen = engine::handle_of(o->get_component<sc_body_screen>());
        }
    }
    // Called for its side effect of filling `script_game`; the result is not needed yet.
    Game();
    if (engine::GameObject* o = unit.get()) {
        script_unit = engine::handle_of(o->get_component<sc_global_unit>());
    }
}

void sc_gui::on_update() {
    // Recomputed each frame so that text follows a resized window. At 1920 x 1080 the integer
    // division gives 3000 / 70 = 42.
    const int size = (engine::screen_width() + engine::screen_height()) / 70;
    gui_style_0.font_size = size;
    gui_style_1.font_size = size;
}

// The army on `unit` is kept in `script_unit` once found. The fallback is deliberately read afresh
// from the campaign on each call and not stored, so an army created or replaced later is picked
// up.
sc_global_unit* sc_gui::Army() {
    if (!script_unit) {
        if (engine::GameObject* o = unit.get()) {
            script_unit = engine::handle_of(o->get_component<sc_global_unit>());
        }
    }
    if (sc_global_unit* army = script_unit.get()) {
        return army;
    }
    // The player's army is made at run time, so scene data cannot name it.
    sc_global_game* g = Game();
    return g ? g->script_unit.get() : nullptr;
}

// Negative indices and those past the end give null. The result points into the army's own list,
// so it must not be held across a change to that list.
const ClassGlobalTypeUnit* sc_gui::Group(int group) {
    sc_global_unit* army = Army();
    const ClassGlobalMapUnit* m = army ? army->global_unit() : nullptr;
    if (!m || group < 0 || static_cast<std::size_t>(group) >= m->unit.size()) {
        return nullptr;
    }
    return &m->unit[static_cast<std::size_t>(group)];
}

// The result is the address of the record `GetClanUnit` refers to, not a copy. Panels that keep
// the type between frames copy it.
const ClassGlobalUnit* sc_gui::GroupType(int group) {
    const ClassGlobalTypeUnit* g = Group(group);
    if (!script_info) {
        if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    sc_info* info = script_info.get();
    return g && info ? &info->GetClanUnit(*g) : nullptr;
}

// The two flags choose which panels are touched, but the preview stage and the pause follow
// `_activate` whatever they are. Each panel's object is switched first, then the panel passes the
// state on to its own grids.
void sc_gui::Activate(bool _activate, bool _unit, bool, bool _inventory, bool) {
    if (_unit) {
        if (engine::GameObject* o = menu_unit.get()) {
            o->set_active(_activate);
            if (sc_gui_units* u = o->get_component<sc_gui_units>()) {
                u->Activate(_activate);
            }
        }
    }
    if (_inventory) {
        if (engine::GameObject* o = menu_inventory.get()) {
            o->set_active(_activate);
            if (sc_gui_inventory* i = o->get_component<sc_gui_inventory>()) {
                i->Activate(_activate);
            }
        }
    }
    if (sc_body_screen* stage = Stage()) {
        stage->object().set_active(_activate);
        // Opening previews group 0, whatever `unit_select` holds. Closing skips the rebuild, as
        // does an army with no groups.
        if (const ClassGlobalUnit* type = _activate ? GroupType(0) : nullptr) {
            stage->CreateUnit(*type, false, false, false, true, false, true, true, 0);
        }
    }
    Pause(_activate);
}

// At a screen height of 1080, y = 100 from the bottom becomes 980 from the top, which is the top
// edge of the label and not its baseline.
void sc_gui::DrawText(engine::Vec2 _position, const std::string& _text, int _style) {
    DrawText2({_position.x, static_cast<float>(engine::screen_height()) - _position.y}, _text, _style);
}

void sc_gui::DrawText2(engine::Vec2 _position, const std::string& _text, int _style) {
    engine::Gui& gui = engine().service<engine::Gui>();
    // Works on a copy, because the text colour is changed twice below and the stored styles must
    // keep theirs. A style number other than 1 falls back to `gui_style_0`.
    engine::GuiStyle style = _style == 1 ? gui_style_1 : gui_style_0;
    style.normal.text_color = engine::Color::black();
    gui.label({_position.x, _position.y, 200, 200}, _text, &style);
    style.normal.text_color = engine::Color::white();
    gui.label({_position.x + 4, _position.y + 4, 200, 200}, _text, &style);
}
