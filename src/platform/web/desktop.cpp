// The browser's desktop: the page's canvas as the game window, its mouse events and timers driving the shared frame
// loop, and presenting what changed as blocks of the canvas.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/desktop.h"
#include "platform/frame_loop.h"
#include "platform/picture_placement.h"
#include "platform/tick_schedule.h"
#include "platform/tick_trace.h"
#include "platform/window_scale.h"

// What the page's listeners call: (PageEvent, buttons, clientX, clientY).
using PageHandler = void (*)(int, int, double, double);

// clang-format off
// Whether the page has the canvas the game is drawn on.
EM_JS(int, PageHasCanvas, (), { return document.getElementById("game") ? 1 : 0; });

// Has the page lay itself out for a picture of `width` × `height`: the
// canvas's pixels, its place and size on the page, and the line beside it
// (layout.js); returns the canvas pixels per picture pixel, `scale` where the
// player asked for one, else the page's choice for the room it has.
EM_JS(int, LayOutPage, (int width, int height, int scale), { return Module.layOut(width, height, scale); });

// Puts the `width` × `height` RGBA pixels at `rgba` on the canvas at (x, y).
// The canvas's context is looked up once, not for every block of every tick.
EM_JS(void, PutBlock, (const unsigned char* rgba, int x, int y, int width, int height), {
  const c = Module.gameContext ||
            (Module.gameContext = document.getElementById("game").getContext("2d", {alpha: false}));
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  c.putImageData(new ImageData(pixels, width, height), x, y);
});

// Where the canvas's top-left lies in the page's CSS pixels, and the canvas
// pixels per CSS pixel (the picture may be shrunk or enlarged by a fraction).
EM_JS(void, CanvasOrigin, (double* origin), {
  const canvas = document.getElementById("game");
  const box = canvas.getBoundingClientRect();
  HEAPF64[(origin >> 3) + 0] = box.left;
  HEAPF64[(origin >> 3) + 1] = box.top;
  HEAPF64[(origin >> 3) + 2] = box.width > 0 ? canvas.width / box.width : 1;
});

// Has the page hand the game's `handler` its canvas's presses, the moves and
// releases anywhere on the page (a press on the canvas keeps its moves coming
// while held, as on the desktops), a finger or pen landing on the canvas, its
// moves and its lifting, and the window's new sizes, each as (PageEvent,
// buttons, clientX, clientY); or, with a null handler, stop. The mouse is
// heard by its own events, which tell each button's press; a finger or pen by
// pointer events, its first one alone. A press or landing is not handed on to
// the page: no text selection, no focus ring, no scrolling by the middle
// button, and no mouse events made up after a tap.
EM_JS(void, ListenToPage, (PageHandler handler), {
  const kind = {mousedown: 0, mousemove: 1, mouseup: 2, resize: 3, pointerdown: 4, pointermove: 1, pointerup: 2,
                pointercancel: 2};
  const canvas = document.getElementById("game");
  const at = {mousedown: canvas, mousemove: document, mouseup: document, resize: window, pointerdown: canvas,
              pointermove: document, pointerup: document, pointercancel: document};
  if (Module.heard) for (const type in at) at[type].removeEventListener(type, Module.heard);
  Module.heard = null;
  if (!handler) return;
  const handle = getWasmTableEntry(handler);
  Module.heard = (e) => {
    if (e.pointerType !== undefined && (e.pointerType === "mouse" || !e.isPrimary)) return;
    const pressed = e.type === "mousedown" || e.type === "pointerdown";
    if (pressed) e.preventDefault();
    handle(kind[e.type], e.type === "mousedown" ? e.button : e.buttons || 0, e.clientX || 0, e.clientY || 0);
  };
  for (const type in at) at[type].addEventListener(type, Module.heard);
});

// Tells the page that the game has ended.
EM_JS(void, TellPageTheGameEnded, (), { if (Module.gameEnded) Module.gameEnded(); });
// clang-format on

namespace {

// What the page's listeners hand the desktop, as ListenToPage numbers them.
enum class PageEvent { kPress = 0, kMove = 1, kRelease = 2, kResize = 3, kLanding = 4 };

// The game's button from the DOM's number of the button pressed.
MouseButton PressedButton(int dom_button) {
  constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight, MouseButton::kBack,
                                      MouseButton::kForward};
  return dom_button >= 0 && dom_button < static_cast<int>(std::size(kButtons)) ? kButtons[dom_button]
                                                                               : MouseButton::kOther;
}

// The DOM's mask of the buttons held has the game's own bits.
int ButtonsHeld(int dom_buttons) { return dom_buttons & 31; }

