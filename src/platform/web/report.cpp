// Telling the player why the game cannot start: on the page, in place of the game.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/report.h"

// clang-format off
EM_JS(void, ShowOnPage, (const char* line), {
  if (Module.showProblem) Module.showProblem(UTF8ToString(line));
});
// clang-format on

// The page shows the line in place of the game, where a caption or the
// program's name would say nothing.
void ReportError(const Speaker&, const std::string& line) { ShowOnPage(line.c_str()); }

void UseParentConsole() {}

// The browser gives the program no descriptors of its own to lose.
void PrepareToPlay() {}

// The page's memory grows as the game asks for it; the browser says when it cannot.
std::optional<std::string> OutOfMemoryLine() { return std::nullopt; }

std::optional<std::string> TooFewFilesLine() { return std::nullopt; }
