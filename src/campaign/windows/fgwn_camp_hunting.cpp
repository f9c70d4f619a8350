// The camp's hunting and fishing.
#include "campaign/windows/fgwn_camp_hunting.h"

#include <algorithm>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/gwn_camp.h"
#include "campaign/windows/window_kit.h"
#include "data/enums.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "widgets/ui_canvas_bar.h"

// Runs one hunting or fishing ground for the camp: opening the window picks the ground under the
// army and arms a timer, and the update counts that timer down and makes a try when it runs out. A
// try rolls against the ground's remaining game and the player's skill, then puts the catch into
// the provisions and shows it in slot widgets. Grounds are kept in a list and the one in use is
// held by index, which the bar, the roll and the thinning all read. The slot widgets show the
// catch since the last opening, while the provisions hold the goods themselves.
ENGINE_COMPONENT(fgwn_camp_hunting);

namespace {

constexpr int kCamp = 78;                           // gwn_other
constexpr int kNoPlace = 2;                         // gwn_help_simple
constexpr std::size_t kSuccessColor = 9, kFailColor = 10;  // of the map's info colours
constexpr float kBarFollow = 3;
// Per item caught: a catch of 3 takes 15 from the ground and gives 15 experience.
constexpr int kPopulationPerItem = 5, kExperiencePerItem = 5;

}  // namespace

// Column of the two-entry text tables; a type other than fishing counts as hunting.
int fgwn_camp_hunting::Kind() const {
    return type == EnumType::fishing ? 1 : 0;
}

// Gives -1 when the table, which is a serialized field, has no entry for this kind.
int fgwn_camp_hunting::TextOf(const std::vector<int>& table) const {
    const std::size_t k = static_cast<std::size_t>(Kind());
    return k < table.size() ? table[k] : -1;
}

// The pointer goes into the vector, so it holds only until a ground is added. The index starts at
// -1 and is a serialized field, hence the range check; callers must handle null.
fgwn_camp_hunting::ClassPopulation* fgwn_camp_hunting::Current() {
    if (current_population < 0 || current_population >= static_cast<int>(population.size())) {
        return nullptr;
    }
    return &population[static_cast<std::size_t>(current_population)];
}

void fgwn_camp_hunting::Activate() {
    Adopt();
    if (sc_language* l = language.get()) {
        if (text_name) {
            text_name->text = l->GetText(l->gwn_other, kCamp) + " - " + l->GetText(l->gwn_other, TextOf(text_type_name));
        }
        if (text_bar) {
            text_bar->text = l->GetText(l->gwn_other, TextOf(text_type_bar));
        }
    }
    CheckPopulations();
    ClearSlots();
    timer = engine().random().range(kTryMin, kTryMax);
}

// Takes the first known ground nearer than kReuseDistance, not the nearest one, so camping again
// at the same spot meets the game already thinned there. Otherwise a new ground is made at the
// army's position. Without a mover the previous choice stays.
void fgwn_camp_hunting::CheckPopulations() {
    sc_global_game* game = Game();
    sc_global_move* move = gwn_camp::Move(game);
    if (!move) {
        return;
    }
    const engine::Vec3 here = move->object().transform().position();
    for (std::size_t i = 0; i < population.size(); ++i) {
        if (engine::distance(population[i].position, here) < kReuseDistance) {
            SelectPopulation(static_cast<int>(i));
            return;
        }
    }
    ClassPopulation ground;
    ground.population = engine().random().range(10, 100);
    ground.position = here;
    population.push_back(ground);
    SelectPopulation(static_cast<int>(population.size()) - 1);
}

void fgwn_camp_hunting::SelectPopulation(int index) {
    current_population = index;
    if (ClassPopulation* p = Current()) {
        // Brings a stored value back into 0..100 before it is used as a bar scale, and sets the
        // bar at once; later changes are eased in on_update.
        p->population = std::clamp(p->population, 0, 100);
        ScaleX(bar, static_cast<float>(p->population) / 100);
    }
}

// Removes only the widgets; the caught items stay in the provisions. A handle may already be
// empty, so each is tested first.
void fgwn_camp_hunting::ClearSlots() {
    for (auto& s : slot) {
        if (s) {
            engine().destroy(&s->object());
        }
    }
    slot.clear();
}

// Does nothing without a usable prefab. The item's index must be in the catalogue, as it is used
// unchecked here; Catch() sees to that for the loot.
void fgwn_camp_hunting::CreateSlot(const ClassInventoryItem& item) {
    engine::GameObject* parent = parent_slot ? &parent_slot->object() : nullptr;
    engine::GameObject* made = prefab_slot.empty() ? nullptr : engine().instantiate(prefab_slot.path, parent);
    ui_inventory_item* s = made ? made->get_component<ui_inventory_item>() : nullptr;
    if (!s) {
        return;
    }
    made->transform().set_local_scale({1, 1, 1});
    sc_info& info = *script_info;
    ClassObject& o = info.objects[static_cast<std::size_t>(item.index)];
    s->item = item;
    s->destroy = true;
    if (s->image) {
        if (engine::TextureAsset* t = o.image_res.LoadAsync().get()) {
            s->image->sprite = engine::Sprite{t->texture()};
        }
    }
    // Each frame is shown only for an object whose type for it is not Нет.
    ui_canvas_bar::ShowFrame(s->condition, o.condition_type != EnumObjectConditionType::Нет);
    ui_canvas_bar::ShowFrame(s->health, o.health_type != EnumObjectHealthType::Нет);
    slot.push_back(engine::handle_of(s));
}

