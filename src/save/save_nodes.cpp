// Numbered elements and attributes of the slot files, and the campaign data
// component's save folder.
#include "save/save_nodes.h"

#include <filesystem>

#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

// Turns names such as "inv_12" into item numbers and gathers the matching children or attributes
// of an XML node into maps ordered by that number. NumberedName does the parsing; both gatherers
// walk what the node really holds and drop numbers at or above the count. ChildInt and KeyInt
// return an empty optional for a missing value, so a caller can tell it from a stored zero.
// Nothing here keeps state between calls.
std::optional<int> NumberedName(std::string_view name, std::string_view prefix) {
    // A name equal to the prefix is refused here as well, so the digit loop below has at least one
    // character to check.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 1 && digits.front() == '0') {
        return std::nullopt;  // the writers never pad: "inv_01" is not item 1
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return ParseSaveInt(digits);
}

std::map<int, pugi::xml_node> NumberedChildren(pugi::xml_node parent, std::string_view prefix, int count) {
    std::map<int, pugi::xml_node> found;
    for (pugi::xml_node child : parent.children()) {
        // No lower bound is needed, since a minus sign fails the digit test: with count 3, "s_0"
        // to "s_2" pass and "s_3" is left out.
        if (const std::optional<int> k = NumberedName(child.name(), prefix); k && *k < count) {
            found.emplace(*k, child);
        }
    }
    return found;
}

std::map<int, pugi::xml_attribute> NumberedAttributes(pugi::xml_node node, std::string_view prefix,
                                                      int count) {
    std::map<int, pugi::xml_attribute> found;
    for (pugi::xml_attribute a : node.attributes()) {
        if (const std::optional<int> k = NumberedName(a.name(), prefix); k && *k < count) {
            found.emplace(*k, a);
        }
    }
    return found;
}

std::optional<int> ChildInt(pugi::xml_node parent, const std::string& name, const std::string& where) {
    const pugi::xml_node child = parent.child(name.c_str());
    if (!child) {
        return std::nullopt;
    }
    const std::optional<int> v = ParseSaveInt(child.child_value());
    if (!v) {
        engine::log(where + ": element \"" + name + "\" = \"" + child.child_value() +
                    "\" is no integer; its value is kept");
    }
    return v;
}

std::optional<int> KeyInt(const engine::Settings& settings, const std::string& key) {
    if (!settings.has_key(key)) {
        return std::nullopt;
    }
    return settings.get_int(key);
}

SaveFolder SlotFolder(const sc_info& info) {
    return SaveFolder(info.save_path.empty() ? info.engine().data().root()
                                             : std::filesystem::path(info.save_path));
}
