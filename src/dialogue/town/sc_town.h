// The town controller. Here only what the townspeople and spawn probes count with;
// the town visit brings the rest.
#pragma once

#include "data/enums.h"
#include "engine/fields.h"
#include "engine/scene.h"

/// One kind of street townsperson.
class ClassTownMan {
public:
    int clan = 0;
    int type = 0;  // the soldier type: sc_info.clan[clan].units[type]
    int procent = 0;  // lottery entries
    int type_man = 0;
    EnumDialog dialog = EnumDialog::Нет;

    template <class V>
    void fields(V& v) {
        v("clan", clan)("type", type)("procent", procent)("type_man", type_man)("dialog", dialog);
    }
};

class sc_town : public engine::Component {
public:
    int man_current = 0;  // street townspeople alive

    template <class V>
    void fields(V& v) {
        v("man_current", man_current);
    }
};
