// Rewards on the campaign map and in the menu: claiming pending entries through the
// reward window and the claiming window, the reward rows, the shop pages, the armour
// preview and the two rate prompts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/gwn_shop_purchase.h"
#include "ads/sc_menu_armour_prewiew.h"
#include "ads/sc_menu_rate.h"
#include "ads/uiwn_purchases.h"
#include "ads/uiwn_rate_app.h"
#include "campaign/sc_global_input.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "engine/settings.h"
#include "save/sc_info_simple.h"
#include "shop_world.h"
#include "widgets/gui_button2.h"
#include "widgets/gui_label.h"
#include "widgets/gui_list_purchases.h"
#include "widgets/gui_new_button.h"

namespace {

// Builds small campaign and menu worlds, drives their windows by button presses and world steps,
// then compares money, inventory, pending entries, sounds and visible state. RewardWorld fills a
// catalogue in simple.p; tests copy products from it into simple.cp, the pending list that both
// claiming paths read and shorten. PreviewWorld extends that fixture with the armour preview.
// RateStage stands apart with a world of its own, and the two prompts it can hold share one stored
// setting, rate1. A window has to be opened, and usually stepped once, before its rows or stars
// are read.
constexpr int kThings = static_cast<int>(EnumInventoryType::Вещи);
constexpr int kClaimWindow = kGwnCount;  // the claiming window's entry

// The id doubles as the name, so a test can compare row captions and pending ids with the same
// string. The index passed for the products below is their position in simple.p, the number Pend
// takes.
ClassPurchashing Product(const std::string& id, int index, int money, std::vector<int> objects) {
    ClassPurchashing p;
    p.id = id;
    p.name = id;
    p.consume = true;
    p.index = index;
    p.m = money;
    p.objects = std::move(objects);
    return p;
}

}  // namespace

// Both claiming windows are wired to one sc_info_simple and one profile, so the same pending entry
// can be claimed through either and the results compared. Members are built in order: simple
// exists before the constructor body hands out handles to it.
class RewardWorld : public ShopWorld {
protected:
    sc_info_simple& simple = world->create_object("InfoSimple").add_component<sc_info_simple>();
    uiwn_purchases* rewards = nullptr;
    gwn_shop_purchase* claim = nullptr;

