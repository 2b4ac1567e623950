#include "platform/download/CurlFetch.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/download/ReceiveLimiter.h"
#include "platform/download/TrickleWatch.h"

namespace lanpo::download {

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = FetchResult::Outcome;

constexpr int kTickMs = 100;
// An uncapped transfer reads as much as curl allows at once (CURL_MAX_READ_SIZE): fewer
// calls per megabyte. A capped one reads about a tenth of a second's worth, up to the size
// the curl command-line tool uses, so that it runs smoothly.
constexpr std::int64_t kUncappedBufferBytes = 512 * 1024;
constexpr std::int64_t kCappedBufferBytes = 100 * 1024;
constexpr std::int64_t kMinBufferBytes = 1024;
constexpr long kMaxRedirects = 10;

std::int64_t bufferBytesFor(std::int64_t maxBytesPerSecond) {
    if (maxBytesPerSecond <= 0) return kUncappedBufferBytes;
    return std::clamp(maxBytesPerSecond / 10, kMinBufferBytes, kCappedBufferBytes);
}

struct FetchContext {
    FetchContext(CURL* handle, FetchObserver& to, const FetchSettings& settings,
                 Clock::time_point start)
        : easy(handle),
          observer(to),
          lastActivity(start),
          trickle(settings.trickleWindow, settings.trickleMinBytes, start),
          maxBytes(settings.maxBodyBytes) {}

    CURL* easy;
    FetchObserver& observer;
    Clock::time_point lastActivity;  // headers or body
    std::int64_t bodyBytes = 0;      // taken by the observer
    TrickleWatch trickle;
    std::int64_t maxBytes;  // 0: no cap
    std::optional<ReceiveLimiter> limiter;
    bool paused = false;  // by the limiter, until limiter->resumeAt()
    bool lengthReported = false;
    std::int64_t declaredLength = -1;
    bool sinkRefused = false;
    bool overLimit = false;  // the body ran past its declared length or the cap

    // The final response's length, once: at the end of its headers for HTTP, with the first
    // data otherwise (FTP learns it from SIZE before the data comes).
    void reportLength() {
        if (lengthReported) return;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
            length < 0) {
            return;
        }
        lengthReported = true;
        declaredLength = length;
        observer.onLength(length);
    }
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& fetch = *static_cast<FetchContext*>(context);
    fetch.lastActivity = Clock::now();
    const std::string_view line(data, size * count);
    long status = 0;
    curl_easy_getinfo(fetch.easy, CURLINFO_RESPONSE_CODE, &status);
    // Redirects and errors have headers of their own; only a success announces the file.
    if ((line == "\r\n" || line == "\n") && status >= 200 && status < 300) fetch.reportLength();
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& fetch = *static_cast<FetchContext*>(context);
    const auto now = Clock::now();
    fetch.lastActivity = now;
    fetch.reportLength();
    const auto bytes = static_cast<std::int64_t>(size * count);
    if (fetch.limiter && !fetch.limiter->admit(bytes, now)) {
        fetch.paused = true;
        // Held by the cap, not by the server: no part of the trickle rule's windows.
        fetch.trickle.pause(now);
        return CURL_WRITEFUNC_PAUSE;  // curl keeps the piece and offers it again
    }
    // An endless body must not fill the disk: whatever runs past what the server announced,
    // or past the cap when it announced nothing, ends the transfer.
    const std::int64_t limit = fetch.declaredLength >= 0 ? fetch.declaredLength : fetch.maxBytes;
    if (limit > 0 && fetch.bodyBytes + bytes > limit) {
        fetch.overLimit = true;
        return 0;
    }
    if (!fetch.observer.onData({data, size * count})) {
        fetch.sinkRefused = true;
        return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
    }
    fetch.bodyBytes += bytes;
    return size * count;
}

// `prefix` in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

