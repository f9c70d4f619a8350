// The menu's screens in the game's own "MenuNew": generic pages, the panel's badge,
// the language screen, the campaign setting and save slots, the confirmations.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/sc_language.h"
#include "engine/audio.h"
#include "engine/canvas.h"
#include "engine/platform_services.h"
#include "menu/menu_content_world.h"
#include "menu/sc_menu_options.h"
#include "menu/sc_menu_save_slots.h"
#include "menu/sc_menu_window.h"
#include "save/sc_info_simple.h"
#include "widgets/gui_bar.h"
#include "widgets/gui_box.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list.h"
#include "widgets/gui_mobile_label.h"
#include "widgets/gui_tumbler.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;

// ---- generic pages ------------------------------------------------------------------

TEST(MenuPages, BackSavesTheBattleValuesOnlyWhereThePageSaysSo) {
    // Both rounds take the same path in a world of their own, so the flag set on the page is the
    // only difference and no key carries over.
    for (bool saves : {false, true}) {
        SCOPED_TRACE(saves);
        MenuContentWorld m;
        m.Press("MainPanel/OnlineSingle");
        ASSERT_EQ(m.menu->window_num, W::online_ofline);
        m.Step();  // a window opened in a frame runs from the next
        EXPECT_EQ(m.Caption("OnlineSingle/Online"), "Online");
        EXPECT_EQ(m.Caption("OnlineSingle/Back"), "Back");
        m.Get<sc_menu_window>("OnlineSingle")->save_main_options = saves;
        // The new value lives in the menu object only. The key can appear in the store only
        // through a save, so its presence after Back shows whether the page saved.
        m.menu->max_bots = 17;
        m.Press("OnlineSingle/Back");
        EXPECT_EQ(m.menu->window_num, W::menu);
        EXPECT_EQ(m.settings().has_key("max_bots"), saves);
        if (saves) {
            EXPECT_EQ(m.settings().get_int("max_bots"), 17);
        }
    }
}

TEST(MenuPages, NextWaitsForItsGateAndARowRunsItsFunction) {
    MenuContentWorld m;
    m.Press("MainPanel/OnlineSingle");
    auto* page = m.Get<sc_menu_window>("OnlineSingle");
    // The Next button is made here and handed to the page through `but_next`. It must be a child
    // of the page under the name "Next" for the path "OnlineSingle/Next" to find it.
    engine::GameObject& o = m.e.create_object("Next", m.Find("OnlineSingle"));
    auto& next = o.add_component<gui_button2>();
    page->but_next = engine::handle_of(&next);
    page->next_window = W::options;
    page->can_next_window = false;
    m.Press("OnlineSingle/Next");
    // The flag is cleared even though the gate is shut. Otherwise the old press could still take
    // effect once the gate opens, without a new tap.
    EXPECT_FALSE(next.down_pressed) << "the press is spent";
    EXPECT_EQ(m.menu->window_num, W::online_ofline);
    EXPECT_EQ(next.text, "") << "a gated Next is not captioned in that frame";
    page->can_next_window = true;
    m.Press("OnlineSingle/Next");
    EXPECT_EQ(m.menu->window_num, W::options);
    // Next was pressed twice but the history holds one entry per window opened, two in all. The
    // gated press left no trace.
    EXPECT_EQ(m.menu->windows_history, (std::vector<int>{11, 4}));

    // The argument -1 leads back from the options to the page, whose rows can then be pressed
    // again.
    m.menu->ActivateWindow(-1, 0, true);
    m.Press("OnlineSingle/Online");
    EXPECT_EQ(m.menu->window_num, W::online);
    EXPECT_TRUE(m.menu->multiplayer) << "the row's function: online play";
}

// ---- the main panel's badge -------------------------------------------------------------

