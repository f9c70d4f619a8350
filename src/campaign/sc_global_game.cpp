// Campaign controller: its start, the per-frame loop, the calendar, the periodic
// checks and pausing.
#include "campaign/sc_global_game.h"

#include <string>

#include "battle/soldier/sc_body_screen.h"
#include "campaign/sc_global_bot.h"
#include "campaign/sc_global_build.h"
#include "campaign/sc_global_camera.h"
#include "campaign/sc_global_input.h"
#include "campaign/sc_global_move.h"
#include "campaign/sc_global_player.h"
#include "campaign/sc_global_unit.h"
#include "campaign/windows/global_windows.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/gui.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "widgets/gui_label.h"

// Keeps the campaign's time and decides when its rules run. on_start secures the battle record
// first, because the booty and message steps read it, then sets the period timers going. In an
// unpaused frame on_update feeds two separate clocks: game minutes, which NextTime carries up to
// weekday and weekly events, and frame seconds, which drive the TimerN handlers. Those handlers
// mostly do no rule work themselves but start jobs by name after a random delay. The pause flag
// stops both clocks, and PutOff postpones a job that comes due meanwhile.
ENGINE_COMPONENT(sc_global_game);

namespace {

// Seconds. It stays below the shortest period of 5 s, so a batch from Timer5 is due before the
// next batch is scheduled.
constexpr float kJobDelayMax = 3;
constexpr float kTimerPhaseMax = 5;

// Entry `index` of a text table in the current language, or none; a missing text
// leaves a label as it was rather than logging every frame.
const std::string* Word(const sc_language& language, const ClassLanguage& table, int index) {
    // The negative test comes before the cast to an unsigned type. The pointer returned below
    // refers into the table itself, so it is good only while that table is unchanged.
    if (language.language < 0 || static_cast<std::size_t>(language.language) >= table.language.size()) {
        return nullptr;
    }
    const std::vector<std::string>& texts = table.language[static_cast<std::size_t>(language.language)].text;
    return index >= 0 && static_cast<std::size_t>(index) < texts.size()
               ? &texts[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

// invoke finds a job by the string registered here, so a name passed to invoke, Schedule or PutOff
// has to match one of these exactly. A new periodic job needs its line here as well as its place
// in a TimerN list.
void sc_global_game::methods(engine::Methods<sc_global_game>& m) {
    m.add("StartBooty", &sc_global_game::StartBooty);
    m.add("DrawNames", &sc_global_game::DrawNames);
    m.add("LoadTask", &sc_global_game::LoadTask);
    m.add("AddStartMoney", &sc_global_game::AddStartMoney);
    m.add("MoneyVisualFalse", &sc_global_game::MoneyVisualFalse);
    m.add("CheckHunger", &sc_global_game::CheckHunger);
    m.add("CheckHungerAnimals", &sc_global_game::CheckHungerAnimals);
    m.add("CheckSpirit", &sc_global_game::CheckSpirit);
    m.add("CheckTask", &sc_global_game::CheckTask);
    m.add("CheckSquadStamina", &sc_global_game::CheckSquadStamina);
    m.add("Deserters", &sc_global_game::Deserters);
    m.add("SquadStaminaCamp", &sc_global_game::SquadStaminaCamp);
    m.add("DeclareWarClan", &sc_global_game::DeclareWarClan);
    m.add("RestoreWoundedUnits", &sc_global_game::RestoreWoundedUnits);
    m.add("RestoreWoundedHorses", &sc_global_game::RestoreWoundedHorses);
    m.add("TrainingSquad", &sc_global_game::TrainingSquad);
    m.add("Rebels", &sc_global_game::Rebels);
    m.add("AddTask", &sc_global_game::AddTask);
    m.add("CheckFood", &sc_global_game::CheckFood);
    m.add("CheckFoodAnimals", &sc_global_game::CheckFoodAnimals);
    m.add("SquadStamina", &sc_global_game::SquadStamina);
    m.add("ObjectsCondition", &sc_global_game::ObjectsCondition);
    m.add("HungerUnits", &sc_global_game::HungerUnits);
    m.add("HungerHorses", &sc_global_game::HungerHorses);
    m.add("Tribute", &sc_global_game::Tribute);
    m.add("AddFlagFightSpirit", &sc_global_game::AddFlagFightSpirit);
    m.add("CheckWarTime", &sc_global_game::CheckWarTime);
    m.add("AddPoliticalStats", &sc_global_game::AddPoliticalStats);
    m.add("UpdateHeroesInfo", &sc_global_game::UpdateHeroesInfo);
    m.add("AddProductBuisness", &sc_global_game::AddProductBuisness);
}

// Goes through Linked on each call, so callers need no set-up step. The result can still be null,
// and callers test it before use.
sc_info* sc_global_game::Info() {
    engine::Linked(engine(), script_info, "Info");
    return script_info.get();
}

sc_language* sc_global_game::Language() {
    engine::Linked(engine(), language, "Language");
    return language.get();
}

// ---- start ----

void sc_global_game::on_start() {
    mobile = true;
    CreateSectors();
    // An existing record is taken over with its contents, so booty and messages already in it are
    // handled below. An object of that name without the component leaves script_fight empty, and a
    // new record is made.
    if (engine::GameObject* found = engine().find("FightInfo").get()) {
        script_fight = engine::handle_of(found->get_component<sc_fight_info>());
    }
    if (!script_fight) {
        engine::GameObject* made = fight_ob.empty() ? nullptr : engine().instantiate(fight_ob.path);
        if (!made) {
            made = &engine().create_object("FightInfo");
        }
        made->set_name("FightInfo");
        sc_fight_info* record = made->get_component<sc_fight_info>();
        // The template may already carry the component; one is added only when it does not, so the
        // new object does not end up with two.
        script_fight = engine::handle_of(record ? record : &made->add_component<sc_fight_info>());
    }
    if (script_fight->booty.active) {
        invoke("StartBooty", 0.01f);
    }
    invoke("LoadTask", 1);
    if (start_money) {
        invoke("AddStartMoney", 10);
    }
    SetWaterQuality();
    StartTimer();
    AddFightMessages();
}

// The setting is an index into `water`: quality 2 switches entry 2 on and the others off. A value
// outside the list switches them all off.
void sc_global_game::SetWaterQuality() {
    const int quality = engine().settings().get_int("water_quality");
    // The water renderer's modes are set here once the renderer is in place.
    for (std::size_t i = 0; i < water.size(); ++i) {
        if (engine::GameObject* o = water[i].get()) {
            o->set_active(static_cast<int>(i) == quality);
        }
    }
}

// Random starting points keep the five periods from falling due in the same frame. A timer that
// starts at 4 makes its first 5 s check after about 1 s, while the 60 s check first comes after 55
// to 60 s.
void sc_global_game::StartTimer() {
    engine::Random& random = engine().random();
    for (float* t : {&timer5, &timer10, &timer20, &timer30, &timer60}) {
        *t = random.range(0.0f, kTimerPhaseMax);
    }
    // These two jobs are in no TimerN list, so this call is what starts them.
    Schedule({"CheckHunger", "CheckHungerAnimals"});
}

// Without the record or the language it returns before the clear, so the messages stay stored
// instead of being lost.
void sc_global_game::AddFightMessages() {
    sc_fight_info* record = script_fight.get();
    sc_language* words = Language();
    if (!record || !words) {
        return;
    }
    for (const ClassFIMessage& message : record->fight_messages) {
        InfoAdd(Functions::GetColorText(words->GetText(words->gwn_info, message.text), message.color));
    }
    // Shown once: a town visit between two battles must not repeat them at its return.
    record->fight_messages.clear();
}

// `_time` is the time scale while paused and is ignored on release, which restores 1. Pause(true,
// 0) freezes engine time; Pause(true, 1) lets it run but still holds the calendar and the period
// timers, since on_update tests the flag and not the scale.
void sc_global_game::Pause(bool _index, int _time) {
    pause = _index;
    engine().set_time_scale(_index ? static_cast<float>(_time) : 1.0f);
    // A window that stops time also hides the unit preview it would freeze; the
    // preview comes back when time runs again.
    global_windows* w = script_windows.get();
    if (sc_body_screen* preview = w ? w->body_screen.get() : nullptr) {
        if (_index && _time == 0) {
            preview->HideForPause();
        } else if (!_index) {
            preview->ShowAfterPause();
        }
    }
}

// Only switches the label on. Its text is filled in by on_update in each running frame, so it is
// ready even if the map is paused by the time it shows.
void sc_global_game::VisualSave() {
    if (gui_label* label = lab_save.get()) {
        label->set_enabled(true);
    }
}

// Without an army it logs and keeps the earlier bindings. The unit and move handles are stored
// here first, then copied to the player control so that both refer to the same army.
void sc_global_game::SetPlayer(engine::GameObject* _player) {
    if (!_player) {
        engine::log("sc_global_game.SetPlayer: no player's army");
        return;
    }
    if (engine::GameObject* camera = _camera.get()) {
        camera->transform().set_position(_player->transform().position());
    }
    if (sc_global_camera* rig = script_camera.get()) {
        rig->target = _player->handle();
    }
    script_unit = engine::handle_of(_player->get_component<sc_global_unit>());
    script_unit_move = engine::handle_of(_player->get_component<sc_global_move>());
    if (sc_global_player* control = script_global_player.get()) {
        control->player = _player->handle();
        control->script_unit = script_unit;
        control->script_move = script_unit_move;
        // The control's player unit is the first unit of clan 0; with no data, clan or unit it
        // keeps its former value.
        if (sc_info* info = Info(); info && !info->clan.empty() && !info->clan[0].units.empty()) {
            control->player_unit = info->clan[0].units[0];
        }
        control->TargetVisual(_player->transform().position());
    }
}

// Draws the text twice, a black copy first and the coloured one over it, so the order of the two
// calls matters. The text colour is written into the shared gui_style and stays there after the
// call.
void sc_global_game::DrawText(engine::Vec2 _position, const std::string& _text, int _style,
                              engine::Color _color) {
    (void)_style;  // every caller's text uses the one style
    engine::Gui& gui = engine().service<engine::Gui>();
    const int width = engine::screen_width();
    const int height = engine::screen_height();
    // Shadow offset in pixels, from an integer division: 1920 x 1080 gives 3000 / 1000 = 3, 1280 x
    // 720 gives 2, and a width and height that add up to less than 1000 give no offset.
    const float a = static_cast<float>((width + height) / 1000);
    gui_style.normal.text_color = _color;
    gui.set_color(engine::Color::black());
    gui.label(engine::Rect(_position.x + a, static_cast<float>(height) - _position.y + a, 0, 0), _text,
              &gui_style);
    gui.set_color(engine::Color::white());
    gui.label(engine::Rect(_position.x, static_cast<float>(height) - _position.y, 0, 0), _text, &gui_style);
}

void sc_global_game::DrawTextSimple(engine::Vec2 _position, const std::string& _text, int _style,
                                    engine::Color _color) {
    (void)_style;
    engine::Gui& gui = engine().service<engine::Gui>();
    gui_style.normal.text_color = _color;
    gui.set_color(engine::Color::white());
    gui.label(
        engine::Rect(_position.x + 2, static_cast<float>(engine::screen_height()) - _position.y, 100, 100),
        _text, &gui_style);
}

// Works on components, not on the objects, which stay active. Handles whose object is gone are
// skipped, and the move, build and bot parts are optional.
void sc_global_game::ActivateUnits(bool _active) {
    for (const engine::Handle<sc_global_unit>& handle : unit) {
        sc_global_unit* map_unit = handle.get();
        if (!map_unit) {
            continue;
        }
        map_unit->set_enabled(_active);
        if (sc_global_move* move = map_unit->get_component<sc_global_move>()) {
            move->set_enabled(_active);
        }
        if (sc_global_build* build = map_unit->get_component<sc_global_build>()) {
            build->set_enabled(_active);
        }
        if (sc_global_bot* bot = map_unit->get_component<sc_global_bot>()) {
            bot->set_enabled(_active);
        }
    }
}

// ---- per-frame loop ----

void sc_global_game::on_update() {
    DeltaTime = engine().time().delta_time;
    // DeltaTime is refreshed even while paused, but everything below stands still: labels, queued
    // wars, calendar, info lines and period timers.
    if (pause) {
        return;
    }
    if (sc_language* words = Language()) {
        if (engine::Text* clock = lab_time_0.get()) {
            clock->text = std::to_string(time.hour) + " : " + std::to_string(time.minute);
        }
        if (engine::Text* date = lab_time_1.get()) {
            // day1 and mounth count from 0 and index the tables directly, while day counts from 1.
            // A missing name leaves a blank in the date and the numbers still show.
            const std::string* day = Word(*words, words->week, time.day1);
            const std::string* month = Word(*words, words->mounth, time.mounth);
            date->text = (day ? *day : "") + " " + std::to_string(time.day) + " " + (month ? *month : "") +
                         " " + std::to_string(time.year);
        }
        if (gui_label* label = lab_save.get()) {
            if (const std::string* saving = Word(*words, words->other, 17)) {
                label->text = *saving + "...";
            }
        }
    }
    if (sc_fight_info* record = script_fight.get(); record && !record->war.empty()) {
        // Copied, because the erase would invalidate a reference, and removed before the call so
        // that the entry cannot be declared a second time.
        const ClassWar war = record->war.front();
        record->war.erase(record->war.begin());
        DeclareWarSingle(war.clan_0, war.clan_1, true, war.reason, war.reason_text);
    }
    // At the default time_speed of 60 a frame of 0.5 s adds 30 game minutes, and a game day of
    // 1440 minutes lasts 24 s.
    AddGameMinutes(DeltaTime * time_speed);
    gui_style.font_size = (engine::screen_width() + engine::screen_height()) / 100;
    if (!list_info.empty()) {
        info_timer += DeltaTime;
        // The timer is shared by the whole list and removes the oldest line, so three lines shown
        // together leave after about 3, 6 and 9 s.
        if (info_timer > kInfoLineSeconds) {
            list_info.erase(list_info.begin());
            info_timer = 0;
        }
    }
    struct Period {
        float& timer;
        float seconds;
        void (sc_global_game::*check)();
    };
    // `p` is a copy, but its `timer` is a reference, so the additions and the reset reach the
    // member fields.
    for (Period p :
         {Period{timer5, 5, &sc_global_game::Timer5}, Period{timer10, 10, &sc_global_game::Timer10},
          Period{timer20, 20, &sc_global_game::Timer20}, Period{timer30, 30, &sc_global_game::Timer30},
          Period{timer60, 60, &sc_global_game::Timer60}}) {
        p.timer += DeltaTime;
        if (p.timer > p.seconds) {
            (this->*p.check)();
            // Resets to 0 and drops the overshoot, so a period runs up to a frame longer than its
            // nominal length and a long frame triggers a check once, not several times.
            p.timer = 0;
        }
    }
}

// ---- clock ----

void sc_global_game::AddGameMinutes(float minutes) {
    // Whole minutes go on the clock at once and the fraction waits, so the campaign
    // runs at the same pace at any frame rate.
    timer += minutes;
    // Steps minute by minute, so a long frame cannot jump over a day or week change. With 0.96
    // minutes per frame the first frame moves nothing; the second reaches 1.92, advances one
    // minute and keeps 0.92.
    while (timer >= 1) {
        timer -= 1;
        NextTime();
    }
}

// Minutes run 1 to 60 and hours 1 to 24, with no zero: after 24 : 60 comes 1 : 1 of the next day.
// The code past the two early returns therefore runs once per game day.
void sc_global_game::NextTime() {
    if (++time.minute <= 60) {
        return;
    }
    time.minute = 1;
    if (++time.hour <= 24) {
        return;
    }
    time.hour = 1;
    ++time.day;
    ++time.day1;
    // Called before the wraps below, so at a month's end it sees day 32 and at a week's end day1
    // equal to 7.
    NextDay();
    // Every month has 31 days. Months run 0 to 11, so the day after the 31st of month 11 is the
    // 1st of month 0 with the year raised, and NextYear runs before NextMounth.
    if (time.day >= 32) {
        time.day = 1;
        if (++time.mounth > 11) {
            time.mounth = 0;
            ++time.year;
            NextYear();
        }
        NextMounth();
    }
    // The weekly income report is made before day1 returns to 0, so Profit comes ahead of Monday's
    // event on the same day.
    if (time.day1 > 6) {
        NextWeek();
        time.day1 = 0;
    }
    // Each weekly rule has this one caller, so each runs once per week.
    switch (time.day1) {
        case 0:
            Monday();
            break;
        case 1:
            Tuesday();
            break;
        case 2:
            Wednesday();
            break;
        case 3:
            Thursday();
            break;
        case 4:
            Friday();
            break;
        case 5:
            Saturday();
            break;
        // After the wrap above, the day left for this branch is 6.
        default:
            Sunday();
            break;
    }
}

void sc_global_game::NextWeek() {
    Profit();
}

void sc_global_game::Monday() {
    HeroRandomTavern();
}

void sc_global_game::Thursday() {
    HeroRandomTavern();
}

// Falls one game day before NextWeek makes the income report.
void sc_global_game::Sunday() {
    ProfitBuisness();
}

// ---- periodic checks ----

void sc_global_game::Schedule(std::initializer_list<const char*> jobs) {
    engine::Random& random = engine().random();
    for (const char* job : jobs) {
        invoke(job, random.range(0.0f, kJobDelayMax));
    }
}

// On true the job is already booked again, so a caller that carried on would do its work now and
// once more later. While the map runs, it returns false without drawing a random number.
bool sc_global_game::PutOff(const char* job) {
    if (!pause) {
        return false;
    }
    invoke(job, engine().random().range(0.0f, kJobDelayMax));
    return true;
}

void sc_global_game::Timer5() {
    // Recovers one point about every 5 s up to 100: from 40 it takes some 300 s of running time. A
    // value already above 100 is left alone.
    if (sc_info* info = Info(); info && info->save_info.trade_factor < 100) {
        info->save_info.trade_factor += 1;
    }
    Schedule({"CheckSpirit", "CheckTask", "CheckSquadStamina"});
}

void sc_global_game::Timer10() {
    Schedule(
        {"Deserters", "SquadStaminaCamp", "DeclareWarClan", "RestoreWoundedUnits", "RestoreWoundedHorses"});
}

void sc_global_game::Timer30() {
    Schedule({"TrainingSquad", "Rebels", "AddTask", "CheckFood", "CheckFoodAnimals", "SquadStamina",
              "ObjectsCondition", "HungerUnits", "HungerHorses"});
}

void sc_global_game::Timer60() {
    Schedule({"Tribute", "AddFlagFightSpirit", "CheckWarTime", "AddPoliticalStats", "UpdateHeroesInfo",
              "AddProductBuisness"});
}
