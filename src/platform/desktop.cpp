// The SDL2 desktop: opens the game window, runs its 60 ms frame loop on the main thread and presents the kept image.
#include "platform/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/tick_schedule.h"
#include "platform/x_errors.h"

namespace {

constexpr int kTwipsPerPixel = 15;  // the shown image's pixel is a 96-dpi logical pixel
constexpr int kIconSide = 32;
// The window's client size until the game sets its own.
constexpr int kFirstWidth = 640;
constexpr int kFirstHeight = 480;

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// SDL waits for events in whole milliseconds. Waking once per tick costs
// less than waking again for the rest of a millisecond, so a tick may come
// up to half a millisecond before it falls due as well as after; the grid of
// due times stays where it is.
constexpr std::int64_t kTickLeewayUs = 500;

// Whole milliseconds to wait for events before the tick due in `left_us`,
// rounded up from the start of its leeway.
int WaitMs(std::int64_t left_us) {
  const std::int64_t ms = (left_us - kTickLeewayUs + 999) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(ms, 1, std::numeric_limits<int>::max()));
}

// The game's button codes: 1 left, 2 right, 4 middle, 8 and 16 the side buttons.
int ButtonCode(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    case SDL_BUTTON_X1:
      return 8;
    case SDL_BUTTON_X2:
      return 16;
    default:
      return 0;
  }
}

// The sum of the codes of the buttons held in an SDL button state.
int ButtonsHeld(Uint32 state) {
  int held = 0;
  for (Uint8 b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
    if (state & SDL_BUTTON(b)) held |= ButtonCode(b);
  }
  return held;
}

// The game keeps pointer positions in 16-bit integers.
float ToInt16Range(int v) {
  return static_cast<float>(
      std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// ROKUMASU_TICK_TRACE=1 has the loop say on stderr when each tick is
// delivered and when pixels reach the window, for timing the game from
// outside: "tick" or "present", the steady and the wall clock in ms, and for
// a tick the steady time it fell due.
bool TraceAsked() {
  const char* value = Env("ROKUMASU_TICK_TRACE");
  return value && std::strcmp(value, "1") == 0;
}

void TraceLine(const char* event, std::int64_t due_us = -1) {
  using namespace std::chrono;
  const double steady_ms = duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
  const double wall_ms = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
  if (due_us < 0) {
    std::fprintf(stderr, "%s %.3f %.3f\n", event, steady_ms, wall_ms);
  } else {
    std::fprintf(stderr, "%s %.3f %.3f %.3f\n", event, steady_ms, wall_ms, static_cast<double>(due_us) / 1000.0);
  }
}

void SetHintsBeforeInit() {
  // Present through the window's framebuffer: an accelerated one would be a
  // software GL renderer here, with dozens of threads and five times the memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A press that also brings the window to the front is a press like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A windowed puzzle lets the desktop keep its compositor and screensaver.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // An X session with no Wayland beside it: try X alone, so that an X
  // server that cannot be reached is not followed by SDL's other drivers.
  if (!Env("SDL_VIDEODRIVER") && !Env("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// With no X or Wayland session and no video driver chosen by hand there is
// nothing to open a window on; asking SDL would only try its other drivers.
bool NoSession() { return !Env("SDL_VIDEODRIVER") && !Env("DISPLAY") && !Env("WAYLAND_DISPLAY"); }

// SDL's stand-in video drivers open no window anyone can see.
bool ShowsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The line for the player when no window can be opened.
std::string NoDisplayError() {
  if (const char* driver = Env("SDL_VIDEODRIVER")) {
    if (ShowsNothing(driver)) return std::string("no display found (SDL_VIDEODRIVER=") + driver + " shows no window)";
    return std::string("no display found (SDL_VIDEODRIVER=") + driver + ": " + SDL_GetError() + ")";
  }
  if (const char* display = Env("DISPLAY"))
    return std::string("no display found (cannot open DISPLAY ") + display + ")";
  return "no display found (is DISPLAY set?)";
}

void SetIcon(SDL_Window* window, const std::vector<std::uint32_t>& icon) {
  if (icon.size() != static_cast<std::size_t>(kIconSide * kIconSide)) return;
  // SDL only reads the pixels; it copies them into the window's icon.
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()), kIconSide,
                                                           kIconSide, 32, kIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!pixels) return;
  SDL_SetWindowIcon(window, pixels);
  SDL_FreeSurface(pixels);
}

// The window manager's frame around the client area.
struct Frame {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Frame&) const = default;
};

Frame FrameOf(SDL_Window* window) {
  Frame f;
  if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) return Frame{};
  return f;
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Rect Offset(const Rect& r, int dx, int dy) { return Rect{r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy}; }

// Copies the image's block `r` (already inside the target once offset by
// (dx, dy)) to the window surface, converting the pixels when the window's
// format is not 0x00RRGGBB.
void CopyBlock(SDL_Surface* target, const Surface& shown, const Rect& r, int dx, int dy) {
  const int w = r.x1 - r.x0;
  const int h = r.y1 - r.y0;
  const int bytes_per_pixel = target->format->BytesPerPixel;
  auto* dst = static_cast<Uint8*>(target->pixels) + (r.y0 + dy) * target->pitch + (r.x0 + dx) * bytes_per_pixel;
  const Color* src = shown.Row(r.y0) + r.x0;
  const int src_pitch = shown.Width() * static_cast<int>(sizeof(Color));
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    for (int y = 0; y < h; ++y) std::memcpy(dst + y * target->pitch, src + y * shown.Width(), w * sizeof(Color));
  } else {
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_XRGB8888, src, src_pitch, target->format->format, dst, target->pitch);
  }
}

}  // namespace

