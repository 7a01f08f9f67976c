// The SDL2 desktop: opens the game window, waits for and delivers its events for the frame loop, and presents what
// changed.
#include "platform/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/sdl/desktop_scale.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/texture_presenter.h"
#include "platform/sdl/x_errors.h"
#include "platform/sdl/x_window.h"
#include "platform/tick_trace.h"

namespace {

constexpr int kIconSide = 32;

// SDL's buttons as the game's.
struct SdlButton {
  Uint8 sdl;
  MouseButton game;
};
constexpr SdlButton kButtons[] = {
    {SDL_BUTTON_LEFT, MouseButton::kLeft},     {SDL_BUTTON_RIGHT, MouseButton::kRight},
    {SDL_BUTTON_MIDDLE, MouseButton::kMiddle}, {SDL_BUTTON_X1, MouseButton::kBack},
    {SDL_BUTTON_X2, MouseButton::kForward},
};

MouseButton Pressed(Uint8 sdl_button) {
  for (const SdlButton& b : kButtons) {
    if (b.sdl == sdl_button) return b.game;
  }
  return MouseButton::kOther;
}

// The sum of the codes of the buttons held in an SDL button state.
int ButtonsHeld(Uint32 state) {
  int held = 0;
  for (const SdlButton& b : kButtons) {
    if (state & SDL_BUTTON(b.sdl)) held |= ButtonCode(b.game);
  }
  return held;
}

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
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

bool OnX() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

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

// The window manager's frame around the client area, as far as SDL knows
// it: nothing before the window is first shown.
FrameWidths FrameOf(SDL_Window* window) {
  FrameWidths f;
  if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) return FrameWidths{};
  return f;
}

// The part of the screen to centre the window on: on X the primary monitor
// (else the one holding the pointer) as RandR reports them, elsewhere the
// display SDL has the window on.
Rect CentringAreaOf(SDL_Window* window) {
  if (const std::optional<XScreenLayout> x = XLayoutOf(window)) return CentringArea(x->screen, x->monitors, x->pointer);
  SDL_Rect b;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &b) != 0) return Rect{};
  return Rect{b.x, b.y, b.x + b.w, b.y + b.h};
}

}  // namespace

