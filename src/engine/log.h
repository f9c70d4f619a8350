// Developer log: lines go to stderr and to an in-memory ring that tests read.
// Never shown to the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes one developer log line.
void log(std::string_view line);
/// Writes `line` only the first time it is said in this run: for faults met every frame.
void log_once(std::string_view line);

/// The most recent lines, oldest first (the ring keeps the last 1000).
std::vector<std::string> log_lines();
/// True when any kept line contains `part`.
bool log_contains(std::string_view part);
void clear_log();
/// Outside text (names from other players, their messages) as it may go into a line:
/// control characters (C0, DEL, C1), backslashes and quotes escaped, so that no line
/// can be forged or the terminal driven.
std::string printable(std::string_view text);
/// Turns the copy to stderr on or off (tests that expect errors may silence it).
void set_log_echo(bool on);

}  // namespace engine
