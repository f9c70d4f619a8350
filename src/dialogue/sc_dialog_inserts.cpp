// Dialogue lines with their placeholders filled from the participants: names,
// titles, states, domains, kings, prices, insults, forms of address and word
// endings that agree with a person's sex.
#include <array>

#include "campaign/map_lookups.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "dialogue/sc_dialog.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

using map_lookups::At;

namespace {

// These slots are passed to Color, which gives the colour for that sort of insert. Clan names are
// the exception: ClanName colours them with the clan's own colour.
constexpr int kSlotName = 0, kSlotTitle = 1, kSlotPlace = 2, kSlotLiteral = 3, kSlotMoney = 4,
              kSlotProfession = 5;
constexpr int kLineNoPossessions = 59;  // gwn_dialog: "I have no possessions at the moment."
constexpr int kSoldierWage = 10;
constexpr int kTownPriceSlot = 6;  // the townsperson's memory: his price factor

/// A word or line for a man and for a woman.
struct Pair {
    EnumAnswerInsert kind;
    bool line;  // the forms are gwn_dialog lines, else words
    const char* man;
    const char* woman;
    // Read only when line is true; the word rows leave both at 0 and use man and woman instead.
    int man_line, woman_line;
};

// Insert searches this table before its switch, so a kind listed here never reaches a case there.
// The size must equal the number of rows: a row left unfilled would be zeroed, with null man and
// woman pointers that Insert would turn into a string.
constexpr std::array<Pair, 11> kPairs = {{
    {EnumAnswerInsert::НезнакомецНезнакомка, true, "", "", 39, 40},
    {EnumAnswerInsert::СударьСударыня, true, "", "", 41, 42},
    {EnumAnswerInsert::СирЛеди, true, "", "", 43, 44},
    {EnumAnswerInsert::л_а, false, "", "а", 0, 0},
    {EnumAnswerInsert::ся_ась, false, "ся", "ась", 0, 0},
    {EnumAnswerInsert::ен_на, false, "ен", "на", 0, 0},
    {EnumAnswerInsert::ец_ка, false, "ец", "ка", 0, 0},
    {EnumAnswerInsert::ик_ица, false, "ик", "ица", 0, 0},
    {EnumAnswerInsert::МилордМиледи, true, "", "", 199, 202},
    {EnumAnswerInsert::ГосударьГосударыня, true, "", "", 200, 203},
    {EnumAnswerInsert::ВашеВеличествоСиятельство, true, "", "", 201, 204},
}};

// Insults: one of three lines.
constexpr std::array<int, 3> kTraitorMan = {89, 91, 93}, kTraitorWoman = {90, 92, 94};
// In both insult sets the woman's line directly follows the man's in gwn_dialog, for example 107
// for a man and 108 for a woman.
constexpr std::array<int, 3> kScoundrelMan = {95, 107, 109}, kScoundrelWoman = {96, 108, 110};

// Valid indices are 0 to 2, so this relies on range(0, 3) leaving out its upper bound. Without an
// engine the first line is used.
int Pick(const std::array<int, 3>& lines) {
    engine::Engine* e = engine::Engine::current();
    return lines[e ? static_cast<std::size_t>(e->random().range(0, 3)) : 0];
}

// Gives the empty string, so the placeholder disappears from the line and the log alone tells what
// was lacking.
std::string Missing(std::string_view what) {
    engine::log(std::string("sc_dialog.Insert: no ") + std::string(what) + "; nothing inserted");
    return "";
}

}  // namespace

// Without a language the line is empty; the overloads that fill placeholders build on this one and
// then have nothing to fill.
std::string sc_dialog::GetLanguageDialog(int index) {
    sc_language* l = Language();
    return l ? l->GetText(l->gwn_dialog, index) : "";
}

std::string sc_dialog::GetLanguageDialog(int index, const ClassDialogInsert& insert) {
    return GetLanguageDialog(GetLanguageDialog(index), insert);
}

std::string sc_dialog::GetLanguageDialog(const std::string& text, const ClassDialogInsert& insert) {
    if (insert.insert.empty()) {
        return text;
    }
    // Each element's text is made once, and the line is filled in one pass, so that
    // nothing put in is read again as a placeholder.
    std::vector<std::pair<std::string, std::string>> symbols;
    auto add = [&](const ClassDialogInsertElement& e) {
        if (e.symbol.empty()) {
            engine::log("sc_dialog: an insert without a symbol is left out");
            return;
        }
        // Insert runs only for placeholders that occur in the line. Otherwise an unused element
        // could log a missing person or draw a random insult for nothing.
        if (text.find(e.symbol) != std::string::npos) {
            symbols.emplace_back(e.symbol, Insert(e));
        }
    };
    // In this mode a single element is drawn, not one for each symbol. If the set holds elements
    // with different symbols, the placeholders of those not drawn stay in the text. With one
    // element, as GetDialogInsert builds it, the draw is range(0, 1) and picks index 0.
    if (insert.type == EnumDialogElementType::Случайно) {
        engine::Engine* eng = engine::Engine::current();
        const int n = static_cast<int>(insert.insert.size());
        add(insert.insert[static_cast<std::size_t>(eng ? eng->random().range(0, n) : 0)]);
    } else {
        for (const ClassDialogInsertElement& e : insert.insert) {
            add(e);
        }
    }
    return Functions::ReplaceSymbols(text, symbols);
}