struct Desktop::Impl {
  ~Impl() {
    DropXErrorsFromNowOn();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void Centre();
  void RecentreOnceFramed();
  void Present(const Surface& shown, bool everything);
  void PresentIfMarked(Surface& shown);
  void Handle(const SDL_Event& e, Surface& shown, const WindowEvents& events);

  SDL_Window* window = nullptr;
  bool trace = false;
  bool visible = false;
  bool closing = false;
  bool centred = false;
  Frame centred_frame;
  Color margin = 0;
  // Where the image's top-left lies in the client area.
  int offset_x = 0;
  int offset_y = 0;
  // What was last presented: the image as it was then, row by row.
  int kept_width = 0;
  int kept_height = 0;
  std::vector<Color> kept;

 private:
  void PresentAll(SDL_Surface* target, const Surface& shown);
  void PresentChanged(SDL_Surface* target, const Surface& shown);
  Rect CopyToWindow(SDL_Surface* target, const Surface& shown, const Rect& r) const;
  Rect ChangedArea(const Surface& shown) const;
  void Keep(const Surface& shown, const Rect& r);
  const Color* KeptRow(int y) const { return &kept[static_cast<std::size_t>(y) * kept_width]; }
  void OnWindowEvent(const SDL_WindowEvent& e, const Surface& shown);
  float ImageX(int x) const { return ToInt16Range(x - offset_x); }
  float ImageY(int y) const { return ToInt16Range(y - offset_y); }
};

void Desktop::Impl::Centre() {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(display, &screen) != 0) return;
  const Frame f = FrameOf(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const int outer_w = f.left + w + f.right;
  const int outer_h = f.top + h + f.bottom;
  // SDL places the client area; the frame goes around it.
  SDL_SetWindowPosition(window, screen.x + (screen.w - outer_w) / 2 + f.left,
                        screen.y + (screen.h - outer_h) / 2 + f.top);
  centred = true;
  centred_frame = f;
}

// A hidden window has no frame yet: once shown, centre it again if the
// window manager has framed it.
void Desktop::Impl::RecentreOnceFramed() {
  if (centred && FrameOf(window) != centred_frame) Centre();
}

void Desktop::Impl::Present(const Surface& shown, bool everything) {
  if (!visible || closing) return;
  // Called every time: SDL makes a new window surface after a size change.
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target || shown.Width() == 0 || shown.Height() == 0) return;
  const int x = (target->w - shown.Width()) / 2;
  const int y = (target->h - shown.Height()) / 2;
  const bool placed_again = x != offset_x || y != offset_y;
  const bool resized = kept_width != shown.Width() || kept_height != shown.Height();
  offset_x = x;
  offset_y = y;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  if (everything || placed_again || resized) {
    PresentAll(target, shown);
  } else {
    PresentChanged(target, shown);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

void Desktop::Impl::PresentAll(SDL_Surface* target, const Surface& shown) {
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, (margin >> 16) & 0xFF, (margin >> 8) & 0xFF, margin & 0xFF));
  kept_width = shown.Width();
  kept_height = shown.Height();
  kept.assign(static_cast<std::size_t>(kept_width) * kept_height, 0);
  const Rect whole{0, 0, kept_width, kept_height};
  Keep(shown, whole);
  CopyToWindow(target, shown, whole);
  SDL_UpdateWindowSurface(window);
  if (trace) TraceLine("present");
}

void Desktop::Impl::PresentChanged(SDL_Surface* target, const Surface& shown) {
  const Rect changed = ChangedArea(shown);
  if (changed.Empty()) return;
  Keep(shown, changed);
  const Rect sent = CopyToWindow(target, shown, changed);
  if (sent.Empty()) return;
  const SDL_Rect rect = ToSdl(sent);
  SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  if (trace) TraceLine("present");
}

