// Telling the player why the game cannot start: on the page, in place of the game.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "platform/report.h"

// clang-format off
EM_JS(void, ShowOnPage, (const char* line), {
  if (Module.showProblem) Module.showProblem(UTF8ToString(line));
});
// clang-format on

void ReportError(const std::string& line) { ShowOnPage(line.c_str()); }

void UseParentConsole() {}
