// What a dialogue tests and does on the campaign map: condition sets and kinds,
// payment when an answer is chosen, ransoms, hiring, allegiance and the smaller actions.
#include <gtest/gtest.h>

#include "campaign/sc_global_game.h"
#include "campaign/windows/gwn_army.h"
#include "dialogue/dialog_world.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "widgets/ui_info.h"

namespace {

// Runs single conditions and actions of the dialogue against the campaign data and checks money,
// memory slots, armies and buttons afterwards. The fixture starts with 1000 money, a lord with one
// leader and six soldiers, and six empty memory slots. OpenPlain or Open must come first, because
// conditions and actions work on the player and the current respondent. Holds and Run then feed
// one JSON record straight to the panel, while tests of payment and offers go through real buttons
// with Press. State carries over between steps of a test, so their order matters.
class DialogRules : public DialogWorld {
protected:
    sc_global_unit* lord = nullptr;

    DialogRules() {
        AddPlayer();
        lord = &Add(1, 0, {50, 0, 0}, {G(1, kLord, 1), G(1, kFoot, 6)});
        R(*lord).commander = G(1, kLord, 1);
        R(*lord).dialog.assign(6, 0);
        info.skill_info.conviction_random = 1;  // every roll draws 0
        info.characters_loaded = true;
        SetMoney(1000);
    }
    void Open(const std::string& tree) {
        Use(EnumDialog::Лорд, tree);
        windows.OpenDialog(EnumDialog::Лорд, *lord, false);
    }
    /// Opens a tree of one node showing line 1, so that tests and actions see both sides.
    void OpenPlain() { Open(R"({"element": [0], "nodes": [)" + Shows(1) + "]}"); }
    bool Holds(const std::string& json) {
        return panel->CheckConditionElement(Read<ClassDialogConditionElement>(json));
    }
    EnumDialogFunctionReturn Run(const std::string& json) {
        return panel->FunctionElement(Read<ClassDialogFunctionElement>(json));
    }
    // Fields absent from the JSON keep the record's defaults, so a condition written without
    // value_bool asks for its fact to be false.
    template <class T>
    static T Read(const std::string& json) {
        T record;
        engine::FieldReport report;
        engine::read_record(engine::Json::parse(json), record, report);
        EXPECT_TRUE(report.ok()) << json;
        return record;
    }
    // With the bound of 1 each roll draws 0 and must be beaten, so a score of 1 persuades and,
    // without help from charisma, 0 fails.
    void Persuasive(bool yes) { info.clan[0].units[0].skills.skill[21].score = yes ? 1 : 0; }
    int Memory(int slot) { return R(*lord).dialog[static_cast<std::size_t>(slot)]; }
};

TEST_F(DialogRules, SetsStopAtTheFirstDecidingTestAndEmptySetsFollowTheirType) {
    EXPECT_TRUE(panel->CheckCondition(Read<ClassDialogCondition>(kHold)));
    EXPECT_FALSE(panel->CheckCondition(Read<ClassDialogCondition>(kFail)));
    // Two answers guarded by "one of": a holding clan test, then a payment of 50.
    const std::string clan_then_pay = R"({"type": 1, "element": [{"condition": 9, "value_int": 0, "value_bool": )";
    const std::string pay = R"(}, {"condition": 21, "value_bool": true, "value_int": 50}]})";
    Open(std::string(R"({"element": [0], "nodes": [)") + Shows(1, R"("element": [1, 2])") + "," +
         Shows(2, R"("question": [{"element": [{"text": 5}]}], "condition": )" + clan_then_pay + "true" + pay) +
         "," + Shows(3, R"("question": [{"element": [{"text": 6}]}], "condition": )" + clan_then_pay + "false" + pay) +
         "]}");
    ASSERT_EQ(Labels(), (std::vector<std::string>{"L5 ", "L6 "}));
    Press(0);
    EXPECT_EQ(panel->answer, "L2 ");
    EXPECT_EQ(info.money, 1000) << "the payment after the hit is not evaluated";
    panel->BackElement();
    Press(1);
    EXPECT_EQ(panel->answer, "L3 ");
    EXPECT_EQ(info.money, 950);
}

TEST_F(DialogRules, ConditionKinds) {
    OpenPlain();
    // Chosen for the rows without a value_int: 20 exceeds the minimum of 10 and equals the retreat
    // size of 20.
    R(*lord).unit_count = 20;
    R(*lord).min_units = 10;
    info.difficulties.resize(1);
    info.difficulties[0].retreat = 20;
    struct Case {
        const char* what;
        std::string test;
        bool holds;
    };
    // value_bool says whether the fact should be true or false: 20 greater than 20 is false, so
    // that row holds when value_bool is left out. Compare values 3 and 4 and a clan outside the
    // table fail even then, so asking for false does not turn them into a success. An unknown
    // condition kind, by contrast, holds.
    const Case cases[] = {
        {"count equal", R"({"condition": 29, "unit": 1, "compare": 0, "value_int": 20, "value_bool": true})", true},
        {"count greater", R"({"condition": 29, "unit": 1, "compare": 1, "value_int": 20, "value_bool": true})", false},
        {"count not greater", R"({"condition": 29, "unit": 1, "compare": 1, "value_int": 20})", true},
        {"count less", R"({"condition": 29, "unit": 1, "compare": 2, "value_int": 21, "value_bool": true})", true},
        {"compare 3 fails", R"({"condition": 29, "unit": 1, "compare": 3, "value_int": 20})", false},
        {"compare 4 fails", R"({"condition": 29, "unit": 1, "compare": 4, "value_int": 99})", false},
        {"over the minimum", R"({"condition": 32, "unit": 1, "compare": 1, "value_bool": true})", true},
        {"at the retreat size", R"({"condition": 40, "unit": 1, "compare": 0, "value_bool": true})", true},
        {"a man, whatever value_bool", R"({"condition": 2})", true},
        {"not a woman", R"({"condition": 3, "value_bool": false})", false},
        {"no home is a false fact", R"({"condition": 12})", true},
        {"no home with true", R"({"condition": 12, "value_bool": true})", false},
        {"the lord is nobody", R"({"condition": 1, "unit": 1, "value_bool": true})", true},
        {"the lord's clan", R"({"condition": 10, "value_int": 1, "value_bool": true})", true},
        {"a clan outside the table", R"({"condition": 10, "value_int": 77})", false},
        {"not at war", R"({"condition": 15})", true},
        {"at peace", R"({"condition": 16, "value_bool": true})", true},
        {"unknown kind holds", R"({"condition": 99})", true},
        {"not a bandit", R"({"condition": 39, "unit": 1})", true},
        {"fame short of a king's", R"({"condition": 35})", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Holds(c.test), c.holds) << c.what;
    }
    // The strength ratio: 100 over the whole-number quotient of the two sides' power.
    struct Power {
        int p0, p1;
        float limit;
        bool fact;
    };
    // The fact is true when the ratio is above the limit. 200 / 100 gives 2 and a ratio of 50,
    // which is above 49 but not above 50. 999 / 100 gives 9 and so 11.1, above 11; an exact 9.99
    // would give 10.01 and fail. A quotient of 0 and a p1 of 0 both count as true, and neither may
    // be divided by.
    const Power powers[] = {
        {200, 100, 49, true},  {200, 100, 50, false}, {100, 300, 1000, true},  // weaker: always
        {500, 0, 1000, true},  {999, 100, 11, true},  {999, 100, 12, false},   // 9: 11.1
    };
    player->power = 0;
    windows.unit_0 = {engine::handle_of(player)};
    windows.unit_1 = {engine::handle_of(lord)};
    for (const Power& p : powers) {
        player->power = p.p0;
        lord->power = p.p1;
        EXPECT_EQ(Holds(R"({"condition": 18, "value_bool": true, "value_float": )" + std::to_string(p.limit) + "}"),
                  p.fact)
            << p.p0 << " " << p.p1 << " " << p.limit;
    }
}

TEST_F(DialogRules, PersuasionRollBounds) {
    OpenPlain();
    ClassGlobalUnit& me = info.clan[0].units[0];
    struct Case {
        int bound, skill, charisma;
        bool success;
    };
    // Success needs skill plus half the charisma to be greater than the draw, not equal to it:
    // against a draw of 0, a sum of 0 fails and 1 succeeds. Charisma 1 halves to 0 and charisma 2
    // to 1. Under the large bound a sum of 0 still cannot beat any draw.
    const Case cases[] = {
        {0, 0, 0, false}, {0, 1, 0, true},  // bound 0 always draws 0
        {1, 0, 1, false}, {1, 0, 2, true},  // half the charisma, rounded down
        {1000000, 0, 0, false},
    };
    for (const Case& c : cases) {
        info.skill_info.conviction_random = c.bound;
        me.skills.skill[21].score = c.skill;
        me.skills.base_skill[3].score = c.charisma;
        EXPECT_EQ(Holds(R"({"condition": 27, "value_bool": true})"), c.success) << c.bound << c.skill << c.charisma;
    }
}

TEST_F(DialogRules, PaymentIsTakenOnceWhenTheAnswerIsChosen) {
    for (int money : {150, 40}) {
        SetMoney(money);
        Open(std::string(R"({"element": [0], "nodes": [)") + Shows(1, R"("element": [1])") + "," +
             Shows(2, R"("question": [{"element": [{"text": 5}]}],
                       "condition": {"element": [{"condition": 21, "value_bool": true, "value_int": 100}]})") +
             "]}");
        // Rebuilding the buttons tests the payment condition again to decide what to offer, and
        // that test must not take money; only the Press further down does, 150 to 50.
        panel->LoadQuestion(0);
        panel->LoadAnswer(panel->CurrentElement()->answer);
        EXPECT_EQ(info.money, money) << "rebuilding the buttons pays nothing";
        if (money < 100) {
            EXPECT_TRUE(Labels().empty()) << "too little money: the answer is not offered";
            continue;
        }
        Press(0);
        EXPECT_EQ(panel->answer, "L2 ");
        EXPECT_EQ(info.money, 50);
    }
    // The test itself, chosen with too little money: fails, and no debt is booked either way.
    SetMoney(40);
    OpenPlain();
    // The button is made by hand, since the normal path does not offer an answer that cannot be
    // paid. The condition and both actions are passed by address and stay alive until after the
    // Press.
    ClassDialogCondition set = Read<ClassDialogCondition>(
        R"({"element": [{"condition": 21, "value_bool": true, "value_int": 100}]})");
    panel->button_dialog.clear();
    const ClassDialogFunctionElement none;
    const ClassDialogFunctionElement close = sc_dialog::CreateFunction(EnumDialogFunction::НетДенег, false, 0, 0);
    panel->CreateButton(0, "pay", &close, &set.element[0], &none);
    Press(0);
    EXPECT_EQ(info.money, 40);
    EXPECT_EQ(info.dept, 0);
    EXPECT_FALSE(Holds(R"({"condition": 21, "value_bool": true, "value_int": -5})")) << "a negative price";
}

TEST_F(DialogRules, RansomOffersAndDemands) {
    // Offers run from 100 to 180 percent of the player's power in steps of 20: 2500, 3000, up to
    // 4500. The demands further down are reckoned from the lord's 1000.
    player->power = 2500;
    lord->power = 1000;
    Use(EnumDialog::Лорд, R"({"element": [0], "nodes": [{"type": 6, "answer": [{"element": [{"text": 1}]}]},
                                                     {"type": 7}]})");
    windows.OpenDialog(EnumDialog::Лорд, *lord, false);
    const std::string back = "Back";
    EXPECT_EQ(Labels(), (std::vector<std::string>{C(4, "2500"), C(4, "3000"), C(4, "3500"), C(4, "4000"),
                                                  C(4, "4500"), back}));
    // A purse too small for the dearest offer: refused, nothing taken, no debt.
    Persuasive(true);
    SetMoney(4000);
    Press(4);
    EXPECT_EQ(info.money, 4000);
    EXPECT_EQ(info.dept, 0);
    EXPECT_EQ(Memory(3), 0);
    // With the money the dearest offer always reaches the roll; a success leaves only the leave button.
    SetMoney(5000);
    panel->LoadQuestion(0);
    Press(4);
    EXPECT_EQ(info.money, 500);
    EXPECT_EQ(Memory(3), 1);
    EXPECT_EQ(R(*lord).ignore_unit, 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"L54"}));
    // A failed roll: not persuaded, ready to fight, insulted.
    Persuasive(false);
    SetMoney(5000);
    // The successful offer left only the leave button, so the offers must be rebuilt before there
    // is a button 4 to press.
    panel->LoadQuestion(0);
    Press(4);
    EXPECT_EQ(info.money, 5000);
    EXPECT_EQ(Memory(1), 1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{back}));

    // Demands: position v reaches the roll when a draw of 0 .. v-1 is 0; replayed from a copy of the source.
    Persuasive(true);
    // Position 3 comes three times to give the draw more chances of either outcome; position 0
    // always reaches the roll.
    for (int v : {0, 3, 3, 3, 4}) {
        R(*lord).dialog.assign(6, 0);
        SetMoney(0);
        // The copy must be taken right before the call: it then makes the same draw as the panel
        // without using up the world's own.
        engine::Random copy = world->random();
        const bool reaches = copy.range(0, std::max(v, 1)) == 0 || v == 0;
        EXPECT_EQ(panel->FunctionElement(sc_dialog::CreateFunction(EnumDialogFunction::СобеседникПредложениеЦеныЖизни,
                                                                   false, v, 0)),
                  EnumDialogFunctionReturn::Сбросить);
        // In percent of the lord's power of 1000: position 0 asks 100 percent, or 1000; position 3
        // asks 160 percent, or 1600; position 4 asks 1800.
        const int price = (20 * v + 100) * 10;
        EXPECT_EQ(info.money, reaches ? price : 0) << v;
        EXPECT_EQ(Memory(2), reaches ? 1 : 0);
        EXPECT_EQ(Memory(1), reaches ? 0 : 1);
        EXPECT_EQ(panel->answer.rfind(reaches ? "L123" : "L122", 0), 0u) << panel->answer;
    }
    EXPECT_EQ(Run(R"({"type": 9, "value_int": 9})"), EnumDialogFunctionReturn::Нет) << "no such demand";
}

