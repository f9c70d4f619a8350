// The dialogue panel: participants, walking a tree, the answer buttons, closing.
#include "dialogue/sc_dialog.h"

#include <algorithm>
#include <set>

#include "battle/scene/sc_game.h"
#include "battle/scene/windows.h"
#include "battle/soldier/sc_man.h"
#include "campaign/map_lookups.h"
#include "campaign/sc_fight_info.h"
#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "dialogue/dialog_kit.h"
#include "widgets/ui_info.h"

using dialog_kit::Random;
using map_lookups::At;

ENGINE_COMPONENT(sc_dialog);
ENGINE_COMPONENT(sc_dialog_button);

namespace {

// Shared by two counters: the node loads of one dialogue in PreLoadElement and the nodes visited
// by CommandCopyElement over all trees together. It ends walks through nodes that lead back to one
// another, such as a random node that is its own child.
constexpr int kMaxLoads = 1000;
constexpr int kTextBack = 2;      // menu_button: "Back"
constexpr int kLineCantSay = 35;  // gwn_dialog: "Can't say anything about it. "
constexpr int kLineGoodbye = 54;  // gwn_dialog: "I have to go. See you soon."
constexpr int kTextLevel = 0;     // window_level: "level"

}  // namespace

// ---- sc_dialog_button ---------------------------------------------------------------

void sc_dialog_button::methods(engine::Methods<sc_dialog_button>& m) {
    // The click in the button template reaches the method through this string, so renaming one
    // side alone breaks the binding.
    m.add("PressButton", &sc_dialog_button::PressButton);
}

// The button holds no walking logic; it passes itself to the panel that made it. The handle is
// tested first, so a click does nothing when no panel is set or it is gone.
void sc_dialog_button::PressButton() {
    if (sc_dialog* d = script_dialog.get()) {
        d->PressButton(*this);
    }
}

// ---- sc_dialog: set-up ----------------------------------------------------------------

void sc_dialog::methods(engine::Methods<sc_dialog>& m) {
    m.add("ButtonClose", &sc_dialog::ButtonClose);
    m.add("CommandCopyElement", &sc_dialog::CommandCopyElement);
}

void sc_dialog::on_create() {
    if (dialog.empty() && !dialog_folder.empty()) {
        LoadDialogs();
    }
}

void sc_dialog::LoadDialogs() {
    // The table has one slot per enumerator, which holds as long as РаботникПроизводства stays the
    // last one. The number of the kind is also the file name, so kind 3 is read from "3.json";
    // reordering the enumeration would pair trees with the wrong kinds.
    constexpr int kKinds = static_cast<int>(EnumDialog::РаботникПроизводства) + 1;
    dialog.assign(kKinds, ClassDialog());
    for (int d = 0; d < kKinds; ++d) {
        const std::string file = dialog_folder + "/" + std::to_string(d) + ".json";
        std::error_code ec;
        // The error_code overload reports a failed lookup as false instead of throwing. A kind
        // without a file keeps its empty tree, which HasDialog later answers with false. The table
        // itself is no longer empty after this method, so neither on_create nor Open reads the
        // files a second time.
        if (!std::filesystem::is_regular_file(engine().content_path(file), ec)) {
            continue;
        }
        engine::FieldReport report;
        LoadDialogFile(engine().content_path(file).string(), dialog[static_cast<std::size_t>(d)], report);
        report.log_all();
    }
}

// Asks the map's window manager first, then searches the scene by object name, and keeps what it
// finds in script_info so that later calls skip the search. The result can still be null, and
// callers test it.
sc_info* sc_dialog::Info() {
    if (!script_info) {
        if (global_windows* w = script_global_windows.get()) {
            script_info = w->script_info;
        }
    }
    if (!script_info) {
        if (engine::GameObject* o = engine().find("Info").get()) {
            script_info = engine::handle_of(o->get_component<sc_info>());
        }
    }
    return script_info.get();
}

// Same pattern as Info, with the campaign data as a second source when there is no map manager. A
// manager that has no language yet does not lead to Info; the search by object name follows
// directly.
sc_language* sc_dialog::Language() {
    if (!language) {
        if (global_windows* w = script_global_windows.get()) {
            language = w->language;
        } else if (sc_info* info = Info()) {
            language = info->language;
        }
    }
    if (!language) {
        if (engine::GameObject* o = engine().find("Language").get()) {
            language = engine::handle_of(o->get_component<sc_language>());
        }
    }
    return language.get();
}