    RewardWorld() {
        OpenMarket(20, 1);
        // The window manager and the campaign info get the same object, so a claim and the save
        // that goes with it work on one pending list.
        windows.script_info_simple = engine::handle_of(&simple);
        info.script_info_simple = engine::handle_of(&simple);
        PutTexts(lang.menu_window, {{49, "Receive"}});
        // Four shapes of product: money alone, objects alone, both together, and a list holding
        // 999, which no catalogue object answers to. Tests address them by position, so inserting
        // a product in the middle would shift every expectation after it.
        simple.p = {Product("money", 0, 1000, {}), Product("two", 1, 0, {3, 4}), Product("both", 2, 500, {5}),
                    Product("stray", 3, 0, {6, 999})};
        simple.cp.clear();
        rewards = &TableWindow<uiwn_purchases>(world, windows, EnumGWN::menu_purchases, "Rewards");
        // Positions 2 and 3 carry readable clip names, so the order of played clips can be checked
        // as plain strings such as money, items.
        rewards->sounds = {"", "", "items", "money"};
        rewards->audio_source = engine::handle_of(&rewards->object().add_component<engine::AudioSource>());
        engine::GameObject& popup = world->create_object("Popup", &rewards->object());
        rewards->text_money_add = engine::handle_of(&world->create_object("Amount", &popup).add_component<engine::Text>());
        // The amount text sits inside this popup, and the tests look at the text's parent to learn
        // whether the popup was shown. It starts hidden so that a visible popup proves a payout.
        popup.set_active(false);
        rewards->text_no_purchases =
            engine::handle_of(&world->create_object("None", &rewards->object()).add_component<engine::Text>());
        rewards->window_use_purchase = world->create_object("Use", &rewards->object()).handle();
        // Stands in for the row prefab: the window creates one of these per pending entry, and the
        // row writes into the parts linked here. The caption is a child of the button, so hiding
        // the button hides it too. The builder takes the engine from the object it is given and
        // captures nothing from the fixture.
        world->register_template("templates/test_reward_row", [](engine::GameObject& o) {
            auto& row = o.add_component<ui_purchase_element>();
            engine::Engine& e = o.engine();
            row.text_name = engine::handle_of(&e.create_object("Name", &o).add_component<engine::Text>());
            row.image = engine::handle_of(&e.create_object("Picture", &o).add_component<engine::Image>());
            engine::GameObject& button = e.create_object("Receive", &o);
            row.button = button.handle();
            row.text_button = engine::handle_of(&e.create_object("Caption", &button).add_component<engine::Text>());
        });
        rewards->my_purchases_prefab = {"templates/test_reward_row"};
        // A page's number is its position in rewards->window. Page 0 starts visible, so choosing
        // another page has to hide it as well as show the new one.
        for (int page = 0; page < 5; ++page) {
            engine::GameObject& shown = world->create_object("Page" + std::to_string(page), &rewards->object());
            shown.set_active(page == 0);
            rewards->window.push_back(shown.handle());
        }
        // Ten places are enough for every claim in the table of cases; the full-section test
        // lowers this to 1.
        info.inventory_max[kThings] = 10;
        info.save_index = 1;
        // The claiming window's number is kGwnCount, one past the last enumerated window, so the
        // table has to grow before the entry is written below.
        windows.window.resize(kClaimWindow + 1);
        engine::GameObject& o = world->create_object("Claim");
        claim = &o.add_component<gwn_shop_purchase>();
        // Hidden from the start, so that ActivateWindow is what brings the window up, as in play.
        o.set_active(false);
        windows.window[kClaimWindow].window = o.handle();
        claim->list_purchases =
            engine::handle_of(&world->create_object("List", &o).add_component<gui_list_purchases>());
        claim->label_info = ChildWidget<gui_label>(world, *claim, "Info");
        claim->button_apply = ChildWidget<gui_button2>(world, *claim, "Apply");
        claim->button_close = ChildWidget<gui_button2>(world, *claim, "Close");
        claim->apply_window = world->create_object("Panel", &o).handle();
    }
    // Claims row `row` through the claiming window, as the player taps it and applies.
    void ClaimInList(int row) {
        // The step after activation lets the window fill its list from simple.cp; a press before
        // it would have no row to pick. The pick is made first and the confirm panel opened
        // second, and Apply then claims the picked row.
        windows.ActivateWindow(true, kClaimWindow, true);
        world.step();
        claim->list_purchases->Press(row);
        claim->OpenApplyWindow(true);
        Press(claim->button_apply.get());
    }
    // Claims row `row` through the reward window.
    void ClaimInRewards(int row) {
        OpenRewards();
        // A fatal assertion in a helper leaves the helper alone, not the calling test, so the
        // expectations that follow a claim still run and may fail too.
        ASSERT_LT(static_cast<std::size_t>(row), rewards->my_purchases.size());
        rewards->my_purchases[static_cast<std::size_t>(row)]->ButtonPressed();
        EXPECT_TRUE(rewards->window_use_purchase->active_self());
        rewards->UsePurchase();
        EXPECT_FALSE(rewards->window_use_purchase->active_self());
    }
    // Entries are copies of catalogue products. A partial payout can therefore trim a pending
    // entry while simple.p keeps the full product for later cases.
    void Pend(std::initializer_list<int> products) {
        for (int p : products) {
            simple.cp.push_back(simple.p[static_cast<std::size_t>(p)]);
        }
    }
    // Ids are returned in pending order, which lets a test tell which of two equal entries was
    // taken.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const ClassPurchashing& p : simple.cp) {
            ids.push_back(p.id);
        }
        return ids;
    }
    // Keeps one-shot events and drops other kinds, in the order they were played. Callers clear
    // the events first, or clips from an earlier case would be counted.
    std::vector<std::string> OneShots() {
        std::vector<std::string> clips;
        for (const engine::SoundEvent& e : world->service<engine::Audio>().events()) {
            if (e.kind == engine::SoundEvent::Kind::OneShot) {
                clips.push_back(e.clip);
            }
        }
        return clips;
    }
    // OpenWindow builds the rows from what is pending at that moment, so entries have to be added
    // with Pend before this call or the page opened again.
    void OpenRewards() {
        windows.ActivateWindow(true, Gwn(EnumGWN::menu_purchases), true);
        rewards->OpenWindow(uiwn_purchases::kRewardPage);
        world.step();
    }
    // Counts how often one catalogue object lies in the things section; the comparison adds 1 for
    // a match and 0 otherwise.
    int Count(int object) {
        int n = 0;
        for (const ClassInventoryItem& i : Bag(kThings)) {
            n += i.index == object;
        }
        return n;
    }
};

