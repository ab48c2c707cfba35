#include "support/poll.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

#include <chrono>

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool PollUntil(const std::function<bool()>& done, int timeoutMs) {
  const std::int64_t end = NowMs() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (NowMs() > end) return false;
#ifdef _WIN32
    Sleep(20);
#else
    const timespec pause = {0, 20 * 1000000L};
    nanosleep(&pause, nullptr);
#endif
  }
}
