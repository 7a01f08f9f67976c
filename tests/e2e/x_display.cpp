// The tests' own X server and the client that looks at the game's window.
#include "x_display.h"

#include <gtest/gtest.h>

// Xlib's font id is renamed: the game has a Font of its own.
#define Font XlibFont
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Font
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// Bounds the wait for one attempt, not the whole constructor: with kServerAttempts tries, a server
// that hangs each time can hold a test for about 30 seconds.
constexpr std::chrono::milliseconds kServerStartTimeout{10000};
constexpr int kServerAttempts = 3;

// A request about a window that has just gone must not end the test
// process, as Xlib's own handler would: the caller sees the failed reply.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// Reads the display number the server writes once it takes connections.
std::optional<std::string> ReadDisplayNumber(int fd, Clock::time_point deadline) {
  // Text gathers until a newline because a pipe may deliver the number in pieces: "9" and then
  // "9\n" must give "99", not display 9.
  std::string text;
  while (text.find('\n') == std::string::npos) {
    // Taken afresh in each round, so that a server writing bit by bit cannot stretch the wait
    // beyond the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
    char buffer[32];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;  // the server ended without a number
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

// A property of `window` in full; empty when it is not set.
std::vector<unsigned char> RawProperty(Display* d, Window window, Atom property, Atom type, int& format,
                                       unsigned long& items) {
  // On return `format` and `items` describe the property: a property that is not set leaves
  // `format` at 0, which is how Cardinals(), AtomsOf() and Utf8Text() tell it from one they can
  // use. `items` counts items, not bytes.
  Atom actual_type = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  items = 0;
  // The length is given in 32-bit units, so 1 << 20 of them reads up to 4 MiB in one request,
  // enough for large icon lists.
  if (XGetWindowProperty(d, window, property, 0, 1 << 20, False, type, &actual_type, &format, &items, &after, &data) !=
          Success ||
      !data) {
    items = 0;
    return {};
  }
  // Xlib hands out 32-bit items as longs.
  const std::size_t item_size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  std::vector<unsigned char> bytes(data, data + items * item_size);
  XFree(data);
  // When the stored type differs from the one asked for, the server reports the real type and
  // hands over no items, so the caller gets the same empty result as for an unset property.
  if (actual_type != type) {
    items = 0;
    return {};
  }
  return bytes;
}

// IsViewable means that the window and its ancestors are all mapped; a window mapped inside an
// unmapped frame does not count as shown.
bool IsMappedAndShown(Display* d, Window window) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable;
}

// One channel of a pixel value, as 0 to 255.
Color Channel(unsigned long pixel, unsigned long mask) {
  // Without this a zero mask would shift forever in the loop below, which waits for a set lowest
  // bit.
  if (mask == 0) return 0;
  while (!(mask & 1u)) {
    mask >>= 1;
    pixel >>= 1;
  }
  // Scales by the mask's own maximum, so narrow channels still span the full range: with the 5-bit
  // mask 0xF800, shifted down to 31, a value of 31 gives 255 and 16 gives 131. An 8-bit channel
  // comes out unchanged.
  return static_cast<Color>((pixel & mask) * 255u / mask);
}

// Puts the channels together as 0x00RRGGBB whatever the layout of the image. The image's masks
// must be set, or the result is black; HintedIconOf() fills them in for that reason.
Color PixelOf(XImage* image, int x, int y) {
  const unsigned long p = XGetPixel(image, x, y);
  return (Channel(p, image->red_mask) << 16) | (Channel(p, image->green_mask) << 8) | Channel(p, image->blue_mask);
}

// What the server said of why it could not start, from what it wrote on
// stderr: the line after "Fatal server error:" (an X server's last words),
// else its last line, its "(EE)" marks left out.
std::string ServerSaid(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Marks go before the trimming, so that "(EE) Fatal server error:" becomes exactly the text
    // searched for below.
    for (std::size_t at; (at = line.find("(EE)")) != std::string::npos;) line.erase(at, 4);
    const std::size_t start = line.find_first_not_of(' ');
    // Lines left blank are dropped, which makes the entry after the fatal line the reason itself
    // even if the server put an empty "(EE)" line between them.
    if (start != std::string::npos) lines.push_back(line.substr(start, line.find_last_not_of(' ') + 1 - start));
  }
  const auto fatal = std::find(lines.begin(), lines.end(), "Fatal server error:");
  if (fatal != lines.end() && fatal + 1 != lines.end()) return *(fatal + 1);
  return lines.empty() ? std::string() : lines.back();
}

