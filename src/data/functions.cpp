// Static helpers shared by every subsystem.
#include "data/functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "data/sc_info.h"
#include "data/settings_keys.h"
#include "engine/audio.h"
#include "engine/codec.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/net.h"
#include "engine/physics.h"
#include "engine/platform_services.h"
#include "engine/scene.h"

namespace {

// Toward zero; values no integer holds are pinned rather than left undefined.
int Truncate(float v) {
    // NaN is unequal to itself and fails both range checks below, so without this test it would
    // reach the cast, where converting it to int is undefined.
    if (v != v) {
        return 0;
    }
    // The limit is 2^31 because a float cannot hold 2147483647; the largest float below the limit
    // still fits an int.
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

float ScreenWidth() {
    return static_cast<float>(engine::screen_width());
}

float ScreenHeight() {
    return static_cast<float>(engine::screen_height());
}

// (W + H) / 2 in whole pixels, the widgets' usual screen scale.
float ScreenHalfSum() {
    // The integer division drops a half pixel: 1920 x 1080 gives 1500, and 1920 x 1081 also gives
    // 1500.
    return static_cast<float>((engine::screen_width() + engine::screen_height()) / 2);
}

// Logs which helper was called without an engine and returns null. Each caller tests the result
// and falls back to a neutral value or does nothing.
engine::Engine* CurrentEngine(const char* caller) {
    engine::Engine* e = engine::Engine::current();
    if (!e) {
        engine::log(std::string("Functions.") + caller + ": no engine");
    }
    return e;
}

// Where a ray cast straight down from `origin` first meets a collider of the
// default layers within `distance`. Colliders make the physics world, so without
// one there is nothing to hit.
std::optional<engine::Vec3> CastDown(engine::Engine& engine, engine::Vec3 origin, float distance) {
    engine::PhysicsWorld* physics = engine.find_service<engine::PhysicsWorld>();
    std::optional<engine::RaycastHit> hit;
    if (physics) {
        // A miss and a missing physics world both leave `hit` empty, so the caller handles one
        // kind of failure.
        hit = physics->raycast(origin, {0, -1, 0}, distance);
    }
    return hit ? std::optional<engine::Vec3>(hit->point) : std::nullopt;
}

}  // namespace

// ---- geometry and numbers -------------------------------------------------------

engine::Vec3 Functions::Angle180(engine::Vec3 angle) {
    // Folds by a single turn, so 270 becomes -90 and -200 becomes 160, but 725 only comes down to
    // 365. Both 180 and -180 are kept as they are. AngleSingle180 is the variant that takes off
    // several turns.
    auto fold = [](float a) {
        if (a > 180) {
            return a - 360;
        }
        if (a < -180) {
            return a + 360;
        }
        return a;
    };
    return {fold(angle.x), fold(angle.y), fold(angle.z)};
}

engine::Vec3 Functions::Angle180Abs(engine::Vec3 angle) {
    return glm::abs(Angle180(angle));
}

float Functions::AngleSingle180(float angle) {
    // The whole turns are counted in floats: an integer count would overflow for
    // huge angles, and below 2^24 turns the two agree exactly.
    if (angle > 360 || angle < -360) {
        // Rounding up can overshoot by a turn for positive angles, which the folding below puts
        // right: 400 gives 2 turns, 400 - 720 = -320, then + 360 = 40. For -400 the result is -1
        // turn, and -400 + 360 = -40 is already in range.
        float turns = std::ceil(angle / 360);
        float whole = std::fabs(turns * 360);
        angle = angle > 360 ? angle - whole : angle + whole;
    }
    if (angle > 180) {
        return angle - 360;
    }
    if (angle < -180) {
        return angle + 360;
    }
    return angle;
}

float Functions::AngleSingle180Abs(float angle) {
    return std::fabs(AngleSingle180(angle));
}

engine::Vec3 Functions::RayPos(engine::Vec3 pos, int distance1, int distance2) {
    engine::Engine* e = CurrentEngine("RayPos");
    if (!e) {
        return pos;
    }
    // The start is raised by distance1, but distance2 is measured from that raised start. With
    // pos.y = 5, distance1 = 10 and distance2 = 15 the ray runs from y = 15 down to y = 0. If
    // nothing is hit, pos comes back unchanged.
    engine::Vec3 origin = pos + engine::Vec3{0, static_cast<float>(distance1), 0};
    return CastDown(*e, origin, static_cast<float>(distance2)).value_or(pos);
}

engine::Vec3 Functions::Direction(engine::Vec3 rot) {
    return engine::euler(rot) * engine::kForward;
}

// Tests a rectangle centred on pos2 in the x-z plane; height is ignored. The areas are half
// widths, so pos2.x = 10 with area_x = 3 covers 7 to 13, and a point exactly on an edge counts as
// inside.
bool Functions::HitAreaOut(engine::Vec3 pos1, engine::Vec3 pos2, float area_x, float area_z) {
    return pos1.x > pos2.x + area_x || pos1.x < pos2.x - area_x || pos1.z < pos2.z - area_z ||
           pos1.z > pos2.z + area_z;
}

// The list must hold at least one point: for an empty one the division is 0 / 0 and every
// component becomes NaN.
engine::Vec3 Functions::MiddlePos(const std::vector<engine::Vec3>& pos) {
    engine::Vec3 sum{0, 0, 0};
    for (const engine::Vec3& p : pos) {
        sum += p;
    }
    return sum / static_cast<float>(pos.size());
}

// `speed` is the step for this one call, not a rate per second; callers scale it by frame time
// themselves if they need to. The clamp prevents overshoot: from 9 towards 10 with a step of 3 the
// result is 10.
float Functions::MoveTowards(float current, float target, float speed) {
    if (current < target) {
        return std::min(current + speed, target);
    }
    if (current > target) {
        return std::max(current - speed, target);
    }
    return current;
}

int Functions::PercentInt(int value, int percent) {
    // The product is taken in 64 bits so that large values cannot overflow it.
    float product = static_cast<float>(static_cast<std::int64_t>(value) * percent);
    // The fraction is cut toward zero, not rounded: 50 percent of 7 is 3.5 and gives 3, and for -7
    // it gives -3.
    return Truncate(product * 0.01f);
}

float Functions::PercentFloat(float value, float percent) {
    return percent * value * 0.01f;
}

// ---- screen, layout and text drawing ----------------------------------------------

engine::Vec2 Functions::GetOrintation(EnumOrintation orintation, engine::Vec2 size) {
    // The result is the shift from an anchor point to the rectangle's top-left corner, with y
    // growing downward. For a 100 x 40 rectangle, center gives {-50, -20} and down_right gives
    // {-100, -40}, which puts the named part of the rectangle on the point.
    float w = size.x;
    float h = size.y;
    switch (orintation) {
        case EnumOrintation::center:
            return {-w / 2, -h / 2};
        case EnumOrintation::top_left:
            return {0, 0};
        case EnumOrintation::top_right:
            return {-w, 0};
        case EnumOrintation::down_left:
            return {0, -h};
        case EnumOrintation::down_right:
            return {-w, -h};
        case EnumOrintation::top_center:
            return {-w / 2, 0};
        case EnumOrintation::down_center:
            return {-w / 2, -h};
        case EnumOrintation::left_center:
            return {0, -h / 2};
        case EnumOrintation::right_center:
            return {-w, -h / 2};
    }
    return {0, 0};
}

engine::Vec2 Functions::GetAxisVector2(EnumGuiAxis axis) {
    switch (axis) {
        case EnumGuiAxis::x:
            return {ScreenWidth(), ScreenWidth()};
        case EnumGuiAxis::y:
            return {ScreenHeight(), ScreenHeight()};
        // `none` keeps the two real dimensions apart, while the other cases return one measure
        // twice so that what is scaled by it keeps its proportions.
        case EnumGuiAxis::none:
            return {ScreenWidth(), ScreenHeight()};
        case EnumGuiAxis::xy:
            break;
    }
    return {ScreenHalfSum(), ScreenHalfSum()};
}

float Functions::GetAxis(EnumGuiAxis axis) {
    switch (axis) {
        case EnumGuiAxis::y:
            return ScreenHeight();
        case EnumGuiAxis::x:
            return ScreenWidth();
        // `none` lands here together with `xy`, since a single number cannot carry both dimensions
        // as GetAxisVector2 does.
        default:
            return ScreenHalfSum();
    }
}

// Must run before DrawText, which reads the temp_shadow_offset and font size computed here, and
// again whenever the screen size changes. Sizes are percentages: on 1920 x 1080 the base is 1500,
// a size of 4 gives 60 pixels, and a shadow offset of 5 percent of that gives 3 pixels.
void Functions::SetTextParams(ClassTextParams& text_params, engine::Vec2 size, float size_simple) {
    // Zero stands for "use the screen's own scale"; any other value replaces it as the base.
    if (size_simple == 0) {
        size_simple = ScreenHalfSum();
    }
    text_params.temp_size = size_simple * text_params.size * 0.01f;
    text_params.temp_shadow_offset = text_params.shadow_offset * text_params.temp_size * 0.01f;
    engine::GuiStyle& style = text_params.gui_style;
    style.font_size = Truncate(text_params.temp_size);
    // max_size is a fraction of `size` and matters only with wrapping. Without it the fixed width
    // and height keep whatever they held before.
    if (style.word_wrap) {
        style.fixed_width = size.x * text_params.max_size.x;
        style.fixed_height = size.y * text_params.max_size.y;
    }
}

void Functions::DrawText(std::string_view text, engine::Rect rect, ClassTextParams& text_params,
                         engine::Color color) {
    DrawText(text, text, rect, text_params, color);
}

void Functions::DrawText(std::string_view text, std::string_view text_shadow, engine::Rect rect,
                         ClassTextParams& text_params, engine::Color color) {
    engine::Engine* e = CurrentEngine("DrawText");
    if (!e) {
        return;
    }
    engine::Gui& gui = e->service<engine::Gui>();
    const engine::GuiStyle* style = &text_params.gui_style;
    float dx = text_params.temp_shadow_offset.x;
    float dy = text_params.temp_shadow_offset.y;
    std::vector<engine::Vec2> moves;
    // Each entry of `moves` costs one extra label: one for simple, four diagonal ones for around,
    // four along the axes for around_cross. Other values leave the list empty and draw no shadow.
    switch (text_params.shadow) {
        case EnumTextShadow::simple:
            moves = {{dx, dy}};
            break;
        case EnumTextShadow::around:
            moves = {{dx, dy}, {-dx, -dy}, {dx, -dy}, {-dx, dy}};
            break;
        case EnumTextShadow::around_cross:
            moves = {{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}};
            break;
        default:
            break;
    }
    // The shadow copies go first so that the real text, drawn afterwards, covers them.
    if (!moves.empty()) {
        gui.set_color(text_params.color_shadow);
        engine::GuiContent shadow{std::string(text_shadow)};
        for (engine::Vec2 m : moves) {
            gui.label({rect.x + m.x, rect.y + m.y, rect.width, rect.height}, shadow, style);
        }
    }
    gui.set_color(color);
    gui.label(rect, engine::GuiContent{std::string(text)}, style);
    // The colour is reset to white, not to what it was before the call, so a caller that uses
    // another tint has to set it again.
    gui.set_color(engine::Color::white());
}

// ---- touch, scrolling and frame time ----------------------------------------------

engine::Vec2 Functions::IsMoved(engine::Rect rect) {
    engine::Engine* e = CurrentEngine("IsMoved");
    if (!e) {
        return {0, 0};
    }
    float height = ScreenHeight();
    for (const engine::Touch& touch : e->service<engine::Input>().touches()) {
        // Touch positions count y from the bottom while GUI rectangles count from the top. On a
        // screen 1080 high, a touch at y = 1000 is at 80 in the rectangle's terms.
        engine::Vec2 gui_point{touch.position.x, height - touch.position.y};
        if (touch.phase == engine::TouchPhase::Moved && rect.contains(gui_point)) {
            // The first moving finger inside the rectangle decides; later ones are not added. The
            // delta keeps the input's y direction, as only the position is flipped.
            return touch.delta_position * GetTouchDeltaTime(touch);
        }
    }
    return {0, 0};
}

float Functions::GetTouchDeltaTime(const engine::Touch& touch) {
    // Rescales a touch delta to the length of the current frame: 10 pixels over 0.032 s in a frame
    // of 0.016 s count as 5. A touch with no elapsed time would divide by zero, so its delta is
    // used unscaled.
    if (touch.delta_time > 0) {
        return GetDeltaTime() / touch.delta_time;
    }
    return 1;
}

namespace {

constexpr float kTapSlop = 30;  // screen pixels, whatever the screen size

// Shared by both tap filters: `far` says whether a touch has left its start.
template <class Far>
void TapFilter(ClassUpdateScroll& update_scroll, bool& can_press, Far far) {
    engine::Engine* e = CurrentEngine("CanPress");
    if (!e) {
        return;
    }
    // One state per widget, not per touch: with several fingers the last one decides.
    for (const engine::Touch& touch : e->service<engine::Input>().touches()) {
        // The start is stored before the distance test; in the other order a new touch would be
        // measured from where the previous one began.
        if (touch.phase == engine::TouchPhase::Began) {
            update_scroll.start_touch = touch.position;
            can_press = true;
        }
        // Once cleared, the flag stays false even if the finger returns to its start, until a
        // touch begins or ends.
        if (far(touch.position, update_scroll.start_touch)) {
            can_press = false;
        }
        // Tested last, so a release overrides the distance test of the same frame and leaves the
        // flag true.
        if (touch.phase == engine::TouchPhase::Ended) {
            can_press = true;
        }
    }
}

}  // namespace

// Distance counts in every direction here. A finger sliding 50 pixels sideways clears can_press,
// whereas CanPressVer ignores it because only y is compared there. Both filters write the same
// start_touch, so they can run on one widget in the same frame.
void Functions::CanPress(ClassUpdateScroll& update_scroll) {
    TapFilter(update_scroll, update_scroll.can_press,
              [](engine::Vec2 at, engine::Vec2 start) { return glm::distance(at, start) > kTapSlop; });
}

void Functions::CanPressVer(ClassUpdateScroll& update_scroll) {
    TapFilter(update_scroll, update_scroll.can_press_ver,
              [](engine::Vec2 at, engine::Vec2 start) { return std::fabs(at.y - start.y) > kTapSlop; });
}

void Functions::GUIEnabled(bool enabled) {
    engine::Engine* e = CurrentEngine("GUIEnabled");
    if (!e) {
        return;
    }
    engine::Gui& gui = e->service<engine::Gui>();
    // The early return matters for the alpha: repeating the same state would otherwise scale it
    // again.
    if (gui.enabled() == enabled) {
        return;
    }
    engine::Color color = gui.color();
    // The two factors cancel out: alpha 1 becomes 2 on disabling and 1 again on enabling, provided
    // the colour is not changed in between.
    color.a *= enabled ? 0.5f : 2.0f;
    gui.set_enabled(enabled);
    gui.set_color(color);
}

float Functions::GetDeltaTime() {
    engine::Engine* e = CurrentEngine("GetDeltaTime");
    float dt = e ? e->time().delta_time : 0;
    // Without an engine, or in a frame of zero length, a step of 0.016 s is assumed, so the result
    // is never 0.
    return dt == 0 ? 0.016f : dt;
}

// ---- text and colour ------------------------------------------------------------------

std::string Functions::GetColorTeg(engine::Color color) {
    auto channel = [](float v) {
        // Written so that a NaN channel reads as 0.
        float c = v > 0 ? (v < 1 ? v : 1) : 0;
        return static_cast<unsigned>(std::lround(c * 255.0f));  // halves away from zero
    };
    // Holds '#', eight hex digits and the terminating zero, exactly 10 characters. It suffices
    // because the clamp keeps each channel at 255 or less. Red 1, green 0.5, blue 0, alpha 1 gives
    // #FF8000FF.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b), channel(color.a));
    return text;
}

std::string Functions::GetColorText(std::string_view text, engine::Color color) {
    // The text goes in as it is, so tags inside it stay active and a "</color>" within it ends the
    // colour early. Pass text that should show literally through EscapeRichText first.
    return "<color=" + GetColorTeg(color) + ">" + std::string(text) + "</color>";
}

engine::Color Functions::GetColorHealth(float health, float health_max) {
    // Compared as a truncated float: a zero maximum gives a non-finite value, which
    // must not be turned into an integer.
    float p = std::trunc(health / health_max * 100.0f);
    // 2 of 3 health gives 66 and is green; 1 of 3 gives 33 and is yellow. With a zero maximum, 0 /
    // 0 is NaN, fails both tests and ends up red, while a positive health gives infinity and
    // green.
    if (p >= 66) {
        return engine::Color::green();
    }
    if (p >= 33) {
        return engine::Color::yellow();
    }
    return engine::Color::red();
}

std::string Functions::InvertText(std::string_view text) {
    // UTF-8 cannot hold the swapped halves of a surrogate pair; such a character
    // comes back as U+FFFD. The right-to-left tables hold none.
    std::u16string units = engine::utf8_to_utf16(text);
    std::reverse(units.begin(), units.end());
    return engine::utf16_to_utf8(units);
}

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, because an empty string matches at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string Functions::EscapeRichText(std::string_view text) {
    static constexpr std::string_view kZeroWidthSpace = "\u200B";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // The invisible character separates '<' from the tag name, so "<b>" is shown as written
        // instead of being read as markup. Working on single bytes is fine, since in UTF-8 the
        // byte for '<' does not occur inside a longer character.
        if (c == '<') {
            out += kZeroWidthSpace;
        }
    }
    return out;
}

