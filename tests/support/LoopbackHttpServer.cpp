/*
 * Runs a real HTTP server for download tests, serving a fixed random payload, its signature and a
 * set of faulty variants from 127.0.0.1. The constructor fills the path-to-bytes map and registers
 * the streaming and redirect routes. It then adds a catch-all that serves the map, binds a free
 * port and runs the server on its own thread. Routes added before the catch-all win for their
 * exact paths, so the map's copies of "/slow" and the others serve only their ".sig" files. The
 * map is guarded by m_mutex because addSignedFile may write to it while requests are served. The
 * destructor sets m_stopping first, so sleeping or stalling bodies give up before the server is
 * stopped and joined.
 */
#include "LoopbackHttpServer.h"

#include <csignal>
#include <random>

namespace lanpo::testing {

namespace {

using namespace std::string_view_literals;

// The streamed bodies send 8 KiB pieces of this 256 KiB payload, so a full body is 32 pieces.
constexpr std::size_t kPayloadBytes = 256 * 1024;
constexpr std::size_t kPieceBytes = 8 * 1024;
// Where the truncated and the stalling bodies stop.
constexpr std::size_t kCutOffBytes = 64 * 1024;
// Announced by the endless body: more than a test waits for, less than the component's cap.
constexpr std::size_t kEndlessBytes = std::size_t{256} << 20;
// At 30 ms a piece, the 32 pieces of /slow take about a second.
constexpr auto kSlowPause = std::chrono::milliseconds(30);
// At 8 KiB per 5 ms (about 1.6 MB/s), the 256 MiB announced by /endless would take close to three
// minutes.
constexpr auto kEndlessPause = std::chrono::milliseconds(5);
// The trickling body: a byte at a time, ending by itself (cut short) after about ten seconds.
constexpr auto kTricklePause = std::chrono::milliseconds(200);
constexpr std::size_t kTrickleBytes = 50;

// The fixed seed gives the same bytes on every run; each byte keeps only the low 8 bits of a
// 32-bit draw.
std::string makePayload() {
    std::mt19937 random(2012);
    std::string bytes(kPayloadBytes, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// Views the text's own bytes without copying, so `text` must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(const signing::KeyPair& keys) : m_payload(makePayload()) {
    // A client that hangs up must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    addFiles(keys);
    addStreams();
    addRedirects();
    // Sees every request before routing and returns Unhandled, so counting never stops the request
    // from reaching its route.
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        if (request.has_header("Authorization")) ++m_authorizedRequests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Locked because addSignedFile may change the map from the test's thread while this runs on a
    // server thread.
    m_server.Get("(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.find(request.path);
        if (file == m_files.end()) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.set_content(file->second, "application/octet-stream");
    });
    // Limits how long an idle kept-alive connection is held, in seconds.
    m_server.set_keep_alive_timeout(1);
    // The kernel picks the port; url() builds every address from it.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks this thread until stop() is called in the destructor.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() does nothing to a server that is not running yet, and would leave it running.
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Must come before stop(): /stall loops until this flag is set, so a stalled connection would
    // otherwise keep its worker busy.
    m_stopping = true;
    m_server.stop();
    m_thread.join();
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void LoopbackHttpServer::addSignedFile(const std::string& path, std::string bytes,
                                       const signing::KeyPair& keys) {
    const std::lock_guard lock(m_mutex);
    // Signed before the move below; the other order would sign an emptied string.
    m_files[path + ".sig"] = signing::sign(bytesOf(bytes), keys);
    m_files[path] = std::move(bytes);
}

bool LoopbackHttpServer::waitForEndlessClosed(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // The predicate also covers a close that happened before the wait; once the flag is set, every
    // later call returns true at once.
    return m_endlessClosed.wait_for(lock, limit, [this] { return m_endlessHasClosed; });
}

void LoopbackHttpServer::addFiles(const signing::KeyPair& keys) {
    m_signature = signing::sign(bytesOf(m_payload), keys);
    for (const std::string_view path : {kInstallerPath, "/file"sv, "/slow"sv, "/truncated"sv,
                                        "/stall"sv, "/trickle"sv, "/endless"sv}) {
        m_files[std::string(path)] = m_payload;
        m_files[std::string(path) + ".sig"] = m_signature;
    }
    m_files["/unsigned"] = m_payload;
    m_files["/badsig"] = m_payload;
    // A well-formed signature, but of other bytes, so checking it against the payload fails.
    m_files["/badsig.sig"] = signing::sign(bytesOf("some other file"), keys);
    m_files["/garbled"] = m_payload;
    m_files["/garbled.sig"] = "this is no signature\n";
    std::string tampered = m_payload;
    // Flips the lowest bit of byte 131072 while keeping the original's signature.
    tampered[kPayloadBytes / 2] ^= 0x01;
    m_files["/tampered"] = tampered;
    m_files["/tampered.sig"] = m_signature;
}

void LoopbackHttpServer::addStreams() {
    // The offset wraps, so /endless repeats the payload, and the length stops at the payload's
    // end. For example, offset 270336 wraps to 8192 and writes bytes 8192 to 16383.
    auto piece = [this](std::size_t offset, httplib::DataSink& sink) {
        const std::size_t at = offset % kPayloadBytes;
        return sink.write(m_payload.data() + at, std::min(kPieceBytes, kPayloadBytes - at));
    };
    stream("/slow", [this, piece](std::size_t offset, httplib::DataSink& sink) {
        // Skipping the pause while stopping keeps shutdown from waiting on it.
        if (!m_stopping) std::this_thread::sleep_for(kSlowPause);
        return piece(offset, sink);
    });
    stream("/truncated", [piece](std::size_t offset, httplib::DataSink& sink) {
        // Returns false at 64 KiB without writing, ending the response short of its announced 256
        // KiB.
        return offset < kCutOffBytes && piece(offset, sink);
    });
    stream("/stall", [this, piece](std::size_t offset, httplib::DataSink& sink) {
        // After 64 KiB nothing more is written, but the connection stays open until the destructor
        // sets m_stopping.
        if (offset < kCutOffBytes) return piece(offset, sink);
        while (!m_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    });
    stream("/trickle", [this](std::size_t offset, httplib::DataSink& sink) {
        // Writes one byte for each offset from 0 to 49, then ends 50 bytes into an announced
        // 262144.
        if (m_stopping || offset >= kTrickleBytes) return false;
        std::this_thread::sleep_for(kTricklePause);
        return sink.write(m_payload.data() + offset, 1);
    });
    stream(
        "/endless",
        [this, piece](std::size_t offset, httplib::DataSink& sink) {
            if (m_stopping) return false;
            std::this_thread::sleep_for(kEndlessPause);
            return piece(offset, sink);
        },
        kEndlessBytes);
    // This route uses chunked encoding, so no length is announced. Each call writes the payload's
    // first 8 KiB again until the server stops.
    m_server.Get("/unannounced", [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                return !m_stopping && sink.write(m_payload.data(), kPieceBytes);
            });
    });
}

void LoopbackHttpServer::stream(
    const char* pattern, std::function<bool(std::size_t offset, httplib::DataSink& sink)> provider,
    std::size_t announcedLength) {
    // Any nonzero announced length marks the body as endless; only /endless passes one.
    const bool endless = announcedLength != 0;
    const std::size_t length = endless ? announcedLength : kPayloadBytes;
    m_server.Get(pattern, [=, this](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            length, "application/octet-stream",
            [provider](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return provider(offset, sink);
            },
            [this, endless](bool) {
                if (!endless) return;
                {
                    // The flag is set under the mutex that waitForEndlessClosed waits with, so its
                    // predicate cannot miss the change.
                    const std::lock_guard lock(m_mutex);
                    m_endlessHasClosed = true;
                }
                m_endlessClosed.notify_all();
            });
    });
}

void LoopbackHttpServer::addRedirects() {
    // The optional ".sig" is carried over: /redirect/http goes to /file and /redirect/http.sig
    // goes to /file.sig. matches[1] is empty when it is absent.
    m_server.Get(R"(/redirect/http(\.sig)?)",
                 [](const httplib::Request& request, httplib::Response& response) {
                     response.set_redirect("/file" + request.matches[1].str());
                 });
    m_server.Get("/redirect/file", [](const httplib::Request&, httplib::Response& response) {
        // Redirects away from HTTP to a local file address.
        response.set_redirect("file:///etc/hostname");
    });
    m_server.Get("/redirect/ftp", [](const httplib::Request&, httplib::Response& response) {
        // Redirects to an FTP address on port 1 of the loopback interface.
        response.set_redirect("ftp://127.0.0.1:1/file");
    });
}

}  // namespace lanpo::testing
