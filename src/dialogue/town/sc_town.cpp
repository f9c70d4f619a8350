// The town visit: start from the record the map left, doors and interiors, the
// street crowd, the people of interiors and the furnishing of business rooms.
#include "dialogue/town/sc_town.h"

#include <algorithm>
#include <string>

#include "battle/scene/scene_scripts.h"
#include "battle/scene/scene_shells.h"
#include "battle/scene/sc_game.h"
#include "battle/soldier/sc_bot_town.h"
#include "battle/soldier/sc_man.h"
#include "campaign/sc_fight_info.h"
#include "data/sc_info.h"
#include "dialogue/town/sc_interior.h"
#include "dialogue/town/sc_man_collider.h"
#include "dialogue/town/sc_path.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/linked.h"
#include "engine/log.h"
#include "save/sc_info_simple.h"

// Turns the visit's record into the state of the scene, then keeps the player either in the street
// or in one room. Start-up reads the record, makes the player and may enter a room at once; after
// that on_update compares door contacts with the player and hands a crossing to ActivateInterior,
// which loads the room at first entry, has it filled once and switches the street's light, sound
// and renderers. `interior_activate` and `current_interior_point` hold where the player is. In the
// street, timed passes put spawn probes at walking-graph nodes, and `man_current` plus
// `probes_in_flight` are held against `man_max`.
ENGINE_COMPONENT(sc_town);
ENGINE_COMPONENT(sc_interior);
ENGINE_COMPONENT(sc_interior_object);

namespace {

constexpr int kGoodsDisplay = 116;
constexpr int kFoodDisplay = 117;
// Goods and food that lie as they are rather than at a random turn (their name texts).
constexpr int kFreshMeat = 31, kPorkHam = 34, kHay = 58, kStraw = 83;
constexpr int kTrader = 0, kProvider = 1, kWorker = 2, kTraveller = 8, kBookseller = 9;
// The end is exclusive, so the draw gives 50 to 59.
constexpr int kRandomCharacterFirst = 50, kRandomCharacterEnd = 60;
// Bounds the search for a free place, so a full room cannot hold SpawnManInterior in its loop.
constexpr int kPlaceDraws = 100;
constexpr int kCrowdClanWithoutRecord = 1;

// An index outside the list, -1 included, gives nullptr. Callers lean on this: an unknown variant
// or an absent business kind travels as -1 and ends here as "not found".
template <class T>
T* At(std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}
template <class T>
const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* o = h.get(); o && o->active_self() != on) {
        o->set_active(on);
    }
}

void PlaceAt(engine::Transform& t, const engine::GameObject& point) {
    t.set_position_and_rotation(point.transform().position(), point.transform().rotation());
}

}  // namespace

// ---- start -----------------------------------------------------------------------------

sc_fight_info* sc_town::FightInfo() {
    // The controller's record comes first, then the one on the scene object "FightInfo". The
    // result may be nullptr, and callers then fall back to what the scene or the constants give.
    sc_game* game = engine::Linked(engine(), script_game, "Game");
    if (sc_fight_info* f = game ? game->script_fight_info.get() : nullptr) {
        return f;
    }
    engine::GameObject* o = engine().find("FightInfo").get();
    return o ? o->get_component<sc_fight_info>() : nullptr;
}

// The crowd's distances are measured from here; without a camera the town object's own position
// stands in.
engine::Vec3 sc_town::CameraPosition() const {
    if (const engine::GameObject* c = _camera.get()) {
        return c->transform().position();
    }
    return transform().position();
}

// The order matters. LoadTown sets the starting point and the variants that LoadInterior reads,
// and the player must exist before LoadInterior, because entering a room moves the player to its
// door. The crowd's lottery is built a second later by AddProcent.
void sc_town::on_start() {
    engine::Linked(engine(), script_game, "Game");
    engine::Linked(engine(), script_path, "Paths");
    engine::Linked(engine(), script_info, "Info");
    load_failed_.assign(interior.size(), false);
    LoadTown();
    CreatePlayer();
    LoadInterior();
    invoke("AddProcent", 1);
    if (engine::GameObject* o = engine().find("InfoSimple").get()) {
        if (sc_info_simple* simple = o->get_component<sc_info_simple>()) {
            ClassFightOpt& opt = simple->current_fight_opt;
            opt.visible_weapon = opt.visible_quiver = opt.visible_weapon_player = opt.visible_quiver_player = true;
        }
    }
    started_ = true;
}

