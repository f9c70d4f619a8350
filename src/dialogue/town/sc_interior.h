// Interiors of the town visit (a tavern, a hall, business rooms): the template data
// the town reads to place people, furnish a business and light the room; and the
// player-side control that picks a talk partner, shows the talk button and leaves town.
#pragma once

#include <string>
#include <vector>

#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_door_trigger;
class sc_game;
class sc_info;
class sc_language;
class windows;
class gui_button2;

/// The attachment points of one piece of business equipment, filled in order.
class sc_interior_object : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> pints;

    template <class V>
    void fields(V& v) {
        v("pints", pints);
    }
};

/// One equipment slot of a business kind.
class ClassCBInteriorObject {
public:
    int object_index = 0;  // the catalogue item; 116 goods display, 117 food display
    engine::Handle<sc_interior_object> script_object;
    engine::Handle<engine::GameObject> transform_object;
    engine::Handle<engine::GameObject> point;

    template <class V>
    void fields(V& v) {
        v("object_index", object_index)("script_object", script_object)("transform_object", transform_object);
        v("point", point);
    }
};

/// The furnishing of one business kind.
class ClassInteriorType {
public:
    std::string name;
    engine::Handle<engine::GameObject> current;
    std::vector<ClassCBInteriorObject> current_object;
    std::vector<engine::Handle<engine::GameObject>> animals;
    std::vector<engine::Handle<engine::GameObject>> worker_points;
    engine::Handle<engine::GameObject> trader_point;
    engine::Handle<engine::GameObject> provider_point;

    template <class V>
    void fields(V& v) {
        v("name", name)("current", current)("current_object", current_object)("animals", animals);
        v("worker_points", worker_points)("trader_point", trader_point)("provider_point", provider_point);
    }
};

class ClassInteriorDoing {
public:
    sc_man::EnumDoing doing = sc_man::EnumDoing::none;
    int take_object = 0;  // replaces the place's when 1 or more

    template <class V>
    void fields(V& v) {
        v("doing", doing)("take_object", take_object);
    }
};

/// One place for a townsperson.
class ClassInteriorMan {
public:
    int man = 0;  // unit type of the town folk
    int take_object = 0;
    bool blocked = false;  // always filled with its own townsperson
    bool used = false;
    sc_bot_town::EnumManTownType type = sc_bot_town::EnumManTownType::none;
    std::vector<ClassInteriorDoing> doing;
    engine::Handle<engine::GameObject> point;

    template <class V>
    void fields(V& v) {
        v("man", man)("take_object", take_object)("blocked", blocked)("used", used)("type", type);
        v("doing", doing)("point", point);
    }
};

class ClassInteriorPoint {
public:
    bool used = false;
    sc_bot_town::EnumManTownType type = sc_bot_town::EnumManTownType::none;
    engine::Handle<engine::GameObject> point;

    template <class V>
    void fields(V& v) {
        v("used", used)("type", type)("point", point);
    }
};

/// The root of an interior template.
class sc_interior : public engine::Component {
public:
    enum class EnumBuisneseType : int { none = -1, coop = 0, Pigsty = 1, Cow = 2, Stable = 3 };

    EnumBuisneseType buisnese_type = EnumBuisneseType::none;
    engine::Handle<sc_door_trigger> door_trigger;
    std::vector<ClassInteriorType> buisnese;  // by buisnese_type
    std::vector<ClassInteriorMan> man;
    std::vector<ClassInteriorPoint> point;
    engine::Color dl_color = engine::Color::white();
    float dl_intensity = 1;
    bool create = false;  // people or furnishing made
    int buisnese_point = -1;

    template <class V>
    void fields(V& v) {
        v("buisnese_type", buisnese_type)("door_trigger", door_trigger)("buisnese", buisnese)("man", man);
        v("point", point)("dl_color", dl_color)("dl_intensity", dl_intensity)("create", create);
        v("buisnese_point", buisnese_point);
    }
};

/// The town's talk partner, talk button and exit.
class sc_interior_control : public engine::Component {
public:
    static constexpr float kTalkReach = 1.5f;  // a partner is chosen this close
    static constexpr float kTalkKeep = 2;      // and dropped beyond this

    engine::Handle<sc_game> script_game;
    engine::Handle<windows> script_windows;
    engine::Handle<sc_language> language;
    engine::Handle<sc_info> script_info;
    engine::Handle<gui_button2> button_talk;
    engine::Handle<sc_bot_town> talk_man;

    void on_start() override;
    void on_update() override;
    /// Every second: the first townsperson within reach becomes the partner.
    void FindManTalk();
    /// Saves the player's part of the campaign and goes back to the map.
    void Exit();

    template <class V>
    void fields(V& v) {
        v("script_game", script_game)("script_windows", script_windows)("language", language);
        v("script_info", script_info)("button_talk", button_talk)("talk_man", talk_man);
    }
    static void methods(engine::Methods<sc_interior_control>& m) {
        m.add("FindManTalk", &sc_interior_control::FindManTalk);
    }

private:
    void DropPartner();
};
