// The advisor window.
#include "campaign/windows/gwn_advisor.h"

#include <algorithm>
#include <string>

#include "campaign/sc_global_build.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "widgets/gui_box.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_text_lists.h"

// Runs the advisor's window, where a hired advisor comments on the player's realm. Each update
// rewrites the captions and acts on at most one button; the topic methods then build one text and
// hand it to Say, which replaces what the box showed. The hired flag is kept in save_info.advisor,
// and Activate turns it into the choice between the offer panel and the advice panel, so it has to
// run after a hire. Trade is the one topic that needs a search: it goes through FindPrice twice,
// for cheap and for dear places.
ENGINE_COMPONENT(gwn_advisor);

using window_kit::SetText;
using window_kit::Take;

namespace {

// Positions in the language tables named at the right. They must keep step with the order of those
// tables, or a button gets another entry's caption.
constexpr int kBack = 2;                                     // menu_button
constexpr int kPrice = 4, kWeekly = 30;                      // other
constexpr int kOffer = 73, kRecruit = 1, kForeign = 79, kTrophies = 80, kTributeCaption = 81,
              kSack = 54;                                    // gwn_other
constexpr int kTradeCaption = 5;                             // the first gwn_open_windows table
constexpr int kStatesCaption = 3;                            // global_menu
constexpr int kNoMoney = 0;                                  // gwn_help_simple
// gwn_advisor
constexpr int kGreeting = 0, kSure = 1, kTradeRule = 2, kForExample = 3, kLow = 4, kHigh = 5, kBootyRule = 6,
              kNotKing = 8, kNoData = 9, kAggressive = 10, kGrewBy = 11, kThreat = 12, kWarLikely = 13,
              kShrankBy = 14, kModerate = 15, kLarge = 16, kNoWars = 17, kWeakest = 18, kTooManyWars = 19,
              kStrongestEnemy = 20, kTributeRule = 21, kTooWeak = 22, kStrongEnough = 23, kCandidate = 24,
              kModestRate = 25, kTooSmall = 26;
// The runs of blanks that put what follows on a line of its own in the text box.
constexpr std::size_t kHeadingRun = 48, kEntryRun = 56;

constexpr int kKing = 1;
constexpr int kVillage = 2, kPort = 3;  // map-unit kinds the trade advice leaves out
// Both the starting best distance and the distance given to a building that no longer exists. As
// the comparison is strict, a place this far off or farther is not picked.
constexpr float kNearStart = 100000;

// A building count of the saved history; a negative one reads as none.
int Count(const std::vector<int>& s, std::size_t i) {
    // An index past the end also reads as 0, so callers need no size check of their own.
    return i < s.size() ? std::max(0, s[i]) : 0;
}

// How far the state changed, in percent of where it started, as the advice words it.
int Percent(int first, int change) {
    // Neither argument may be 0, which Politic ensures before calling. The cast drops the
    // fraction: 8 buildings growing by 3 give 100 / (8 / 3) = 37.5, shown as 37.
    const float f = static_cast<float>(first);
    return static_cast<int>(100.0f / (f / static_cast<float>(change)));
}

}  // namespace

window_kit::Context gwn_advisor::Find() {
    // The texts are the manager's: the window has no language of its own.
    return window_kit::FromManager(script_windows, engine());
}

// Gives an empty string when there is no language, so callers can join texts without a check.
std::string gwn_advisor::Text(int index) {
    window_kit::Context c = Find();
    return c.l ? c.l->GetText(c.l->gwn_advisor, index) : std::string();
}

void gwn_advisor::Say(const std::string& text) {
    SetText(lab_info, text);
}

void gwn_advisor::Activate() {
    window_kit::Context c = Find();
    const bool hired = c.info && c.info->save_info.advisor;
    if (engine::GameObject* o = win_buy_advisor.get()) {
        o->set_active(!hired);
    }
    if (engine::GameObject* o = win_advisor.get()) {
        o->set_active(hired);
    }
    // A dismissal half confirmed earlier is forgotten here, so the next press of that button asks
    // again.
    kick = false;
    Say(Text(kGreeting));
}

