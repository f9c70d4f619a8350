// The profile window.
#include "menu/wn_profile.h"

#include <array>
#include <string>

#include "campaign/sc_global_input.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "menu/menu_refs.h"
#include "menu/sc_main_menu.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/ui_canvas_kit.h"

// Activate fills the window each time it opens: the avatar cells are built on the first opening,
// then the texts come from the campaign data if present, else from the simple profile.
// SelectAvatar and SetName change the data in memory at once, and Back asks the simple profile to
// save itself. Since on_update compares the name field with name_shown_, code that fills the field
// must update that copy too.
ENGINE_COMPONENT(wn_profile);

namespace {

constexpr int kFreeAvatars = 52;  // menu_window: the title of the free pack
constexpr int kDifficulty = 27;   // gwn_other
constexpr int kKills = 71;
constexpr int kDeaths = 72;

engine::Sprite SpriteOf(engine::SpriteAsset* asset) {
    engine::TextureAsset* texture = asset ? asset->texture.get() : nullptr;
    return texture ? engine::Sprite{texture->texture(), asset->rect, asset->pivot} : engine::Sprite{};
}

// An empty path gives an empty sprite without a load, and SetPicture then switches the image off.
engine::Sprite SpriteOf(ResourcesSprite holder) {
    return SpriteOf(holder.path.empty() ? nullptr : holder.LoadAsync().get());
}

/// The picture on `image`; an image without one is switched off rather than drawn as a white square.
void SetPicture(engine::Image* image, engine::Sprite sprite) {
    if (image) {
        image->sprite = sprite;
        image->set_enabled(!sprite.empty());
    }
}

void Show(engine::Component* c, bool on) {
    if (c) {
        c->object().set_active(on);
    }
}

}  // namespace

void wn_profile::methods(engine::Methods<wn_profile>& m) {
    m.add("SelectAvatar", &wn_profile::SelectAvatar);
    m.add("SetName", &wn_profile::SetName);
    m.add("Back", &wn_profile::Back);
}

void wn_profile::Activate() {
    // The cast gives none when another manager opened the window; Back relies on that to choose
    // its way out.
    script_menu = engine::handle_of(dynamic_cast<sc_main_menu*>(parent_windows.get()));
    if (!create) {
        CreateAvatars();
    } else {
        UpdateAvatars();
    }
    // Campaign data wins when both sources are set.
    if (script_info) {
        LoadOfflineProfile();
    } else if (script_info_simple) {
        LoadOnlineProfile();
    }
}

void wn_profile::CreateAvatars() {
    create = true;
    sc_info_simple* info = script_info_simple.get();
    if (!info) {
        engine::log("wn_profile: no profile (\"InfoSimple\"); no avatars");
        return;
    }
    element.clear();
    for (std::size_t i = 0; i < info->avatar.size(); ++i) {
        const ClassAvatar& avatar = info->avatar[i];
        // A negative pack turns into a huge unsigned number here, so it fails both bounds checks
        // below and ends as a missing cell.
        const auto p = static_cast<std::size_t>(avatar.pack);
        engine::GameObject* parent = p < pack.size() ? pack[p].get() : nullptr;
        engine::TemplateAsset* cell_template = p < prefab_element.size() ? prefab_element[p].LoadAsync().get()
                                                                          : nullptr;
        engine::GameObject* made = cell_template && parent ? cell_template->instantiate(parent) : nullptr;
        ui_avatar_element* cell = made ? made->get_component<ui_avatar_element>() : nullptr;
        if (!cell) {
            engine::log("wn_profile: avatar " + std::to_string(i) + " of pack " + std::to_string(p) +
                        " has no cell template or container; no cell");
            element.emplace_back();  // cells stay in avatar order
            continue;
        }
        made->transform().set_local_scale({1, 1, 1});
        // The index is the avatar's place in the profile's list, the same number SelectAvatar and
        // Mark take.
        cell->index = static_cast<int>(i);
        cell->script_profile = engine::handle_of(static_cast<engine::Component*>(this));
        SetPicture(cell->avatar.get(), SpriteOf(avatar.sprite));
        if (engine::Image* mark = cell->apply.get()) {
            mark->object().set_active(false);
        }
        element.push_back(engine::handle_of(cell));
    }
    UpdateAvatars();
    // The stored index may not fit the current list. The correction goes into the profile as well,
    // so the next save keeps it. With an empty list index 0 has no avatar either, but Mark and
    // ShowAvatar check their range.
    int index = info->prifile_info.avatar;
    if (index < 0 || index >= static_cast<int>(info->avatar.size())) {
        engine::log("wn_profile: the profile's avatar " + std::to_string(index) + " is not among the " +
                    std::to_string(info->avatar.size()) + " avatars; avatar 0 shown");
        index = 0;
        info->prifile_info.avatar = 0;
    }
    SelectCurrentAvatar(index);
}

// Runs at each opening, so the free pack's title follows the current language. Title i belongs to
// pack entry i; a title without an entry keeps its text.
void wn_profile::UpdateAvatars() {
    sc_info_simple* info = script_info_simple.get();
    sc_language* lang = language.get();
    for (std::size_t i = 0; i < text_pack.size(); ++i) {
        engine::Text* title = text_pack[i].get();
        if (!title || !info || i >= info->p_avatar.size()) {
            continue;
        }
        const ClassAvatarPack& p = info->p_avatar[i];
        title->text = p.pack == EnumAvatar::free ? (lang ? lang->GetText(lang->menu_window, kFreeAvatars) : "")
                                                 : p.name;
    }
}

void wn_profile::Mark(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(element.size())) {
        return;
    }
    // The handle is empty for an avatar that got no cell, and then there is nothing to mark.
    if (ui_avatar_element* cell = element[static_cast<std::size_t>(index)].get()) {
        if (engine::Image* mark = cell->apply.get()) {
            mark->object().set_active(on);
        }
    }
}

