// The dialogue panel: holds one tree per dialogue kind, knows both participants,
// walks a tree node by node, shows the respondent's words and the player's answer
// buttons, and closes through the window manager that opened it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "data/records_battle.h"
#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "dialogue/dialog_records.h"
#include "engine/canvas.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "widgets/sc_window.h"

class global_windows;
class windows;
class sc_body_screen;  // the 3D preview stage
class sc_camera2;      // the town camera
class sc_bot_town;     // a townsperson
class sc_global_game;
class sc_global_unit;
class sc_info;
class sc_language;
class sc_man;
class sc_dialog;
class ui_info;

namespace engine {
class AudioSource;
}

/// One answer button: the child it leads to, or a generated button's action.
class sc_dialog_button : public engine::Component {
public:
    engine::Handle<sc_dialog> script_dialog;
    ClassDialogFunctionElement function;
    ClassDialogFunctionElement condition_function;  // run when `condition` fails
    ClassDialogConditionElement condition;
    int index = 0;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> text;
    std::string label;  // the caption as set, also without a text widget

    /// The button's click (bound in the template).
    void PressButton();
    static void methods(engine::Methods<sc_dialog_button>& m);

    template <class V>
    void fields(V& v) {
        v("script_dialog", script_dialog)("function", function)("condition_function", condition_function);
        v("condition", condition)("index", index)("button", button)("text", text);
    }
};

/// The panel is a window of its manager: the manager hands it the language, the
/// campaign data and itself (script_global_windows on the map, script_windows in
/// battle and town scenes) when it opens it, and an opener hands them over before.
class sc_dialog : public sc_window {
public:
    engine::Handle<sc_body_screen> script_body_screen;
    engine::Handle<sc_camera2> script_camera;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<ui_info> info_list;
    std::vector<ClassDialog> dialog;  // by EnumDialog
    std::string dialog_folder;        // content folder of the trees, "<kind>.json" each
    engine::Handle<engine::Image> image_avatar;
    engine::Handle<engine::Text> text_name;
    engine::Handle<engine::Text> text_level;
    engine::Handle<engine::Text> text_answer;
    engine::Handle<engine::GameObject> parent_buttons;
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> button_close;
    engine::TemplateRef button_template;  // an sc_dialog_button
    std::vector<engine::Handle<sc_dialog_button>> button_dialog;
    std::vector<int> history;  // nodes of the open tree shown in this dialogue, oldest first
    ClassFIBuildInfo build_info;
    std::vector<engine::Color> color;  // colour slots of the inserted fragments
    std::vector<ClassAudio> sounds;    // 0 on every money change

    // The participants. Unit types and characters live in the campaign's catalogue
    // lists, which keep their size for the whole campaign; map units are addressed
    // by their place in sc_info.global_unit (-1 none), which grows.
    engine::Handle<sc_global_unit> script_global_player;
    engine::Handle<sc_global_unit> script_global_respondent;
    ClassGlobalUnit* player = nullptr;
    ClassGlobalUnit* respondent = nullptr;
    int global_player = -1;
    int global_respondent = -1;
    ClassGlobalTypeUnit global_type_player;
    ClassGlobalTypeUnit global_type_respondent;
    bool has_type_respondent = false;
    ClassUnit* unit_player = nullptr;
    ClassUnit* unit_respondent = nullptr;
    engine::Handle<sc_man> script_player;
    engine::Handle<sc_man> script_respondent;
    engine::Handle<sc_bot_town> script_talk_man;
    bool interior = true;
    int ce_count = 0;  // node loads of this dialogue
    int commander_break_count = 0;

    int current_dialog = -1;   // the open tree (EnumDialog); -1 none
    int current_element = -1;  // its node shown; -1 none
    std::string answer;        // the respondent's words as last built
    bool open = false;         // a dialogue runs: set by the openers, cleared by ButtonClose

