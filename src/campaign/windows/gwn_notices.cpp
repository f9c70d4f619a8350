// The campaign's small notices.
#include "campaign/windows/gwn_notices.h"

#include <string>

#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/window_kit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_tumbler.h"

// Runs the campaign's small notice windows. Their updates fetch manager, texts and data through
// the helpers of gwn_notice_base, do nothing when a required one is missing, and poll the Back
// button with BackPressed. The standing bars and the letter are rewritten on every update, while
// the report of a captured town is filled once by Activate and then only keeps its recruitment
// toggles current. Leaving differs by window: the bars go Back, the letter and the plain notice
// call ActivateWindow, and the town report goes on to the booty or saves.
ENGINE_COMPONENT(gwn_info);
ENGINE_COMPONENT(gwn_mail);
ENGINE_COMPONENT(gwn_self_lord);
ENGINE_COMPONENT(gwn_town_loss);

namespace {

constexpr int kTextBack = 2;  // menu_button
// Runs parallel to the values array in gwn_info::on_update: the fifth bar, lord_support, takes row
// 8 and not 4. Raising kBars without extending both arrays would fill the new places with zeros
// and still compile.
constexpr int kBarTexts[gwn_info::kBars] = {0, 1, 2, 3, 8};  // gwn_info
constexpr int kStandingMax = 1000;
constexpr int kTextCaptured = 17, kTextOwner = 97;  // gwn_other

template <class T>
const T* At(const std::vector<T>& v, int i) {
    // Gives null for a negative or too large index: with three entries, 2 finds the last one,
    // while 3 and -1 find nothing. Callers can therefore pass an unset clan or owner number
    // directly. The pointer leads into the vector and must not be kept across a change of it.
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

global_windows* gwn_notice_base::Manager(engine::Engine& e, engine::Handle<global_windows>& ref) {
    return window_kit::ManagerOf(ref, e);
}

sc_language* gwn_notice_base::Texts(engine::Engine& e, engine::Handle<sc_language>& ref) {
    return engine::Linked(e, ref, "Language");
}

sc_info* gwn_notice_base::Data(engine::Engine& e, engine::Handle<sc_info>& ref) {
    return engine::Linked(e, ref, "Info");
}

// Writes the caption as well as reading the press, so it has to run on every update for the button
// to follow the language. A missing button counts as not pressed.
bool gwn_notice_base::BackPressed(const engine::Handle<gui_button2>& b, sc_language& l) {
    gui_button2* button = b.get();
    if (!button) {
        return false;
    }
    button->text = l.GetText(l.menu_button, kTextBack);
    return window_kit::Take(b);
}

// ---- standing bars -----------------------------------------------------------------

void gwn_info::on_update() {
    global_windows* w = Manager(engine(), script_windows);
    sc_language* l = Texts(engine(), language);
    sc_info* info = Data(engine(), script_info);
    if (!w || !l || !info) {
        return;
    }
    const int values[kBars] = {info->fame, info->respect, info->throne, info->spirit, info->lord_support};
    for (int i = 0; i < kBars; ++i) {
        // Two separate tests: the scene may list fewer labels than kBars, and a listed handle may
        // lead to nothing.
        if (const auto* h = At(label, i); h && h->get()) {
            (*h)->text = l->GetText(l->gwn_info, kBarTexts[i]);
        }
        if (const auto* h = At(bar, i); h && h->get()) {
            gui_bar& b = **h;
            b.text = std::to_string(values[i]) + "/" + std::to_string(kStandingMax);
            // count_0 is the full length and count_1 the filled part, so a standing of 350 reads
            // "350/1000" and fills 35 percent. The value is passed on without clamping.
            b.count_0 = kStandingMax;
            b.count_1 = static_cast<float>(values[i]);
        }
    }
    if (BackPressed(button_back, *l)) {
        w->Back();
    }
}

// ---- the letter ----------------------------------------------------------------------

void gwn_mail::on_update() {
    global_windows* w = Manager(engine(), script_windows);
    sc_language* l = Texts(engine(), language);
    sc_info* info = Data(engine(), script_info);
    if (!w || !l || !info) {
        return;
    }
    // The letter's content lies in the manager: mail names the sending clan and the building, and
    // mail_index picks the row with the verb. They must be set before this window is shown.
    const ClassClan* sender = At(info->clan, w->mail.clan);
    sc_global_unit* building = w->mail.unit.get();
    const ClassGlobalMapUnit* town = building ? building->global_unit() : nullptr;
    if (gui_label* text = label.get()) {
        if (sender && town) {
            // The building's name takes the colour of the clan that holds it, or white when that
            // clan number is not in the list.
            const ClassClan* owner = At(info->clan, town->clan);
            const std::string unit = town->name_text + " (" + std::to_string(town->unit_count) + ")";
            const std::string verb = l->GetText(l->gwn_mail, w->mail_index);
            text->text = Functions::GetColorText(sender->name_text, sender->color) + " " + verb + " " +
                         Functions::GetColorText(unit, owner ? owner->color : engine::Color::white());
            // The shadow repeats the same words without the clan colours.
            text->text_shadow = sender->name_text + " " + verb + " " + unit;
        } else {
            // Without a known sender or building both strings are emptied, or the label would go
            // on showing the previous letter.
            text->text.clear();
            text->text_shadow.clear();
        }
    }
    // Stands outside the label block, so the window can be left even when there was no letter to
    // compose.
    if (BackPressed(button_back, *l)) {
        w->ActivateWindow(false, 0, true);
    }
}

void gwn_self_lord::on_update() {
    global_windows* w = Manager(engine(), script_windows);
    sc_language* l = Texts(engine(), language);
    if (w && l && BackPressed(button_back, *l)) {
        w->ActivateWindow(false, 0, true);
    }
}

// ---- the captured town ----------------------------------------------------------------

ClassGlobalMapUnit* gwn_town_loss::Town() {
    // Looked up anew on each call and not stored, so a building that has gone gives null instead
    // of a stale pointer.
    global_windows* w = Manager(engine(), script_windows);
    sc_global_unit* u = w ? w->global_town_loss.get() : nullptr;
    return u ? u->global_unit() : nullptr;
}

// Fills the report for the building in the manager's global_town_loss, which must be set
// beforehand. If anything needed is missing, the labels stay untouched and a line is logged.
void gwn_town_loss::Activate() {
    sc_language* l = Texts(engine(), language);
    sc_info* info = Data(engine(), script_info);
    global_windows* w = Manager(engine(), script_windows);
    const ClassGlobalMapUnit* t = Town();
    if (!l || !info || !w || !t) {
        engine::log("gwn_town_loss: no captured building to report");
        return;
    }
    if (gui_button2* back = button_back.get()) {
        back->text = l->GetText(l->menu_button, kTextBack);
    }
    if (gui_label* loss = lab_loss.get()) {
        loss->text = l->GetText(l->gwn_other, kTextCaptured) + " " + t->name_text;
    }
    if (gui_label* name = lab_name.get()) {
        name->text = t->name_text + "(" + std::to_string(t->unit_count) + ")";
    }
    if (gui_label* photo = lab_photo.get(); photo && !info->res_unit_photo.empty()) {
        ResourcesTextures& pictures = info->res_unit_photo[0];
        // The photo number is checked against the picture list before loading; a number outside it
        // leaves the label's texture as it was.
        if (t->photo >= 0 && static_cast<std::size_t>(t->photo) < pictures.path.size()) {
            if (engine::TextureAsset* p = pictures.LoadAsync(t->photo).get()) {
                photo->texture = p->texture();
            }
        }
    }
    if (gui_label* from = lab_clan.get()) {
        const ClassClan* c = At(info->clan, w->town_loss_clan);
        from->text = c ? c->name_text : std::string();
        from->color = c ? c->color : engine::Color::white();
    }
    if (gui_label* owner = lab_name_owner.get()) {
        owner->text.clear();
        // The owner number counts within the founding clan's list, not the present holder's, hence
        // old_clan. With old_clan 2 and owner 4 the lord is entry 4 of clan 2's first group; if
        // his index is 31, entry 31 of info->global_unit replaces him when it exists.
        const ClassClan* founder = At(info->clan, t->old_clan);
        const ClassGlobalMapUnit* lord = nullptr;
        if (t->owner >= 0 && founder && !founder->global_unit.empty()) {
            lord = At(founder->global_unit[0].global_unit, t->owner);
            // The clan's list holds the lord as authored; the map keeps him up to date.
            if (lord && At(info->global_unit, lord->index)) {
                lord = At(info->global_unit, lord->index);
            }
        }
        if (lord) {
            owner->text = l->GetText(l->gwn_other, kTextOwner) + " - " + lord->name_text + "(" +
                          std::to_string(lord->unit_count) + ")";
        }
    }
}

void gwn_town_loss::on_update() {
    global_windows* w = Manager(engine(), script_windows);
    sc_language* l = Texts(engine(), language);
    sc_info* info = Data(engine(), script_info);
    ClassGlobalMapUnit* t = Town();
    if (!w || !l || !info) {
        return;
    }
    if (BackPressed(button_back, *l)) {
        if (sc_global_unit* army = info->script_global_player.get()) {
            army->ActivateKing();
        }
        sc_global_game* game = engine::Linked(engine(), script_game, "GlobalGame");
        const sc_fight_info* fight = game ? game->script_fight.get() : nullptr;
        // With booty waiting, the booty window opens next and no save is started from here.
        // Otherwise the window goes back and the save follows 0.1 seconds later.
        if (fight && fight->booty.active) {
            w->OpenWindow(EnumGWN::booty, true);
        } else {
            w->Back();
            if (game) {
                game->VisualSave();
            }
            w->invoke("QuickSave", 0.1f);
        }
        // Toggles tapped in the same update as Back are not read.
        return;
    }
    for (std::size_t i = 0; i < tumb_recruit.size(); ++i) {
        gui_tumbler* toggle = tumb_recruit[i].get();
        if (!toggle) {
            continue;
        }
        toggle->text = l->GetText(l->gwn_town_loss_button, static_cast<int>(i));
        if (i < lab_recruit.size()) {
            if (gui_box* box = lab_recruit[i].get()) {
                box->text = l->GetText(l->gwn_town_loss, static_cast<int>(i));
            }
        }
        if (t && toggle->down_pressed) {
            // Writes straight into the building's own record, so the choice needs no confirmation.
            t->recruit = static_cast<int>(i);
        }
        // Cleared even when there is no building, so an old tap is not applied to one that appears
        // later.
        toggle->down_pressed = false;
    }
    // The toggles show the building's one policy, whichever was tapped.
    for (std::size_t i = 0; i < tumb_recruit.size() && t; ++i) {
        // Needs its own pass after all taps are read: with policy 0 and toggle 2 tapped, recruit
        // becomes 2, then toggle 0 is released and toggle 2 held down.
        if (gui_tumbler* toggle = tumb_recruit[i].get()) {
            toggle->pressed = t->recruit == static_cast<int>(i);
        }
    }
}
