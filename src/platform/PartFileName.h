#pragma once
// The name of the file a download is written into until it has been verified:
// "<target>.XXXXXX.part" beside the target, the X's letters and digits drawn when it is made.
// A run that ends in the middle of a download (a crash, a power cut) leaves it behind; the
// next run knows the files of its own by this name, and nothing else of the folder.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lanpo {

inline constexpr std::string_view kPartFileSuffix = ".part";
inline constexpr std::size_t kPartFileRandomLength = 6;

// Whether `fileName` (a name in a folder, no path) is a part file of the target file named
// `targetName` in the same folder.
inline bool isPartFileOf(std::string_view fileName, std::string_view targetName) {
    const std::size_t length =
        targetName.size() + 1 + kPartFileRandomLength + kPartFileSuffix.size();
    if (targetName.empty() || fileName.size() != length || !fileName.starts_with(targetName) ||
        !fileName.ends_with(kPartFileSuffix) || fileName[targetName.size()] != '.') {
        return false;
    }
    const std::string_view random = fileName.substr(targetName.size() + 1, kPartFileRandomLength);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace lanpo
