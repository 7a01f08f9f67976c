// Tests work done beside the thread of play, as the program opens its face while its window opens: what the work
// wrote is there once it has finished, and what it threw is thrown where the program waits for it.
#include "platform/work_beside.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

TEST(WorkBeside, WhatTheWorkWroteIsThereOnceItHasFinished) {
  std::string written;
  WorkBeside work([](void* into) { *static_cast<std::string*>(into) = "the face"; }, &written);
  work.Finish();
  EXPECT_EQ(written, "the face");
  work.Finish();  // once more: nothing left to wait for
  EXPECT_EQ(written, "the face");
}

TEST(WorkBeside, WhatTheWorkThrewIsThrownByFinishOnce) {
  WorkBeside work([](void*) { throw std::bad_alloc(); }, nullptr);
  EXPECT_THROW(work.Finish(), std::bad_alloc);
  EXPECT_NO_THROW(work.Finish());
}

TEST(WorkBeside, WorkNeverFinishedIsWaitedForAsItIsDropped) {
  int done = 0;
  {
    WorkBeside work([](void* count) { ++*static_cast<int*>(count); }, &done);
  }
  EXPECT_EQ(done, 1);
}

}  // namespace