void sc_town::LoadTown() {
    // The street's light is remembered before a room can change it; SetLight puts these values
    // back on leaving.
    if (engine::Light* light = dir_light.get()) {
        light_intensity = light->intensity;
        dl_color = light->color;
    }
    if (sc_fight_info* record = FightInfo()) {
        interior_point = record->interior_start_point;
        interior_index = record->interior;
        // Only the first entry names the building visited. Without one the scene's own clan and
        // unit index stay in force.
        if (!record->FU_1.empty()) {
            build_unit_index = record->FU_1[0].index_unit;
            build_unit_clan = record->FU_1[0].index_clan;
        } else {
            engine::log("sc_town: the visit's record names no building; the scene's building is visited");
        }
    }
    // A short list is padded with 0, so a kind of interior the record does not mention uses its
    // first variant.
    if (interior_index.size() < static_cast<std::size_t>(kInteriorKinds)) {
        interior_index.resize(kInteriorKinds, 0);
    }
    if (sc_info* info = script_info.get()) {
        create_buisness = info->GetLoadBusiness(build_unit_clan, build_unit_index);
    }
    // Brought to exactly kBusinessSlots entries. A business is looked up by the position of its
    // interior point, so a business at point 3 uses entry 3.
    create_buisness.resize(kBusinessSlots);
    for (std::size_t p = 0; p < interior.size(); ++p) {
        const ClassTownInterior& slot = interior[p];
        const bool business = slot.type == EnumInteriorType::business;
        if (business && p >= create_buisness.size()) {
            engine::log_once("sc_town: interior point " + std::to_string(p) +
                             " is a business slot beyond the five; its door stays as the scene has it");
            continue;
        }
        // A business door opens only where a business stands (type 1 or more); doors of the other
        // kinds open in any case.
        if (!business || create_buisness[p].type > 0) {
            if (sc_door_trigger* door = slot.door.get()) {
                door->object().set_active(true);
            }
        }
    }
}

void sc_town::CreatePlayer() {
    sc_game* game = script_game.get();
    std::vector<engine::GameObject*> points;
    // Empty handles are dropped before the draw, so each remaining spawn point is equally likely
    // and the drawn one exists.
    for (const auto& h : spawn_pints) {
        if (engine::GameObject* p = h.get()) {
            points.push_back(p);
        }
    }
    if (!game || points.empty()) {
        engine::log("sc_town: no controller or no street spawn point; no player");
        return;
    }
    engine::GameObject& at = *points[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(points.size())))];
    game->CreateUnit(nullptr, 0, 0, at.transform().position(), at.transform().euler_angles(), true, 0, nullptr, 0,
                     true, true);
    if (engine::GameObject* cam = _camera.get()) {
        PlaceAt(cam->transform(), at);
    }
    // The input canvas appears only on this path; the early return above leaves it as the scene
    // has it.
    Show(input_canvas_ob, true);
}

void sc_town::LoadInterior() {
    // A negative point means the visit starts in the street.
    if (interior_point < 0) {
        return;
    }
    if (!At(interior, interior_point)) {
        engine::log("sc_town: the visit starts at interior point " + std::to_string(interior_point) + " of " +
                    std::to_string(interior.size()) + "; it starts in the street");
        interior_point = -1;
        return;
    }
    ActivateInterior(interior_point, VariantOf(interior_point), true);
}

// Two look-ups: the point gives its kind, the kind gives the variant chosen for this visit. If a
// slot's kind has the value 2 and `interior_index` is {0, 1, 3}, the result is 3. A failed look-up
// gives -1, which ActivateInterior treats as a variant outside the list.
int sc_town::VariantOf(int p) const {
    const ClassTownInterior* slot = At(interior, p);
    if (!slot) {
        return -1;
    }
    const int* v = At(interior_index, static_cast<int>(slot->type));
    return v ? *v : -1;
}

