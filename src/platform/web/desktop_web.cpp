// The browser's desktop: the page's canvas as the game window, its mouse events and timers driving the shared frame
// loop, and presenting what changed as blocks of the canvas.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop.h"
#include "platform/frame_loop.h"
#include "platform/picture_placement.h"
#include "platform/tick_schedule.h"
#include "platform/tick_trace.h"
#include "platform/window_scale.h"

// clang-format off
// Whether the page has the canvas the game is drawn on.
EM_JS(int, PageHasCanvas, (), { return document.getElementById("game") ? 1 : 0; });

// The room the page leaves for the canvas, in device pixels.
EM_JS(void, CanvasRoom, (int* room), {
  const free = Module.canvasRoom ? Module.canvasRoom() : [innerWidth, innerHeight];
  HEAP32[(room >> 2) + 0] = Math.floor(free[0] * devicePixelRatio);
  HEAP32[(room >> 2) + 1] = Math.floor(free[1] * devicePixelRatio);
});

// Gives the canvas `width` × `height` pixels of its own, each one device
// pixel, and has the page place it on whole device pixels.
EM_JS(void, SizeCanvas, (int width, int height), {
  const canvas = document.getElementById("game");
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = (width / devicePixelRatio) + "px";
  canvas.style.height = (height / devicePixelRatio) + "px";
  if (Module.placeCanvas) Module.placeCanvas();
});

// Puts the `width` × `height` RGBA pixels at `rgba` on the canvas at (x, y).
EM_JS(void, PutBlock, (const unsigned char* rgba, int x, int y, int width, int height), {
  const canvas = document.getElementById("game");
  const c = Module.gameContext || (Module.gameContext = canvas.getContext("2d", {alpha: false}));
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  c.putImageData(new ImageData(pixels, width, height), x, y);
});

// Where the canvas's top-left lies in the page's CSS pixels, and the device
// pixels per CSS pixel.
EM_JS(void, CanvasOrigin, (double* origin), {
  const box = document.getElementById("game").getBoundingClientRect();
  HEAPF64[(origin >> 3) + 0] = box.left;
  HEAPF64[(origin >> 3) + 1] = box.top;
  HEAPF64[(origin >> 3) + 2] = devicePixelRatio;
});

// Tells the page that the game has ended.
EM_JS(void, TellPageTheGameEnded, (), { if (Module.gameEnded) Module.gameEnded(); });
// clang-format on

namespace {

constexpr const char* kCanvas = "#game";

// The game's button from the DOM's number of the button pressed.
MouseButton PressedButton(unsigned short dom_button) {
  constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle, MouseButton::kRight, MouseButton::kBack,
                                      MouseButton::kForward};
  return dom_button < std::size(kButtons) ? kButtons[dom_button] : MouseButton::kOther;
}

// The DOM's mask of the buttons held has the game's own bits.
int ButtonsHeld(unsigned short dom_buttons) { return dom_buttons & 31; }

// The block `r` of `shown` as RGBA rows, each picture pixel a `scale` ×
// `scale` square.
void PackBlock(const Surface& shown, const Rect& r, int scale, std::vector<std::uint8_t>& out) {
  const int width = (r.x1 - r.x0) * scale;
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>((r.y1 - r.y0) * scale) * 4);
  std::uint8_t* at = out.data();
  for (int y = r.y0; y < r.y1; ++y) {
    std::uint8_t* row = at;
    const Color* pixel = shown.Row(y) + r.x0;
    for (int x = r.x0; x < r.x1; ++x, ++pixel) {
      for (int i = 0; i < scale; ++i) {
        *at++ = static_cast<std::uint8_t>(*pixel >> 16);
        *at++ = static_cast<std::uint8_t>(*pixel >> 8);
        *at++ = static_cast<std::uint8_t>(*pixel);
        *at++ = 255;
      }
    }
    for (int copy = 1; copy < scale; ++copy, at += width * 4) std::copy(row, row + width * 4, at);
  }
}

}  // namespace

// The browser calls back into the shared frame loop: on its timer, and on
// each mouse event; between them the page does nothing, and while the title
// sleeps no timer is left running.
struct Desktop::Impl final : FramePresenter {
  explicit Impl(std::int64_t tick_period_us) : loop(*this, tick_period_us, NowUs) {}