// One table runs through both windows, so the two paths must agree on money, objects and the
// entries left. Where nothing is left, the same product is then used again to prove that a payout
// needs a pending entry and not just a selection.
TEST_F(RewardWorld, BothWindowsPayAnEntryOnceAndKeepTheOtherCopy) {
    struct Case {
        const char* name;
        std::vector<int> pending;
        int claim;  // row
        int money;
        std::vector<int> items;
        std::vector<std::string> left, sounds;
    };
    // The two-copies case pends two, money, two and claims row 2. The expected rest is money, two:
    // the first entry with the matching id goes, not the one at the tapped position. The last case
    // gets object 6 while 999 yields nothing and does not hold the entry back.
    const Case cases[] = {
        {"money", {0}, 0, 1000, {}, {}, {"money"}},
        {"two objects", {1}, 0, 0, {3, 4}, {}, {"items"}},
        {"money and an object", {2}, 0, 500, {5}, {}, {"money", "items"}},
        {"two copies", {1, 0, 1}, 2, 0, {3, 4}, {"money", "two"}, {"items"}},
        {"an object the catalogue lacks", {3}, 0, 0, {6}, {}, {"items"}},
    };
    for (bool in_list : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (in_list ? " in the claiming window" : " in the reward window"));
            simple.cp.clear();
            for (int p : c.pending) {
                Pend({p});
            }
            // The fixture lives through all cases, so bag, money, sound events and the popup are
            // put back here. A popup left open by a money case would otherwise fail the next case
            // that pays objects alone.
            Bag(kThings).clear();
            SetMoney(100);
            world->service<engine::Audio>().clear_events();
            rewards->text_money_add->object().parent()->set_active(false);
            // This counter is not reset between cases, so the check below uses the difference from
            // here.
            const int coins = game.money_label.sounds;
            if (in_list) {
                ClaimInList(c.claim);
            } else {
                ClaimInRewards(c.claim);
            }
            EXPECT_EQ(info.money, 100 + c.money);
            // The size check together with the count of one per expected object rules out both
            // missing and surplus items.
            EXPECT_EQ(static_cast<int>(Bag(kThings).size()), static_cast<int>(c.items.size()));
            for (int o : c.items) {
                EXPECT_EQ(Count(o), 1);
            }
            EXPECT_EQ(Ids(), c.left);
            if (in_list) {
                // The coin and the map's money display; the window closes.
                EXPECT_EQ(game.money_label.sounds - coins, c.money > 0 ? 1 : 0);
                EXPECT_NE(windows.window_num, kClaimWindow);
            } else {
                EXPECT_EQ(OneShots(), c.sounds);
                EXPECT_EQ(rewards->my_purchases.size(), c.left.size());
                EXPECT_EQ(rewards->text_money_add->object().parent()->active_self(), c.money > 0);
                if (c.money > 0) {
                    EXPECT_EQ(rewards->text_money_add->text, "+" + std::to_string(c.money));
                }
            }
            // The same pick again finds nothing left to pay once its last copy is gone.
            if (c.left.empty()) {
                // Puts the selection back by hand, past the rows, as if the claimed entry were
                // still picked. UsePurchase has to look for it in simple.cp, find none, and leave
                // money and bag as they were. This holds after a claim in either window.
                rewards->current_purchase = simple.p[static_cast<std::size_t>(c.pending[0])];
                rewards->current_set = true;
                rewards->UsePurchase();
                EXPECT_EQ(info.money, 100 + c.money);
                EXPECT_EQ(static_cast<int>(Bag(kThings).size()), static_cast<int>(c.items.size()));
            }
        }
    }
}

