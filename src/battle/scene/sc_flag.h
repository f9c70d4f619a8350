// The capture-the-flag flag.
#pragma once

#include "engine/scene.h"

class sc_flag : public engine::Component {};
