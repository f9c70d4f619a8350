// What the item grids share: the price orders, the capacity rule, the frame of the
// square-cell grids (inventory and skills) with its row culling, and the small
// drawing steps several grids repeat.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/assets_holders.h"
#include "engine/assets.h"
#include "engine/gui.h"
#include "engine/handle.h"
#include "engine/math.h"

class sc_info;

namespace engine {
class Component;
class Transform;
}  // namespace engine

class InventoryKit {
public:
    /// A pass of the descending order takes only prices above this; the rest keeps its order.
    static constexpr int kSortFloor = 0;
    /// A pass of the ascending order takes only prices below this; the rest keeps its order.
    static constexpr int kSortCeiling = 10000000;

    /// Highest price first, equal prices in their former order; records priced at
    /// kSortFloor or less follow in their former order. Sorts the whole list.
    template <class T>
    static void SortHighFirst(std::vector<T>& list) {
        auto rest =
            std::stable_partition(list.begin(), list.end(), [](const T& a) { return a.price > kSortFloor; });
        std::stable_sort(list.begin(), rest, [](const T& a, const T& b) { return a.price > b.price; });
    }
    /// Lowest price first, equal prices in their former order; records priced at
    /// kSortCeiling or more follow in their former order. Sorts the whole list.
    template <class T>
    static void SortLowFirst(std::vector<T>& list) {
        auto rest = std::stable_partition(list.begin(), list.end(),
                                          [](const T& a) { return a.price < kSortCeiling; });
        std::stable_sort(list.begin(), rest, [](const T& a, const T& b) { return a.price < b.price; });
    }

    /// The slots shown: the larger of `capacity` and `count`; scale.y becomes the rows
    /// they need in the columns of scale.x.
    static int ReScale(int capacity, int count, engine::Vec2& scale);

    /// The scene's campaign data on the object "Info" when `ref` is empty.
    static void FindInfo(engine::Component& widget, engine::Handle<sc_info>& ref);

    /// Layout values of a square-cell grid, read from its fields.
    struct SquareGridFields {
        float slot_size = 1;
        float border = 0;
        engine::Vec2 scale{0, 0};
        engine::Vec2 scroll_size{0, 0};
        engine::Vec2 back_round_size{0, 0};
        engine::Vec2 pixel_position{0, 0};
        engine::Vec2 pixel_size{0, 0};
        bool scroll_hor = false;
        bool scroll_ver = false;
        bool draw_texture = true;
    };
    template <class Grid>
    static SquareGridFields FieldsOf(const Grid& g) {
        return {g.slot_size,      g.border,     g.scale,      g.scroll_size, g.back_round_size,
                g.pixel_position, g.pixel_size, g.scroll_hor, g.scroll_ver,  g.draw_texture};
    }
    /// What a pass of a square-cell grid works with once its scroll view is open.
    struct SquareGrid {
        float edge = 0;  // the cell edge E
        int columns = 1;
        engine::Vec2 bars{0, 0};  // scroll-bar thickness in pixels
        engine::Rect rect;        // the view, bars included
        float border_scale = 0;   // full bar length
    };
    /// Draws the background, sets up the skin and opens the scroll view over the
    /// cells; `scroll` becomes the view's answer. Close with gui.end_scroll_view().
    static SquareGrid OpenSquareGrid(engine::Gui& gui, const engine::Transform& transform,
                                     const SquareGridFields& f, const engine::Texture& background,
                                     engine::GuiSkin* skin, engine::Vec2& scroll);
    /// Only rows that reach into the view are handled, so long lists cost their visible rows.
    static bool RowShown(int row, float edge, float scroll_y, float view_height);
    /// The cell (column, row) of a grid with cells of `pitch` in content coordinates.
    static engine::Rect Cell(int column, int row, engine::Vec2 pitch) {
        return {column * pitch.x, row * pitch.y, pitch.x, pitch.y};
    }

    /// `texture` over `at` when it is set.
    static void Draw(engine::Gui& gui, engine::Rect at, const engine::Texture& texture);
    /// The catalogue picture of a holder, when it loads.
    static void Draw(engine::Gui& gui, engine::Rect at, ResourcesTexture& holder);
    /// The background over `back_rect`, then the bar over `fill` (a fraction) of its width.
    static void Bar(engine::Gui& gui, engine::Rect back_rect, float fill, const engine::Texture& bar,
                    const engine::Texture& back, engine::Color bar_color, engine::Color back_color);
    /// With `shadow` the text in black moved left, right, up and down by `s`, then in white.
    static void CrossText(engine::Gui& gui, engine::Rect rect, float s, bool shadow, std::string_view text,
                          const engine::GuiStyle& style);
    /// Font size trunc(factor × ((W + H) / 300)), the division integer.
    static int FontSize(float factor);
};