// Adds the visiting clan's unit types to the kinds the scene brought, then builds the lottery. The
// new kinds go at the end of `man`, so the numbers that path nodes use for the scene's kinds do
// not shift. `man` is not cleared here, so each run appends the soldiers once more.
void sc_town::AddProcent() {
    const sc_fight_info* record = FightInfo();
    const int clan = record ? record->clan : kCrowdClanWithoutRecord;
    const sc_info* info = script_info.get();
    const ClassClan* c = info ? At(info->clan, clan) : nullptr;
    if (!c) {
        engine::log("sc_town: clan " + std::to_string(clan) + " of the visit is not in the catalogue; no soldiers walk");
    } else {
        for (int i = 0; i < static_cast<int>(c->units.size()); ++i) {
            ClassTownMan kind;
            kind.clan = clan;
            kind.type = i;
            kind.procent = 1;
            kind.type_man = 1;
            kind.dialog = EnumDialog::Солдат;
            man.push_back(kind);
        }
    }
    // Each kind's index is entered as many times as its weight. Weights 3, 0 and 2 give {0, 0, 0,
    // 2, 2}: kind 0 is drawn three times in five, kind 1 not at all.
    procent.clear();
    for (int i = 0; i < static_cast<int>(man.size()); ++i) {
        for (int n = 0; n < man[static_cast<std::size_t>(i)].procent; ++n) {
            procent.push_back(i);
        }
    }
}

// ---- every frame -----------------------------------------------------------------------

void sc_town::on_update() {
    sc_game* game = script_game.get();
    sc_man* player = game ? game->script_man.get() : nullptr;
    if (player) {
        const engine::GameObject* me = &player->object();
        // A door may be hit by any part of the player, so the root of the object it recorded is
        // compared, not the object itself.
        const auto touches = [me](const sc_door_trigger* door) {
            const engine::GameObject* hit = door ? door->hit_object.get() : nullptr;
            return hit && &const_cast<engine::GameObject*>(hit)->root() == me;
        };
        for (int p = 0; p < static_cast<int>(interior.size()); ++p) {
            ClassTownInterior& slot = interior[static_cast<std::size_t>(p)];
            sc_interior* room = slot.interior.get();
            if (room && room->object().active_self()) {
                // In an open room only the room's own door counts, and touching it leads out. The
                // street door of this point is not looked at until the room is closed again.
                if (touches(room->door_trigger.get())) {
                    ActivateInterior(p, VariantOf(p), false);
                    break;
                }
                continue;
            }
            // The door must be active in the hierarchy, so a business door that LoadTown did not
            // open cannot lead in. The break allows one crossing a frame, since the player has
            // been moved by then.
            if (slot.door && slot.door->object().active_in_hierarchy() && touches(slot.door.get())) {
                ActivateInterior(p, VariantOf(p), true);
                break;
            }
            // The next touch of this door may try a failed template again.
            if (p < static_cast<int>(load_failed_.size()) && !touches(slot.door.get())) {
                load_failed_[static_cast<std::size_t>(p)] = false;
            }
        }
    }
    // No crowd passes while the player is inside; the timer keeps its value and goes on in the
    // street.
    if (!create_mans || interior_activate) {
        return;
    }
    create_timer += engine().time().delta_time;
    // A pass runs once more than `create_time` seconds have built up, and the count then starts
    // from 0 without carrying over the rest.
    if (create_timer > create_time) {
        CreateMan();
        create_timer = 0;
    }
}

// ---- interiors -------------------------------------------------------------------------