void configure(CURL* easy, const FetchSettings& settings, FetchContext& context) {
    curl_easy_setopt(easy, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Cancelling must not wait for a host-name lookup that is still running.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS | CURLPROTO_FTP);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Over TLS the server's certificate must chain up to an authority the system trusts (or
    // the tests' own, authorityFile) and name the host; nothing lets a transfer past a
    // certificate that does not.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.authorityFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.authorityFile.c_str());
    }
    // The desktop's settings have decided for this address, its list of hosts reached directly
    // included: no no_proxy of the environment overrules them.
    if (settings.proxy) {
        curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy->c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    }
    // An error page is not the file.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "lanpo-musicbox/2.0.0.1");
    const std::int64_t bufferBytes = bufferBytesFor(settings.maxBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(bufferBytes));
    // A declared length above the cap fails before any of the body is written.
    if (settings.maxBodyBytes > 0) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(settings.maxBodyBytes));
    }
    if (settings.maxBytesPerSecond > 0) {
        context.limiter.emplace(settings.maxBytesPerSecond, bufferBytes, Clock::now());
    }
    // The login is for FTP only: over HTTP it would go out as a Basic authorisation.
    if (startsWithNoCase(settings.url, "ftp://") && !settings.ftpUser.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, settings.ftpUser.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, settings.ftpPassword.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &context);
}

// How long to wait for the sockets: a tick, or less when the limiter lets data in sooner.
int pollMs(const FetchContext& context, Clock::time_point now) {
    if (!context.paused) return kTickMs;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(context.limiter->resumeAt() - now);
    return static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, kTickMs));
}

// "under 1 KiB received in 60 s"
std::string trickleDetail(const FetchSettings& settings) {
    const std::int64_t bytes = settings.trickleMinBytes;
    const std::int64_t ms = settings.trickleWindow.count();
    const std::string amount = bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB"
                                                 : std::to_string(bytes) + " bytes";
    const std::string window =
        ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    return "under " + amount + " received in " + window;
}

// Drives the transfer until it ends, is cancelled, stalls or trickles.
FetchResult drive(CURLM* multi, const std::atomic<bool>& cancelled, const FetchSettings& settings,
                  FetchContext& context) {
    for (;;) {
        if (cancelled) return {Outcome::Cancelled, "cancelled"};
        if (const auto now = Clock::now(); context.paused && now >= context.limiter->resumeAt()) {
            context.paused = false;
            context.lastActivity = now;
            context.trickle.resume(now);
            curl_easy_pause(context.easy, CURLPAUSE_CONT);
        }
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
            return {Outcome::Failed, curl_multi_strerror(code)};
        }
        if (running == 0) break;
        const auto now = Clock::now();
        context.observer.onTick(now);
        if (!context.paused && now - context.lastActivity >= settings.stallTimeout) {
            return {Outcome::Failed, "no data within the stall timeout"};
        }
        if (context.trickle.trickling(now, context.bodyBytes)) {
            return {Outcome::Failed, trickleDetail(settings)};
        }
        curl_multi_poll(multi, nullptr, 0, pollMs(context, now), nullptr);
    }
    context.observer.onTick(Clock::now());

    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(multi, &queued);
    const CURLcode code = message != nullptr ? message->data.result : CURLE_FAILED_INIT;
    if (context.sinkRefused) return {Outcome::Failed, "the file could not be written"};
    if (context.overLimit) return {Outcome::Failed, "the body runs past its length or the cap"};
    if (code != CURLE_OK) return {Outcome::Failed, curl_easy_strerror(code)};

    // Only a success carries the file; FAILONERROR has turned away 4xx and 5xx already.
    const char* scheme = nullptr;
    long status = 0;
    curl_easy_getinfo(context.easy, CURLINFO_SCHEME, &scheme);
    curl_easy_getinfo(context.easy, CURLINFO_RESPONSE_CODE, &status);
    if (scheme != nullptr && startsWithNoCase(scheme, "http") && (status < 200 || status >= 300)) {
        return {Outcome::Failed, "HTTP status " + std::to_string(status)};
    }

    curl_off_t length = -1;
    curl_off_t received = 0;
    curl_easy_getinfo(context.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(context.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (length >= 0 && received != length) return {Outcome::Failed, "body shorter than announced"};
    context.reportLength();  // an empty body never reached onBody
    return {Outcome::Complete, {}};
}

}  // namespace

FetchResult fetch(CURLM* multi, const std::atomic<bool>& cancelled, const FetchSettings& settings,
                  FetchObserver& observer) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                   curl_easy_cleanup);
    if (!easy) return {Outcome::Failed, "curl_easy_init failed"};
    FetchContext context(easy.get(), observer, settings, Clock::now());
    configure(easy.get(), settings, context);
    curl_multi_add_handle(multi, easy.get());
    FetchResult result = drive(multi, cancelled, settings, context);
    // Removing an unfinished transfer closes its connection: the server sees it end.
    curl_multi_remove_handle(multi, easy.get());
    return result;
}

}  // namespace lanpo::download