// A file that cannot be opened reads as an empty string, which TryStart() treats like a server
// that said nothing.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

VirtualScreen::VirtualScreen(std::string& error, ScreenShape shape, std::vector<std::string> server_args)
    : shape_(shape), server_args_(std::move(server_args)) {
  // Stops at the first attempt that sets name_. `error` is not cleared by a later success, so
  // Name() being non-empty is the test for a running server, not `error` being empty.
  for (int attempt = 0; attempt < kServerAttempts && name_.empty(); ++attempt) TryStart(error);
}

bool VirtualScreen::TryStart(std::string& error) {
  int fds[2];
  // Close-on-exec keeps both ends from leaking into other programs the test process starts; a
  // stray copy of the write end would keep the read end from ever seeing the end of the pipe.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // With -displayfd the server picks a free number and writes it to the pipe. The screen argument
  // reads like "1280x1024x24". -noreset keeps the server's state when its last client disconnects,
  // so a test may connect and leave more than once.
  std::vector<std::string> argv{
      "Xvfb",
      "-displayfd",
      std::to_string(fds[1]),
      "-screen",
      "0",
      std::to_string(shape_.width) + "x" + std::to_string(shape_.height) + "x" + std::to_string(shape_.depth),
      "-nolisten",
      "tcp",
      "-noreset"};
  argv.insert(argv.end(), server_args_.begin(), server_args_.end());
  // It tells of every number it passes over: what it says is kept in a file,
  // and read only when it does not start.
  static int started = 0;
  // The process id separates test processes running side by side, the counter separates the
  // attempts and screens within one process.
  const std::string said =
      ::testing::TempDir() + "rokumasu-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(++started) + ".log";
  // The shell takes `said` as $0 and the server's command line as "$@", so no path or argument
  // needs quoting. Through exec the server replaces the shell and keeps its process id, so that
  // ServerPid() names the server and not a shell around it.
  argv.insert(argv.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", said});
  server_ = std::make_unique<ChildProcess>(argv, EnvironmentWithoutDisplay(), fds[1], Output::Discarded);
  // The parent's copy of the write end must go before the read: while it is open, a server that
  // dies early would not end the pipe, and the wait would last until the timeout.
  close(fds[1]);
  const std::optional<std::string> number = ReadDisplayNumber(fds[0], Clock::now() + kServerStartTimeout);
  close(fds[0]);
  if (!number) {
    // A server that closed the pipe may still be exiting; the short wait lets its status be known
    // and its last words reach the file before both go into the message.
    const std::optional<ExitStatus> end = server_->WaitForEnd(std::chrono::milliseconds(1000));
    const std::string why = ServerSaid(ReadWhole(said));
    error = "Xvfb reported no display number (" + (end ? end->Describe() : std::string("still running")) +
            "): " + (why.empty() ? std::string("it said nothing; is it installed?") : why);
    // Dropping the process makes ServerPid() return -1 again and leaves server_ free for the next
    // attempt.
    server_.reset();
    std::remove(said.c_str());
    return false;
  }
  // The running server still has the file open as its stderr; removing the name now does not
  // disturb it and leaves no log behind after the test.
  std::remove(said.c_str());
  name_ = ":" + *number;
  return true;
}

XClient::XClient(const std::string& display, std::chrono::milliseconds timeout) {
  // Xlib holds one error handler per process, so this applies to every connection, not just this
  // one, and stays after the client is destroyed.
  XSetErrorHandler(IgnoreError);
  const Clock::time_point deadline = Clock::now() + timeout;
  // XOpenDisplay() gives null while nothing accepts the connection. If the time runs out display_
  // stays null, and the other methods use it unchecked: ask Connected() first.
  while (!display_ && Clock::now() < deadline) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

XClient::~XClient() {
  if (display_) XCloseDisplay(display_);
}

// False has the server create an atom it does not know yet, so asking for a property nobody has
// set yields a valid atom and then an unset property.
unsigned long XClient::AtomNamed(const char* name) { return XInternAtom(display_, name, False); }

XWindow XClient::FindViewableWindow(const std::string& name) {
  // A window manager's frame holds the window one or two levels down.
  return FindViewableBelow(DefaultRootWindow(display_), name, 3);
}

// Looks at all the children of `parent` before going deeper, so a window nearer the root wins over
// one of the same name further down. `depth` counts the levels left: called with 3, it examines
// the root's children, their children and one level more.
XWindow XClient::FindViewableBelow(XWindow parent, const std::string& name, int depth) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // A window can vanish between being listed and being queried; its branch then simply holds no
  // match and the search goes on with its siblings.
  if (depth == 0 || !XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (Utf8Text(children[i], "_NET_WM_NAME") == name && IsMappedAndShown(display_, children[i])) found = children[i];
  }
  for (unsigned int i = 0; i < count && !found; ++i) found = FindViewableBelow(children[i], name, depth - 1);
  if (children) XFree(children);
  return found;
}

bool XClient::WindowManagerRuns() {
  int format = 0;
  unsigned long items = 0;
  RawProperty(display_, DefaultRootWindow(display_), AtomNamed("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, format, items);
  if (items == 1) return true;
  XWindowAttributes root;
  // all_event_masks joins what every client has selected on the root. The server grants
  // SubstructureRedirect on a window to one client at a time, and on the root that client is the
  // window manager.
  return XGetWindowAttributes(display_, DefaultRootWindow(display_), &root) &&
         (root.all_event_masks & SubstructureRedirectMask) != 0;
}

XWindow XClient::MapProbeWindow() {
  const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
  // Placed by its program, as the game's window is: a window manager that
  // has the player place the others (twm) frames it at once.
  XSizeHints hints{};
  hints.flags = USPosition;
  XSetWMNormalHints(display_, probe, &hints);
  XMapWindow(display_, probe);
  // Only sends the requests; the window manager acts in its own time, so a caller has to poll
  // IsFramed() on the result.
  XFlush(display_);
  return probe;
}

bool XClient::IsFramed(XWindow window) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, window, &root, &up, &children, &count)) return false;
  if (children) XFree(children);
  // A reparenting window manager makes its frame the parent, so a parent other than the root is
  // proof enough; one that leaves the window under the root can still announce its extents.
  return up != root || FrameExtentsOf(window).has_value();
}

