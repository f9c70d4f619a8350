// The main menu scene "MenuNew": its scene file holds the controller, the canvas,
// the windows and the backdrop; this builder hands the menus' catalogue to the
// profile component ("InfoSimple", inactive in the file) before it wakes up.
#pragma once

#include <filesystem>
#include <memory>

#include "data/catalogue.h"
#include "data/sc_language.h"
#include "engine/fields.h"

namespace engine {
class Engine;
}

/// Fills "InfoSimple" with `catalogue` and activates it; one log line without it.
void BuildMenuScene(engine::Engine& engine, const MenuCatalogue& catalogue);

/// Registers "MenuNew" (scenes/MenuNew.json, then the builder). Without `catalogue`
/// the builder reads catalogue/menu from the engine's content on the first load.
void RegisterMenuScene(engine::Engine& engine, std::shared_ptr<const MenuCatalogue> catalogue = {});

/// The help tips of the loading screen, by language, from texts/loading_help.json.
ClassLanguage LoadHelpTips(const std::filesystem::path& content_dir);

/// Registers "Loading" (scenes/Loading.json); its builder gives every help label
/// without tips of its own the tips of the game's text data.
void RegisterLoadingScene(engine::Engine& engine);
