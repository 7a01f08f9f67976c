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
void ReportError(const Speaker&, const Failure& failure) { ShowOnPage(failure.line.c_str()); }

void UseParentConsole() {}

// The browser gives the program no descriptors of its own to lose.
void PrepareToPlay() {}

// The page's memory grows as the game asks for it, as far as the browser
// lets it.
Failure OutOfMemory() { return Failure{"out of memory: the browser gives the page too little to start the game"}; }

// The browser gives the program no descriptors of its own to count.
Outcome CanOpenEnoughFiles() { return Done{}; }
