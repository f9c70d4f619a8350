// The menu's window table: switching with and without history, Back, windows
// made from templates, bad indices, the armour preview switch and the lobby's
// connection attempts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/windows/gwn_language_elements.h"
#include "engine/canvas.h"
#include "engine/net.h"
#include "engine/platform_services.h"
#include "engine/render.h"
#include "menu/menu_world.h"
#include "widgets/gui_label.h"
#include "widgets/gwnui_language_elements.h"
#include "widgets/sc_window.h"

namespace {

using W = sc_main_menu::EnumMenuWindow;

// One move of a walk and what must hold after it: the first two fields go into ActivateWindow, the
// last two are compared with the menu's state.
struct Step {
    int window;  // -1: Back
    bool history;
    W shown;
    // The whole list, oldest entry first, so a step catches a wrong removal as well as a wrong
    // addition.
    std::vector<int> history_after;
};

// Plays the steps on one menu without resetting it, so each step starts from the window and
// history the one before left. The checks don't stop the walk; after a first failure, later ones
// may only be its consequence.
void Walk(MenuWorld& m, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        m.menu->ActivateWindow(s.window, 0, s.history);
        EXPECT_EQ(m.menu->window_num, s.shown);
        EXPECT_EQ(m.menu->windows_history, s.history_after);
        // Exactly the window shown is active.
        for (const auto& [name, index] :
             std::vector<std::pair<std::string, W>>{{"Menu", W::menu},
                                                    {"LanguageWindow", W::language},
                                                    {"Options", W::options},
                                                    {"Shop", W::shop},
                                                    {"Preview", W::armor_preview}}) {
            // A window that stayed up from an earlier step fails here even when window_num is
            // right. Windows outside these five are not looked at.
            EXPECT_EQ(m.Shown(name), index == s.shown) << name;
        }
    }
}

// Back drops the last entry and shows the one that is then last, or the menu when none is left:
// from {4, 3, 3} it leaves {4, 3} and shows 3 again, then {4} and shows 4.
TEST(MenuWindows, BackFromEachWindowReturnsToTheMenuWithAnEmptyHistory) {
    MenuWorld m;
    Walk(m, {
                {4, true, W::options, {4}},
                {-1, true, W::menu, {}},
                {3, true, W::language, {3}},
                {-1, true, W::menu, {}},
                {-1, true, W::menu, {}},  // Back with nothing to go back to
                {4, true, W::options, {4}},
                {3, true, W::language, {4, 3}},
                {3, true, W::language, {4, 3, 3}},  // the same window twice is listed twice
                {-1, true, W::language, {4, 3}},
                {-1, true, W::options, {4}},
                {0, true, W::menu, {4}},  // the menu itself is never listed
            });
}

TEST(MenuWindows, TheShopOpensWithoutHistoryAndThePreviewReturnsToIt) {
    MenuWorld m;
    Walk(m, {{16, false, W::shop, {}}});
    // The history is empty before, during and after the preview, so closing it can't find the shop
    // by way of windows_history.
    m.menu->OpenArmorPreview(968);
    EXPECT_EQ(m.menu->window_num, W::armor_preview);
    EXPECT_TRUE(m.Shown("Preview"));
    EXPECT_FLOAT_EQ(m.Find("Sun")->get_component<engine::Light>()->intensity, 2.5f);
    EXPECT_FALSE(m.Find("MenuCamera")->active_self());
    EXPECT_TRUE(m.menu->windows_history.empty());
    m.menu->CloseArmorPreview();
    EXPECT_EQ(m.menu->window_num, W::shop);
    EXPECT_TRUE(m.Shown("Shop"));
    // Opening the preview changed the sun and switched the menu camera off; closing has to undo
    // both, or the shop would be shown in the preview's light and without its camera.
    EXPECT_FLOAT_EQ(m.Find("Sun")->get_component<engine::Light>()->intensity, 1.6f);
    EXPECT_TRUE(m.Find("MenuCamera")->active_self());
    EXPECT_TRUE(m.menu->windows_history.empty());
    Walk(m, {{-1, true, W::menu, {}}});
}

