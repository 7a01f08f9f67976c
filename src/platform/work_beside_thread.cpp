// Work done beside the game's thread of play, on a thread of its own: on Windows the face opens as the window does.
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/work_beside.h"

struct WorkBeside::Thread {
  std::thread thread;
  std::exception_ptr thrown;  // what the work threw, for Finish to throw again
};

WorkBeside::WorkBeside(void (*work)(void* context), void* context) {
  auto started = std::make_unique<Thread>();
  Thread& own = *started;
  try {
    own.thread = std::thread([&own, work, context] {
      try {
        work(context);
      } catch (...) {
        own.thrown = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    work(context);  // no thread to be had now: the work is done here
    return;
  }
  thread_ = std::move(started);
}

WorkBeside::~WorkBeside() {
  if (thread_ && thread_->thread.joinable()) thread_->thread.join();
}

void WorkBeside::Finish() {
  if (!thread_) return;
  if (thread_->thread.joinable()) thread_->thread.join();
  if (thread_->thrown) std::rethrow_exception(std::exchange(thread_->thrown, nullptr));
}