TEST_F(DialogRules, HiringAHeroChargesOnlyForOneWhoJoins) {
    info.hero_info.price = 300;
    auto groups_of = [&](int type) {
        return std::count_if(info.global_unit[0].unit.begin(), info.global_unit[0].unit.end(),
                             [&](const ClassGlobalTypeUnit& g) { return g.clan == 0 && g.type == type; });
    };
    struct Case {
        const char* what;
        int hero;  // -1 a new one
        int level;
        int money_after;
        long groups;  // of the hero in the army afterwards
    };
    int last = -1;
    // The rows run in order on one purse and one army. At 300 per level a hero of level 2 costs
    // 600: the third row goes from 1000 to 400, and the fourth cannot pay. The second row reuses
    // the hero hired in the first, raised to level 2, and is still not charged.
    const Case cases[] = {
        {"level 0 costs nothing but hires", -1, 0, 1000, 1},
        {"already in the army: not charged", 0, 2, 1000, 1},
        {"a new hero is paid", -1, 2, 400, 1},
        {"too little money", -1, 2, 400, 0},
    };
    for (const Case& c : cases) {
        const int hero = c.hero < 0 ? AddType(c.level, 1, true, 0) : last;
        ClassGlobalUnit& type = info.clan[0].units[static_cast<std::size_t>(hero)];
        type.level = c.level;
        type.type = hero;
        windows.OpenDialog(EnumDialog::Лорд, type, false);
        // The result is the same whether or not the hero joins, so only the money and the groups
        // tell the outcomes apart.
        EXPECT_EQ(Run(R"({"type": 12})"), EnumDialogFunctionReturn::Сбросить);
        EXPECT_EQ(info.money, c.money_after) << c.what;
        EXPECT_EQ(groups_of(hero), c.groups) << c.what;
        last = hero;
    }
}

