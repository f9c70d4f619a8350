// The campaign window manager's services to the older map dialogue window, the
// armour preview and the rate prompt's countdown.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_army.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"

namespace {

// Pages of the older dialogue window that DialogFunction answers with.
enum DialogPage : int {
    kPageOwnButton = 0,
    kThroneSupported = 8,
    kThroneRefused = 9,
    kThroneAlreadySupported = 10,
    kAlreadyKing = 11,
    kLowFame = 6,
    kLowRespect = 7,
    kLordInFight = 12,
    kLordTooFewSoldiers = 13,
    kLordFollows = 14,
    kLordTooManySoldiers = 16,
    kAlreadyWarlord = 19,
};

constexpr int kThroneGain = 20;

// A claim to a title is turned down for one who holds it or lacks fame or respect:
// the page that says why, or 0 when the claim may go on.
int ClaimRefused(const sc_info& info, int title, int claimed, int already, int fame, int respect) {
    if (title == claimed) {
        return already;
    }
    if (info.fame < fame) {
        return kLowFame;
    }
    if (info.respect < respect) {
        return kLowRespect;
    }
    return kPageOwnButton;
}

}  // namespace

int global_windows::DialogFunction(int _num) {
    sc_info* info = script_info.get();
    if (!info || info->global_unit.empty()) {
        engine::log("global_windows.DialogFunction: no player's army; function " + std::to_string(_num) +
                    " does nothing");
        return kPageOwnButton;
    }
    const int title = info->global_unit[0].king;
    sc_global_unit* lord = global_unit_1.get();
    ClassGlobalMapUnit* lord_army = lord ? lord->global_unit() : nullptr;
    auto no_lord = [&] {
        engine::log("global_windows.DialogFunction: no lord spoken to; function " + std::to_string(_num) +
                    " does nothing");
        return kPageOwnButton;
    };
    switch (_num) {
        case 2:  // claim to the throne
            if (const int refused =
                    ClaimRefused(*info, title, 1, kAlreadyKing, info->info_king_fame, info->info_king_respect)) {
                return refused;
            }
            if (!lord) {
                return no_lord();
            }
            if (lord->d_throne == 1) {
                return kThroneAlreadySupported;
            }
            if (lord->d_throne == 2) {
                return kThroneRefused;
            }
            // The lord decides once; asking again hears the same answer.
            lord->d_throne = engine().random().range(1, 3);
            if (lord->d_throne == 1) {
                if (sc_global_game* game = script_game.get()) {
                    game->AddThrone(kThroneGain);
                }
                return kThroneSupported;
            }
            return kThroneRefused;
        case 3:
            OpenWindow(EnumGWN::fight, true);
            return kPageOwnButton;
        case 4: {  // the lord follows the player
            if (!lord || !lord_army) {
                return no_lord();
            }
            if (lord->fight) {
                return kLordInFight;
            }
            if (lord_army->unit_count < lord_army->min_units) {
                return kLordTooFewSoldiers;
            }
            if (title != 1) {
                return kPageOwnButton;
            }
            sc_global_game* game = script_game.get();
            sc_global_unit* player = game ? game->script_unit.get() : nullptr;
            sc_global_move* move = lord->script_move.get();
            if (player && move) {
                move->TargetFriend(*player);
            } else {
                engine::log(
                    "global_windows.DialogFunction: the lord cannot follow without an army to follow");
            }
            return kLordFollows;
        }
        case 5:
            if (!lord_army) {
                return no_lord();
            }
            if (lord_army->unit_count > lord_army->max_units) {
                return kLordTooManySoldiers;
            }
            body_screen_interior = 0;
            OpenWindow(EnumGWN::units_town, true);
            return kPageOwnButton;
        case 6:  // claim to be warlord
            return ClaimRefused(*info, title, 2, kAlreadyWarlord, info->info_warlord_fame,
                                info->info_warlord_respect);
        case 7:
        case 8: {  // send the lord to a castle
            if (!lord) {
                return no_lord();
            }
            if (lord->fight) {
                return kLordInFight;
            }
            if (title != 1) {
                return kPageOwnButton;
            }
            // The window fills its list for the mode on opening, so the mode goes first.
            const int num = Gwn(EnumGWN::go_to_castle);
            if (window.size() > static_cast<std::size_t>(num)) {
                ClassGWSit& entry = window[static_cast<std::size_t>(num)];
                if (!entry.window && entry.window_ui.Has()) {
                    entry.window = engine::handle_of(CreateWindow(entry.window_ui, false));
                    if (engine::GameObject* o = entry.window.get()) {
                        o->set_active(false);
                    }
                }
                if (engine::GameObject* o = entry.window.get()) {
                    if (gwn_gocastle* go = o->get_component<gwn_gocastle>()) {
                        go->attack = _num == 8;
                    }
                }
            }
            OpenWindow(EnumGWN::go_to_castle, true);
            return kLordFollows;
        }
        default:
            return kPageOwnButton;
    }
}

