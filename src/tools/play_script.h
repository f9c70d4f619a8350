// Scripted play-throughs: a script is one step per line, read here and carried out
// against a running engine by the game's `--play` option.
//
//   # comment                    blank lines and comments are skipped
//   wait 30                      let 30 frames pass
//   wait 2.5s                    let 2.5 game seconds pass
//   wait scene GlobalMap_2 60s   frames pass until that scene is loaded (at most 60 s)
//   wait window Menu 10s         ... until an object of that name is active
//   wait text Chat Ann: hi 20s   ... until an active object's text holds this (limit last)
//   wait log Joined 20s          ... until a developer log line holds this (limit last)
//   tap ButtonPlay               press and release the middle of an object's rectangle
//                                (an object of the 3D scene: its place through the camera)
//   tap 640 360                  ... of a screen point (pixels from the top left)
//   tap text Attack              ... of the active object whose text holds this
//   touch down Man/Fire          a finger put and held on an object (or a point x y) ...
//   touch move 200 500           ... moved to a screen point (a drag, a joystick pushed)
//   touch up                     ... and lifted
//   touch 2 down 1100 500        the same with a second finger (up to kPlayFingers)
//   mouse down left / mouse up right   a mouse button held or released (left, right, middle),
//   mouse down left 640 360      ... with the pointer moved to that screen point first
//   key down W / key up W / key Escape   a key held, released, or pressed once
//   type Sir Roland              text typed into the focused field
//   expect scene MenuNew         the scene loaded now
//   expect window Menu           an object of that name is active
//   expect text Money 15000      an active object whose text holds this
//   expect setting game_mod 2    a setting's value (a whole number or text)
//   expect log battle won        a developer log line that holds this text
//   screenshot menu              the frame as menu.png in the shots folder (in a window)
//   dismiss WarWindow/Back       from here on, whenever that object shows while frames pass,
//                                it is tapped (news a player closes as it comes); "dismiss off" stops all
//   restart                      the game ends here as a player would close it (exit code 3);
//                                the test runs it again with --play-from the next line
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

/// Fingers a script can hold on the screen at once.
inline constexpr int kPlayFingers = 4;

enum class EnumPlayStep { Wait, WaitSeconds, WaitScene, WaitWindow, TapObject, TapPoint, TapText, TouchDown, TouchMove, TouchUp, MouseDown, MouseUp, KeyDown, KeyUp, KeyPress, Type,
                          ExpectScene, ExpectWindow, ExpectText, ExpectSetting, ExpectLog, Screenshot, Restart,
                          WaitText, WaitLog, Dismiss };

struct ClassPlayStep {
    int line = 0;  // 1-based line of the script
    EnumPlayStep kind = EnumPlayStep::Wait;
    int frames = 0;
    float seconds = 0;  // WaitSeconds; the limit of WaitScene / WaitWindow / WaitText / WaitLog
    float x = 0, y = 0;
    int finger = 0;     // TouchDown / TouchMove / TouchUp: 0 for the first finger
    bool at_point = false;  // MouseDown / MouseUp: the pointer moves to x, y first
    engine::Key key = engine::Key::None;
    int button = 0;     // MouseDown / MouseUp: engine::kMouseLeft, Right or Middle
    std::string name;   // object, scene, setting key or screenshot name; Dismiss: empty for "off"
    std::string text;   // typed text, expected value or log text
    std::string source; // the line as written
};

struct ClassPlayScript {
    std::vector<ClassPlayStep> steps;
    int error_line = 0;  // 0: read whole
    std::string error;
};

/// Reads a script; the first bad line stops the reading with its number and why.
ClassPlayScript ReadPlayScript(std::string_view source);

/// A key by its name as scripts write it ("W", "7", "Space", "Escape", "Up", "F5"); nullopt when unknown.
std::optional<engine::Key> PlayKeyByName(std::string_view name);
