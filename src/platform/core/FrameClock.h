#pragma once
// The engine's one clock. Headless runs step it by exactly one frame time
// per frame; window runs read the real monotonic clock.
#include <chrono>
#include <cstdint>

namespace plat {

class FrameClock {
public:
    explicit FrameClock(bool virtualTime) : virtual_(virtualTime), origin_(std::chrono::steady_clock::now()) {}

    bool isVirtual() const { return virtual_; }

    // Milliseconds since start.
    double now() const {
        if (virtual_) return virtualMs_;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
    }

    // Virtual clock only: the time at the boundary of the given frame.
    void setFrame(std::uint64_t frame, double frameMs) { virtualMs_ = static_cast<double>(frame) * frameMs; }

private:
    bool virtual_;
    std::chrono::steady_clock::time_point origin_;
    double virtualMs_ = 0;
};

}  // namespace plat
