// Displays the game cannot open its window on, each refused in one line that names the cause, with status 1;
// and a display that does not answer at all, on which a stop signal still ends the start-up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <thread>

#include "child_process.h"
#include "game_session.h"
#include "tested_game.h"
#include "x_display.h"

namespace {

constexpr std::chrono::seconds kRefusalTimeout{20};

// What the game is started against.
enum class Server {
  kX,                   // a plain X server
  kXWantingACookie,     // an X server that takes only clients with its cookie
  kStaleWaylandSocket,  // no X, and a Wayland socket nothing listens on
  kXAtItsClientLimit,   // an X server that takes no more clients
};

// The fewest clients an X server can be limited to (Xvfb -maxclients).
constexpr int kFewestClients = 64;

struct Refusal {
  const char* name;
  Server server;
  std::vector<std::string> environment;  // NAME=value; "{wrong cookie}" stands for a file of another cookie
  const char* shell;                     // run before the game, such as a ulimit
  const char* says;                      // the line after "rokumasu: ", as a regex; {display} is the X server's
  // Out of memory, fontconfig may fail to read its configuration first, and
  // says so itself on stderr before the game's line ("Fontconfig error:
  // ... cannot get parse buffer"), depending on which of the face's thread
  // and the display's opening runs out first.
  bool fontconfig_may_speak_first = false;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

// Run before a game that is to have the descriptors it opens itself only:
// none the test process left open.
#define ROKUMASU_OWN_DESCRIPTORS_ONLY \
  "for fd in /proc/$$/fd/*; do n=${fd##*/}; [ $n -gt 2 ] && eval \"exec $n>&-\"; done; "

// A cookie file of one MIT-MAGIC-COOKIE-1 for any display (family FamilyWild).
void WriteCookie(const std::filesystem::path& path, char fill) {
  const auto field = [](std::string text) {
    return std::string{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)} + text;
  };
  std::ofstream(path, std::ios::binary) << std::string("\xFF\xFF", 2) << field("") << field("")
                                        << field("MIT-MAGIC-COOKIE-1") << field(std::string(16, fill));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A socket file left behind by a compositor that is gone.
bool MakeStaleSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  std::copy(name.begin(), name.end(), address.sun_path);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return bound;
}

// Connections to the X server at `display` (":N") that stay open until
// closed: they take the server's room for clients.
std::vector<int> TakeClientRoom(const std::string& display, int count) {
  std::vector<int> taken;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
  std::copy(path.begin(), path.end(), address.sun_path);
  for (int i = 0; i < count; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    taken.push_back(fd);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) break;
  }
  return taken;
}

class RefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  void TearDown() override {
    for (const int fd : room_taken_) close(fd);
    std::filesystem::remove_all(dir_);
  }
  std::vector<int> room_taken_;
  std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) /
                               ("rokumasu-refusal-" + std::to_string(getpid()) + "-" + GetParam().name);
};