struct Desktop::Impl final : BlockingDesktop {
  explicit Impl(std::int64_t tick_period_us) : loop(*this, tick_period_us, NowUs) {}
  ~Impl() {
    DropXErrorsFromNowOn();
    x_pixels.reset();  // while SDL's connection to the X server is still open
    texture.reset();   // the renderer goes before its window
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void Centre();
  void RecentreOnceFramed();
  void MoveFrameTo(ScreenPoint corner, const FrameWidths& known);
  void PresentDamage(Surface& shown) override;
  void PresentWhole(Surface& shown);
  bool WaitForEvent(int timeout_ms) override;
  bool DeliverEvent() override;
  bool FindPixels(std::string& error);
  void SetClientSize(int w, int h);
  int DesktopsScale();

  SDL_Window* window = nullptr;
  // The window's pixels where SDL's window surface cannot hold them (X).
  std::unique_ptr<XImagePixels> x_pixels;
  // SDL's renderer, where the window has no pixels of its own to draw on.
  std::unique_ptr<TexturePresenter> texture;
  int scale = 1;  // each picture pixel is a square of scale × scale window pixels
  WindowSetup setup;
  FrameLoop loop;
  Surface* shown_surface = nullptr;  // from the start of the frame loop
  bool visible = false;
  std::optional<Centring> centring;  // how the window was centred, once it has been

 private:
  bool CanShow(const Surface& shown) const;
  SDL_Surface* Target(const Surface& shown);
  void Show(std::span<const SDL_Rect> rects);
  bool PlaceOnTexture(const Surface& shown);
  void Send(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed);
  void SendToTexture(const Surface& shown, std::span<const Rect> changed);
  void Handle(const SDL_Event& e);
  void OnWindowEvent(const SDL_WindowEvent& e);
  // A pointer position in window units as a position on the picture.
  PicturePoint OnPicture(int x, int y) const { return PictureAt(at_, x * pixel_ratio_, y * pixel_ratio_); }

  // Where the picture lies on the window's pixels.
  Placement at_;
  // The window's pixels per unit of its size and of pointer positions.
  int pixel_ratio_ = 1;
  // The event that ended the last wait, until it is delivered.
  SDL_Event waited_{};
  bool has_waited_ = false;
};

// Centres the frame the window manager draws, or will draw, around the
// client area. On X the window manager is asked what frame it will draw
// before the window is shown, so that it is placed once and for all.
void Desktop::Impl::Centre() {
  const Rect area = CentringAreaOf(window);
  if (area.Empty()) return;
  const std::optional<FrameWidths> told = XFrameOf(window);
  const FrameWidths known = FrameOf(window);
  const FrameWidths frame = told.value_or(known);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  MoveFrameTo(CentredFrame(area, frame, w, h), known);
  centring = Centring{frame, told.has_value()};
}

// A window whose frame no one could tell before it was shown is centred
// again once shown, if the window manager has framed it by then.
void Desktop::Impl::RecentreOnceFramed() {
  if (!centring) return;
  const FrameWidths known = FrameOf(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (const std::optional<ScreenPoint> corner = Recentred(CentringAreaOf(window), *centring, known, w, h)) {
    MoveFrameTo(*corner, known);
    centring->frame = known;
  }
}

// SDL takes the client area's place and asks for the frame's top-left
// where the frame it knows of leaves it.
void Desktop::Impl::MoveFrameTo(ScreenPoint corner, const FrameWidths& known) {
  SDL_SetWindowPosition(window, corner.x + known.left, corner.y + known.top);
}

bool Desktop::Impl::CanShow(const Surface& shown) const {
  return visible && !loop.Closing() && shown.Width() > 0 && shown.Height() > 0;
}

// The window's pixels with the picture centred in them, or null while
// nothing can be shown. Asked every time: SDL makes a new window surface
// after a size change.
SDL_Surface* Desktop::Impl::Target(const Surface& shown) {
  if (!CanShow(shown)) return nullptr;
  SDL_Surface* target = x_pixels ? x_pixels->Pixels() : SDL_GetWindowSurface(window);
  if (!target) return nullptr;
  pixel_ratio_ = 1;
  at_ = Centred(shown, target->w, target->h, scale);
  return target;
}

// Centres the picture in the renderer's pixels; false while nothing can be shown.
bool Desktop::Impl::PlaceOnTexture(const Surface& shown) {
  if (!CanShow(shown)) return false;
  int w = 0, h = 0;
  texture->PixelSize(w, h);
  pixel_ratio_ = PixelRatio(window);
  at_ = Centred(shown, w, h, scale);
  return true;
}

void Desktop::Impl::SendToTexture(const Surface& shown, std::span<const Rect> changed) {
  if (texture->Show(shown, changed, at_, setup.margin)) TracePresent();
}

void Desktop::Impl::Send(SDL_Surface* target, const Surface& shown, std::span<const Rect> changed) {
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const std::vector<SDL_Rect> sent = CopyToTarget(target, shown, changed, at_);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (sent.empty()) return;
  Show(sent);
}

// Puts the blocks `rects` of the window's pixels on the screen.
void Desktop::Impl::Show(std::span<const SDL_Rect> rects) {
  if (x_pixels) {
    x_pixels->Show(rects);
  } else {
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }
  TracePresent();
}

// The window's pixels: SDL's window surface, or on X an image of the
// window's own format on a screen whose format SDL does not know (neither can
// hold a picture in indexed colours). Where the video driver gives a window
// no pixels of its own (Wayland), SDL's renderer with a streaming texture.
// With none of them nothing could be shown: the game refuses to run rather
// than run unseen.
bool Desktop::Impl::FindPixels(std::string& error) {
  if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) return true;
    error = std::string("cannot draw on this screen: its colours are indexed (") +
            SDL_GetPixelFormatName(surface->format->format) + "), not true colour";
    return false;
  }
  if (OnX()) {
    x_pixels = XImagePixels::For(window, error);
    return x_pixels != nullptr;
  }
  std::string why;
  texture = TexturePresenter::For(window, why);
  if (texture) return true;
  error = std::string("cannot show the window: SDL's ") + SDL_GetCurrentVideoDriver() +
          " video driver gives it no pixels and no renderer (" + why + ")";
  return false;
}

// What the handlers changed since the last present; nothing when nothing did.
void Desktop::Impl::PresentDamage(Surface& shown) {
  if (shown.Changed().Empty()) return;
  if (texture) {
    if (!PlaceOnTexture(shown)) return;  // kept until the window can show it
    const Damage changed = shown.TakeDamage();
    SendToTexture(shown, changed.Rects());
    return;
  }
  SDL_Surface* target = Target(shown);
  if (!target) return;  // kept until the window can show it
  const Damage changed = shown.TakeDamage();
  Send(target, shown, changed.Rects());
}

