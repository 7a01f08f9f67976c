// The Windows desktop: opens the game window, waits for and delivers its messages for the frame loop, and paints the
// kept image.
#include <windows.h>
// These need windows.h first.
#include <mmsystem.h>
#include <windowsx.h>

#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/desktop.h"
#include "platform/frame_loop.h"
#include "platform/picture_placement.h"
#include "platform/tick_trace.h"
#include "platform/win32/wide_text.h"
#include "platform/window_placement.h"
#include "platform/window_scale.h"

namespace {

constexpr int kLogicalDpi = 96;
// A window of fixed size: a caption with the system menu and minimising, no
// sizing border, no maximising.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr wchar_t kClassName[] = L"RokumasuWindow";
// While the window is being dragged Windows runs a loop of its own; a timer
// this often keeps the ticks coming then.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragTimerMs = 5;

// Windows' buttons as the game's: the message a press comes as (and for a
// side button, which one), and the flag a move carries while it is held.
struct WindowsButton {
  UINT press;
  WORD side;
  WPARAM held;
  MouseButton game;
};
constexpr WindowsButton kButtons[] = {
    {WM_LBUTTONDOWN, 0, MK_LBUTTON, MouseButton::kLeft},
    {WM_RBUTTONDOWN, 0, MK_RBUTTON, MouseButton::kRight},
    {WM_MBUTTONDOWN, 0, MK_MBUTTON, MouseButton::kMiddle},
    {WM_XBUTTONDOWN, XBUTTON1, MK_XBUTTON1, MouseButton::kBack},
    {WM_XBUTTONDOWN, XBUTTON2, MK_XBUTTON2, MouseButton::kForward},
};

// The sum of the codes of the buttons a message's key flags hold.
int ButtonsHeld(WPARAM keys) {
  int held = 0;
  for (const WindowsButton& b : kButtons) {
    if (keys & b.held) held |= ButtonCode(b.game);
  }
  return held;
}

MouseButton PressedButton(UINT message, WPARAM w) {
  const WORD side = message == WM_XBUTTONDOWN ? GET_XBUTTON_WPARAM(w) : 0;
  for (const WindowsButton& b : kButtons) {
    if (b.press == message && b.side == side) return b.game;
  }
  return MouseButton::kOther;
}

COLORREF ToColorref(Color c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Functions of newer Windows, looked up so that the program also starts
// where they are missing.
template <typename Fn>
Fn User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

// Each monitor's own scale, so that Windows never stretches the picture
// into a blur; the picture is enlarged by whole pixels instead.
void BecomeDpiAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (const auto set = User32Function<SetContext>("SetProcessDpiAwarenessContext")) {
    if (set(reinterpret_cast<HANDLE>(-4)) || set(reinterpret_cast<HANDLE>(-3))) return;  // per monitor v2, v1
  }
  SetProcessDPIAware();
}

UINT DpiOf(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  if (const auto get = User32Function<GetDpi>("GetDpiForWindow")) {
    if (const UINT dpi = get(window)) return dpi;
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLogicalDpi;
}

// The outer size of a window whose client area is w × h at `dpi`.
SIZE OuterSize(int w, int h, UINT dpi) {
  RECT r{0, 0, w, h};
  using Adjust = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  if (const auto adjust = User32Function<Adjust>("AdjustWindowRectExForDpi")) {
    adjust(&r, kStyle, FALSE, 0, dpi);
  } else {
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
  }
  return SIZE{r.right - r.left, r.bottom - r.top};
}

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// A monitor's whole area and its work area (without the taskbar), in device
// pixels.
struct MonitorAreas {
  MonitorArea whole;
  Rect work;
};

BOOL CALLBACK NoteMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<MonitorAreas>*>(list)->push_back(
        MonitorAreas{{ToRect(info.rcMonitor), (info.dwFlags & MONITORINFOF_PRIMARY) != 0}, ToRect(info.rcWork)});
  }
  return TRUE;
}