void XClient::DestroyWindow(XWindow window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

std::optional<FrameExtents> XClient::FrameExtentsOf(XWindow window) {
  const std::vector<unsigned long> v = Cardinals(window, "_NET_FRAME_EXTENTS");
  // The property holds left, right, top, bottom in that order, the order of the fields of
  // FrameExtents.
  if (v.size() != 4) return std::nullopt;
  return FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
}

XWindow XClient::Root() { return DefaultRootWindow(display_); }

std::optional<Surface> XClient::Capture(XWindow window) {
  const std::optional<WindowGeometry> g = GeometryOf(window);
  if (!g) return std::nullopt;
  // Coordinates are relative to the drawable: the window's own area starts at 0, 0, whereas
  // CaptureScreenUnder() reads the root and so passes the position on the screen.
  return CaptureArea(window, WindowGeometry{0, 0, g->width, g->height});
}

std::optional<Surface> XClient::CaptureScreenUnder(XWindow window) {
  const std::optional<WindowGeometry> g = GeometryOf(window);
  if (!g) return std::nullopt;
  return CaptureArea(DefaultRootWindow(display_), *g);
}

std::optional<Surface> XClient::CaptureArea(XWindow drawable, const WindowGeometry& area) {
  // The server refuses an area that is not wholly on the screen or a window that is not viewable,
  // and the refusal arrives here as a null image. A window partly off the screen therefore gives
  // nothing, not a cropped picture.
  XImage* image = XGetImage(display_, drawable, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Surface shot(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    Color* row = shot.MutableRow(y);
    for (int x = 0; x < area.width; ++x) row[x] = PixelOf(image, x, y);
  }
  XDestroyImage(image);
  return shot;
}

std::optional<WindowGeometry> XClient::GeometryOf(XWindow window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, window, &a)) return std::nullopt;
  WindowGeometry g{0, 0, a.width, a.height};
  Window child = 0;
  // The position in the attributes is relative to the parent, which for a framed window is the
  // frame. Translating the window's own origin to the root gives the place on the screen in either
  // case.
  if (!XTranslateCoordinates(display_, window, a.root, 0, 0, &g.x, &g.y, &child)) return std::nullopt;
  return g;
}

