// The browser's desktop: the page's canvas as the game window, its mouse events, the frame loop on the browser's
// timers, and presenting what changed as blocks of the canvas.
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

constexpr int kTwipsPerPixel = 15;  // the shown image's pixel is a CSS pixel at a ratio of 1
constexpr const char* kCanvas = "#game";

// The game's button codes: 1 left, 2 right, 4 middle, 8 and 16 the side
// buttons, from the DOM's numbering of the button pressed.
int GameButton(unsigned short dom_button) {
  constexpr int kCodes[] = {1, 4, 2, 8, 16};
  return dom_button < std::size(kCodes) ? kCodes[dom_button] : 0;
}

// The DOM's mask of buttons held has the game's own bits.
int GameButtons(unsigned short dom_buttons) { return dom_buttons & 31; }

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

struct Desktop::Impl {
  int ScaleNow() const;
  void Resize();
  void Present(std::span<const Rect> blocks);
  void PresentAll();
  void PresentChanged();
  void ImagePoint(const EmscriptenMouseEvent& e, float& x, float& y) const;
  bool OnCanvas(float x, float y) const {
    return x >= 0 && y >= 0 && x < static_cast<float>(client_width) && y < static_cast<float>(client_height);
  }
  void Listen();
  void StopListening();
  void Wake();
  void AfterInput();
  void WaitForNext();
  void End();

  static EM_BOOL OnDown(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnMove(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnUp(int, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self);
  static void OnTimer(void* self);

  WindowSetup setup;
  Surface* shown = nullptr;
  const WindowEvents* events = nullptr;
  bool trace = false;
  bool running = false;
  bool closing = false;
  int client_width = 0;  // in picture pixels
  int client_height = 0;
  int scale = 1;
  int held = 0;  // the buttons pressed on the canvas and still held
  long timer = 0;
  bool sleeping = false;
  std::int64_t due = 0;
  std::vector<std::uint8_t> block;
};

// The factor ?scale= asks for, or the largest whole one the device pixel
// ratio allows while the canvas fits the page's room, as on the desktops.
int Desktop::Impl::ScaleNow() const {
  if (setup.scale > 0) return setup.scale;
  int room[2] = {};
  CanvasRoom(room);
  return WholeScale(emscripten_get_device_pixel_ratio(), client_width, client_height, ScreenRoom{room[0], room[1], 0, 0});
}

void Desktop::Impl::Resize() { SizeCanvas(client_width * scale, client_height * scale); }

void Desktop::Impl::Present(std::span<const Rect> blocks) {
  if (!running || closing || shown == nullptr) return;
  for (const Rect& r : blocks) {
    if (r.Empty()) continue;
    PackBlock(*shown, r, scale, block);
    PutBlock(block.data(), r.x0 * scale, r.y0 * scale, (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale);
  }
  if (trace && !blocks.empty()) TracePresent();
}

void Desktop::Impl::PresentAll() {
  if (shown == nullptr) return;
  shown->TakeDamage();
  const Rect picture{0, 0, shown->Width(), shown->Height()};
  Present(std::span<const Rect>(&picture, 1));
}

void Desktop::Impl::PresentChanged() {
  if (shown == nullptr) return;
  const Damage changed = shown->TakeDamage();
  Present(changed.Rects());
}

// The picture pixel under the pointer: CSS pixels from the canvas's
// top-left, times device pixels per CSS pixel, over the scale.
void Desktop::Impl::ImagePoint(const EmscriptenMouseEvent& e, float& x, float& y) const {
  double origin[3] = {};
  CanvasOrigin(origin);
  x = static_cast<float>((static_cast<double>(e.clientX) - origin[0]) * origin[2] / scale);
  y = static_cast<float>((static_cast<double>(e.clientY) - origin[1]) * origin[2] / scale);
}

EM_BOOL Desktop::Impl::OnDown(int, const EmscriptenMouseEvent* e, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  const int button = GameButton(e->button);
  d.held |= button;
  float x = 0, y = 0;
  d.ImagePoint(*e, x, y);
  if (d.events->mouse_down) d.events->mouse_down(button, x, y);
  d.AfterInput();
  return EM_TRUE;  // no text selection, no focus ring, no scrolling by the middle button
}

// Moves over the canvas, and anywhere while a button pressed on it is held,
// as on the desktops.
EM_BOOL Desktop::Impl::OnMove(int, const EmscriptenMouseEvent* e, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.held &= GameButtons(e->buttons);
  float x = 0, y = 0;
  d.ImagePoint(*e, x, y);
  if (d.held == 0 && !d.OnCanvas(x, y)) return EM_FALSE;
  if (d.events->mouse_move) d.events->mouse_move(GameButtons(e->buttons), x, y);
  d.AfterInput();
  return EM_FALSE;
}

EM_BOOL Desktop::Impl::OnUp(int, const EmscriptenMouseEvent* e, void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.held &= GameButtons(e->buttons);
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

void Desktop::Impl::Listen() {
  emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &OnDown);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &OnMove);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &OnUp);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnResize);
}