// A claim may be paid in part. What was delivered is struck from the entry and the rest stays
// pending at its place, so a later claim cannot pay the same part twice.
TEST_F(RewardWorld, AFullThingsSectionKeepsWhatDidNotFitPending) {
    Pend({2, 1});
    info.inventory_max[kThings] = 1;
    OpenRewards();
    rewards->my_purchases[1]->ButtonPressed();  // objects 3 and 4: only 3 fits
    rewards->UsePurchase();
    EXPECT_EQ(Count(3), 1);
    ASSERT_EQ(simple.cp.size(), 2u);
    EXPECT_EQ(simple.cp[1].id, "two");
    EXPECT_EQ(simple.cp[1].objects, std::vector<int>{4});
    EXPECT_EQ(simple.cp[1].m, 0);
    // Money paid, the object left waiting.
    SetMoney(0);
    // The bag still holds object 3 and is full, so from this entry of 500 money and object 5 just
    // the money can go through. Its m drops to 0 while object 5 stays listed.
    OpenRewards();
    rewards->my_purchases[0]->ButtonPressed();
    rewards->UsePurchase();
    EXPECT_EQ(info.money, 500);
    EXPECT_EQ(simple.cp[0].m, 0);
    EXPECT_EQ(simple.cp[0].objects, std::vector<int>{5});
}

// A claim counts only if the campaign slot can be written. If that fails, the whole claim is
// undone: money, bag and pending entry are as before, in memory and in the stored profile.
TEST_F(RewardWorld, ASlotThatCannotBeSavedLeavesTheEntryTheProfileAndTheCampaign) {
    Pend({2});
    // The profile has to hold the entry before the claim, so that the reload at the end can show
    // the failed claim did not remove it there.
    ASSERT_TRUE(simple.SaveProfile());
    SetMoney(100);
    info.load = true;  // a slot being read cannot be written
    OpenRewards();
    rewards->my_purchases[0]->ButtonPressed();
    rewards->UsePurchase();
    EXPECT_EQ(Ids(), std::vector<std::string>{"both"});
    EXPECT_EQ(info.money, 100);
    EXPECT_TRUE(Bag(kThings).empty());
    // Emptying the list first means the id found afterwards can only have come from the stored
    // profile.
    simple.cp.clear();
    simple.LoadProfile();
    EXPECT_EQ(Ids(), std::vector<std::string>{"both"});
}

// Starts with nothing pending, when the page shows its empty notice, then adds entries and opens
// the page again to rebuild the rows.
TEST_F(RewardWorld, RowsShowTheirEntriesAndReceiveOnlyOnTheMap) {
    OpenRewards();
    EXPECT_TRUE(rewards->text_no_purchases->enabled());
    Pend({0, 1});
    rewards->OpenWindow(uiwn_purchases::kRewardPage);
    ASSERT_EQ(rewards->my_purchases.size(), 2u);
    EXPECT_FALSE(rewards->text_no_purchases->enabled());
    ui_purchase_element& row = *rewards->my_purchases[1];
    EXPECT_EQ(row.text_name->text, "two");
    EXPECT_EQ(row.text_button->text, "Receive");
    // The row keeps its position in the pending list, counted from 0, so the second entry has
    // index 1.
    EXPECT_EQ(row.index, 1);
    EXPECT_TRUE(row.button->active_self());
    // Opened by another manager (the menu's), nothing can be received.
    rewards->script_global_windows = {};
    rewards->OpenWindow(uiwn_purchases::kRewardPage);
    EXPECT_FALSE(rewards->my_purchases[0]->button->active_self());
}

