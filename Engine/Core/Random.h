#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = std::random_device{}()) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }
    // Uniform in the closed range [lo, hi].
    float Range(float lo, float hi) {
        if (hi < lo) std::swap(lo, hi);
        return std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(gen_);
    }
    // Uniform whole number from lo up to but not including hi; lo when the range is empty.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace engine