// Judges growth by comparing the first and last entries of the saved building counts, while the
// size of the state comes from the buildings held now. Only a king gets this advice.
void gwn_advisor::Politic() {
    window_kit::Context c = Find();
    if (!c.info) {
        return;
    }
    const ClassGlobalMapUnit* army = window_kit::PlayerArmy(*c.info, c.game);
    const ClassClan* mine = map_lookups::At(c.info->clan, army ? army->clan : 0);
    if (!army || army->king != kKing || !mine) {
        Say(Text(kNotKing));
        return;
    }
    const std::vector<int>& s = mine->stat_buildings;
    // A first count of 0 has to stop here, because Percent divides by it.
    if (s.empty() || Count(s, 0) == 0) {
        Say(Text(kNoData));
        return;
    }
    const int first = Count(s, 0);
    const int last = Count(s, s.size() - 1);
    const int owned = static_cast<int>(mine->building.size());
    std::string text;
    // Loss is tested before size, so a shrunken state hears of it however small it is. Going from
    // 8 to 6 reads as 25%.
    if (last < first) {
        text = " " + Text(kShrankBy) + " " + std::to_string(Percent(first, first - last)) + "%.";
    } else if (owned >= 4 && last > first + 2) {
        // Growth must exceed two buildings: from 8, a last count of 10 is still moderate and 11 is
        // aggressive.
        text = Text(kAggressive) + " " + Text(kGrewBy) + " " + std::to_string(Percent(first, last - first)) +
               "%. " + Text(kThreat);
        // With no game or no such clan, the sentence about a likely war is left out.
        if (const ClassClan* near = c.game ? c.game->NearClanFriend(*mine, 10) : nullptr) {
            text += " " + Text(kWarLikely) + " " + near->name_text + ".";
        }
    } else if (owned < 4) {
        // Reached with fewer than four buildings and no loss, even when the count has grown.
        text = Text(kTooSmall);
    } else {
        text = Text(kModerate);
        if (owned >= 16) {
            text += " " + Text(kLarge);
        }
    }
    Say(text);
}

// Works in two passes: first it gathers under each product every building whose price passes the
// threshold, then it keeps the nearest building of each list. The result follows the order of
// products, with at most one entry each, and products without a place are absent. The gathered
// lists stay in the caller's member until the next search.
std::vector<gwn_advisor::ClassProductBuild> gwn_advisor::FindPrice(std::vector<ClassProductBuildArray>& lists,
                                                                    bool cheap) {
    std::vector<ClassProductBuild> result;
    window_kit::Context c = Find();
    if (!c.info || !c.game) {
        return result;
    }
    // One list per product, whatever the layout holds.
    if (lists.size() != products.size()) {
        log_.Log("gwn_advisor: " + std::to_string(lists.size()) + " place lists for " +
                 std::to_string(products.size()) + " products; made to fit");
        // The loops below use one index for both lists and products, so the sizes must agree.
        lists.resize(products.size());
    }
    // The lists outlive the call; without clearing, places from an earlier search would be offered
    // again.
    for (ClassProductBuildArray& l : lists) {
        l.product_build.clear();
    }
    const int player = window_kit::PlayerClan(*c.info, c.game);
    for (const engine::Handle<sc_global_unit>& h : c.game->buildings) {
        sc_global_unit* b = h.get();
        const ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
        const sc_global_build* build = b ? b->get_component<sc_global_build>() : nullptr;
        // Also passed over are buildings whose attack flag is off and those of clans at war with
        // the player.
        if (!r || !build || !r->attack || r->type == kVillage || r->type == kPort ||
            window_kit::HasState(*c.info, r->clan, player, EnumClanRespectType::War)) {
            continue;
        }
        for (std::size_t j = 0; j < lists.size(); ++j) {
            const int s = c.info->GetPricePercent(*build, products[j]);
            // A price exactly at the threshold counts as neither cheap nor dear.
            if (cheap ? s < -kPriceThreshold : s > kPriceThreshold) {
                lists[j].product_build.push_back({h, products[j]});
            }
        }
    }
    const sc_global_unit* me = c.game->script_unit.get();
    // Without a player's unit, distances are measured from the map's origin.
    const engine::Vec3 here = me ? me->transform().position() : engine::Vec3{0, 0, 0};
    for (const ClassProductBuildArray& l : lists) {
        const ClassProductBuild* nearest = nullptr;
        float best = kNearStart;
        for (const ClassProductBuild& p : l.product_build) {
            const sc_global_unit* b = p.build.get();
            // Of two places equally far away, the one gathered first wins.
            if (const float d = b ? engine::distance(b->transform().position(), here) : kNearStart; d < best) {
                best = d;
                nearest = &p;
            }
        }
        if (nearest) {
            result.push_back(*nearest);
        }
    }
    return result;
}

std::vector<gwn_advisor::ClassProductBuild> gwn_advisor::FindLowPrice() {
    return FindPrice(low_product_build, true);
}

std::vector<gwn_advisor::ClassProductBuild> gwn_advisor::FindHighPrice() {
    return FindPrice(high_product_build, false);
}

// The two searches fill separate member lists, so the second leaves the first one's places alone.
// If nothing is found, the headings still appear with nothing after them.
void gwn_advisor::Trade() {
    window_kit::Context c = Find();
    const std::vector<ClassProductBuild> low = FindLowPrice();
    const std::vector<ClassProductBuild> high = FindHighPrice();
    const auto places = [&](const std::vector<ClassProductBuild>& list) {
        std::string out;
        for (const ClassProductBuild& p : list) {
            sc_global_unit* b = p.build.get();
            const ClassGlobalMapUnit* r = b ? b->global_unit() : nullptr;
            // The leading blanks start a new line for each place, so every entry brings its own,
            // and each ends in a comma, the last included.
            out += std::string(kEntryRun, ' ') + (c.l ? c.l->GetText(c.l->product_type, p.product) : "") +
                   " - " + (r ? r->name_text : "") + ", ";
        }
        return out;
    };
    Say(Text(kTradeRule) + " " + Text(kForExample) + std::string(kHeadingRun, ' ') + Text(kLow) + places(low) +
        std::string(kHeadingRun, ' ') + Text(kHigh) + places(high));
}

