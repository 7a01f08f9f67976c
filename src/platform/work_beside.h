// Work done beside the game's thread of play: on a thread of its own where that pays (Windows), else at once.
#pragma once

#include <memory>

class WorkBeside {
 public:
  // Called to have `work(context)` done: on a thread of its own where the
  // system's file says that pays, else here, before this returns.
  WorkBeside(void (*work)(void* context), void* context);
  // Waits for the work to end, if Finish has not.
  ~WorkBeside();
  WorkBeside(const WorkBeside&) = delete;
  WorkBeside& operator=(const WorkBeside&) = delete;

  // Called before anything the work wrote is read: returns once it has
  // ended, throwing what it threw.
  void Finish();

 private:
  struct Thread;  // each system's own (work_beside_*.cpp)
  std::unique_ptr<Thread> thread_;
};