TEST(MenuWindows, AWindowIsActivatedWithTheMenuAsItsManager) {
    MenuWorld m;
    sc_window* preview = m.menu->ActivateWindow(19, 0, false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parent_windows.get(), m.menu);
    EXPECT_EQ(preview->script_info.get(), nullptr);
    EXPECT_EQ(preview->script_info_simple.get(), m.Profile());
    // A null result therefore doesn't mean the window was refused: the same call shows the options
    // in the walk above. Callers have to look at window_num to tell the two apart.
    EXPECT_EQ(m.menu->ActivateWindow(4, 0, true), nullptr) << "the options object carries no sc_window";
}

TEST(MenuWindows, WindowTextsAreLocalisedAfterTheScreensAndBeforeTheCanvasTexts) {
    MenuWorld m;
    // One language with one string. The entries below set only a target and a language type, so
    // their default indices must lead to this string.
    m.menu->language->game_menu.language = {ClassString{{"Continue"}}};
    engine::GameObject* lobby = m.Find("MainMenu/Canvas/Lobby");
    engine::GameObject* preview = m.Find("MainMenu/Canvas/Preview");
    ASSERT_TRUE(lobby && preview);
    gui_label& label = m.world->create_object("Caption").add_component<gui_label>();
    engine::Text& text = m.world->create_object("CanvasCaption").add_component<engine::Text>();
    ClassGuiLabel entry;
    entry.label = engine::handle_of(&label);
    entry.language_type = EnumLanguageType::game_menu;
    ClassGWNUILangElement canvas_entry;
    canvas_entry.text = engine::handle_of(&text);
    canvas_entry.language_type = EnumLanguageType::game_menu;
    // Both windows get the same two families of texts, so any difference between the two
    // activations comes from the windows themselves.
    for (engine::GameObject* w : {lobby, preview}) {
        w->add_component<gwn_language_elements>().label = {entry};
        w->add_component<gwnui_language_elements>().element = {canvas_entry};
    }

    m.menu->ActivateWindow(static_cast<int>(W::online), 0, true);
    EXPECT_EQ(label.text, "Continue") << "with the menu's language";
    EXPECT_EQ(text.text, "") << "the first family that answers is the only one asked";

    // The lobby has already filled the caption; without clearing it, the next check couldn't tell
    // an untouched label from one written again.
    label.text.clear();
    m.menu->ActivateWindow(19, 0, false);
    EXPECT_EQ(label.text, "") << "a window of its own comes first";
}

TEST(MenuWindows, AWindowMadeFromItsTemplateFillsTheCanvasAndIsKept) {
    MenuWorld m;
    sc_window* made = m.menu->ActivateWindow(5, 0, true);
    ASSERT_NE(made, nullptr);
    engine::GameObject& w = made->object();
    EXPECT_EQ(w.parent(), m.Find("MainMenu/Canvas"));
    EXPECT_TRUE(w.active_self());
    auto* rt = w.get_component<engine::RectTransform>();
    // Anchors from 0 to 1 with zero offsets make the rectangle equal to its parent's, whatever
    // size the canvas has.
    EXPECT_EQ(rt->anchor_min, engine::Vec2(0, 0));
    EXPECT_EQ(rt->anchor_max, engine::Vec2(1, 1));
    EXPECT_EQ(rt->offset_min(), engine::Vec2(0, 0));
    EXPECT_EQ(rt->offset_max(), engine::Vec2(0, 0));
    EXPECT_EQ(m.menu->window_num, W::whats_new);
    // Back only switches the made object off. The pointer stays valid, which the comparison below
    // relies on.
    m.menu->Back();
    EXPECT_FALSE(w.active_self());
    EXPECT_EQ(m.menu->ActivateWindow(5, 0, true), made) << "created once, shown again";
}

TEST(MenuWindows, ABadIndexOrAWindowWithNothingToShowKeepsTheShownWindow) {
    MenuWorld m;
    m.menu->ActivateWindow(4, 0, true);
    for (int bad : {20, 99, -2, 1, 6}) {  // 1: no object, no template; 6: its template is missing
        SCOPED_TRACE(bad);
        // Function 1 would set multiplayer, as the function test below shows, so the flag staying
        // false proves that the index is checked before the function has any effect. Each pass
        // leaves the state as it found it, so the next can start from the options too.
        EXPECT_EQ(m.menu->ActivateWindow(bad, 1, true), nullptr);
        EXPECT_EQ(m.menu->window_num, W::options);
        EXPECT_TRUE(m.Shown("Options"));
        EXPECT_EQ(m.menu->windows_history, std::vector<int>{4});
        EXPECT_FALSE(m.menu->multiplayer) << "no function runs";
    }
    m.menu->OpenWindow(3);
    EXPECT_EQ(m.menu->window_num, W::language);
}

