// The play-through script reader: each step form, and the first bad line stopping
// the reading with its number.
#include <gtest/gtest.h>

#include "tools/play_script.h"

namespace {

// Feeds short scripts as strings to ReadPlayScript and looks only at the returned value; no step
// is carried out. A good script gives error_line 0 and one step for each line that is neither
// blank nor a comment, while a bad one gives the number and message of its first bad line and no
// steps. Which fields of a step carry meaning depends on its kind, so the checks pair the kind
// with the name, text, key, point, finger, button or limit it fills. PlayKeyByName, which turns a
// key's name into its value, is also called directly.
TEST(PlayScript, DismissNamesAnObjectAndOffClearsThem) {
    const ClassPlayScript s = ReadPlayScript("dismiss WarWindow/Back\ndismiss off\n");
    ASSERT_EQ(s.error_line, 0) << s.error;
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].kind, EnumPlayStep::Dismiss);
    EXPECT_EQ(s.steps[0].name, "WarWindow/Back");
    EXPECT_EQ(s.steps[1].kind, EnumPlayStep::Dismiss);
    EXPECT_TRUE(s.steps[1].name.empty()) << "off stops every standing dismissal";
}

TEST(PlayScript, ReadsEveryStepFormAndSkipsCommentsAndBlankLines) {
    const ClassPlayScript s = ReadPlayScript(
        "# a comment\n"
        "\n"
        "wait 30\n"
        "wait 2.5s\n"
        "wait scene GlobalMap_2 60s\n"
        "wait window Menu\n"
        "tap MainPanel/Exit\n"
        "tap 640 360\n"
        "key down W\n"
        "key up LeftShift\n"
        "key F5\n"
        "type  Sir Roland of Ash \n"
        "expect scene MenuNew\n"
        "expect window Maps\n"
        "expect text Money 15 000\n"
        "expect setting language English text\n"
        "expect log battle won\n"
        "screenshot menu\r\n"
        "restart\n");
    ASSERT_EQ(s.error_line, 0) << s.error;
    // Nineteen lines less the comment and the blank one make 17 steps. The size is asserted, not
    // just expected, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(s.steps.size(), 17u);
    EXPECT_EQ(s.steps[16].kind, EnumPlayStep::Restart);
    EXPECT_EQ(s.steps[0].kind, EnumPlayStep::Wait);
    EXPECT_EQ(s.steps[0].frames, 30);
    EXPECT_EQ(s.steps[0].line, 3);
    // The trailing s changes the kind: "wait 30" fills frames, "wait 2.5s" fills seconds.
    EXPECT_EQ(s.steps[1].kind, EnumPlayStep::WaitSeconds);
    EXPECT_FLOAT_EQ(s.steps[1].seconds, 2.5f);
    EXPECT_EQ(s.steps[2].kind, EnumPlayStep::WaitScene);
    EXPECT_EQ(s.steps[2].name, "GlobalMap_2");
    EXPECT_FLOAT_EQ(s.steps[2].seconds, 60);
    EXPECT_EQ(s.steps[3].kind, EnumPlayStep::WaitWindow);
    EXPECT_GT(s.steps[3].seconds, 0) << "a wait without a limit still has one";
    EXPECT_EQ(s.steps[4].kind, EnumPlayStep::TapObject);
    EXPECT_EQ(s.steps[4].name, "MainPanel/Exit");
    // Two numbers after tap make a screen point; the single word of the step before is taken as an
    // object's name.
    EXPECT_EQ(s.steps[5].kind, EnumPlayStep::TapPoint);
    EXPECT_FLOAT_EQ(s.steps[5].x, 640);
    EXPECT_FLOAT_EQ(s.steps[5].y, 360);
    EXPECT_EQ(s.steps[6].kind, EnumPlayStep::KeyDown);
    EXPECT_EQ(s.steps[6].key, engine::Key::W);
    EXPECT_EQ(s.steps[7].kind, EnumPlayStep::KeyUp);
    EXPECT_EQ(s.steps[7].key, engine::Key::LeftShift);
    EXPECT_EQ(s.steps[8].kind, EnumPlayStep::KeyPress);
    EXPECT_EQ(s.steps[8].key, engine::Key::F5);
    EXPECT_EQ(s.steps[9].text, "Sir Roland of Ash") << "inner spaces kept, the ends trimmed";
    EXPECT_EQ(s.steps[12].kind, EnumPlayStep::ExpectText);
    EXPECT_EQ(s.steps[12].name, "Money");
    // Only the first word after "expect text" is the name; the rest stays together as the text, so
    // "Money 15 000" splits into "Money" and "15 000".
    EXPECT_EQ(s.steps[12].text, "15 000");
    EXPECT_EQ(s.steps[13].name, "language");
    EXPECT_EQ(s.steps[13].text, "English text");
    EXPECT_EQ(s.steps[14].text, "battle won");
    EXPECT_EQ(s.steps[15].name, "menu");
    // This script line ends in \r\n, so both the name and the source show that the carriage return
    // is dropped.
    EXPECT_EQ(s.steps[15].source, "screenshot menu");
}