void Desktop::Impl::StopListening() {
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void Desktop::Impl::OnTimer(void* self) {
  Impl& d = *static_cast<Impl*>(self);
  d.timer = 0;
  d.Wake();
}

void Desktop::Impl::Wake() {
  const std::int64_t now = NowUs();
  if (!closing && TickIsDue(due, now)) {
    if (trace) TraceTick(due);
    if (events->tick) events->tick();
    due = NextTickDue(due, now, setup.tick_period_us);
    PresentChanged();
  }
  WaitForNext();
}

void Desktop::Impl::AfterInput() {
  PresentChanged();
  if (sleeping) {
    sleeping = false;
    due = NextTickDueAfterSleep(due, NowUs(), setup.tick_period_us);
  }
  WaitForNext();
}

// A timer for the next tick; none while a tick would change nothing until
// the next input, so that the page sleeps.
void Desktop::Impl::WaitForNext() {
  if (timer != 0) emscripten_clear_timeout(timer);
  timer = 0;
  if (closing) {
    End();
    return;
  }
  if (events->waits_for_input && events->waits_for_input()) {
    sleeping = true;
    return;
  }
  timer = emscripten_set_timeout(&OnTimer, static_cast<double>(WaitMsBeforeTick(due - NowUs())), this);
}

void Desktop::Impl::End() {
  if (!running) return;
  running = false;
  StopListening();
  TellPageTheGameEnded();
}

Desktop::Desktop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Desktop::~Desktop() = default;

std::unique_ptr<Desktop> Desktop::Open(const WindowSetup& setup, std::string& error) {
  if (!PageHasCanvas()) {
    error = "the page has no canvas with the id \"game\" to show the game on";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->setup = setup;
  impl->client_width = setup.width;
  impl->client_height = setup.height;
  impl->trace = TickTraceAsked();
  impl->scale = impl->ScaleNow();
  impl->Resize();
  return std::unique_ptr<Desktop>(new Desktop(std::move(impl)));
}

int Desktop::TwipsPerPixelX() const { return kTwipsPerPixel; }
int Desktop::TwipsPerPixelY() const { return kTwipsPerPixel; }

void Desktop::SetClientSize(int w, int h) {
  impl_->client_width = w;
  impl_->client_height = h;
  impl_->scale = impl_->ScaleNow();
  impl_->Resize();
}

// The page keeps the canvas in the middle of its window.
void Desktop::CentreOnScreen() {}

void Desktop::Refresh(Surface& shown) {
  if (impl_->shown == &shown) impl_->PresentChanged();
}

void Desktop::Close() { impl_->closing = true; }

// The browser runs the loop: this sets it going and hands back to the
// browser without returning, so that the caller's objects live as long as
// the page.
void Desktop::Run(Surface& shown, const WindowEvents& events) {
  Impl& d = *impl_;
  if (d.closing) {
    TellPageTheGameEnded();
    return;
  }
  d.shown = &shown;
  d.events = &events;
  d.running = true;
  d.Listen();
  d.PresentAll();
  // The first tick comes at once, so that the title is on screen without a
  // frame's wait; the grid runs from it.
  d.due = NowUs();
  d.Wake();
  emscripten_exit_with_live_runtime();
}