// The monitor the window is centred on, chosen as the Linux desktop chooses
// it (the primary one, else the one under the pointer, else the first), with
// its work area, which the enlarged window is fitted to.
MonitorAreas MonitorToCentreOn() {
  std::vector<MonitorAreas> monitors;
  EnumDisplayMonitors(nullptr, nullptr, NoteMonitor, reinterpret_cast<LPARAM>(&monitors));
  std::vector<MonitorArea> wholes;
  for (const MonitorAreas& m : monitors) wholes.push_back(m.whole);
  POINT p{};
  const std::optional<ScreenPoint> pointer =
      GetCursorPos(&p) ? std::optional<ScreenPoint>(ScreenPoint{p.x, p.y}) : std::nullopt;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const Rect screen{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const Rect area = CentringArea(screen, wholes, pointer);
  for (const MonitorAreas& m : monitors) {
    if (m.whole.area == area) return m;
  }
  return MonitorAreas{{area, true}, area};
}

// Room for the window in a monitor's work area `work`, with the frame
// around the client area at `dpi`, in device pixels.
ScreenRoom RoomIn(const Rect& work, UINT dpi) {
  const SIZE frame = OuterSize(0, 0, dpi);
  return ScreenRoom{work.x1 - work.x0, work.y1 - work.y0, frame.cx, frame.cy};
}

// The work area of the monitor the window is on now.
Rect WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return {};
  return ToRect(monitor.rcWork);
}

// The 32 × 32 icon with its alpha; its mask is unused but required.
HICON MakeWindowIcon(const std::vector<std::uint32_t>& icon) {
  if (icon.size() != static_cast<std::size_t>(kWindowIconSide * kWindowIconSide)) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWindowIconSide;
  info.bmiHeader.biHeight = -kWindowIconSide;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  std::memcpy(bits, icon.data(), icon.size() * sizeof(std::uint32_t));  // 0xAARRGGBB is the DIB's own order
  const HBITMAP mask = CreateBitmap(kWindowIconSide, kWindowIconSide, 1, 1, nullptr);
  ICONINFO parts{TRUE, 0, 0, mask, colour};
  const HICON made = mask != nullptr ? CreateIconIndirect(&parts) : nullptr;
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

std::string LastErrorText() {
  wchar_t* text = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said = n > 0 ? Narrow(std::wstring_view(text, n)) : "unknown error";
  if (text != nullptr) LocalFree(text);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  return said;
}

}  // namespace

// The game's window on Win32. Its window procedure reads the pointer's
// messages into the input the next wait returns; while Windows runs a loop of
// its own (the window dragged), a timer steps the frame loop meanwhile.
class Win32Desktop final : public Desktop {
 public:
  explicit Win32Desktop(const WindowSetup& asked)
      : setup(asked), client_width(asked.width), client_height(asked.height) {}
  ~Win32Desktop() override {
    if (timer_period_set) timeEndPeriod(1);
    if (window != nullptr) DestroyWindow(window);
    if (icon != nullptr) DestroyIcon(icon);
  }

  void SetClientSize(int w, int h) override;
  void CentreOnScreen() override;
  Input Show(FrameLoop& loop) override;
  bool Present(const Surface& picture, std::span<const Rect> changed, bool whole) override;
  Input Wait(const FrameWait& wait) override;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
  void Resize();
  int ScaleAt(UINT dpi, const Rect& work) const;

  WindowSetup setup;
  // The monitor the window is centred on, and fitted to, at start-up.
  MonitorAreas monitor;
  HWND window = nullptr;
  HICON icon = nullptr;
  int client_width = 0;  // in picture pixels
  int client_height = 0;
  int scale = 1;
  // Where the image lies in the client area, in device pixels.
  Placement picture_at;

 private:
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void PaintMargin();
  void OnPress(UINT message, WPARAM w, LPARAM l);
  void OnMove(WPARAM w, LPARAM l);
  void OnDpiChanged(WPARAM w, const RECT& suggested);
  PointerEvent OnPicture(PointerEvent::Kind kind, int buttons, LPARAM l) const {
    const PicturePoint p = PictureAt(picture_at, GET_X_LPARAM(l), GET_Y_LPARAM(l));
    return PointerEvent{kind, buttons, p.x, p.y};
  }