void wn_profile::ShowAvatar(int index) {
    sc_info_simple* info = script_info_simple.get();
    engine::Image* image = image_avatar.get();
    if (!image || !info) {
        return;
    }
    // An index outside the list yields an empty sprite, which hides the picture.
    SetPicture(image, index >= 0 && index < static_cast<int>(info->avatar.size())
                          ? SpriteOf(info->avatar[static_cast<std::size_t>(index)].sprite)
                          : engine::Sprite{});
}

// The first selection after the cells are built: unlike SelectAvatar it clears no earlier mark,
// leaves the profile alone and plays no sound.
void wn_profile::SelectCurrentAvatar(int index) {
    current_avatar_index = index;
    Mark(index, true);
    ShowAvatar(index);
}

void wn_profile::SelectAvatar(int index) {
    sc_info_simple* info = script_info_simple.get();
    if (!info || index < 0 || index >= static_cast<int>(info->avatar.size())) {
        engine::log("wn_profile.SelectAvatar: no avatar " + std::to_string(index) + "; the choice stays");
        return;
    }
    // The old mark must go before current_avatar_index is overwritten, or two cells would stay
    // marked. Choosing the same avatar again switches its mark off and on.
    Mark(current_avatar_index, false);
    current_avatar_index = index;
    Mark(index, true);
    // Stored before the campaign panel's SetAvatar is called, so the profile already holds the new
    // choice by then.
    info->prifile_info.avatar = index;
    ShowAvatar(index);
    if (global_windows* campaign = script_global_windows.get()) {
        if (sc_global_input* panel = campaign->global_input.get()) {
            panel->SetAvatar();
        }
    }
    if (engine::AudioSource* sound = audio_source.get()) {
        sound->play();
    }
}

// Activate calls this only with script_info set, so the handle is not checked again here.
void wn_profile::LoadOfflineProfile() {
    sc_info* info = script_info.get();
    sc_language* lang = language.get();
    if (gui_mobile_label* name = input_name.get()) {
        name->text = info->player_name;
        // Remembering the text keeps on_update from taking this fill for an edit by the player.
        name_shown_ = name->text;
    }
    const int difficulty = info->difficulty;
    if (engine::Image* picture = image_difficulty.get()) {
        Show(picture, true);
        engine::Sprite sprite = SpriteOf(info->res_sprite_difficulty.LoadAsync(difficulty).get());
        if (sprite.empty()) {  // the map panel's own picture of the level
            if (engine::TextureAsset* t = info->res_icon_difficulty.LoadAsync(difficulty).get()) {
                sprite = engine::Sprite::from_texture(
                    t->texture(), {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)});
            }
        }
        SetPicture(picture, sprite);
    }
    // Joins a label from the language table and a value, so 12 kills read as the label followed by
    // " - 12". Without a language the label is empty but the value still shows.
    const auto line = [&](engine::Text* text, int row, const std::string& value) {
        if (text) {
            Show(text, true);
            text->text = (lang ? lang->GetText(lang->gwn_other, row) : std::string()) + " - " + value;
        }
    };
    line(text_difficulty.get(), kDifficulty, lang ? lang->GetText(lang->gwn_difficulty, difficulty) : "");
    line(text_kills.get(), kKills, std::to_string(info->save_info.kills));
    line(text_deaths.get(), kDeaths, std::to_string(info->save_info.deaths));
}

void wn_profile::LoadOnlineProfile() {
    if (gui_mobile_label* name = input_name.get()) {
        name->text = script_info_simple->prifile_info.name;
        name_shown_ = name->text;
    }
    // The difficulty and the counts come from campaign data, which this branch does not have.
    Show(image_difficulty.get(), false);
    Show(text_difficulty.get(), false);
    Show(text_kills.get(), false);
    Show(text_deaths.get(), false);
}

void wn_profile::SetName() {
    gui_mobile_label* name = input_name.get();
    if (!name) {
        return;
    }
    // Updated first, and even when neither data source is there, so that one edit does not call
    // SetName again on every update.
    name_shown_ = name->text;
    // In a campaign the name goes to the player alone; the simple profile's name stays as it was.
    if (sc_info* info = script_info.get()) {
        info->SetPlayerName(name->text);
    } else if (sc_info_simple* simple = script_info_simple.get()) {
        simple->prifile_info.name = name->text;
    }
}

void wn_profile::Back() {
    if (sc_info_simple* info = script_info_simple.get()) {
        // A failed write is only logged, and the window closes all the same.
        if (!info->SaveProfile()) {
            engine::log("wn_profile.Back: the profile could not be written");
        }
    } else {
        engine::log("wn_profile.Back: no profile (\"InfoSimple\") to save");
    }
    // The campaign manager is tried first, then the main menu found by Activate, then any other
    // parent that is a WindowHost.
    if (global_windows* campaign = script_global_windows.get()) {
        campaign->Back();
    } else if (sc_main_menu* menu = script_menu.get()) {
        menu->ActivateWindow(-1, 0, true);
    } else if (auto* host = dynamic_cast<WindowHost*>(parent_windows.get())) {
        host->Back();
    }
}

void wn_profile::on_update() {
    // The field reports no edit of its own: a changed text is the edit.
    if (gui_mobile_label* name = input_name.get(); name && name->text != name_shown_) {
        SetName();
    }
    // Set on every update, so the label follows a change of language while the window is open.
    if (gui_button2* back = button_back.get(); back && language) {
        back->text = language->GetText(language->menu_button, 2);
    }
    // Comes after the name check, so an edit made just before the press is in the data when Back
    // saves.
    if (menu_refs::Take(button_back)) {
        Back();
    }
}