void sc_town::ActivateInterior(int p, int v, bool a) {
    // Enters (`a` true) or leaves (`a` false) the interior at point `p`, with `v` as the variant
    // to load. Both directions share one path: the room is looked up or loaded, the player is
    // moved, and the street's parts are switched to the opposite of `a`.
    ClassTownInterior* slot = At(interior, p);
    if (!slot) {
        engine::log_once("sc_town: no interior point " + std::to_string(p));
        return;
    }
    interior_activate = a;
    current_interior_point = p;
    if (load_failed_.size() < interior.size()) {
        load_failed_.resize(interior.size(), false);
    }
    // The template is made at the first entry and its handle kept, so later visits find the same
    // room with its people and furniture. `v` therefore matters only for that first load.
    if (!slot->interior && !load_failed_[static_cast<std::size_t>(p)]) {
        const std::string* path = At(slot->interior_name, v);
        engine::GameObject* o = path && engine().has_template(*path) ? engine().instantiate(*path) : nullptr;
        sc_interior* room = o ? o->get_component<sc_interior>() : nullptr;
        if (!room) {
            // Tried again only at the next entry, not in every frame of this contact.
            load_failed_[static_cast<std::size_t>(p)] = true;
            engine::log("sc_town: interior point " + std::to_string(p) + " has no loadable variant " +
                        std::to_string(v) + (path ? " (\"" + *path + "\")" : std::string(" (outside its list)")));
            // An instance without the sc_interior component cannot be used as a room and must not
            // stay in the scene.
            if (o) {
                engine().destroy(o);
            }
        } else {
            slot->interior = engine::handle_of(room);
            if (engine::GameObject* at = slot->interior_point.get()) {
                // Parented without keeping the world position, then zeroed, so the room lands
                // exactly on its attachment point.
                o->set_parent(at, false);
                o->transform().set_local_position({0, 0, 0});
                o->transform().set_local_rotation(engine::kIdentity);
            }
            if (slot->create_mans) {
                CreateMans(*room);
            }
        }
    }
    sc_interior* room = slot->interior.get();
    if (!room) {
        // Nobody went in: the street and its crowd go on.
        interior_activate = false;
        return;
    }
    room->object().set_active(a);
    // Forgets the contact that led out last time. Left in place, it would make on_update see the
    // player at the exit as soon as the room opens again.
    if (sc_door_trigger* door = room->door_trigger.get()) {
        door->hit_object.reset();
    }
    const bool business = slot->type == EnumInteriorType::business;
    // The building's business decides the kind when there is a record; otherwise the template's
    // own `buisnese_type` stands. Stored types start at 1 and the enum at 0, so type 1 becomes
    // coop, type 4 becomes Stable, and 0 becomes none.
    if (business && FightInfo()) {
        const ClassBuildBuisnes* b = At(create_buisness, p);
        room->buisnese_type = static_cast<sc_interior::EnumBuisneseType>(b ? b->type - 1 : -1);
    }
    // CreateBusinessObjects finds the business through this index, so it is set before the call.
    room->buisnese_point = p;
    if (business) {
        CreateBusinessObjects(*room);
    }
    sc_game* game = script_game.get();
    if (sc_man* player = game ? game->script_man.get() : nullptr) {
        const engine::GameObject* point = nullptr;
        // Entering puts the player at the room door's point, leaving at the street door's point.
        // Without a point, player and camera stay where they are.
        if (a) {
            point = room->door_trigger ? room->door_trigger->point.get() : nullptr;
        } else {
            point = slot->door ? slot->door->point.get() : nullptr;
        }
        if (point) {
            PlaceAt(player->transform(), *point);
            if (engine::GameObject* cam = _camera.get()) {
                PlaceAt(cam->transform(), *point);
            }
        }
    }
    // Only the renderers are switched, not the objects, so what else the street's objects do is
    // not stopped by this.
    for (const auto& h : town_renderers) {
        if (engine::GameObject* o = h.get()) {
            for (engine::Renderer* r : o->get_components_in_children<engine::Renderer>(true)) {
                r->set_enabled(!a);
            }
        }
    }
    if (engine::AudioSource* sound = get_component<engine::AudioSource>()) {
        sound->set_enabled(!a);
    }
    if (sc_weather_new* weather = script_weather.get()) {
        weather->object().set_active(!a);
    }
    Show(script_music, !a);
    // Comes after `interior_activate`, `current_interior_point` and the room handle are settled,
    // because SetLight chooses by them.
    SetLight();
}

