/*
 * Implements DownloadService without transferring anything: starting, cancelling and destroying do
 * nothing, and every count reads zero.
 */
#pragma once
// Stand-in until the libcurl component lands.
#include "platform/DownloadService.h"
namespace lanpo {
class CurlDownloadService : public DownloadService {
public:
    template <typename F>
    explicit CurlDownloadService(F&&) {}
    // Every task is this object cast, so each create() returns the same handle.
    DownloadTask* create() override { return reinterpret_cast<DownloadTask*>(this); }
    void start(DownloadTask*, const DownloadParams&) override {}
    void cancel(DownloadTask*) override {}
    std::int64_t receivedBytes(DownloadTask*) override { return 0; }
    std::int64_t currentSpeed(DownloadTask*) override { return 0; }
    std::int64_t overallRate() override { return 0; }
    void destroy(DownloadTask*) override {}
};
}  // namespace lanpo