TEST(PlayScript, TapsByTextFingersAndMouseButtons) {
    const ClassPlayScript s = ReadPlayScript(
        "tap text Attack!!! \n"
        "tap text I have to go.\n"
        "mouse down left 640 360\n"
        "mouse up left\n"
        "mouse down right\n"
        "touch down Man/Fire\n"
        "touch 2 down 1100 500\n"
        "touch move 200 300\n"
        "touch 2 up\n"
        "tap text\n");
    ASSERT_EQ(s.error_line, 0) << s.error;
    ASSERT_EQ(s.steps.size(), 10u);
    EXPECT_EQ(s.steps[0].kind, EnumPlayStep::TapText);
    EXPECT_EQ(s.steps[0].text, "Attack!!!");
    EXPECT_EQ(s.steps[1].text, "I have to go.") << "the text's inner spaces kept";
    EXPECT_EQ(s.steps[2].kind, EnumPlayStep::MouseDown);
    EXPECT_EQ(s.steps[2].button, engine::kMouseLeft);
    // at_point records whether the line gave coordinates, so x and y are to be read only when it
    // is true.
    EXPECT_TRUE(s.steps[2].at_point);
    EXPECT_FLOAT_EQ(s.steps[2].x, 640);
    EXPECT_FLOAT_EQ(s.steps[2].y, 360);
    EXPECT_EQ(s.steps[3].kind, EnumPlayStep::MouseUp);
    EXPECT_FALSE(s.steps[3].at_point) << "without a point the pointer stays where it is";
    EXPECT_EQ(s.steps[4].button, engine::kMouseRight);
    EXPECT_EQ(s.steps[5].kind, EnumPlayStep::TouchDown);
    EXPECT_EQ(s.steps[5].name, "Man/Fire");
    // Scripts count fingers from 1 and steps count from 0: no number means finger 0, and "touch 2"
    // becomes finger 1.
    EXPECT_EQ(s.steps[5].finger, 0);
    EXPECT_FALSE(s.steps[5].at_point);
    EXPECT_EQ(s.steps[6].finger, 1);
    EXPECT_TRUE(s.steps[6].at_point);
    EXPECT_FLOAT_EQ(s.steps[6].x, 1100);
    EXPECT_EQ(s.steps[7].kind, EnumPlayStep::TouchMove);
    EXPECT_EQ(s.steps[7].finger, 0);
    EXPECT_FLOAT_EQ(s.steps[7].y, 300);
    EXPECT_EQ(s.steps[8].kind, EnumPlayStep::TouchUp);
    EXPECT_EQ(s.steps[8].finger, 1);
    // What follows the word decides the form: steps 0 and 1 have words after "text" and become
    // TapText, while here nothing follows and "text" is itself the name.
    EXPECT_EQ(s.steps[9].kind, EnumPlayStep::TapObject) << "an object may be called \"text\"";
    EXPECT_EQ(s.steps[9].name, "text");
}