std::string Functions::ReplaceSymbols(std::string_view text,
                                      const std::vector<std::pair<std::string, std::string>>& symbols) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::pair<std::string, std::string>* hit = nullptr;
        for (const auto& s : symbols) {
            // The first matching pair in list order wins, so a longer key has to stand before a
            // shorter one that begins it. Empty keys are skipped: they would match everywhere
            // without moving `i`, and the loop would not end.
            if (!s.first.empty() && text.substr(i).starts_with(s.first)) {
                hit = &s;
                break;
            }
        }
        if (hit) {
            // Inserted text is not scanned again. With the pairs a to b and b to c, "ab" becomes
            // "bc", not "cc".
            out += hit->second;
            i += hit->first.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

std::string Functions::GenderText(std::string_view text, EnumGender gender) {
    const char* a = nullptr;
    const char* b = nullptr;
    switch (gender) {
        case EnumGender::Женский:
            a = "ая";
            b = "ая";
            break;
        case EnumGender::Средней:
            a = "ое";
            b = "ее";
            break;
        case EnumGender::Множественный:
            a = "ые";
            b = "ие";
            break;
        default:
            // Any other gender keeps the endings of the source text.
            return std::string(text);
    }
    // Plain replacements in this order, inside words too: the word lists are built for it.
    std::string out(text);
    // None of the inserted endings contains "й", so a later pass cannot match what an earlier one
    // wrote. For Средней, "новый" becomes "новое" and "синий" becomes "синее".
    ReplaceAll(out, "ый", a);
    ReplaceAll(out, "ий", b);
    ReplaceAll(out, "ой", a);
    return out;
}

ClassInventoryItem Functions::ReturnInvetoryItem(int index, float condition, float health) {
    ClassInventoryItem item;
    item.index = index;
    item.condition = condition;
    item.health = health;
    return item;
}

// ---- items ----------------------------------------------------------------------------

ClassInventoryItem Functions::AddInvetoryItem(int index, float condition, float health) {
    // A negative condition or health means "not given" and becomes 100; 0 is a real value and is
    // kept. ReturnInvetoryItem for a single index stores negatives unchanged.
    return ReturnInvetoryItem(index, condition < 0 ? 100 : condition, health < 0 ? 100 : health);
}

std::vector<ClassInventoryItem> Functions::ReturnInvetoryItem(const std::vector<int>& list, float condition,
                                                              float health) {
    std::vector<ClassInventoryItem> items;
    items.reserve(list.size());
    for (int index : list) {
        // Goes through AddInvetoryItem, so the 100 default for negative values applies to the
        // whole list.
        items.push_back(AddInvetoryItem(index, condition, health));
    }
    return items;
}

std::vector<ClassInventoryItem> Functions::ReturnInvetoryItemCopy(
    const std::vector<ClassInventoryItem>& item) {
    return item;
}

// Moves the entries out by descending price and leaves `item` empty, so the caller must use the
// returned list. Equal prices keep their order: 5, 9, 9, 0 comes out as first 9, second 9, 5, 0.
std::vector<ClassInventoryItem> Functions::SortInvetoryItem(std::vector<ClassInventoryItem>& item,
                                                            const sc_info& script_info) {
    bool reported = false;
    auto price = [&](const ClassInventoryItem& entry) {
        if (entry.index >= 0 && static_cast<std::size_t>(entry.index) < script_info.objects.size()) {
            return script_info.objects[static_cast<std::size_t>(entry.index)].price;
        }
        // Each round prices the remaining entries again, so without this flag one unknown index
        // would be logged many times.
        if (!reported) {
            engine::log("Functions.SortInvetoryItem: no catalogue object " + std::to_string(entry.index) +
                        ", priced 0");
            reported = true;
        }
        return 0;
    };
    std::vector<ClassInventoryItem> sorted;
    sorted.reserve(item.size());
    while (!item.empty()) {
        // The first of the highest prices; with no price above 0 the first entry.
        std::size_t best = 0;
        int best_price = 0;
        for (std::size_t i = 0; i < item.size(); ++i) {
            int p = price(item[i]);
            // The strict comparison keeps the earliest of equal prices. Entries priced 0 or below
            // do not beat the starting 0, so they follow the others in their original order.
            if (p > best_price) {
                best_price = p;
                best = i;
            }
        }
        sorted.push_back(item[best]);
        item.erase(item.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return sorted;
}

ClassItemInventoryType Functions::AddClassItemInventoryType(const ClassInventoryItem& item,
                                                            EnumInventoryType type) {
    ClassItemInventoryType entry;
    entry.item = item;
    entry.type = type;
    return entry;
}

int Functions::GetItemConditionInfo(const ClassInventoryItem& item, float info) {
    // At condition 0 the factor is 1 / infinity = 0: a third of the stat remains.
    float third = info / 3.0f;
    // A third of the stat is fixed and the other two thirds scale with condition. For info = 90,
    // condition 100 gives 90 and condition 50 gives 30 + 60 * 0.5 = 60.
    return Truncate(third + (info - third) * (1.0f / (100.0f / item.condition)));
}

// ---- army lists -------------------------------------------------------------------------

namespace {

// Clan and type together identify a group; the counts play no part.
bool SameKind(const ClassGlobalTypeUnit& a, int clan, int type) {
    return a.clan == clan && a.type == type;
}

// Position of the first group of (clan, type) in `units`, appending an empty one
// (count 0, count_alive 0) when there is none. An index, not a reference: the
// append may move the list.
std::size_t FindOrAppend(std::vector<ClassGlobalTypeUnit>& units, int clan, int type) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (SameKind(units[i], clan, type)) {
            return i;
        }
    }
    ClassGlobalTypeUnit group;
    group.clan = clan;
    group.type = type;
    group.count = 0;
    group.count_alive = 0;
    units.push_back(group);
    return units.size() - 1;
}

// The windows pass a row of the list they show; anything else is logged and ignored.
bool ValidRow(const std::vector<ClassGlobalTypeUnit>& units, int row, const char* caller) {
    if (row >= 0 && static_cast<std::size_t>(row) < units.size()) {
        return true;
    }
    engine::log(std::string("Functions.") + caller + ": no group " + std::to_string(row) + " in a list of " +
                std::to_string(units.size()));
    return false;
}

}  // namespace

void Functions::AddGlobalTypeUnitOnce(std::vector<ClassGlobalTypeUnit>& units,
                                      const ClassGlobalTypeUnit& unit, bool _add_alive) {
    // Only the kind is taken from `unit`; its counts are ignored, because a call stands for one
    // soldier.
    int clan = unit.clan;
    int type = unit.type;
    for (ClassGlobalTypeUnit& group : units) {
        if (SameKind(group, clan, type)) {
            if (_add_alive) {
                group.AddCount(1);
            } else {
                group.count += 1;  // a wounded soldier
            }
            return;
        }
    }
    ClassGlobalTypeUnit group;
    group.clan = clan;
    group.type = type;
    // A new group keeps its class's default counts, apart from the alive count, which is cleared
    // for a wounded soldier.
    if (!_add_alive) {
        group.count_alive = 0;
    }
    units.push_back(group);
}

// Moves a whole group. If units_take holds 3 soldiers of the kind, 2 of them fit, and the row
// holds 5 with 4 fit, the result is 8 with 6 fit. The lists must be two different ones, or the
// group found as target may be the very row emptied below.
void Functions::AddGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units_take,
                                  std::vector<ClassGlobalTypeUnit>& units_give, int unit,
                                  bool _remove_empty) {
    if (!ValidRow(units_give, unit, "AddGlobalTypeUnit")) {
        return;
    }
    auto row = static_cast<std::size_t>(unit);
    ClassGlobalTypeUnit source = units_give[row];
    std::size_t target = FindOrAppend(units_take, source.clan, source.type);
    units_take[target].count += source.count;
    units_take[target].count_alive += source.count_alive;
    if (_remove_empty) {
        // Erasing shifts the later rows down by one, so row numbers the caller still holds past
        // this one become stale. The other branch keeps the row with zero counts and so keeps the
        // numbering.
        units_give.erase(units_give.begin() + unit);
    } else {
        units_give[row].count = 0;
        units_give[row].count_alive = 0;
    }
}

