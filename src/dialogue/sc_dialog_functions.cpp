// The dialogue panel's actions: what an answer does to the campaign, the generated
// answer lists, and the ransom price and whereabouts that the answers tell.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "battle/soldier/sc_take_object.h"
#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_army.h"
#include "campaign/windows/window_kit.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/dialog_kit.h"
#include "dialogue/sc_dialog.h"
#include "widgets/ui_info.h"

using dialog_kit::Pin;
using dialog_kit::Random;
using dialog_kit::WarnOnce;
using map_lookups::At;

namespace {

using F = EnumDialogFunction;
using Param = EnumDialogParam;
constexpr EnumInsertUnit kMe = EnumInsertUnit::Игрок;
constexpr EnumInsertUnit kYou = EnumInsertUnit::Собеседник;

// Colour slots of the inserted fragments.
constexpr int kSlotName = 0, kSlotPlace = 2, kSlotLiteral = 3, kSlotMoney = 4, kSlotSkill = 6;

// gwn_dialog lines.
constexpr int kLineWhere = 62, kLineNoIdea = 63, kLineDemandGreedy = 122, kLineDemandDeal = 123,
              kLineOfferPathetic = 127, kLineOfferDeal = 128, kLineHired = 162, kLineBought = 167,
              kLineBookOffer = 168, kLineBookBuy = 169, kLineNoInfo = 170, kLinePayForInfo = 171,
              kLineHeroSeen = 172, kLineAgreePay = 173, kLineMelody = 175, kLineHeroGone = 182,
              kLineCompanions = 183, kLineSupportKing = 8, kLineSupportWarlord = 31, kLineInSquad = 19,
              kLineNoPlace = 21;
// gwn_info texts.
constexpr int kInfoFame = 0, kInfoThrone = 2, kInfoSquad = 5, kInfoLords = 8, kInfoBought = 28,
              kInfoLeaving = 35;
// unit_name texts.
constexpr int kNameBookseller = 673, kNameTraveler = 674;
constexpr int kReasonBetrayal = 11;  // gwn_war_reason
constexpr int kWindowGarrison = 11;
constexpr int kSectionOther = 4;  // inventory section Другое
// Both ransom lists, the bounds check on a ransom choice and the melody list use this count.
// Raising it without adding a melody name would leave a null entry in kMelodies, and
// LoadGeneratedButtons builds a std::string from every entry.
constexpr int kOffers = 5;
constexpr int kMaxDismissed = 100000;

// Reply picks one line of such a list at random. The lists live at namespace scope, so the arrays
// behind them last as long as the program and Reply can take them by value.
const std::initializer_list<int> kNotPersuaded = {111, 112, 113};
const std::initializer_list<int> kPrepareToFight = {117, 118, 119};
const std::initializer_list<int> kTryOurLuck = {114, 115, 116};
const std::initializer_list<int> kAgreement = {189, 190, 191};
const std::initializer_list<int> kNoMoneyFour = {20, 163, 164, 165};
const std::initializer_list<int> kNoMoneyThree = {20, 163, 165};

const char* const kMelodies[kOffers] = {"Green Meadows", "Duel", "City Walk", "Adventure Traveler", "Serenity"};

std::string Number(long long n) {
    return std::to_string(n);
}

std::string Real(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Kind(const ClassDialogFunctionElement& a) {
    return "sc_dialog: action kind " + std::to_string(static_cast<int>(a.type)) + ": ";
}

}  // namespace

// ---- small pieces ------------------------------------------------------------------------

void sc_dialog::SetText(const std::string& text) {
    answer = text;
    ShowAnswer();
}

// Random excludes its upper bound, so with three lines it gives 0, 1 or 2, each a valid offset. An
// empty set would have nothing to point at, so callers must pass at least one line. With
// player_insert the "*" in the line is filled with the player's л_а insert.
std::string sc_dialog::Reply(std::initializer_list<int> set, bool player_insert) {
    const int line = *(set.begin() + Random(0, static_cast<int>(set.size())));
    return player_insert ? GetLanguageDialog(line, GetDialogInsert(EnumAnswerInsert::л_а, kMe, "*"))
                         : GetLanguageDialog(line);
}

void sc_dialog::OfferRestart() {
    LoadResetElement();
}

void sc_dialog::InfoLine(const std::string& line) {
    if (ui_info* list = info_list.get()) {
        list->AddElement(line);
    }
}

// The campaign game applies the gain when there is one; otherwise the fame number is raised
// directly, summed in 64 bits so that Pin sees the true total before it becomes an int. The line
// shown has a fixed plus sign, which suits positive amounts such as the 10 and 3 passed by
// FunctionElement.
void sc_dialog::AddFameGain(int amount) {
    if (sc_global_game* game = Game()) {
        game->AddFame(amount);
    } else if (sc_info* info = Info()) {
        info->fame = Pin(static_cast<std::int64_t>(info->fame) + amount);
    }
    sc_language* l = Language();
    InfoLine(Functions::GetColorText(l ? l->GetText(l->gwn_info, kInfoFame) : "", engine::Color::white()) +
             Functions::GetColorText(" +" + Number(amount), engine::Color::green()));
}

void sc_dialog::AddGainLine(int text) {
    sc_language* l = Language();
    InfoLine(Functions::GetColorText(l ? l->GetText(l->gwn_info, text) : "", engine::Color::white()) +
             Functions::GetColorText(" +1", engine::Color::green()));
}

// This reports a change and does not make one; callers adjust the throne or lords' value
// themselves. The sign is part of the text and the number is absolute: -20 shows as the label, a
// minus and 20. Widening before llabs matters for the lowest int, whose absolute value does not
// fit in an int.
void sc_dialog::AddStandingLine(bool throne, int amount) {
    sc_language* l = Language();
    const std::string label = l ? l->GetText(l->gwn_info, throne ? kInfoThrone : kInfoLords) : "";
    const std::string size =
        Functions::GetColorText(Number(std::llabs(static_cast<long long>(amount))), Color(kSlotName));
    if (amount >= 1) {
        sc_global_game* game = Game();
        const engine::Color* info_colour = game ? At(game->color_info, 4) : nullptr;
        const engine::Color colour = throne ? (info_colour ? *info_colour : engine::Color::white())
                                            : engine::Color{0, 1, 1, 1};
        InfoLine(Functions::GetColorText(label, colour) + Functions::GetColorText(" +", engine::Color::green()) +
                 size);
    } else {
        InfoLine(Functions::GetColorText(label + " -", engine::Color::red()) + size);
    }
}

// ---- prices and whereabouts ----------------------------------------------------------------

int sc_dialog::GetPriceGlobalUnit(const sc_global_unit* army, int index) {
    const std::int64_t hundreds = std::clamp<std::int64_t>((army ? army->power : 0) / 100, 1, 1000);
    return Pin((20 * static_cast<std::int64_t>(index) + 100) * hundreds);
}

// Searches for a building around the army's position on the map, with villages left out. An army
// with no map object, no campaign game, nothing found, or a find without a record all end in the
// same line of not knowing. The name is escaped before colouring, so that characters in it are not
// read as markup.
std::string sc_dialog::GetNearBuild(const ClassGlobalMapUnit& unit) {
    sc_info* info = Info();
    sc_global_game* game = Game();
    const sc_global_unit* object = unit.script_unit.get();
    sc_global_unit* build =
        game && object ? game->FindNearBuild(object->object().transform().position(), 10000,
                                             sc_global_game::EnumFNBtype::БезДеревень)
                       : nullptr;
    const ClassGlobalMapUnit* record = build && info ? At(info->global_unit, build->index) : nullptr;
    if (!record) {
        return GetLanguageDialog(kLineNoIdea);
    }
    return Functions::ReplaceSymbols(
        GetLanguageDialog(kLineWhere),
        {{"*", Functions::GetColorText(Functions::EscapeRichText(record->name_text), Color(kSlotPlace))},
         {"&", ClanName(record->clan)}});
}

// The hero is followed through linked tables: his entry in the setting gives clan and type, the
// type gives the character, and the character gives the status that says whether he is in a
// tavern. Each lookup starts from the one before, so one broken link leaves the rest null and the
// answer becomes the line that he is gone.
std::string sc_dialog::GetHeroPosition(int hero) {
    sc_info* info = Info();
    const ClassUnitIndex* entry = info ? At(info->current_mod.hero, hero) : nullptr;
    const ClassFIHeroInfo* seen = At(build_info.heroes_info, hero);
    const ClassClan* clan = entry ? At(info->clan, entry->clan) : nullptr;
    const ClassGlobalUnit* type = clan ? At(clan->units, entry->type) : nullptr;
    const ClassUnit* character = type ? At(info->unit, type->unit) : nullptr;
    const ClassUnitInfo* status = character ? At(info->unit_info, character->unit_info) : nullptr;
    if (!entry || !type) {
        WarnOnce("sc_dialog: no hero " + std::to_string(hero) + " in the campaign setting");
    }
    if (!status || !seen || status->status != EnumUnitStatus::Таверна) {
        return GetLanguageDialog(kLineHeroGone);
    }
    sc_language* l = Language();
    std::string place = l ? l->GetText(l->unit_name, seen->build) : "";
    if (seen->build_near >= 1 && l) {
        place += " " + l->GetText(l->unit_name, seen->build_near);
    }
    const std::string line =
        GetLanguageDialog(kLineHeroSeen, GetDialogInsert(EnumAnswerInsert::л_а, kYou, "$"));
    return Functions::ReplaceSymbols(
        line, {{"*", Functions::GetColorText(Functions::EscapeRichText(place), Color(kSlotPlace))},
               {"&", ClanName(seen->clan)}});
}

// Null means there is no status record that may be changed. Both callers then leave the status
// alone and go on with the rest of the action.
ClassUnitInfo* sc_dialog::RespondentStatus() {
    // Unit types without a character of their own share entry 0, whose status is not theirs.
    sc_info* info = Info();
    if (!info || !respondent || respondent->unit <= 0 || !unit_respondent) {
        return nullptr;
    }
    return At(info->unit_info, unit_respondent->unit_info);
}

// ---- running actions -----------------------------------------------------------------------

EnumDialogFunctionReturn sc_dialog::Function(const ClassDialogFunction& list, const std::string& label) {
    engine::log(label + " Function");
    EnumDialogFunctionReturn result = EnumDialogFunctionReturn::Нет;
    // A copy: an action may replace the node the list belongs to.
    const std::vector<ClassDialogFunctionElement> actions = list.element;
    for (const ClassDialogFunctionElement& action : actions) {
        if (FunctionElement(action) == EnumDialogFunctionReturn::Сбросить) {
            result = EnumDialogFunctionReturn::Сбросить;
        }
    }
    return result;
}

// The handlers rely on the checks in this switch: OfferBook, BuyBook, AskHero and TellHero index
// their tables directly, and the oath and claim handlers dereference the game, so the checks must
// stay in front of those calls. A value refused here returns Нет and leaves the answer as it
// stood.
EnumDialogFunctionReturn sc_dialog::FunctionElement(const ClassDialogFunctionElement& action) {
    engine::log("FunctionElement");
    constexpr auto kTook = EnumDialogFunctionReturn::Сбросить;
    constexpr auto kOn = EnumDialogFunctionReturn::Нет;
    sc_info* info = Info();
    global_windows* windows = script_global_windows.get();
    sc_global_game* game = Game();
    const int v = action.value_int;
    // The campaign map's rules: without them the action does nothing.
    auto on_map = [&]() {
        if (!info || !game) {
            WarnOnce(Kind(action) + "needs the campaign map; nothing done");
            return false;
        }
        return true;
    };
    auto respondent_army = [&]() -> ClassGlobalMapUnit* {
        ClassGlobalMapUnit* r = GlobalRespondent();
        if (!r) {
            WarnOnce(Kind(action) + "the respondent is no map army; nothing done");
        }
        return r;
    };
    // v is a position in the clan's own unit list, not a number in the global unit table, which
    // matches what the Лорды buttons carry. A position outside the list becomes index -1, which
    // the second lookup rejects. Testing r before the warning avoids a second message after
    // respondent_army has given one.
    auto map_unit_of_clan = [&](bool king) -> ClassGlobalMapUnit* {
        ClassGlobalMapUnit* r = respondent_army();
        const ClassClan* clan = r && info ? At(info->clan, r->clan) : nullptr;
        const int* index = clan && !king ? At(clan->unit, v) : nullptr;
        ClassGlobalMapUnit* u = clan ? At(info->global_unit, king ? clan->king : (index ? *index : -1)) : nullptr;
        if (r && !u) {
            WarnOnce(Kind(action) + "no such map unit of clan " + std::to_string(r->clan) + "; nothing done");
        }
        return u;
    };
    auto valid_clan = [&]() {
        if (!info || !At(info->clan, v)) {
            WarnOnce(Kind(action) + "no clan " + std::to_string(v) + "; nothing done");
            return false;
        }
        return true;
    };
    auto offer = [&]() {
        if (v < 0 || v >= kOffers) {
            WarnOnce(Kind(action) + "no offer " + std::to_string(v) + "; nothing done");
            return false;
        }
        return true;
    };
    switch (action.type) {
        case F::Нет:
        case F::Известность:
        case F::УсталостьОтряда:
            return kOn;
        case F::Назад:
            BackElement();
            return kTook;
        case F::МестоположениеЛорда:
        case F::МестоположениеКороляСобеседника:
            if (ClassGlobalMapUnit* u = map_unit_of_clan(action.type == F::МестоположениеКороляСобеседника)) {
                SetText(GetNearBuild(*u));
                return kTook;
            }
            return kOn;
        case F::ПараметрыДиалога:
            // The reward goes with the first acquaintance, so the old value must be read before
            // SetDialog overwrites it. Going from 0 to 1 earns 10 fame; setting 1 again earns
            // nothing.
            if (action.dialog_param == Param::Знакомство && GetDialog(action.unit, Param::Знакомство) == 0) {
                AddFameGain(10);
            }
            SetDialog(action.unit, action.dialog_param, v);
            return kOn;
        case F::КланИгрока:
            if (ClassGlobalMapUnit* u = GlobalPlayer(); u && valid_clan()) {
                u->clan = v;
            }
            return kOn;
        case F::КланСобеседника:
            if (ClassGlobalMapUnit* u = respondent_army(); u && valid_clan()) {
                u->clan = v;
            }
            return kOn;
        case F::ОткрытьОкно:
            if (!windows || v < 0 || v >= kGwnCount) {
                WarnOnce(Kind(action) + "no campaign window " + std::to_string(v) + "; nothing done");
                return kOn;
            }
            windows->ActivateWindow(true, v, true);
            return kOn;
        case F::ИгрокПредложениеЦеныЖизни:
            if (!offer()) {
                return kOn;
            }
            Ransom(true, v);
            return kTook;
        case F::СобеседникПредложениеЦеныЖизни:
            if (!offer()) {
                return kOn;
            }
            Ransom(false, v);
            return kTook;
        case F::Сброс:
            LoadDialogCurrent();
            return kTook;
        case F::ЗакрытьДиалог:
            ButtonClose();
            return kTook;
        case F::НанятьГероя:
            HireHero();
            return kTook;
        case F::ПредложитьКнигу:
        case F::КупитьКнигу: {
            const ClassBook* book = info ? At(info->book, v) : nullptr;
            // The object record is checked along with the book, because both handlers go on from
            // the book to its object for the price.
            if (!book || !At(info->objects, book->index)) {
                WarnOnce(Kind(action) + "no book " + std::to_string(v) + "; nothing done");
                return kOn;
            }
            if (action.type == F::ПредложитьКнигу) {
                OfferBook(v);
            } else {
                BuyBook(v);
            }
            return kTook;
        }
        case F::МестоположениеГероя:
        case F::ЕстьПосететилельТаверны:
        case F::СказатьМестоположениеГероя:
            if (!At(build_info.heroes_info, v)) {
                WarnOnce(Kind(action) + "no hero entry " + std::to_string(v) + "; nothing done");
                return kOn;
            }
            if (action.type == F::СказатьМестоположениеГероя) {
                TellHero(v);
            } else {
                AskHero(v, action.type == F::МестоположениеГероя);
            }
            return kTook;
        case F::СыгратьМелодию: {
            // The melody buttons carry their price as an ИгрокЗаплатил condition, so nothing is
            // charged here. The reply appears even if the musician holds no instrument.
            SetText(GetLanguageDialog(kLineMelody));
            const sc_man* musician = script_respondent.get();
            if (sc_take_object* instrument = musician ? musician->script_take_object.get() : nullptr) {
                instrument->PlaySound(v);
            }
            return kTook;
        }
        case F::ПараметрыДиалогаБота: {
            sc_bot_town* bot = script_talk_man.get();
            const int slot = static_cast<int>(action.dialog_param_bot);
            if (!bot || slot < 0 || slot >= sc_bot_town::kDialogSlots) {
                WarnOnce(Kind(action) + "no townsperson or no memory slot " + std::to_string(slot) + "; nothing done");
                return kOn;
            }
            // A reference, so the write at the end lands in the townsperson's memory. The old
            // value is tested first: leaving 0 earns 3 fame, and a later visit that finds a
            // non-zero entry earns none.
            int& entry = bot->dialog[static_cast<std::size_t>(slot)];
            if (action.dialog_param_bot == EnumBotTownDialog::знакомство && entry == 0) {
                AddFameGain(3);
            }
            entry = v;
            return kOn;
        }
        case F::НанятьСолдата:
            HireSoldier();
            return kTook;
        case F::Сбежать: {
            sc_global_unit* o = ChosenObject(action.unit);
            if (sc_global_move* move = o ? o->script_move.get() : nullptr) {
                move->RandomNearPosition(static_cast<float>(v));
            }
            return kOn;
        }
        case F::Уважение:
            if (on_map()) {
                game->AddRespect(v);
            }
            return kOn;
        case F::БоевойДух:
            if (on_map()) {
                game->AddSpirit(v);
            }
            return kOn;
        case F::ПравоНаТрон:
        case F::ПоддержкаЛордов: {
            if (!on_map()) {
                return kOn;
            }
            const bool throne = action.type == F::ПравоНаТрон;
            SetDialog(kYou, throne ? Param::ПравоНаТрон : Param::ПоддержкаЛордов, 1);
            if (throne) {
                game->AddThrone(v);
            } else {
                game->AddLordSupport(v);
            }
            AddStandingLine(throne, v);
            return kOn;
        }
        case F::РаспуститьСлучайныхСолдат:
            DismissSoldiers(action.unit, v);
            return kOn;
        case F::Присяга:
            // SwearAllegiance uses the game, the campaign data, the respondent's record and the
            // player's army without testing them, so all these checks have to pass first.
            if (on_map() && respondent_army() && script_global_player) {
                SwearAllegiance();
            }
            return kOn;
        case F::ОтказОтПрисяги:
            if (on_map() && respondent_army() && script_global_player) {
                RenounceAllegiance();
            }
            return kOn;
        case F::СледованиеЗаИгроком: {
            sc_global_unit* r = script_global_respondent.get();
            sc_global_move* move = r ? r->script_move.get() : nullptr;
            if (move && script_global_player) {
                move->TargetFriend(*script_global_player);
            }
            return kOn;
        }
        case F::АтакуйЗамок:
        case F::ОтправсяВОдноМесто:
            if (on_map() && windows) {
                OpenCastleWindow(action.type == F::АтакуйЗамок);
            }
            return kOn;
        case F::ПополнитьОтряд:
            if (on_map() && windows) {
                windows->body_screen_interior = 0;
                windows->ActivateWindow(true, kWindowGarrison, true);
            }
            return kOn;
        case F::ПереубедитьСтатьКоролем:
        case F::ПереубедитьСтатьВоеводой:
            if (!on_map()) {
                return kOn;
            }
            PersuadeClaim(action.type == F::ПереубедитьСтатьКоролем);
            return kTook;
        case F::ГеройУходитИзОтряда:
            HeroLeaves();
            return kOn;
        case F::ГеройОстаетсяВОтряде:
            if (ClassUnitInfo* status = RespondentStatus()) {
                status->timer = Random(15, 30);
            } else {
                WarnOnce(Kind(action) + "the respondent has no character status; none set");
            }
            OfferRestart();
            return kOn;
        case F::НетДенег:
            SetText(Reply(kNoMoneyThree, false));
            OfferRestart();
            return kOn;
        default:
            return kOn;
    }
}

// ---- ransoms --------------------------------------------------------------------------------

void sc_dialog::Ransom(bool offered, int v) {
    sc_info* info = Info();
    // kOffers - 1 - v undoes the reversal made in LoadGeneratedButtons, so the price charged is
    // the one on the button: button 1 carries v = 3, and 4 - 3 is 1 again. With a power of 2550
    // that is 120 * 25 = 3000.
    const int price = offered ? GetPriceGlobalUnit(script_global_player.get(), kOffers - 1 - v)
                              : GetPriceGlobalUnit(script_global_respondent.get(), v);
    // What the purse cannot cover is not offered: no debt is booked for a ransom.
    if (offered && (!info || !info->CheckMoney(price))) {
        SetText(Reply(kNoMoneyThree, false));
        OfferRestart();
        return;
    }
    const std::initializer_list<int> fight = offered ? kPrepareToFight : kTryOurLuck;
    // The first hurdle is a draw that must be 0, so v = 4 is heard one time in four. Persuade is
    // tried after that, and just when the player was heard. The result is kept in a variable
    // because the failure line differs for a player who was not heard and one who did not
    // convince.
    const bool heard = Random(0, v) == 0;
    if (!heard || !Persuade(player)) {
        SetText((heard ? Reply(kNotPersuaded, true) : GetLanguageDialog(offered ? kLineOfferPathetic : kLineDemandGreedy)) +
                " " + Reply(fight, false));
        SetDialog(kYou, Param::Нахамил, 1);
        OfferRestart();
        return;
    }
    SetText(GetLanguageDialogInsert(offered ? kLineOfferDeal : kLineDemandDeal, "*",
                                    Functions::GetColorText(Number(price), Color(kSlotMoney))));
    SetDialog(kYou, offered ? Param::ИгрокЗаплатилЗаЖизнь : Param::ЗаплатилЗаЖизнь, 1);
    // The side that was paid lets the other through.
    sc_global_unit* lets_through = offered ? script_global_respondent.get() : script_global_player.get();
    // The army let through is the payer's: the player's for an offer, the respondent's for a
    // demand. SetIgnoreUnit is given its global index.
    const ClassGlobalMapUnit* other = offered ? GlobalPlayer() : GlobalRespondent();
    if (lets_through && other) {
        lets_through->SetIgnoreUnit(other->index);
    }
    // The sign follows the direction. For an offer the purse was checked before the draws, so the
    // full price is there to take.
    AddMoney(offered ? -price : price);
    if (offered) {
        ResetButtons();
        CreateButtonQuit();
    } else {
        OfferRestart();
    }
}

// ---- hiring, books, heroes' whereabouts --------------------------------------------------------

void sc_dialog::HireHero() {
    sc_info* info = Info();
    if (!info || !respondent) {
        WarnOnce("sc_dialog: hiring needs a respondent unit type; nothing done");
        OfferRestart();
        return;
    }
    const int price = Pin(static_cast<std::int64_t>(respondent->level) * info->hero_info.price);
    // A negative price is handled as not affordable, because AddMoney(-price) would otherwise pay
    // the player for hiring.
    if (price >= 0 && info->CheckMoney(price)) {
        // Paid only for a hero who joins: one already in the army, or no army to join, costs nothing.
        if (info->AddHero(respondent->clan, respondent->type)) {
            SetText(GetLanguageDialog(kLineHired, GetDialogInsert(EnumAnswerInsert::ен_на, kYou, "*")));
            AddGainLine(kInfoSquad);
            if (price != 0) {
                AddMoney(-price);
            }
        } else {
            // AddHero gives one refusal for two reasons, and CheckHero tells them apart: a hero
            // found in the army is already hired, otherwise there was no place.
            SetText(GetLanguageDialog(info->CheckHero(respondent->clan, respondent->type) ? kLineInSquad
                                                                                            : kLineNoPlace));
        }
    } else {
        SetText(Reply(kNoMoneyFour, false));
    }
    OfferRestart();
}

void sc_dialog::HireSoldier() {
    sc_info* info = Info();
    sc_bot_town* bot = script_talk_man.get();
    if (!info || !respondent || !bot) {
        WarnOnce("sc_dialog: hiring a townsperson needs him and his unit type; nothing done");
        OfferRestart();
        return;
    }
    constexpr int kPrice = 6, kState = 2;  // his memory: the price he asks, what became of him
    // Three factors make the price: level 2, price_index 10 and an asking figure of 3 give 60. The
    // asking figure sits in the townsperson's memory, so a ПараметрыДиалогаБота action that writes
    // that slot changes what he costs.
    const int price = Pin(static_cast<std::int64_t>(respondent->level) * respondent->price_index *
                          bot->dialog[kPrice]);
    if (price >= 0 && info->CheckMoney(price)) {
        SetText(GetLanguageDialog(kLineHired, GetDialogInsert(EnumAnswerInsert::ен_на, kYou, "*")));
        info->AddSolder(respondent->clan, respondent->type);
        AddGainLine(kInfoSquad);
        bot->dialog[kState] = 1;
        if (price != 0) {
            AddMoney(-price);
        }
    } else {
        SetText(Reply(kNoMoneyFour, false));
    }
    OfferRestart();
}

// FunctionElement has checked b, so the tables are indexed directly. Nothing is sold yet: the buy
// button carries the same b into a КупитьКнигу action, which comes back through FunctionElement
// and ends in BuyBook.
void sc_dialog::OfferBook(int b) {
    sc_info* info = Info();
    sc_language* l = Language();
    const ClassBook& book = info->book[static_cast<std::size_t>(b)];
    const ClassObject& object = info->objects[static_cast<std::size_t>(book.index)];
    std::string skill = l ? l->GetText(l->skills, static_cast<int>(book.skill_first)) : "";
    // -1 in skill_second marks a book with a single skill.
    if (static_cast<int>(book.skill_second) != -1 && l) {
        skill += ", " + l->GetText(l->skills, static_cast<int>(book.skill_second));
    }
    const std::string gain = object.info.empty() ? "0" : Real(object.info[0]);
    SetText(Functions::ReplaceSymbols(GetLanguageDialog(kLineBookOffer),
                                      {{"*", Functions::GetColorText(skill, Color(kSlotSkill))},
                                       {"&", Functions::GetColorText(gain, Color(kSlotLiteral))},
                                       {"$", Functions::GetColorText(Number(object.price), Color(kSlotMoney))}}));
    ResetButtons();
    const ClassDialogFunctionElement buy = CreateFunction(F::КупитьКнигу, false, b, 0);
    CreateButton(0, GetLanguageDialog(kLineBookBuy), &buy, nullptr, nullptr);
    CreateButtonBack();
}

void sc_dialog::BuyBook(int b) {
    sc_info* info = Info();
    const ClassBook& book = info->book[static_cast<std::size_t>(b)];
    const int price = info->objects[static_cast<std::size_t>(book.index)].price;
    auto on_sale = std::find(build_info.books.begin(), build_info.books.end(), b);
    if (on_sale == build_info.books.end()) {
        WarnOnce("sc_dialog: book " + std::to_string(b) + " is not for sale here; nothing sold");
    } else if (price >= 0 && info->CheckMoney(price)) {
        // Removes one copy, the first found, so a book listed twice can be sold twice. on_sale is
        // invalid after this call; the steps below use book, which belongs to the catalogue and is
        // not touched by the erase.
        build_info.books.erase(on_sale);
        info->AddInventoryOld(kSectionOther, book.index, 100, 100);
        SetText(GetLanguageDialog(kLineBought));
        AddMoney(-price);
        AddGainLine(kInfoBought);
    } else {
        SetText(Reply(kNoMoneyThree, false));
    }
    OfferRestart();
}

// An entry without know gives the line of no information; one known and free is told at once; one
// known with pay set gets a price and a button. ResetButtons is reached in the paid case alone, so
// the first two leave the buttons as they are. fallback adds a НетДенег action for a player who
// cannot pay.
void sc_dialog::AskHero(int h, bool fallback) {
    ClassFIHeroInfo& entry = build_info.heroes_info[static_cast<std::size_t>(h)];
    if (!entry.know) {
        SetText(GetLanguageDialog(kLineNoInfo));
        return;
    }
    if (!entry.pay) {
        SetText(GetHeroPosition(h));
        return;
    }
    SetText(GetLanguageDialogInsert(kLinePayForInfo, "*",
                                    Functions::GetColorText(Number(entry.pay_price), Color(kSlotMoney))));
    ResetButtons();
    const ClassDialogFunctionElement tell = CreateFunction(F::СказатьМестоположениеГероя, false, h, 0);
    // The payment is a condition on the button, so the money leaves the purse while the condition
    // is tested in paying mode, and the action that follows, TellHero, charges nothing.
    const ClassDialogConditionElement pay =
        CreateCondition(EnumAnswerCondition::ИгрокЗаплатил, true, entry.pay_price, 0, Param::Знакомство);
    const ClassDialogFunctionElement no_money = CreateFunction(F::НетДенег, false, 0, 0);
    CreateButton(0, GetLanguageDialog(kLineAgreePay, GetDialogInsert(EnumAnswerInsert::ен_на, kMe, "*")), &tell,
                 &pay, fallback ? &no_money : nullptr);
    CreateButtonBack();
}

void sc_dialog::TellHero(int h) {
    ClassFIHeroInfo& entry = build_info.heroes_info[static_cast<std::size_t>(h)];
    entry.know = true;
    // With pay cleared, a second question about this hero is answered at once by AskHero instead
    // of being sold again.
    entry.pay = false;
    SetText(GetHeroPosition(h));
    OfferRestart();
}

// ---- the armies ---------------------------------------------------------------------------------

void sc_dialog::DismissSoldiers(EnumInsertUnit unit, int times) {
    sc_global_unit* army = ChosenObject(unit);
    ClassGlobalMapUnit* record = ChosenUnit(unit);
    if (!army || !record) {
        WarnOnce("sc_dialog: dismissing soldiers needs a map army; nothing done");
        return;
    }
    army->ColculateCharacters();
    for (int i = 0; i < std::min(times, kMaxDismissed); ++i) {
        const int groups = static_cast<int>(record->unit.size());
        if (groups <= record->character_counts) {
            break;
        }
        army->RemoveSolders(Random(record->character_counts, groups));
    }
    army->ColculateSolders();
}

// The clan number is copied first, so the later steps do not depend on the respondent's record
// while things change. The player's rank is set to 0 before he joins the respondent's clan. The
// respect added between clan 0 and that clan is a draw from 5 to 14.
void sc_dialog::SwearAllegiance() {
    sc_info* info = Info();
    const int clan = GlobalRespondent()->clan;
    info->ResetLordDialog();
    info->SetKing(*script_global_player, 0);
    script_global_player->NewClan(clan);
    Game()->AddClanRespect(0, clan, Random(5, 15));
}

// The reverse of the oath, with the steps turned round: the player goes back to clan 0 first and
// is given rank 1 there afterwards. clan still names the respondent's side after the move, and the
// war declared is between it and clan 0.
void sc_dialog::RenounceAllegiance() {
    sc_info* info = Info();
    const int clan = GlobalRespondent()->clan;
    info->ResetLordDialog();
    script_global_player->NewClan(0);
    info->SetKing(*script_global_player, 1);
    Game()->AddDeclareWar(clan, 0, kReasonBetrayal, "");
}

// One Persuade draw decides. On success the same 20 goes to the campaign value and to the line
// that reports it, so the two must be changed together. king chooses between throne and lords'
// support at each step: spoken line, memory entry, value and report. Game() is used without a
// test, since FunctionElement has already made sure of it.
void sc_dialog::PersuadeClaim(bool king) {
    if (Persuade(player)) {
        SetText(Reply(kAgreement, true) + " " +
                GetLanguageDialog(king ? kLineSupportKing : kLineSupportWarlord,
                                  GetDialogInsert(EnumAnswerInsert::л_а, kMe, "*")));
        SetDialog(kYou, Param::Нахамил, 1);
        SetDialog(kYou, king ? Param::ПравоНаТрон : Param::ПоддержкаЛордов, 1);
        if (king) {
            Game()->AddThrone(20);
        } else {
            Game()->AddLordSupport(20);
        }
        AddStandingLine(king, 20);
    } else {
        SetText(Reply(kNotPersuaded, true));
        SetDialog(kYou, Param::Нахамил, 1);
    }
    OfferRestart();
}

// The hero is identified by global_type_respondent, which is used only when has_type_respondent is
// set, hence that check beside the army's. Both ways out end with the restart choice, so a refusal
// still leaves the player something to answer.
void sc_dialog::HeroLeaves() {
    sc_info* info = Info();
    sc_global_unit* army = script_global_player.get();
    if (!info || !army || !has_type_respondent) {
        WarnOnce("sc_dialog: a hero leaves only the player's map army; nothing done");
        OfferRestart();
        return;
    }
    army->RemoveSolder(global_type_respondent);
    // Both recalculations come after the removal, so that they work on the squad without the hero.
    army->ColculateSolders();
    army->SetSquadSkills();
    if (ClassUnitInfo* status = RespondentStatus()) {
        // This also changes what the tavern tells: GetHeroPosition names a place for heroes with
        // the Таверна status, so while this one lasts the answer is that he is gone. The timer
        // starts between 30 and 59.
        status->status = EnumUnitStatus::Ушел;
        status->timer = Random(30, 60);
    }
    sc_language* l = Language();
    std::string name = respondent ? respondent->name_text : "";
    if (name.empty() && respondent) {
        name = info->GetUnitName(*respondent);
    }
    const std::string line = Functions::GetColorText(Functions::EscapeRichText(name), engine::Color::green()) + " " +
                             Functions::GetColorText(l ? l->GetText(l->gwn_info, kInfoLeaving) : "",
                                                     engine::Color::red());
    if (sc_global_game* game = Game()) {
        game->InfoAdd(line);
    }
    InfoLine(line);
    OfferRestart();
}

void sc_dialog::OpenCastleWindow(bool attack) {
    global_windows& w = *script_global_windows.get();
    // attack is set before the window is activated, so the value is in place when it opens. If the
    // window has no such script the flag is skipped and the window is still activated.
    if (gwn_gocastle* window = window_kit::Script<gwn_gocastle>(w, EnumGWN::go_to_castle)) {
        window->attack = attack;
    }
    w.ActivateWindow(true, Gwn(EnumGWN::go_to_castle), true);
}

// ---- generated answers ----------------------------------------------------------------------------

void sc_dialog::LoadGeneratedButtons(EnumDialogType type) {
    using T = EnumDialogType;
    sc_info* info = Info();
    sc_language* l = Language();
    auto button = [&](int index, const std::string& label, F kind, int value,
                      const ClassDialogConditionElement* condition = nullptr,
                      const ClassDialogFunctionElement* fallback = nullptr) {
        const ClassDialogFunctionElement f = CreateFunction(kind, false, value, 0);
        CreateButton(index, label, &f, condition, fallback);
    };
    switch (type) {
        case T::Лорды: {
            ClassGlobalMapUnit* r = GlobalRespondent();
            const ClassClan* clan = r && info ? At(info->clan, r->clan) : nullptr;
            if (clan) {
                for (std::size_t i = 0; i < clan->unit.size(); ++i) {
                    const int index = clan->unit[i];
                    const ClassGlobalMapUnit* u = At(info->global_unit, index);
                    // The two speakers are left out, and their positions stay unused: button
                    // numbers follow i, so skipping position 1 gives buttons 0, 2, 3.
                    if (!u || index == global_player || index == global_respondent) {
                        continue;
                    }
                    // The value must be the position i and not index, because the action looks the
                    // lord up in clan->unit again.
                    button(static_cast<int>(i),
                           GetTitle(*u) + " " +
                               Functions::GetColorText(Functions::EscapeRichText(u->name_text), Color(kSlotName)),
                           F::МестоположениеЛорда, static_cast<int>(i));
                }
            }
            CreateButtonBack();
            return;
        }
        case T::ЦеныЗаЖизньИгрока:
        case T::ЦеныЗаЖизньСобеседника: {
            const bool mine = type == T::ЦеныЗаЖизньИгрока;
            for (int i = 0; i < kOffers; ++i) {
                const int price =
                    GetPriceGlobalUnit(mine ? script_global_player.get() : script_global_respondent.get(), i);
                // The label grows with i while the player's value falls: button 0 shows the lowest
                // price and carries 4, button 4 shows the highest and carries 0. For the
                // respondent the value is i itself. In both lists 4 marks the bargain that Ransom
                // is least likely to grant.
                button(i, Functions::GetColorText(Number(price), Color(kSlotMoney)),
                       mine ? F::ИгрокПредложениеЦеныЖизни : F::СобеседникПредложениеЦеныЖизни,
                       mine ? kOffers - 1 - i : i);
            }
            CreateButtonBack();
            return;
        }
        case T::СписокКниг:
            for (std::size_t i = 0; i < build_info.books.size(); ++i) {
                const int b = build_info.books[i];
                const ClassBook* book = info ? At(info->book, b) : nullptr;
                const ClassObject* object = book ? At(info->objects, book->index) : nullptr;
                if (!object) {
                    WarnOnce("sc_dialog: the bookseller offers book " + std::to_string(b) + ", which is not in the catalogue");
                    continue;
                }
                // Button number and value differ here: i is the place in the tavern's stock, b the
                // catalogue number that OfferBook and BuyBook expect. A skipped book leaves a gap
                // in the numbering.
                button(static_cast<int>(i),
                       (l ? l->GetText(l->object_name, object->name_index) : "") + "   " +
                           Functions::GetColorText(Number(object->price), Color(kSlotMoney)),
                       F::ПредложитьКнигу, b);
            }
            CreateButtonQuit();
            return;
        case T::МестоположениеГероев:
            for (std::size_t i = 0; i < build_info.heroes_info.size(); ++i) {
                // Position i means the same hero in heroes_info and in the setting's hero list, as
                // in GetHeroPosition, so the two lists have to keep the same order.
                const ClassUnitIndex* hero = info ? At(info->current_mod.hero, static_cast<int>(i)) : nullptr;
                const ClassClan* clan = hero ? At(info->clan, hero->clan) : nullptr;
                const ClassGlobalUnit* unit = clan ? At(clan->units, hero->type) : nullptr;
                if (!unit) {
                    WarnOnce("sc_dialog: no hero " + std::to_string(i) + " in the campaign setting");
                    continue;
                }
                button(static_cast<int>(i),
                       Functions::GetColorText(Functions::EscapeRichText(info->GetUnitName(*unit)), Color(kSlotName)) +
                           " " + GetProfession(*unit),
                       F::МестоположениеГероя, static_cast<int>(i));
            }
            CreateButtonBack();
            return;
        case T::СписокМелодий: {
            // The 100 here is what gets taken, and the "100" in the label below is separate text,
            // so a change of price has to be made in both. The НетДенег action is the fallback for
            // a player without enough money.
            const ClassDialogConditionElement pay =
                CreateCondition(EnumAnswerCondition::ИгрокЗаплатил, true, 100, 0, Param::Знакомство);
            const ClassDialogFunctionElement no_money = CreateFunction(F::НетДенег, false, 0, 0);
            for (int i = 0; i < kOffers; ++i) {
                button(i, std::string(kMelodies[i]) + "   " + Functions::GetColorText("100", Color(kSlotMoney)),
                       F::СыгратьМелодию, i, &pay, &no_money);
            }
            CreateButtonQuit();
            return;
        }
        case T::СписокПосетителей:
            button(0, l ? l->GetText(l->unit_name, kNameBookseller) : "", F::ЕстьПосететилельТаверны, 0);
            button(1, l ? l->GetText(l->unit_name, kNameTraveler) : "", F::ЕстьПосететилельТаверны, 1);
            button(2, GetLanguageDialog(kLineCompanions), F::ЕстьПосететилельТаверны, 2);
            CreateButtonBack();
            return;
        default:
            return;
    }
}
