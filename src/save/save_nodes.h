// Small readers shared by the slot files: numbered elements and attributes, element
// texts as numbers, the save folder of the campaign data component and its key reads.
#pragma once

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "save/save_file.h"

class sc_info;
namespace engine {
class Settings;
}

/// k when `name` is `prefix` followed by decimal digits only.
std::optional<int> NumberedName(std::string_view name, std::string_view prefix);
/// The children `prefix` + k for k from 0 to count - 1, by k, the first of each name.
/// The cost follows the children present, not a count that a damaged file may claim.
std::map<int, pugi::xml_node> NumberedChildren(pugi::xml_node parent, std::string_view prefix, int count);
/// The same for attributes.
std::map<int, pugi::xml_attribute> NumberedAttributes(pugi::xml_node node, std::string_view prefix,
                                                      int count);
/// The text of child `name` as an integer; none, with a log line naming `where` when the
/// text is no integer, when the child is missing.
std::optional<int> ChildInt(pugi::xml_node parent, const std::string& name, const std::string& where);
/// An integer key read as an integer; none when missing or of another kind.
std::optional<int> KeyInt(const engine::Settings& settings, const std::string& key);
/// The folder that holds the slot files of `info`.
SaveFolder SlotFolder(const sc_info& info);
