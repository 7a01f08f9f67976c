// Work done beside the game's thread of play, on Linux: at once, on that thread. A second thread, even one that
// has ended by then, makes SDL's start on X several milliseconds slower (measured with scripts/measure), more than
// opening the face takes through the game's own fontconfig configuration; so the face is opened first, and then
// the window.
#include <exception>
#include <utility>

#include "platform/work_beside.h"

struct WorkBeside::Thread {
  std::exception_ptr thrown;  // what the work threw, for Finish to throw
};

WorkBeside::WorkBeside(void (*work)(void* context), void* context) {
  try {
    work(context);
  } catch (...) {
    thread_ = std::make_unique<Thread>();
    thread_->thrown = std::current_exception();
  }
}

WorkBeside::~WorkBeside() = default;

void WorkBeside::Finish() {
  if (thread_ && thread_->thrown) std::rethrow_exception(std::exchange(thread_->thrown, nullptr));
}
