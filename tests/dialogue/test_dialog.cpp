// The dialogue engine on the campaign map: root choice, node kinds, texts and
// buttons, going back, the load guard, and opening through the window manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "campaign/sc_global_game.h"
#include "dialogue/dialog_world.h"
#include "engine/log.h"

namespace {

// Drives the dialogue panel through whole conversations and checks what the player would see:
// answer text, button labels, the open window and the log. The fixture adds the player's army and
// one army of clan 1, and Open starts a talk with the latter. A test normally writes its tree with
// Use, opens it and presses buttons by position, then reads the panel's state. The two DialogFile
// tests need no map and check the file loader and the insert defaults.
class Dialog : public DialogWorld {
protected:
    sc_global_unit* lord = nullptr;

    Dialog() {
        AddPlayer();
        lord = &Add(1, 0, {50, 0, 0}, {G(1, kLord, 1)});
        R(*lord).commander = G(1, kLord, 1);
    }
    void Open(EnumDialog d = EnumDialog::Лорд, bool back = false) { windows.OpenDialog(d, *lord, back); }
};

TEST_F(Dialog, FirstRootThatHoldsIsShownAndNoneLeavesThePanelAsItWas) {
    struct Case {
        const char* first;
        const char* second;
        std::string answer;
    };
    const Case cases[] = {
        {kHold, kHold, "L10 "},
        {kFail, kHold, "L11 "},
        {kFail, kFail, "L12 "},  // what the previous dialogue showed
    };
    // Opened before each case so that the panel holds a known state: L12 and one button. When
    // neither root holds, exactly that must still be there; the nodes showing L10 and L11 have no
    // children and give 0 buttons.
    Use(EnumDialog::ГеройОтряд,
        R"({"element": [0], "nodes": [)" + Shows(12, R"("element": [1])") + R"(, {"type": 8}]})");
    for (const Case& c : cases) {
        Open(EnumDialog::ГеройОтряд);
        Use(EnumDialog::Лорд, std::string(R"({"element": [0, 1], "nodes": [)") +
                                  Shows(10, std::string(R"("condition": )") + c.first) + "," +
                                  Shows(11, std::string(R"("condition": )") + c.second) + "]}");
        Open();
        EXPECT_EQ(panel->answer, c.answer) << c.first << c.second;
        EXPECT_EQ(panel->button_dialog.size(), c.answer == "L12 " ? 1u : 0u);
    }
}

TEST_F(Dialog, NodeKindsOnEntering) {
    // The hub's children, by button: what each leads to.
    Use(EnumDialog::Лорд, std::string(R"({"element": [0], "nodes": [)") +
                              Shows(1, R"("element": [1, 2, 3, 4, 5, 6, 7, 8, 9])") + "," +  // 0 hub
                              R"({"type": 1, "element": [10, 11]},)" +                       // 1 random
                              R"({"type": 2, "element": [12, 11]},)" +                       // 2 condition
                              R"({"type": 2, "element": [12]},)" +                           // 3 none holds
                              R"({"type": 3},)" +                                            // 4 back
                              R"({"type": 4},)" +                                            // 5 reset
                              R"({"type": 8},)" +                                            // 6 close
                              R"({"type": 13},)" + Shows(14, R"("type": 99)") + "," +        // 7, 8 unknown
                              R"({"type": 1},)" +                                            // 9 empty random
                              Shows(10) + "," + Shows(11) + "," +
                              Shows(12, std::string(R"("condition": )") + kFail) + "]}");
    struct Case {
        const char* what;
        std::size_t button;
        std::vector<std::string> answers;  // any of them
        bool open;
    };
    const Case cases[] = {
        {"random", 0, {"L10 ", "L11 "}, true},
        {"condition", 1, {"L11 "}, true},
        {"condition, none holds", 2, {"L1 "}, true},
        {"back on the first node", 3, {"L1 "}, true},
        {"reset", 4, {"L1 "}, true},
        {"close", 5, {"L1 "}, false},
        {"close with back", 6, {"L1 "}, false},
        {"unknown kind", 7, {"L14 "}, true},
        {"random without children", 8, {"L1 "}, false},
    };
    for (const Case& c : cases) {
        Open();
        ASSERT_EQ(panel->button_dialog.size(), 9u);
        // Cleared per case, so the check after the loop can only be met by the last case, the
        // random node without children.
        engine::clear_log();
        Press(c.button);
        EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), panel->answer), c.answers.end())
            << c.what << ": " << panel->answer;
        EXPECT_EQ(panel->open, c.open) << c.what;
        EXPECT_EQ(DialogShown(), c.open) << c.what;
        if (std::string(c.what) == "condition, none holds") {
            EXPECT_EQ(panel->button_dialog.size(), 9u) << "the old buttons stay";
        }
    }
    EXPECT_TRUE(engine::log_contains("has no children; the dialogue closes"));
}

