#pragma once
// The application's one random generator.
#include <cstdint>
#include <random>

namespace plat {

class Random {
public:
    explicit Random(std::uint64_t seed) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform real, 0 <= r < 1.
    double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
    // Uniform whole number, lo..hi inclusive.
    long long integer(long long lo, long long hi) {
        if (hi < lo) return lo;
        return std::uniform_int_distribution<long long>(lo, hi)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

}  // namespace plat
