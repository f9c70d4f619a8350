// Functions: the game's static helpers (geometry, screen and touch, text, items,
// army lists, network targets). Stateless.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/assets_holders.h"
#include "data/enums.h"
#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "data/widget_records.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math.h"

class sc_info;

namespace engine {
class AudioSource;
class Component;
class GameObject;
class NetView;
struct Touch;
}  // namespace engine

/// Anchor point by which a widget's rectangle is placed at its position.
enum class EnumOrintation : int {
    center = 0,
    top_left = 1,
    top_right = 2,
    down_left = 3,
    down_right = 4,
    top_center = 5,
    down_center = 6,
    left_center = 7,
    right_center = 8,
};

/// Which screen dimension a widget's sizes scale with.
enum class EnumGuiAxis : int {
    xy = 0,
    x = 1,
    y = 2,
    none = 3,
};

class Functions {
public:
    // ---- geometry and numbers ---------------------------------------------------

    /// Each Euler component folded once: above 180 loses 360, below -180 gains 360.
    /// Meant for angles the engine reports (0 to 360); 600 comes out as 240.
    static engine::Vec3 Angle180(engine::Vec3 angle);
    static engine::Vec3 Angle180Abs(engine::Vec3 angle);
    /// Any angle in degrees brought into [-180, 180].
    static float AngleSingle180(float angle);
    static float AngleSingle180Abs(float angle);
    /// The ground under `pos`: a ray cast straight down from `distance1` above it, at
    /// most `distance2` long, on the default layers; `pos` itself when nothing is hit.
    static engine::Vec3 RayPos(engine::Vec3 pos, int distance1, int distance2);
    /// The forward direction (0, 0, 1) turned by the Euler rotation `rot` (degrees).
    static engine::Vec3 Direction(engine::Vec3 rot);
    /// `pos1` strictly inside the ground-plane box of half-sizes area_x, area_z
    /// around `pos2`; heights are ignored.
    static bool HitArea(engine::Vec3 pos1, engine::Vec3 pos2, float area_x, float area_z) {
        // Inline: the map's sector searches run it over every sector many times a frame.
        return pos2.x - area_x < pos1.x && pos1.x < pos2.x + area_x && pos2.z - area_z < pos1.z &&
               pos1.z < pos2.z + area_z;
    }
    /// `pos1` strictly outside that box: a point on its border is neither in nor out.
    static bool HitAreaOut(engine::Vec3 pos1, engine::Vec3 pos2, float area_x, float area_z);
    /// The mean of the positions. Callers pass at least one.
    static engine::Vec3 MiddlePos(const std::vector<engine::Vec3>& pos);
    /// One step of `speed` from `current` toward `target`, never past it.
    static float MoveTowards(float current, float target, float speed);
    /// value × percent × 0.01, truncated toward zero.
    static int PercentInt(int value, int percent);
    static float PercentFloat(float value, float percent);

    // ---- screen, layout and text drawing ----------------------------------------

    /// Offset that places a rectangle of `size` by its anchor point.
    static engine::Vec2 GetOrintation(EnumOrintation orintation, engine::Vec2 size);
    /// Scale pair of an axis; the halves are whole-pixel halves.
    static engine::Vec2 GetAxisVector2(EnumGuiAxis axis);
    /// Scale of an axis: H, W, or (W + H) / 2 in whole pixels for xy, none and any other.
    static float GetAxis(EnumGuiAxis axis);
    /// Works out the text size and shadow offset of `text_params` for a widget of
    /// `size` pixels at screen scale `size_simple` (0: the screen's own scale).
    static void SetTextParams(ClassTextParams& text_params, engine::Vec2 size, float size_simple);
    /// Draws the shadow copies of `text_params`, then the text in `color`.
    static void DrawText(std::string_view text, engine::Rect rect, ClassTextParams& text_params,
                         engine::Color color);
    /// The same with `text_shadow` in the shadow copies.
    static void DrawText(std::string_view text, std::string_view text_shadow, engine::Rect rect,
                         ClassTextParams& text_params, engine::Color color);

    // ---- touch, scrolling and frame time ----------------------------------------

    /// Drag of the first touch inside `rect` (GUI pixels) that moved this frame,
    /// in touch coordinates (finger up: y > 0), normalised to the frame time.
    static engine::Vec2 IsMoved(engine::Rect rect);
    /// Frame time over the touch's own time since its last report; 1 without one.
    static float GetTouchDeltaTime(const engine::Touch& touch);
    /// Tap filter: a touch that moved more than 30 pixels from where it began
    /// cannot press until it ends.
    static void CanPress(ClassUpdateScroll& update_scroll);
    /// The same on the vertical distance only, into can_press_ver.
    static void CanPressVer(ClassUpdateScroll& update_scroll);
    /// Switches the GUI's enabled state. The GUI draws disabled controls at half
    /// opacity, so the colour's alpha is doubled while disabled: a row blocked during
    /// a drag looks unchanged.
    static void GUIEnabled(bool enabled);
    /// The last frame's duration in seconds; 0.016 when it was 0 (paused), so that
    /// lists still glide and scroll while the game is paused.
    static float GetDeltaTime();

    // ---- text and colour ----------------------------------------------------------

    /// "#RRGGBBAA", channels clamped to [0, 1] and rounded half away from zero.
    static std::string GetColorTeg(engine::Color color);
    /// `text` wrapped in the GUI's colour tags.
    static std::string GetColorText(std::string_view text, engine::Color color);
    /// Red up to 32 %, yellow from 33 to 65 %, green from 66 %.
    static engine::Color GetColorHealth(float health, float health_max);