TEST_F(Dialog, AnswerBlocksAndButtonLabels) {
    const std::string fail = std::string(R"("condition": )") + kFail;
    Use(EnumDialog::Лорд, std::string(R"({"element": [0], "nodes": [{"answer": [)") + R"({)" + fail +
                              R"(, "element": [{"text": 30}]},)" +                          // fails
                              R"({"type": 1, "element": [{"text": 31, )" + fail + "}]}," +  // none holds
                              R"({"type": 2, "element": [{"text": 20}, {"text": 21, )" + fail +
                              R"(}, {"text": 22}]},)" + R"({"element": []},)" +  // no pieces
                              R"({"type": 0, "element": [{"text": 23}]},)" +
                              R"({"element": [{"text": 999}]}],)" +  // outside the table: empty
                              R"("element": [1, 2, 3, 4, 5, 6]},)" +
                              R"({"type": 8}, {"type": 3}, {"type": 4}, {"type": 13}, {"type": 0},)" +
                              R"({"question": [{"element": [{"text": 24}]}]}]})");
    Open();
    EXPECT_EQ(panel->answer, " L35 L20 L22   L23  ");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"L54", "Back", "Back", "Back", "", "L24 "}));
}

TEST_F(Dialog, BackReturnsToTheShownNodeAndOnTheFirstRestarts) {
    Use(EnumDialog::Лорд, std::string(R"({"element": [0, 1], "nodes": [)") +
                              Shows(1, std::string(R"("condition": )") + kFail) + "," +
                              Shows(2, R"("element": [2, 3])") + "," + Shows(3, R"("element": [3])") + "," +
                              R"({"type": 3}]})");
    Open();
    Press(0);  // to node 2
    ASSERT_EQ(panel->answer, "L3 ");
    const int loads = panel->ce_count;
    Press(0);  // its back button
    EXPECT_EQ(panel->answer, "L2 ");
    EXPECT_EQ(panel->current_element, 1);
    // Going back drops node 2 from the history and leaves the shown node as the last entry.
    EXPECT_EQ(panel->history, std::vector<int>{1});
    EXPECT_EQ(panel->ce_count, loads + 1) << "only the back node itself was entered";
    Press(1);  // back on the first node: the roots are tried again
    EXPECT_EQ(panel->current_element, 1);
    EXPECT_EQ(panel->answer, "L2 ");
    // Two more loads: the back node, then root 1 found again. Root 0 fails its condition and is
    // not counted.
    EXPECT_EQ(panel->ce_count, loads + 3);
}

TEST_F(Dialog, NodeLoadsStopAfterTheThousandthAndANewDialogueLoadsAgain) {
    // The random node's only child is itself, so entering it would never end without the guard.
    // The load after the thousandth is still counted, hence 1001, and leaves no current node and
    // an empty history.
    Use(EnumDialog::Лорд, R"({"element": [0], "nodes": [{"type": 1, "element": [0]}]})");
    Open();
    EXPECT_EQ(panel->ce_count, 1001);
    EXPECT_EQ(panel->current_element, -1);
    EXPECT_TRUE(panel->history.empty());
    Use(EnumDialog::ГеройОтряд, R"({"element": [0], "nodes": [)" + Shows(5) + "]}");
    Open(EnumDialog::ГеройОтряд);
    // The count starts over with a new dialogue; otherwise one endless tree would block the talks
    // after it.
    EXPECT_EQ(panel->ce_count, 1);
    EXPECT_EQ(panel->answer, "L5 ");
}

