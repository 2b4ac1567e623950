#pragma once
// A real HTTP server on a free port of 127.0.0.1, on threads of its own, serving the
// download tests' files and faults: a signed installer, unsigned, badly signed and tampered
// copies, a slow, a truncated, a stalling, a trickling and an endless body, one without a
// length that never ends (/unannounced), files a test adds, and redirects.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "FileSigner.h"

namespace lanpo::testing {

class LoopbackHttpServer {
public:
    // The installer's own path, with its Chinese file name.
    static constexpr std::string_view kInstallerPath = "/download/澜珀音乐盒_升级包.exe";

    explicit LoopbackHttpServer(const signing::KeyPair& keys);
    ~LoopbackHttpServer();

    std::string url(std::string_view path) const;
    // The bytes of every file served (except the tampered copy).
    const std::string& payload() const { return m_payload; }
    // Its signature by the test key, as served at the files' addresses + ".sig".
    const std::string& signature() const { return m_signature; }
    // Waits until a connection of /endless has ended; true when one did.
    bool waitForEndlessClosed(std::chrono::milliseconds limit);
    // Requests that carried an Authorization header.
    int authorizedRequests() const { return m_authorizedRequests; }
    // Serves `bytes` at `path`, with their signature by `keys` at `path` + ".sig".
    void addSignedFile(const std::string& path, std::string bytes, const signing::KeyPair& keys);

private:
    void addFiles(const signing::KeyPair& keys);
    void addStreams();
    void addRedirects();
    // Serves a body that `provider` writes piece by piece, announcing the payload's length
    // or, for the endless body, `announcedLength`; the end of an endless body's connection
    // is noted for waitForEndlessClosed.
    void stream(const char* pattern,
                std::function<bool(std::size_t offset, httplib::DataSink& sink)> provider,
                std::size_t announcedLength = 0);

    std::string m_payload;
    std::string m_signature;
    std::map<std::string, std::string, std::less<>> m_files;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_authorizedRequests{0};
    std::mutex m_mutex;
    std::condition_variable m_endlessClosed;
    bool m_endlessHasClosed = false;
};

}  // namespace lanpo::testing
