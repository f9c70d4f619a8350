// The skills window.
#include "campaign/windows/gwnui_skills.h"

#include <string>

#include "campaign/sc_global_game.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/log.h"
#include "widgets/ui_canvas_kit.h"

// Lets the player spend points on the army's named characters. Activate fills the fixed names,
// then AddUnits lists the characters and CalculateUnit picks one and takes a snapshot of its
// skills and health. The plus buttons edit the campaign record directly through Unit(), so there
// is no separate confirm step, and undo copies the snapshot back. on_update redraws the numbers,
// bars and plus buttons from that record, so the press handlers change data and leave the display
// to it. Back closes the window, clears the requested character and has the squad skills set
// again.
ENGINE_COMPONENT(gwnui_skills);

// Each method is registered under a string, so renaming a method does not rename its entry.
// PressButtonPreviousiUnit keeps its odd spelling in both places.
void gwnui_skills::methods(engine::Methods<gwnui_skills>& m) {
    m.add("PressButtonBaseSkillPlus", &gwnui_skills::PressButtonBaseSkillPlus);
    m.add("PressButtonSkillPlus", &gwnui_skills::PressButtonSkillPlus);
    m.add("PressButtonUndo", &gwnui_skills::PressButtonUndo);
    m.add("PressButtonNextUnit", &gwnui_skills::PressButtonNextUnit);
    m.add("PressButtonPreviousiUnit", &gwnui_skills::PressButtonPreviousiUnit);
    m.add("PressButtonBaseSkillInfo", &gwnui_skills::PressButtonBaseSkillInfo);
    m.add("PressButtonSkillInfo", &gwnui_skills::PressButtonSkillInfo);
    m.add("PressButtonCloseSkillInfo", &gwnui_skills::PressButtonCloseSkillInfo);
    m.add("Back", &gwnui_skills::Back);
    m.add("PressButtonSetSkills", &gwnui_skills::PressButtonSetSkills);
}

namespace {

// Entry numbers in the language tables named at the end of each line; they must follow the order
// of those tables.
constexpr int kTextLevel = 0, kTextScore = 1, kTextDefence = 5;  // window_level
constexpr int kTextImprove = 124, kTextSecond = 125;   // gwn_other
// The skill whose points also add health at once, see PressButtonSkillPlus. Undo therefore has to
// restore health as well as skills.
constexpr int kHealthSkill = 0;
constexpr int kSoundInfo = 0, kSoundPlus = 1;
// The one switch of the developer keys; the player control brings it, until then off.
constexpr bool kDeveloperKeys = false;

// An unset label is skipped, so callers can pass handles without checking them first.
void SetText(const engine::Handle<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) {
        text->text = s;
    }
}

// Draws a bar by changing only the x scale; y and z keep what the scene gave them. The scale is
// the filled fraction, as Ratio returns it.
void ScaleX(engine::RectTransform* bar, float scale) {
    if (bar) {
        engine::Vec3 s = bar->object().transform().local_scale();
        s.x = scale;
        bar->object().transform().set_local_scale(s);
    }
}

// Switches the object only when its state differs, because on_update calls this for the plus
// buttons on every pass.
void Show(engine::GameObject* o, bool shown) {
    if (o && o->active_self() != shown) {
        o->set_active(shown);
    }
}

// Turns a value and its maximum into a bar scale: 30 of 120 gives 0.25. A maximum of zero or less
// gives an empty bar instead of a division by zero, which happens when a level has no experience
// threshold.
float Ratio(int value, int max) {
    return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

}  // namespace

// Resolves unit_type to the record in the campaign data, not to a copy, so edits through the
// pointer are the real edits. The pointer goes into a vector that may be reallocated, so callers
// fetch it anew on each call and do not keep it. A clan or type outside the tables gives null.
ClassGlobalUnit* gwnui_skills::Unit() {
    sc_info* info = script_info.get();
    if (!info || unit_type.clan < 0 || static_cast<std::size_t>(unit_type.clan) >= info->clan.size()) {
        return nullptr;
    }
    auto& types = info->clan[static_cast<std::size_t>(unit_type.clan)].units;
    if (unit_type.type < 0 || static_cast<std::size_t>(unit_type.type) >= types.size()) {
        return nullptr;
    }
    return &types[static_cast<std::size_t>(unit_type.type)];
}