// Both buttons lead to one window and differ in the page they select, so the window number and the
// visibility of all five pages are checked.
TEST_F(RewardWorld, ThePanelsShopButtonsOpenTheirPages) {
    sc_global_input& input = world->create_object("Input").add_component<sc_global_input>();
    windows.global_input = engine::handle_of(&input);
    // The money page comes first on purpose of the check: page 0 is visible from the start, so
    // going to 1 and back to 0 makes both calls switch pages.
    for (auto [open, page] : {std::pair{&sc_global_input::OpenShopMoney, 1}, {&sc_global_input::OpenShopMain, 0}}) {
        (input.*open)();
        EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu_purchases));
        EXPECT_EQ(rewards->select_window, page);
        for (int p = 0; p < 5; ++p) {
            EXPECT_EQ(rewards->window[static_cast<std::size_t>(p)]->active_self(), p == page) << p;
        }
    }
}

// Walks the claiming window through its three endings: Apply with a pick, Apply without one, and
// Close. The last two must leave the pending entries alone.
TEST_F(RewardWorld, TheClaimingWindowListsThePendingEntriesAndApplyGoesBack) {
    gwn_shop_purchase& claim = *this->claim;
    gui_list_purchases& list = *claim.list_purchases;
    // A product with money shows its amount; one whose money is 0 falls back to its name.
    EXPECT_EQ(list.RowText(simple.p[0]), "1000");
    EXPECT_EQ(list.RowText(simple.p[1]), "two");

    // The menu is opened first so there is a window to go back to; Apply is expected to return
    // there.
    windows.ActivateWindow(true, Gwn(EnumGWN::menu), true);
    windows.ActivateWindow(true, kClaimWindow, true);
    world.step();
    EXPECT_TRUE(claim.label_info->enabled());
    // Entries added while the window is open appear after the next step, without opening it again.
    // Pending is now both, money, both.
    Pend({2, 0, 2});
    SetMoney(0);
    world.step();
    EXPECT_FALSE(claim.label_info->enabled());
    ASSERT_EQ(list.objects.size(), 3u);
    claim.OpenApplyWindow(true);
    EXPECT_FALSE(list.enabled());
    EXPECT_TRUE(claim.apply_window->active_self());
    // Here the pick follows the opening of the panel, the reverse of ClaimInList; Apply has to
    // honour it either way. Of the two equal entries the first is removed, leaving money, both.
    list.Press(2);
    Press(claim.button_apply.get());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"money", "both"}));
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu));
    // Apply with nothing picked only closes.
    windows.ActivateWindow(true, kClaimWindow, true);
    // The pick from the previous visit must not survive reopening, or this Apply would claim an
    // entry.
    world.step();
    claim.OpenApplyWindow(true);
    Press(claim.button_apply.get());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"money", "both"}));
    EXPECT_FALSE(claim.apply_window->active_self());
    // Close keeps the window open.
    windows.ActivateWindow(true, kClaimWindow, true);
    world.step();
    claim.OpenApplyWindow(true);
    Press(claim.button_close.get());
    EXPECT_EQ(windows.window_num, kClaimWindow);
    EXPECT_TRUE(list.enabled());
}

// ---- the armour preview ----------------------------------------------------------------------

class PreviewWorld : public RewardWorld {
protected:
    sc_menu_armour_prewiew* preview = nullptr;

