/*
 * Reads an open descriptor from offset zero with pread into one reused buffer of kFilePieceBytes,
 * asking the cancel check before every read and handing each filled prefix to the callback.
 */
#include "platform/download/FilePieces.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace lanpo::download {

PiecesRead readInPieces(int fd, const CancelCheck& cancelled,
                        const std::function<void(std::span<const std::uint8_t>)>& take) {
    std::vector<std::uint8_t> piece(kFilePieceBytes);
    off_t offset = 0;
    for (;;) {
        if (cancelled()) return PiecesRead::Cancelled;
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), offset);
        // An interrupted read is retried at the same offset, after the cancel check is asked
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return PiecesRead::Failed;
        if (n == 0) return PiecesRead::Whole;
        take({piece.data(), static_cast<std::size_t>(n)});
        offset += n;
    }
}

}  // namespace lanpo::download