TEST_F(DialogRules, AllegianceIsSwornAndRenounced) {
    OpenPlain();
    // Makes the lord ruler of clan 1, so that swearing to him moves the player's army into that
    // clan and clears its king field.
    R(*lord).king = 1;
    info.clan[1].king = lord->index;
    Run(R"({"type": 29})");
    EXPECT_EQ(info.global_unit[0].clan, 1);
    EXPECT_EQ(info.global_unit[0].king, 0);
    const int respect = info.current_mod.clan_respect[kPeace].respect;
    EXPECT_GE(respect, 5);
    EXPECT_LE(respect, 14);
    // Undoes the oath above and so depends on it having run: the army returns to clan 0 and is
    // king again.
    Run(R"({"type": 30})");
    EXPECT_EQ(info.global_unit[0].clan, 0);
    EXPECT_EQ(info.global_unit[0].king, 1);
}

TEST_F(DialogRules, SmallActions) {
    OpenPlain();
    // Kind 4: fame 10 the first time the acquaintance slot is set from 0.
    Run(R"({"type": 4, "unit": 1, "dialog_param": 0, "value_int": 1})");
    Run(R"({"type": 4, "unit": 1, "dialog_param": 0, "value_int": 2})");
    EXPECT_EQ(info.fame, 10);
    EXPECT_EQ(Memory(0), 2);
    // A list runs every action and reports that one took the dialogue over.
    ClassDialogFunction list = Read<ClassDialogFunction>(
        R"({"element": [{"type": 10}, {"type": 4, "unit": 1, "dialog_param": 1, "value_int": 7}]})");
    EXPECT_EQ(panel->Function(list, "test"), EnumDialogFunctionReturn::Сбросить);
    EXPECT_EQ(Memory(1), 7);
    // Kinds 22 and 25 do nothing.
    const std::string before = panel->answer;
    for (const char* nothing : {R"({"type": 22, "value_int": 50})", R"({"type": 25, "value_int": 50})"}) {
        EXPECT_EQ(Run(nothing), EnumDialogFunctionReturn::Нет);
    }
    EXPECT_EQ(info.fame, 10);
    EXPECT_EQ(panel->answer, before);
    // Kind 28: an army of named characters only keeps them all; one with soldiers loses some.
    R(*lord).unit = {G(1, kLord, 1)};
    Run(R"({"type": 28, "unit": 1, "value_int": 3})");
    EXPECT_EQ(R(*lord).unit.size(), 1u);
    EXPECT_EQ(R(*lord).unit[0].count, 1);
    // One lord and six soldiers make 7, and a loss of 3 leaves 4. With the lord alone, the same
    // loss changed nothing.
    R(*lord).unit = {G(1, kLord, 1), G(1, kFoot, 6)};
    Run(R"({"type": 28, "unit": 1, "value_int": 3})");
    EXPECT_EQ(R(*lord).unit_count, 4);
    // Kind 14: two equal books on sale, one is sold.
    info.objects.resize(3);
    // Book 1 points to object 2, which holds the price. Of the two equal entries one must remain,
    // so the sale may not remove every match; the purse goes from 1000 to 900 and the book into
    // inventory 4.
    info.objects[2].price = 100;
    info.book.resize(2);
    info.book[1].index = 2;
    panel->build_info.books = {1, 1};
    Run(R"({"type": 14, "value_int": 1})");
    EXPECT_EQ(panel->build_info.books, std::vector<int>{1});
    EXPECT_EQ(info.money, 900);
    EXPECT_EQ(info.GetInventory(4).size(), 1u);
    // Kinds 26 and 27: the claim changes and the panel says so, a loss in red with its size.
    ui_info& lines = world->create_object("InfoList").add_component<ui_info>();
    panel->info_list = engine::handle_of(&lines);
    PutTexts(lang.gwn_info, {{2, "Throne"}, {8, "Lords"}});
    info.throne = 10;
    // 10 less 3 gives 7. The sign belongs to the text and the number is printed without it, so the
    // loss reads as Throne -3, with the 3 in colour slot 0.
    Run(R"({"type": 26, "value_int": -3})");
    EXPECT_EQ(info.throne, 7);
    EXPECT_EQ(Memory(4), 1);
    Run(R"({"type": 27, "value_int": 4})");
    EXPECT_EQ(Memory(5), 1);
    ASSERT_EQ(lines.text.size(), 2u);
    EXPECT_EQ(lines.text[0].text, Functions::GetColorText("Throne -", engine::Color::red()) + C(0, "3"));
    EXPECT_EQ(lines.text[1].text, Functions::GetColorText("Lords", engine::Color{0, 1, 1, 1}) +
                                     Functions::GetColorText(" +", engine::Color::green()) + C(0, "4"));
    EXPECT_EQ(Memory(4), 1);
    // Bad content values do nothing.
    for (const char* bad : {R"({"type": 2, "value_int": 40})", R"({"type": 7, "value_int": 500})",
                            R"({"type": 13, "value_int": 9})", R"({"type": 15, "value_int": 3})",
                            R"({"type": 6, "value_int": -1})"}) {
        EXPECT_EQ(Run(bad), EnumDialogFunctionReturn::Нет) << bad;
    }
    EXPECT_EQ(R(*lord).clan, 1);
}