void sc_town::SetLight() {
    engine::Light* light = dir_light.get();
    if (!light) {
        return;
    }
    const ClassTownInterior* slot = At(interior, current_interior_point);
    const sc_interior* room = slot ? slot->interior.get() : nullptr;
    // The room's light applies only while the player is inside and the room exists; in any other
    // case the values saved by LoadTown return.
    if (interior_activate && room) {
        light->intensity = room->dl_intensity;
        light->color = room->dl_color;
    } else {
        light->intensity = light_intensity;
        light->color = dl_color;
    }
}

// ---- the street crowd ------------------------------------------------------------------

int sc_town::KindFor(int wanted) {
    // A node can name its kind by an index of 1 or more into `man`. 0 and below mean "draw one",
    // so kind 0 can come only from the lottery. A named index past the end is logged and drawn as
    // well.
    if (wanted >= 1) {
        if (At(man, wanted)) {
            return wanted;
        }
        engine::log_once("sc_town: a path point asks for townsperson kind " + std::to_string(wanted) + " of " +
                         std::to_string(man.size()) + "; a kind is drawn");
    }
    if (procent.empty()) {
        engine::log_once("sc_town: the townsperson lottery is empty; nobody is placed");
        return -1;
    }
    const int r = engine().random().range(0, static_cast<int>(procent.size()));
    const int kind = procent[static_cast<std::size_t>(r)];
    // The lottery holds indices, so the drawn one is checked against `man` as it is now; -1 tells
    // the caller to place nobody.
    return At(man, kind) ? kind : -1;
}

void sc_town::CreateMan() {
    // Each pass books a clean-up one second later, even when it places nobody itself, so distant
    // people are still removed.
    invoke("DeleteMan", 1);
    sc_path* graph = script_path.get();
    if (!graph || man_collider.empty()) {
        return;
    }
    const engine::Vec3 eye = CameraPosition();
    engine::Random& random = engine().random();
    // Nodes are taken in list order, so when the limit is close the earlier nodes are served
    // first. With man_max 20, 17 people and 2 probes on their way, one more probe is placed and
    // the loop ends.
    for (const ClassPathPoint& node : graph->path) {
        // Probes still on their way count, so a pass never overfills the street.
        if (man_current + probes_in_flight >= man_max) {
            break;
        }
        const int kind = KindFor(node.man);
        // Only this node is passed over: with an empty lottery, a later node that names its kind
        // can still be served.
        if (kind < 0) {
            continue;
        }
        // People appear only in a ring around the camera, both edges excluded: with limits 20 and
        // 60, a node 20 away is refused and one 21 away is taken. The outer limit is the one
        // DeleteMan uses.
        const float d = engine::distance(node._position, eye);
        if (!node.create || d <= static_cast<float>(distance_min) || d >= static_cast<float>(distance_max)) {
            continue;
        }
        engine::Vec3 at = node._position;
        // A `stop` node is used exactly as placed. Elsewhere x and z are shifted separately, so
        // the spots fill a square: radius 1.5 gives up to 1.5 on each axis and about 2.1 at a
        // corner. A negative radius counts as 0.
        if (!node.stop) {
            const float spread = std::max(node.radius, 0.0f);
            const float x = random.range(-spread, spread);
            const float z = random.range(-spread, spread);
            at += engine::Vec3(x, 0, z);
        }
        engine::GameObject* o = engine().instantiate(man_collider.path, at, engine::euler(node._rotation));
        sc_man_collider* probe = o ? o->get_component<sc_man_collider>() : nullptr;
        if (!probe) {
            engine::log_once("sc_town: the spawn probe \"" + man_collider.path + "\" has no sc_man_collider");
            if (o) {
                engine().destroy(o);
            }
            // Ends the whole pass, since the remaining nodes would use the same template.
            return;
        }
        // The probe waits at least 0.1 s before it creates anybody, so it finds these fields
        // filled.
        probe->script_game = script_game;
        probe->point = node;
        probe->man = man[static_cast<std::size_t>(kind)];
        probe->script_path = script_path;
        probe->script_town = engine::handle_of(this);
        // Goes together with the increment below. The probe clears `counted` before it calls
        // ProbeDone, so each probe is taken off once, whether it made somebody or was destroyed
        // early.
        probe->counted = true;
        ++probes_in_flight;
    }
}

