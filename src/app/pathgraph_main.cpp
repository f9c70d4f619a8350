// ravenmarch-pathgraph: runs a walking-graph builder script over a scene's ground and
// records the graph into the scene file.
#include <iostream>
#include <string>
#include <vector>

#include "tools/path_script.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPathGraphTool(args, std::cout, std::cerr);
}
