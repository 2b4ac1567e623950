#pragma once
// The download speed levels the updater offers in its list: one rule for the list, the
// parameter record and the download component that applies it.

#include <cstdint>

namespace lanpo {

// No cap on the receive rate.
inline constexpr std::int32_t kSpeedLevelUnlimited = 200;
// Every other level caps the receive rate at level x 100 KiB/s.
inline constexpr std::int64_t kBytesPerSpeedStep = 100 * 1024;

// Bytes per second the level allows; 0 for no cap. Levels below 1 count as 1.
constexpr std::int64_t receiveCapFor(std::int32_t speedLevel) {
    if (speedLevel == kSpeedLevelUnlimited) return 0;
    return (speedLevel < 1 ? 1 : speedLevel) * kBytesPerSpeedStep;
}

}  // namespace lanpo
