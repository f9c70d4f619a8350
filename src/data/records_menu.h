// Records of the menus and the profile: battle maps, game modes, campaign settings,
// clans and avatars offered by the menus, the profile, reward entries, display
// presets, control settings and the buttons of the older dialogue window.
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_basic.h"
#include "engine/math.h"

/// A battle map of the menus.
class ClassGameMap {
public:
    std::string name;
    std::string name_level;  // the scene loaded for it
    int index = 0;
    ResourcesTexture res_image;
    bool hide = false;
    bool HD = false;
    bool NEW = false;
    bool horses = false;
    bool catapults = false;
    bool voted = false;
    bool in_develop = false;     // listed but cannot be chosen
    std::vector<int> countries;  // read by nothing
    std::vector<EnumGameMod> mod;
    int teams = 0;
    int vote_count = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_level", name_level)("index", index)("res_image", res_image)("hide", hide)("HD",
                                                                                                        HD);
        v("NEW", NEW)("horses", horses)("catapults", catapults)("voted", voted)("in_develop", in_develop);
        v("countries", countries)("mod", mod)("teams", teams)("vote_count", vote_count);
    }
};

/// The member name of a game mode, for modes that the text tables do not name.
inline std::string GameModName(EnumGameMod m) {
    static constexpr const char* kNames[] = {"Battle",   "Standard", "BattleOfNations", "WeaponRace",
                                             "Mercenaries", "CaptureFlag", "Bomb", "Dynamic",
                                             "OneKick",  "Arena",    "Empty"};
    const int v = static_cast<int>(m);
    return v >= 0 && v < static_cast<int>(std::size(kNames)) ? kNames[v] : "Change";
}

/// A battle game mode of the menus.
class ClassGameMod {
public:
    EnumGameMod mod = EnumGameMod::Battle;
    int index = 0;
    ResourcesTexture res_image;
    bool hide = false;
    bool NEW = false;
    bool horses = false;
    bool catapults = false;
    bool voted = false;
    bool in_develop = false;
    std::vector<int> countries;
    int teams = 0;
    int vote_count = 0;

    template <class V>
    void fields(V& v) {
        v("mod", mod)("index", index)("res_image", res_image)("hide", hide)("NEW", NEW)("horses", horses);
        v("catapults", catapults)("voted", voted)("in_develop", in_develop)("countries", countries)("teams",
                                                                                                    teams);
        v("vote_count", vote_count);
    }
};

/// A campaign setting in the menus.
class ClassMenuMod {
public:
    std::string name;
    ResourcesTexture res_image;
    int name_index = -1;
    int century = 0;
    EnumMod mod = EnumMod::Varnholt_14th;
    std::vector<ClassInt> clan_mod;  // per game mode the clans offered
    std::vector<std::string> scene;  // scene names by EnumScene

    template <class V>
    void fields(V& v) {
        v("name", name)("res_image", res_image)("name_index", name_index)("century", century)("mod", mod);
        v("clan_mod", clan_mod)("scene", scene);
    }
};

/// A clan in the menus.
class ClassClanSimple {
public:
    std::string name;
    int name_index = 0;
    engine::Color color = engine::Color::clear();

    template <class V>
    void fields(V& v) {
        v("name", name)("name_index", name_index)("color", color);
    }
};

/// A profile picture.
class ClassAvatar {
public:
    ResourcesSprite sprite;
    ResourcesTexture texture;
    EnumAvatar pack = EnumAvatar::free;

    template <class V>
    void fields(V& v) {
        v("sprite", sprite)("texture", texture)("pack", pack);
    }
};

/// An avatar pack as the profile window titles it.
class ClassAvatarPack {
public:
    EnumAvatar pack = EnumAvatar::free;
    std::string name;

    template <class V>
    void fields(V& v) {
        v("pack", pack)("name", name);
    }
};

/// The player's profile.
class ClassPrifileInfo {
public:
    std::string name;
    std::string id;
    bool ban = false;
    bool ban_forever = false;
    int ban_min = 0;
    int ban_time = 0;
    int ban_count = 0;
    int avatar = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("id", id)("ban", ban)("ban_forever", ban_forever)("ban_min", ban_min)("ban_time",
                                                                                              ban_time);
        v("ban_count", ban_count)("avatar", avatar);
    }
};

/// An entry of the reward catalogue.
class ClassPurchashing {
public:
    std::string id;
    std::string name;
    bool consume = false;  // only consumable entries become pending
    bool free = false;
    int index = 0;
    int m = 0;  // money granted
    int object_index = 0;
    std::vector<int> objects;  // granted into bag 0 at condition and health 100
    EnumProduct product = EnumProduct::Ресурсы;
    ResourcesTexture image;

    template <class V>
    void fields(V& v) {
        v("id", id)("name", name)("consume", consume)("free", free)("index", index)("m", m);
        v("object_index", object_index)("objects", objects)("product", product)("image", image);
    }
};

/// A battle display preset.
class ClassFightOpt {
public:
    bool visible_weapon = false;
    bool visible_weapon_player = false;
    bool visible_quiver = false;
    bool visible_quiver_player = false;
    std::vector<int> lod;
    std::vector<int> lod_visible;

    template <class V>
    void fields(V& v) {
        v("visible_weapon", visible_weapon)("visible_weapon_player", visible_weapon_player);
        v("visible_quiver", visible_quiver)("visible_quiver_player", visible_quiver_player)("lod", lod);
        v("lod_visible", lod_visible);
    }
};

/// Control settings.
class ClassControllInfo {
public:
    int bb_orientation = 4;  // read by nothing
    int bb_scale = 0;        // -5..5, size step of the back button

    template <class V>
    void fields(V& v) {
        v("bb_orientation", bb_orientation)("bb_scale", bb_scale);
    }
};

/// The touch-control layout of the whole run: it outlives scene loads. The profile
/// reads and writes it (sc_info_simple::controll_info); the back buttons scale by it.
inline ClassControllInfo run_controll_info;

/// A button of the older campaign dialogue window.
class ClassDialogButton {
public:
    int name = 0;  // text index
    std::string name_text;
    int dialog = 0;
    int window = 0;
    int function = 0;
    int double_function = 0;
    int double_name = 0;
    int double_dialog = 0;

    template <class V>
    void fields(V& v) {
        v("name", name)("name_text", name_text)("dialog", dialog)("window", window)("function", function);
        v("double_function", double_function)("double_name", double_name)("double_dialog", double_dialog);
    }
};
