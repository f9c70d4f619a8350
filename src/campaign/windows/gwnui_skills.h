// The skills window: the named characters of the player's army spend their base
// points on attributes and the attributes' pools on skills, with an undo back to the
// moment the character was picked.
#pragma once

#include <string>
#include <vector>

#include "data/records_battle.h"
#include "data/records_units.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "widgets/sc_window.h"

class ClassLanguage;
class ui_skill;
class ui_skill_info;

class gwnui_skills : public sc_window {
public:
    engine::Handle<engine::GameObject> skill_scores;
    engine::Handle<engine::GameObject> button_undo;
    engine::Handle<engine::GameObject> button_unit_next;
    engine::Handle<engine::GameObject> button_unit_prev;
    engine::Handle<engine::Text> text_name, text_level, text_score, text_experience;
    engine::Handle<ui_skill_info> skill_info;
    engine::Handle<ui_skill> defence_skill;
    std::vector<engine::Handle<ui_skill>> base_skill;  // by EnumBaseSkill
    std::vector<engine::Handle<ui_skill>> skill;       // by EnumSkill
    std::vector<engine::Handle<engine::Text>> text_local_score, text_local_score2;
    engine::Handle<engine::RectTransform> bar_experience;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::AudioSource> audio_source, audio_source_level;
    std::vector<ClassAudio> sound;  // 0 the description buttons, 1 the plus buttons
    ClassGlobalTypeUnit unit_type;  // the army entry of the shown character
    bool changed = false;
    int current_unit = 0;
    int defence = 0;
    ClassSkills old_skills;  // the shown character's skills when it was picked
    int old_health = 0;      // and its health, which raising skill 0 changes
    std::vector<int> units;  // army entries that are named characters

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;

    void PressButtonBaseSkillPlus(int _index);
    void PressButtonSkillPlus(int _index);
    void PressButtonUndo();
    void PressButtonNextUnit();
    void PressButtonPreviousiUnit();
    void PressButtonBaseSkillInfo(int _index);
    void PressButtonSkillInfo(int _index);
    void PressButtonCloseSkillInfo(int _index);
    void Back();
    void PressButtonSetSkills();

    /// The shown character in its clan's unit list; none while the army has none.
    ClassGlobalUnit* Unit();

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("skill_scores", skill_scores)("button_undo", button_undo)("button_unit_next", button_unit_next);
        v("button_unit_prev", button_unit_prev)("text_name", text_name)("text_level", text_level);
        v("text_score", text_score)("text_experience", text_experience)("skill_info", skill_info);
        v("defence_skill", defence_skill)("base_skill", base_skill)("skill", skill);
        v("text_local_score", text_local_score)("text_local_score2", text_local_score2);
        v("bar_experience", bar_experience)("content", content)("audio_source", audio_source);
        v("audio_source_level", audio_source_level)("sound", sound)("unit_type", unit_type)("changed", changed);
        v("current_unit", current_unit)("defence", defence)("old_skills", old_skills)("units", units);
    }
    static void methods(engine::Methods<gwnui_skills>& m);

private:
    void AddUnits();
    void CalculateUnit();
    void Change(bool _value);
    /// Plays sound entry `_sound` (0 the descriptions, 1 the plus buttons) when there is one.
    void PlaySound(int _sound);
    void ShowInfo(bool shown);
    /// Fills the description panel with entry `_index` of a name table and its info table.
    void Describe(const ClassLanguage& names, const ClassLanguage& infos, int _index, const std::string& type,
                  const std::string& how);
};
