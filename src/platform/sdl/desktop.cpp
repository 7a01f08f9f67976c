// The SDL2 desktop: opens the game window, waits for and delivers its events for the frame loop, and presents what
// changed.
#include "platform/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/sdl/session/desktop_scale.h"
#include "platform/sdl/session/no_display.h"
#include "platform/sdl/pixels/pixel_path.h"
#include "platform/sdl/session/stop_signals.h"
#include "platform/sdl/x11/errors.h"
#include "platform/sdl/x11/window.h"
#include "platform/tick_trace.h"

namespace {

// Moves that may be asked of the window manager to put a shown window's frame in the middle.
constexpr int kCentringMoves = 3;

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

void SetHintsBeforeInit(const WindowSetup& setup) {
  // The Wayland app_id names the desktop entry, as WM_CLASS does on X, so
  // that a compositor finds the entry's icon and a dock groups the window
  // with it. A name the player gives SDL stays.
  if (!setup.app_id.empty()) SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", setup.app_id.c_str(), 0);
  // Present through the window's framebuffer: an accelerated one would be a
  // software GL renderer here, with dozens of threads and five times the memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A press that also brings the window to the front is a press like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A windowed puzzle lets the desktop keep its compositor and screensaver.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL would grab the pointer on every press and free it on every release,
  // each a round trip to the X server inside its event pump, which under a
  // flood of presses never returns to the frame loop. A button held on the
  // window already has the pointer's moves sent to it anywhere, by X itself;
  // SDL only clamps their position to the window's edges.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // An X session with no Wayland beside it: try X alone, so that an X
  // server that cannot be reached is not followed by SDL's other drivers.
  if (!SessionVariable("SDL_VIDEODRIVER") && !SessionVariable("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
}

// Starts SDL's events, then its video with the stop signals ending the
// program and what the libraries say kept for the player's line; false,
// with `error` set, when there is no display.
bool StartVideo(std::string& error) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error = NoDisplayLine("", SDL_GetError());
    return false;
  }
  StopSignalsEndStartUp();
  std::string said, why;
  // SDL ends within the capture too: a driver that failed may say it again.
  // Where no real driver started, SDL may have fallen back on a stand-in.
  const auto start = [&why] {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && !ShowsNothing(SDL_GetCurrentVideoDriver())) return true;
    why = SDL_GetError();
    SDL_Quit();
    return false;
  };
  if (!WithStderrKept(start, said)) {
    error = NoDisplayLine(said, why);
    return false;
  }
  PassOn(said);
  return true;
}

void SetIcon(SDL_Window* window, const std::vector<std::uint32_t>& icon) {
  if (icon.size() != static_cast<std::size_t>(kWindowIconSide * kWindowIconSide)) return;
  // SDL only reads the pixels; it copies them into the window's icon.
  SDL_Surface* pixels =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.data()), kWindowIconSide, kWindowIconSide, 32,
                                         kWindowIconSide * 4, SDL_PIXELFORMAT_ARGB8888);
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
    pixels.reset();  // while SDL's connection to the X server is still open, before the window
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void Centre();
  void RecentreOnceFramed();
  void TellCompositorTheSize();
  void PresentDamage(Surface& shown) override;
  void PresentWhole(Surface& shown);
  bool WaitForEvent(int timeout_ms) override;
  bool DeliverEvent() override;
  void SetClientSize(int w, int h);
  int DesktopsScale();

  SDL_Window* window = nullptr;
  // How the picture reaches the window's pixels, chosen as it opens.
  std::unique_ptr<PixelPath> pixels;
  int scale = 1;  // each picture pixel is a square of scale × scale window pixels
  WindowSetup setup;
  FrameLoop loop;
  Surface* shown_surface = nullptr;  // from the start of the frame loop
  bool visible = false;
  std::string lost;  // why the display went away or refused the game, once it has

 private:
  std::optional<FrameWidths> FrameToldBeforeShown();
  Rect CentringAreaBeforeShown();
  void MoveFrameTo(ScreenPoint corner, const FrameWidths& known);
  void MoveShownFrameTo(ScreenPoint corner, const FrameWidths& frame);
  bool Place(const Surface& shown);
  void Handle(const SDL_Event& e);
  void OnWindowEvent(const SDL_WindowEvent& e);
  void FollowCompositorsSize();
  bool HasItsOwnSize() const;
  // A pointer position in window units as a position on the picture.
  PicturePoint OnPicture(int x, int y) const { return PictureAt(at_, x * pixel_ratio_, y * pixel_ratio_); }

  // The window's own size, in SDL's units.
  int own_width_ = 0, own_height_ = 0;
  // Where the picture lies on the window's pixels.
  Placement at_;
  // The window's pixels per unit of its size and of pointer positions.
  int pixel_ratio_ = 1;
  // The event that ended the last wait, until it is delivered.
  SDL_Event waited_{};
  bool has_waited_ = false;
  std::optional<Centring> centring_;  // how the window was centred, once it has been
  bool frame_asked_ = false;
  std::optional<FrameWidths> frame_before_shown_;
  std::optional<Rect> area_before_shown_;
};

