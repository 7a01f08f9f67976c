// Why the game cannot start, in a message box (a program of the Windows subsystem has no console), and on
// stderr for whoever started it from one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/report.h"
#include "platform/win32/wide_text.h"

void ReportError(const Speaker& speaker, const Failure& failure) {
  const std::string program(speaker.program);
  std::fprintf(stderr, "%s: %s\n", program.c_str(), failure.line.c_str());
  std::fflush(stderr);
  MessageBoxW(nullptr, Wide(failure.line).c_str(), Wide(speaker.caption).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void UseParentConsole() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) return;  // redirected to a file or a pipe
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;            // started from no console
  SetConsoleOutputCP(CP_UTF8);
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
}

// Windows numbers no connection of the game's with the C runtime's stream
// numbers, and a write to a stream that was not given fails by itself.
void PrepareToPlay() {}

Failure OutOfMemory() {
  return Failure{"out of memory: too little is free to start the game; close other programs and try again"};
}

// Windows puts no small limit on a program's open files.
Outcome CanOpenEnoughFiles() { return Done{}; }
