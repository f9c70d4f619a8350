// The dialogue panel's tests: condition sets and the forty kinds of one test.
#include <string>

#include "battle/soldier/sc_bot_town.h"
#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "data/sc_info.h"
#include "dialogue/dialog_kit.h"
#include "dialogue/sc_dialog.h"

using dialog_kit::WarnOnce;
using map_lookups::At;

namespace {

constexpr int kSkillPersuasion = 21;  // Убеждение
constexpr int kBaseCharisma = 3;      // Харизма
constexpr int kClanBandits = 15;

// The number is the enumerator's value, so a warning can be matched to its case in
// CheckConditionElement.
std::string Kind(const ClassDialogConditionElement& test) {
    return "sc_dialog: condition kind " + std::to_string(static_cast<int>(test.condition)) + ": ";
}

}  // namespace

// The windows' game wins over the one kept in the campaign data, which is read when there are no
// windows or they hold no game. Null when neither has one, so a caller must first have established
// that a game exists.
sc_global_game* sc_dialog::Game() {
    global_windows* w = script_global_windows.get();
    if (sc_global_game* g = w ? w->script_game.get() : nullptr) {
        return g;
    }
    sc_info* info = Info();
    return info ? info->script_global_game.get() : nullptr;
}

sc_global_unit* sc_dialog::ChosenObject(EnumInsertUnit unit) {
    return unit == EnumInsertUnit::Собеседник ? script_global_respondent.get() : script_global_player.get();
}

ClassGlobalMapUnit* sc_dialog::ChosenUnit(EnumInsertUnit unit) {
    return unit == EnumInsertUnit::Собеседник ? GlobalRespondent() : GlobalPlayer();
}

// value_bool states which outcome is wanted, so false turns the comparison round: measured 5,
// reference 3 and Больше give a true fact, which passes with value_bool true and fails with false.
// An unknown comparison type fails either way, because it returns before that step.
bool sc_dialog::Compare(const ClassDialogConditionElement& test, long long measured, long long reference) {
    bool fact = false;
    switch (test.compare) {
        case EnumCompareType::Равно:
            fact = measured == reference;
            break;
        case EnumCompareType::Больше:
            fact = measured > reference;
            break;
        case EnumCompareType::Меньше:
            fact = measured < reference;
            break;
        default:
            return false;
    }
    return fact == test.value_bool;
}

// One random trial, drawn afresh on each call, so two calls for the same unit can differ. The
// score is the persuasion skill plus half the charisma, with the fraction dropped: 30 and 25 give
// 42, so a draw of 41 succeeds and 42 does not. A skill missing from the list counts as 0; no unit
// type or no campaign data is a failure.
bool sc_dialog::Persuade(const ClassGlobalUnit* who) {
    sc_info* info = Info();
    if (!who || !info) {
        return false;
    }
    const int draw = dialog_kit::Random(0, info->skill_info.conviction_random);
    const ClassSkill* persuasion = At(who->skills.skill, kSkillPersuasion);
    const ClassBaseSkill* charisma = At(who->skills.base_skill, kBaseCharisma);
    const long long score =
        static_cast<long long>(persuasion ? persuasion->score : 0) + (charisma ? charisma->score / 2 : 0);
    return draw < score;
}

// Одно passes at the first test that holds; other types need all tests to hold and stop at the
// first failure. An empty set therefore fails under Одно and passes otherwise. The early stop has
// effects too: a later ИгрокЗаплатил test that is not reached takes no money, and a later
// persuasion test makes no draw.
bool sc_dialog::CheckCondition(const ClassDialogCondition& set) {
    if (set.type == EnumDialogConditionType::Одно) {
        for (const ClassDialogConditionElement& test : set.element) {
            if (CheckConditionElement(test)) {
                return true;
            }
        }
        return false;
    }
    for (const ClassDialogConditionElement& test : set.element) {
        if (!CheckConditionElement(test)) {
            return false;
        }
    }
    return true;
}

