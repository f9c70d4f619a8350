// Plain records of the squad views (the legacy unit equipment grid's cell lives with
// its grid, sc_man_inventory).
#pragma once

#include "data/assets_holders.h"
#include "engine/handle.h"
#include "engine/gui.h"

class sc_squad_soldiers;

/// One icon of the squad formation or command strip.
class ClassGiuInvListST {
public:
    ResourcesTexture res_texture;

    template <class V>
    void fields(V& v) {
        v("res_texture", res_texture);
    }
};

/// One slot of the tactical map's squad strip.
class ClassSLObject {
public:
    int index = 0;  // the unit filter its squad is made with
    ResourcesTexture res_image;
    engine::Texture image_active;  // frame of the selected state
    engine::Handle<sc_squad_soldiers> squad;  // none until made

    template <class V>
    void fields(V& v) {
        v("index", index)("res_image", res_image)("image_active", image_active)("squad", squad);
    }
};

/// One soldier group's state in the old squad menu.
class ClassSquadMenu {
public:
    bool activate = false;
    int squad = 2;    // formation
    int command = 1;

    template <class V>
    void fields(V& v) {
        v("activate", activate)("squad", squad)("command", command);
    }
};
