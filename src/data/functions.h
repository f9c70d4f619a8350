// Functions: the game's static helpers (geometry, screen and touch, text, items,
// army lists, network targets). Stateless.
#pragma once

#include <string>
#include <string_view>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_units.h"

class Functions {
public:
    /// The text with its UTF-16 code units in reverse order (right-to-left texts are
    /// stored reversed because the renderer draws left to right).
    static std::string InvertText(std::string_view text);

    /// A Russian adjective, stored masculine, put into `gender`: "ый", then "ий",
    /// then "ой" replaced everywhere. Masculine and unknown genders leave it as is.
    static std::string GenderText(std::string_view text, EnumGender gender);

    /// A new item with exactly these values, negative ones included.
    static ClassInventoryItem ReturnInvetoryItem(int index, float condition, float health);

    /// A sprite over the whole picture; none without a picture.
    static engine::Handle<engine::SpriteAsset> CreateSprite(
        const engine::Handle<engine::TextureAsset>& texture) {
        return ::CreateSprite(texture);
    }
};
