// The SDL2 desktop: opens the game window, waits for its events and reads them for the frame loop, and puts what
// changed on the window.
#include "platform/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "platform/picture_placement.h"
#include "platform/sdl/pixels/pixel_path.h"
#include "platform/sdl/session/desktop_scale.h"
#include "platform/sdl/session/no_display.h"
#include "platform/sdl/session/session_bus.h"
#include "platform/sdl/session/session_variable.h"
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
// program and what the libraries say kept for the player's line; fails
// when there is no display.
Outcome StartVideo() {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return Failure{NoDisplayLine("", SDL_GetError())};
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
  if (!WithStderrKept(start, said)) return Failure{NoDisplayLine(said, why)};
  PassOn(said);
  return Done{};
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

// The game's window on SDL: shown, presented on and waited on by the frame
// loop; centred, sized and scaled with X's help where the display is X.
class SdlDesktop final : public Desktop {
 public:
  SdlDesktop() = default;
  SdlDesktop(const SdlDesktop&) = delete;
  SdlDesktop& operator=(const SdlDesktop&) = delete;
  ~SdlDesktop() override {
    DropXErrorsFromNowOn();
    pixels.reset();  // while SDL's connection to the X server is still open, before the window
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void SetClientSize(int w, int h) override;
  void CentreOnScreen() override;
  Input Show(FrameLoop& loop) override;
  bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) override;
  Input Wait(const FrameWait& wait) override;

  int DesktopsScale();

  SDL_Window* window = nullptr;
  // How the picture reaches the window's pixels, chosen as it opens.
  std::unique_ptr<PixelPath> pixels;
  int scale = 1;  // each picture pixel is a square of scale × scale window pixels
  WindowSetup setup;

 private:
  std::optional<FrameWidths> FrameToldBeforeShown();
  void RecentreOnceFramed();
  void FollowFrame();
  void TellCompositorTheSize();
  Rect CentringAreaBeforeShown();
  void MoveFrameTo(ScreenPoint corner, const FrameWidths& known);
  void MoveShownFrameTo(ScreenPoint corner, const FrameWidths& frame);
  bool Place(const Surface& picture);
  bool Lost(Input& input);
  void Handle(const SDL_Event& e, Input& input);
  void OnWindowEvent(const SDL_WindowEvent& e, Input& input);
  void FollowCompositorsSize();
  bool HasItsOwnSize() const;
  // A pointer event at a position in window units, on the picture.
  PointerEvent OnPicture(PointerEvent::Kind kind, int buttons, int x, int y) const {
    const PicturePoint p = PictureAt(at_, x * pixel_ratio_, y * pixel_ratio_);
    return PointerEvent{kind, buttons, p.x, p.y};
  }

  bool visible_ = false;
  std::string x_lost_;  // why the X server refused the game, once it has
  // The window's own size, in SDL's units.
  int own_width_ = 0, own_height_ = 0;
  // Where the picture lies on the window's pixels.
  Placement at_;
  // The window's pixels per unit of its size and of pointer positions.
  int pixel_ratio_ = 1;
  std::optional<Centring> centring_;  // how the window was centred, once it has been
  bool frame_asked_ = false;
  std::optional<FrameWidths> frame_before_shown_;
  std::optional<Rect> area_before_shown_;
};

// The frame the window manager will draw around the client area, asked for
// once before the window is shown: the scale and the centring both use it.
std::optional<FrameWidths> SdlDesktop::FrameToldBeforeShown() {
  if (!frame_asked_) frame_before_shown_ = XFrameOf(window);
  frame_asked_ = true;
  return frame_before_shown_;
}

// The part of the screen the window is centred on, asked for once before it
// is shown (each time a few round trips to an X server): the scale and the
// centring both use it.
Rect SdlDesktop::CentringAreaBeforeShown() {
  if (!area_before_shown_) area_before_shown_ = CentringAreaOf(window);
  return *area_before_shown_;
}

// Centres the frame the window manager draws, or will draw, around the
// client area. On X the window manager is asked what frame it will draw
// before the window is shown, so that it is placed once and for all.
void SdlDesktop::CentreOnScreen() {
  const Rect area = CentringAreaBeforeShown();
  if (area.Empty()) return;
  const std::optional<FrameWidths> told = FrameToldBeforeShown();
  const FrameWidths known = FrameOf(window);
  const FrameWidths frame = told.value_or(known);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const ScreenPoint corner = CentredFrame(area, frame, w, h);
  MoveFrameTo(corner, known);
  centring_ = Centring{frame, told.has_value(), corner};
}

// A window whose frame no one could tell before it was shown is centred
// again once the window manager has framed it: on X once it has (waited for
// a little), elsewhere if it has by then.
void SdlDesktop::RecentreOnceFramed() {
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
    centring_->corner = *corner;
  }
}