// Runs on opening. Names are written once here because they are the same for every character;
// on_update handles what changes. Without language data the names are left as they are, but the
// character is still picked.
void gwnui_skills::Activate() {
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    if (!info) {
        engine::log("gwnui_skills: no campaign data");
        return;
    }
    if (l) {
        for (std::size_t i = 0; i < base_skill.size(); ++i) {
            if (ui_skill* row = base_skill[i].get()) {
                SetText(row->text_name, l->GetText(l->base_skills, static_cast<int>(i)));
            }
        }
        for (std::size_t i = 0; i < skill.size(); ++i) {
            if (ui_skill* row = skill[i].get()) {
                SetText(row->text_name, l->GetText(l->skills, static_cast<int>(i)));
            }
        }
        if (ui_skill* row = defence_skill.get()) {
            SetText(row->text_name, l->GetText(l->window_level, kTextDefence));
        }
    }
    // Reset before AddUnits, which moves it only when it finds the requested character. Without a
    // match the first character is shown.
    current_unit = 0;
    AddUnits();
    CalculateUnit();
    // The flag is a one-time request for the level fanfare. It is cleared even when no audio
    // source is set, so the sound does not come late at another opening.
    if (info->add_level) {
        if (engine::AudioSource* fanfare = audio_source_level.get()) {
            fanfare->play();
        }
        info->add_level = false;
    }
}

// Collects the army entries whose unit type is flagged as a character. The list holds positions in
// the army, while current_unit is a position in this list: with characters at army entries 1 and
// 3, units is {1, 3}, and a request for the second sets current_unit to 1.
void gwnui_skills::AddUnits() {
    units.clear();
    sc_info* info = script_info.get();
    if (!info || info->global_unit.empty()) {
        return;
    }
    global_windows* w = script_global_windows.get();
    const std::vector<ClassGlobalTypeUnit>& army = info->global_unit[0].unit;
    for (std::size_t a = 0; a < army.size(); ++a) {
        const ClassGlobalTypeUnit& entry = army[a];
        // Entries with a clan or type outside the tables are skipped, so a cleared entry with type
        // -1 cannot be listed.
        if (entry.clan < 0 || static_cast<std::size_t>(entry.clan) >= info->clan.size()) {
            continue;
        }
        const auto& types = info->clan[static_cast<std::size_t>(entry.clan)].units;
        if (entry.type < 0 || static_cast<std::size_t>(entry.type) >= types.size() ||
            !types[static_cast<std::size_t>(entry.type)].character) {
            continue;
        }
        units.push_back(static_cast<int>(a));
        // The opener names the wanted character by clan and type in menu_skills_unit. If several
        // entries match, the last one wins.
        if (w && entry.clan == w->menu_skills_unit.clan && entry.type == w->menu_skills_unit.type) {
            current_unit = static_cast<int>(units.size()) - 1;
        }
    }
    // Paging makes sense only with at least two characters.
    Show(button_unit_next.get(), units.size() > 1);
    Show(button_unit_prev.get(), units.size() > 1);
}

// Loads the character at current_unit and makes its present state the new undo point. Points spent
// on the previous character stay spent, since its snapshot is overwritten here.
void gwnui_skills::CalculateUnit() {
    sc_info* info = script_info.get();
    if (!info || units.empty() || info->global_unit.empty()) {
        Change(false);
        return;
    }
    // The list may be shorter than at the last pick, so an index outside it falls back to the
    // first character.
    if (current_unit < 0 || static_cast<std::size_t>(current_unit) >= units.size()) {
        current_unit = 0;
    }
    // Two lookups: current_unit picks from units, and that value picks the army entry. unit_type
    // must be set before Unit() is called, because Unit() reads it.
    unit_type = info->global_unit[0].unit[static_cast<std::size_t>(units[static_cast<std::size_t>(current_unit)])];
    if (ClassGlobalUnit* u = Unit()) {
        // Armour is worked out once per pick; on_update only displays the stored number.
        defence = info->CalculateArmor(*u, false);
        old_skills = u->skills.Clone();
        old_health = u->health;
    }
    Change(false);
}

