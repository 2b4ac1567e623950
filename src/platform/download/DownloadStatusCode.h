#pragma once

#include <cstdint>

namespace lanpo::download {

// The first argument of the status callback; its texts are the address and a short note.
enum class DownloadStatusCode : std::int32_t { Started = 1, Finished = 2, Failed = 3 };

}  // namespace lanpo::download
