// Builder scripts: the author's steps of the walking-graph builder as lines of text
// (pointer positions over the ground, mode switches, Create, ClearEnd, Clear,
// RecPathes), run over a scene's ground, and the tool that writes the recorded graph
// into the scene file.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}
class PathCreator;

struct PathStep {
    enum class Kind {
        View,        // a, b, c: the view looks straight down on (a, b), c units either side vertically
        At,          // a, b: the pointer over the ground at x a, z b
        Pointer,     // a, b: the pointer at GUI pixels (a, b)
        Update,      // the view redraws without the pointer moving
        Switch,      // name, on: a mode flag of the builder
        PointRadius, // a
        Radius,      // a: of the chain's end point
        PointFlag,   // name, on: `stop` or `tunnel` of the chain's end point
        Create,
        ClearEnd,
        Clear,
        RecPathes,
    };
    Kind kind = Kind::Update;
    float a = 0, b = 0, c = 0;
    std::string name;
    bool on = false;
    int line = 0;
};

/// The steps of a script, or nullopt with "line N: ..." in `error` for the first line
/// that does not parse.
std::optional<std::vector<PathStep>> ParsePathScript(std::string_view text, std::string& error);

/// Runs the steps on `builder`, whose view camera it makes and aims. Returns how many
/// `RecPathes` steps found the graph on "Paths" (−1 when one found none).
int RunPathSteps(engine::Engine& engine, PathCreator& builder, const std::vector<PathStep>& steps);

/// ravenmarch-pathgraph [--content DIR] SCENE SCRIPT: 0 written, 1 failed, 2 usage.
int RunPathGraphTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