TEST(MenuPanel, TheShopBadgeShowsUntilTheShopOpensOnceForItsVersion) {
    // All the starts below share this directory, so keys stored by one engine are there for the
    // next. Their order therefore matters.
    const auto data = testing_support::fresh_temp_dir("badge");
    // Plays one whole run of the program: engine, menu scene, badge and corner are built anew, and
    // the result tells whether the badge was visible at the start of that run.
    const auto start = [&](int version, bool open_shop) {
        engine::EngineOptions o = MenuContentWorld::Options();
        o.data_dir = data;
        engine::Engine e(o);
        RegisterMenuScene(e);
        e.load_scene("MenuNew");
        engine::GameObject& badge = e.create_object("Badge");
        auto& corner = e.create_object("Corner").add_component<sc_menu>();
        // The corner is given the badge and its version by hand before the first frame. The two
        // frames that follow let it decide whether to show the badge.
        corner.purchases_count = badge.handle();
        corner.purchases_count_version = version;
        e.step_frames(2, 1.0f / 120);
        // The state is noted before the shop is opened, because opening hides the badge at once.
        const bool shown = badge.active_self();
        // No name label was assigned to this corner, so its frames have also run with that handle
        // empty.
        EXPECT_EQ(corner.text_name.get(), nullptr);
        if (open_shop) {
            corner.OpenShop();
            EXPECT_FALSE(badge.active_self());
            // The version is part of the key. Version 3 writes "bp_press3", which says nothing
            // about version 4.
            EXPECT_EQ(e.settings().get_int("bp_press" + std::to_string(version)), 1);
        }
        return shown;
    };
    // The first start only looks, so the second still shows the badge and then opens the shop. The
    // third finds "bp_press3" set and hides it, and version 4 has no key yet.
    EXPECT_TRUE(start(3, false));
    EXPECT_TRUE(start(3, true));
    EXPECT_FALSE(start(3, false)) << "opened once for version 3";
    EXPECT_TRUE(start(4, false)) << "a new badge version shows again";
}

TEST(MenuPanel, TheCornerShowsTheProfileName) {
    MenuContentWorld m;
    auto* info = m.menu->script_info_simple.get();
    ASSERT_NE(info, nullptr);
    info->prifile_info.name = "Hrolf";
    // The corner takes the name from the profile while frames run, so a change shows after a step
    // without the menu being opened again.
    m.Step();
    EXPECT_EQ(m.Find("MainPanel/Profile/Name")->get_component<engine::Text>()->text, "Hrolf");
    info->prifile_info.name = "<color=red>Hrolf</color>";
    m.Step();
    // The text is parsed the way rich text is. If the tags were live, the span would have a
    // colour; a single span without one means they are shown as typed.
    const auto spans = engine::parse_rich_text(m.Find("MainPanel/Profile/Name")->get_component<engine::Text>()->text);
    ASSERT_EQ(spans.size(), 1u) << "a typed name's tags stay text";
    EXPECT_FALSE(spans[0].color);
}

// ---- language screen ------------------------------------------------------------------

TEST(MenuLanguage, GermanRecaptionsTheScreenAtOnceAndTheMenuAfterBack) {
    MenuContentWorld m;
    m.Press("MainPanel/Language");
    ASSERT_EQ(m.menu->window_num, W::language);
    m.Step();
    EXPECT_EQ(m.Caption("LanguageWindow/Language8"), "Deutsch");
    EXPECT_EQ(m.Get<gui_label>("LanguageWindow/Current")->text, "English");
    m.Press("LanguageWindow/Language8");
    EXPECT_EQ(m.menu->language->language, 8);
    EXPECT_EQ(m.settings().get_int("language"), 8);
    // No step follows the press, so the open screen has to be captioned anew within the press
    // itself.
    EXPECT_EQ(m.Caption("LanguageWindow/Back"), "Zurück");
    EXPECT_EQ(m.Get<gui_label>("LanguageWindow/Current")->text, "Deutsch");
    EXPECT_EQ(m.Caption("LanguageWindow/Language0"), "English") << "each language keeps its own name";

    m.Press("LanguageWindow/Back");
    EXPECT_EQ(m.menu->window_num, W::menu);
    EXPECT_TRUE(m.menu->windows_history.empty());
    // The menu keeps one object per language, and the index in `language_gui` is the language
    // number. Exactly one of the two checked here may be active.
    EXPECT_TRUE(m.menu->language_gui[8]->active_self());
    EXPECT_FALSE(m.menu->language_gui[0]->active_self());
    EXPECT_EQ(m.Caption("MainPanel/NewGame"), "Neues Spiel");
    EXPECT_EQ(m.Caption("MainPanel/Exit"), "Beenden");
}

// ---- links ------------------------------------------------------------------------------

