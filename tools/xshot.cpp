/*
 * Talks to an X server through Xlib to read a window's pixels, properties and place, and to ask it
 * to close. Each function that needs the server opens its own connection and closes it before
 * returning, so calls share no state and can come in any order. Captured pixels are converted from
 * the server's channel masks to 8 bits per channel, the form that write_rgb_png passes on.
 */
#include "tools/xshot.h"

#include "platform/png.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

// The position of a mask's lowest set bit and the mask moved down to bit 0.
int shift_of(unsigned long mask) {
  // Mask 0xFF00 gives 8. Testing mask itself ends the loop for a zero mask, which has no set bit
  // to find.
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales one channel to 0..255 whatever its width. With mask 0xF800 the shift is 11 and max is 31,
// so a field of 16 becomes 16 * 255 / 31 = 131 and a full 31 becomes 255. A zero mask returns
// early, as max would be 0 and the division would fail.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const int s = shift_of(mask);
  const unsigned long max = mask >> s;
  return uint32_t(((pixel & mask) >> s) * 255 / max);
}

} // namespace

bool capture_window(const std::string& display_name, unsigned long window, RgbImage& out, std::string& error) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) {
    error = "cannot open display " + display_name;
    return false;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, Window(window), &attributes)) {
    error = "no such window";
    XCloseDisplay(d);
    return false;
  }
  XImage* image = XGetImage(d, Window(window), 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) {
    error = "cannot read the window";
    XCloseDisplay(d);
    return false;
  }
  // The output is touched only once the image is in hand, so a failed capture leaves the caller's
  // picture as it was.
  out.width = attributes.width;
  out.height = attributes.height;
  out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      out.pixels[size_t(y) * size_t(out.width) + size_t(x)] =
          channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 | channel(p, image->blue_mask);
    }
  XDestroyImage(image);
  XCloseDisplay(d);
  return true;
}

bool display_answers(const std::string& display_name) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

bool write_rgb_png(const RgbImage& image, const std::string& path) {
  return pc::write_rgb_png(image.width, image.height, image.pixels.data(), path);
}

bool send_close_request(const std::string& display_name, unsigned long window, std::string& error) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) {
    error = "cannot open display " + display_name;
    return false;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Window(window);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // Success means only that the request was sent; the program may still take its time or stay
  // open.
  const bool sent = XSendEvent(d, Window(window), False, NoEventMask, &e) != 0;
  // Pushes the buffered request out and waits until the server has processed it, before the
  // connection goes away.
  XSync(d, False);
  XCloseDisplay(d);
  if (!sent) error = "cannot send to the window";
  return sent;
}

bool window_property(const std::string& display_name, unsigned long window, const std::string& name,
                     WindowProperty& out, std::string& error) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) {
    error = "cannot open display " + display_name;
    return false;
  }
  out = {};
  if (window == 0) window = DefaultRootWindow(d);
  // True means only an existing atom is looked up: an unknown name gives None instead of being
  // created on the server.
  const Atom atom = XInternAtom(d, name.c_str(), True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property still returns Success, with type None, hence the last test. The length
  // counts 32-bit units. A 16-bit property counts as read but leaves both fields of out empty.
  const bool read = atom != None && XGetWindowProperty(d, Window(window), atom, 0, 1 << 24, False,
                                                       AnyPropertyType, &type, &format, &count, &after,
                                                       &data) == Success && type != None;
  if (read && format == 8) {
    // Taking the length from count keeps zero bytes inside the text, such as those between the two
    // strings of WM_CLASS.
    out.text.assign(reinterpret_cast<const char*>(data), count);
  } else if (read && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* items = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count; ++i) out.items.push_back(uint32_t(items[i]));
  }
  if (data) XFree(data);
  XCloseDisplay(d);
  if (!read) error = "the window has no " + name;
  return read;
}

bool window_geometry(const std::string& display_name, unsigned long window, int& x, int& y, int& width,
                     int& height, std::string& error) {
  Display* d = XOpenDisplay(display_name.c_str());
  if (!d) {
    error = "cannot open display " + display_name;
    return false;
  }
  XWindowAttributes attributes;
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the window's own corner 0,0 is translated to root coordinates instead.
  const bool ok = XGetWindowAttributes(d, Window(window), &attributes) &&
                  XTranslateCoordinates(d, Window(window), DefaultRootWindow(d), 0, 0, &x, &y, &child);
  width = attributes.width;
  height = attributes.height;
  XCloseDisplay(d);
  if (!ok) error = "no such window";
  return ok;
}