TEST_F(Dialog, BackIsSetBeforeARootThatClosesAtOnce) {
    Use(EnumDialog::Лорд, R"({"element": [0], "nodes": [{"type": 8}]})");
    windows.OpenWindow(5);
    windows.OpenWindow(3);
    windows.back = true;  // left by an earlier dialogue that went back
    // The root is of the closing kind, so the dialogue ends while it is still being opened. If the
    // new back value were stored after the root is loaded, the old true would send the close back
    // to an earlier window instead of 0.
    Open(EnumDialog::Лорд, false);
    EXPECT_FALSE(windows.back);
    EXPECT_EQ(windows.window_num, 0) << "every window closed, none reopened";
    EXPECT_TRUE(windows.history.empty());
    EXPECT_FALSE(DialogShown()) << "a dialogue over before it opened shows no window";
}

TEST_F(Dialog, ClosingGoesBackOnlyWhenTheOpenerAskedForIt) {
    Use(EnumDialog::Лорд,
        R"({"element": [0], "nodes": [)" + Shows(1, R"("element": [1])") + R"(, {"type": 8}]})");
    for (bool back : {true, false}) {
        windows.ActivateWindow(false, 0, true);
        windows.OpenWindow(5);
        Open(EnumDialog::Лорд, back);
        ASSERT_TRUE(DialogShown());
        Press(0);
        EXPECT_FALSE(DialogShown());
        EXPECT_EQ(windows.window_num, back ? 5 : 0) << back;
    }
}

TEST_F(Dialog, AKindWithoutATreeOpensNothingAndSaysSoOnce) {
    windows.OpenWindow(5);
    engine::clear_log();
    for (int i = 0; i < 2; ++i) {
        // Asked twice on purpose: the refusal is logged the first time and not the second.
        // Although back is true, window 5 stays the current one.
        windows.OpenDialog(EnumDialog::Музыкант, *lord, true);
    }
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(windows.window_num, 5);
    const auto lines = engine::log_lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("no dialogue tree 6") != std::string::npos; }),
        1);
}

TEST_F(Dialog, SquadHeroAsksForATalkAtRootOne) {
    // Character record 1 points to unit_info 1, whose status is Отряд. This chain and the group in
    // the player's army must be in place before UpdateHeroesInfo runs, because that call opens the
    // dialogue itself.
    const int hero = AddType(4, 1, true, 1);
    info.unit.resize(2);
    info.unit[1].unit_info = 1;
    info.unit_info.resize(2);
    info.unit_info[1].status = EnumUnitStatus::Отряд;
    info.global_unit[0].unit.push_back(Group(hero, 1));
    game.UpdateHeroesInfo();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(panel->current_dialog, static_cast<int>(EnumDialog::ГеройОтряд));
    EXPECT_EQ(panel->current_element, 1);
    // Compared by address: the panel refers to the hero's entry in the clan table, not to a copy
    // of it.
    EXPECT_EQ(panel->respondent, &info.clan[0].units[static_cast<std::size_t>(hero)]);
    EXPECT_FALSE(windows.back);
}

TEST_F(Dialog, CloseButtonOnlyWhenThePlayerMadeTheMeeting) {
    engine::GameObject& close = world->create_object("Close");
    panel->button_close = close.handle();
    // The same button object goes through both rounds, shown first, so the second round proves
    // that opening also hides it again.
    for (bool hit : {true, false}) {
        windows.player_hit_unit = hit;
        Open();
        EXPECT_EQ(close.active_self(), hit);
    }
}

TEST_F(Dialog, MemoryIsTheCharactersWhenItHasEntriesElseTheArmysAndNothingOutsideIt) {
    info.unit.resize(3);
    // Links the lord's type to character record 2, whose own memory then takes precedence over the
    // army's.
    info.clan[1].units[kLord].unit = 2;
    R(*lord).dialog.assign(6, 0);
    Open();
    panel->SetDialog(EnumInsertUnit::Собеседник, EnumDialogParam::Нахамил, 4);
    EXPECT_EQ(info.unit[2].dialog[1], 4);
    EXPECT_EQ(R(*lord).dialog[1], 0);
    info.unit[2].dialog.clear();
    panel->SetDialog(EnumInsertUnit::Собеседник, EnumDialogParam::Нахамил, 5);
    EXPECT_EQ(R(*lord).dialog[1], 5);
    EXPECT_EQ(panel->GetDialog(EnumInsertUnit::Собеседник, EnumDialogParam::Нахамил), 5);
    // Makes slots 6 to 8 exist in the vector, filled with 7. Slot 8 must still read as 0, so the
    // vector's size is not what limits access; the write to -1 changes nothing.
    R(*lord).dialog.resize(9, 7);
    EXPECT_EQ(panel->GetDialog(EnumInsertUnit::Собеседник, static_cast<EnumDialogParam>(8)), 0);
    panel->SetDialog(EnumInsertUnit::Собеседник, static_cast<EnumDialogParam>(-1), 3);
    EXPECT_EQ(R(*lord).dialog, (std::vector<int>{0, 5, 0, 0, 0, 0, 7, 7, 7}));
}

