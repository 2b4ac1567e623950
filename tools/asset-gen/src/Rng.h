#pragma once

#include <cstdint>

// A small fixed-seed generator (xorshift64*) for grain and texture noise. The standard
// library's distributions differ between implementations; this gives the same numbers
// everywhere, so the pictures come out byte for byte the same.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

    // Uniform in [-amplitude, amplitude).
    double symmetric(double amplitude) { return (unit() * 2.0 - 1.0) * amplitude; }

private:
    std::uint64_t m_state;
};
