// The 3D unit preview stage the campaign and menu windows show beside a soldier: a
// unit dressed from its equipment lists (optionally on its horse), up to three people
// side by side, or one armour piece on a mannequin, turned by dragging and seen from
// camera points the player switches with buttons, in front of a chosen backdrop.
#pragma once

#include <string>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_battle.h"
#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"

class sc_info;
class gui_touch_area;
class gui_button2;

/// One GUI layout of the stage: its own objects, and whether dragging turns the
/// model and the camera buttons show.
class ClassBSgui {
public:
    engine::Handle<engine::GameObject> gui;
    bool touch_area = false;
    bool buttons = false;

    template <class V>
    void fields(V& v) {
        v("gui", gui)("touch_area", touch_area)("buttons", buttons);
    }
};

class sc_body_screen : public engine::Component {
public:
    /// How a weapon of one catalogue subtype is carried.
    class ClassWeaponType {
    public:
        std::string name;
        EnumWeaponType type = EnumWeaponType::sword;
        EnumWeaponPointType weapon_point = EnumWeaponPointType::none;
        bool shield = false;
        bool create_weapon = true;
        bool create_quiver = true;

        template <class V>
        void fields(V& v) {
            v("name", name)("type", type)("weapon_point", weapon_point)("shield", shield);
            v("create_weapon", create_weapon)("create_quiver", create_quiver);
        }
    };
    /// The mannequin's own parts; hands and boots by side, 0 left and 1 right.
    class ClassArmourPreview {
    public:
        ResourcesTransform head, body, hair;
        ResourcesTransforms boots, hands;

        template <class V>
        void fields(V& v) {
            v("head", head)("body", body)("hair", hair)("boots", boots)("hands", hands);
        }
    };

    std::vector<engine::Handle<engine::GameObject>> create_point;  // stands; only [0] turns
    std::vector<ClassBSgui> gui;
    engine::Handle<engine::GameObject> create_point_horse;
    engine::Handle<engine::GameObject> cameras;  // raised while a rider is shown
    engine::Handle<engine::GameObject> buttons;  // parent of the camera buttons
    std::string controller;                      // animation controller of every person model
    engine::Handle<sc_info> script_info;
    engine::Handle<gui_touch_area> touch_area;
    std::vector<engine::Handle<gui_button2>> button_camera;
    std::vector<std::string> point_weapon;  // attach point templates by point index
    std::vector<ClassWeaponType> weapon_type;
    ClassArmourPreview armour_preview;
    engine::Handle<engine::GameObject> pelvus, spine_1, spine_2, leg_l, leg_r, head, foot_l, foot_r, fofearm_l,
        fofearm_r, hand_l, hand_r, item_l, item_r;
    engine::Handle<engine::GameObject> face, hair, beard;  // of the last named character; windows recolour them
    engine::Handle<engine::GameObject> camera_tr;
    engine::Handle<engine::GameObject> weapon_point;
    engine::Handle<engine::GameObject> flag;
    std::vector<engine::Handle<engine::GameObject>> point;
    std::vector<engine::Handle<engine::GameObject>> camera_point;
    std::vector<engine::Handle<engine::GameObject>> interior;
    ResourcesTransforms res_interior;
    bool activate = false;
    float angle = 0;
    float angle_man = 10;
    float angle_horse = 45;
    int camera_index = 0;
    engine::Handle<engine::GameObject> unit;
    engine::Handle<engine::GameObject> weapon;
    engine::Handle<engine::GameObject> horse;

    /// Shows or hides the stage with GUI layout `_gui`, camera point `_camera`, banner
    /// `_flag` (below 1 none) and backdrop `_interior`.
    void Activate(bool _activate, int _gui, int _camera, int _flag, int _interior);
    /// Dresses `_unit` and puts it on stand `_point`; a leading call clears the stage.
    void CreateUnit(const ClassGlobalUnit& _unit, bool _sword, bool _bow, bool _shield, bool _player, bool _horse,
                    bool _helmet, bool _lider, int _point);
    /// The mannequin wearing one armour piece.
    void CreateUnitPreview(const ClassObject& _object);
    void DestroyUnit();
    void CreateWeapon(int _object);
    engine::GameObject* CreateArmor(engine::GameObject* _object, ClassObject* _object_class, int _object_index,
                                    engine::GameObject* _bone);
    void CreatePoint(int _point, engine::GameObject* _bone);

    /// The map's pause hides a shown stage; its end shows it again as it was, unless
    /// a window closed it meanwhile.
    void HideForPause();
    void ShowAfterPause();

    void on_create() override;
    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("create_point", create_point)("gui", gui)("create_point_horse", create_point_horse)("cameras", cameras);
        v("buttons", buttons)("controller", controller)("script_info", script_info)("touch_area", touch_area);
        v("button_camera", button_camera)("point_weapon", point_weapon)("weapon_type", weapon_type);
        v("armour_preview", armour_preview)("pelvus", pelvus)("spine_1", spine_1)("spine_2", spine_2);
        v("leg_l", leg_l)("leg_r", leg_r)("head", head)("foot_l", foot_l)("foot_r", foot_r);
        v("fofearm_l", fofearm_l)("fofearm_r", fofearm_r)("hand_l", hand_l)("hand_r", hand_r);
        v("item_l", item_l)("item_r", item_r)("face", face)("hair", hair)("beard", beard);
        v("camera_tr", camera_tr)("weapon_point", weapon_point)("flag", flag)("point", point);
        v("camera_point", camera_point)("interior", interior)("res_interior", res_interior);
        v("activate", activate)("angle", angle)("angle_man", angle_man)("angle_horse", angle_horse);
        v("camera_index", camera_index)("unit", unit)("weapon", weapon)("horse", horse);
    }

private:
    struct Shown {
        int gui = 0, camera = 0, flag = 0, interior = 0;
    };
    Shown shown_;
    bool paused_ = false;

    sc_info* Info();
    engine::GameObject* MakePerson(ClassObject* body_item, engine::GameObject* stand);
    engine::GameObject* MakeModel(const engine::Handle<engine::TemplateAsset>& t, engine::GameObject* parent);
    void FindBones(engine::GameObject* model);
};

/// A backdrop showing a landscape like the ground under the player's army.
class sc_bs_landscape_interior : public engine::Component {
public:
    std::vector<ResourcesTransforms> res_lanscape;  // variants by landscape kind
    std::vector<ClassTransform> lanscape;           // variants made so far, by kind
    int current_landscape = 0;

    void CreateLandscape(int _landscape, bool _random);

    template <class V>
    void fields(V& v) {
        v("res_lanscape", res_lanscape)("lanscape", lanscape)("current_landscape", current_landscape);
    }
};