std::optional<SizeLimits> XClient::SizeLimitsOf(XWindow window) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return std::nullopt;
  SizeLimits limits;
  // WM_NORMAL_HINTS carries its fields whether or not they were set; the flags alone say which
  // count, so read the sizes only where has_min or has_max is true.
  limits.has_min = (hints.flags & PMinSize) != 0;
  limits.has_max = (hints.flags & PMaxSize) != 0;
  limits.min_width = hints.min_width;
  limits.min_height = hints.min_height;
  limits.max_width = hints.max_width;
  limits.max_height = hints.max_height;
  return limits;
}

std::vector<unsigned long> XClient::Cardinals(XWindow window, const char* property) {
  int format = 0;
  unsigned long items = 0;
  const std::vector<unsigned char> bytes =
      RawProperty(display_, window, AtomNamed(property), XA_CARDINAL, format, items);
  if (format != 32) return {};
  std::vector<unsigned long> values(items);
  // RawProperty() returned `items` longs, so the sizes match. An opaque icon pixel 0xFF000000 may
  // arrive as 0xFFFFFFFFFF000000 and is cut back to 32 bits below.
  std::memcpy(values.data(), bytes.data(), items * sizeof(unsigned long));
  // Xlib widens each 32-bit item to a long with its sign.
  for (unsigned long& v : values) v &= 0xFFFFFFFFul;
  return values;
}

std::optional<std::vector<std::string>> XClient::AtomsOf(XWindow window, const char* property) {
  int format = 0;
  unsigned long items = 0;
  const std::vector<unsigned char> bytes = RawProperty(display_, window, AtomNamed(property), XA_ATOM, format, items);
  if (format != 32) return std::nullopt;
  std::vector<Atom> atoms(items);
  std::memcpy(atoms.data(), bytes.data(), items * sizeof(Atom));
  std::vector<std::string> names;
  for (const Atom atom : atoms) {
    char* name = XGetAtomName(display_, atom);
    // An atom whose name cannot be fetched becomes an empty string, so the list keeps its length
    // and order.
    names.emplace_back(name ? name : "");
    if (name) XFree(name);
  }
  return names;
}