    PreviewWorld() {
        PutTexts(lang.object_info, {{0, "Defence"}});
        PutTexts(lang.object_name, {{0, "Helmet"}, {3, "Shield"}});
        // The preview is registered in the same window table as the reward window, so
        // OpenArmorPreview can reach it by number and closing can lead back.
        preview = &TableWindow<sc_menu_armour_prewiew>(world, windows, EnumGWN::armor_preview, "Preview");
        for (auto [field, name] : {std::pair{&preview->label_object_name, "Name"}, {&preview->label_object_price, "Price"},
                                   {&preview->label_object_info, "Info"}, {&preview->label_product_name, "Product"}}) {
            *field = ChildWidget<gui_label>(world, *preview, name);
        }
        // Types 0 and 2 get a defence line and type 3 does not, although the shield has an info
        // value of 20 as well. That value makes sure the type decides, not an empty info list.
        ClassObject helmet;
        helmet.type = 0;
        helmet.price = 115;
        helmet.info = {12.5f};
        ClassObject shield;
        shield.type = 3;
        shield.name_index = 3;
        shield.info = {20};
        ClassObject boots;
        boots.type = 2;
        boots.info = {12};
        preview->objects = {helmet, shield, boots};
    }
};

// The order matters: the shield comes between two armour pieces, so its blank line proves that the
// helmet's text is cleared and not left standing.
TEST_F(PreviewWorld, ArmourShowsItsDefenceAndAnyOtherPieceClearsIt) {
    windows.OpenArmorPreview(0);
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::armor_preview));
    EXPECT_EQ(preview->label_object_name->text, "Helmet");
    EXPECT_EQ(preview->label_object_price->text, "115");
    // The line is the caption, a hyphen and the first info value without padding zeros: 12.5 stays
    // 12.5 and 12 is not written as 12.0.
    EXPECT_EQ(preview->label_object_info->text, "Defence-12.5");
    preview->OpenPreview(1);
    EXPECT_EQ(preview->label_object_name->text, "Shield");
    EXPECT_EQ(preview->label_object_info->text, "");
    preview->OpenPreview(2);
    EXPECT_EQ(preview->label_object_info->text, "Defence-12");
    preview->OpenPreview(3);  // past the list: nothing changes
    EXPECT_EQ(preview->label_object_info->text, "Defence-12");
    // The message names the position asked for, so earlier log lines do not match, and one bad
    // call has to log it once.
    int said = 0;
    for (const std::string& line : engine::log_lines()) {
        said += line.find("no preview object 3") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

// The bracketed tag is cut out wherever it occurs while the spaces around it stay, hence the
// double space inside the expected text and the single one at its end.
TEST_F(PreviewWorld, ProductNamesLoseTheSettingTagAndAnUnknownProductIsBlank) {
    preview->script_info_simple = engine::handle_of(&simple);
    simple.p[1].name = "Helmet (Varnholt 2: Tessmark) pack (Varnholt 2: Tessmark)";
    preview->SetProduct(1);
    EXPECT_EQ(preview->label_product_name->text, "Helmet  pack ");
    preview->SetProduct(0);
    EXPECT_EQ(preview->label_product_name->text, "money");
    // Position 9 lies past the four products. The label has to go blank here, since keeping the
    // previous product's name would describe the wrong item.
    preview->SetProduct(9);
    EXPECT_EQ(preview->label_product_name->text, "");
}

TEST_F(PreviewWorld, ClosingOnTheMapReturnsToTheRewardWindow) {
    windows.ActivateWindow(true, Gwn(EnumGWN::menu_purchases), true);
    windows.OpenArmorPreview(0);
    preview->ClosePreview();
    EXPECT_EQ(windows.window_num, Gwn(EnumGWN::menu_purchases));
}

// ---- the rate prompts ----------------------------------------------------------------------

// A rate prompt on its own object, hidden until opened.
struct RateStage {
    testing_support::World world;
    uiwn_rate_app* prompt = nullptr;
    engine::GameObject* confirm = nullptr;
    int closed = 0;

    RateStage() {
        // Begins with no stored rating at all, a state the prompt tells apart from a stored 0 when
        // it is closed.
        world->settings().delete_key("rate1");
        engine::GameObject& o = world->create_object("Rate");
        // Hidden before the component is added, so a test can still write rate1 between building
        // the stage and calling Open.
        o.set_active(false);
        prompt = &o.add_component<uiwn_rate_app>();
        for (int i = 0; i < 5; ++i) {
            prompt->button_star.push_back(
                engine::handle_of(&world->create_object("Star" + std::to_string(i), &o).add_component<engine::Image>()));
        }
        confirm = &world->create_object("Confirm", &o);
        prompt->button_rate = confirm->handle();
        prompt->link_android = "https://store.example/ravenmarch";
        // The listener holds this stage's address, so a stage must not be copied or moved once
        // built.
        prompt->event_close.add_listener([this] { ++closed; });
    }
    void Open() {
        prompt->object().set_active(true);
        world.step();
    }
    // Counts stars by colour, the visible result, so it can be checked against the prompt's own
    // rate.
    int Lit() const {
        int n = 0;
        for (const auto& s : prompt->button_star) {
            n += s->color == prompt->color_star;
        }
        return n;
    }
    std::size_t Links() { return world->service<engine::Platform>().opened_urls().size(); }
    // Builds the menu's star row in the same world, so it shares settings and opened links with
    // the prompt. Unlike the prompt it is active at once; a stored rating it should show has to be
    // set before this call.
    sc_menu_rate& MenuRate() {
        engine::GameObject& o = world->create_object("MenuRate");
        sc_menu_rate& rate = o.add_component<sc_menu_rate>();
        rate.link = "https://store.example/ravenmarch";
        for (int i = 0; i < 5; ++i) {
            rate.button_star.push_back(
                engine::handle_of(&world->create_object("Star" + std::to_string(i), &o).add_component<gui_new_button>()));
        }
        return rate;
    }
};

// Values outside the five stars, such as 9 and -2, count as no rating and are not clamped to the
// nearest end. Confirm stays hidden because it appears after a tap, not because of a stored value.
TEST(RatePrompts, AStoredRatingShowsItsStarsAndNoConfirmButton) {
    for (auto [stored, lit] : {std::pair{3, 3}, {0, 0}, {9, 0}, {-2, 0}}) {
        SCOPED_TRACE(stored);
        RateStage fresh;
        fresh.world->settings().set_int("rate1", stored);
        fresh.Open();
        EXPECT_EQ(fresh.Lit(), lit);
        EXPECT_EQ(fresh.prompt->rate, lit);
        EXPECT_FALSE(fresh.confirm->active_self());
    }
}

TEST(RatePrompts, ConfirmingOpensTheStoreFromTheFourthStarAndClosesASecondLater) {
    struct Case {
        int star;
        std::size_t links;
    };
    for (const Case c : {Case{3, 0}, Case{4, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.star);
        RateStage fresh;
        fresh.Open();
        // The tap alone stores the rating and shows the confirm button; the store link waits for
        // ButtonRate.
        fresh.prompt->ButtonStar(c.star);
        EXPECT_TRUE(fresh.confirm->active_self());
        EXPECT_EQ(fresh.world->settings().get_int("rate1"), c.star);
        fresh.prompt->ButtonRate();
        EXPECT_EQ(fresh.Links(), c.links);
        EXPECT_FALSE(fresh.confirm->active_self());
        // 30 steps fall inside the wait and 70 in total fall past it, which brackets the delay
        // without tying the test to an exact frame.
        fresh.world.step(30);
        EXPECT_TRUE(fresh.prompt->object().active_self());
        fresh.world.step(40);
        EXPECT_FALSE(fresh.prompt->object().active_self());
        EXPECT_EQ(fresh.closed, 1);
        EXPECT_EQ(fresh.world->settings().get_int("rate1"), c.star);
    }
}

TEST(RatePrompts, ClosingWithoutATapStoresZeroOnlyWhenNothingWasStored) {
    RateStage r;
    r.Open();
    r.prompt->ButtonClose();
    EXPECT_TRUE(r.world->settings().has_key("rate1"));
    // The default of -1 differs from the expected 0, so a missing key could not pass for a stored
    // zero.
    EXPECT_EQ(r.world->settings().get_int("rate1", -1), 0);
    EXPECT_EQ(r.closed, 1);
    r.world->settings().set_int("rate1", 2);
    r.Open();
    r.prompt->ButtonClose();
    EXPECT_EQ(r.world->settings().get_int("rate1"), 2);
}

// This row has no confirm step: the tap stores the stars, opens the link where due and starts the
// wait before hiding. Positions count from 0 and ratings from 1, so tapping position 2 stores 3
// and opens nothing, while position 3 stores 4 and opens the store.
TEST(RatePrompts, TheMenusStarRowStoresStarsAndOpensTheStoreFromTheFourth) {
    struct Case {
        int tap;  // position
        int stored;
        std::size_t links;
    };
    for (const Case c : {Case{2, 3, 0}, Case{3, 4, 1}, Case{4, 5, 1}}) {
        SCOPED_TRACE(c.tap);
        RateStage fresh;
        sc_menu_rate& rate = fresh.MenuRate();
        engine::GameObject& o = rate.object();
        fresh.world.step();
        // The press is set by hand and picked up in the next step; the step before it lets the row
        // start up first.
        rate.button_star[static_cast<std::size_t>(c.tap)]->down_pressed = true;
        fresh.world.step();
        EXPECT_EQ(fresh.world->settings().get_int("rate1"), c.stored);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rate.button_star[static_cast<std::size_t>(i)]->selected, i < c.stored) << i;
        }
        EXPECT_EQ(fresh.Links(), c.links);
        EXPECT_TRUE(o.active_self());
        fresh.world.step(70);
        EXPECT_FALSE(o.active_self());
    }
}

