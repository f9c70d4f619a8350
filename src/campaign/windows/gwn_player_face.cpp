// The appearance editor.
#include "campaign/windows/gwn_player_face.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "battle/soldier/soldier_looks.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_button_variants.h"
#include "widgets/gui_inventory_grids.h"
#include "widgets/gui_tumbler.h"

// Edits the look of the player's soldier and shows it on the body stage. Activate opens the stage,
// builds the figure and loads the colour pickers; on_update then turns button presses into steps
// through heads, hair, beards and faces. Choices are written straight into the player's unit, so
// there is no cancel: Back only leaves. Head, hair, beard, sex and helmet changes rebuild the
// figure through CreatePersonage, while face and colour changes only alter materials on the
// existing one.
ENGINE_COMPONENT(gwn_player_face);

namespace {

constexpr int kStageLayout = 3, kStageCamera = 4, kStageInterior = 2;
constexpr int kTextBack = 2;               // menu_button
constexpr int kTextMan = 40, kTextWoman = 41;  // gwn_other
constexpr int kTextHelmet = 0;             // object_name

// The slot must exist, which PlayerUnit ensures by growing the body list before handing out the
// unit. A slot with no value yet reads as 0, the first choice.
int Value(const ClassGlobalUnit& u, int slot) {
    const std::vector<int>& v = u.body[static_cast<std::size_t>(slot)].value;
    return v.empty() ? 0 : v[0];
}

// The outer list is indexed by the unit's man value. One that has no entry gives 0, which Step
// treats as nothing to choose from.
int KindCount(const std::vector<ResourcesTransforms>& kinds, int man) {
    return man >= 0 && static_cast<std::size_t>(man) < kinds.size()
               ? static_cast<int>(kinds[static_cast<std::size_t>(man)].path.size())
               : 0;
}

}  // namespace

// Grows the body to kSlots if needed and replaces only the first value of the slot; further values
// in it are kept.
void gwn_player_face::SetBody(ClassGlobalUnit& u, int slot, int value) {
    if (u.body.size() < static_cast<std::size_t>(kSlots)) {
        u.body.resize(kSlots);
    }
    std::vector<int>& v = u.body[static_cast<std::size_t>(slot)].value;
    if (v.empty()) {
        v.push_back(value);
    } else {
        v[0] = value;
    }
}

global_windows* gwn_player_face::Windows() {
    return window_kit::ManagerOf(script_windows, engine());
}

sc_info* gwn_player_face::Info() {
    return window_kit::InfoOf(script_info, Windows());
}

sc_body_screen* gwn_player_face::Stage() {
    return window_kit::StageOf(body_screen, Windows());
}

// Returns the campaign's own record, not a copy, so callers edit the player directly. Null means
// there is no campaign data.
ClassGlobalUnit* gwn_player_face::PlayerUnit() {
    sc_info* info = Info();
    if (!info) {
        return nullptr;
    }
    ClassGlobalUnit& u = info->player_unit();
    if (u.body.size() < static_cast<std::size_t>(kSlots)) {
        // Logged before the resize, so the message gives the size that was found.
        engine::log_once("gwn_player_face: the player's soldier type has " + std::to_string(u.body.size()) +
                         " body slots; grown to six");
        u.body.resize(kSlots);
    }
    return &u;
}

void gwn_player_face::Activate() {
    sc_info* info = Info();
    ClassGlobalUnit* u = PlayerUnit();
    if (!info || !u) {
        engine::log("gwn_player_face: no campaign data; the editor stays empty");
        return;
    }
    if (sc_body_screen* stage = Stage()) {
        stage->Activate(true, kStageLayout, kStageCamera, 0, kStageInterior);
    }
    helmet_shown_ = tum_helmet && tum_helmet->pressed;
    CreatePersonage();
    ShowSex(u->man);
    FillColours(hair_color.get(), Value(*u, kHairColour));
    FillColours(beard_color.get(), Value(*u, kBeardColour));
    // NextFace counts from this member and not from the unit, so it has to be loaded from the unit
    // each time the editor opens.
    face_index = Value(*u, kFace);
}