// Takes ready text for one symbol and bypasses Insert, so it adds no colour and looks nobody up.
std::string sc_dialog::GetLanguageDialogInsert(int index, const std::string& symbol,
                                               const std::string& text) {
    return Functions::ReplaceSymbols(GetLanguageDialog(index), {{symbol, text}});
}

// Wraps a single element in a set, ready to pass to GetLanguageDialog.
ClassDialogInsert sc_dialog::GetDialogInsert(EnumAnswerInsert kind, EnumInsertUnit unit,
                                             const std::string& symbol) {
    ClassDialogInsert set;
    set.type = EnumDialogElementType::Случайно;
    set.insert.push_back(CreateInsert(kind, unit, symbol));
    return set;
}

ClassDialogInsertElement sc_dialog::CreateInsert(EnumAnswerInsert kind, EnumInsertUnit unit,
                                                 const std::string& symbol) {
    ClassDialogInsertElement e;
    e.insert = kind;
    e.unit = unit;
    e.symbol = symbol;
    return e;
}

// Any unit other than Собеседник means the player. The result can be null, and callers check it.
const ClassGlobalUnit* sc_dialog::Person(EnumInsertUnit unit) const {
    return unit == EnumInsertUnit::Собеседник ? respondent : player;
}

bool sc_dialog::Woman(EnumInsertUnit unit) const {
    const ClassGlobalUnit* p = Person(unit);
    // The value 1 in man marks a woman, despite the field's name. An absent person counts as a
    // man, so the masculine forms are the fallback.
    return p && p->man == 1;
}

std::string sc_dialog::ClanName(int clan) {
    sc_info* info = Info();
    const ClassClan* c = info ? At(info->clan, clan) : nullptr;
    if (!c) {
        return Missing("clan " + std::to_string(clan));
    }
    // The name is escaped before it is coloured: markup inside the name is shown as plain text,
    // while the colour added around it still works. The order matters, since escaping afterwards
    // would also hit the colour tags.
    return Functions::GetColorText(Functions::EscapeRichText(c->name_text), c->color);
}

// Goes from the unit to its clan, and from the clan's king index to the entry in global_unit. Null
// comes back if any step fails, and for a null unit too, so callers may pass GlobalPlayer or
// GlobalRespondent unchecked.
ClassGlobalMapUnit* sc_dialog::King(const ClassGlobalMapUnit* unit) {
    sc_info* info = Info();
    const ClassClan* c = info && unit ? At(info->clan, unit->clan) : nullptr;
    return c ? At(info->global_unit, c->king) : nullptr;
}

std::string sc_dialog::KingName(const ClassGlobalMapUnit* unit) {
    ClassGlobalMapUnit* king = King(unit);
    return king ? Functions::GetColorText(Functions::EscapeRichText(king->name_text), Color(kSlotName))
                : Missing("king");
}

std::string sc_dialog::GetTitle(const ClassGlobalMapUnit& unit) {
    sc_info* info = Info();
    sc_language* l = Language();
    const ClassClan* c = info ? At(info->clan, unit.clan) : nullptr;
    // A clan's title entry 0 is for its king and entry 1 for everyone else. The entry is itself an
    // index into unit_title. If the clan or language is lacking, the text is empty and, unlike in
    // ClanName, nothing is logged.
    const int* title = c ? At(c->title, unit.king == 1 ? 0 : 1) : nullptr;
    const std::string text = title && l ? l->GetText(l->unit_title, *title) : "";
    return Functions::GetColorText(text, Color(kSlotTitle));
}

std::string sc_dialog::GetProfession(const ClassGlobalUnit& unit) {
    sc_info* info = Info();
    sc_language* l = Language();
    const std::string text = info && l ? l->GetText(l->skill_man_type, info->GetSkillType(unit)) : "";
    return Functions::GetColorText(text, Color(kSlotProfession));
}

