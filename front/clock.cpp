#include "front/clock.h"

#include <thread>

namespace front {

Clock::Duration SteadyClock::WaitUntil(TimePoint due) {
    if (due > Now()) std::this_thread::sleep_until(due);
    return {};
}

}  // namespace front
