// The profile component on "InfoSimple": the player profile and its file "SP.xml",
// the creation of the slot files, the menu catalogues and the player's menu choices.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/records.h"
#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/scene.h"

namespace pugi {
class xml_node;
}

class gwn_shop_objects;  // a market stall

class sc_info_simple : public engine::Component {
public:
    bool save_old_type = false;  // profile in the older settings keys instead of the file
    ClassPrifileInfo prifile_info;
    /// Touch-control layout, one for the whole run: it outlives scene loads.
    static inline ClassControllInfo& controll_info = run_controll_info;
    std::vector<ClassMenuMod> mod;
    std::vector<ClassGameMap> map;
    std::vector<ClassGameMod> game_mod;
    std::vector<ClassClanSimple> clan;
    std::vector<ClassPurchashing> cp;  // reward packs granted, not yet claimed in a campaign
    std::vector<ClassAvatar> avatar;
    std::vector<ClassListInt> armor;         // per shop category, the armour shops' objects
    std::vector<ClassListInt> buy_products;  // per product kind, every shop object of it
    std::vector<ClassFightOpt> fight_opt;
    std::vector<ClassPurchashing> p;  // entry i has index i
    std::vector<ClassObject> objects;
    std::vector<engine::Handle<engine::TextureAsset>> t_avatar_texture;  // authoring only
    std::vector<engine::Handle<engine::SpriteAsset>> t_avatar_sprite;    // authoring only
    EnumMod current_mod = EnumMod::Varnholt_14th;
    EnumGameMod current_game_mod = EnumGameMod::Battle;
    ClassFightOpt current_fight_opt;  // fight_opt[current_fo]
    int current_map = 0;
    int current_fo = 0;
    engine::Handle<sc_info_simple> info_simple;  // not read
    engine::Handle<gwn_shop_objects> shop;       // authoring: the stall whose lists fill `armor`
    std::array<std::string, 62> symbol;          // "0".."9", "a".."z", "A".."Z"
    std::string save_path;

    sc_info_simple();

    /// Moves a loaded menu catalogue into the same-named fields.
    void TakeCatalogue(MenuCatalogue catalogue);

    void on_create() override;

    /// The display preset: "fight_opt" when it names one, else the scene's.
    void Load();
    void FindSavePath();
    /// Creates the profile and slot files that are missing.
    void CreateSaveFiles();
    void LoadProfile();
    /// False when the profile file could not be written (it keeps its former content).
    bool SaveProfile();
    void LoadControllInfo();
    void SaveControllInfo();
    /// Adds the consumable reward entry `id` to the pending list and saves the
    /// profile; the entry of `p`, or none when there is no consumable entry `id`.
    const ClassPurchashing* AddP(std::string_view id);
    /// The entry of `p` with that id, or none.
    const ClassPurchashing* GetP(std::string_view id) const;
    /// avatar[prifile_info.avatar]; an empty avatar when there is no such entry.
    const ClassAvatar& GetAvatar();
    /// Time scale 1, then the current setting's scene of that kind.
    void LoadScene(EnumScene scene);
    /// Authoring command; does nothing in the game.
    void CommandAddAvatars() {}

    /// Base64 of the UTF-8 bytes of `text`.
    static std::string Encode(std::string_view text);
    /// The text whose UTF-8 bytes `text` encodes; none when it is not Base64.
    static std::optional<std::string> Decode(std::string_view text);

    template <class V>
    void fields(V& v) {
        v("save_old_type", save_old_type)("prifile_info", prifile_info)("mod", mod)("map", map);
        v("game_mod", game_mod)("clan", clan)("cp", cp)("avatar", avatar)("armor", armor);
        v("buy_products", buy_products)("fight_opt", fight_opt)("p", p)("objects", objects);
        v("t_avatar_texture", t_avatar_texture)("t_avatar_sprite", t_avatar_sprite);
        v("current_mod", current_mod)("current_game_mod", current_game_mod);
        v("current_fight_opt", current_fight_opt)("current_map", current_map)("current_fo", current_fo);
        v("info_simple", info_simple)("shop", shop)("save_path", save_path);
    }

private:
    void LoadProfileKeys();
    void LoadProfileFile(pugi::xml_node root);
    void SaveProfileKeys();
    // p[index] when it exists; none, with a log line naming `from`, otherwise.
    const ClassPurchashing* Pending(int index, const std::string& from) const;
};