void sc_town::ProbeDone() {
    probes_in_flight = std::max(probes_in_flight - 1, 0);
}

void sc_town::Uncount(sc_man& m) {
    // `script_town` doubles as the mark that this person is in the crowd's count. Clearing it
    // makes a second call do nothing, so a townsperson who dies and is deleted later lowers the
    // count once.
    if (sc_town* town = m.script_town.get()) {
        town->man_current = std::max(town->man_current - 1, 0);
        m.script_town = {};
    }
}

void sc_town::DeleteMan() {
    sc_game* game = script_game.get();
    if (!game) {
        return;
    }
    const engine::Vec3 eye = CameraPosition();
    // Collected first and deleted afterwards, so the walk over `game->man` cannot be disturbed by
    // what DeleteUnit does.
    std::vector<sc_man*> far;
    for (const auto& h : game->man) {
        sc_man* m = h.get();
        // The player and inactive people are kept, whatever their distance.
        if (!m || m == game->script_man.get() || !m->object().active_in_hierarchy()) {
            continue;
        }
        if (engine::distance(m->transform().position(), eye) > static_cast<float>(distance_max)) {
            far.push_back(m);
        }
    }
    for (sc_man* m : far) {
        Uncount(*m);  // a townsperson who died was counted out then
        game->DeleteUnit(m);
    }
}

// ---- people of interiors ---------------------------------------------------------------

void sc_town::CreateMans(sc_interior& room) {
    if (room.create) {
        return;
    }
    // CreateBusinessObjects tests the same flag, so a room is filled by one of the two methods and
    // only once.
    room.create = true;
    engine::Random& random = engine().random();
    if (const sc_fight_info* record = FightInfo()) {
        const sc_info* info = script_info.get();
        // The building's own characters are placed before the ordinary folk, while the unblocked
        // places are still free. A hero missing from the campaign setting is logged and the others
        // go on.
        for (int h : record->build_info.heroes) {
            const ClassUnitIndex* hero = info ? At(info->current_mod.hero, h) : nullptr;
            if (!hero) {
                engine::log("sc_town: hero " + std::to_string(h) + " of the building is not in the campaign setting");
                continue;
            }
            SpawnManInterior(room, hero->type);
        }
        if (record->build_info.bookseller) {
            SpawnManInterior(room, kBookseller);
        }
        if (record->build_info.traveler) {
            SpawnManInterior(room, kTraveller);
        }
    } else {
        // Without a record the room gets one character drawn from 50 to 59, the bookseller and the
        // traveller.
        SpawnManInterior(room, random.range(kRandomCharacterFirst, kRandomCharacterEnd));
        SpawnManInterior(room, kBookseller);
        SpawnManInterior(room, kTraveller);
    }
    for (int i = 0; i < static_cast<int>(room.man.size()); ++i) {
        const ClassInteriorMan& place = room.man[static_cast<std::size_t>(i)];
        if (place.used) {
            continue;
        }
        // A draw of 0 out of 0 to 4 leaves the place empty, so about four free places in five are
        // filled; a blocked place is filled whatever the draw.
        if (random.range(0, 5) != 0 || place.blocked) {
            CreateManInterior(room, i, place.man);
        }
    }
}

void sc_town::SpawnManInterior(sc_interior& room, int who) {
    if (room.man.empty()) {
        return;
    }
    engine::Random& random = engine().random();
    // Tries places at random and quietly gives up after the last draw. With one free place among
    // ten, all 100 draws miss only about 3 times in 100,000.
    for (int n = 0; n < kPlaceDraws; ++n) {
        const int i = random.range(0, static_cast<int>(room.man.size()));
        const ClassInteriorMan& place = room.man[static_cast<std::size_t>(i)];
        if (!place.used && !place.blocked) {
            CreateManInterior(room, i, who);
            return;
        }
    }
}

