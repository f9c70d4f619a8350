// The town scene "TownInteriorNew": its file holds the streets, the walking graph and
// the inactive battle controller "Game"; the battle scene builder hands "Game" the
// catalogue and wakes it, in the empty mode, so townspeople can be made.
#pragma once

#include <memory>

#include "data/catalogue.h"

namespace engine {
class Engine;
}

/// Registers "TownInteriorNew". Without `data` the catalogue is read on the first load.
void RegisterTownScene(engine::Engine& engine, std::shared_ptr<const Catalogue> data = {});
