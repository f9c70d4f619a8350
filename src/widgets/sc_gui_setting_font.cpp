// The shared text setting holds data only.
#include "widgets/sc_gui_setting_font.h"

#include "engine/fields.h"

ENGINE_COMPONENT(sc_gui_setting_font);