TEST_F(DialogRules, AHerosWhereaboutsAreToldForTheirPrice) {
    OpenPlain();
    const int hero = AddType(3, 1, true, 1);
    info.unit.resize(2);
    info.unit[1].unit_info = 1;
    info.unit_info.resize(2);
    info.unit_info[1].status = EnumUnitStatus::Таверна;
    ClassUnitIndex entry;
    entry.clan = 0;
    entry.type = hero;
    info.current_mod.hero = {entry};
    lang.unit_name.language.assign(1, ClassString());
    lang.unit_name.language[0].text = {"U0", "U1", "U2"};
    panel->build_info.heroes_info.resize(1);
    ClassFIHeroInfo& seen = panel->build_info.heroes_info[0];
    seen.build = 2;
    seen.clan = 1;
    // The star is a placeholder that the panel fills in, so the answer can be searched for U2, the
    // unit name at index seen.build.
    lang.gwn_dialog.language[0].text[172] = "L172 in *";
    // Nothing known: the buttons stay.
    const std::vector<std::string> before = Labels();
    Run(R"({"type": 15, "value_int": 0})");
    EXPECT_EQ(panel->answer, "L170");
    EXPECT_EQ(Labels(), before);
    // Known for a price: one agreeing answer that pays when pressed, and Back.
    seen.know = seen.pay = true;
    seen.pay_price = 300;
    Run(R"({"type": 15, "value_int": 0})");
    ASSERT_EQ(Labels(), (std::vector<std::string>{"L173", "Back"}));
    // Rebuilds the buttons and then makes the offer a second time. If the offers piled up or the
    // test for display paid, the purse would not be exactly 1000 less 300 after the press.
    panel->LoadQuestion(panel->current_element);  // rebuilding what the panel shows
    Run(R"({"type": 15, "value_int": 0})");
    Press(0);
    EXPECT_EQ(info.money, 700) << "paid once";
    EXPECT_TRUE(seen.know);
    EXPECT_FALSE(seen.pay);
    EXPECT_EQ(panel->answer.rfind("L172", 0), 0u) << panel->answer;
    EXPECT_NE(panel->answer.find("U2"), std::string::npos) << panel->answer;
    // Too little money: the fallback says so and takes nothing.
    seen.pay = true;
    // Puts the price back on, now with 100 against 300. The refused press must leave pay set, so
    // that the knowledge does not pass for bought.
    SetMoney(100);
    Run(R"({"type": 15, "value_int": 0})");
    Press(0);
    EXPECT_EQ(info.money, 100);
    EXPECT_TRUE(seen.pay);
}

TEST_F(DialogRules, SendingALordToACastleSetsTheWindowsFlagFirst) {
    OpenPlain();
    gwn_gocastle& castle = windows.window[static_cast<std::size_t>(Gwn(EnumGWN::go_to_castle))]
                               .window->add_component<gwn_gocastle>();
    // The attacking kind comes first, so the second round proves that kind 33 clears the flag
    // rather than leaving it as it was.
    for (bool attack : {true, false}) {
        Run(attack ? R"({"type": 32})" : R"({"type": 33})");
        EXPECT_EQ(castle.attack, attack);
        EXPECT_EQ(windows.window_num, Gwn(EnumGWN::go_to_castle));
    }
    Run(R"({"type": 34})");
    EXPECT_EQ(windows.window_num, 11);
}

}  // namespace