TEST_F(Dialog, TheCopyCommandGivesTheMarkedTargetTheSourcesNodeAndClearsTheMarks) {
    Use(EnumDialog::Лорд,
        R"({"element": [0], "nodes": [{"name": "a", "command": 1, "type": 0, "element": [1]},
                                                       {"name": "b", "command": 2, "type": 8}]})");
    engine::clear_log();
    panel->CommandCopyElement();
    const ClassDialog& tree = panel->dialog[1];
    // The name is copied along with type and children, so the log line a=>b needs the target's
    // name from before the copy.
    EXPECT_EQ(tree.nodes[1].name, "a");
    EXPECT_EQ(tree.nodes[1].type, EnumDialogType::Нормально);
    EXPECT_EQ(tree.nodes[1].element, std::vector<int>{1});
    EXPECT_EQ(tree.nodes[0].command, EnumDialogCommander::Нет);
    EXPECT_EQ(tree.nodes[1].command, EnumDialogCommander::Нет);
    EXPECT_TRUE(engine::log_contains("successfully a=>b"));
    // The first run cleared both marks, so the second finds neither a source nor a target and logs
    // both as missing.
    panel->CommandCopyElement();
    EXPECT_TRUE(engine::log_contains("copy_null"));
    EXPECT_TRUE(engine::log_contains("paste_null"));
}

TEST(DialogFile, PlacesOutsideTheirTablesAreReportedAndLeftOut) {
    const std::string file = std::string(RAVEN_FIXTURES_DIR) + "/dialogues/bad.json";
    ClassDialog tree;
    engine::FieldReport report;
    ASSERT_TRUE(LoadDialogFile(file, tree, report));
    // Loading succeeds in spite of these entries. They are reported in this order, and the indices
    // are positions in the file: children 1 and 2 of node 0 are both dropped, yet the second is
    // still called element[2].
    const char* expected[] = {
        "element[1]: root 7 outside the node table",
        "nodes[0].element[1]: child -1 outside the node table",
        "nodes[0].element[2]: child 2 outside the node table",
        "nodes[0].condition.element[0]: condition kind 41 outside its table",
        "nodes[0].answer[0].element[0].insert.insert[0]: insert kind 39 outside its table",
        "nodes[0].answer[0].element[0].insert.insert[1]: insert without a symbol",
        "nodes[1].function.element[0]: action kind 40 outside its table",
    };
    ASSERT_EQ(report.issues().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.issues()[i].rfind(file + ": ", 0), 0u) << report.issues()[i];
        EXPECT_NE(report.issues()[i].find(expected[i]), std::string::npos) << report.issues()[i];
    }
    EXPECT_EQ(tree.element, std::vector<int>{0});
    EXPECT_EQ(tree.nodes[0].element, std::vector<int>{1});
    EXPECT_EQ(tree.nodes[0].condition.element.size(), 1u);
    EXPECT_EQ(tree.nodes[0].answer[0].element[0].insert.insert.size(), 1u);
    EXPECT_EQ(tree.nodes[1].function.element.size(), 1u);
}

TEST(DialogFile, ConstructorsGiveTheEmptySetsTheirMeaning) {
    ClassDialogInsertElement insert;
    EXPECT_EQ(insert.symbol, "*");
    // Every occurrence of the symbol is replaced, not just the first: both stars of a*b* become x.
    EXPECT_EQ(Functions::ReplaceSymbols("a*b*", {{insert.symbol, "x"}}), "axbx");
}

}  // namespace