// Sources are tried in a fixed order: number, literal text, the sex-dependent table, then the
// kind. The first that applies wins, so an element with a number or text set ignores its kind.
std::string sc_dialog::Insert(const ClassDialogInsertElement& element) {
    // Zero means that no number was set. To show a 0, put it in insert_text as "0".
    if (element.insert_int != 0) {
        return Functions::GetColorText(std::to_string(element.insert_int), Color(kSlotLiteral));
    }
    if (!element.insert_text.empty()) {
        return Functions::GetColorText(element.insert_text, Color(kSlotLiteral));
    }
    const bool woman = Woman(element.unit);
    // These forms are returned without colour, since they may be endings joined to a word. With
    // л_а, "сказал" followed by the placeholder stays "сказал" for a man and becomes "сказала" for
    // a woman.
    for (const Pair& p : kPairs) {
        if (p.kind == element.insert) {
            return p.line ? GetLanguageDialog(woman ? p.woman_line : p.man_line) : (woman ? p.woman : p.man);
        }
    }
    sc_info* info = Info();
    auto name = [&](const ClassUnit* u, std::string_view who) {
        return u ? Functions::GetColorText(Functions::EscapeRichText(u->name_text), Color(kSlotName))
                 : Missing(who);
    };
    auto money = [&](long long amount) {
        return Functions::GetColorText(std::to_string(amount), Color(kSlotMoney));
    };
    // Either may be null, so each case that uses them checks first or passes them to King or
    // KingName, which accept null.
    ClassGlobalMapUnit* me = GlobalPlayer();
    ClassGlobalMapUnit* other = GlobalRespondent();
    switch (element.insert) {
        case EnumAnswerInsert::Игрок:
            return name(unit_player, "player's character");
        case EnumAnswerInsert::ИмяСобеседника:
            return name(unit_respondent, "respondent's character");
        case EnumAnswerInsert::Титул:
            return me ? GetTitle(*me) : Missing("player's map unit");
        case EnumAnswerInsert::ТитулСобеседника:
            return other ? GetTitle(*other) : Missing("respondent's map unit");
        case EnumAnswerInsert::Государство:
            return me ? ClanName(me->clan) : Missing("player's map unit");
        case EnumAnswerInsert::ГосударствоСобеседника:
            return other ? ClanName(other->clan) : Missing("respondent's map unit");
        // Uses old_clan, where Государство uses the unit's present clan.
        case EnumAnswerInsert::РодноеГосударство:
            return me ? ClanName(me->old_clan) : Missing("player's map unit");
        case EnumAnswerInsert::РодноеГосударствоСобеседника:
            return other ? ClanName(other->old_clan) : Missing("respondent's map unit");
        case EnumAnswerInsert::Владения:
            if (!me) {
                return Missing("player's map unit");
            }
            // A player without a home gets a whole sentence in place of a name, whereas the
            // respondent's case below inserts nothing and does not log.
            return me->name_home.empty()
                       ? GetLanguageDialog(kLineNoPossessions)
                       : Functions::GetColorText(Functions::EscapeRichText(me->name_home), Color(kSlotPlace));
        case EnumAnswerInsert::ВладенияСобеседника:
            if (!other || other->name_home.empty()) {
                return "";
            }
            return Functions::GetColorText(Functions::EscapeRichText(other->name_home), Color(kSlotPlace));
        case EnumAnswerInsert::Король:
            return KingName(me);
        case EnumAnswerInsert::КорольСобеседника:
            return KingName(other);
        case EnumAnswerInsert::КорольТитул:
        case EnumAnswerInsert::КорольТитулСобеседника: {
            ClassGlobalMapUnit* king = King(element.insert == EnumAnswerInsert::КорольТитул ? me : other);
            if (!king) {
                return Missing("king");
            }
            // Title and name are coloured separately, the title inside GetTitle and the name by
            // the tag built here.
            return GetTitle(*king) + " <color=" + Functions::GetColorTeg(Color(kSlotName)) + ">" +
                   Functions::EscapeRichText(king->name_text) + "</color>";
        }
        case EnumAnswerInsert::ПредательПредательницаОскорбление:
            return GetLanguageDialog(Pick(woman ? kTraitorWoman : kTraitorMan));
        case EnumAnswerInsert::МерзавецМерзавкаОскорбление:
            return GetLanguageDialog(Pick(woman ? kScoundrelWoman : kScoundrelMan));
        case EnumAnswerInsert::Профессия: {
            const ClassGlobalUnit* p = Person(element.unit);
            return p ? GetProfession(*p) : Missing("person");
        }
        case EnumAnswerInsert::ЦенаГероя:
        case EnumAnswerInsert::ЖалованиеГероя:
            if (!respondent || !info) {
                return Missing("respondent's unit type");
            }
            // The level is widened before the multiplication, so the product is not limited to
            // int. At level 3 a price of 100 gives 300.
            return money(static_cast<long long>(respondent->level) *
                         (element.insert == EnumAnswerInsert::ЦенаГероя ? info->hero_info.price
                                                                        : info->hero_info.week_price));
        case EnumAnswerInsert::ЦенаСолдата:
            // The price factor is the townsperson's, who comes with the town visit.
            (void)kTownPriceSlot;
            return !respondent ? Missing("respondent's unit type") : Missing("townsperson");
        case EnumAnswerInsert::ЖалованиеСолдата:
            if (!respondent) {
                return Missing("respondent's unit type");
            }
            // Level 3 with a price_index of 2 gives 3 * 2 * 10 = 60.
            return money(static_cast<long long>(respondent->level) * respondent->price_index * kSoldierWage);
        // The placeholder is removed without a log entry, so a new kind needs a case above or a
        // row in kPairs to show anything.
        default:
            return "";  // none, the campaign standings and kinds outside the table
    }
}
