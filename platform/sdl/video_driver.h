// Which of SDL's video drivers the window may use: the real ones (X11,
// Wayland, the console's KMS/DRM) unless the user names another in
// SDL_VIDEODRIVER, so that a machine without a display gets a clear end
// instead of an invisible game on SDL's off-screen driver.
#pragma once

#include <string>

namespace pc {

// Starts SDL's video (and events); false with a one-line reason when no
// real video device answers.
bool start_video(std::string& reason);

} // namespace pc