// Copies the image's block `r` to where it lies in the client area; returns
// the part of the client area it covers.
Rect Desktop::Impl::CopyToWindow(SDL_Surface* target, const Surface& shown, const Rect& r) const {
  const Rect on_target = Intersect(Offset(r, offset_x, offset_y), Rect{0, 0, target->w, target->h});
  if (!on_target.Empty()) CopyBlock(target, shown, Offset(on_target, -offset_x, -offset_y), offset_x, offset_y);
  return on_target;
}

// The bounding box of the pixels that differ from what was last presented.
Rect Desktop::Impl::ChangedArea(const Surface& shown) const {
  const int w = kept_width;
  const std::size_t row_bytes = static_cast<std::size_t>(w) * sizeof(Color);
  auto row_changed = [&](int y) { return std::memcmp(shown.Row(y), KeptRow(y), row_bytes) != 0; };
  int y0 = 0;
  while (y0 < kept_height && !row_changed(y0)) ++y0;
  if (y0 == kept_height) return Rect{};
  int y1 = kept_height;
  while (!row_changed(y1 - 1)) --y1;
  int x0 = w, x1 = 0;
  for (int y = y0; y < y1; ++y) {
    const Color* now = shown.Row(y);
    const Color* was = KeptRow(y);
    const int first = static_cast<int>(std::mismatch(now, now + w, was).first - now);
    if (first == w) continue;
    int last = w;
    while (now[last - 1] == was[last - 1]) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
  }
  return Rect{x0, y0, x1, y1};
}

void Desktop::Impl::Keep(const Surface& shown, const Rect& r) {
  for (int y = r.y0; y < r.y1; ++y) {
    std::copy(shown.Row(y) + r.x0, shown.Row(y) + r.x1,
              kept.begin() + static_cast<std::ptrdiff_t>(y) * kept_width + r.x0);
  }
}

void Desktop::Impl::PresentIfMarked(Surface& shown) {
  if (shown.TakeRepaintMark()) Present(shown, false);
}

void Desktop::Impl::OnWindowEvent(const SDL_WindowEvent& e, const Surface& shown) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      closing = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Present(shown, true);
      break;
    default:
      break;
  }
}

// Pointer events from a touch screen come as mouse events too, and are
// handled like the mouse's.
void Desktop::Impl::Handle(const SDL_Event& e, Surface& shown, const WindowEvents& events) {
  switch (e.type) {
    case SDL_QUIT:  // also how SIGINT and SIGTERM arrive
      closing = true;
      return;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window, shown);
      return;
    case SDL_MOUSEMOTION:
      if (events.mouse_move) events.mouse_move(ButtonsHeld(e.motion.state), ImageX(e.motion.x), ImageY(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (events.mouse_down) events.mouse_down(ButtonCode(e.button.button), ImageX(e.button.x), ImageY(e.button.y));
      break;
    default:
      return;
  }
  PresentIfMarked(shown);
}

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::Open(const std::string& caption, const std::vector<std::uint32_t>& icon,
                                       std::string& error) {
  if (NoSession()) {
    error = NoDisplayError();
    return nullptr;
  }
  SetHintsBeforeInit();
  HandleXErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = NoDisplayError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();  // from here on it ends SDL when dropped
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = NoDisplayError();
    return nullptr;
  }
  impl->window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFirstWidth,
                                  kFirstHeight, SDL_WINDOW_HIDDEN);
  if (!impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SetIcon(impl->window, icon);
  impl->trace = TraceAsked();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

int Desktop::TwipsPerPixelX() const { return kTwipsPerPixel; }
int Desktop::TwipsPerPixelY() const { return kTwipsPerPixel; }

void Desktop::SetClientSize(int w, int h) { SDL_SetWindowSize(impl_->window, w, h); }

void Desktop::CentreOnScreen() { impl_->Centre(); }

void Desktop::Refresh(const Surface& shown) { impl_->Present(shown, false); }

void Desktop::Close() { impl_->closing = true; }

void Desktop::Run(Surface& shown, Color margin, const WindowEvents& events) {
  Impl& d = *impl_;
  if (d.closing) return;
  d.margin = margin;
  SDL_ShowWindow(d.window);
  d.visible = true;
  d.RecentreOnceFramed();
  d.Present(shown, true);
  // The first tick comes as soon as the window is shown, so that the title
  // is on screen at once rather than a frame later; the grid runs from it.
  std::int64_t due = NowUs();
  while (!d.closing) {
    const std::int64_t now = NowUs();
    if (now >= due - kTickLeewayUs) {
      if (d.trace) TraceLine("tick", due);
      if (events.tick) events.tick();
      due = NextTickDue(due, now);
      d.PresentIfMarked(shown);
      continue;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, WaitMs(due - now))) d.Handle(e, shown, events);
  }
}