void gwn_advisor::Booty() {
    Say(Text(kBootyRule));
}

void gwn_advisor::Clans() {
    window_kit::Context c = Find();
    if (!c.info || !c.game) {
        return;
    }
    const ClassClan* mine = map_lookups::At(c.info->clan, window_kit::PlayerClan(*c.info, c.game));
    if (!mine) {
        return;
    }
    // No wars and more than three wars each add a sentence; one to three add none.
    const int wars = c.game->ClanEnemyCount(*mine);
    std::string text = wars == 0 ? Text(kNoWars) : "";
    if (const ClassClan* weak = c.game->LowClanFriend(*mine)) {
        text += " " + Text(kWeakest) + " " + weak->name_text + ".";
    }
    if (wars > 3) {
        text += " " + Text(kTooManyWars);
    }
    if (const ClassClan* strong = c.game->HighClanEnemy(*mine)) {
        text += " " + Text(kStrongestEnemy) + " " + strong->name_text + ".";
    }
    Say(text);
}

// The general rule is told in any case; a clan is named only when ClanTribute finds one.
void gwn_advisor::Tribute() {
    window_kit::Context c = Find();
    std::string text = Text(kTributeRule);
    const ClassClan* mine = c.info ? map_lookups::At(c.info->clan, window_kit::PlayerClan(*c.info, c.game)) : nullptr;
    if (const ClassClan* payer = mine && c.game ? c.game->ClanTribute(*mine) : nullptr) {
        // Strength takes more than five buildings and more than the payer has: 6 against 5 is
        // enough, while 5 against 4 or 6 against 6 is too weak. The candidate is named either way.
        const bool strong = mine->building.size() > 5 && payer->building.size() < mine->building.size();
        text += " " + Text(strong ? kStrongEnough : kTooWeak) + " " + Text(kCandidate) + " " + payer->name_text +
                ". " + Text(kModestRate);
    }
    Say(text);
}

// Dismissal takes two presses: the first only asks and sets kick, the second clears the hired flag
// and leaves the window.
void gwn_advisor::Kick() {
    if (!kick) {
        Say(Text(kSure));
        kick = true;
        return;
    }
    window_kit::Context c = Find();
    if (c.info) {
        c.info->save_info.advisor = false;
    }
    if (c.w) {
        c.w->Back();
    }
}

// Does nothing until manager, language and game data are all there, since the code below uses them
// unchecked.
void gwn_advisor::on_update() {
    window_kit::Context c = Find();
    if (!c.w || !c.l || !c.info) {
        return;
    }
    sc_language& l = *c.l;
    SetText(button_back, l.GetText(l.menu_button, kBack));
    SetText(lab_price_text, l.GetText(l.other, kPrice));
    SetText(lab_price_week_text, l.GetText(l.other, kWeekly));
    SetText(lab_buy_advisor, l.GetText(l.gwn_other, kOffer));
    SetText(button_recruit, l.GetText(l.gwn_other, kRecruit));
    SetText(button_politic, l.GetText(l.gwn_other, kForeign));
    SetText(button_trade, l.GetText(l.gwn_open_windows[0], kTradeCaption));
    SetText(button_booty, l.GetText(l.gwn_other, kTrophies));
    SetText(button_clans, l.GetText(l.global_menu, kStatesCaption));
    SetText(button_tribute, l.GetText(l.gwn_other, kTributeCaption));
    SetText(button_kicks, l.GetText(l.gwn_other, kSack));
    SetText(lab_money, std::to_string(c.info->money));
    SetText(lab_price, std::to_string(price));
    SetText(lab_price_week, std::to_string(price_week));
    // Leaving comes first and returns, so no other button is acted on in the same update.
    if (Take(button_back)) {
        c.w->Back();
        return;
    }
    // The hired flag is tested before the button, so a hired advisor cannot be paid for twice.
    if (!c.info->save_info.advisor && Take(button_recruit)) {
        // Funds are checked before anything changes; a player short of money gets the help text
        // and stays unhired.
        if (!c.info->CheckMoney(price)) {
            c.w->Help(kNoMoney);
            return;
        }
        c.info->save_info.advisor = true;
        // The price goes through the running game when there is one, otherwise straight to the
        // stored data, so it is charged once.
        if (c.game) {
            c.game->AddMoney(-price, false);
        } else {
            c.info->AddMoney(-price);
        }
        // Swaps the panels at once and shows the greeting.
        Activate();
    } else if (Take(button_politic)) {
        Politic();
    } else if (Take(button_trade)) {
        Trade();
    } else if (Take(button_booty)) {
        Booty();
    } else if (Take(button_clans)) {
        Clans();
    } else if (Take(button_tribute)) {
        Tribute();
    } else if (Take(button_kicks)) {
        Kick();
    }
}