    /// The text with its UTF-16 code units in reverse order (right-to-left texts are
    /// stored reversed because the renderer draws left to right).
    static std::string InvertText(std::string_view text);

    /// A name or other text typed by a player, made to show as it stands inside rich
    /// text: a zero-width space after every "<" keeps colour tags from taking effect.
    static std::string EscapeRichText(std::string_view text);
    /// `text` with every occurrence of each symbol replaced by its text, in one pass:
    /// what is put in is never searched again, so a value holding "*", "&" or "$"
    /// stays as it is. Where symbols start at the same place the first listed wins;
    /// empty symbols are ignored.
    static std::string ReplaceSymbols(std::string_view text,
                                      const std::vector<std::pair<std::string, std::string>>& symbols);

    /// A Russian adjective, stored masculine, put into `gender`: "ый", then "ий",
    /// then "ой" replaced everywhere. Masculine and unknown genders leave it as is.
    static std::string GenderText(std::string_view text, EnumGender gender);

    // ---- items ---------------------------------------------------------------------

    /// A new item of object `index`; a negative condition or health reads 100.
    static ClassInventoryItem AddInvetoryItem(int index, float condition, float health);
    /// One AddInvetoryItem per object index of `list`, in order.
    static std::vector<ClassInventoryItem> ReturnInvetoryItem(const std::vector<int>& list, float condition,
                                                              float health);
    /// A new item with exactly these values, negative ones included.
    static ClassInventoryItem ReturnInvetoryItem(int index, float condition, float health);
    /// A new list of the same items, in order. Items are values here, so the list
    /// holds copies: changing one leaves the original list as it was.
    static std::vector<ClassInventoryItem> ReturnInvetoryItemCopy(
        const std::vector<ClassInventoryItem>& item);
    /// The items ordered by catalogue price, highest first, equal prices in their
    /// order; `item` is left empty.
    static std::vector<ClassInventoryItem> SortInvetoryItem(std::vector<ClassInventoryItem>& item,
                                                            const sc_info& script_info);
    static ClassItemInventoryType AddClassItemInventoryType(const ClassInventoryItem& item,
                                                            EnumInventoryType type);
    /// A stat value scaled by the item's wear, truncated: a third of it at condition
    /// 0, all of it at 100.
    static int GetItemConditionInfo(const ClassInventoryItem& item, float info);

    // ---- army lists (a group matches another of the same clan and type) ------------

    /// One soldier of `unit`'s kind into `units`: fit with `_add_alive`, else wounded.
    static void AddGlobalTypeUnitOnce(std::vector<ClassGlobalTypeUnit>& units,
                                      const ClassGlobalTypeUnit& unit, bool _add_alive);
    /// The whole group units_give[unit] into `units_take`; the source is removed
    /// with `_remove_empty`, else emptied.
    static void AddGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units_take,
                                  std::vector<ClassGlobalTypeUnit>& units_give, int unit, bool _remove_empty);
    /// One soldier of units_give[unit] into `units_take`, a fit one while there is one.
    static void ReplaceGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units_take,
                                      std::vector<ClassGlobalTypeUnit>& units_give, int unit,
                                      bool _remove_empty);
    /// One soldier of units[unit_upgrate] becomes one of `unit`'s kind in the same
    /// list; the source group stays even when it empties.
    static void UpgrateGlobalTypeUnit(std::vector<ClassGlobalTypeUnit>& units,
                                      const ClassGlobalTypeUnit& unit, int unit_upgrate);
    /// Removes the groups of count 0 or less, named characters excepted.
    static void RemoveEmptyGlobalTypeUnit(sc_info& script_info, std::vector<ClassGlobalTypeUnit>& units);

    // ---- network, scene and timing ----------------------------------------------

    /// The actor who answers owner-only calls of `view`: its owner, or the room's
    /// master client for a shared scene object (0 outside a room).
    static int NetTargetOwner(const engine::NetView& view);
    /// Cancels the pending timed calls of `method` on `target` and schedules one
    /// after `time` seconds.
    static void Invoke(engine::Component& target, std::string_view method, float time);
    static int GetMinuts(int day, int hour, int minut);
    /// The one way between the game's scenes: time scale 1, the setting "LoadLevel"
    /// := `level` (-1 menu, 0 campaign map, 1..9 battles, town and arena), then the
    /// loading scene, which opens that level. One log line when "Loading" is missing.
    static void LoadLevel(engine::Engine& engine, int level);
    /// A random entry; a default value (and a log line) for an empty list.
    template <class T>
    static T RandomValues(const std::vector<T>& values) {
        engine::Engine* e = engine::Engine::current();
        if (values.empty() || !e) {
            engine::log("Functions.RandomValues: no values to choose from");
            return values.empty() ? T{} : values.front();
        }
        return values[static_cast<std::size_t>(e->random().range(0, static_cast<int>(values.size())))];
    }
    /// The direct children of `transform`, in child order.
    static std::vector<engine::GameObject*> GetChilds(const engine::GameObject& transform);
    /// Destroys every direct child; inside a frame the engine does it at the end of
    /// the frame, so the children are still listed until then.
    static void DestroyChilds(engine::GameObject& transform);
    static void PlayAudio(engine::AudioSource& source, std::string_view clip, float volume);

    /// A sprite over the whole picture; none without a picture.
    static engine::Handle<engine::SpriteAsset> CreateSprite(
        const engine::Handle<engine::TextureAsset>& texture) {
        return ::CreateSprite(texture);
    }
};