// Makes one cell per entry of the hair colour table, in table order. PickColour relies on this
// when it uses the cell number as a colour number.
void gwn_player_face::FillColours(gui_inventory_simple1* picker, int chosen) {
    sc_info* info = Info();
    if (!picker || !info) {
        return;
    }
    picker->Reset();
    const std::vector<engine::Color>& colours = info->color_player_hair;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        ClassISObject cell;
        cell.index = static_cast<int>(i);
        cell.image = color_texture;
        cell.color = colours[i];
        picker->objects.push_back(cell);
    }
    picker->image_color = true;
    // A stored number outside the table selects cell 0: with five colours, 7 or -1 both become 0.
    picker->select_num = chosen >= 0 && static_cast<std::size_t>(chosen) < colours.size() ? chosen : 0;
    // Keeps the preset cell from being taken as a player's pick on the next update.
    picker->selected = false;
}

void gwn_player_face::ShowSex(int man) {
    if (gui_button_active* m = but_man.get()) {
        // Only the value 1 counts as a woman; any other shows the man's button pressed, so exactly
        // one of the two is down.
        m->pressed = man != 1;
    }
    if (gui_button_active* w = but_woman.get()) {
        w->pressed = man == 1;
    }
}

void gwn_player_face::CreatePersonage() {
    sc_body_screen* stage = Stage();
    ClassGlobalUnit* u = PlayerUnit();
    if (!stage || !u) {
        return;
    }
    // Remembers the helmet state the figure is built with; on_update compares it with the toggle
    // and rebuilds only when they differ.
    helmet_shown_ = tum_helmet && tum_helmet->pressed;
    stage->CreateUnit(*u, false, false, false, true, false, helmet_shown_, false, 0);
}

// Moves a slot one choice on or back, wraps at both ends, stores it and rebuilds the figure. With
// four choices, next from 3 gives 0, and back from 0 gives -1 and then 3. Returns false when there
// is no unit or nothing to choose from.
bool gwn_player_face::Step(int slot, int count, bool next, const char* what) {
    ClassGlobalUnit* u = PlayerUnit();
    if (!u) {
        return false;
    }
    if (count <= 0) {
        engine::log_once(std::string("gwn_player_face: no ") + what + " to choose from");
        return false;
    }
    int v = Value(*u, slot) + (next ? 1 : -1);
    if (v >= count) {
        v = 0;
    } else if (v < 0) {
        v = count - 1;
    }
    SetBody(*u, slot, v);
    CreatePersonage();
    return true;
}

void gwn_player_face::NextHead(bool next) {
    sc_info* info = Info();
    Step(kHead, info ? static_cast<int>(info->player_heads.size()) : 0, next, "heads");
}

void gwn_player_face::NextHair(bool next) {
    sc_info* info = Info();
    ClassGlobalUnit* u = PlayerUnit();
    // The number of styles depends on the sex, so it is taken afresh for each step.
    Step(kHair, info && u ? KindCount(info->res_hair_player, u->man) : 0, next, "hair styles");
}

void gwn_player_face::NextBeard(bool next) {
    Step(kBeard, kBeards, next, "beards");
}

void gwn_player_face::NextFace(bool next) {
    sc_info* info = Info();
    ClassGlobalUnit* u = PlayerUnit();
    const int count = info ? static_cast<int>(info->player_faces.size()) : 0;
    // A count above zero also proves that info is not null, which the FacePicture call below
    // depends on.
    if (!u || count <= 0) {
        engine::log_once("gwn_player_face: no faces to choose from");
        return;
    }
    face_index += next ? 1 : -1;
    if (face_index >= count) {
        face_index = 0;
    } else if (face_index < 0) {
        face_index = count - 1;
    }
    // The figure is not rebuilt: the face plate takes the new picture.
    sc_body_screen* stage = Stage();
    engine::GameObject* face = stage ? stage->face.get() : nullptr;
    if (!face) {
        return;
    }
    // The parts are looked for under "root", or under the first child when the model has no node
    // of that name.
    engine::GameObject* group = face->find_child("root");
    if (!group) {
        group = face->child(0);
    }
    const engine::Handle<engine::TextureAsset> picture = soldier_looks::FacePicture(*info, u->man, face_index);
    if (group && picture) {
        for (engine::GameObject* part : group->children()) {
            if (engine::Material* m = soldier_looks::OwnMaterial(part)) {
                m->main_texture = picture->texture();
            }
        }
    }
    SetBody(*u, kFace, face_index);
}