// The frame the window manager will draw around the client area, asked for
// once before the window is shown: the scale and the centring both use it.
std::optional<FrameWidths> Desktop::Impl::FrameToldBeforeShown() {
  if (!frame_asked_) frame_before_shown_ = XFrameOf(window);
  frame_asked_ = true;
  return frame_before_shown_;
}

// The part of the screen the window is centred on, asked for once before it
// is shown (each time a few round trips to an X server): the scale and the
// centring both use it.
Rect Desktop::Impl::CentringAreaBeforeShown() {
  if (!area_before_shown_) area_before_shown_ = CentringAreaOf(window);
  return *area_before_shown_;
}

// Centres the frame the window manager draws, or will draw, around the
// client area. On X the window manager is asked what frame it will draw
// before the window is shown, so that it is placed once and for all.
void Desktop::Impl::Centre() {
  const Rect area = CentringAreaBeforeShown();
  if (area.Empty()) return;
  const std::optional<FrameWidths> told = FrameToldBeforeShown();
  const FrameWidths known = FrameOf(window);
  const FrameWidths frame = told.value_or(known);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  MoveFrameTo(CentredFrame(area, frame, w, h), known);
  centring_ = Centring{frame, told.has_value()};
}

// A window whose frame no one could tell before it was shown is centred
// again once the window manager has framed it: on X once it has (waited for
// a little), elsewhere if it has by then.
void Desktop::Impl::RecentreOnceFramed() {
  if (!centring_ || centring_->frame_told) return;
  const std::optional<FrameWidths> now = OnX() ? XFrameOnceShown(window) : std::optional(FrameOf(window));
  if (!now) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (const std::optional<ScreenPoint> corner = Recentred(CentringAreaOf(window), *centring_, *now, w, h)) {
    if (OnX()) {
      MoveShownFrameTo(*corner, *now);
    } else {
      MoveFrameTo(*corner, *now);
    }
    centring_->frame = *now;
  }
}

// SDL takes the client area's place and asks for the frame's top-left
// where the frame it knows of leaves it. On X the window is asked to move
// there as SDL asks, but at once: SDL would then wait to see the move take
// hold, eight round trips to the server (most of a second over a slow link)
// or 100 ms where the window manager does not move it; it learns the
// window's place from the server, as it does of every move.
void Desktop::Impl::MoveFrameTo(ScreenPoint corner, const FrameWidths& known) {
  if (OnX()) {
    XMoveClient(window, corner);
    return;
  }
  SDL_SetWindowPosition(window, corner.x + known.left, corner.y + known.top);
}

// Window managers read a move of a window they have framed as the frame's
// place or as the client area's, and one (fvwm) reads its first move one way
// and the next the other: so each move is followed by where it left the
// client area, and the next move asks for what the last one missed, until
// the frame is where it belongs.
void Desktop::Impl::MoveShownFrameTo(ScreenPoint corner, const FrameWidths& frame) {
  const ScreenPoint client{corner.x + frame.left, corner.y + frame.top};
  std::optional<ScreenPoint> now = XSettledClientPlace(window, std::nullopt);
  ScreenPoint asked = corner;
  for (int move = 0; move < kCentringMoves && now && *now != client; ++move) {
    XMoveClient(window, asked);
    const std::optional<ScreenPoint> landed = XSettledClientPlace(window, *now);
    if (!landed || *landed == *now) return;  // the window manager keeps the window where it is
    asked = ScreenPoint{asked.x + client.x - landed->x, asked.y + client.y - landed->y};
    now = landed;
  }
}

// Centres the picture in the window's pixels, asked for every time (SDL
// makes the window new pixels after a change of size); false while nothing
// can be shown.
bool Desktop::Impl::Place(const Surface& shown) {
  int w = 0, h = 0;
  if (!visible || loop.Closing() || shown.Width() <= 0 || shown.Height() <= 0 || !pixels->PixelSize(w, h)) return false;
  pixel_ratio_ = pixels->PixelRatio();
  at_ = Centred(shown, w, h, scale);
  return true;
}

// What the handlers changed since the last present; nothing when nothing
// did. Kept until the window can show it.
void Desktop::Impl::PresentDamage(Surface& shown) {
  if (shown.Changed().Empty() || !Place(shown)) return;
  const Damage changed = shown.TakeDamage();
  if (pixels->ShowChanged(shown, changed.Rects(), at_)) TracePresent();
}

