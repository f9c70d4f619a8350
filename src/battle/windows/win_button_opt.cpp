// The control layout editor: the opening and leaving the manager calls.
#include "battle/windows/win_button_opt.h"

#include "battle/unbuilt.h"
#include "engine/fields.h"

ENGINE_COMPONENT(win_button_opt);

void win_button_opt::Activate() {
    editing = true;
    battle::Unbuilt("win_button_opt.Activate (the editor's controls)");
}

void win_button_opt::DeActivate() {
    editing = false;
}