TEST_P(RefusalTest, SaysWhatWentWrongInOneLineAndEndsWithStatusOne) {
  const Refusal& refusal = GetParam();
#ifdef ROKUMASU_SANITIZED
  // The sanitizers' runtime opens /proc/self/maps when it first checks a
  // type, and reports a false fault where the limit leaves it no descriptor.
  // AddressSanitizer reserves terabytes of address space for itself.
  if (std::string_view(refusal.shell).starts_with("ulimit"))
    GTEST_SKIP() << "the sanitizers need descriptors and memory";
#endif
  std::filesystem::create_directories(dir_);
  std::vector<std::string> server_args;
  if (refusal.server == Server::kXWantingACookie) {
    WriteCookie(dir_ / "server.auth", 'a');
    WriteCookie(dir_ / "wrong.auth", 'b');
    server_args = {"-auth", (dir_ / "server.auth").string()};
  }
  if (refusal.server == Server::kXAtItsClientLimit) server_args = {"-maxclients", std::to_string(kFewestClients)};
  std::string error;
  std::unique_ptr<VirtualScreen> screen;
  std::vector<std::string> env = EnvironmentWithoutDisplay();
  if (refusal.server == Server::kStaleWaylandSocket) {
    ASSERT_TRUE(MakeStaleSocket(dir_ / "wayland-stale"));
    SetVariable(env, "XDG_RUNTIME_DIR", dir_.string());
    SetVariable(env, "WAYLAND_DISPLAY", "wayland-stale");
  } else {
    screen = std::make_unique<VirtualScreen>(error, ScreenShape{}, server_args);
    ASSERT_FALSE(screen->Name().empty()) << error;
    env = EnvironmentFor(screen->Name());
  }
  if (refusal.server == Server::kXAtItsClientLimit) room_taken_ = TakeClientRoom(screen->Name(), kFewestClients);
  for (const std::string& variable : refusal.environment) {
    const std::size_t equals = variable.find('=');
    SetVariable(env, variable.substr(0, equals),
                Replaced(variable.substr(equals + 1), "{wrong cookie}", (dir_ / "wrong.auth").string()));
  }
  const std::string said = (dir_ / "said").string();
  // The game's own descriptors only: none the test process left open.
  const std::string close_inherited =
      "for fd in /proc/$$/fd/*; do n=${fd##*/}; [ $n -gt 2 ] && eval \"exec $n>&-\"; done; ";
  std::vector<std::string> command{"/bin/bash", "-c",
                                   "exec 2>\"$0\"; " + close_inherited + refusal.shell + " exec \"$@\"", said};
  command.insert(command.end(), Tested().command.begin(), Tested().command.end());
  const std::optional<ExitStatus> end = RunCommand(command, env, kRefusalTimeout);
  ASSERT_TRUE(end) << "still running";
  EXPECT_EQ(end->Describe(), "exit status 1");
  std::ifstream lines(said);
  std::string first, second;
  std::getline(lines, first);
  while (refusal.fontconfig_may_speak_first && first.starts_with("Fontconfig ") && std::getline(lines, first)) {
  }
  const std::string wanted =
      "rokumasu: " + Replaced(refusal.says, "{display}", screen ? screen->Name() : std::string()) + ".*";
  EXPECT_TRUE(std::regex_match(first, std::regex(wanted))) << first << "\nis not\n" << wanted;
  EXPECT_FALSE(std::getline(lines, second)) << "a second line: " << second;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, RefusalTest,
    ::testing::Values(
        Refusal{"WrongCookie",
                Server::kXWantingACookie,
                {"XAUTHORITY={wrong cookie}"},
                "",
                "the X server at DISPLAY '{display}' refused the connection \\(Invalid MIT-MAGIC-COOKIE-1 key\\); "
                "start the game as the desktop's own user, or with its XAUTHORITY"},
        Refusal{"NoCookie",
                Server::kXWantingACookie,
                {"XAUTHORITY=/nonexistent"},
                "",
                "the X server at DISPLAY '{display}' refused the connection \\(Authorization required"},
        // Its advice is not the one for a refusal by a cookie.
        Refusal{"XServerAtItsClientLimit",
                Server::kXAtItsClientLimit,
                {},
                "",
                "the X server at DISPLAY '{display}' refused the connection \\(Maximum number of clients reached\\); "
                "close some of the programs on that display, then start the game again$"},
        Refusal{"TooFewFiles",
                Server::kX,
                {},
                "ulimit -n 4;",
                "too few open files: the process may have only 4 \\(ulimit -n\\), too few for the game's face and "
                "display; raise the limit \\(ulimit -n 1024\\)$"},
        // One fewer than DescriptorsTest's.
        Refusal{"OneFileTooFew",
                Server::kX,
                {},
                ROKUMASU_OWN_DESCRIPTORS_ONLY "ulimit -n 6;",
                "too few open files: the process may have only 6 \\(ulimit -n\\), too few for the game's face and "
                "display; raise the limit \\(ulimit -n 1024\\)$"},
        // Out of memory: at 26 MB a failed allocation once ended the game
        // unexplained (std::bad_alloc); while the face was opened on a
        // thread of its own, fontconfig crashed at 34 MB reading its
        // configuration there, and before that thread 28 and 32 MB were said
        // to be a missing face and an unknown pixel format. With no thread
        // and the game's own fontconfig configuration it plays from 28 MB on.
        Refusal{"OutOfMemoryAt26MB",
                Server::kX,
                {},
                "ulimit -v 26624;",
                "out of memory: the process may use only 26 MB \\(ulimit -v\\), too little to start the game; raise "
                "the limit$",
                true},
        Refusal{"StaleWaylandSocket",
                Server::kStaleWaylandSocket,
                {},
                "",
                "no Wayland compositor answers at WAYLAND_DISPLAY 'wayland-stale' \\('.*/wayland-stale': Connection "
                "refused\\); start the game from a desktop session$"}),
    [](const ::testing::TestParamInfo<Refusal>& tried) { return std::string(tried.param.name); });

