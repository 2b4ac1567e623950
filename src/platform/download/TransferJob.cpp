#include "platform/download/TransferJob.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/SpeedLevel.h"
#include "platform/download/CurlFetch.h"
#include "platform/download/EnvironmentProxy.h"
#include "platform/download/PartFile.h"
#include "platform/download/PercentEncoding.h"
#include "platform/download/ProxyChoice.h"
#include "platform/download/RateMeter.h"
#include "platform/download/Signature.h"
#include "platform/download/UpdateAcceptance.h"

namespace lanpo::download {

namespace {

using Outcome = FetchResult::Outcome;

// A signature file is one line of base64; anything much longer is not one.
constexpr std::size_t kMaxSignatureBytes = 4096;

// Writes the body into the part file and keeps the task's counters.
class BodyWriter final : public FetchObserver {
public:
    BodyWriter(PartFile& part, TaskState& state, TaskReports& reports)
        : m_part(part), m_state(state), m_reports(reports) {
        m_meter.reset(RateMeter::Clock::now());
    }
    void onLength(std::int64_t bytes) override { m_reports.sizeKnown(bytes); }
    bool onData(std::span<const char> data) override {
        if (!m_part.write(data)) return false;
        m_received += static_cast<std::int64_t>(data.size());
        m_state.received = m_received;
        return true;
    }
    void onTick(RateMeter::Clock::time_point now) override {
        m_state.speed = m_meter.sample(now, m_received);
    }

private:
    PartFile& m_part;
    TaskState& m_state;
    TaskReports& m_reports;
    RateMeter m_meter;
    std::int64_t m_received = 0;
};

class SignatureReader final : public FetchObserver {
public:
    bool onData(std::span<const char> data) override {
        if (m_text.size() + data.size() > kMaxSignatureBytes) return false;
        m_text.append(data.data(), data.size());
        return true;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// For the status report: what the package said it was.
std::string refusalDetail(const std::optional<PackageIdentity>& found) {
    if (!found) return "nothing in it says what it is";
    return "the package is " + found->name + " " + found->version + " for " + found->architecture;
}

}  // namespace

TransferJob::TransferJob(TransferJobSetup setup)
    : m_params(std::move(setup.params)),
      m_url(percentEncodeUrl(m_params.url)),
      m_targetPath(m_params.targetPath),
      m_stallTimeout(setup.stallTimeout),
      m_trickleWindow(setup.trickleWindow),
      m_trickleMinBytes(setup.trickleMinBytes),
      m_maxBodyBytes(setup.maxBodyBytes),
      m_runningPackage(std::move(setup.runningPackage)),
      m_authorityFile(std::move(setup.authorityFile)),
      m_proxyLookups(setup.proxyLookups),
      m_releaser(setup.releaser),
      m_proxyLookupTimeout(setup.proxyLookupTimeout),
      m_publicKey(std::move(setup.publicKey)),
      m_state(std::move(setup.state)),
      m_reports(std::move(setup.post), m_state, setup.generation, m_params),
      m_generation(setup.generation),
      m_multi(curl_multi_init()),
      m_thread([this] { run(); }) {}

TransferJob::~TransferJob() {
    stop();
    curl_multi_cleanup(m_multi);
}

void TransferJob::stop() {
    if (!m_thread.joinable()) return;
    m_cancelled = true;
    curl_multi_wakeup(m_multi);
    if (m_proxyLookups) m_proxyLookups->wake();
    m_thread.join();
}

void TransferJob::run() {
    m_reports.started();
    PartFile part(m_releaser);
    if (!part.createBeside(m_targetPath)) {
        fail(part, DownloadFailure::Transfer,
             std::string("cannot create the file: ") + std::strerror(errno));
        return;
    }

    // One lookup for the file and its signature beside it: reading GNOME's settings takes
    // libproxy's helper a few tenths of a second.
    const std::optional<std::string> proxy = proxyFor(m_url);
    BodyWriter writer(part, *m_state, m_reports);
    const FetchResult body =
        fetch(m_multi, m_cancelled, settingsFor(m_url, receiveCapFor(m_params.speedLevel), proxy),
              writer);
    if (body.outcome == Outcome::Cancelled) return;
    if (body.outcome == Outcome::Failed) {
        fail(part, DownloadFailure::Transfer, body.detail);
        return;
    }

    SignatureReader signature;
    const FetchResult fetched =
        fetch(m_multi, m_cancelled, settingsFor(m_url + ".sig", 0, proxy), signature);
    if (fetched.outcome == Outcome::Cancelled) return;
    if (fetched.outcome == Outcome::Failed) {
        fail(part, DownloadFailure::Signature, "no signature: " + fetched.detail);
        return;
    }
    // Both checks read the file in pieces and look at the cancel between them, so that stop()
    // waits for one piece at most, never for the rest of half a gigabyte.
    const CancelCheck cancelled = [this] { return m_cancelled.load(); };
    switch (signature::verifyFile(part.fd(), signature.text(), m_publicKey, cancelled)) {
        case signature::FileVerdict::Cancelled:
            return;
        case signature::FileVerdict::Invalid:
            fail(part, DownloadFailure::Signature, "the signature does not match");
            return;
        case signature::FileVerdict::Valid:
            break;
    }
    if (m_runningPackage) {
        const auto found = readIdentity(m_runningPackage->format, part.fd(), cancelled);
        if (m_cancelled) return;
        if (const auto refusal = refusalOf(found, *m_runningPackage)) {
            fail(part, *refusal, refusalDetail(found));
            return;
        }
    }
    if (m_cancelled) return;
    if (!part.commitAs(m_targetPath)) {
        fail(part, DownloadFailure::Transfer,
             std::string("cannot replace the target: ") + std::strerror(errno));
        return;
    }
    m_committed = true;
    m_state->end();
    m_reports.finished();
}

FetchSettings TransferJob::settingsFor(std::string url, std::int64_t maxBytesPerSecond,
                                       std::optional<std::string> proxy) const {
    return {.url = std::move(url),
            .ftpUser = m_params.ftpUser,
            .ftpPassword = m_params.ftpPassword,
            .maxBytesPerSecond = maxBytesPerSecond,
            .stallTimeout = m_stallTimeout,
            .trickleWindow = m_trickleWindow,
            .trickleMinBytes = m_trickleMinBytes,
            .maxBodyBytes = m_maxBodyBytes,
            .authorityFile = m_authorityFile,
            .proxy = std::move(proxy)};
}

std::optional<std::string> TransferJob::proxyFor(const std::string& url) const {
    // A proxy the environment names is the user's explicit choice: libcurl reads it as it
    // always has. Otherwise the desktop's settings decide, and a lookup that does not answer
    // in time leaves the transfer as it would be without them.
    if (!m_proxyLookups || environmentNamesProxyFor(url, std::getenv)) return std::nullopt;
    const auto proxies = m_proxyLookups->await(url, m_proxyLookupTimeout, m_cancelled);
    return proxies ? curlProxyFor(*proxies) : std::nullopt;
}

void TransferJob::fail(PartFile& part, DownloadFailure failure, const std::string& detail) {
    // Nothing of a failed transfer is left behind by the time the failure is reported.
    part.discard();
    m_state->end();
    m_reports.failed(failure, detail);
}

}  // namespace lanpo::download
