// The ground under the player's army: the landscape kind and castle backdrop of the
// coming battle or visit, the sea battle on water, and the unit preview's ground.
#include <array>
#include <optional>
#include <string_view>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {

// Finds what lies under the player's army by casting a ray straight down and reading the tag of
// the ground it hits. SetLandscape writes the result into the battle record, may switch the window
// level to the sea battle, and then lets LoadFonCastle choose a backdrop from the nearest
// building. GetLandscape answers the same question for the unit preview without changing anything.
// GetLandscapeDistance tells whether the army has moved far enough since the last accepted
// position, which it keeps in landscape_pos_old.
constexpr float kProbeHeight = 500;
constexpr float kProbeLength = 1000;
constexpr float kCastleRange = 50;
constexpr float kPreviewMove = 30;
constexpr int kLevelField = 1;
constexpr int kLevelSea = 6;
constexpr int kPreviewWater = 9;
constexpr std::string_view kWaterTag = "global_water";

// Landscape number by ground tag; the preview knows only the first nine.
constexpr std::array<std::string_view, 11> kLandscapeTags = {"ls_g",    "ls_s",    "ls_d",    "ls_em_g",
                                                             "ls_em_s", "ls_em_d", "ls_m_g",  "ls_m_s",
                                                             "ls_m_d",  "ls_g2",   "ls_em_g2"};
constexpr int kPreviewKinds = 9;

// The position in kLandscapeTags is the number stored in the battle record, so reordering the
// table changes its meaning. "ls_m_g" gives 6; an unknown tag gives -1.
int LandscapeOf(std::string_view tag) {
    for (std::size_t i = 0; i < kLandscapeTags.size(); ++i) {
        if (kLandscapeTags[i] == tag) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<engine::RaycastHit> Probe(engine::Engine& e, engine::Vec3 pos, int mask) {
    engine::QueryOptions options;
    options.mask = static_cast<engine::LayerMask>(mask);
    // The ray starts 500 above the position and runs 1000 down, so it covers ground from 500 above
    // the army to 500 below it.
    return e.service<engine::PhysicsWorld>().raycast(pos + engine::Vec3{0, kProbeHeight, 0},
                                                     engine::Vec3{0, -1, 0}, kProbeLength, options);
}

// The player's army as his map control holds it, else the controller's own link.
engine::GameObject* PlayerArmy(sc_global_game& game) {
    if (sc_global_player* control = game.script_global_player.get()) {
        if (engine::GameObject* army = control->player.get()) {
            return army;
        }
    }
    return game.script_unit ? &game.script_unit->object() : nullptr;
}

}  // namespace

void sc_global_game::SetLandscape() {
    engine::GameObject* army = PlayerArmy(*this);
    sc_fight_info* record = script_fight.get();
    if (!army || !record) {
        engine::log("sc_global_game.SetLandscape: no player's army or battle record");
        return;
    }
    const engine::Vec3 pos = army->transform().position();
    if (const auto ground = Probe(engine(), pos, lm_landscape)) {
        global_windows* windows = script_windows.get();
        // Water switches only the field level to the sea level. With another level set, or no
        // window manager, the second probe still looks for a landscape kind on its own layer mask.
        if (ground->tag == kWaterTag && windows && windows->level == kLevelField) {
            windows->level = kLevelSea;
        } else if (const auto kind = Probe(engine(), pos, lm_landscape_ray)) {
            // An unknown tag leaves the record's earlier landscape in place.
            if (const int n = LandscapeOf(kind->tag); n >= 0) {
                record->landscape = n;
            }
        }
    }
    LoadFonCastle();
}

void sc_global_game::LoadFonCastle() {
    sc_fight_info* record = script_fight.get();
    engine::GameObject* army = PlayerArmy(*this);
    if (!record || !army) {
        engine::log("sc_global_game.LoadFonCastle: no player's army or battle record");
        return;
    }
    sc_global_unit* near =
        FindNearBuild(army->transform().position(), static_cast<int>(kCastleRange), EnumFNBtype::Все);
    const ClassGlobalMapUnit* r = near ? near->global_unit() : nullptr;
    if (!r) {
        return;
    }
    // Levels 2 and 8, which Profit books as castles and ports, share backdrop 1, and towns (4) get
    // 2. Other buildings leave fon_castle as it was.
    if (r->type_level == 2 || r->type_level == 8) {
        record->fon_castle = 1;
    } else if (r->type_level == 4) {
        record->fon_castle = 2;
    }
}

int sc_global_game::GetLandscape() {
    sc_global_unit* army = script_unit.get();
    if (!army) {
        return 0;
    }
    const engine::Vec3 pos = army->object().transform().position();
    const auto ground = Probe(engine(), pos, lm_landscape);
    if (!ground) {
        return 0;
    }
    const global_windows* windows = script_windows.get();
    if (ground->tag == kWaterTag && windows && windows->level == kLevelField) {
        return kPreviewWater;
    }
    const auto kind = Probe(engine(), pos, lm_landscape_ray);
    const int n = kind ? LandscapeOf(kind->tag) : -1;
    // Kinds 9 and 10 fall back to 0. Without this limit "ls_g2", number 9 in the table, would be
    // taken for the preview's water, which is also 9.
    return n >= 0 && n < kPreviewKinds ? n : 0;
}

bool sc_global_game::GetLandscapeDistance() {
    sc_global_unit* army = script_unit.get();
    if (!army) {
        return false;
    }
    const engine::Vec3 pos = army->object().transform().position();
    // The stored position moves only when the answer is true, so short steps add up: after a true
    // at 0, a call at 20 gives false and one at 40 gives true. A zero vector stands for "nothing
    // stored yet".
    if (engine::distance(landscape_pos_old, pos) > kPreviewMove ||
        landscape_pos_old == engine::Vec3{0, 0, 0}) {
        landscape_pos_old = pos;
        return true;
    }
    return false;
}
