// What the authoring commands work on outside the editor: the catalogue loaded from
// its folder, the setting's map units and a shop window's lists, with the log the
// commands write and the table of commands the catalogue tool offers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/records_units.h"
#include "engine/random.h"

/// The copies that the shop-window copy commands make (their component's fields).
struct ComanderCopyElement {
    int array_int_index = 0;
    std::vector<int> array_int;
    int list_int_index = 0;
    std::vector<int> list_int;
    std::vector<ClassListInt> classList_int;

    template <class V>
    void fields(V& v) {
        v("array_int_index", array_int_index)("array_int", array_int)("list_int_index", list_int_index);
        v("list_int", list_int)("classList_int", classList_int);
    }
};

struct AuthoringData {
    Catalogue catalogue;         // campaign: sc_info's catalogue; menu: sc_info_simple's lists
    ClassGlobalUnitList armies;  // the setting's initial map units, in file order
    bool armies_loaded = false;
    std::vector<ClassListInt> shop_objects;  // the lists a gwn_shop_objects holds
    bool shop_loaded = false;
    ComanderCopyElement copy_element;
    int copy_clan = 0;  // positions in the clan list to copy from and to
    int paste_clan = 0;
    int mod = 0;  // position in mod_type of the setting to edit
    engine::Random random;

    std::filesystem::path catalogue_folder;  // for the file part of error lines
    std::filesystem::path armies_file;
    std::filesystem::path shop_file;
    std::filesystem::path names_file;  // the unit-name text table, whose Russian list names armies

    std::vector<std::string> log;  // developer log lines, in order
    std::vector<std::string> out;  // text for standard output (CopyText)
    std::string error;             // why the last command stopped: "file: place: problem"

    CampaignCatalogue& campaign() { return catalogue.campaign; }
    std::vector<ClassClan>& clans() { return catalogue.campaign.clan; }
    /// The armies of clan `clan`: the map units naming it, in file order.
    std::vector<ClassGlobalMapUnit*> ArmiesOf(int clan);

    std::string CampaignFile(std::string_view list) const;
    std::string MenuFile(std::string_view list) const;
    /// Logs a finished command's name; always true.
    bool Done(std::string_view name) {
        log.emplace_back(name);
        return true;
    }
    /// Records why a command stops; always false.
    bool Fail(std::string_view file, std::string_view place, std::string_view problem);
    /// Stops unless the setting's map units are loaded.
    bool NeedArmies(std::string_view command);
    /// Stops unless the catalogue holds at least `count` clans.
    bool NeedClans(std::string_view command, int count);
    /// Stops unless clan `clan` exists and holds at least `count` unit types.
    bool NeedUnits(std::string_view command, int clan, int count);
    /// Stops unless `clan` is a position in the clan list; `what` names the field.
    bool NeedClan(std::string_view command, std::string_view what, int clan);
};

/// One command the catalogue tool offers.
struct AuthoringCommand {
    enum Needs : unsigned {
        kNone = 0,
        kArmies = 1u << 0,    // the setting's map units
        kConsent = 1u << 1,   // changes so much that it runs only with --yes
        kArgument = 1u << 2,  // takes a text: NAME=TEXT
        kEmpty = 1u << 3,     // changes nothing
    };
    std::string_view entry;  // the name the author gives (a menu entry's label)
    std::string_view name;   // the operation that runs
    std::string_view owner;  // the component that offers it in the editor
    bool (*run)(AuthoringData&, std::string_view argument) = nullptr;  // nullptr: not built yet
    unsigned needs = kNone;
};

/// A command without argument as a table entry.
template <bool (*F)(AuthoringData&)>
bool NoArgument(AuthoringData& d, std::string_view) {
    return F(d);
}

/// The twenty-six entries of the catalogue component's menu, in menu order.
const std::vector<AuthoringCommand>& InfoMenu();
/// The clan and squad component's operations, then the shop-copy and avatar commands.
const std::vector<AuthoringCommand>& ComanderCommands();
/// The command of either table with `entry` as its name; nullptr when none.
const AuthoringCommand* FindAuthoringCommand(std::string_view entry);
