// A private X server for one test, and a client of it that finds, looks at
// and asks to close the game's window as a window manager or a player would.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/surface.h"

struct _XDisplay;

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;

// The size and colour depth of a test's screen.
struct ScreenShape {
  int width = kScreenWidth;
  int height = kScreenHeight;
  int depth = 24;
};

// An Xvfb with one screen as `shape` says (1280 × 1024 of 24-bit colour
// unless told), on a display number that no other server holds: the server
// itself takes the first free one and reports it, so tests running side by
// side never race for a number.
class VirtualScreen {
 public:
  // Starts the server and waits until it has taken its number; on failure
  // Name() is empty and `error` says why.
  // `server_args` go to Xvfb beside the test's own, such as -auth.
  explicit VirtualScreen(std::string& error, ScreenShape shape = {}, std::vector<std::string> server_args = {});

  const std::string& Name() const { return name_; }  // ":N"
  const ScreenShape& Shape() const { return shape_; }
  // The server's process, for a test that stops it.
  pid_t ServerPid() const { return server_ ? server_->Pid() : -1; }

 private:
  bool TryStart(std::string& error);

  ScreenShape shape_;
  std::vector<std::string> server_args_;
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

using XWindow = unsigned long;

// The widths of the frame a window manager puts around a window.
struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Where a window lies on the screen and the size of its client area.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The size limits a window gives the window manager (WM_NORMAL_HINTS).
struct SizeLimits {
  bool has_min = false, has_max = false;
  int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
};

class XClient {
 public:
  // Connects to `display`, retrying until `timeout`; Connected() tells.
  XClient(const std::string& display, std::chrono::milliseconds timeout);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }

  // A viewable window whose _NET_WM_NAME is `name`, or 0: a top-level
  // window, or one a window manager has put into its frame.
  XWindow FindViewableWindow(const std::string& name);
  // Whether a window manager runs: one that says so (_NET_SUPPORTING_WM_CHECK)
  // or one that takes what clients ask of their windows (twm says nothing).
  bool WindowManagerRuns();
  // A small window of this client's, mapped, for telling when a window
  // manager that says it runs has begun to frame windows (IsFramed); gone
  // with DestroyWindow.
  XWindow MapProbeWindow();
  // Whether a window manager has put the window into a frame of its own or
  // told it its frame (_NET_FRAME_EXTENTS).
  bool IsFramed(XWindow window);
  void DestroyWindow(XWindow window);
  // _NET_FRAME_EXTENTS, once the window manager has set it.
  std::optional<FrameExtents> FrameExtentsOf(XWindow window);
  // The screen's root window, which holds everything shown.
  XWindow Root();
  // The window's client area as the screen shows it, or nothing while it
  // cannot be read (not mapped, gone).
  std::optional<Surface> Capture(XWindow window);
  // The screen where the window's client area lies, with whatever covers it.
  std::optional<Surface> CaptureScreenUnder(XWindow window);
  std::optional<WindowGeometry> GeometryOf(XWindow window);
  // The window's outer edges on the screen with its frame: as
  // _NET_FRAME_EXTENTS says, or else those of the window the window manager
  // has put it into (its ancestor just below the root), or its own.
  std::optional<WindowGeometry> FramedGeometryOf(XWindow window);
  std::optional<SizeLimits> SizeLimitsOf(XWindow window);
  // A property of 32-bit items (CARDINAL), such as _NET_WM_ICON.
  std::vector<unsigned long> Cardinals(XWindow window, const char* property);
  // A property of atoms, by name, such as _NET_WM_ALLOWED_ACTIONS; nothing
  // when it is not set.
  std::optional<std::vector<std::string>> AtomsOf(XWindow window, const char* property);
  // A property of type UTF8_STRING, such as _NET_WM_NAME.
  std::optional<std::string> Utf8Text(XWindow window, const char* property);
  // A text property in whatever type it is stored (STRING, COMPOUND_TEXT,
  // UTF8_STRING), as the older clients read it: its type's name, and the
  // text decoded into UTF-8.
  struct TextProperty {
    std::string type;
    std::string text;
  };
  std::optional<TextProperty> Text(XWindow window, const char* property);
  // The ICCCM icon in WM_HINTS: its pixmap's pixels, and where its mask is
  // set (1) or not (0), one value per pixel; nothing when either is not set.
  struct IconPixmaps {
    Surface picture;
    std::vector<int> mask;
  };
  std::optional<IconPixmaps> HintedIconOf(XWindow window);
  // WM_CLASS: the instance name and the class name.
  std::vector<std::string> ClassOf(XWindow window);
  // WM_PROTOCOLS: the messages of the window manager the window takes.
  std::vector<std::string> ProtocolsOf(XWindow window);
  // Asks the window to close, as a window manager does when the player
  // clicks the close button: a WM_DELETE_WINDOW message.
  bool RequestClose(XWindow window);
  // Asks the window manager to add or remove states of the window
  // (_NET_WM_STATE), as its menu or a key of its own does: such as
  // _NET_WM_STATE_FULLSCREEN, or both _NET_WM_STATE_MAXIMIZED_VERT and _HORZ.
  bool AskWindowManagerForState(XWindow window, bool add, const std::vector<std::string>& states);
  // Asks the window manager for the window's client area to be `width` ×
  // `height` on the player's behalf, as a pager does
  // (_NET_MOVERESIZE_WINDOW).
  bool AskWindowManagerForSize(XWindow window, int width, int height);
  // Asks the window manager to close the window, as its close button does
  // (_NET_CLOSE_WINDOW); the window manager then asks the window.
  bool AskWindowManagerToClose(XWindow window);
  // Another program's window over the screen's block at (x, y), of one
  // colour, mapped at once and on top; and gone again.
  XWindow CoverWith(int x, int y, int width, int height, Color color);
  void Destroy(XWindow window);

 private:
  unsigned long AtomNamed(const char* name);
  // Sends a 32-bit client message of `type` about `window`, with `data`, to
  // `to` under `event_mask`, and waits until the server has it.
  bool SendClientMessage(XWindow to, long event_mask, XWindow window, const char* type,
                         const std::array<long, 5>& data);
  // The same to the window manager: to the root, as its requests go.
  bool AskWindowManager(XWindow window, const char* type, const std::array<long, 5>& data);
  std::optional<Surface> CaptureArea(XWindow drawable, const WindowGeometry& area);
  XWindow FindViewableBelow(XWindow parent, const std::string& name, int depth);

  _XDisplay* display_ = nullptr;
};