std::optional<std::string> XClient::Utf8Text(XWindow window, const char* property) {
  int format = 0;
  unsigned long items = 0;
  const std::vector<unsigned char> bytes =
      RawProperty(display_, window, AtomNamed(property), AtomNamed("UTF8_STRING"), format, items);
  // A property set to an empty text is reported like one that is not set.
  if (format != 8 || items == 0) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

std::optional<XClient::TextProperty> XClient::Text(XWindow window, const char* property) {
  XTextProperty value{};
  if (!XGetTextProperty(display_, window, &value, AtomNamed(property)) || !value.value) return std::nullopt;
  char* type = XGetAtomName(display_, value.encoding);
  TextProperty text{type ? type : "", ""};
  XFree(type);
  char** list = nullptr;
  int count = 0;
  // Takes the first string of the list. A positive result counts characters that could not be
  // converted; then `text` stays empty while `type` still tells how the property was stored.
  if (Xutf8TextPropertyToTextList(display_, &value, &list, &count) == Success && count > 0) text.text = list[0];
  if (list) XFreeStringList(list);
  XFree(value.value);
  return text;
}

std::vector<std::string> XClient::ClassOf(XWindow window) {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint)) return {};
  // Two names whenever the property is set, either of them possibly empty; an empty vector means
  // there is no WM_CLASS.
  std::vector<std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

std::vector<std::string> XClient::ProtocolsOf(XWindow window) {
  ::Atom* atoms = nullptr;
  int count = 0;
  if (!XGetWMProtocols(display_, window, &atoms, &count)) return {};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char* name = XGetAtomName(display_, atoms[i]);
    names.emplace_back(name ? name : "");
    XFree(name);
  }
  XFree(atoms);
  return names;
}

XWindow XClient::CoverWith(int x, int y, int width, int height, Color color) {
  XSetWindowAttributes a{};
  a.background_pixel = color;  // a 24-bit TrueColor screen takes 0x00RRGGBB as it is
  a.override_redirect = True;  // placed where asked, never by a window manager
  const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixel | CWOverrideRedirect, &a);
  // The server paints the background colour itself on mapping, so the cover needs no drawing of
  // its own; after the XSync() a capture of the screen will include it.
  XMapRaised(display_, cover);
  XSync(display_, False);
  return cover;
}

void XClient::Destroy(XWindow window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

bool XClient::SendClientMessage(XWindow to, long event_mask, XWindow window, const char* type,
                                const std::array<long, 5>& data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = AtomNamed(type);
  e.xclient.format = 32;
  std::copy(data.begin(), data.end(), e.xclient.data.l);
  // The result says only that the event could be put into the protocol's form, not that anybody
  // received or obeyed it. Callers must watch the window for the effect.
  const bool sent = XSendEvent(display_, to, False, event_mask, &e) != 0;
  XSync(display_, False);
  return sent;
}

bool XClient::AskWindowManager(XWindow window, const char* type, const std::array<long, 5>& data) {
  // The event goes to the root, while its `window` field names the window it is about. The masks
  // pick its receivers: clients that selected these events on the root, as a window manager does.
  return SendClientMessage(DefaultRootWindow(display_), SubstructureRedirectMask | SubstructureNotifyMask, window, type,
                           data);
}

bool XClient::RequestClose(XWindow window) {
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client has selected. The first item names the protocol, the second is the time.
  return SendClientMessage(window, NoEventMask, window, "WM_PROTOCOLS",
                           {static_cast<long>(AtomNamed("WM_DELETE_WINDOW")), CurrentTime});
}

bool XClient::AskWindowManagerToClose(XWindow window) {
  constexpr long kFromAPager = 2;  // from a pager or the like, on the player's behalf
  return AskWindowManager(window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromAPager});
}

bool XClient::AskWindowManagerForState(XWindow window, bool add, const std::vector<std::string>& states) {
  // The other items start at zero, which stands for no second state. Adding both maximized states
  // sends {1, vert, horz, 2, 0}; names beyond the second are ignored, as one message has room for
  // two.
  std::array<long, 5> data{add ? 1 : 0};  // _NET_WM_STATE_ADD, _REMOVE
  for (std::size_t i = 0; i < states.size() && i < 2; ++i)
    data[1 + i] = static_cast<long>(AtomNamed(states[i].c_str()));
  data[3] = 2;  // on the player's behalf
  return AskWindowManager(window, "_NET_WM_STATE", data);
}