TEST(MenuLinks, OnlyAListedWebAddressIsOpened) {
    MenuContentWorld m;
    auto& links = m.e.create_object("Links").add_component<sc_link>();
    links.link = {"https://example.org/ravenmarch", "file:///etc/passwd"};
    // The indices -1 and 2 lie outside the two entries, and 1 is listed but is a file address.
    // Only 0 may open, and it comes last, so the refusals before it must not block a good one.
    for (int i : {-1, 1, 2, 0}) {
        links.OpenURL(i);
    }
    EXPECT_EQ(m.e.service<engine::Platform>().opened_urls(),
              std::vector<std::string>{"https://example.org/ravenmarch"});
}

// ---- campaign setting and save slots -----------------------------------------------------

std::string SlotKeyOf(int n, const char* suffix) {
    // The slot number goes in front of the suffix: 2 and "save_name" give "2save_name".
    return std::to_string(n) + suffix;
}

// One visit to the slot screen. The store is prepared, the screen is reached by New Game or
// Continue, a row and a name may be chosen, and Play is pressed. The cases are filled in by
// position, so a field added in the middle shifts every value after it, and `plays` must be
// written out despite its default.
struct SlotCase {
    const char* name;
    std::function<void(engine::Settings&)> before;
    bool new_game;
    std::optional<int> select;          // a row the player taps
    std::optional<std::string> rename;  // the slot-name field edited to this
    // Two presses are needed where the first one only brings up the warning about a busy slot.
    int plays = 1;
    // What the store holds afterwards; an empty optional: the key is missing.
    std::map<std::string, std::optional<std::string>> keys;
    bool loads;  // "Loading" was asked for
    // The row expected to be selected when the screen opens, before `select` is applied.
    int preselected = 0;
};

// Returns a slot key's value as text, whatever its stored type, so one map can hold both kinds. It
// is meant for keys that exist: for a missing key it would still return some number as text, which
// is why absence is checked with has_key.
std::string Read(engine::Settings& s, const std::string& key) {
    // The slot keys are text or integers; both compare as text here.
    constexpr const char* kNotText = "\x01";
    const std::string text = s.get_string(key, kNotText);
    // Getting the fallback back means that the key holds no text, and the integer is read instead.
    // A stored 2 thus compares as "2".
    return text == kNotText ? std::to_string(s.get_int(key)) : text;
}

// Names the slots from `first` to `last`, both included, so 0 and 1 name two slots. It does not
// set the "save" mark: a named slot is not yet one with a saved campaign.
void Named(engine::Settings& s, int first, int last) {
    for (int n = first; n <= last; ++n) {
        s.set_string(SlotKeyOf(n, "save_name"), "Saga " + std::to_string(n));
    }
}

