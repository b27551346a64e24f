// zorvane-tool: archives, XML, scrambling and level checks for content makers.
#include <iostream>

#include "tools/zorvane-tool/commands.h"

int main(int argc, char** argv) {
  zv::tool::Args words(argv + 1, argv + argc);
  return zv::tool::RunTool(words, std::cout, std::cerr);
}
