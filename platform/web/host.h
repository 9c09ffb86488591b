// What the machine asks of a browser page, which has one thread shared with
// the page itself: the program's waits hand the page its turn instead of
// blocking it, and the end of the program leaves the page standing.
#pragma once

#include <cstdint>

namespace pc::web {

// Gives the page its turn when the program has run for a while without one,
// so that drawing, input and sound go on while the computer thinks.
void yield_if_due();

// Lets the page run for `ms` milliseconds, or less when a key or a click
// arrives in the meantime. `to_the_moment`: the program waits for a short
// signal (the display's retrace); a browser timer fires late, but the
// display card reports a signal that a late look missed, so the page needs
// no margin for it.
void rest(double ms, bool to_the_moment);

// Tells the page that the program has ended and never returns: the picture
// stays as the program left it.
[[noreturn]] void end_program(int status);

// Drops the program's whole call stack (no wait is pending in it) and calls
// `finish` from the page's next task, on a fresh stack that may wait.
[[noreturn]] void run_on_fresh_stack(void (*finish)());

} // namespace pc::web
