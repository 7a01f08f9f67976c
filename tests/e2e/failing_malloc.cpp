// Loaded into a program with LD_PRELOAD: its N-th allocation through malloc, calloc or realloc fails, as where
// memory runs out at that moment, and every other one is glibc's own.
//
// ROKUMASU_FAIL_ALLOCATION=N chooses the allocation (counted from 1, from the moment this library's constructor has
// run, before the program's own);
// ROKUMASU_FAILED_ALLOCATION_MARK names a file that is made when that allocation is asked for, so that a test can
// tell a run that failed one from a run that made fewer allocations than N.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
}

namespace {

long allocations = 0;
long failing = 0;  // none, and nothing counted, until the library's constructor has read which
const char* mark = nullptr;

// Read before the program's own constructors run: those are what is tested.
__attribute__((constructor(101))) void ReadWhichFails() {
  if (const char* n = std::getenv("ROKUMASU_FAIL_ALLOCATION")) failing = std::strtol(n, nullptr, 10);
  mark = std::getenv("ROKUMASU_FAILED_ALLOCATION_MARK");
}

bool Fails() {
  if (failing <= 0 || ++allocations != failing) return false;
  if (mark) {
    const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) close(fd);
  }
  errno = ENOMEM;
  return true;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Fails() ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) { return Fails() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* old, std::size_t size) { return Fails() ? nullptr : __libc_realloc(old, size); }
}
