// The computer player of one clan on the campaign map.
#pragma once

#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include the record headers back; forward-declare what it needs.
class sc_clan_ai : public engine::Component {};
