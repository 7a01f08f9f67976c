// The browser's desktop: the page's canvas as the game window, its mouse events and timers stepping the shared frame
// loop, and what changed put on the canvas as blocks.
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
// pixels per CSS pixel across and down (the picture may be shrunk or
// enlarged by a fraction, and for a moment by another one down).
EM_JS(void, CanvasOrigin, (double* origin), {
  const canvas = document.getElementById("game");
  const box = canvas.getBoundingClientRect();
  HEAPF64[(origin >> 3) + 0] = box.left;
  HEAPF64[(origin >> 3) + 1] = box.top;
  HEAPF64[(origin >> 3) + 2] = box.width > 0 ? canvas.width / box.width : 1;
  HEAPF64[(origin >> 3) + 3] = box.height > 0 ? canvas.height / box.height : 1;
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

// The browser calls the game back: on its timer, and on each of the page's
// mouse, touch, pen and resize events, each a step of the frame loop; between them the page does
// nothing, and while the title sleeps no timer is left running.
class WebDesktop final : public Desktop {
 public:
  explicit WebDesktop(const WindowSetup& setup)
      : setup_(setup), client_width_(setup.width), client_height_(setup.height) {
    FitCanvas();
  }

  void SetClientSize(int w, int h) override;
  // The page keeps the canvas in the middle of its window.
  void CentreOnScreen() override {}
  Input Show(FrameLoop& loop) override;
  bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) override;
  [[noreturn]] Input Wait(const FrameWait& wait) override;

 private:
  void FitCanvas();
  void PutBlocks(const Surface& picture, std::span<const Rect> blocks);
  PicturePoint OnPicture(double client_x, double client_y) const;
  bool OnCanvas(const PicturePoint& p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(client_width_) && p.y < static_cast<float>(client_height_);
  }
  void Listen(bool on);
  void StepWith(Input input);
  void Continue(const FrameWait& wait);
  void End();

  void ButtonPressed(int dom_button, double client_x, double client_y);
  void PointerMoved(int dom_buttons, double client_x, double client_y);
  void Landed(double client_x, double client_y);
  void PageResized();
  // Called by the page's listeners (ListenToPage) for each event: a
  // PageEvent, the button pressed or the buttons held, the pointer's place.
  static void OnPageEvent(int kind, int buttons, double x, double y);
  static WebDesktop* listening;
  static void OnTimer(void* self);

  WindowSetup setup_;
  FrameLoop* loop_ = nullptr;  // from the window's showing
  bool running_ = false;
  int client_width_ = 0;  // in picture pixels
  int client_height_ = 0;
  int scale_ = 1;
  int held_ = 0;    // the buttons pressed on the canvas and still held
  long timer_ = 0;  // the browser's timer for the next tick, 0 for none
  // The RGBA words of the block being presented, never cleared first: each
  // present writes every word it puts.
  std::unique_ptr<std::uint32_t[]> block_;
  std::size_t block_words_ = 0;
};

// The page laid out afresh for the client size and the window as they are
// now, at the factor ?scale= asks for or the page's own choice, and the
// canvas sized to it.
void WebDesktop::FitCanvas() {
  scale_ = std::clamp(LayOutPage(client_width_, client_height_, setup_.scale), 1, kMaxScale);
}

void WebDesktop::PutBlocks(const Surface& picture, std::span<const Rect> blocks) {
  for (const Rect& r : blocks) {
    if (r.Empty()) continue;
    const int width = (r.x1 - r.x0) * scale_, height = (r.y1 - r.y0) * scale_;
    const auto words = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (words > block_words_) {
      block_.reset(new std::uint32_t[words]);
      block_words_ = words;
    }
    PackBlock(picture, r, scale_, block_.get());
    PutBlock(reinterpret_cast<const unsigned char*>(block_.get()), r.x0 * scale_, r.y0 * scale_, width, height);
  }
}

// The whole picture once the canvas has been sized afresh: a canvas sized
// anew is cleared, and the page around it is the margin.
bool WebDesktop::Present(const Surface& picture, std::span<const Rect> changed, bool whole) {
  if (!running_) return false;
  const Rect all{0, 0, picture.Width(), picture.Height()};
  PutBlocks(picture, whole ? std::span<const Rect>(&all, 1) : changed);
  return true;
}

// The picture pixel under the pointer: the canvas pixel under it, from CSS
// pixels from the canvas's corner times canvas pixels per CSS pixel, over the
// scale.
PicturePoint WebDesktop::OnPicture(double client_x, double client_y) const {
  double origin[4] = {};
  CanvasOrigin(origin);
  return PicturePoint{static_cast<float>((client_x - origin[0]) * origin[2] / scale_),
                      static_cast<float>((client_y - origin[1]) * origin[3] / scale_)};
}

void WebDesktop::ButtonPressed(int dom_button, double client_x, double client_y) {
  const MouseButton button = PressedButton(dom_button);
  held_ |= ButtonCode(button);
  const PicturePoint p = OnPicture(client_x, client_y);
  StepWith(Input::Pointer({PointerEvent::Kind::kPress, ButtonCode(button), p.x, p.y}));
}

// Moves over the canvas, and anywhere while a button pressed on it is held,
// as on the desktops.
void WebDesktop::PointerMoved(int dom_buttons, double client_x, double client_y) {
  held_ &= ButtonsHeld(dom_buttons);
  const PicturePoint p = OnPicture(client_x, client_y);
  if (held_ == 0 && !OnCanvas(p)) return;
  StepWith(Input::Pointer({PointerEvent::Kind::kMove, ButtonsHeld(dom_buttons), p.x, p.y}));
}

// A finger or pen landing on the canvas is the pointer moving there and the
// left button pressed there, at once: a press acts where it lands, on the
// title as on the board.
void WebDesktop::Landed(double client_x, double client_y) {
  held_ |= ButtonCode(MouseButton::kLeft);
  const PicturePoint p = OnPicture(client_x, client_y);
  Input input = Input::Pointer({PointerEvent::Kind::kMove, held_, p.x, p.y});
  input.pointer.push_back({PointerEvent::Kind::kPress, ButtonCode(MouseButton::kLeft), p.x, p.y});
  StepWith(std::move(input));
}

// A new device pixel ratio (the page zoomed, the window moved to another
// screen) or a new room: the scale is chosen again and the whole picture
// shown at it.
void WebDesktop::PageResized() {
  FitCanvas();
  StepWith(Input::Repaint());
}

// The desktop the page's listeners speak to, while they listen.
WebDesktop* WebDesktop::listening = nullptr;

void WebDesktop::OnPageEvent(int kind, int buttons, double x, double y) {
  if (listening == nullptr) return;
  switch (static_cast<PageEvent>(kind)) {
    case PageEvent::kPress:
      listening->ButtonPressed(buttons, x, y);
      break;
    case PageEvent::kMove:
      listening->PointerMoved(buttons, x, y);
      break;
    case PageEvent::kRelease:
      listening->held_ &= ButtonsHeld(buttons);
      break;
    case PageEvent::kResize:
      listening->PageResized();
      break;
    case PageEvent::kLanding:
      listening->Landed(x, y);
      break;
  }
}

void WebDesktop::Listen(bool on) {
  listening = on ? this : nullptr;
  ListenToPage(on ? &OnPageEvent : nullptr);
}

void WebDesktop::OnTimer(void* self) {
  WebDesktop& d = *static_cast<WebDesktop*>(self);
  d.timer_ = 0;
  d.StepWith(Input{});
}

void WebDesktop::StepWith(Input input) {
  if (running_) Continue(loop_->Step(std::move(input)));
}

// Waits as the loop says: a timer for the tick due, none while the title
// sleeps until input, or the end.
void WebDesktop::Continue(const FrameWait& wait) {
  if (timer_ != 0) emscripten_clear_timeout(timer_);
  timer_ = 0;
  switch (wait.until) {
    case FrameWait::Until::kDueTime:
      timer_ = emscripten_set_timeout(&OnTimer, static_cast<double>(WaitMsBeforeTick(wait.due_us - NowUs())), this);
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
void WebDesktop::End() {
  if (!running_) return;
  running_ = false;
  Listen(false);
  TellPageTheGameEnded();
}

// A size the canvas already has is kept: sizing it again would clear it and
// have the page placed and laid out once more before the first frame.
void WebDesktop::SetClientSize(int w, int h) {
  if (w == client_width_ && h == client_height_) return;
  client_width_ = w;
  client_height_ = h;
  FitCanvas();
}

// The first tick comes at once and presents the whole picture, what
// start-up drew with the title over it: showing the canvas paints nothing.
Input WebDesktop::Show(FrameLoop& loop) {
  loop_ = &loop;
  running_ = true;
  Listen(true);
  return Input{};
}

// The browser cannot wait: this sets the timer for the first wait and hands
// control back to the browser without returning, so that the caller's
// objects live as long as the page.
Input WebDesktop::Wait(const FrameWait& wait) {
  Continue(wait);
  emscripten_exit_with_live_runtime();
}

}  // namespace

Result<std::unique_ptr<Desktop>> Desktop::Open(const WindowSetup& setup) {
  if (!PageHasCanvas()) return Failure{"the page has no canvas with the id \"game\" to show the game on"};
  return std::unique_ptr<Desktop>(std::make_unique<WebDesktop>(setup));
}