// Keeps the flag and the undo button together: the button is visible exactly when a change is
// noted. Set the flag through here, not directly.
void gwnui_skills::Change(bool _value) {
    changed = _value;
    Show(button_undo.get(), changed);
}

// A missing source, an index outside the list or an entry without a clip results in silence.
void gwnui_skills::PlaySound(int _sound) {
    engine::AudioSource* source = audio_source.get();
    if (!source || _sound < 0 || static_cast<std::size_t>(_sound) >= sound.size()) {
        return;
    }
    const ClassAudio& clip = sound[static_cast<std::size_t>(_sound)];
    if (clip.audio) {
        source->play_one_shot(clip.audio->path(), clip.volume);
    }
}

// Redraws the shown character from the live record. Plus buttons appear only where a point can be
// spent, using the same conditions that the press handlers test.
void gwnui_skills::on_update() {
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    ClassGlobalUnit* u = Unit();
    if (!info || !l || !u) {
        return;
    }
    const ClassAllSkillInfo& rules = info->skill_info;
    std::string name = u->name_text;
    if (unit_type.skill_type > 0) {
        name += " (" + l->GetText(l->skill_man_type, unit_type.skill_type) + ")";
    }
    SetText(text_name, name);
    SetText(text_level, std::to_string(u->level) + "-" + l->GetText(l->window_level, kTextLevel));
    SetText(text_score, std::to_string(u->skills.score) + " - " + l->GetText(l->window_level, kTextScore));
    int threshold = 0;
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. A level outside the
    // table leaves the threshold at 0, which shows an empty bar.
    if (u->level >= 1 && static_cast<std::size_t>(u->level - 1) < rules.experience_max.size()) {
        threshold = rules.experience_max[static_cast<std::size_t>(u->level - 1)];
    }
    SetText(text_experience, std::to_string(u->skills.experience) + " / " + std::to_string(threshold));
    ScaleX(bar_experience.get(), Ratio(u->skills.experience, threshold));
    if (ui_skill* row = defence_skill.get()) {
        // Armour is shown on a scale of 100 but stored on one of 500: 250 reads "50 / 100" and
        // fills half the bar. The division drops the remainder, so 253 also reads 50.
        SetText(row->text_score, std::to_string(defence / 5) + " / 100");
        ScaleX(row->bar_score.get(), Ratio(defence, 500));
    }
    const auto plus = [](ui_skill& row, bool shown) {
        if (engine::Button* b = row.but_plus.get()) {
            Show(&b->object(), shown);
        }
    };
    for (std::size_t i = 0; i < u->skills.base_skill.size(); ++i) {
        const ClassBaseSkill& b = u->skills.base_skill[i];
        // score_skills is the attribute's pool of points for its skills. Two separate label lists
        // show it, and either may be shorter than the attribute list.
        if (i < text_local_score.size()) {
            SetText(text_local_score[i], std::to_string(b.score_skills));
        }
        if (i < text_local_score2.size()) {
            SetText(text_local_score2[i], std::to_string(b.score_skills));
        }
        ui_skill* row = i < base_skill.size() ? base_skill[i].get() : nullptr;
        if (!row) {
            continue;
        }
        SetText(row->text_score, std::to_string(b.score));
        ScaleX(row->bar_score.get(), Ratio(b.score, rules.max_base_score));
        // An attribute costs one of the character's free points and stops at max_base_score.
        plus(*row, u->skills.score > 0 && b.score < rules.max_base_score);
    }
    for (std::size_t i = 0; i < u->skills.skill.size(); ++i) {
        ui_skill* row = i < skill.size() ? skill[i].get() : nullptr;
        if (!row) {
            continue;
        }
        const ClassSkill& s = u->skills.skill[i];
        SetText(row->text_score, std::to_string(s.score));
        ScaleX(row->bar_score.get(), Ratio(s.score, rules.max_score));
        SetText(row->text_bar_experience, std::to_string(s.experience));
        ScaleX(row->bar_experience.get(), Ratio(s.experience, rules.GetSkillExpMax(s.score)));
        // A skill is paid for from the pool of the attribute its rule names. Without a valid
        // attribute the pool stays 0 and the plus button is hidden.
        int pool = 0;
        if (i < rules.skill.size()) {
            const int b = rules.skill[i].base_skill;
            if (b >= 0 && static_cast<std::size_t>(b) < u->skills.base_skill.size()) {
                pool = u->skills.base_skill[static_cast<std::size_t>(b)].score_skills;
            }
        }
        plus(*row, pool > 0 && s.score < rules.max_score);
    }
    if (engine::RectTransform* c = content.get()) {
        const float y = c->local_position().y;
        // The panel appears once the content has moved far enough for its height. With a height of
        // 600 the second test needs y above 80. The first test also keeps y from being zero in the
        // division.
        Show(skill_scores.get(), y > 10 && c->size().y / y < 7.5f);
    }
    // A developer shortcut, behind the developer switch (off in play).
    if (kDeveloperKeys && engine().service<engine::Input>().key_released(engine::Key::U)) {
        info->player_unit().level = 1;
    }
}

