// The profile component on "InfoSimple": profile file, slot files, menu catalogues.
// Only the type is needed so far: the campaign data component holds a reference.
#pragma once

#include "engine/scene.h"

class sc_info_simple : public engine::Component {};
