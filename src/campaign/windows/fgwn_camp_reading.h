// The camp's reading window (background window 5): the books the player carries,
// the selected one advancing while the map runs at a speed set by his intellect,
// and a finished book raising one or two of his skills once.
#pragma once

#include <vector>

#include "data/records_units.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/methods.h"
#include "engine/scene.h"
#include "campaign/windows/fgwn_camp_window.h"

class ClassBook;
class global_windows;
class sc_global_game;
class ui_list;

class fgwn_camp_reading : public fgwn_camp_window {
public:
    static constexpr float kIntellectDivisor = 50, kBaseSpeed = 0.2f;  // progress per second: I / 50 + 0.2

    std::vector<ClassInventoryItem> books;  // the book items found at opening, in inventory order
    engine::Handle<ui_list> list_books;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::AudioSource> audio_source;
    engine::Handle<engine::Text> text_name, text_bar;

    using sc_window::Activate;
    void Activate() override;
    void on_update() override;

    /// The catalogue book of a book item; none (one log line) when the item, its
    /// object or its book is not in the catalogue.
    ClassBook* BookOf(const ClassInventoryItem& item);

    template <class V>
    void fields(V& v) {
        sc_window::fields(v);
        v("books", books)("list_books", list_books)("bar", bar)("audio_source", audio_source);
        v("text_name", text_name)("text_bar", text_bar);
    }
    static void methods(engine::Methods<fgwn_camp_reading>& m) {
        m.add("ButtonClose", &fgwn_camp_reading::ButtonClose);
    }

private:
    void AddBooks();
    void ReadedBook(const ClassInventoryItem& item, ClassBook& book);
};