// Colours the figure on stage and stores the cell number in the given slot, but only when the
// picker reports a new choice.
void gwn_player_face::PickColour(gui_inventory_simple1* picker, int slot) {
    if (!picker || !picker->selected) {
        return;
    }
    // Cleared before the checks, so a rejected cell is dropped and not tried again on every
    // update.
    picker->selected = false;
    sc_info* info = Info();
    ClassGlobalUnit* u = PlayerUnit();
    const int cell = picker->select_num;
    if (!info || !u || cell < 0 || static_cast<std::size_t>(cell) >= info->color_player_hair.size()) {
        engine::log_once("gwn_player_face: colour cell " + std::to_string(cell) + " is not in the colour table");
        return;
    }
    const engine::Color& colour = info->color_player_hair[static_cast<std::size_t>(cell)];
    sc_body_screen* stage = Stage();
    if (slot == kHairColour) {
        engine::GameObject* hair = stage ? stage->hair.get() : nullptr;
        // The hair's material sits on its first child, while the beard's sits on the beard object
        // itself.
        if (engine::Material* m = hair ? soldier_looks::OwnMaterial(hair->child(0)) : nullptr) {
            m->color = colour;
        }
    } else if (engine::Material* m = stage ? soldier_looks::OwnMaterial(stage->beard.get()) : nullptr) {
        m->color = colour;
    }
    // Runs even when no stage or material was found, so the choice is kept for the next build.
    SetBody(*u, slot, cell);
}

void gwn_player_face::on_update() {
    if (sc_language* l = window_kit::LanguageOf(language, Windows())) {
        window_kit::SetText(button_back, l->GetText(l->menu_button, kTextBack));
        window_kit::SetText(but_man, l->GetText(l->gwn_other, kTextMan));
        window_kit::SetText(but_woman, l->GetText(l->gwn_other, kTextWoman));
        window_kit::SetText(tum_helmet, l->GetText(l->object_name, kTextHelmet));
    }
    if (window_kit::Take(button_back)) {
        if (global_windows* w = Windows()) {
            w->Back();
        }
        if (sc_body_screen* stage = Stage()) {
            stage->Activate(false, 0, 0, 0, 0);
        }
        // Ends the update here, so no other press can rebuild the figure on a stage that has just
        // been closed.
        return;
    }
    if (tum_helmet && tum_helmet->pressed != helmet_shown_) {
        CreatePersonage();
    }
    const auto sex = [&](bool woman) {
        if (ClassGlobalUnit* u = PlayerUnit()) {
            ShowSex(woman ? 1 : 0);
            // The record must change before CreatePersonage, which builds from it.
            u->man = woman ? 1 : 0;
            CreatePersonage();
        }
    };
    if (window_kit::Take(but_man)) {
        sex(false);
    } else if (window_kit::Take(but_woman)) {
        sex(true);
    }
    // Pairs each arrow button with its step method and direction, so a new arrow needs only a row
    // here. The rows refer to the component's own handles and last for this update only.
    const struct {
        const engine::Handle<gui_button2>& button;
        void (gwn_player_face::*step)(bool);
        bool next;
    } steps[] = {
        {button_head_right, &gwn_player_face::NextHead, true},   {button_head_left, &gwn_player_face::NextHead, false},
        {button_hair_right, &gwn_player_face::NextHair, true},   {button_hair_left, &gwn_player_face::NextHair, false},
        {button_beard_right, &gwn_player_face::NextBeard, true}, {button_beard_left, &gwn_player_face::NextBeard, false},
        {button_face_right, &gwn_player_face::NextFace, true},   {button_face_left, &gwn_player_face::NextFace, false},
    };
    for (const auto& s : steps) {
        if (window_kit::Take(s.button)) {
            (this->*s.step)(s.next);
        }
    }
    // Comes after the steps, so a picked colour goes onto the figure that is on stage after any
    // rebuild above.
    PickColour(hair_color.get(), kHairColour);
    PickColour(beard_color.get(), kBeardColour);
}
