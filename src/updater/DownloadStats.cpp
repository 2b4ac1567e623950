#include "updater/DownloadStats.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace lanpo::updater {

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr std::int64_t kBytesPerKilobyte = 1024;
constexpr double kTenthsPerPercent = 10.0;
constexpr double kMsPerSecond = 1000.0;

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string megabytes(std::int64_t bytes) {
    return numberText2(static_cast<double>(bytes) / kBytesPerMegabyte);
}

}  // namespace

std::string numberText(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    char text[400];  // the longest fixed form of a double has 309 integer digits
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return {text, result.ptr};
}

std::string numberText2(double value) {
    const std::string plain = numberText(std::fabs(value));
    const auto point = plain.find('.');
    if (point == std::string::npos || plain.size() - point - 1 <= 2) return numberText(value);

    // The value in hundredths, as digits, rounded on the third decimal.
    std::string hundredths = plain.substr(0, point) + plain.substr(point + 1, 2);
    if (plain[point + 3] >= '5') incrementDigits(hundredths);
    std::string whole = hundredths.substr(0, hundredths.size() - 2);
    std::string fraction = hundredths.substr(hundredths.size() - 2);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string text = fraction.empty() ? whole : whole + "." + fraction;
    if (value < 0 && text != "0") text.insert(text.begin(), '-');
    return text;
}

int barPosition(std::int64_t received, std::int64_t total) {
    const double position =
        std::trunc(static_cast<double>(received) * kProgressScale / static_cast<double>(total));
    return static_cast<int>(std::clamp(position, double{INT_MIN}, double{INT_MAX}));
}

std::string percentText(int barPosition) {
    return "已下载:" + numberText(barPosition / kTenthsPerPercent) + "%";
}

std::string progressText(std::int64_t receivedBytes, std::int64_t totalBytes) {
    return "进度：" + megabytes(receivedBytes) + "M/" + megabytes(totalBytes) + "M";
}

std::string speedText(std::int64_t bytesPerSecond) {
    return "速度：" + std::to_string(bytesPerSecond / kBytesPerKilobyte) + "KB/秒 ";
}

std::optional<std::string> remainingTimeText(std::int64_t totalBytes, std::int64_t receivedBytes,
                                             std::int64_t overallBytesPerSecond) {
    if (overallBytesPerSecond <= 0) return std::nullopt;
    const std::int64_t left = totalBytes - receivedBytes;
    std::int64_t seconds = left / overallBytesPerSecond;
    if (left % overallBytesPerSecond != 0 && left < 0) --seconds;  // round down, not to zero
    if (seconds == 0) return std::nullopt;
    return "剩余时间:" + std::to_string(seconds) + "秒";
}

std::string fileSizeText(std::int64_t bytes) { return "文件大小:" + megabytes(bytes) + "M"; }

std::string totalTimeText(std::int64_t elapsedMs) {
    return "总耗时:" + numberText2(static_cast<double>(elapsedMs) / kMsPerSecond) + "秒";
}

std::string installerPathFor(std::string folder, std::string url) {
    const auto separator = folder.find_last_of("/\\");
    const auto lastPiece = separator == std::string::npos ? 0 : separator + 1;
    if (folder.find('.', lastPiece) != std::string::npos) return folder;
    const auto slash = url.rfind('/');
    return folder + url.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace lanpo::updater