// The whole client area: the margin, then the whole picture, as after the
// window is shown, uncovered or resized.
void Desktop::Impl::PresentWhole(Surface& shown) {
  if (texture) {
    if (!PlaceOnTexture(shown)) return;
    shown.TakeDamage();
    SendToTexture(shown, {});  // the texture holds the whole picture
    return;
  }
  SDL_Surface* target = Target(shown);
  if (!target) return;
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  SDL_FillRect(target, nullptr, TargetPixel(target, setup.margin));
  shown.TakeDamage();
  const Rect picture{0, 0, shown.Width(), shown.Height()};
  CopyToTarget(target, shown, std::span<const Rect>(&picture, 1), at_);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  const SDL_Rect whole{0, 0, target->w, target->h};
  Show(std::span<const SDL_Rect>(&whole, 1));
}

void Desktop::Impl::OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      loop.Close();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      PresentWhole(*shown_surface);
      break;
    default:
      break;
  }
}

// Pointer events from a touch screen come as mouse events too, and are
// handled like the mouse's.
void Desktop::Impl::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // also how SIGINT and SIGTERM arrive
      loop.Close();
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      break;
    case SDL_MOUSEMOTION: {
      const PicturePoint p = OnPicture(e.motion.x, e.motion.y);
      loop.PointerMoved(ButtonsHeld(e.motion.state), p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const PicturePoint p = OnPicture(e.button.x, e.button.y);
      loop.ButtonPressed(Pressed(e.button.button), p.x, p.y);
      break;
    }
    default:
      break;
  }
}

// SDL hands over the event that ends a wait; it is kept until delivered.
bool Desktop::Impl::WaitForEvent(int timeout_ms) {
  if (has_waited_) return true;
  has_waited_ = timeout_ms == kNoTimeout ? SDL_WaitEvent(&waited_) : SDL_WaitEventTimeout(&waited_, timeout_ms);
  return has_waited_;
}

// Only the event the wait took: any others SDL holds end the next wait at
// once, which spares a pump of the display's events for each.
bool Desktop::Impl::DeliverEvent() {
  if (!has_waited_) return false;
  has_waited_ = false;
  Handle(waited_);
  return true;
}

// The whole scale the desktop asks for, as far as the picture and the frame
// the window manager will draw around it (asked for on X before the window
// is shown) fit the monitor it is centred on.
int Desktop::Impl::DesktopsScale() {
  const FrameWidths frame = XFrameOf(window).value_or(FrameOf(window));
  const Rect monitor = CentringAreaOf(window);
  const SDL_Rect on{monitor.x0, monitor.y0, monitor.x1 - monitor.x0, monitor.y1 - monitor.y0};
  const ScreenRoom room = RoomFor(window, on, frame.left + frame.right, frame.top + frame.bottom);
  return WholeScale(DesktopScale(ReadScaleSigns(window)), setup.width, setup.height, room);
}

// A client area of w × h picture pixels, each a square of `scale` window
// pixels; SDL sizes windows in units of pixel_ratio pixels.
void Desktop::Impl::SetClientSize(int w, int h) {
  const int ratio = PixelRatio(window);
  SDL_SetWindowSize(window, (w * scale + ratio - 1) / ratio, (h * scale + ratio - 1) / ratio);
}

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), loop_(impl_->loop) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::Open(const WindowSetup& setup, std::string& error) {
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
  auto impl = std::make_unique<Impl>(setup.tick_period_us);  // from here on it ends SDL when dropped
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error = NoDisplayError();
    return nullptr;
  }
  impl->window = SDL_CreateWindow(setup.caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, setup.width,
                                  setup.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  SetXCaption(impl->window, setup.caption);
  SetIcon(impl->window, setup.icon);
  if (!impl->FindPixels(error)) return nullptr;
  impl->setup = setup;
  impl->scale = setup.scale > 0 ? setup.scale : impl->DesktopsScale();
  impl->SetClientSize(setup.width, setup.height);
  TakePressPositionsFromX();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

void Desktop::SetClientSize(int w, int h) { impl_->SetClientSize(w, h); }

void Desktop::CentreOnScreen() { impl_->Centre(); }

void Desktop::Run(Surface& shown, const WindowEvents& events) {
  Impl& d = *impl_;
  if (d.loop.Closing()) return;
  d.shown_surface = &shown;
  SDL_ShowWindow(d.window);
  d.visible = true;
  d.RecentreOnceFramed();
  d.PresentWhole(shown);
  d.loop.Run(d, shown, events);
}