  int ScaleNow() const;
  void Resize();
  void Present(std::span<const Rect> blocks);
  void PresentAll();
  void PresentDamage(Surface& shown) override;
  PicturePoint OnPicture(const EmscriptenMouseEvent& e) const;
  bool OnCanvas(const PicturePoint& p) const {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(client_width) && p.y < static_cast<float>(client_height);
  }
  void Listen(bool on);
  void Continue(const FrameWait& wait);
  void End();

  static EM_BOOL OnDown(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnMove(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnUp(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self);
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
  std::vector<std::uint8_t> block;
};

// The factor ?scale= asks for, or the largest whole one the device pixel
// ratio allows while the canvas fits the page's room, as on the desktops.
int Desktop::Impl::ScaleNow() const {
  if (setup.scale > 0) return setup.scale;
  int room[2] = {};
  CanvasRoom(room);
  return WholeScale(emscripten_get_device_pixel_ratio(), client_width, client_height,
                    ScreenRoom{room[0], room[1], 0, 0});
}

void Desktop::Impl::Resize() { SizeCanvas(client_width * scale, client_height * scale); }

void Desktop::Impl::Present(std::span<const Rect> blocks) {
  if (!running || shown == nullptr) return;
  for (const Rect& r : blocks) {
    if (r.Empty()) continue;
    PackBlock(*shown, r, scale, block);
    PutBlock(block.data(), r.x0 * scale, r.y0 * scale, (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale);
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
// pixels from the canvas's corner times device pixels per CSS pixel (the
// canvas lies on whole device pixels), over the scale.
PicturePoint Desktop::Impl::OnPicture(const EmscriptenMouseEvent& e) const {
  double origin[3] = {};
  CanvasOrigin(origin);
  const auto x = static_cast<int>(std::lround((static_cast<double>(e.clientX) - origin[0]) * origin[2]));
  const auto y = static_cast<int>(std::lround((static_cast<double>(e.clientY) - origin[1]) * origin[2]));
  return PictureAt(Placement{0, 0, scale}, x, y);
}

EM_BOOL Desktop::Impl::OnDown(int, const EmscriptenMouseEvent* e, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  const MouseButton button = PressedButton(e->button);
  d.held |= ButtonCode(button);
  const PicturePoint p = d.OnPicture(*e);
  d.loop.ButtonPressed(button, p.x, p.y);
  d.Continue(d.loop.Step());
  return EM_TRUE;  // no text selection, no focus ring, no scrolling by the middle button
}

// Moves over the canvas, and anywhere while a button pressed on it is held,
// as on the desktops.
EM_BOOL Desktop::Impl::OnMove(int, const EmscriptenMouseEvent* e, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.held &= ButtonsHeld(e->buttons);
  const PicturePoint p = d.OnPicture(*e);
  if (d.held == 0 && !d.OnCanvas(p)) return EM_FALSE;
  d.loop.PointerMoved(ButtonsHeld(e->buttons), p.x, p.y);
  d.Continue(d.loop.Step());
  return EM_FALSE;
}

EM_BOOL Desktop::Impl::OnUp(int, const EmscriptenMouseEvent* e, void* self) {
  static_cast<Impl*>(self)->held &= ButtonsHeld(e->buttons);
  return EM_FALSE;
}

// A new device pixel ratio (the page zoomed, the window moved to another
// screen) or a new room: the scale is chosen again and the whole picture
// shown at it.
EM_BOOL Desktop::Impl::OnResize(int, const EmscriptenUiEvent*, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.scale = d.ScaleNow();
  d.Resize();
  d.PresentAll();
  return EM_FALSE;
}

void Desktop::Impl::Listen(bool on) {
  void* self = on ? this : nullptr;
  emscripten_set_mousedown_callback(kCanvas, self, EM_FALSE, on ? &OnDown : nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, on ? &OnMove : nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_FALSE, on ? &OnUp : nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, on ? &OnResize : nullptr);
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
  impl->scale = impl->ScaleNow();
  impl->Resize();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

void Desktop::SetClientSize(int w, int h) {
  impl_->client_width = w;
  impl_->client_height = h;
  impl_->scale = impl_->ScaleNow();
  impl_->Resize();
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