// Widgets receive their item in CreateSlot, before AddLoot prices it, so the prices on show are
// worked out here afterwards.
void fgwn_camp_hunting::CalculatePrice() {
    for (auto& s : slot) {
        if (ui_inventory_item* w = s.get()) {
            script_info->CalculateItemPrice(w->item, 1);
        }
    }
}

std::vector<int> fgwn_camp_hunting::Catch() {
    // The catch list is scene data: an object the catalogue lacks is never caught.
    std::vector<int> valid;
    for (int object : objects) {
        if (map_lookups::At(script_info->objects, object)) {
            valid.push_back(object);
        } else {
            engine::log_once("fgwn_camp_hunting: catch object " + std::to_string(object) +
                             " is not in the catalogue; left out");
        }
    }
    return valid;
}

void fgwn_camp_hunting::AddLoot() {
    sc_info* info = script_info.get();
    sc_global_game* game = Game();
    if (!info) {
        return;
    }
    engine::Random& random = engine().random();
    // Rearmed before the outcome is known, so a miss, a full store and a catch all wait a fresh 5
    // to 10 s.
    timer = random.range(kTryMin, kTryMax);
    ClassPopulation* ground = Current();
    const int skill = info->GetSkill(EnumSkill::ОхотаРыбалка);
    const std::vector<int> catchable = Catch();
    sc_language* l = language.get();
    const auto info_color = [&](std::size_t k) {
        return game && game->color_info.size() > k ? game->color_info[k] : engine::Color::white();
    };
    // Both rolls must pass, and integer rolls run from 0 to 99. With 40 game left and skill 50 the
    // chance is 0.4 * 0.5, or 20%; at 0 in either the try fails. The ground is tested first
    // because there may be none.
    bool success = ground && random.range(0, 100) < ground->population && random.range(0, 100) < skill;
    if (success && catchable.empty()) {
        success = false;  // nothing there to catch
    }
    if (!success) {
        if (game) {
            game->InfoAdd(Functions::GetColorText(l ? l->GetText(l->gwn_info, TextOf(text_type_fail)) : "",
                                                  info_color(kFailColor)));
        }
        CalculatePrice();
        return;
    }
    // The upper bound is exclusive, as the pick from the catch list below also relies on. Skill 35
    // gives 35 / 10 = 3 and so 1 or 2 items; skill below 20 gives 1 without a roll.
    const int count = skill / 10 <= 1 ? 1 : random.range(1, skill / 10);
    const std::size_t provisions = static_cast<std::size_t>(EnumInventoryType::Провиант);
    for (int k = 0; k < count; ++k) {
        // Tested again for each item, since the one just added may have filled the last place. A
        // limit missing from the table counts as 0, so nothing fits.
        const int max = provisions < info->inventory_max.size() ? info->inventory_max[provisions] : 0;
        if (static_cast<int>(info->GetInventory(static_cast<int>(provisions)).size()) >= max) {
            if (global_windows* w = Manager()) {
                w->Help(kNoPlace);
            }
            return;  // what was caught stays; the ground and the player are as they were
        }
        ClassInventoryItem item = Functions::ReturnInvetoryItem(
            catchable[static_cast<std::size_t>(random.range(0, static_cast<int>(catchable.size())))], 100, 100);
        CreateSlot(item);
        info->AddInventory(EnumInventoryType::Провиант, item);
        info->CalculateItemPrice(item, 1);
    }
    // Stops at 0: a ground at 10 that yields 3 items would otherwise fall to -5.
    ground->population = std::clamp(ground->population - kPopulationPerItem * count, 0, 100);
    if (engine::AudioSource* a = audio_source.get(); a && a->object().active_in_hierarchy()) {
        a->play();
    }
    if (game) {
        game->InfoAdd(
            Functions::GetColorText(l ? l->GetText(l->gwn_info, TextOf(text_type_successfully)) : "",
                                    info_color(kSuccessColor)) +
            Functions::GetColorText(" +" + std::to_string(count), engine::Color::green()));
        game->AddSkillExperience(EnumSkill::ОхотаРыбалка, kExperiencePerItem * count, true);
    }
    CalculatePrice();
}

void fgwn_camp_hunting::on_update() {
    sc_global_game* game = Running();
    if (!game) {
        return;
    }
    if (ClassPopulation* p = Current()) {
        // Closes a share of the gap each frame: at a DeltaTime of 0.1 that is 0.1 * 3, or 30% of
        // what is left.
        ScaleX(bar, engine::lerp(ScaleXOf(bar), static_cast<float>(p->population) / 100, game->DeltaTime * kBarFollow));
    }
    // Counted in the map's own time, and only while Running() gives a game.
    timer -= game->DeltaTime;
    if (timer <= 0) {
        AddLoot();
    }
}
