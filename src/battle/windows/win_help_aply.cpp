// The yes/no help box: what the window manager hands it.
#include "battle/windows/win_help_aply.h"

#include "battle/unbuilt.h"
#include "engine/fields.h"

ENGINE_COMPONENT(win_help_aply);

void win_help_aply::Activate(const std::string& _text, int _fun) {
    text = _text;
    function = _fun;
    object().set_active(true);
    battle::Unbuilt("win_help_aply (its drawing and buttons)");
}