TEST(SaveSlots, PlayWritesTheSlotKeysInBothModes) {
    // Each key map lists what matters for its case, and keys outside it are not checked. In the
    // first case slots 0 and 1 are named, so slot 2 is preselected. Its name key stays missing
    // because the default text was left unchanged.
    const std::vector<SlotCase> cases = {
        {"new campaign in the first unnamed slot, default text kept",
         [](engine::Settings& s) { Named(s, 0, 1); },
         true,
         std::nullopt,
         std::nullopt,
         1,
         {{"save_index", "2"},
          {"2save", "0"},
          {"2mod", "0"},
          {"2save_name", std::nullopt},
          {"2player_name", "Player"},
          {"2clan_name", "Player State"},
          {"2difficulty", "2"},
          {"LoadLevel", "0"}},
         true,
         2},
        {"new campaign in a slot renamed by the player",
         [](engine::Settings&) {},
         true,
         4,
         std::string("Northern saga"),
         1,
         {{"save_index", "4"}, {"4save_name", "Northern saga"}, {"4save", "0"}},
         true,
         0},
        {"a saved campaign is overwritten only at the second Play",
         [](engine::Settings& s) {
             // With all ten slots named there is no unnamed one to offer, and the selection falls
             // back to slot 0. That slot holds a saved campaign, so a single Play must change
             // nothing.
             Named(s, 0, 9);
             s.set_int("0save", 1);
         },
         true,
         std::nullopt,
         std::nullopt,
         1,
         {{"0save", "1"}, {"save_index", std::nullopt}},
         false,
         0},
        {"... and the second Play starts afresh",
         [](engine::Settings& s) {
             Named(s, 0, 9);
             s.set_int("0save", 1);
         },
         true,
         std::nullopt,
         std::nullopt,
         2,
         {{"0save", "0"}, {"save_index", "0"}, {"0save_name", "Saga 0"}},
         true,
         0},
        {"continue writes back the fields and the row's name",
         [](engine::Settings& s) {
             // Slot 3 is a saved campaign. Continuing keeps its "save" mark at 1 and writes no
             // "3mod", unlike a new campaign, which sets both keys to 0.
             Named(s, 3, 3);
             s.set_int("3save", 1);
             s.set_int("3difficulty", 9);  // out of range: shown and stored as 4
             s.set_string("3player_name", "Sigrun");
         },
         false,
         3,
         std::string("Sigrun's war"),
         1,
         {{"save_index", "3"},
          {"3save", "1"},
          {"3save_name", "Sigrun's war"},
          {"3difficulty", "4"},
          {"3player_name", "Sigrun"},
          {"3mod", std::nullopt}},
         true,
         0},
        {"continue on an empty slot is refused",
         [](engine::Settings&) {},
         false,
         5,
         std::nullopt,
         1,
         {{"save_index", std::nullopt}, {"5save_name", std::nullopt}, {"LoadLevel", std::nullopt}},
         false,
         0},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuContentWorld m([&](engine::Engine& e) { c.before(e.settings()); });
        // A new campaign passes through the mode page first, while Continue goes straight to the
        // slots. Both reach the same window, and `new_game` on the slot screen is what sets them
        // apart.
        if (c.new_game) {
            m.Press("MainPanel/NewGame");
            ASSERT_EQ(m.menu->window_num, W::mods);
            m.Press("Mods/Play");
        } else {
            m.Press("MainPanel/ContinueGame");
        }
        ASSERT_EQ(m.menu->window_num, W::save_slot);
        auto* slots = m.Get<sc_menu_save_slots>("SaveSlots");
        ASSERT_EQ(slots->new_game, c.new_game);
        auto* list = m.Get<gui_list>("SaveSlots/Slots");
        ASSERT_EQ(list->names.size(), 10u);
        EXPECT_EQ(list->select_num, c.preselected);
        if (c.select) {
            // A tap on a row is imitated by its number together with the `selected` flag. The step
            // lets the screen react before the name is edited, so that the edit goes to the new
            // row.
            list->select_num = *c.select;
            list->selected = true;
            m.Step();
        }
        if (c.rename) {
            m.Get<gui_mobile_label>("SaveSlots/SlotName")->text = *c.rename;
            // The step carries the edited text over to the selected row of the list, which the
            // next check reads.
            m.Step();
            EXPECT_EQ(list->names[static_cast<std::size_t>(list->select_num)], *c.rename);
        }
        for (int i = 0; i < c.plays; ++i) {
            m.Press("SaveSlots/Play");
        }
        engine::Settings& s = m.settings();
        // An expected absence goes through has_key, since Read cannot report a missing key.
        for (const auto& [key, value] : c.keys) {
            if (value) {
                EXPECT_EQ(Read(s, key), *value) << key;
            } else {
                EXPECT_FALSE(s.has_key(key)) << key;
            }
        }
        // A refused or merely warned Play must leave the menu scene in place, so the scene name
        // tells whether the game was really started.
        EXPECT_EQ(m.e.scene_name(), c.loads ? "Loading" : "MenuNew");
    }
}