  FrameLoop* loop_ = nullptr;  // from the window's showing, for the drag's timer
  bool visible_ = false;
  bool timer_period_set = false;
  Input read_;  // what the window procedure has read since the last wait
};

LRESULT CALLBACK Win32Desktop::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* impl = reinterpret_cast<Win32Desktop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (impl == nullptr || impl->window != hwnd) return DefWindowProcW(hwnd, message, w, l);
  return impl->Handle(message, w, l);
}

LRESULT Win32Desktop::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:  // the close button, Alt+F4, the system menu, a task manager
      read_.closed = true;
      return 0;
    case WM_ENDSESSION:
      if (w) read_.closed = true;
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole client area
    case WM_PAINT:
      PaintMargin();
      read_.repaint = true;
      return 0;
    case WM_MOUSEMOVE:
      OnMove(w, l);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      OnPress(message, w, l);
      return message == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      if (ButtonsHeld(w) == 0) ReleaseCapture();
      return message == WM_XBUTTONUP ? TRUE : 0;
    case WM_ENTERSIZEMOVE:
      SetTimer(window, kDragTimer, kDragTimerMs, nullptr);
      return 0;
    case WM_EXITSIZEMOVE:
      KillTimer(window, kDragTimer);
      return 0;
    case WM_TIMER:
      if (w == kDragTimer && loop_ != nullptr) loop_->Step(std::exchange(read_, Input{}));
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(w, *reinterpret_cast<const RECT*>(l));
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

// A press of any button holds the pointer to the window until every button
// is up, so that moves outside it still arrive.
void Win32Desktop::OnPress(UINT message, WPARAM w, LPARAM l) {
  SetCapture(window);
  read_.pointer.push_back(OnPicture(PointerEvent::Kind::kPress, ButtonCode(PressedButton(message, w)), l));
}

void Win32Desktop::OnMove(WPARAM w, LPARAM l) {
  read_.pointer.push_back(OnPicture(PointerEvent::Kind::kMove, ButtonsHeld(w), l));
}

// The factor --scale asks for, or the largest whole one the monitor's scale
// (96 dpi to 1) allows while the window fits the work area `work`, as on
// Linux.
int Win32Desktop::ScaleAt(UINT dpi, const Rect& work) const {
  if (setup.scale > 0) return setup.scale;
  return WholeScale(static_cast<double>(dpi) / kLogicalDpi, client_width, client_height, RoomIn(work, dpi));
}

// The window was taken to a monitor of another scale: fitted to that one.
void Win32Desktop::OnDpiChanged(WPARAM w, const RECT& suggested) {
  scale = ScaleAt(LOWORD(w), WorkAreaOf(window));
  picture_at.scale = scale;  // until the repaint places the picture again
  const SIZE outer = OuterSize(client_width * scale, client_height * scale, LOWORD(w));
  SetWindowPos(window, nullptr, suggested.left, suggested.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, nullptr, FALSE);
}

