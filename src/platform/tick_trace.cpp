// The frame loop's steady clock, and the tick trace.
#include "platform/tick_trace.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The clocks to the nearest microsecond.
template <typename Clock>
std::int64_t ClockUs() {
  using namespace std::chrono;
  const std::int64_t ns = duration_cast<nanoseconds>(Clock::now().time_since_epoch()).count();
  return ns >= 0 ? (ns + 500) / 1000 : -((-ns + 500) / 1000);
}

// Microseconds as milliseconds with three decimals ("12.345"), written
// with the integer conversion alone, so that no build of the game carries a
// formatted printer for the trace.
void AppendMs(std::int64_t us, std::string& out) {
  if (us < 0) out += '-';
  const std::uint64_t magnitude = us < 0 ? 0 - static_cast<std::uint64_t>(us) : static_cast<std::uint64_t>(us);
  char whole[24];
  out.append(whole, std::to_chars(whole, whole + sizeof whole, magnitude / 1000).ptr);
  const auto thousandths = static_cast<unsigned>(magnitude % 1000);
  out += '.';
  for (unsigned place = 100; place > 0; place /= 10) out += static_cast<char>('0' + thousandths / place % 10);
}

// Read once: the trace is on or off for the whole run.
bool TraceAsked() {
  static const bool asked = TraceWanted(std::getenv("ROKUMASU_TICK_TRACE"));
  return asked;
}

void Trace(const std::string& line) {
  static TraceLines lines(WriteWithoutWaiting);
  lines.Offer(line);
}
}  // namespace

bool TraceWanted(const char* value) { return value != nullptr && std::strcmp(value, "1") == 0; }

void TraceLines::Offer(const std::string& line) {
  if (dropped_ > 0) {
    if (!write_("dropped " + std::to_string(dropped_) + "\n")) {
      ++dropped_;
      return;
    }
    dropped_ = 0;
  }
  if (!write_(line)) ++dropped_;
}

std::string TraceLine(std::string_view kind, std::initializer_list<std::int64_t> times_us) {
  std::string line(kind);
  for (const std::int64_t us : times_us) {
    line += ' ';
    AppendMs(us, line);
  }
  return line + "\n";
}

std::int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TraceTick(std::int64_t due_us) {
  if (!TraceAsked()) return;
  Trace(TraceLine("tick", {ClockUs<std::chrono::steady_clock>(), ClockUs<std::chrono::system_clock>(), due_us}));
}

void TracePresent() {
  if (!TraceAsked()) return;
  Trace(TraceLine("present", {ClockUs<std::chrono::steady_clock>(), ClockUs<std::chrono::system_clock>()}));
}