// Moves one free point into the attribute and adds score_plus points to its pool. If score_plus
// were 3, a character with 2 free points and an empty pool would end with 1 and 3.
void gwnui_skills::PressButtonBaseSkillPlus(int _index) {
    sc_info* info = script_info.get();
    ClassGlobalUnit* u = Unit();
    if (info && u && _index >= 0 && static_cast<std::size_t>(_index) < u->skills.base_skill.size()) {
        ClassBaseSkill& b = u->skills.base_skill[static_cast<std::size_t>(_index)];
        // Tested again here because the button's visibility is only as fresh as the last
        // on_update.
        if (u->skills.score > 0 && b.score < info->skill_info.max_base_score) {
            --u->skills.score;
            ++b.score;
            b.score_skills += info->skill_info.score_plus;
        }
    }
    PlaySound(kSoundPlus);
    Change(true);
}

// Moves one point from the attribute's pool into the skill, so the pool and the skill change
// together or not at all.
void gwnui_skills::PressButtonSkillPlus(int _index) {
    sc_info* info = script_info.get();
    ClassGlobalUnit* u = Unit();
    if (info && u && _index >= 0 && static_cast<std::size_t>(_index) < u->skills.skill.size() &&
        static_cast<std::size_t>(_index) < info->skill_info.skill.size()) {
        const int b = info->skill_info.skill[static_cast<std::size_t>(_index)].base_skill;
        ClassSkill& s = u->skills.skill[static_cast<std::size_t>(_index)];
        if (b >= 0 && static_cast<std::size_t>(b) < u->skills.base_skill.size()) {
            ClassBaseSkill& pool = u->skills.base_skill[static_cast<std::size_t>(b)];
            if (pool.score_skills > 0 && s.score < info->skill_info.max_score) {
                --pool.score_skills;
                ++s.score;
                // Health is stored apart from skills, so this skill has to pass its gain on to the
                // unit at once.
                if (_index == kHealthSkill) {
                    info->AddHealthUnit(*u, 1);
                }
            }
        }
    }
    PlaySound(kSoundPlus);
    Change(true);
}

void gwnui_skills::PressButtonUndo() {
    if (ClassGlobalUnit* u = Unit()) {
        // Copies the snapshot instead of giving it away, so old_skills can serve another undo for
        // the same character.
        u->skills = old_skills.Clone();
        // Raising health and undoing it must not leave the health raised.
        u->health = old_health;
    }
    Change(false);
}

void gwnui_skills::PressButtonNextUnit() {
    if (units.empty()) {
        return;
    }
    // Wraps at the end: with three characters, 2 goes to 0.
    current_unit = (current_unit + 1) % static_cast<int>(units.size());
    CalculateUnit();
}

void gwnui_skills::PressButtonPreviousiUnit() {
    if (units.empty()) {
        return;
    }
    // Wraps at the start: with three characters, 0 goes to 2.
    current_unit = current_unit <= 0 ? static_cast<int>(units.size()) - 1 : current_unit - 1;
    CalculateUnit();
}

void gwnui_skills::ShowInfo(bool shown) {
    if (ui_skill_info* panel = skill_info.get()) {
        Show(&panel->object(), shown);
    }
}

