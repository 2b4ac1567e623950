#include "BenchFileServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

namespace lanpo::bench {

namespace {
constexpr std::size_t kPieceBytes = 1 << 20;
}

BenchFileServer::BenchFileServer(std::string filePath, std::string urlPath, std::string signature)
    : m_filePath(std::move(filePath)), m_urlPath(std::move(urlPath)) {
    // Ignored process-wide, a write to a closed socket fails instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);  // a cancelled transfer hangs up on us
    m_server.Get(m_urlPath, [this](const httplib::Request&, httplib::Response& response) {
        const int fd = open(m_filePath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || fstat(fd, &info) != 0) {
            response.status = 500;
            return;
        }
        // Shared, so the buffer lives as long as any copy of the provider.
        auto buffer = std::make_shared<std::vector<char>>(kPieceBytes);
        response.set_content_provider(
            static_cast<std::size_t>(info.st_size), "application/octet-stream",
            [fd, buffer](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                const ssize_t got = pread(fd, buffer->data(), std::min(length, kPieceBytes),
                                          static_cast<off_t>(offset));
                // False at end of file, on a read error or on a failed write, which ends the
                // transfer.
                return got > 0 && sink.write(buffer->data(), static_cast<std::size_t>(got));
            },
            [fd](bool) { close(fd); });
    });
    m_server.Get(m_urlPath + ".sig",
                 [signature](const httplib::Request&, httplib::Response& response) {
                     response.set_content(signature, "text/plain");
                 });
    // Bound before the thread starts, so m_port is known when the constructor returns.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing to a server that is not running yet.
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

BenchFileServer::~BenchFileServer() {
    m_server.stop();
    m_thread.join();
}

std::string BenchFileServer::url() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + m_urlPath;
}

}  // namespace lanpo::bench