bool XClient::AskWindowManagerForSize(XWindow window, int width, int height) {
  // Bits 10 and 11 mark width and height as given; bits 8 and 9, for x and y, stay clear, so the
  // two zeros sent for the position are not a request to move. Together with the source in bits 12
  // and up the first item is 1024 + 2048 + 8192 = 11264.
  constexpr long kWidthAndHeight = (1l << 10) | (1l << 11), kFromAPager = 2l << 12;
  // The window's own gravity.
  return AskWindowManager(window, "_NET_MOVERESIZE_WINDOW", {kWidthAndHeight | kFromAPager, 0, 0, width, height});
}

std::optional<WindowGeometry> XClient::FramedGeometryOf(XWindow window) {
  const std::optional<WindowGeometry> client = GeometryOf(window);
  if (!client) return std::nullopt;
  if (const std::optional<FrameExtents> e = FrameExtentsOf(window)) {
    // A 640 × 480 client area at (105, 130) with extents 5, 5, 25, 5 (left, right, top, bottom)
    // gives an outer rectangle at (100, 105) of 650 × 510.
    return WindowGeometry{client->x - e->left, client->y - e->top, e->left + client->width + e->right,
                          e->top + client->height + e->bottom};
  }
  // Climbs until the parent is the root. An unframed window stops in the first round with `top`
  // still the window itself, which gives its own edges.
  Window top = window, root = 0;
  for (;;) {
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, top, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    if (parent == root) break;
    top = parent;
  }
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, top, &a)) return std::nullopt;
  // `top` lies directly below the root, so its position is already the screen's and marks the
  // outer corner of its border. The width and height leave the border out, hence twice its width
  // is added.
  return WindowGeometry{a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

std::optional<XClient::IconPixmaps> XClient::HintedIconOf(XWindow window) {
  XWMHints* hints = XGetWMHints(display_, window);
  if (!hints) return std::nullopt;
  const bool both = (hints->flags & IconPixmapHint) && (hints->flags & IconMaskHint);
  // The ids are copied out because the hints are freed before they are used. The pixmaps belong to
  // the other client and may be gone by now; the requests below then fail and the result is
  // nothing.
  const Pixmap pixmap = hints->icon_pixmap, mask = hints->icon_mask;
  XFree(hints);
  if (!both) return std::nullopt;
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, pixmap, &root, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
  XImage* pixels = XGetImage(display_, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  // Read as one plane at the picture's size, so that both images share coordinates. A mask smaller
  // than the picture makes this request fail.
  XImage* bits = XGetImage(display_, mask, 0, 0, width, height, 1, XYPixmap);
  if (!pixels || !bits) {
    if (pixels) XDestroyImage(pixels);
    if (bits) XDestroyImage(bits);
    return std::nullopt;
  }
  // A pixmap has no visual of its own: its pixels are the screen's.
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  // An image read from a pixmap comes with zero masks, for which Channel() returns 0 and the whole
  // icon would look black.
  pixels->red_mask = visual->red_mask;
  pixels->green_mask = visual->green_mask;
  pixels->blue_mask = visual->blue_mask;
  IconPixmaps icon{Surface(static_cast<int>(width), static_cast<int>(height)), {}};
  for (int row = 0; row < icon.picture.Height(); ++row) {
    for (int col = 0; col < icon.picture.Width(); ++col) icon.picture.MutableRow(row)[col] = PixelOf(pixels, col, row);
  }
  XDestroyImage(pixels);
  // Row by row, in the picture's order: the value for (col, row) is at row * width + col.
  for (unsigned int row = 0; row < height; ++row) {
    for (unsigned int col = 0; col < width; ++col)
      icon.mask.push_back(XGetPixel(bits, static_cast<int>(col), static_cast<int>(row)) ? 1 : 0);
  }
  XDestroyImage(bits);
  return icon;
}