    // ---- opening ----
    /// Opens tree `d` at its first root that holds, or at root `element`, with the
    /// respondent given as a map object, a map-unit record, a unit type, a
    /// character, a soldier group or a scene soldier.
    void LoadDialogFULL(EnumDialog d, sc_global_unit& unit, bool interior, engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, sc_global_unit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, ClassGlobalMapUnit& unit, bool interior, engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, ClassGlobalMapUnit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, ClassGlobalUnit& unit, bool interior, engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, ClassGlobalUnit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, ClassUnit& unit, bool interior, engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, ClassUnit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, const ClassGlobalTypeUnit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, const ClassGlobalTypeUnit& unit, bool interior,
                        engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, sc_man& unit, bool interior, engine::GameObject* target);
    void LoadDialogFULL(EnumDialog d, int element, sc_man& unit, bool interior, engine::GameObject* target);

    /// True when a tree is loaded for kind `d`.
    bool HasDialog(EnumDialog d) const;
    void LoadDialog(EnumDialog d);
    void LoadDialog(EnumDialog d, int element);
    /// Restarts the open tree from its roots.
    void LoadDialogCurrent();

    // ---- walking ----
    /// Fills the panel once its window is shown.
    void Activate() override;
    void PreLoadElement(int node);
    void LoadElement(int node);
    std::string LoadAnswer(const std::vector<ClassAnswer>& blocks);
    std::string LoadAnswerElement(const ClassAnswer& block);
    std::string GetText(const ClassAnswerElement& piece);
    void LoadQuestion(int node);
    void PressButton(sc_dialog_button& button);
    void BackElement();
    void ButtonClose();
    void ResetButtons();
    sc_dialog_button* CreateButton(int index, const std::string& text,
                                   const ClassDialogFunctionElement* function,
                                   const ClassDialogConditionElement* condition,
                                   const ClassDialogFunctionElement* condition_function);
    void CreateButtonBack();
    void CreateButtonQuit();
    void CreateButtonReset();
    void LoadResetElement();
    void LoadQuitElement();
    static ClassDialogFunctionElement CreateFunction(EnumDialogFunction type, bool value_bool, int value_int,
                                                     float value_float);
    static ClassDialogConditionElement CreateCondition(EnumAnswerCondition type, bool value_bool,
                                                       int value_int, float value_float,
                                                       EnumDialogParam dialog_param);

    // ---- conditions and actions ----
    bool CheckCondition(const ClassDialogCondition& set);
    bool CheckConditionElement(const ClassDialogConditionElement& test);
    EnumDialogFunctionReturn Function(const ClassDialogFunction& list, const std::string& label);
    EnumDialogFunctionReturn FunctionElement(const ClassDialogFunctionElement& action);
    /// The ransom of an army at offer position `index`: (20 index + 100) times its power
    /// in hundreds, kept within 1 to 1000.
    int GetPriceGlobalUnit(const sc_global_unit* army, int index);
    /// Where a map unit was last seen: the nearest town or castle within reach.
    std::string GetNearBuild(const ClassGlobalMapUnit& unit);
    /// Where hero `hero` of the campaign setting is, as the townsfolk tell it.
    std::string GetHeroPosition(int hero);
    /// The persuasion roll of unit type `who`.
    bool Persuade(const ClassGlobalUnit* who);

    // ---- memory and money ----
    /// Entry `slot` of the character's memory when it has entries, else of the map
    /// unit's; 0 for a slot outside the memory or the enumeration.
    int GetDialog(EnumInsertUnit unit, EnumDialogParam slot);
    void SetDialog(EnumInsertUnit unit, EnumDialogParam slot, int value);
    void AddMoney(int amount);
    void PlaySound(int clip);

    // ---- text inserts ----
    std::string GetLanguageDialog(int index);
    std::string GetLanguageDialog(int index, const ClassDialogInsert& insert);
    std::string GetLanguageDialog(const std::string& text, const ClassDialogInsert& insert);
    std::string GetLanguageDialogInsert(int index, const std::string& symbol, const std::string& text);
    static ClassDialogInsert GetDialogInsert(EnumAnswerInsert kind, EnumInsertUnit unit,
                                             const std::string& symbol);
    static ClassDialogInsertElement CreateInsert(EnumAnswerInsert kind, EnumInsertUnit unit,
                                                 const std::string& symbol);
    std::string Insert(const ClassDialogInsertElement& element);
    std::string GetTitle(const ClassGlobalMapUnit& unit);
    std::string GetProfession(const ClassGlobalUnit& unit);

