#include "platform/mouse.h"

#include <algorithm>

namespace pc {

void Mouse::reset(bool installed) {
  installed_ = installed;
  hide_count_.store(1);
  x_.store(0);
  y_.store(0);
  buttons_.store(0);
  drop_presses();
}

void Mouse::set(int x, int y, int buttons, int64_t now_us) {
  x_.store(x);
  y_.store(y);
  // The press is latched before the buttons change, so a read in between
  // reports it at most once more than the buttons alone would.
  const int pressed = buttons & ~buttons_.load() & 3;
  for (int b = 0; b < 2; ++b)
    if (pressed >> b & 1) pressed_at_[b].store(now_us);
  buttons_.store(buttons);
}

int Mouse::driver_reset() {
  if (!installed_) return 0;
  hide_count_.store(1);
  drop_presses();  // a reset driver starts with no presses counted
  return 0xFFFF;
}

void Mouse::drop_presses() {
  for (auto& at : pressed_at_) at.store(NO_PRESS);
}

bool Mouse::show() {
  if (!installed_) return false;
  // A show beyond the hides has no effect.
  return hide_count_.load() > 0 && hide_count_.fetch_sub(1) == 1;
}

bool Mouse::hide() {
  if (!installed_) return false;
  return hide_count_.fetch_add(1) == 0;
}

int Mouse::state(int& x, int& y, int width, int height, int64_t now_us) {
  if (!installed_) {
    x = y = 0;
    return 0;
  }
  x = std::clamp(x_.load(), 0, width - 1);
  y = std::clamp(y_.load(), 0, height - 1);
  // A latched press shows once even if the button is already up again, if
  // it is recent; a held button shows as long as it is held.
  int latched = 0;
  for (int b = 0; b < 2; ++b) {
    const int64_t at = pressed_at_[b].exchange(NO_PRESS);
    if (at != NO_PRESS && now_us - at <= PRESS_KEPT_US) latched |= 1 << b;
  }
  return (buttons_.load() | latched) & 3;
}

} // namespace pc