// The result belongs to no room yet: the callers set the parent. nullptr means there is no
// controller or the unit was not made.
sc_man* sc_town::MakeTownsperson(const ClassGlobalUnit* unit, int clan, int type, engine::GameObject& at, bool lod) {
    sc_game* game = script_game.get();
    if (!game) {
        return nullptr;
    }
    return game->CreateUnit(unit, clan, type, at.transform().position(), at.transform().euler_angles(), false, 0,
                            nullptr, 1, false, lod);
}

void sc_town::CreateManInterior(sc_interior& room, int i, int who) {
    ClassInteriorMan* place = At(room.man, i);
    const sc_info* info = script_info.get();
    const ClassClan* folk = info ? At(info->clan, kTownFolkClan) : nullptr;
    const ClassGlobalUnit* type = folk ? At(folk->units, who) : nullptr;
    if (!place || !type) {
        engine::log("sc_town: no town folk unit type " + std::to_string(who) + " for place " + std::to_string(i) +
                    "; nobody placed");
        return;
    }
    // Marked before the person is made, so a place whose creation fails stays taken and is not
    // offered to somebody else.
    place->used = true;
    engine::GameObject* at = place->point.get();
    sc_man* m = at ? MakeTownsperson(nullptr, kTownFolkClan, who, *at, false) : nullptr;
    if (!m) {
        engine::log("sc_town: the townsperson of place " + std::to_string(i) + " could not be made");
        return;
    }
    // Made a child of the room, keeping the spot in the world, so the person is hidden and shown
    // with it.
    m->object().set_parent(&room.object(), true);
    sc_bot_town* bot = m->script_bot_town.get();
    if (!bot) {
        return;
    }
    bot->type = place->type;
    bot->take_object = place->take_object;
    if (!place->doing.empty()) {
        // One of the place's activities is drawn. Its object replaces the place's own only from 1
        // up; 0 keeps what was set above.
        const ClassInteriorDoing& d =
            place->doing[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(place->doing.size())))];
        bot->man_doing = d.doing;
        if (d.take_object >= 1) {
            bot->take_object = d.take_object;
        }
    }
    bot->doing_point = place->point;
    // The dialogue comes from the unit type, not from the place, so a character keeps it wherever
    // the draw puts them.
    bot->dialog_type = type->dialog;
}

// ---- furnishing of business rooms -----------------------------------------------------

namespace {

// Puts catalogue items `items`, from `cursor` on, at the attachment points of one
// display, one item a point, and returns the cursor after the last one placed.
std::size_t FillDisplay(engine::Engine& e, const sc_info& info, const sc_interior_object& display,
                        const std::vector<int>& items, std::size_t cursor, int lie_a, int lie_b) {
    // With items {4, 7, 9} and a display of two points, 4 and 7 are placed and 2 is returned, so
    // the next display starts at 9.
    for (const auto& h : display.pints) {
        if (cursor >= items.size()) {
            break;
        }
        engine::GameObject* point = h.get();
        // The cursor moves before any check, so an item that cannot be shown uses up its point and
        // is not tried again at the next one.
        const int item = items[cursor++];
        const ClassObject* o = At(info.objects, item);
        if (!o) {
            engine::log_once("sc_town: a display shows catalogue item " + std::to_string(item) +
                             ", which is not in the catalogue; left empty");
            continue;
        }
        const std::string model = o->res_objects.path.empty() ? std::string() : o->res_objects.path[0];
        if (!point || model.empty() || !e.has_template(model)) {
            continue;
        }
        engine::GameObject* g = e.instantiate(model, point);
        if (!g) {
            continue;
        }
        g->transform().set_local_position({0, 0, 0});
        // Items whose name text matches either argument keep angle 0; the others get a random
        // whole-degree turn about the vertical.
        const bool lies = o->name_index == lie_a || o->name_index == lie_b;
        g->transform().set_local_euler_angles({0, lies ? 0.0f : static_cast<float>(e.random().range(0, 360)), 0});
    }
    return cursor;
}

}  // namespace