TEST(MenuWindows, FunctionsChooseOnlineOrSinglePlay) {
    MenuWorld m;
    m.menu->ActivateWindow(3, 1, true);
    EXPECT_TRUE(m.menu->multiplayer);
    // The function argument works along with Back as well, not just when a window is opened by its
    // number.
    m.menu->ActivateWindow(-1, 2, true);
    EXPECT_FALSE(m.menu->multiplayer);
}

TEST(MenuWindows, AfterActivateWindowSwapsTheOldWindowForTheNew) {
    MenuWorld m;
    m.menu->ActivateWindow(4, 0, true);
    // Activating the options had already hidden the menu, so both windows are up now and
    // AfterActivateWindow has to pick the one that matches window_num.
    m.Find("MainMenu/Canvas/Menu")->set_active(true);  // left up by a slide-out animation
    m.menu->AfterActivateWindow();
    EXPECT_FALSE(m.Shown("Menu"));
    EXPECT_TRUE(m.Shown("Options"));
}

// ---- the lobby's connection attempts --------------------------------------------------

class QuietTransport : public engine::ClientTransport {
public:
    void send(std::span<const std::uint8_t>, engine::Delivery) override {}
    // Reports no event at all, neither a connection nor a failure, so a client using this
    // transport stays in its connecting state until it is disconnected.
    void poll(std::vector<engine::TransportEvent>&, int) override {}
};

struct Attempts {
    int count = 0;
    bool quiet = false;  // the attempt keeps connecting instead of failing at once
};

// The factory holds its own share of the counters because the net client keeps it after this
// function has returned. It reads quiet on each call, so a test can change the outcome between
// attempts.
void CountAttempts(MenuWorld& m, const std::shared_ptr<Attempts>& a) {
    m.world->service<engine::NetClient>().set_transport_factory(
        [a]() -> std::unique_ptr<engine::ClientTransport> {
            // Counted before the outcome is chosen, so attempts that get no transport, and
            // therefore fail at once, are included.
            ++a->count;
            return a->quiet ? std::make_unique<QuietTransport>() : nullptr;
        });
}

TEST(MenuConnection, NoAttemptWithoutReachabilityAndAtMostOneASecond) {
    MenuWorld m;
    auto attempts = std::make_shared<Attempts>();
    CountAttempts(m, attempts);
    m.menu->ActivateWindow(12, 0, true);
    m.world.step(210, 1.0f / 60);  // 3.5 s in the lobby, no network
    EXPECT_EQ(attempts->count, 0);

    m.world->service<engine::Platform>().set_network_reachability(engine::NetworkReachability::ViaLocalArea);
    m.world.step(210, 1.0f / 60);  // each attempt fails at once: one a second
    // 210 frames of 1/60 s are 3.5 s, which leaves room for three attempts a second apart;
    // retrying on each frame would give a number near 210.
    EXPECT_EQ(attempts->count, 3);

    attempts->quiet = true;
    m.world.step(210, 1.0f / 60);  // one attempt that keeps connecting: no second one
    EXPECT_EQ(attempts->count, 4);
    EXPECT_TRUE(m.world->service<engine::NetClient>().connecting());

    m.menu->ActivateWindow(-1, 2, true);  // out of the lobby: no more attempts
    // Ends the pending connection. A client still connecting holds back new attempts by itself,
    // and the unchanged count would then say nothing about having left the lobby.
    m.world->service<engine::NetClient>().disconnect();
    m.world.step(210, 1.0f / 60);
    EXPECT_EQ(attempts->count, 4);
}

// A fresh world reports no network, which is why the lobby test sees no attempt until it sets
// reachability. A carrier connection counts as reachable just as a local network does.
TEST(MenuConnection, TheDesktopDefaultIsSettableAndHeadlessStartsOffline) {
    testing_support::World w;
    auto& p = w->service<engine::Platform>();
    EXPECT_FALSE(p.network_reachable());
    p.set_network_reachability(engine::NetworkReachability::ViaCarrier);
    EXPECT_TRUE(p.network_reachable());
}

}  // namespace