// A frame the window manager drew or told only after the wait for it (or
// told otherwise than it answered before the window was shown) is centred
// too, while the window is where the game put it.
void SdlDesktop::FollowFrame() {
  const std::optional<FrameWidths> now = XFrameNow(window);
  const std::optional<ScreenPoint> client = XClientPlace(window);
  if (!centring_ || !now || !client) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (const std::optional<ScreenPoint> corner = Refollowed(CentringAreaOf(window), *centring_, *now, *client, w, h)) {
    MoveShownFrameTo(*corner, *now);
    centring_->corner = *corner;
  }
  centring_->frame = *now;
}

// SDL takes the client area's place and asks for the frame's top-left
// where the frame it knows of leaves it. On X the window is asked to move
// there as SDL asks, but at once: SDL would then wait to see the move take
// hold, eight round trips to the server (most of a second over a slow link)
// or 100 ms where the window manager does not move it; it learns the
// window's place from the server, as it does of every move.
void SdlDesktop::MoveFrameTo(ScreenPoint corner, const FrameWidths& known) {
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
void SdlDesktop::MoveShownFrameTo(ScreenPoint corner, const FrameWidths& frame) {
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
bool SdlDesktop::Place(const Surface& picture) {
  int w = 0, h = 0;
  if (!visible_ || !x_lost_.empty() || picture.Width() <= 0 || picture.Height() <= 0 || !pixels->PixelSize(w, h)) {
    return false;
  }
  pixel_ratio_ = pixels->PixelRatio();
  at_ = Centred(picture, w, h, scale);
  return true;
}

bool SdlDesktop::Present(const Surface& picture, std::span<const Rect> changed, bool whole) {
  if (!Place(picture)) return false;
  return whole ? pixels->ShowWhole(picture, changed, at_) : pixels->ShowChanged(picture, changed, at_);
}

void SdlDesktop::OnWindowEvent(const SDL_WindowEvent& e, Input& input) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      input.closed = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      FollowCompositorsSize();
      input.repaint = true;
      break;
    default:
      break;
  }
}

// Pointer events from a touch screen come as mouse events too, and are
// handled like the mouse's.
void SdlDesktop::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:  // also how SIGINT and SIGTERM arrive, and how SDL says the compositor has gone
      input.closed = true;
      input.lost = LostDisplayLine(window);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window, input);
      break;
    case SDL_SYSWMEVENT:
      if (XFrameChangeSeen()) FollowFrame();
      break;
    case SDL_MOUSEMOTION:
      input.pointer.push_back(
          OnPicture(PointerEvent::Kind::kMove, ButtonsHeld(e.motion.state), e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      input.pointer.push_back(
          OnPicture(PointerEvent::Kind::kPress, ButtonCode(Pressed(e.button.button)), e.button.x, e.button.y));
      break;
    default:
      break;
  }
}

// The X server refused the game, or the Wayland connection broke: the game
// ends with the line that says so. A broken Wayland connection is looked for
// before SDL is asked: when it broke while Mesa read the compositor's
// messages to present a frame, SDL has not seen it, and libdecor's dispatch
// in SDL's next pump would go round for good on the messages it can no
// longer dispatch.
bool SdlDesktop::Lost(Input& input) {
  std::string line = x_lost_.empty() ? LostDisplayLine(window) : x_lost_;
  // A window another program destroyed may first show as a present into it
  // that the server refused.
  if (!x_lost_.empty() && XWindowGone(window)) line = XWindowDestroyedLine();
  if (line.empty()) return false;
  input = Input::Closed(std::move(line));
  return true;
}