void sc_town::CreateBusinessObjects(sc_interior& room) {
    if (room.create) {
        return;
    }
    // Set even if the look-ups below fail, so a room without furnishing is reported once and not
    // at each crossing.
    room.create = true;
    ClassInteriorType* k = At(room.buisnese, static_cast<int>(room.buisnese_type));
    const ClassBuildBuisnes* b = At(create_buisness, room.buisnese_point);
    const sc_info* info = script_info.get();
    if (!k || !b || !info) {
        // A room of kind none has nothing to furnish and ends here without a log line.
        if (room.buisnese_type != sc_interior::EnumBuisneseType::none) {
            engine::log("sc_town: business room " + std::to_string(room.buisnese_point) + " has no furnishing for kind " +
                        std::to_string(static_cast<int>(room.buisnese_type)));
        }
        return;
    }
    Show(k->current, true);
    std::size_t goods = 0, food = 0;
    // Slots are matched by position: equipment j is shown only if the business has that very item
    // at j. Different items at the same position leave the slot as the template has it.
    for (std::size_t j = 0; j < k->current_object.size() && j < b->objects.size(); ++j) {
        ClassCBInteriorObject& slot = k->current_object[j];
        if (slot.object_index != b->objects[j]) {
            continue;
        }
        if (sc_interior_object* display = slot.script_object.get()) {
            display->object().set_active(true);
        }
        Show(slot.transform_object, true);
        const sc_interior_object* display = slot.script_object.get();
        if (!display) {
            continue;
        }
        // Each product is placed once, in order across the displays, until the list ends.
        if (slot.object_index == kGoodsDisplay) {
            // `goods` and `food` are separate cursors kept outside the loop, so a second display
            // of the same sort continues the list instead of repeating it.
            goods = FillDisplay(engine(), *info, *display, b->product, goods, kFreshMeat, kPorkHam);
        } else if (slot.object_index == kFoodDisplay) {
            food = FillDisplay(engine(), *info, *display, b->food, food, kHay, kStraw);
        }
    }
    // Limits a stored count to the places the room has, and logs the excess: 7 workers for 4
    // points give 4. A negative count becomes 0 without a log line.
    const auto over = [&](int count, std::size_t places, const char* what) {
        if (count > static_cast<int>(places)) {
            engine::log("sc_town: business room " + std::to_string(room.buisnese_point) + " has " +
                        std::to_string(count) + " " + what + " for " + std::to_string(places) + " places");
        }
        return std::clamp(count, 0, static_cast<int>(places));
    };
    const int animals = over(b->animals_count, k->animals.size(), "animals");
    // The animals are already part of the template; the first ones in the list are simply shown.
    for (int i = 0; i < animals; ++i) {
        Show(k->animals[static_cast<std::size_t>(i)], true);
    }
    const ClassClan* folk = At(info->clan, kTownFolkClan);
    // Unlike CreateManInterior, this hands the unit's catalogue record to the controller and
    // parents the person to the point itself. A missing point or unit type costs only that one
    // person.
    const auto staff = [&](int who, engine::GameObject* at) {
        const ClassGlobalUnit* type = folk ? At(folk->units, who) : nullptr;
        if (!at || !type) {
            engine::log_once("sc_town: a business room misses the place or the unit type " + std::to_string(who));
            return;
        }
        sc_man* m = MakeTownsperson(type, kTownFolkClan, who, *at, true);
        if (!m) {
            return;
        }
        m->object().set_parent(at, true);
        if (sc_bot_town* bot = m->script_bot_town.get()) {
            bot->dialog_type = type->dialog;
        }
    };
    const int workers = over(b->workers_count, k->worker_points.size(), "workers");
    // Worker points are filled from the front, so their order in the template decides which stay
    // empty.
    for (int j = 0; j < workers; ++j) {
        staff(kWorker, k->worker_points[static_cast<std::size_t>(j)].get());
    }
    // Trader and provider are yes-or-no in the business, with one point each, so they need no
    // limit.
    if (b->trader) {
        staff(kTrader, k->trader_point.get());
    }
    if (b->provider) {
        staff(kProvider, k->provider_point.get());
    }
}
