// The authoring commands' data and the look-up of the tool's command tables.
#include "tools/authoring_data.h"

#include <string>

// The pointers lead into armies.global_unit itself, so changes through them edit the loaded units,
// and adding or removing units there can leave them dangling. A clan that no unit names gives an
// empty list.
std::vector<ClassGlobalMapUnit*> AuthoringData::ArmiesOf(int clan) {
    std::vector<ClassGlobalMapUnit*> out;
    for (ClassGlobalMapUnit& u : armies.global_unit) {
        if (u.clan == clan) {
            out.push_back(&u);
        }
    }
    return out;
}

// Only builds the path and touches no disk: "clan" gives campaign/clan.json under
// catalogue_folder.
std::string AuthoringData::CampaignFile(std::string_view list) const {
    return (catalogue_folder / "campaign" / (std::string(list) + ".json")).string();
}

std::string AuthoringData::MenuFile(std::string_view list) const {
    return (catalogue_folder / "menu" / (std::string(list) + ".json")).string();
}

bool AuthoringData::Fail(std::string_view file, std::string_view place, std::string_view problem) {
    // Replaces any earlier message, so only the latest failure is kept.
    error = std::string(file) + ": " + std::string(place) + ": " + std::string(problem);
    return false;
}

bool AuthoringData::NeedArmies(std::string_view command) {
    // Fail runs only when the left side is false, so a passing check leaves error as it was.
    return armies_loaded ||
           Fail(armies_file.string(), "global_unit", std::string(command) + " needs the map units");
}

bool AuthoringData::NeedClans(std::string_view command, int count) {
    const int have = static_cast<int>(clans().size());
    if (have >= count) {
        return true;
    }
    return Fail(CampaignFile("clan"), "clan",
                std::string(command) + " needs at least " + std::to_string(count) +
                    " clans, the catalogue holds " + std::to_string(have));
}

bool AuthoringData::NeedUnits(std::string_view command, int clan, int count) {
    // Position 3 needs a list of 4 clans, hence the + 1. This must come before the indexing below,
    // and its message stands if it fails.
    if (!NeedClans(command, clan + 1)) {
        return false;
    }
    const int have = static_cast<int>(clans()[static_cast<std::size_t>(clan)].units.size());
    if (have >= count) {
        return true;
    }
    return Fail(CampaignFile("clan"), "clan[" + std::to_string(clan) + "].units",
                std::string(command) + " needs at least " + std::to_string(count) +
                    " unit types, the clan holds " + std::to_string(have));
}

bool AuthoringData::NeedClan(std::string_view command, std::string_view what, int clan) {
    // With 5 clans, 0 to 4 pass; an empty list refuses every value.
    if (clan >= 0 && clan < static_cast<int>(clans().size())) {
        return true;
    }
    return Fail(CampaignFile("clan"), "clan",
                std::string(command) + ": " + std::string(what) + " " + std::to_string(clan) +
                    " is not a clan of the catalogue (it holds " + std::to_string(clans().size()) + ")");
}

const AuthoringCommand* FindAuthoringCommand(std::string_view entry) {
    // The first match wins, so a menu label hides an equal entry in the second table.
    for (const auto* table : {&InfoMenu(), &ComanderCommands()}) {
        for (const AuthoringCommand& c : *table) {
            if (c.entry == entry) {
                return &c;
            }
        }
    }
    // A menu entry may also be named by the operation it runs.
    for (const AuthoringCommand& c : InfoMenu()) {
        // Reached only after both tables lack the entry, so a label takes precedence over an
        // operation name.
        if (c.name == entry) {
            return &c;
        }
    }
    return nullptr;
}