// A picture pixel, 0x00RRGGBB, as the canvas's RGBA bytes read as one
// little-endian word (wasm's order): 0xAABBGGRR, opaque.
constexpr std::uint32_t Rgba(Color pixel) {
  return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

// The block `r` of `shown` as RGBA rows at `out`, each picture pixel a
// `scale` × `scale` square; written a word per canvas pixel, since the first
// present is the whole picture and comes before the first title frame is seen.
void PackBlock(const Surface& shown, const Rect& r, int scale, std::uint32_t* out) {
  const auto width = static_cast<std::size_t>((r.x1 - r.x0) * scale);
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint32_t* row = out;
    const Color* pixel = shown.Row(y) + r.x0;
    for (int x = r.x0; x < r.x1; ++x, ++pixel) {
      const std::uint32_t word = Rgba(*pixel);
      for (int i = 0; i < scale; ++i) *out++ = word;
    }
    for (int copy = 1; copy < scale; ++copy, out += width) std::copy(row, row + width, out);
  }
}

}  // namespace

// The browser calls back into the shared frame loop: on its timer, and on
// each mouse, touch or pen event; between them the page does nothing, and
// while the title sleeps no timer is left running.
struct Desktop::Impl final : FramePresenter {
  explicit Impl(std::int64_t tick_period_us) : loop(*this, tick_period_us, NowUs) {}

  void FitCanvas();
  void Present(std::span<const Rect> blocks);
  void PresentAll();
  void PresentDamage(Surface& shown) override;
  PicturePoint OnPicture(double client_x, double client_y) const;
  bool OnCanvas(const PicturePoint& p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(client_width) && p.y < static_cast<float>(client_height);
  }
  void Listen(bool on);
  void Continue(const FrameWait& wait);
  void End();

  void ButtonPressed(int dom_button, double client_x, double client_y);
  void PointerMoved(int dom_buttons, double client_x, double client_y);
  void Landed(double client_x, double client_y);
  void PageResized();
  // Called by the page's listeners (ListenToPage) for each event: a
  // PageEvent, the button pressed or the buttons held, the pointer's place.
  static void OnPageEvent(int kind, int buttons, double x, double y);
  static Impl* listening;
  static void OnTimer(void* self);

  WindowSetup setup;
  FrameLoop loop;
  Surface* shown = nullptr;  // from the start of the frame loop
  bool running = false;
  int client_width = 0;  // in picture pixels
  int client_height = 0;
  int scale = 1;
  int held = 0;    // the buttons pressed on the canvas and still held
  long timer = 0;  // the browser's timer for the next tick, 0 for none
  // The RGBA words of the block being presented, never cleared first: each
  // present writes every word it puts.
  std::unique_ptr<std::uint32_t[]> block;
  std::size_t block_words = 0;
};

// The page laid out afresh for the client size and the window as they are
// now, at the factor ?scale= asks for or the page's own choice, and the
// canvas sized to it.
void Desktop::Impl::FitCanvas() {
  scale = std::clamp(LayOutPage(client_width, client_height, setup.scale), 1, kMaxScale);
}

void Desktop::Impl::Present(std::span<const Rect> blocks) {
  if (!running || shown == nullptr) return;
  for (const Rect& r : blocks) {
    if (r.Empty()) continue;
    const int width = (r.x1 - r.x0) * scale, height = (r.y1 - r.y0) * scale;
    const auto words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (words > block_words) {
      block.reset(new std::uint32_t[words]);
      block_words = words;
    }
    PackBlock(*shown, r, scale, block.get());
    PutBlock(reinterpret_cast<const unsigned char*>(block.get()), r.x0 * scale, r.y0 * scale, width, height);
  }
  if (!blocks.empty()) TracePresent();
}

// The whole kept picture, when the canvas has been sized afresh.
void Desktop::Impl::PresentAll() {
  if (shown == nullptr) return;
  shown->TakeDamage();
  const Rect picture{0, 0, shown->Width(), shown->Height()};
  Present(std::span<const Rect>(&picture, 1));
}

void Desktop::Impl::PresentDamage(Surface& changed_surface) {
  if (&changed_surface != shown) return;
  const Damage changed = shown->TakeDamage();
  Present(changed.Rects());
}

// The picture pixel under the pointer: the canvas pixel under it, from CSS
// pixels from the canvas's corner times canvas pixels per CSS pixel, over the
// scale.
PicturePoint Desktop::Impl::OnPicture(double client_x, double client_y) const {
  double origin[3] = {};
  CanvasOrigin(origin);
  const double per_picture_pixel = origin[2] / scale;
  return PicturePoint{static_cast<float>((client_x - origin[0]) * per_picture_pixel),
                      static_cast<float>((client_y - origin[1]) * per_picture_pixel)};
}

