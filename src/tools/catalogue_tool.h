// The catalogue authoring tool: loads the catalogue (and the setting's map units
// when a command needs them), runs authoring commands in order and writes back only
// the files that changed, each in its own layout.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the tool with the program's arguments (without the program's name); writes
/// the commands' log lines to `out` and problems to `err`. Returns the exit code: 0
/// done, 1 a file or a command failed (nothing written), 2 a wrong command line.
int RunCatalogueTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
