// The engine's bench in a page: the same positions and settings as
// `zorb-engine bench`, with the waits and turns of the game's page, so its
// positions per second compare the page's speed with the native build's.
#include <cstdio>

#include "platform/web/host.h"
#include "tools/bench_cmd.h"

int main() {
  const int status = run_bench(SearchOptions{}, stdout, stderr);
  std::fflush(stdout);
  pc::web::end_program(status);
}
