// Pointer input sent through X's test extension at a steady rate.
#include "pointer_flood.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <thread>

// Opens its own connection to the server and paces the events by their running count, which also
// picks between a move and a press with its release.
long FloodPointer(const std::string& display, int x0, int y0, int x1, int y1, int events_per_second,
                  std::chrono::seconds how_long, bool with_presses) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return -1;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto period = std::chrono::duration<double>(1.0 / events_per_second);
  const long total = events_per_second * how_long.count();
  int x = x0, y = y0, dx = 7, dy = 5;
  unsigned button = 1;
  long n = 0;
  while (n < total) {
    if (with_presses && n % 6 == 4) {
      XTestFakeButtonEvent(d, button, True, CurrentTime);
      XTestFakeButtonEvent(d, button, False, CurrentTime);
      button = button % 5 + 1;
      n += 2;
    } else {
      x += dx, y += dy;
      // A step past an edge is undone and one taken the other way: with x1 = 100, 98 goes to 105,
      // then back to 91.
      if (x < x0 || x >= x1) dx = -dx, x += 2 * dx;
      if (y < y0 || y >= y1) dy = -dy, y += 2 * dy;
      XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
      n += 1;
    }
    XFlush(d);
    // Waiting for a time counted from the start, not for a fixed pause, keeps late wake-ups from
    // adding up.
    std::this_thread::sleep_until(start + period * static_cast<double>(n));
  }
  XSync(d, False);
  XCloseDisplay(d);
  return n;
}
