// ravenmarch-catalogue: runs authoring commands on a content folder's catalogue.
#include <iostream>
#include <string>
#include <vector>

#include "tools/catalogue_tool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCatalogueTool(args, std::cout, std::cerr);
}