// Exactly as many files as the game needs on X (descriptors.h: the three
// streams and four more) are enough: it starts and plays, where one fewer is
// refused.
TEST(DescriptorsTest, ExactlyEnoughFilesStartTheGame) {
#ifdef ROKUMASU_SANITIZED
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  GameSession game;
  LaunchOptions options;
  options.shell = ROKUMASU_OWN_DESCRIPTORS_ONLY "ulimit -n 7;";
  ASSERT_TRUE(game.Launch(options));
  EXPECT_TRUE(game.StartGame(GameMode::Endless, 1));
}

// An X server that takes the connection and never answers (stopped): SDL
// waits for it for ever, and the stop signals,
// which SDL turns into a quit event that only the frame loop reads, must
// still end the program.
class StoppedServerTest : public ::testing::TestWithParam<int> {};

TEST_P(StoppedServerTest, AStopSignalEndsTheStartUp) {
  std::string error;
  VirtualScreen screen(error);
  ASSERT_FALSE(screen.Name().empty()) << error;
  ASSERT_EQ(kill(screen.ServerPid(), SIGSTOP), 0);
  std::vector<std::string> env = EnvironmentFor(screen.Name());
  ChildProcess game(Tested().command, env);
  ASSERT_TRUE(game.Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into the wait for the server
  EXPECT_FALSE(game.EndedYet()) << "ended before the signal";
  game.Signal(GetParam());
  const std::optional<ExitStatus> end = game.WaitForEnd(Tested().end_timeout);
  kill(screen.ServerPid(), SIGCONT);
  ASSERT_TRUE(end) << "still running after " << sigabbrev_np(GetParam());
  EXPECT_EQ(end->Describe(), std::string("killed by signal ") + strsignal(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedServerTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& tried) {
                           return std::string(sigabbrev_np(tried.param));
                         });

// Another program destroying the game's window (xdotool windowclose,
// xkill) leaves the game nothing to play in: it says so in one line of its
// own, not Xlib's dump of the failed request, and ends with status 1.
TEST(DestroyedWindowTest, TheGameSaysItsWindowWasDestroyedInOneLineAndEndsWithStatusOne) {
  const std::string said = ::testing::TempDir() + "rokumasu-e2e-destroyed-" + std::to_string(getpid());
  GameSession game;
  LaunchOptions options;
  options.streams = "2>" + said;
  ASSERT_TRUE(game.Launch(options));
  ASSERT_TRUE(game.StartGame(GameMode::Endless, 1));
  game.X().Destroy(game.Window());
  const std::optional<ExitStatus> end = game.Game().WaitForEnd(Tested().end_timeout);
  ASSERT_TRUE(end) << "still running with no window";
  EXPECT_EQ(end->Describe(), "exit status 1");
  std::ifstream lines(said);
  std::string first, second;
  std::getline(lines, first);
  EXPECT_EQ(first, "rokumasu: the game's window was destroyed by another program; start the game again to play on");
  EXPECT_FALSE(std::getline(lines, second)) << "a second line: " << second;
  std::remove(said.c_str());
}

}  // namespace