TEST(PlayScript, TheFirstBadLineStopsTheReadingWithItsNumber) {
    struct Case {
        const char* line;
        const char* why;  // a part of the message
    };
    // A line with a missing or extra word fits no form and is an unknown step, as "mouse up left
    // 10" with half a point. A line of the right shape with a bad value gets a message about that
    // value, as "mouse down left 10 -1".
    const Case cases[] = {
        {"jump 3", "unknown step"},
        {"wait", "unknown step"},
        {"wait soon", "frames or of seconds"},
        {"wait -3", "frames or of seconds"},
        {"wait 2x", "frames or of seconds"},
        {"wait scene Fight_forest sixty", "seconds"},
        {"tap 10 -4", "screen point"},
        {"tap 10 nan", "screen point"},
        {"key Hyper", "unknown key"},
        {"key sideways W", "unknown step"},
        {"expect weather rain", "unknown step"},
        {"expect setting game_mod", "unknown step"},
        {"expect text Money", "unknown step"},
        {"restart now", "unknown step"},
        {"dismiss", "unknown step"},
        {"dismiss WarWindow/Back NoticeWindow/Back", "unknown step"},
        {"screenshot ../../etc/passwd", "plain file name"},
        {"screenshot .hidden", "plain file name"},
        {"touch 5 down 1 1", "unknown step"},
        {"touch move 1", "unknown step"},
        {"touch down 3 -1", "screen point"},
        {"mouse down", "unknown step"},
        {"mouse down thumb", "left, right or middle"},
        {"mouse up left 10", "unknown step"},
        {"mouse down left 10 -1", "screen point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line always lands third, after a good step and a comment and before another good
        // step. The std::string around the first literal is needed, since two char pointers cannot
        // be added.
        const ClassPlayScript s = ReadPlayScript(std::string("wait 1\n# fine so far\n") + c.line + "\nwait 2\n");
        EXPECT_EQ(s.error_line, 3);
        EXPECT_NE(s.error.find(c.why), std::string::npos) << s.error;
        // "wait 1" was valid and came first, so an empty list shows that steps read before the
        // error are dropped too.
        EXPECT_TRUE(s.steps.empty()) << "nothing of a bad script is carried out";
    }
}

TEST(PlayScript, AWaitForATextOrALogLineTakesItsLimitFromTheLastWordOnly) {
    struct Case {
        const char* line;
        EnumPlayStep kind;
        const char* name;
        const char* text;
        float seconds;
    };
    // In "Status 5s left 2.5s" only the final 2.5s is the limit and the earlier 5s stays in the
    // text. Without a limit at the end the wait gets 30 seconds. A log wait has no object, so its
    // name is empty, and the double space before 120s does not stay in the text.
    const Case cases[] = {
        {"wait text ChatWindow/Lines Alda: well met 10s", EnumPlayStep::WaitText, "ChatWindow/Lines",
         "Alda: well met", 10},
        {"wait text Input/InfoList Brand Joined", EnumPlayStep::WaitText, "Input/InfoList", "Brand Joined", 30},
        {"wait text Status 5s left 2.5s", EnumPlayStep::WaitText, "Status", "5s left", 2.5f},
        {"wait log rooms: joined  120s", EnumPlayStep::WaitLog, "", "rooms: joined", 120},
        {"wait log battle won", EnumPlayStep::WaitLog, "", "battle won", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is passed without a newline, so the last line of a script need not end in one.
        const ClassPlayScript s = ReadPlayScript(c.line);
        ASSERT_EQ(s.error_line, 0) << s.error;
        ASSERT_EQ(s.steps.size(), 1u);
        EXPECT_EQ(s.steps[0].kind, c.kind);
        EXPECT_EQ(s.steps[0].name, c.name);
        EXPECT_EQ(s.steps[0].text, c.text);
        EXPECT_FLOAT_EQ(s.steps[0].seconds, c.seconds);
    }
    // Nothing to wait for once the limit is taken off.
    for (const char* bad : {"wait text Chat 10s", "wait log 10s", "wait text Chat"}) {
        SCOPED_TRACE(bad);
        const ClassPlayScript s = ReadPlayScript(bad);
        // "wait text Chat 10s" is refused rather than read as waiting for the text "10s".
        EXPECT_EQ(s.error_line, 1);
        EXPECT_TRUE(s.steps.empty());
    }
}

// Names are matched by case: "A" is a key and "a" is not. Digits give the Alpha keys.
TEST(PlayScript, KeysByName) {
    EXPECT_EQ(PlayKeyByName("A"), engine::Key::A);
    EXPECT_EQ(PlayKeyByName("Z"), engine::Key::Z);
    EXPECT_EQ(PlayKeyByName("0"), engine::Key::Alpha0);
    EXPECT_EQ(PlayKeyByName("9"), engine::Key::Alpha9);
    EXPECT_EQ(PlayKeyByName("F1"), engine::Key::F1);
    EXPECT_EQ(PlayKeyByName("F12"), engine::Key::F12);
    EXPECT_EQ(PlayKeyByName("Up"), engine::Key::UpArrow);
    EXPECT_EQ(PlayKeyByName("Escape"), engine::Key::Escape);
    // An unknown or empty name gives a result that tests false, so a caller has to test it before
    // using the key. The function keys shown end at F12.
    EXPECT_FALSE(PlayKeyByName("F13"));
    EXPECT_FALSE(PlayKeyByName("a"));
    EXPECT_FALSE(PlayKeyByName(""));
}

}  // namespace
