#include "platform/web/host.h"

#include <emscripten.h>

// The page's side of these (Module.zorbRest, zorbYield, zorbEnded) lives in
// face.js. Each of these functions suspends the program's whole call stack
// (Asyncify) and resumes it when the promise settles.
EM_ASYNC_JS(void, zorb_rest, (double ms, int to_the_moment), { await Module.zorbRest(ms, to_the_moment); });
EM_ASYNC_JS(void, zorb_yield, (), { await Module.zorbYield(); });
// Throws the stack away (emscripten's own "unwind", which the runtime takes
// for a program that goes on from the event loop) and has the page call
// web_finish next.
EM_JS(void, zorb_drop_stack, (), {
  if (!Module.zorbDropping) {
    Module.zorbDropping = true;
    // Thrown inside a resumed wait, "unwind" reaches the page as a rejection.
    addEventListener("unhandledrejection", (e) => { if (e.reason === "unwind") e.preventDefault(); });
  }
  setTimeout(() => Module["_web_finish"](), 0);
  throw "unwind";
});
EM_ASYNC_JS(void, zorb_halt, (int status), {
  Module.zorbEnded(status);
  await new Promise(() => {});
});

namespace pc::web {

namespace {
// The longest the program runs before the page gets its turn again.
constexpr double TURN_MS = 8.0;

struct Turns {
  double last_turn_ms = 0;
  void (*finish)() = nullptr;  // what runs on the fresh stack
};
Turns turns;
} // namespace

void yield_if_due() {
  const double now = emscripten_get_now();
  if (now - turns.last_turn_ms < TURN_MS) return;
  zorb_yield();
  turns.last_turn_ms = emscripten_get_now();
}

void rest(double ms, bool to_the_moment) {
  zorb_rest(ms > 0 ? ms : 0, to_the_moment);
  turns.last_turn_ms = emscripten_get_now();
}

void end_program(int status) {
  for (;;) zorb_halt(status);
}

void run_on_fresh_stack(void (*finish)()) {
  turns.finish = finish;
  for (;;) zorb_drop_stack();
}

} // namespace pc::web

// The page's call after zorb_drop_stack.
extern "C" EMSCRIPTEN_KEEPALIVE void web_finish() { pc::web::turns.finish(); }
