#pragma once

#include "support/WaitFor.h"

namespace testing_support {

// Runs the event loop until the condition holds or the time is up (never
// sleeps blind, and waits for events rather than spinning while a worker
// thread builds); gives the condition's last answer.
template <typename Condition> bool processUntil(Condition condition, int milliseconds = 20000)
{
    return waitFor(condition, milliseconds);
}

} // namespace testing_support