// One event at a time, the one that ends the wait: any others SDL holds end
// the next wait at once, which spares a pump of the display's events for
// each.
Input SdlDesktop::Wait(const FrameWait& wait) {
  Input input;
  if (Lost(input)) return input;
  SDL_Event e{};
  const int ms = WaitTimeoutMs(wait, NowUs());
  if (ms == kWaitForInputOnly ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms)) Handle(e, input);
  if (!input.closed) Lost(input);
  return input;
}

// The whole scale the desktop asks for, as far as the picture and the frame
// the window manager will draw around it (asked for on X before the window
// is shown) fit the monitor it is centred on.
int SdlDesktop::DesktopsScale() {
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
void SdlDesktop::SetClientSize(int w, int h) {
  const int ratio = PixelRatio(window);
  own_width_ = (w * scale + ratio - 1) / ratio;
  own_height_ = (h * scale + ratio - 1) / ratio;
  int now_w = 0, now_h = 0;
  SDL_GetWindowSize(window, &now_w, &now_h);
  if (now_w != own_width_ || now_h != own_height_) SDL_SetWindowSize(window, own_width_, own_height_);
}

bool SdlDesktop::HasItsOwnSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return w == own_width_ && h == own_height_;
}

// Tells a Wayland compositor the window's one size, as its smallest and
// largest (X has them from the start). SDL sends them for a window of a
// fixed size only when its limits change, and before the window is shown it
// has nothing to send them on; it sends those of a window of a fixed size,
// which is its own size here.
void SdlDesktop::TellCompositorTheSize() {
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
void SdlDesktop::FollowCompositorsSize() {
  if (OnX() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
  const bool own = HasItsOwnSize();
  const bool following = (SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0;
  if (!own && !following) SDL_SetWindowResizable(window, SDL_TRUE);
  if (own && following) SDL_SetWindowResizable(window, SDL_FALSE);
}

Result<std::unique_ptr<Desktop>> Desktop::Open(const WindowSetup& setup) {
  if (NoSession()) return Failure{NoDisplayLine("", SDL_GetError())};
  SetHintsBeforeInit(setup);
  StartNoSessionBus();
  HandleXErrors();
  if (Outcome video = StartVideo(); !video) return video.Failed();
  auto desktop = std::make_unique<SdlDesktop>();  // from here on it ends SDL when dropped
  desktop->window = SDL_CreateWindow(setup.caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     setup.width, setup.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!desktop->window) return Failure{NoWindowLine(SDL_GetError())};
  SetXCaption(desktop->window, setup.caption);
  SetIcon(desktop->window, setup.icon);
  SetXClassAndIcon(desktop->window, setup.app_id, setup.icon);
  SetXDecorations(desktop->window);
  desktop->setup = setup;
  desktop->scale = setup.scale > 0 ? setup.scale : desktop->DesktopsScale();
  Result<std::unique_ptr<PixelPath>> pixels = ChoosePixelPath(desktop->window, setup.margin);
  if (!pixels) return pixels.Failed();
  desktop->pixels = std::move(*pixels);
  desktop->SetClientSize(setup.width, setup.height);
  TakePressPositionsFromX();
  return std::unique_ptr<Desktop>(std::move(desktop));
}

// Shown, the window is sized for the compositor, centred again once framed
// and painted whole; from then on a stop signal or an X error ends the loop.
Input SdlDesktop::Show(FrameLoop&) {
  SDL_ShowWindow(window);
  visible_ = true;
  TellCompositorTheSize();
  RecentreOnceFramed();
  FollowXFrame(window);
  StopSignalsEndTheLoop();
  EndOnXErrors([this](const std::string& line) { x_lost_ = line; });
  return Input::Repaint();
}
