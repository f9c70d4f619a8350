// Registration of the scroll container for scene data.
#include "widgets/gui_scroll_window.h"

#include "engine/fields.h"

ENGINE_COMPONENT(gui_scroll_window);