// Moves one soldier per call. A row of 3 with 1 fit goes to 2 with 0 fit, then to 1, then to 0,
// and in that last call it is erased if _remove_empty is set.
void Functions::ReplaceGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units_take,
                                      std::vector<ClassGlobalTypeUnit>& units_give, int unit,
                                      bool _remove_empty) {
    if (!ValidRow(units_give, unit, "ReplaceGlobalTypeUnit")) {
        return;
    }
    auto row = static_cast<std::size_t>(unit);
    std::size_t target = FindOrAppend(units_take, units_give[row].clan, units_give[row].type);
    units_take[target].count += 1;
    units_give[row].count -= 1;
    // A fit soldier moves first; once none is left, the wounded move.
    if (units_give[row].count_alive > 0) {
        units_take[target].count_alive += 1;
        units_give[row].count_alive -= 1;
    }
    if (_remove_empty && units_give[row].count < 1) {
        // Must come last, since the lines above still use the row.
        units_give.erase(units_give.begin() + unit);
    }
}

// Takes one soldier out of row unit_upgrate and adds one to the group of `unit`'s kind in the same
// list. A fit soldier stays fit and a wounded one stays wounded.
void Functions::UpgrateGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units,
                                      const ClassGlobalTypeUnit& unit, int unit_upgrate) {
    if (!ValidRow(units, unit_upgrate, "UpgrateGlobalTypeUnit")) {
        return;
    }
    auto source = static_cast<std::size_t>(unit_upgrate);
    // `unit` may be a group of this very list; its kind is read before the list grows.
    std::size_t target = FindOrAppend(units, unit.clan, unit.type);
    units[target].count += 1;
    // The source row is kept even at 0, so existing row numbers stay valid;
    // RemoveEmptyGlobalTypeUnit clears such rows later.
    units[source].count -= 1;
    if (units[source].count_alive >= 1) {
        units[target].count_alive += 1;
        units[source].count_alive -= 1;
    }
}