// Looked up anew at each call because the list of map units grows, and growth can move its
// records. Keep the index across calls that may add units, not the returned pointer.
ClassGlobalMapUnit* sc_dialog::GlobalPlayer() {
    sc_info* info = Info();
    return info ? At(info->global_unit, global_player) : nullptr;
}

ClassGlobalMapUnit* sc_dialog::GlobalRespondent() {
    sc_info* info = Info();
    return info ? At(info->global_unit, global_respondent) : nullptr;
}

ClassDialog* sc_dialog::CurrentDialog() {
    return At(dialog, current_dialog);
}

ClassDialogElement* sc_dialog::CurrentElement() {
    ClassDialog* tree = CurrentDialog();
    return tree ? At(tree->nodes, current_element) : nullptr;
}

engine::Color sc_dialog::Color(int slot) const {
    const engine::Color* c = At(color, slot);
    return c ? *c : engine::Color::white();
}

// A tree needs both nodes and roots to count as loaded: without roots there would be no place to
// start the walk.
bool sc_dialog::HasDialog(EnumDialog d) const {
    const ClassDialog* tree = At(dialog, static_cast<int>(d));
    return tree && !tree->nodes.empty() && !tree->element.empty();
}

// ---- participants ----------------------------------------------------------------------

void sc_dialog::SetPlayer() {
    // The load limit counts per dialogue, so it starts again here. This step must come before an
    // opener writes its respondent, because the lines below wipe the previous respondent's type,
    // character and map index; called later, it would erase what the opener had just set.
    ce_count = 0;
    if (global_windows* w = script_global_windows.get()) {
        if (sc_global_game* game = w->script_game.get()) {
            script_global_player = game->script_unit;
        }
    }
    sc_info* info = Info();
    // The player's army is the first entry of the campaign's list, so the index is 0 or, with no
    // list or an empty one, -1. GlobalPlayer then finds no record for -1.
    global_player = info && !info->global_unit.empty() ? 0 : -1;
    player = info ? &info->player_unit() : nullptr;
    unit_player = info && player ? At(info->unit, player->unit) : nullptr;
    script_player = {};
    script_respondent = {};
    script_global_respondent = {};
    global_respondent = -1;
    respondent = nullptr;
    unit_respondent = nullptr;
    has_type_respondent = false;
    global_type_respondent = ClassGlobalTypeUnit();
    global_type_player = ClassGlobalTypeUnit();
    if (ClassGlobalMapUnit* army = GlobalPlayer()) {
        global_type_player = army->commander;
    }
}

// Sets the unit type and the character it refers to together, so that name, portrait and memory
// belong to the same respondent. A null type clears both.
void sc_dialog::SetRespondentUnitType(ClassGlobalUnit* type) {
    respondent = type;
    sc_info* info = Info();
    unit_respondent = info && type ? At(info->unit, type->unit) : nullptr;
}

void sc_dialog::Open(EnumDialog d, int element, bool _interior, engine::GameObject* _target) {
    // Set before the tree is entered, because the first node may already close the dialogue
    // through ButtonClose; setting it afterwards would mark a closed dialogue as running.
    open = true;
    // A panel still hidden since the scene loaded has not been created yet.
    if (dialog.empty() && !dialog_folder.empty()) {
        LoadDialogs();
    }
    // A negative element, which the openers without that parameter pass as -1, means the first
    // root whose condition holds. Zero or more names a root by position.
    if (element < 0) {
        LoadDialog(d);
    } else {
        LoadDialog(d, element);
    }
    interior = _interior;
    target = engine::handle_of(_target);
}

