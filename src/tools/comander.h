// The clan and squad authoring component's operations on the loaded data: copying
// clans and their tables, the bulk upgrade, level, squad-slot and price settings of
// the unit types, booty lists, a setting's relation list, map-unit owners and the
// profile's item lists; with the shop-window copy commands and the avatar command.
#pragma once

#include <string_view>

#include "engine/scene.h"
#include "tools/authoring_data.h"

/// The clan and squad component. Each operation checks first what it needs and stops
/// before any change, with the reason in `AuthoringData::error`, when it is missing.
/// The copying operations copy: the target never shares a record with its source.
class Comander {
public:
    static bool AddClan(AuthoringData& d);
    static bool CopyClan(AuthoringData& d);
    static bool AddSquadType(AuthoringData& d);
    static bool CopyHistory(AuthoringData& d);
    static bool CopyClanShop(AuthoringData& d);
    static bool SquadType(AuthoringData& d);
    static bool SetSquadType(AuthoringData& d);
    static bool HomeOwnerNull(AuthoringData& d);
    static bool ResetOwner(AuthoringData& d);
    /// Also points every clan's relation indices into the rebuilt list.
    static bool AddClansRespect(AuthoringData& d);
    static bool SetPriceIndex(AuthoringData& d);
    static bool AddUnitBooty(AuthoringData& d);
    static bool SetNextSoldierAll(AuthoringData& d);
    static bool SetLevelAll(AuthoringData& d);
    static bool SetSquadTypeAllClans(AuthoringData& d);
    static bool AddArmor(AuthoringData& d);
    static bool AddWeapon(AuthoringData& d);
    static bool Replace(AuthoringData& d);
    /// Logs the holder's name and gives the text to standard output.
    static bool CopyText(AuthoringData& d, std::string_view text);
    /// These change nothing.
    static bool Button(AuthoringData& d);
};

/// The shop-window copy commands; each logs its name, or says that nothing was done.
bool CommandCopyArayInt(AuthoringData& d);
bool CommandCopyListInt(AuthoringData& d);
bool CommandCopyClassListInt(AuthoringData& d);
bool CommandPasteArrayInt(AuthoringData& d);
bool CommandPasteListInt(AuthoringData& d);
bool CommandPasteClassListInt(AuthoringData& d);

/// The avatar command: logs its name and changes nothing.
class CommanderHelper {
public:
    static bool CommandSetAvatars(AuthoringData& d);
};

/// Holds one clan record that an author fills in a scene; does nothing.
class sc_copy_clan : public engine::Component {
public:
    ClassClan clan;

    template <class V>
    void fields(V& v) {
        v("clan", clan);
    }
};

/// An empty component.
class sc_class : public engine::Component {};