// paying_ is what lets the ИгрокЗаплатил test take money; plain CheckCondition leaves the flag as
// it stands. The former value is put back instead of a fixed false, so a call made while paying is
// already on leaves it on.
bool sc_dialog::CheckConditionPaying(const ClassDialogCondition& set) {
    const bool was = paying_;
    paying_ = true;
    const bool holds = CheckCondition(set);
    paying_ = was;
    return holds;
}

// Where a lookup fails with a warning, the result is false whatever value_bool says. Comparing a
// missing fact with value_bool instead would make negated tests pass on absent data.
bool sc_dialog::CheckConditionElement(const ClassDialogConditionElement& test) {
    using C = EnumAnswerCondition;
    const int kind = static_cast<int>(test.condition);
    // Kind 0 and numbers outside the table count as no test and hold, so they cannot block a set
    // that needs all of its tests. Under Одно such an element makes the whole set pass.
    if (kind <= 0 || kind >= kAnswerConditionCount) {
        return true;
    }
    sc_info* info = Info();
    if (!info) {
        WarnOnce(Kind(test) + "no campaign data; it fails");
        return false;
    }
    const bool matches = test.value_bool;
    // The chosen map unit, for the kinds that read one; a respondent who is no map army fails them.
    auto chosen = [&]() -> ClassGlobalMapUnit* {
        ClassGlobalMapUnit* u = ChosenUnit(test.unit);
        if (!u) {
            WarnOnce(Kind(test) + "no map unit for that participant; it fails");
        }
        return u;
    };
    auto both = [&](ClassGlobalMapUnit*& a, ClassGlobalMapUnit*& b) {
        a = GlobalPlayer();
        b = GlobalRespondent();
        if (!a || !b) {
            WarnOnce(Kind(test) + "needs both participants' map units; it fails");
            return false;
        }
        return true;
    };
    // Ownership is read from the unit's home record: home must be 1 or more, exist in the unit
    // table and have attack set. A null unit yields false, which the player's case then compares
    // with value_bool.
    auto owns = [&](const ClassGlobalMapUnit* u) {
        const ClassGlobalMapUnit* home = u && u->home >= 1 ? At(info->global_unit, u->home) : nullptr;
        return home && home->attack;
    };
    // Compares the state between the player's clan and the respondent's with the one asked for.
    // War, peace and union share this path, so a pair of clans with no relation entry fails all
    // three, negated or not.
    auto relation = [&](EnumClanRespectType state) {
        ClassGlobalMapUnit *a = nullptr, *b = nullptr;
        if (!both(a, b)) {
            return false;
        }
        const ClassClanRespect* r = window_kit::Relation(*info, a->clan, b->clan);
        if (!r) {
            WarnOnce(Kind(test) + "no relation between clans " + std::to_string(a->clan) + " and " +
                     std::to_string(b->clan) + "; it fails");
            return false;
        }
        return (r->state == state) == matches;
    };
    // The reference comes as a function because some kinds compare unit_count with a limit stored
    // in the same record, which is known only after chosen() has found it. Without a unit the
    // function is not called.
    auto count_against = [&](auto reference_of) {
        ClassGlobalMapUnit* u = chosen();
        return u && Compare(test, u->unit_count, reference_of(*u));
    };
    switch (test.condition) {
        case C::Никто: {
            ClassGlobalMapUnit* u = chosen();
            return u && (u->king == 0) == matches;
        }
        case C::ИгрокМужчина:
            return player && player->man == 0;
        case C::ИгрокЖенщина:
            return player && player->man == 1;
        case C::ИгрокКланСтарыйРавенНовому: {
            ClassGlobalMapUnit* u = GlobalPlayer();
            return u && (u->clan == u->old_clan) == matches;
        }
        case C::СобеседникКланСтарыйРавенНовому: {
            ClassGlobalMapUnit* u = GlobalRespondent();
            if (!u) {
                WarnOnce(Kind(test) + "the respondent is no map unit; it fails");
            }
            return u && (u->clan == u->old_clan) == matches;
        }
        case C::Король:
        case C::Воевода: {
            // king holds the rank as a number: 1 is tested for Король and 2 for Воевода, while the
            // Никто case above looks for 0.
            ClassGlobalMapUnit* u = chosen();
            return u && (u->king == (test.condition == C::Король ? 1 : 2)) == matches;
        }
        case C::КланИгрокаСобеседникаРавны: {
            ClassGlobalMapUnit *a = nullptr, *b = nullptr;
            return both(a, b) && (a->clan == b->clan) == matches;
        }
        case C::КланИгрока:
        case C::КланСобеседника: {
            ClassGlobalMapUnit* u = test.condition == C::КланИгрока ? GlobalPlayer() : GlobalRespondent();
            if (!u) {
                WarnOnce(Kind(test) + "no map unit for that participant; it fails");
                return false;
            }
            // A clan number that does not exist differs from that of a real clan, so without this
            // check a test with value_bool false would pass on bad data.
            if (!At(info->clan, test.value_int)) {
                WarnOnce(Kind(test) + "no clan " + std::to_string(test.value_int) + "; it fails");
                return false;
            }
            return (u->clan == test.value_int) == matches;
        }
        case C::ПараметрыДиалога: {
            const int slot = static_cast<int>(test.dialog_param);
            if (slot < 0 || slot > static_cast<int>(EnumDialogParam::ПоддержкаЛордов)) {
                WarnOnce(Kind(test) + "no memory slot " + std::to_string(slot) + "; it fails");
                return false;
            }
            return Compare(test, GetDialog(test.unit, test.dialog_param), test.value_int);
        }
        case C::ИгрокЕстьВладения:
            return owns(GlobalPlayer()) == matches;
        case C::СобеседникЕстьВладения: {
            ClassGlobalMapUnit* u = GlobalRespondent();
            if (!u) {
                WarnOnce(Kind(test) + "the respondent is no map unit; it fails");
                return false;
            }
            return owns(u) == matches;
        }
        case C::ИгрокДогналСобеседника: {
            global_windows* w = script_global_windows.get();
            return (w && w->player_hit_unit) == matches;
        }
        case C::ИгрокСобеседникВраги:
            return relation(EnumClanRespectType::War);
        case C::ИгрокСобеседникМир:
            return relation(EnumClanRespectType::Peace);
        case C::ИгрокСобеседникСоюзники:
            return relation(EnumClanRespectType::Union);
        case C::СравнениеСилАрмии: {
            global_windows* w = script_global_windows.get();
            if (!w) {
                WarnOnce(Kind(test) + "no meeting on the map; it fails");
                return false;
            }
            const long long p0 = global_windows::CalculateUnitsPower(w->unit_0);
            const long long p1 = global_windows::CalculateUnitsPower(w->unit_1);
            // This is whole-number division: 900 against 300 gives q = 3, and 100 / 3 = 33.3 is a
            // true fact for a limit of 30 and a false one for 50. A quotient of 0, from p0 smaller
            // than p1 or p1 equal to 0, is a true fact without looking at the limit.
            const long long q = p1 == 0 ? 0 : p0 / p1;
            const bool fact = q == 0 || 100.0 / static_cast<double>(q) > test.value_float;
            return fact == matches;
        }
        case C::ЕстьМестоВотряде:
            return (info->GetLidership() > info->GetSaveMaxSolders()) == matches;
        case C::ГеройВотряде:
            if (!respondent) {
                WarnOnce(Kind(test) + "no respondent unit type; it fails");
                return false;
            }
            return info->CheckHero(respondent->clan, respondent->type) == matches;
        case C::ИгрокЗаплатил: {
            // Paying subtracts value_int through AddMoney, so a negative price would hand money to
            // the player; it is turned down before the purse is looked at.
            if (test.value_int < 0) {
                WarnOnce(Kind(test) + "a negative price " + std::to_string(test.value_int) + "; it fails");
                return false;
            }
            // With value_bool false this test holds when the purse cannot cover the price, and
            // nothing is taken then, because the payment below also needs matches.
            if (info->CheckMoney(test.value_int) != matches) {
                return false;
            }
            // The money goes only when the answer is chosen, and only money there is:
            // rebuilding the buttons or the text tests without paying.
            if (paying_ && matches) {
                AddMoney(-test.value_int);
            }
            return true;
        }
        case C::ПараметрыДиалогаБота: {
            const sc_bot_town* bot = script_talk_man.get();
            const int slot = static_cast<int>(test.dialog_param_bot);
            if (!bot || slot < 0 || slot >= sc_bot_town::kDialogSlots) {
                WarnOnce(Kind(test) + "no townsperson or no memory slot " + std::to_string(slot) + "; it fails");
                return false;
            }
            return Compare(test, bot->dialog[static_cast<std::size_t>(slot)], test.value_int);
        }
        case C::БотВиделПерсонажа:
            WarnOnce(Kind(test) + "needs a townsperson, who is met only in a town; it fails");
            return false;
        case C::ВТавернеПродавецКниг:
            return build_info.bookseller == matches;
        case C::ВТавернеПутешественник:
            return build_info.traveler == matches;
        case C::ВТавернеГерой:
            return !build_info.heroes.empty() == matches;
        case C::ИгрокУбедил:
            // value_bool false asks for a failed attempt. Persuade also returns false without a
            // unit type, so such a test holds when player is null.
            return Persuade(player) == matches;
        case C::СобеседникУбедил:
            return Persuade(respondent) == matches;
        case C::КоличествоСолдат:
            return count_against([&](const ClassGlobalMapUnit&) { return test.value_int; });
        case C::Отношение: {
            const int* r = unit_respondent ? At(unit_respondent->relation, 0) : nullptr;
            if (!r) {
                WarnOnce(Kind(test) + "the respondent has no relation entry; it fails");
                return false;
            }
            return Compare(test, *r, test.value_int);
        }
        case C::ВБитве: {
            sc_global_unit* o = ChosenObject(test.unit);
            if (!o) {
                WarnOnce(Kind(test) + "no map object for that participant; it fails");
                return false;
            }
            return static_cast<bool>(o->fight) == matches;
        }
        case C::КолличествоСолдатСМинимальным:
            return count_against([](const ClassGlobalMapUnit& u) { return u.min_units; });
        case C::ПараметрыДиалогаMove: {
            sc_global_unit* o = script_global_respondent.get();
            sc_global_move* move = o ? o->script_move.get() : nullptr;
            const int* value = move ? At(move->dialog, test.param) : nullptr;
            if (!value) {
                WarnOnce(Kind(test) + "the respondent has no willingness entry " + std::to_string(test.param) +
                         "; it fails");
                return false;
            }
            return Compare(test, *value, test.value_int);
        }
        case C::КолличествоСолдатСМаксимальным:
            return count_against([](const ClassGlobalMapUnit& u) { return u.max_units; });
        case C::ИзвестностьДляКороля:
            // This and the next three tests are strict: with a threshold of 50, a value of 50 is a
            // false fact and 51 a true one.
            return (info->fame > info->info_king_fame) == matches;
        case C::УважениеДляКороля:
            return (info->respect > info->info_king_respect) == matches;
        case C::ИзвестностьДляВоеводы:
            return (info->fame > info->info_warlord_fame) == matches;
        case C::УважениеДляВоеводы:
            return (info->respect > info->info_warlord_respect) == matches;
        case C::Бандит: {
            ClassGlobalMapUnit* u = chosen();
            return u && (u->clan == kClanBandits) == matches;
        }
        case C::КоличествоСолдатОтступление: {
            const ClassDifficulty* d = At(info->difficulties, info->difficulty);
            // Checked before counting, because the limit function below dereferences d without a
            // test of its own.
            if (!d) {
                WarnOnce(Kind(test) + "no difficulty " + std::to_string(info->difficulty) + "; it fails");
                return false;
            }
            return count_against([&](const ClassGlobalMapUnit&) { return d->retreat; });
        }
        default:
            // Kinds inside the table that have no case of their own hold, as kind 0 does.
            return true;
    }
}
