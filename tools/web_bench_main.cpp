// The engine's bench in a page: the same positions and settings as
// `zorb-engine bench`, with the waits and turns of the game's page, so its
// positions per second compare the page's speed with the native build's.
#include <cstdio>

#include "platform/machine.h"
#include "platform/web/host.h"
#include "tools/bench_cmd.h"

int main() {
  pc::machine().set_single_thread_host(
      {pc::web::yield_if_due, pc::web::rest, pc::web::end_program, pc::web::run_on_fresh_stack});
  const int status = run_bench(SearchOptions{}, stdout, stderr);
  std::fflush(stdout);
  pc::web::end_program(status);
}
