// The battle soldier: the player's, a computer soldier's or a townsperson's.
#pragma once

#include "engine/scene.h"

class sc_man : public engine::Component {};