// Shared by both kinds of description button. The two tables must use the same numbering, because
// one index reads the name and its text. Without language data or a panel nothing opens and no
// sound plays.
void gwnui_skills::Describe(const ClassLanguage& names, const ClassLanguage& infos, int _index,
                            const std::string& type, const std::string& how) {
    sc_language* l = language.get();
    ui_skill_info* panel = skill_info.get();
    if (!l || !panel) {
        return;
    }
    ShowInfo(true);
    const std::string name = l->GetText(names, _index);
    SetText(panel->text_name, name);
    SetText(panel->text_info, name + " - " + l->GetText(infos, _index));
    SetText(panel->text_type, type);
    SetText(panel->text_experience, how);
    PlaySound(kSoundInfo);
}

void gwnui_skills::PressButtonBaseSkillInfo(int _index) {
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    if (!info || !l) {
        return;
    }
    // An index without a rule falls back to type 0, so the panel still opens.
    const int type = _index >= 0 && static_cast<std::size_t>(_index) < info->skill_info.base_skill.size()
                         ? info->skill_info.base_skill[static_cast<std::size_t>(_index)].type
                         : 0;
    Describe(l->base_skills, l->base_skills_info, _index, l->GetText(l->skills_type, type), "");
}

void gwnui_skills::PressButtonSkillInfo(int _index) {
    sc_info* info = script_info.get();
    sc_language* l = language.get();
    if (!info || !l) {
        return;
    }
    // Starts from a default rule, which stays in use when the index has no entry.
    ClassSkillInfo rules;
    if (_index >= 0 && static_cast<std::size_t>(_index) < info->skill_info.skill.size()) {
        rules = info->skill_info.skill[static_cast<std::size_t>(_index)];
    }
    std::string type = l->GetText(l->skills_type, rules.type);
    // A second skill of 0 counts as none, so skill 0 cannot be named here.
    if (rules.second_skill > 0) {
        type += " " + l->GetText(l->gwn_other, kTextSecond) + " - " + l->GetText(l->skills, rules.second_skill);
    }
    std::string how = l->GetText(l->gwn_other, kTextImprove) + ":";
    // Each way of gaining experience is appended with a leading space, after the colon.
    for (int e : rules.experience) {
        how += " " + l->GetText(l->skills_experience, e);
    }
    Describe(l->skills, l->skills_info, _index, type, how);
}

void gwnui_skills::PressButtonCloseSkillInfo(int _index) {
    (void)_index;
    ShowInfo(false);
}

void gwnui_skills::Back() {
    if (global_windows* w = script_global_windows.get()) {
        w->Back();
        if (sc_global_game* game = w->script_game.get()) {
            game->CheckExperience(false);
        }
        w->menu_skills_unit = ClassGlobalTypeUnit();
        // AddUnits accepts no negative type, so the next opening starts at the first character
        // unless an opener sets a new request.
        w->menu_skills_unit.type = -1;  // none
        if (sc_info* info = script_info.get()) {
            if (sc_global_unit* army = info->script_global_player.get()) {
                // Runs after the spending is finished, so the squads are set from the final
                // skills.
                army->SetSquadSkills();
            }
        }
    } else {
        engine::log("gwnui_skills: no campaign window manager to go back to");
    }
    // Runs with or without a window manager, so the description panel does not stay open for the
    // next visit.
    ShowInfo(false);
}

void gwnui_skills::PressButtonSetSkills() {
    global_windows* w = script_global_windows.get();
    sc_info* target = w ? w->SET_script_info.get() : nullptr;
    ClassGlobalUnit* u = Unit();
    if (!target || !u) {
        return;
    }
    constexpr std::size_t kClan = 23, kType = 24;
    if (kClan < target->clan.size() && kType < target->clan[kClan].units.size()) {
        // Only the skill and attribute lists are copied; the target keeps its own free points,
        // experience, level and health.
        target->clan[kClan].units[kType].skills.skill = u->skills.skill;
        target->clan[kClan].units[kType].skills.base_skill = u->skills.base_skill;
        engine::log("SET HERO  GOOD!!!");
    }
}
