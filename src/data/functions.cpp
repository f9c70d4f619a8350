// Static helpers shared by every subsystem.
#include "data/functions.h"

#include <algorithm>

#include "engine/codec.h"

std::string Functions::InvertText(std::string_view text) {
    // UTF-8 cannot hold the swapped halves of a surrogate pair; such a character
    // comes back as U+FFFD. The right-to-left tables hold none.
    std::u16string units = engine::utf8_to_utf16(text);
    std::reverse(units.begin(), units.end());
    return engine::utf16_to_utf8(units);
}

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string Functions::GenderText(std::string_view text, EnumGender gender) {
    const char* a = nullptr;
    const char* b = nullptr;
    switch (gender) {
        case EnumGender::Женский:
            a = "ая";
            b = "ая";
            break;
        case EnumGender::Средней:
            a = "ое";
            b = "ее";
            break;
        case EnumGender::Множественный:
            a = "ые";
            b = "ие";
            break;
        default:
            return std::string(text);
    }
    // Plain replacements in this order, inside words too: the word lists are built for it.
    std::string out(text);
    ReplaceAll(out, "ый", a);
    ReplaceAll(out, "ий", b);
    ReplaceAll(out, "ой", a);
    return out;
}

ClassInventoryItem Functions::ReturnInvetoryItem(int index, float condition, float health) {
    ClassInventoryItem item;
    item.index = index;
    item.condition = condition;
    item.health = health;
    return item;
}
