// SIGINT and SIGTERM end a start-up at once and a running game through SDL's quit event.
#include "platform/sdl/session/stop_signals.h"

#include <csignal>
#include <iterator>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

// SDL's handlers, which queue its quit event, for each of kStopSignals.
struct sigaction sdl_handlers[std::size(kStopSignals)];
volatile std::sig_atomic_t loop_runs = 0;

void OnStopSignal(int signal_number) {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (kStopSignals[i] != signal_number) continue;
    if (loop_runs && sdl_handlers[i].sa_handler != SIG_DFL && sdl_handlers[i].sa_handler != SIG_IGN) {
      sdl_handlers[i].sa_handler(signal_number);
      return;
    }
  }
  // The default action, once this handler has returned: the program ends
  // as killed by the signal.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void StopSignalsEndStartUp() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    struct sigaction now {};
    // A signal the program was started ignoring (nohup) stays ignored.
    if (sigaction(kStopSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = OnStopSignal;
    sigemptyset(&ours.sa_mask);
    sigaction(kStopSignals[i], &ours, &sdl_handlers[i]);
  }
}

void StopSignalsEndTheLoop() { loop_runs = 1; }