TEST(SaveSlots, RefusalsAndWarningsSpeakOnTheInformationLine) {
    MenuContentWorld m([](engine::Engine& e) {
        Named(e.settings(), 0, 9);
        e.settings().set_int("0save", 1);
    });
    m.Press("MainPanel/NewGame");
    m.Press("Mods/Play");
    auto* info = m.Get<gui_label>("SaveSlots/Info");
    EXPECT_EQ(
        info->text,
        "If after pressing the button <New game> nothing happens, allow memory access in the app settings.")
        << "every slot is named: slot 0 is preselected and the hint stays";
    m.Press("SaveSlots/Play");
    EXPECT_EQ(info->text,
              "This slot is busy. If you continue, all saves recorded on this slot will be lost.");
    EXPECT_EQ(m.e.scene_name(), "MenuNew");
    // The parameters belong to a saved campaign. The same object is shown again further down, once
    // the screen is reached through Continue.
    EXPECT_FALSE(m.Find("SaveSlots/Params")->active_self()) << "no parameters for a new campaign";

    // Two steps back are needed, because the slot screen was opened from the mode page and not
    // from the main panel.
    m.Press("SaveSlots/Back");
    m.Press("Mods/Back");
    m.Press("MainPanel/ContinueGame");
    EXPECT_TRUE(m.Find("SaveSlots/Params")->active_self());
    EXPECT_FALSE(info->enabled()) << "continue mode hides the line";
    EXPECT_EQ(m.Get<gui_slider>("SaveSlots/Params/Difficulty")->text, "Difficulty - Middle");

    // Only a listed row is ever played.
    m.Get<gui_list>("SaveSlots/Slots")->select_num = 12;
    // The list has rows 0 to 9, so 12 names no slot. The press must neither store "save_index" nor
    // change the scene.
    m.Press("SaveSlots/Play");
    EXPECT_FALSE(m.settings().has_key("save_index"));
    EXPECT_EQ(m.e.scene_name(), "MenuNew");
}

TEST(SaveSlots, AnotherLanguagesDefaultTextIsStoredAsAName) {
    MenuContentWorld m;
    auto* lang = m.menu->language.get();
    // A slot's default text is the language's own word followed by " - " and the slot number. The
    // English one for slot 1 is checked against the list below, which shows that the text is
    // composed the same way here.
    const std::string german_default = lang->menu_button.language[8].text[8] + " - 0";
    const std::string english_default = lang->menu_button.language[0].text[8] + " - 1";
    m.Press("MainPanel/NewGame");
    m.Press("Mods/Play");
    auto* list = m.Get<gui_list>("SaveSlots/Slots");
    EXPECT_EQ(list->names[1], english_default);
    m.Get<gui_mobile_label>("SaveSlots/SlotName")->text = german_default;
    // The current language is English, so the German default differs from the text the slot would
    // show by itself and counts as a typed name. No step lies between the edit and Play, so the
    // press has to pick up the text.
    m.Press("SaveSlots/Play");
    EXPECT_EQ(m.settings().get_string("0save_name"), german_default);
}

TEST(SaveSlots, TheSingleSaveCampaignNamesSlotZeroOnlyWhileItHasNoName) {
    for (bool named : {false, true}) {
        SCOPED_TRACE(named);
        MenuContentWorld m([&](engine::Engine& e) {
            // These keys have no slot number: a campaign saved under them belongs to slot 0, which
            // takes the player's name as its own if it has none.
            e.settings().set_int("save", 1);
            e.settings().set_string("player_name", "Ragnar");
            if (named) {
                e.settings().set_string("0save_name", "Old saga");
            }
        });
        m.Press("MainPanel/ContinueGame");
        // The name is looked for twice, in the store and in the visible row, since the row must
        // not fall back to the default text.
        EXPECT_EQ(m.settings().get_string("0save_name"), named ? "Old saga" : "Ragnar");
        EXPECT_EQ(m.Get<gui_list>("SaveSlots/Slots")->names[0], named ? "Old saga" : "Ragnar");
    }
}

// ---- confirmations ----------------------------------------------------------------------