void Functions::RemoveEmptyGlobalTypeUnit(sc_info& script_info, std::vector<ClassGlobalTypeUnit>& units) {
    std::erase_if(units, [&](const ClassGlobalTypeUnit& group) {
        // Groups of character units stay listed even with nobody left in them. The catalogue is
        // consulted only for groups whose count is already 0 or less.
        return group.count <= 0 && !script_info.GetClanUnit(group).character;
    });
}

// ---- network, scene and timing ----------------------------------------------------------

int Functions::NetTargetOwner(const engine::NetView& view) {
    return view.owner_target();
}

void Functions::Invoke(engine::Component& target, std::string_view method, float time) {
    // Cancelling first makes a repeated call restart the delay instead of adding a second pending
    // call.
    target.cancel_invoke(method);
    target.invoke(method, time);
}

int Functions::GetMinuts(int day, int hour, int minut) {
    // Gives one number that can be compared and subtracted across midnight: day 1, 2:30 is 1440 +
    // 120 + 30 = 1590.
    return day * 1440 + hour * 60 + minut;
}

std::vector<engine::GameObject*> Functions::GetChilds(const engine::GameObject& transform) {
    // The caller gets its own list of pointers: changing the list does not alter the hierarchy,
    // but the objects are shared and the pointers last only as long as they do.
    return transform.children();
}

void Functions::DestroyChilds(engine::GameObject& transform) {
    // A copy: outside a frame the engine destroys at once, which shortens the list.
    std::vector<engine::GameObject*> children = transform.children();
    for (engine::GameObject* child : children) {
        transform.engine().destroy(child);
    }
}

void Functions::PlayAudio(engine::AudioSource& source, std::string_view clip, float volume) {
    // Clip and volume are set before play() so that it starts with them; both stay on the source
    // afterwards.
    source.clip = std::string(clip);
    source.volume = volume;
    source.play();
}

void Functions::LoadLevel(engine::Engine& engine, int level) {
    // Time scale is reset first, so a level opened from a paused or slowed game does not inherit
    // that speed.
    engine.set_time_scale(1);
    // load_scene is given only the scene name, so the level number travels through the settings
    // and must be stored before the load. If the load fails, the stored number and the time scale
    // of 1 remain.
    engine.settings().set_int(settings_keys::kLoadLevel, level);
    if (!engine.load_scene("Loading")) {
        engine::log("Functions.LoadLevel: no scene \"Loading\"; level " + std::to_string(level) +
                    " not opened");
    }
}