bool global_windows::DialogDoubleFunction(int _num) {
    const sc_info* info = script_info.get();
    return _num == 1 && info && !info->global_unit.empty() && info->global_unit[0].king == 0;
}

void global_windows::OpenArmorPreview(int _object) {
    const sc_info* info = script_info.get();
    if (!info || _object < 0 || static_cast<std::size_t>(_object) >= info->objects.size()) {
        engine::log("global_windows.OpenArmorPreview: no catalogue item " + std::to_string(_object) +
                    "; nothing opened");
        return;
    }
    ActivateWindow(true, Gwn(EnumGWN::armor_preview), false);
    const ClassGWSit* entry = static_cast<std::size_t>(Gwn(EnumGWN::armor_preview)) < window.size()
                                  ? &window[static_cast<std::size_t>(Gwn(EnumGWN::armor_preview))]
                                  : nullptr;
    engine::GameObject* o = entry ? entry->window.get() : nullptr;
    // The preview script comes with the rewards; without it the window shows as laid out.
    if (!o || !o->send_message("OpenPreview", std::vector<engine::Value>{engine::Value(_object)})) {
        engine::log("global_windows.OpenArmorPreview: window 82 has no preview; item " +
                    std::to_string(_object) + " not shown");
    }
}

int global_windows::CalculateUnitsPower(const std::vector<engine::Handle<sc_global_unit>>& units) {
    // Summed wide: many large armies on one side must not wrap into a weak one.
    std::int64_t power = 0;
    for (const engine::Handle<sc_global_unit>& h : units) {
        if (const sc_global_unit* u = h.get()) {
            power += u->power;
        }
    }
    return window_kit::Clamped(power);
}

// ---- the rate prompt ------------------------------------------------------------------

void global_windows::on_start() {
    LoadRate();
}

void global_windows::LoadRate() {
    // A rating once given is kept: asking again at every map start would nag a
    // player who already answered.
    const engine::Settings& s = engine().settings();
    rated = s.has_key(rate_key);
    rate = s.get_int(rate_key, -1);
    if (rated && (rate < 0 || rate > kRateStars)) {
        engine::log("global_windows: stored rating under \"" + rate_key + "\" is no number of 0 to " +
                    std::to_string(kRateStars) + " stars; read as 0");
    }
    if (rate < 0 || rate > kRateStars) {
        rate = 0;
    }
}

void global_windows::Rated() {
    LoadRate();
    // The prompt hides only its own object: its layer goes too, so the map runs on.
    const int prompt = Gwn(EnumGWN::rate_app);
    if (window_num == prompt && static_cast<std::size_t>(prompt) < window.size()) {
        engine::GameObject* o = window[static_cast<std::size_t>(prompt)].window.get();
        if (!o || !o->active_self()) {
            Back();
        }
    }
    sc_info* info = script_info.get();
    if (info && rate < info->game_info.rate_min) {
        info->game_info.rate_time = static_cast<float>(info->game_info.rate_time_max);
    }
}

void global_windows::RateCountdown() {
    sc_info* info = script_info.get();
    sc_global_game* game = script_game.get();
    if (!info || !game || game->pause) {
        return;
    }
    ClassGameInfo& g = info->game_info;
    if (rate >= g.rate_min || g.rate_time <= 0) {
        return;
    }
    g.rate_time -= game->DeltaTime;
    if (g.rate_time <= 0) {
        g.rate_time = static_cast<float>(g.rate_time_max);
        OpenWindow(EnumGWN::rate_app, true);
    }
}
