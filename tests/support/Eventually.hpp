// Waiting for something another process or thread does: the condition is
// checked until it holds or the patience is spent, never slept on blindly.
#pragma once

#include <chrono>
#include <thread>

namespace TestSupport {

// Whether `condition` held within `patience`.
template <class F>
bool Eventually(F condition, std::chrono::milliseconds patience = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace TestSupport
