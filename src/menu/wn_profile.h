// The profile window, in the main menu and on the campaign map: a grid of avatar
// pictures grouped by pack, the name field and, in a campaign, the difficulty and
// the kill and death counts. Back saves the profile and leaves through the manager
// that opened the window.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "widgets/sc_window.h"

class gui_button2;
class gui_mobile_label;
class sc_main_menu;
class ui_avatar_element;

namespace engine {
class AudioSource;
}

class wn_profile : public sc_window {
public:
    engine::Handle<sc_main_menu> script_menu;  // set when the main menu opened the window
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::Image> image_avatar;
    engine::Handle<engine::Image> image_difficulty;
    engine::Handle<gui_mobile_label> input_name;
    engine::Handle<engine::Text> text_difficulty;
    engine::Handle<engine::Text> text_kills;
    engine::Handle<engine::Text> text_deaths;
    engine::Handle<gui_button2> button_back;            // optional: Back is also bound by name
    std::vector<ResourcesTransform> prefab_element;     // cell template by EnumAvatar
    std::vector<engine::Handle<engine::GameObject>> pack;  // cell container by EnumAvatar
    std::vector<engine::Handle<engine::Text>> text_pack;   // pack titles
    std::vector<engine::Handle<ui_avatar_element>> element;
    bool create = false;
    int current_avatar_index = 0;

    void Activate() override;
    using sc_window::Activate;
    void SelectAvatar(int index);
    /// The name field's text becomes the profile's name, or in a campaign the player's.
    void SetName();
    void Back();

    void on_update() override;

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("script_menu", script_menu)("audio_source", audio_source)("image_avatar", image_avatar);
        v("image_difficulty", image_difficulty)("input_name", input_name)("text_difficulty", text_difficulty);
        v("text_kills", text_kills)("text_deaths", text_deaths)("button_back", button_back);
        v("prefab_element", prefab_element)("pack", pack)("text_pack", text_pack)("element", element);
        v("create", create)("current_avatar_index", current_avatar_index);
    }
    static void methods(engine::Methods<wn_profile>& m);

private:
    void CreateAvatars();
    void UpdateAvatars();
    void SelectCurrentAvatar(int index);
    void LoadOfflineProfile();
    void LoadOnlineProfile();
    void Mark(int index, bool on);
    void ShowAvatar(int index);
    std::string name_shown_;  // the name last put into or taken from the field
};