// The whole client area: the margin, then the whole picture, as after the
// window is shown, uncovered or resized.
void Desktop::Impl::PresentWhole(Surface& shown) {
  if (!Place(shown)) return;
  const Damage changed = shown.TakeDamage();
  if (pixels->ShowWhole(shown, changed.Rects(), at_)) TracePresent();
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
      FollowCompositorsSize();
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
    case SDL_QUIT:  // also how SIGINT and SIGTERM arrive, and how SDL says the compositor has gone
      lost = LostDisplayLine(window);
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

// SDL hands over the event that ends a wait; it is kept until delivered. A
// broken Wayland connection ends the wait as SDL's quit does, before SDL is
// asked: when it broke while Mesa read the compositor's messages to present
// a frame, SDL has not seen it, and libdecor's dispatch in SDL's next pump
// would go round for good on the messages it can no longer dispatch.
bool Desktop::Impl::WaitForEvent(int timeout_ms) {
  if (has_waited_) return true;
  if (!LostDisplayLine(window).empty()) {
    waited_ = SDL_Event{};
    waited_.type = SDL_QUIT;
    return has_waited_ = true;
  }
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
  const FrameWidths frame = FrameToldBeforeShown().value_or(FrameOf(window));
  const Rect monitor = CentringAreaBeforeShown();
  const SDL_Rect on{monitor.x0, monitor.y0, monitor.x1 - monitor.x0, monitor.y1 - monitor.y0};
  const ScreenRoom room = RoomFor(window, on, frame.left + frame.right, frame.top + frame.bottom);
  return WholeScale(DesktopScale(ReadScaleSigns(window)), setup.width, setup.height, room);
}

// A client area of w × h picture pixels, each a square of `scale` window
// pixels; SDL sizes windows in units of pixel_ratio pixels. A window that
// has that size already is left alone: on X, SDL waits several round trips
// to the server to see a size it asks for take hold.
void Desktop::Impl::SetClientSize(int w, int h) {
  const int ratio = PixelRatio(window);
  own_width_ = (w * scale + ratio - 1) / ratio;
  own_height_ = (h * scale + ratio - 1) / ratio;
  int now_w = 0, now_h = 0;
  SDL_GetWindowSize(window, &now_w, &now_h);
  if (now_w != own_width_ || now_h != own_height_) SDL_SetWindowSize(window, own_width_, own_height_);
}

bool Desktop::Impl::HasItsOwnSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return w == own_width_ && h == own_height_;
}

// Tells a Wayland compositor the window's one size, as its smallest and
// largest (X has them from the start). SDL sends them for a window of a
// fixed size only when its limits change, and before the window is shown it
// has nothing to send them on; it sends those of a window of a fixed size,
// which is its own size here.
void Desktop::Impl::TellCompositorTheSize() {
  if (OnX()) return;
  SDL_SetWindowResizable(window, SDL_TRUE);
  SDL_SetWindowResizable(window, SDL_FALSE);
}

// A compositor may give the window a size of its own (tiled, maximised or
// full screen); the game then fills it, the picture in the middle. SDL
// keeps such a size as a window's own once it is not full screen, and would
// keep it when the compositor gives the window back its own size: so while
// the compositor imposes a size the window follows the compositor's sizes
// as a resizable window would, and once given its own size back it is of
// one size again, which it tells the compositor.
void Desktop::Impl::FollowCompositorsSize() {
  if (OnX() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
  const bool own = HasItsOwnSize();
  const bool following = (SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0;
  if (!own && !following) SDL_SetWindowResizable(window, SDL_TRUE);
  if (own && following) SDL_SetWindowResizable(window, SDL_FALSE);
}

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), loop_(impl_->loop) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::Open(const WindowSetup& setup, std::string& error) {
  if (NoSession()) {
    error = NoDisplayLine("", SDL_GetError());
    return nullptr;
  }
  SetHintsBeforeInit(setup);
  HandleXErrors();
  if (!StartVideo(error)) return nullptr;
  auto impl = std::make_unique<Impl>(setup.tick_period_us);  // from here on it ends SDL when dropped
  impl->window = SDL_CreateWindow(setup.caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, setup.width,
                                  setup.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = NoWindowLine(SDL_GetError());
    return nullptr;
  }
  SetXCaption(impl->window, setup.caption);
  SetIcon(impl->window, setup.icon);
  SetXClassAndIcon(impl->window, setup.app_id, setup.icon);
  impl->setup = setup;
  impl->scale = setup.scale > 0 ? setup.scale : impl->DesktopsScale();
  impl->pixels = ChoosePixelPath(impl->window, setup.margin, error);
  if (!impl->pixels) return nullptr;
  impl->SetClientSize(setup.width, setup.height);
  TakePressPositionsFromX();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

void Desktop::SetClientSize(int w, int h) { impl_->SetClientSize(w, h); }

void Desktop::CentreOnScreen() { impl_->Centre(); }

std::string Desktop::Run(Surface& shown, const WindowEvents& events) {
  Impl& d = *impl_;
  if (d.loop.Closing()) return {};
  d.shown_surface = &shown;
  SDL_ShowWindow(d.window);
  d.visible = true;
  d.TellCompositorTheSize();
  d.RecentreOnceFramed();
  d.PresentWhole(shown);
  StopSignalsEndTheLoop();
  EndOnXErrors([&d](const std::string& line) {
    d.lost = line;
    d.loop.Close();
  });
  d.loop.Run(d, shown, events);
  return d.lost;
}