// The overloads come in pairs: this form leaves the root open and forwards to the one below. The
// longer forms share one order: SetPlayer, then the respondent's records, then Open, since
// conditions and texts evaluated while the tree opens read those records.
void sc_dialog::LoadDialogFULL(EnumDialog d, sc_global_unit& unit, bool _interior,
                               engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, sc_global_unit& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    script_global_respondent = engine::handle_of(&unit);
    sc_info* info = Info();
    // For a respondent met as a map object, the first unit of the player's army replaces the
    // commander that SetPlayer stored. An army without units keeps the commander.
    if (ClassGlobalMapUnit* army = GlobalPlayer(); army && !army->unit.empty()) {
        global_type_player = army->unit[0];
    }
    // An index outside the campaign's list leaves the respondent without map record, type and
    // character, but the dialogue still opens.
    if (info && At(info->global_unit, unit.index)) {
        global_respondent = unit.index;
        ClassGlobalMapUnit& r = info->global_unit[static_cast<std::size_t>(unit.index)];
        global_type_respondent = r.commander;
        has_type_respondent = true;
        SetRespondentUnitType(&info->GetClanUnit(r.commander));
    }
    Open(d, element, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, ClassGlobalMapUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, ClassGlobalMapUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    sc_info* info = Info();
    // The addresses are compared, not just the range: a copy of a record, or one whose index is
    // out of date, must not be tied to another army's entry. In that case the type and character
    // are still taken from the record passed in, while GlobalRespondent gives null.
    if (info && At(info->global_unit, unit.index) == &unit) {
        global_respondent = unit.index;
    } else if (info) {
        engine::log("sc_dialog: the respondent's map unit is not in the campaign's list");
    }
    global_type_respondent = unit.commander;
    has_type_respondent = true;
    if (info) {
        SetRespondentUnitType(&info->GetClanUnit(unit.commander));
    }
    Open(d, element, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, ClassGlobalUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, ClassGlobalUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    SetRespondentUnitType(&unit);
    Open(d, element, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, ClassUnit& unit, bool _interior, engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, ClassUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    // A character comes without a unit type, so respondent stays null from SetPlayer and Activate
    // leaves the level caption blank.
    unit_respondent = &unit;
    Open(d, element, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, const ClassGlobalTypeUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, const ClassGlobalTypeUnit& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    global_type_respondent = unit;
    has_type_respondent = true;
    if (sc_info* info = Info()) {
        SetRespondentUnitType(&info->GetClanUnit(unit));
    }
    Open(d, element, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, sc_man& unit, bool _interior, engine::GameObject* _target) {
    LoadDialogFULL(d, -1, unit, _interior, _target);
}

void sc_dialog::LoadDialogFULL(EnumDialog d, int element, sc_man& unit, bool _interior,
                               engine::GameObject* _target) {
    SetPlayer();
    // The player's own soldier is the scene controller's; the manager that opens the
    // panel may not have handed itself over yet.
    windows* battle = script_windows.get();
    if (!battle) {
        battle = engine().find_object_of_type<windows>();
    }
    sc_game* game = battle ? battle->script_game.get() : nullptr;
    if (!game) {
        game = engine().find_object_of_type<sc_game>();
    }
    // Without a scene controller script_player keeps the empty handle from SetPlayer, and the
    // dialogue opens all the same.
    if (game) {
        script_player = game->script_man;
    }
    script_respondent = engine::handle_of(&unit);
    script_talk_man = unit.script_bot_town;
    SetRespondentUnitType(&unit.unit);
    Open(d, element, _interior, _target);
}

// ---- opening a tree --------------------------------------------------------------------

void sc_dialog::LoadDialog(EnumDialog d) {
    engine::log("LoadDialog");
    // Tested before current_dialog changes, so a request for a missing tree leaves the previously
    // selected tree in place.
    if (!HasDialog(d)) {
        engine::log("sc_dialog: no dialogue tree " + std::to_string(static_cast<int>(d)));
        return;
    }
    current_dialog = static_cast<int>(d);
    LoadDialogCurrent();
}

void sc_dialog::LoadDialog(EnumDialog d, int element) {
    engine::log("LoadDialog");
    if (!HasDialog(d)) {
        engine::log("sc_dialog: no dialogue tree " + std::to_string(static_cast<int>(d)));
        return;
    }
    current_dialog = static_cast<int>(d);
    const ClassDialog& tree = *CurrentDialog();
    // The element is a position in the list of roots, not a node number. With roots {0, 12, 30},
    // element 1 enters node 12. The root's condition is not tested here, unlike in
    // LoadDialogCurrent, so the caller decides that this root fits.
    const int* root = At(tree.element, element);
    if (!root) {
        engine::log("sc_dialog: tree " + std::to_string(current_dialog) + " has no root " +
                    std::to_string(element));
        return;
    }
    PreLoadElement(*root);
}

void sc_dialog::LoadDialogCurrent() {
    ClassDialog* tree = CurrentDialog();
    if (!tree) {
        return;
    }
    // By position: entering a node may run actions, which must not change the list walked.
    for (std::size_t i = 0; i < tree->element.size(); ++i) {
        // Roots are tried in list order and the first that holds wins, so specific roots belong
        // before general ones. CheckCondition is used, so a payment test on a root does not take
        // money. If no root holds, the panel keeps what it shows.
        const ClassDialogElement* node = At(tree->nodes, tree->element[i]);
        if (node && CheckCondition(node->condition)) {
            PreLoadElement(tree->element[i]);
            return;
        }
    }
}

// ---- walking ----------------------------------------------------------------------------

void sc_dialog::PreLoadElement(int node_index) {
    // Enters a node: runs its actions, then either shows it or, for a routing node, moves on to
    // another. Routing goes through this method again or through BackElement and
    // LoadDialogCurrent, so a single click can pass several nodes before one is shown.
    engine::log("PreLoadElement" + std::to_string(ce_count));
    ++ce_count;
    // The 1000th load of a dialogue still runs and the 1001st is dropped without a change to the
    // panel. Each step counts, including routing nodes and restarts, until SetPlayer resets the
    // counter.
    if (ce_count > kMaxLoads) {
        return;
    }
    ClassDialog* tree = CurrentDialog();
    if (!tree || !At(tree->nodes, node_index)) {
        return;
    }
    // Copies: an action may restart or replace what the panel walks.
    const ClassDialogFunction function = tree->nodes[static_cast<std::size_t>(node_index)].function;
    // Actions run before the node type is looked at, so routing and closing nodes can carry
    // actions too. The result Сбросить ends this walk at once; going on would show this node over
    // whatever the action has put in place.
    if (Function(function, "") == EnumDialogFunctionReturn::Сбросить) {
        return;
    }
    const ClassDialogElement& node = tree->nodes[static_cast<std::size_t>(node_index)];
    const std::vector<int> children = node.element;
    switch (node.type) {
        case EnumDialogType::Случайно:
            // Tested before the draw because an empty list has no valid index. Closing keeps the
            // player from being left on a node with no way forward.
            if (children.empty()) {
                engine::log("sc_dialog: random node " + std::to_string(node_index) + " of tree " +
                            std::to_string(current_dialog) + " has no children; the dialogue closes");
                ButtonClose();
                return;
            }
            PreLoadElement(children[static_cast<std::size_t>(Random(0, static_cast<int>(children.size())))]);
            return;
        case EnumDialogType::Условие:
            // The first child that holds is entered and the rest are not tested. No button is
            // pressed for this choice, so entering the child is the moment of payment, hence the
            // paying check. When none holds, the node shown before stays.
            for (int child : children) {
                const ClassDialogElement* c = At(tree->nodes, child);
                if (c && CheckConditionPaying(c->condition)) {
                    PreLoadElement(child);
                    return;
                }
            }
            return;
        case EnumDialogType::Назад:
            BackElement();
            return;
        case EnumDialogType::Сброс:
            LoadDialogCurrent();
            return;
        case EnumDialogType::ЗакрытьДиалог:
        case EnumDialogType::ЗакрытьДиалогНазад:
            ButtonClose();
            return;
        default:
            LoadElement(node_index);
            return;
    }
}

void sc_dialog::LoadElement(int node_index) {
    engine::log("LoadElement");
    ClassDialog* tree = CurrentDialog();
    if (!tree || !At(tree->nodes, node_index)) {
        return;
    }
    // Only nodes that reach this point enter the history; random, conditional and closing nodes do
    // not, so going back leads to something the player has seen. The index and the answer are set
    // before LoadQuestion, which builds the buttons that PressButton resolves against
    // current_element.
    current_element = node_index;
    history.push_back(node_index);
    answer = LoadAnswer(tree->nodes[static_cast<std::size_t>(node_index)].answer);
    ShowAnswer();
    LoadQuestion(node_index);
}

void sc_dialog::ShowAnswer() {
    if (engine::Text* t = text_answer.get()) {
        t->text = answer;
    }
}

std::string sc_dialog::LoadAnswer(const std::vector<ClassAnswer>& blocks) {
    std::string text;
    for (const ClassAnswer& block : blocks) {
        // Each block is followed by a space, even one that gives no text, so the result is empty
        // only when there are no blocks. LoadQuestion relies on this when it looks for children
        // without a caption.
        text += LoadAnswerElement(block) + " ";
    }
    return text;
}

std::string sc_dialog::LoadAnswerElement(const ClassAnswer& block) {
    if (!CheckCondition(block.condition) || block.element.empty()) {
        return "";
    }
    // The random kind draws among all pieces without testing their own conditions. The adding kind
    // joins every piece that holds: "A" and "B" give "A B ", to which LoadAnswer adds one more
    // space. The conditional kind takes the first piece that holds and otherwise falls back to the
    // stock refusal, so order matters there.
    switch (block.type) {
        case EnumDialogElementType::Случайно:
            return GetText(
                block.element[static_cast<std::size_t>(Random(0, static_cast<int>(block.element.size())))]);
        case EnumDialogElementType::Добавить: {
            std::string text;
            for (const ClassAnswerElement& piece : block.element) {
                if (CheckCondition(piece.condition)) {
                    text += GetText(piece) + " ";
                }
            }
            return text;
        }
        case EnumDialogElementType::Условие:
            for (const ClassAnswerElement& piece : block.element) {
                if (CheckCondition(piece.condition)) {
                    return GetText(piece);
                }
            }
            return GetLanguageDialog(kLineCantSay);
        default:
            return GetLanguageDialog(kLineCantSay);
    }
}

std::string sc_dialog::GetText(const ClassAnswerElement& piece) {
    switch (piece.type) {
        case EnumDialogTextType::Текст:
            return GetLanguageDialog(piece.text, piece.insert);
        case EnumDialogTextType::История: {
            const int* line = unit_respondent ? At(unit_respondent->history, piece.text) : nullptr;
            if (!line) {
                engine::log("sc_dialog: the respondent has no history entry " + std::to_string(piece.text));
                return "";
            }
            return GetLanguageDialog(*line, piece.insert);
        }
        case EnumDialogTextType::unit_name: {
            sc_language* l = Language();
            return l ? GetLanguageDialog(l->GetText(l->unit_name, piece.text), piece.insert) : "";
        }
        default:
            return "";
    }
}

void sc_dialog::LoadQuestion(int node_index) {
    // Old buttons go first because their indices refer to the children of the node shown before.
    ResetButtons();
    ClassDialog* tree = CurrentDialog();
    if (!tree || !At(tree->nodes, node_index)) {
        return;
    }
    // Generated buttons are made ahead of the children's, so they come first in button_dialog.
    LoadGeneratedButtons(tree->nodes[static_cast<std::size_t>(node_index)].type);
    const std::vector<int> children = tree->nodes[static_cast<std::size_t>(node_index)].element;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ClassDialogElement* child = At(tree->nodes, children[i]);
        if (!child || !CheckCondition(child->condition)) {
            continue;
        }
        std::string label = LoadAnswer(child->question);
        // A child without question blocks gets a stock caption by its type: the "Back" text for
        // the returning kinds and the farewell line for plain closing. Other types keep an empty
        // caption, but the button is still made.
        if (label.empty()) {
            sc_language* l = Language();
            switch (child->type) {
                case EnumDialogType::Назад:
                case EnumDialogType::Сброс:
                case EnumDialogType::ЗакрытьДиалогНазад:
                    label = l ? l->GetText(l->menu_button, kTextBack) : "";
                    break;
                case EnumDialogType::ЗакрытьДиалог:
                    label = GetLanguageDialog(kLineGoodbye);
                    break;
                default:
                    break;
            }
        }
        // The index is the position in the child list, not the number of buttons so far. With
        // children {4, 7, 9} and 7 failing its condition, the buttons carry 0 and 2, and
        // PressButton turns 2 back into node 9. Renumbering them would send the player to the
        // wrong child.
        CreateButton(static_cast<int>(i), label, nullptr, nullptr, nullptr);
    }
}

void sc_dialog::PressButton(sc_dialog_button& button) {
    // Copied: the action may rebuild the buttons.
    const ClassDialogFunctionElement function = button.function;
    const ClassDialogConditionElement condition = button.condition;
    const ClassDialogFunctionElement fallback = button.condition_function;
    const int index = button.index;
    // A button with an action and a condition that holds runs the action and stops. If the
    // condition fails, the fallback runs instead. After the fallback, or after an action without a
    // condition, the walk goes on to the child at the button's index, unless the result is
    // Сбросить. A button without an action goes straight to its child.
    if (function.type != EnumDialogFunction::Нет) {
        if (condition.condition != EnumAnswerCondition::Нет) {
            ClassDialogCondition set;
            set.element.push_back(condition);
            if (CheckConditionPaying(set)) {
                FunctionElement(function);
                return;
            }
            if (fallback.type != EnumDialogFunction::Нет &&
                FunctionElement(fallback) == EnumDialogFunctionReturn::Сбросить) {
                return;
            }
        } else if (FunctionElement(function) == EnumDialogFunctionReturn::Сбросить) {
            return;
        }
    }
    // Read after the actions, since they may have changed the node shown. The range test covers
    // buttons whose index has no child behind it.
    ClassDialogElement* shown = CurrentElement();
    if (shown && index >= 0 && static_cast<std::size_t>(index) < shown->element.size()) {
        const int child = shown->element[static_cast<std::size_t>(index)];
        // A child's payment test ran without paying when its button was made; choosing
        // it pays, and money spent since then keeps it closed.
        const ClassDialogElement* node = CurrentDialog() ? At(CurrentDialog()->nodes, child) : nullptr;
        const bool pays = node && std::any_of(node->condition.element.begin(), node->condition.element.end(),
                                              [](const ClassDialogConditionElement& t) {
                                                  return t.condition == EnumAnswerCondition::ИгрокЗаплатил;
                                              });
        if (pays && !CheckConditionPaying(node->condition)) {
            // Rebuilds the buttons of the node still shown, which tests the children's conditions
            // again against the player's present means.
            LoadQuestion(current_element);
            return;
        }
        PreLoadElement(child);
    }
}

void sc_dialog::BackElement() {
    engine::log("BackElement");
    // The last history entry is the node now shown, so going back needs at least two. With fewer,
    // the tree restarts from its roots, which runs the entered root's actions again.
    if (history.size() < 2) {
        LoadDialogCurrent();
        return;
    }
    // With a history of {0, 3}, 3 is dropped and 0 is shown again. The node is shown directly, not
    // through PreLoadElement, so its actions do not run twice; its texts and conditions are
    // evaluated anew and may differ from the first time.
    history.pop_back();
    current_element = history.back();
    ClassDialogElement* node = CurrentElement();
    if (!node) {
        return;
    }
    answer = LoadAnswer(node->answer);
    ShowAnswer();
    LoadQuestion(current_element);
}

void sc_dialog::ButtonClose() {
    // Clears the running state and the history, then lets the manager hide the window. The map
    // manager takes precedence over the battle one; with neither, just the state is cleared. The
    // tree, node and buttons stay as they are until a later load replaces them.
    open = false;
    if (ui_info* list = info_list.get()) {
        list->Clear();
    }
    history.clear();
    // The preview stage comes with the soldier preview; without it there is nothing to switch off.
    if (global_windows* w = script_global_windows.get()) {
        if (w->back) {
            w->Back();
        } else {
            w->ActivateWindow(false, 0, true);
        }
    } else if (windows* battle = script_windows.get()) {
        battle->ActivateWindow(EnumWindow::none);
    }
}

void sc_dialog::ResetButtons() {
    // A button may already be gone, for instance with its parent, so each handle is resolved
    // first. The whole object is destroyed, not just its component.
    for (const auto& b : button_dialog) {
        if (sc_dialog_button* button = b.get()) {
            engine().destroy(&button->object());
        }
    }
    button_dialog.clear();
}

// Returns null when no button can be made; the answer is then absent from the panel and the log
// names the template. A null function, condition or fallback leaves the value that came with the
// template instance.
sc_dialog_button* sc_dialog::CreateButton(int index, const std::string& text,
                                          const ClassDialogFunctionElement* function,
                                          const ClassDialogConditionElement* condition,
                                          const ClassDialogFunctionElement* condition_function) {
    engine::GameObject* o =
        button_template.empty() ? nullptr : engine().instantiate(button_template.path, parent_buttons.get());
    sc_dialog_button* b = o ? o->get_component<sc_dialog_button>() : nullptr;
    if (!b) {
        engine::log("sc_dialog: the answer-button template \"" + button_template.path +
                    "\" gives no sc_dialog_button");
        // An instance without the component would otherwise remain under parent_buttons, where
        // ResetButtons could not find it, as it was never listed.
        if (o) {
            engine().destroy(o);
        }
        return nullptr;
    }
    o->transform().set_local_scale({1, 1, 1});
    b->script_dialog = engine::handle_of(this);
    b->index = index;
    b->label = text;
    if (engine::Text* t = b->text.get()) {
        t->text = text;
    }
    if (function) {
        b->function = *function;
    }
    if (condition) {
        b->condition = *condition;
    }
    if (condition_function) {
        b->condition_function = *condition_function;
    }
    // Listing the button is what lets ResetButtons destroy it later.
    button_dialog.push_back(engine::handle_of(b));
    return b;
}

void sc_dialog::CreateButtonBack() {
    sc_language* l = Language();
    const ClassDialogFunctionElement f = CreateFunction(EnumDialogFunction::Назад, false, 0, 0);
    CreateButton(static_cast<int>(button_dialog.size()), l ? l->GetText(l->menu_button, kTextBack) : "", &f,
                 nullptr, nullptr);
}

void sc_dialog::CreateButtonReset() {
    sc_language* l = Language();
    const ClassDialogFunctionElement f = CreateFunction(EnumDialogFunction::Сброс, false, 0, 0);
    CreateButton(static_cast<int>(button_dialog.size()), l ? l->GetText(l->menu_button, kTextBack) : "", &f,
                 nullptr, nullptr);
}

void sc_dialog::CreateButtonQuit() {
    const ClassDialogFunctionElement f = CreateFunction(EnumDialogFunction::ЗакрытьДиалог, false, 0, 0);
    CreateButton(static_cast<int>(button_dialog.size()), GetLanguageDialog(kLineGoodbye), &f, nullptr,
                 nullptr);
}

// Replaces the player's choices with a single restart button and leaves the respondent's words on
// screen. LoadQuitElement does the same with the closing button.
void sc_dialog::LoadResetElement() {
    ResetButtons();
    CreateButtonReset();
}

void sc_dialog::LoadQuitElement() {
    ResetButtons();
    CreateButtonQuit();
}

ClassDialogFunctionElement sc_dialog::CreateFunction(EnumDialogFunction type, bool value_bool, int value_int,
                                                     float value_float) {
    ClassDialogFunctionElement f;
    f.type = type;
    f.value_bool = value_bool;
    f.value_int = value_int;
    f.value_float = value_float;
    return f;
}

ClassDialogConditionElement sc_dialog::CreateCondition(EnumAnswerCondition type, bool value_bool,
                                                       int value_int, float value_float,
                                                       EnumDialogParam dialog_param) {
    ClassDialogConditionElement c;
    c.condition = type;
    c.value_bool = value_bool;
    c.value_int = value_int;
    c.value_float = value_float;
    c.dialog_param = dialog_param;
    return c;
}

// ---- filling the panel -----------------------------------------------------------------

void sc_dialog::Activate() {
    sc_info* info = Info();
    sc_language* l = Language();
    if (engine::Image* avatar = image_avatar.get()) {
        // Without a respondent character or a picture the sprite is set to an empty one, so the
        // portrait of the previous respondent does not linger.
        engine::TextureAsset* t = unit_respondent ? unit_respondent->image.LoadAsync().get() : nullptr;
        avatar->sprite =
            t ? engine::Sprite::from_texture(t->texture(), engine::Rect{0, 0, static_cast<float>(t->width),
                                                                        static_cast<float>(t->height)})
              : engine::Sprite();
    }
    if (engine::Text* name = text_name.get()) {
        std::string n = unit_respondent ? unit_respondent->name_text : "";
        // Unit types without a character of their own all point at the first entry.
        const bool shared =
            !unit_respondent || (info && !info->unit.empty() && unit_respondent == &info->unit[0]);
        if (shared && info) {
            if (ClassGlobalMapUnit* r = GlobalRespondent()) {
                n = info->GetGlobalUnitName(*r);
            } else if (respondent) {
                n = info->GetUnitName(*respondent);
            }
        }
        name->text = Functions::EscapeRichText(n);
    }
    if (engine::Text* level = text_level.get()) {
        // Level 5 reads "5-" followed by the word for level; without a language the word is left
        // out.
        level->text = respondent ? std::to_string(respondent->level) + "-" +
                                       (l ? l->GetText(l->window_level, kTextLevel) : "")
                                 : "";
    }
    // Outside the campaign map, the building being visited is taken from the fight record, if the
    // scene has one.
    if (!script_global_windows) {
        if (sc_fight_info* record = engine().find_object_of_type<sc_fight_info>()) {
            build_info = record->build_info;
        }
    }
    if (engine::GameObject* close = button_close.get()) {
        global_windows* w = script_global_windows.get();
        // Scenes without the map manager always show the close button. On the map it depends on
        // player_hit_unit; when that is false, the player can leave only through the dialogue's
        // own nodes and buttons.
        close->set_active(!w || w->player_hit_unit);
    }
}

// ---- memory, money, sound ----------------------------------------------------------------

namespace {

// Picks one store for reading and writing alike: the character's memory if it has entries, else
// the army's, else none. The pointer may lead into the growing list of map units, so use it at
// once and do not keep it.
std::vector<int>* Memory(ClassUnit* character, ClassGlobalMapUnit* army) {
    if (character && !character->dialog.empty()) {
        return &character->dialog;
    }
    return army ? &army->dialog : nullptr;
}

constexpr int kDialogParamCount = static_cast<int>(EnumDialogParam::ПоддержкаЛордов) + 1;

}  // namespace

int sc_dialog::GetDialog(EnumInsertUnit unit, EnumDialogParam slot) {
    const bool me = unit == EnumInsertUnit::Игрок;
    std::vector<int>* memory =
        Memory(me ? unit_player : unit_respondent, me ? GlobalPlayer() : GlobalRespondent());
    const int s = static_cast<int>(slot);
    // Two limits apply: the slot must belong to the enumeration and must exist in the memory,
    // which may be shorter. An entry that was never stored and one that holds 0 read the same.
    const int* value = memory && s < kDialogParamCount ? At(*memory, s) : nullptr;
    return value ? *value : 0;
}

void sc_dialog::SetDialog(EnumInsertUnit unit, EnumDialogParam slot, int value) {
    const bool me = unit == EnumInsertUnit::Игрок;
    std::vector<int>* memory =
        Memory(me ? unit_player : unit_respondent, me ? GlobalPlayer() : GlobalRespondent());
    const int s = static_cast<int>(slot);
    // Writing does not extend the memory. A slot past its end is logged and the value is dropped,
    // so memories must have their full size before a dialogue writes to them.
    int* entry = memory && s < kDialogParamCount ? At(*memory, s) : nullptr;
    if (!entry) {
        engine::log("sc_dialog.SetDialog: no memory slot " + std::to_string(s) + "; nothing written");
        return;
    }
    *entry = value;
}

void sc_dialog::AddMoney(int amount) {
    // A change of nothing leaves neither a line in the list nor a sound.
    if (amount == 0) {
        return;
    }
    if (sc_info* info = Info()) {
        info->AddMoney(amount);
    }
    if (ui_info* list = info_list.get()) {
        const std::string sign = amount > 0 ? Functions::GetColorText("+", engine::Color::green())
                                            : Functions::GetColorText("-", engine::Color::red());
        // The sign is coloured apart from the figure, so the figure is made positive to avoid a
        // second minus. For -250 the list gets a red "-" and then "250" in colour slot 4.
        list->AddElement(sign + Functions::GetColorText(std::to_string(std::abs(amount)), Color(4)));
    }
    PlaySound(0);
}

void sc_dialog::PlaySound(int clip) {
    const ClassAudio* sound = At(sounds, clip);
    engine::AudioSource* source = audio_source.get();
    engine::SoundAsset* asset = sound ? sound->audio.get() : nullptr;
    // Sound is optional: a missing source, clip or asset ends the call without a log line.
    if (!source || !asset) {
        return;
    }
    Functions::PlayAudio(*source, asset->path(), sound->volume);
}

// ---- authoring ---------------------------------------------------------------------------

void sc_dialog::CommandCopyElement() {
    // Copies the content of the node marked Копировать onto the node marked Вставить, across all
    // trees. It first gathers the nodes reachable from the roots, then finds and clears the marks,
    // then copies; a node that no root leads to is not considered.
    commander_break_count = 0;
    std::vector<std::pair<int, int>> all;  // tree, node
    for (int d = 0; d < static_cast<int>(dialog.size()); ++d) {
        const ClassDialog& tree = dialog[static_cast<std::size_t>(d)];
        std::set<int> seen;
        // Depth first, each child's descendants before the child; shared nodes once.
        auto collect = [&](auto&& self, int node) -> void {
            if (++commander_break_count > kMaxLoads) {
                return;
            }
            const ClassDialogElement* n = At(tree.nodes, node);
            if (!n) {
                return;
            }
            for (int child : n->element) {
                // Marking a child as seen before descending ends loops among nodes and lists a
                // shared node once. With root 0, children 1 and 2, and 3 below 1, the order is 0,
                // 3, 1, 2.
                if (seen.insert(child).second) {
                    self(self, child);
                    all.emplace_back(d, child);
                }
            }
        };
        for (int root : tree.element) {
            if (seen.insert(root).second) {
                all.emplace_back(d, root);
                collect(collect, root);
            }
        }
    }
    ClassDialogElement* source = nullptr;
    ClassDialogElement* paste = nullptr;
    for (auto [d, n] : all) {
        ClassDialogElement& node = dialog[static_cast<std::size_t>(d)].nodes[static_cast<std::size_t>(n)];
        // If several nodes carry the same mark, the last in the gathered order wins: with order 0,
        // 3, 1, 2 and marks on 1 and 2, node 2 is used. A node holds one command, so source and
        // target are two different nodes.
        if (node.command == EnumDialogCommander::Копировать) {
            source = &node;
        } else if (node.command == EnumDialogCommander::Вставить) {
            paste = &node;
        }
        // Cleared on every gathered node, also when the pair turns out incomplete, so a leftover
        // mark cannot join the next run.
        node.command = EnumDialogCommander::Нет;
    }
    if (source && paste) {
        engine::log("successfully " + source->name + "=>" + paste->name);
        paste->name = source->name;
        paste->type = source->type;
        paste->condition = source->condition;
        paste->function = source->function;
        paste->element = source->element;
        paste->answer = source->answer;
        paste->question = source->question;
    }
    if (!source) {
        engine::log("copy_null");
    }
    if (!paste) {
        engine::log("paste_null");
    }
    engine::log("CommandCopyElement " + std::to_string(commander_break_count));
}
