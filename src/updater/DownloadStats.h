#pragma once
// What the updater window shows of a running download: the bar position, the label texts
// and the installer's path. Pure functions, so that every text can be checked by a table.

#include <cstdint>
#include <optional>
#include <string>

namespace lanpo::updater {

inline constexpr int kProgressTimerMs = 50;
inline constexpr int kStatisticsTimerMs = 1000;
inline constexpr int kProgressScale = 1000;  // the bar counts tenths of a percent
inline constexpr int kVerifyingThreshold = 990;

// Plain decimal: no exponent, no trailing zeros, no point for whole numbers (0.5, 12.25, 7,
// 100). The digits are the shortest that read back as the same double, so 0.1 + 0.2 gives
// 0.30000000000000004 while 45.6 stays 45.6.
std::string numberText(double value);
// `value` rounded half up to 2 decimal places, then as numberText. The rounding works on
// the decimal digits numberText would print, not on the binary value: 12.345 is held as
// 12.3449999..., yet everyone reading "12.345" expects 12.35, and gets it. Negative values
// round half away from zero.
std::string numberText2(double value);

// Whole part of received * 1000 / total, computed in double. `total` must not be 0.
int barPosition(std::int64_t received, std::int64_t total);

// "已下载:45.6%" from bar position 456.
std::string percentText(int barPosition);
// "进度：1.5M/5M".
std::string progressText(std::int64_t receivedBytes, std::int64_t totalBytes);
// "速度：2KB/秒 " (whole kilobytes per second, ending with a blank).
std::string speedText(std::int64_t bytesPerSecond);
// "剩余时间:12秒": the bytes still to come divided by the overall rate, rounded down. None
// when there is nothing to show: the rate is 0 (no estimate yet) or less than a second is
// left; the label then keeps its previous text.
std::optional<std::string> remainingTimeText(std::int64_t totalBytes, std::int64_t receivedBytes,
                                             std::int64_t overallBytesPerSecond);
// "文件大小:5M".
std::string fileSizeText(std::int64_t bytes);
// "总耗时:12.35秒" from the elapsed milliseconds.
std::string totalTimeText(std::int64_t elapsedMs);

// Where the installer is saved: `folder` as the special-folder query gave it, with the last
// "/"-piece of `url` (the file name) appended when the folder's last piece names no file,
// i.e. has no "." in it. Both "/" and "\" separate pieces, so Linux and Windows folders
// behave alike. A folder ending with a separator has an empty last piece and always gets
// the name; a path whose last piece has a "." is taken as naming the file already and comes
// back unchanged. An empty folder gives the bare file name; callers fall back to another
// folder before that happens.
std::string installerPathFor(std::string folder, std::string url);

}  // namespace lanpo::updater
