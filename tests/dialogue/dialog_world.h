// A campaign map with the dialogue window, text tables whose line i reads "L<i>",
// and trees written inline.
#pragma once

#include <string>

#include "campaign/test_encounter_world.h"
#include "data/functions.h"
#include "dialogue/sc_dialog.h"
#include "engine/fields.h"

// Sets up the texts and colours that dialogue tests read back, so that an expected string names
// its table line or colour slot directly. The constructor fills one language, number 0, into the
// tables of the inherited lang object and links that object to the window manager. A test then
// puts a tree in place with Use, opens it through windows, presses buttons, and compares the
// panel's answer and labels.
class DialogWorld : public EncounterWorld {
protected:
    static constexpr const char* kHold = R"({})";           // an empty "all" set holds
    static constexpr const char* kFail = R"({"type": 1})";  // an empty "one of" set fails

    DialogWorld() {
        windows.language = engine::handle_of(&lang);
        lang.language = 0;
        lang.gwn_dialog.language.assign(1, ClassString());
        for (int i = 0; i < 215; ++i) {
            lang.gwn_dialog.language[0].text.push_back("L" + std::to_string(i));
        }
        lang.menu_button.language.assign(1, ClassString());
        lang.menu_button.language[0].text = {"Yes", "No", "Back"};
        lang.unit_title.language.assign(1, ClassString());
        lang.unit_title.language[0].text = {"", "", "", "King", "Lord"};
        lang.skill_man_type.language.assign(1, ClassString());
        lang.skill_man_type.language[0].text = {"Nobody"};
        lang.window_level.language.assign(1, ClassString());
        lang.window_level.language[0].text = {"level"};
        // The seven slots differ only in red, from 0 to 0.6, so text coloured from the wrong slot
        // does not equal the expected C(slot, text).
        for (int slot = 0; slot < 7; ++slot) {
            panel->color.push_back(engine::Color(0.1f * static_cast<float>(slot), 0.5f, 0.25f, 1));
        }
    }

    static ClassDialog Tree(const std::string& json) {
        ClassDialog tree;
        engine::FieldReport report;
        engine::read_record(engine::Json::parse(json), tree, report);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
        // returns a value; a bad tree fails the test but is still returned.
        EXPECT_TRUE(report.ok()) << (report.ok() ? "" : report.issues()[0]);
        return tree;
    }
    void Use(EnumDialog d, const std::string& json) {
        panel->dialog[static_cast<std::size_t>(d)] = Tree(json);
    }
    /// A node that shows line `line`, with the given extra fields.
    static std::string Shows(int line, const std::string& more = "") {
        return R"({"answer": [{"element": [{"text": )" + std::to_string(line) + "}]}]" +
               (more.empty() ? "" : ", " + more) + "}";
    }

    bool DialogShown() const {
        const engine::GameObject* o =
            windows.window[static_cast<std::size_t>(Gwn(EnumGWN::dialog))].window.get();
        return o && o->active_self();
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& b : panel->button_dialog) {
            out.push_back(b ? b->label : "<none>");
        }
        return out;
    }
    // The ASSERTs leave only this helper, so after a bad index the calling test goes on with
    // nothing pressed.
    void Press(std::size_t button) {
        ASSERT_LT(button, panel->button_dialog.size());
        ASSERT_TRUE(panel->button_dialog[button]);
        panel->button_dialog[button]->PressButton();
    }
    std::string C(int slot, const std::string& text) const {
        return Functions::GetColorText(text, panel->Color(slot));
    }
};