    // ---- authoring ----
    void CommandCopyElement();

    /// The participants' map-unit records; nullptr when there is none.
    ClassGlobalMapUnit* GlobalPlayer();
    ClassGlobalMapUnit* GlobalRespondent();
    /// The open tree and its shown node; nullptr when there is none.
    ClassDialog* CurrentDialog();
    ClassDialogElement* CurrentElement();
    /// Colour slot `slot`; white when the scene gives fewer.
    engine::Color Color(int slot) const;

    /// Reads tree "<dialog_folder>/<kind>.json" of every kind that has a file.
    void LoadDialogs();
    /// Reads the trees when the scene gives none.
    void on_create() override;
    static void methods(engine::Methods<sc_dialog>& m);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("script_body_screen", script_body_screen)("script_camera", script_camera);
        v("audio_source", audio_source)("info_list", info_list)("dialog", dialog)("dialog_folder",
                                                                                  dialog_folder);
        v("image_avatar", image_avatar)("text_name", text_name)("text_level", text_level)("text_answer",
                                                                                          text_answer);
        v("parent_buttons", parent_buttons)("target", target)("button_close", button_close);
        v("button_template", button_template)("color", color)("sounds", sounds)("interior", interior);
    }

private:
    bool paying_ = false;  // a payment test may take its money: the answer is being chosen
    /// Evaluates `set` with payment tests taking their money.
    bool CheckConditionPaying(const ClassDialogCondition& set);
    /// The generated answers of node types 5 to 12.
    void LoadGeneratedButtons(EnumDialogType type);
    sc_global_game* Game();
    sc_global_unit* ChosenObject(EnumInsertUnit unit);
    ClassGlobalMapUnit* ChosenUnit(EnumInsertUnit unit);
    bool Compare(const ClassDialogConditionElement& test, long long measured, long long reference);
    void SetText(const std::string& text);
    std::string Reply(std::initializer_list<int> set, bool player_insert);
    void OfferRestart();
    void AddFameGain(int amount);
    void AddGainLine(int text);
    void AddStandingLine(bool throne, int amount);
    void InfoLine(const std::string& line);
    /// The player offers (`offered`) or demands a ransom at offer `v`.
    void Ransom(bool offered, int v);
    void HireHero();
    void HireSoldier();
    void OfferBook(int b);
    void BuyBook(int b);
    void AskHero(int h, bool fallback);
    void TellHero(int h);
    void DismissSoldiers(EnumInsertUnit unit, int times);
    void SwearAllegiance();
    void RenounceAllegiance();
    void PersuadeClaim(bool king);
    void HeroLeaves();
    void OpenCastleWindow(bool attack);
    /// The respondent character's status record; none for a unit type without a character.
    ClassUnitInfo* RespondentStatus();
    sc_info* Info();
    sc_language* Language();
    // First step of every opener.
    void SetPlayer();
    void SetRespondentUnitType(ClassGlobalUnit* type);
    void Open(EnumDialog d, int element, bool interior, engine::GameObject* target);
    void ShowAnswer();
    const ClassGlobalUnit* Person(EnumInsertUnit unit) const;
    bool Woman(EnumInsertUnit unit) const;
    std::string ClanName(int clan);
    std::string KingName(const ClassGlobalMapUnit* unit);
    ClassGlobalMapUnit* King(const ClassGlobalMapUnit* unit);
};

/// Reads one tree from a content file. Roots and children outside the node table,
/// tests and inserts of kinds outside their tables and empty insert symbols are
/// reported "file: place: problem" and left out. False when the file does not read.
bool LoadDialogFile(const std::string& file, ClassDialog& tree, engine::FieldReport& report);