void Win32Desktop::Resize() {
  const SIZE outer = OuterSize(client_width * scale, client_height * scale, DpiOf(window));
  SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The outer frame in the middle of the whole monitor the scale was fitted
// to, taskbar or not, as on Linux; a frame larger than the monitor keeps its
// top-left on it.
void Win32Desktop::CentreOnScreen() {
  RECT frame{};
  if (monitor.whole.area.Empty() || !GetWindowRect(window, &frame)) return;
  const ScreenPoint at =
      CentredFrame(monitor.whole.area, FrameWidths{}, frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Copies the image's blocks to where they lie in the client area, enlarged
// by the window's scale; the whole image once the window was painted.
bool Win32Desktop::Present(const Surface& picture, std::span<const Rect> changed, bool whole) {
  if (!visible_) return false;
  const Rect all{0, 0, picture.Width(), picture.Height()};
  const std::span<const Rect> blocks = whole ? std::span<const Rect>(&all, 1) : changed;
  const HDC dc = GetDC(window);
  for (const Rect& r : blocks) {
    if (r.Empty()) continue;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -(r.y1 - r.y0);  // the rows from r.y0 down, top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;  // 0x00RRGGBB is the DIB's own order
    const Rect on = OnWindow(r, picture_at);
    StretchDIBits(dc, on.x0, on.y0, on.x1 - on.x0, on.y1 - on.y0, r.x0, 0, r.x1 - r.x0, r.y1 - r.y0, picture.Row(r.y0),
                  &info, DIB_RGB_COLORS, SRCCOPY);
  }
  ReleaseDC(window, dc);
  return true;
}

// The part of the window Windows asks for: around the image, centred, the
// margin; the image itself follows as the loop presents the whole picture.
void Win32Desktop::PaintMargin() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  picture_at = Centred(client_width, client_height, client.right, client.bottom, scale);
  const Rect on = OnWindow(Rect{0, 0, client_width, client_height}, picture_at);
  const HBRUSH brush = CreateSolidBrush(ToColorref(setup.margin));
  const RECT image{on.x0, on.y0, on.x1, on.y1};
  const HRGN outside = CreateRectRgnIndirect(&client);
  const HRGN inside = CreateRectRgnIndirect(&image);
  CombineRgn(outside, outside, inside, RGN_DIFF);
  FillRgn(dc, outside, brush);
  DeleteObject(inside);
  DeleteObject(outside);
  DeleteObject(brush);
  EndPaint(window, &ps);
}

// Handles the messages at hand until one brings a pointer event or closes
// the window, or none is left; with none at hand, first waits for one until
// the tick is due.
Input Win32Desktop::Wait(const FrameWait& wait) {
  const int ms = WaitTimeoutMs(wait, NowUs());
  const bool read_nothing = read_.pointer.empty() && !read_.closed && !read_.repaint;
  if (read_nothing) {
    const DWORD timeout = ms == kWaitForInputOnly ? INFINITE : static_cast<DWORD>(ms);
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  MSG msg;
  while (read_.pointer.empty() && !read_.closed && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      read_.closed = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return std::exchange(read_, Input{});
}

Result<std::unique_ptr<Desktop>> Desktop::Open(const WindowSetup& setup) {
  BecomeDpiAware();
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = &Win32Desktop::Proc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.lpszClassName = kClassName;
  if (RegisterClassExW(&type) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return Failure{"cannot open the window: " + LastErrorText()};
  }
  auto desktop = std::make_unique<Win32Desktop>(setup);
  desktop->monitor = MonitorToCentreOn();
  // Made on that monitor, so that the window's scale is that monitor's.
  const Rect& on = desktop->monitor.whole.area;
  desktop->window = CreateWindowExW(0, kClassName, Wide(setup.caption).c_str(), kStyle, on.x0, on.y0, setup.width,
                                    setup.height, nullptr, nullptr, instance, desktop.get());
  if (desktop->window == nullptr) return Failure{"cannot open the window: " + LastErrorText()};
  desktop->scale = desktop->ScaleAt(DpiOf(desktop->window), desktop->monitor.work);
  desktop->picture_at.scale = desktop->scale;
  desktop->Resize();
  desktop->icon = MakeWindowIcon(setup.icon);
  if (desktop->icon != nullptr) {
    SendMessageW(desktop->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(desktop->icon));
    SendMessageW(desktop->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(desktop->icon));
  }
  return std::unique_ptr<Desktop>(std::move(desktop));
}

void Win32Desktop::SetClientSize(int w, int h) {
  client_width = w;
  client_height = h;
  Resize();
}

// Shown, the window is painted at once: its margin as Windows asks, then the
// whole picture as the loop presents it. Windows ends no program's display
// under it.
Input Win32Desktop::Show(FrameLoop& loop) {
  loop_ = &loop;
  // Waits to the millisecond rather than to the system's default 15.6 ms.
  timer_period_set = timeBeginPeriod(1) == TIMERR_NOERROR;
  ShowWindow(window, SW_SHOWNORMAL);
  visible_ = true;
  UpdateWindow(window);
  return std::exchange(read_, Input{});
}