TEST(RatePrompts, BothPromptsShowTheSameStoredStars) {
    RateStage r;
    // Stored before either prompt is created or opened, because both take their stars from the
    // setting when they start.
    r.world->settings().set_int("rate1", 4);
    sc_menu_rate& rate = r.MenuRate();
    r.Open();
    int selected = 0;
    for (const auto& s : rate.button_star) {
        selected += s->selected;
    }
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(r.Lit(), 4);
}

// Checks the layout of the second row by numbers, with sizes chosen so that the parts can be told
// apart.
TEST(RewardList, RowsStackWithTheirPictureShadowAndButton) {
    testing_support::World world;
    gui_list_purchases& list = world->create_object("List").add_component<gui_list_purchases>();
    list.temp_slot_size = {200, 40};
    list.temp_button_size = {80, 20};
    list.temp_slot_step = 30;  // gap plus the button
    list.temp_simple_scale = 500;
    list.image_scale = 0.5f;
    list.text_position = {0.1f, 0};
    list.shadow_offset = {3, 10};
    const gui_list_purchases::Row r = list.RowAt(1);
    // Row 1 starts one slot height plus one step down, at 70. The shadow shift is scale times
    // offset in hundredths, about 15, used on both axes. 0.01f has no exact binary value, so k is
    // computed here instead of written as 15.
    const float top = 40 + 30, k = 500 * 3 * 0.01f;
    EXPECT_EQ(r.slot, (engine::Rect{0, top, 200, 40}));
    // The slot's shadow is 60 high, the slot's 40 plus the button's 20, so it lies under both.
    EXPECT_EQ(r.slot_shadow, (engine::Rect{k, top + k, 200, 60}));
    EXPECT_EQ(r.button, (engine::Rect{0, top + 40, 80, 20}));
    EXPECT_EQ(r.picture, (engine::Rect{10, top + 10, 20, 20}));  // half the height, centred
    EXPECT_EQ(r.picture_shadow, (engine::Rect{10 + k, top + 10 + k, 20, 20}));
    EXPECT_EQ(r.text, (engine::Rect{20 + 20, top, 180, 40}));  // after the picture
}