void Desktop::Impl::ButtonPressed(int dom_button, double client_x, double client_y) {
  const MouseButton button = PressedButton(dom_button);
  held |= ButtonCode(button);
  const PicturePoint p = OnPicture(client_x, client_y);
  loop.ButtonPressed(button, p.x, p.y);
  Continue(loop.Step());
}

// Moves over the canvas, and anywhere while a button pressed on it is held,
// as on the desktops.
void Desktop::Impl::PointerMoved(int dom_buttons, double client_x, double client_y) {
  held &= ButtonsHeld(dom_buttons);
  const PicturePoint p = OnPicture(client_x, client_y);
  if (held == 0 && !OnCanvas(p)) return;
  loop.PointerMoved(ButtonsHeld(dom_buttons), p.x, p.y);
  Continue(loop.Step());
}

// A finger or pen landing on the canvas is the pointer moving there and the
// left button pressed there, at once: a press acts where it lands, on the
// title as on the board.
void Desktop::Impl::Landed(double client_x, double client_y) {
  held |= ButtonCode(MouseButton::kLeft);
  const PicturePoint p = OnPicture(client_x, client_y);
  loop.PointerMoved(held, p.x, p.y);
  loop.ButtonPressed(MouseButton::kLeft, p.x, p.y);
  Continue(loop.Step());
}

// A new device pixel ratio (the page zoomed, the window moved to another
// screen) or a new room: the scale is chosen again and the whole picture
// shown at it.
void Desktop::Impl::PageResized() {
  FitCanvas();
  PresentAll();
}

// The desktop the page's listeners speak to, while they listen.
Desktop::Impl* Desktop::Impl::listening = nullptr;

void Desktop::Impl::OnPageEvent(int kind, int buttons, double x, double y) {
  if (listening == nullptr) return;
  switch (static_cast<PageEvent>(kind)) {
    case PageEvent::kPress:
      listening->ButtonPressed(buttons, x, y);
      break;
    case PageEvent::kMove:
      listening->PointerMoved(buttons, x, y);
      break;
    case PageEvent::kRelease:
      listening->held &= ButtonsHeld(buttons);
      break;
    case PageEvent::kResize:
      listening->PageResized();
      break;
    case PageEvent::kLanding:
      listening->Landed(x, y);
      break;
  }
}

void Desktop::Impl::Listen(bool on) {
  listening = on ? this : nullptr;
  ListenToPage(on ? &OnPageEvent : nullptr);
}

void Desktop::Impl::OnTimer(void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.timer = 0;
  d.Continue(d.loop.Step());
}

// Waits as the loop says: a timer for the tick due, none while the title
// sleeps until input, or the end.
void Desktop::Impl::Continue(const FrameWait& wait) {
  if (timer != 0) emscripten_clear_timeout(timer);
  timer = 0;
  switch (wait.until) {
    case FrameWait::Until::kDueTime:
      timer = emscripten_set_timeout(&OnTimer, static_cast<double>(WaitMsBeforeTick(wait.due_us - NowUs())), this);
      break;
    case FrameWait::Until::kInput:
      break;
    case FrameWait::Until::kClosed:
      End();
      break;
  }
}

// The game has closed its window: nothing more is listened to or drawn, and
// the page says so.
void Desktop::Impl::End() {
  if (!running) return;
  running = false;
  Listen(false);
  TellPageTheGameEnded();
}

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), loop_(impl_->loop) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::Open(const WindowSetup& setup, std::string& error) {
  if (!PageHasCanvas()) {
    error = "the page has no canvas with the id \"game\" to show the game on";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(setup.tick_period_us);
  impl->setup = setup;
  impl->client_width = setup.width;
  impl->client_height = setup.height;
  impl->FitCanvas();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

// A size the canvas already has is kept: sizing it again would clear it and
// have the page placed and laid out once more before the first frame.
void Desktop::SetClientSize(int w, int h) {
  if (w == impl_->client_width && h == impl_->client_height) return;
  impl_->client_width = w;
  impl_->client_height = h;
  impl_->FitCanvas();
}

// The page keeps the canvas in the middle of its window.
void Desktop::CentreOnScreen() {}

// The browser runs the loop: this sets it going and hands control back to
// the browser without returning, so that the caller's objects live as long
// as the page.
std::string Desktop::Run(Surface& shown, const WindowEvents& events) {
  Impl& d = *impl_;
  if (d.loop.Closing()) {
    TellPageTheGameEnded();
    return {};
  }
  d.shown = &shown;
  d.running = true;
  d.loop.Start(shown, events);
  d.Listen(true);
  // The first tick comes at once and presents the whole picture, what
  // start-up drew with the title over it.
  d.Continue(d.loop.Step());
  emscripten_exit_with_live_runtime();
  return {};
}
