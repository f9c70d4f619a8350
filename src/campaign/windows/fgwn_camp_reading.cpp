// The camp's reading window.
#include "campaign/windows/fgwn_camp_reading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "campaign/map_lookups.h"
#include "campaign/sc_global_game.h"
#include "campaign/windows/global_windows.h"
#include "campaign/windows/window_kit.h"
#include "campaign/windows/gwn_camp.h"
#include "data/enums.h"
#include "data/functions.h"
#include "data/sc_info.h"
#include "data/sc_language.h"
#include "engine/fields.h"
#include "engine/log.h"
#include "widgets/ui_canvas_bar.h"
#include "widgets/ui_list.h"

// Lets the player read one book at a time in camp. Opening the window collects the inventory items
// that name a catalogue book, fills the list and restores the remembered row. The update then
// takes a new pick from the list and advances that row's book until it reaches 100, when its skill
// points are paid out once. Progress and the read flag live in the catalogue's book record, and
// the chosen row in the save data, so both outlast the window's own list.
ENGINE_COMPONENT(fgwn_camp_reading);

namespace {

constexpr int kCamp = 78, kRead = 112, kReading = 113;  // gwn_other
constexpr int kBookRead = 27;                           // gwn_info
constexpr int kInfoColor = 9;                           // of the map's info colours

}  // namespace

// Goes from the item's index to its object, and from that object's type2 to the book. Null if
// either step fails. The record found is the shared one, so two copies of a book have a single
// progress.
ClassBook* fgwn_camp_reading::BookOf(const ClassInventoryItem& item) {
    sc_info* info = script_info.get();
    const ClassObject* o = info ? map_lookups::At(info->objects, item.index) : nullptr;
    ClassBook* book = o ? map_lookups::At(info->book, o->type2) : nullptr;
    if (!book) {
        engine::log("fgwn_camp_reading: item " + std::to_string(item.index) + " names no catalogue book; left out");
    }
    return book;
}

void fgwn_camp_reading::Activate() {
    Adopt();
    ui_canvas_bar::SetValue(bar, 0);
    if (sc_language* l = language.get()) {
        if (text_name) {
            text_name->text = l->GetText(l->gwn_other, kCamp) + " - " + l->GetText(l->gwn_other, kReading);
        }
        if (text_bar) {
            text_bar->text = l->GetText(l->gwn_other, kRead);
        }
    }
    AddBooks();
}

// Rebuilds the list from the inventory. Rows in the widget and entries in books are added in the
// same order, so one index serves both.
void fgwn_camp_reading::AddBooks() {
    books.clear();
    sc_info* info = script_info.get();
    if (!info) {
        return;
    }
    // Only items naming a catalogue book are listed, so every row has its book.
    for (ClassInventoryItem* item :
         info->CheckTypesInInventory(EnumInventoryType::Другое, static_cast<int>(EnumObjectType::Книги))) {
        if (BookOf(*item)) {
            books.push_back(*item);
        }
    }
    ui_list* list = list_books.get();
    if (list) {
        list->Clear();
    }
    sc_language* l = language.get();
    for (std::size_t k = 0; k < books.size(); ++k) {
        const ClassObject& o = info->objects[static_cast<std::size_t>(books[k].index)];
        ClassBook& book = *BookOf(books[k]);
        // The finite test comes first because clamp passes NaN through, and a NaN progress would
        // never compare as 100 or more, leaving the book unfinishable.
        book.process = std::isfinite(book.process) ? std::clamp(book.process, 0.0f, 100.0f) : 0.0f;
        if (list) {
            engine::Sprite picture;
            if (engine::TextureAsset* t = info->objects[static_cast<std::size_t>(books[k].index)].image_res.LoadAsync().get()) {
                picture.texture = t->texture();
            }
            list->AddElement(static_cast<int>(k), picture, l ? l->GetText(l->object_name, o.name_index) : o.name,
                             book.process, 0);
        }
    }
    int& row = info->save_info.camp_book;
    // The inventory may have shrunk since the row was stored: row 7 with 5 books becomes 4. With
    // no books it is 0, which on_update rejects against the empty list.
    row = books.empty() ? 0 : std::clamp(row, 0, static_cast<int>(books.size()) - 1);
    if (list) {
        list->Select(row);
        // on_update reads this flag as a new pick, so it is cleared after the row is preselected
        // here.
        list->selected = false;
    }
}

// Marks the book as read even when there is no game to receive the message and the points.
void fgwn_camp_reading::ReadedBook(const ClassInventoryItem& item, ClassBook& book) {
    book.readed = true;
    sc_global_game* game = Game();
    if (!game) {
        return;
    }
    sc_language* l = language.get();
    const engine::Color c =
        game->color_info.size() > kInfoColor ? game->color_info[kInfoColor] : engine::Color::white();
    game->InfoAdd(Functions::GetColorText(l ? l->GetText(l->gwn_info, kBookRead) : "", c));
    const ClassObject* o = map_lookups::At(script_info->objects, item.index);
    // The points are the first number of the object's info; a missing or non-finite one counts as
    // 0.
    const float points = o && !o->info.empty() && std::isfinite(o->info[0]) ? o->info[0] : 0;
    // Limited before the cast, since converting a float too large for int is undefined. The
    // fraction is dropped: 7.9 gives 7.
    const int amount = static_cast<int>(std::clamp(points, -100.0f, 100.0f));
    game->AddSkillScore(book.skill_first, amount);
    // A second skill of -1 means the book teaches only one; otherwise both get the full amount.
    if (static_cast<int>(book.skill_second) != -1) {
        game->AddSkillScore(book.skill_second, amount);
    }
    if (engine::AudioSource* a = audio_source.get(); a && a->object().active_in_hierarchy()) {
        a->play();
    }
}

void fgwn_camp_reading::on_update() {
    sc_global_game* game = Running();
    if (!game) {
        return;
    }
    sc_info* info = script_info.get();
    // A reference into the save data, so a pick made below is remembered at once.
    int& row = info->save_info.camp_book;
    if (ui_list* list = list_books.get(); list && list->selected) {
        list->selected = false;
        row = list->select_index;
    }
    if (row < 0 || row >= static_cast<int>(books.size())) {
        return;
    }
    const ClassInventoryItem& item = books[static_cast<std::size_t>(row)];
    ClassBook* book = BookOf(item);
    if (!book) {
        return;
    }
    // Drawn before the finished test, so a book already at 100 still shows a full bar when chosen.
    ui_canvas_bar::SetValue(bar, book->process);
    // The widget's row count is checked apart from that of books, as the list may be absent or
    // hold fewer rows.
    if (ui_list* list = list_books.get(); list && row < static_cast<int>(list->slot.size())) {
        if (ui_list_element* e = list->slot[static_cast<std::size_t>(row)].get()) {
            e->SetBar0(book->process);
        }
    }
    if (book->process >= 100) {
        return;
    }
    const float intellect = static_cast<float>(info->GetBaseSkill(EnumBaseSkill::Интелект));
    // Intellect adds to a base speed, so progress per unit of map time grows linearly with it.
    book->process += game->DeltaTime * (intellect / kIntellectDivisor + kBaseSpeed);
    if (book->process >= 100) {
        book->process = 100;
        // The flag, not the progress, guards the reward: a book already marked as read pays
        // nothing on reaching 100 again.
        if (!book->readed) {
            ReadedBook(item, *book);
        }
    }
}