TEST(MenuQuestions, YesAndNoDoWhatEachQuestionAsks) {
    // One question window and the result of its Yes. `old_save` is put under the "save" key
    // beforehand.
    struct Case {
        int window;
        std::optional<int> old_save;
        bool resets;
        bool loads;
        bool quits;
    };
    // Question 2 depends on the store: with "save" at 1 it loads the campaign as it is, while at 0
    // it resets like question 1 and then loads. Question 7 quits and touches neither the store nor
    // the scene.
    const Case cases[] = {
        {1, 1, true, true, false},
        {2, 1, false, true, false},
        {2, 0, true, true, false},
        {7, 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        MenuContentWorld m([&](engine::Engine& e) {
            e.settings().set_string("player_name", "Ragnar");
            if (c.old_save) {
                e.settings().set_int("save", *c.old_save);
            }
        });
        m.menu->ActivateWindow(c.window, 0, true);
        const std::string name = c.window == 1   ? "QuestionNew"
                                 : c.window == 2 ? "QuestionContinue"
                                                 : "QuestionExit";
        m.Step();
        EXPECT_EQ(m.Caption(name + "/Yes"), "Yes");
        EXPECT_FALSE(m.Get<gui_label>(name + "/Question")->text.empty());
        m.Press(name + "/Yes");
        // The name "Ragnar" was stored beforehand, so finding the default "Player" here means that
        // a reset took place.
        EXPECT_EQ(m.settings().get_string("player_name"), c.resets ? "Player" : "Ragnar");
        EXPECT_EQ(m.e.scene_name(), c.loads ? "Loading" : "MenuNew");
        EXPECT_EQ(m.e.quit_requested(), c.quits);
        if (c.resets) {
            EXPECT_EQ(m.settings().get_int("save"), 0);
            EXPECT_EQ(m.settings().get_string("clan_name"), "Player State");
        }
    }
    // The second half uses a fresh world, because one that has loaded or quit could not show that
    // No leaves everything as it was.
    MenuContentWorld m;
    m.Press("MainPanel/Exit");
    m.Step();
    EXPECT_EQ(m.Get<gui_label>("QuestionExit/Question")->text, "Do you want to exit the game?");
    m.Press("QuestionExit/No");
    EXPECT_EQ(m.menu->window_num, W::menu);
    EXPECT_FALSE(m.e.quit_requested());
}

// ---- options --------------------------------------------------------------------------

TEST(MenuOptions, LoadShowsTheKeysBackSavesThemAndDefaultLeavesAimAndSiegeAlone) {
    MenuContentWorld m([](engine::Engine& e) {
        e.settings().set_int("graphics", 4);
        e.settings().set_int("aim", 0);
        e.settings().set_int("catapults_active", 0);
        e.settings().set_int("fps", 1);
    });
    m.Press("MainPanel/Options");
    ASSERT_EQ(m.menu->window_num, W::options);
    m.Step();
    auto* graphics = m.Get<gui_slider>("Options/Graphics");
    // The slider counts from 1 and the presets from 0, so the stored preset 4 stands at 5. The
    // same shift turns 3 into the stored 2 at the end of the test.
    EXPECT_EQ(graphics->value, 5);
    EXPECT_EQ(m.Get<gui_box>("Options/GraphicsCaption")->text, "Graphics - Average");
    EXPECT_TRUE(m.Get<gui_tumbler>("Options/Manual/Fps")->pressed);
    EXPECT_EQ(m.Get<gui_tumbler>("Options/Manual/Horses")->text, "Horses");

    auto* volume = m.Get<gui_slider>("Options/Manual/Volume");
    volume->value = 80;
    m.Get<gui_slider>("Options/Manual/Music")->value = 20;
    m.Step();
    EXPECT_FLOAT_EQ(m.e.service<engine::Audio>().master_volume(), 0.8f)
        << "the sound follows the slider at once";
    EXPECT_FLOAT_EQ(m.e.find_any("MainMenu")->get_component<engine::AudioSource>()->volume, 0.2f);
    EXPECT_EQ(m.settings().get_int("volume"), 50) << "the key waits for Back";

    // Default puts the sliders back, with 10 standing for preset 9, and writes the "fps" key
    // without waiting for Back. Aim and catapults were stored as 0, unlike the 1 of a first start,
    // so a reset of them would be noticed.
    m.Press("Options/Default");
    EXPECT_EQ(volume->value, 50);
    EXPECT_EQ(graphics->value, 10);
    EXPECT_EQ(m.settings().get_int("fps"), 0);
    EXPECT_EQ(m.settings().get_int("aim"), 0);
    EXPECT_EQ(m.settings().get_int("catapults_active"), 0);

    // New values after Default make sure that Back saves what the sliders show at that moment, not
    // the values loaded or reset earlier.
    volume->value = 70;
    graphics->value = 3;
    m.Press("Options/Back");
    EXPECT_EQ(m.menu->window_num, W::menu);
    EXPECT_EQ(m.settings().get_int("volume"), 70);
    EXPECT_EQ(m.settings().get_int("graphics"), 2);
}

TEST(MenuOptions, TheAutomaticAdjustmentFollowsTheFrameRateToItsStop) {
    using Stop = sc_menu_options::AutoStop;
    struct Case {
        const char* name;
        int start;                      // slider value
        std::function<float(int)> fps;  // the device's frame rate at a slider value
        int frames;
        std::vector<int> path;  // the slider's values, in order
        Stop stop;
    };
    // The second and fourth cases both run at 40 frames per second. Without an earlier step down
    // that rate lets the slider climb, while after one it settles. In the first case the last step
    // of two would lead from 11 to 13 and is cut to 12, which ends the run.
    const Case cases[] = {
        {"steady 60: two up every 51 frames until past the top",
         1,
         [](int) { return 60.0f; },
         2000,
         {1, 3, 5, 7, 9, 11, 12},
         Stop::bound},
        {"steady 40 without a step down: one up every 201 frames",
         1,
         [](int) { return 40.0f; },
         700,
         {1, 2, 3, 4},
         Stop::none},
        {"50 at 5, 30 at 6: back to 5 after 201 frames of to and fro",
         5,
         [](int v) { return v <= 5 ? 50.0f : 30.0f; },
         3000,
         {5, 6, 5, 6, 5, 6, 5},
         Stop::oscillation},
        {"a step down, then the middle band settles it",
         6,
         [](int v) { return v >= 6 ? 30.0f : 40.0f; },
         3000,
         {6, 5},
         Stop::settled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuContentWorld m;
        auto* options = m.Get<sc_menu_options>("Options");
        auto* slider = m.Get<gui_slider>("Options/Graphics");
        slider->value = c.start;
        options->SetAutoSetGraph(true);
        EXPECT_TRUE(m.Find("Options/Auto")->active_self());
        std::vector<int> path = {slider->value};
        // AutoStep is called directly with a frame time made from the slider's present value, so
        // the imitated device reacts to each change. At 50 frames per second the time is 0.02 s.
        // The frame limit ends a run that finds no stop, as in the second case, where 700 frames
        // allow three steps of 201.
        for (int i = 0; i < c.frames && options->auto_set_graphics; ++i) {
            options->AutoStep(1.0f / c.fps(slider->value));
            // Only changes are recorded, so the path does not depend on how many frames a value
            // lasted.
            if (slider->value != path.back()) {
                path.push_back(slider->value);
            }
        }
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(options->auto_stop, c.stop);
        EXPECT_EQ(options->auto_set_graphics, c.stop == Stop::none);
        // The manual controls are hidden while the adjustment runs and come back with any stop.
        EXPECT_EQ(m.Find("Options/Manual")->active_self(), c.stop != Stop::none);
        EXPECT_EQ(m.settings().get_int("graphics"), slider->value - 1) << "the preset shown is applied";
    }
}

TEST(MenuOptions, TheAutomaticAdjustmentStartsOnlyOncePerInstallationAndItsButtonCancelsIt) {
    MenuContentWorld m;
    m.Press("MainPanel/Options");
    m.Step();
    auto* options = m.Get<sc_menu_options>("Options");
    EXPECT_EQ(m.Caption("Options/AutoGraphics"), "Automatically adjust graphics");
    // The same button starts and cancels. Its caption is read after a step, since it changes with
    // the next frame of the page.
    m.Press("Options/AutoGraphics");
    EXPECT_TRUE(options->auto_set_graphics);
    m.Step();
    EXPECT_EQ(m.Caption("Options/AutoGraphics"), "Cancel graphics setting");
    m.Press("Options/AutoGraphics");
    EXPECT_FALSE(options->auto_set_graphics);
    EXPECT_EQ(options->auto_stop, sc_menu_options::AutoStop::cancelled);

    // The run started by the button has not used up the single automatic start, so this call still
    // works.
    options->AutoSetGraph();
    EXPECT_TRUE(options->auto_set_graphics);
    // The run has to be switched off first. Otherwise the flag would still be true from the
    // earlier call, and the refusal of the second one could not be seen.
    options->SetAutoSetGraph(false);
    options->AutoSetGraph();
    EXPECT_FALSE(options->auto_set_graphics);
    EXPECT_EQ(m.settings().get_int("auto_set_graph"), 1);
}

}  // namespace
