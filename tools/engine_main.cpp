// zorb-engine: the rules and, later, the engine from the command line.
#include <cstdio>

#include "tools/engine_cli.h"

int main(int argc, char** argv) { return run_engine_tool(argc, argv, stdout, stderr); }
