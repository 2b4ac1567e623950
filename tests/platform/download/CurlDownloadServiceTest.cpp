// The libcurl download component against real servers on loopback: what it reports, what it
// leaves on disk and what the server sees, for a table of transfers that go well and of
// every way they fail; stopping a transfer; the speed cap and the counters.

#include "platform/download/CurlDownloadService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "DebianPackage.h"
#include "FileSigner.h"
#include "LoopbackHttpServer.h"
#include "MiniFtpServer.h"
#include "UiThreadQueue.h"

namespace lanpo::download {
namespace {

namespace fs = std::filesystem;
using testing::LoopbackHttpServer;
using testing::MiniFtpServer;
using testing::UiThreadQueue;
using Clock = std::chrono::steady_clock;

constexpr char kFtpUser[] = "lanpo";
constexpr char kFtpPassword[] = "secret";

// What the callbacks received, and on which thread. The callbacks are plain function
// pointers, so they write into this one recorder.
struct Recorder {
    // One call of recordEvent. The tests read `value` as the total size for
    // kDownloadEventTotalSize and as a cast DownloadFailure for kDownloadEventFailed. `thread`
    // lets them check that every callback ran on the test's own thread.
    struct Event {
        std::int32_t kind;
        std::int64_t value;
        std::thread::id thread;
    };
    // One call of recordStatus. `note` is printed beside failed expectations, and the trickle test
    // compares it word for word.
    struct Status {
        DownloadStatusCode code;
        std::string url;
        std::string note;
        std::thread::id thread;
    };
    std::vector<Event> events;
    std::vector<Status> statuses;

    // A linear search over every event recorded so far: true if any of them has this kind.
    bool has(std::int32_t kind) const {
        return std::any_of(events.begin(), events.end(), [&](auto& e) { return e.kind == kind; });
    }
    // A transfer counts as over once either terminal event has arrived; runUntilEnded polls
    // exactly this.
    bool ended() const { return has(kDownloadEventFinished) || has(kDownloadEventFailed); }
};
// A single global, because the callbacks get no context pointer. SetUp replaces it with an empty
// recorder before every test, so no test sees another's reports.
Recorder g_recorder;

// Matches the onEvent signature. It stores kind, value and the calling thread, ignores the
// reserved arguments and always returns 0.
std::int32_t recordEvent(std::int32_t kind, std::int32_t /*reserved1*/, std::int64_t value,
                         std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
    g_recorder.events.push_back({kind, value, std::this_thread::get_id()});
    return 0;
}

// Matches the onStatus signature and casts the integer code back to DownloadStatusCode, so tests
// compare enum values.
std::int32_t recordStatus(std::int32_t code, const std::string& url, const std::string& note,
                          std::int32_t /*reserved1*/, std::int32_t /*reserved2*/) {
    g_recorder.statuses.push_back(
        {static_cast<DownloadStatusCode>(code), url, note, std::this_thread::get_id()});
    return 0;
}

// Built on first use and then shared for the whole process. The loopback HTTP server signs its
// files with it, and the service's default options trust its public key, so the two agree unless a
// test swaps the key.
const signing::KeyPair& testKeys() {
    static const signing::KeyPair keys = *signing::keyPairFromSeedFile(LANPO_TEST_SIGNING_SEED);
    return keys;
}

// Binary mode keeps every byte as written, so the result compares exactly with the server's
// payload.
std::string fileContent(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// File names only, in directory iteration order. Every comparison here involves at most one name,
// so that order never matters.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// A port of 127.0.0.1 that nothing listens on.
int closedPort() {
    // The address is zero-initialised, so the bind below asks for port 0 on 127.0.0.1.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one it
    // picked. The socket is closed without ever listening, so a connect to that port is refused.
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// Makes every write beyond `bytes` into a regular file fail, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard limit it found. The destructor can then raise
    // the soft limit back.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of ending the process
        // Saved first, so the destructor can restore exactly what was in force before.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // In the diskFull row `bytes` is 64 * 1024. Once the file would grow past 64 KiB, the
        // write fails with EFBIG instead of raising the ignored signal.
        const rlimit limited{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restoring the limit ends the full-disk condition for every later write the process makes.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// Members are destroyed in reverse order of declaration. m_service goes first, then the options,
// paths and HTTP server, and the UI queue last, so no transfer outlives the server it reads from
// or the queue it posts to.
class DownloadServiceTest : public ::testing::Test {
protected:
    // Each test starts with an empty recorder, since the callbacks write into a single global.
    void SetUp() override { g_recorder = {}; }
    // Every transfer carries the FTP login. This check makes sure none of that reached the HTTP
    // server as an authorization header, including through redirects. The temporary folder is then
    // removed with everything in it.
    void TearDown() override {
        EXPECT_EQ(m_http.authorizedRequests(), 0) << "a login went out over HTTP";
        fs::remove_all(m_folder);
    }

    // Every transfer writes to m_target and reports through the recorder. A test that changes
    // m_target must do so before calling this.
    DownloadParams paramsFor(std::string url, std::int32_t speedLevel = kSpeedLevelUnlimited) {
        DownloadParams params;
        params.url = std::move(url);
        params.targetPath = m_target.string();
        params.speedLevel = speedLevel;
        params.ftpUser = kFtpUser;
        params.ftpPassword = kFtpPassword;
        params.onEvent = recordEvent;
        params.onStatus = recordStatus;
        return params;
    }

    // Drives the UI queue, running posted callbacks on this thread, until a terminal event
    // arrives. It returns whatever runUntil returns, and the tests assert that to be true.
    bool runUntilEnded() {
        return m_ui.runUntil([] { return g_recorder.ended(); });
    }

    // Callbacks run only while the test drives this queue. That is why every report is expected on
    // the test's own thread.
    UiThreadQueue m_ui;
    // Serves the payload together with its signature, signed with testKeys. Its route names are
    // the paths used by the table rows.
    LoopbackHttpServer m_http{testKeys()};
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder. It needs a writable
    // buffer, hence data() on a string that lives until the call returns.
    fs::path m_folder = [] {
        std::string pattern = (fs::temp_directory_path() / "lanpo-download-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    // A file name with non-ASCII characters, so every transfer also exercises such paths.
    fs::path m_target = m_folder / "澜珀音乐盒_升级包.exe";
    // The transfers' files are random bytes, no packages: what a package says it is has tests
    // of its own (PackageTest).
    CurlDownloadOptions m_options{.stallTimeout = std::chrono::seconds(1),
                                  .publicKey = signing::publicKeyBase64(testKeys()),
                                  .runningPackage = std::nullopt};
    // Last, so that it is gone (its transfers stopped) before the servers and the queue.
    std::unique_ptr<CurlDownloadService> m_service =
        std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);
};

// ---------------------------------------------------------------------------------------
// Transfers from start to end

enum class Server { Http, Ftp, Closed };
// Fresh: nothing at the target yet. MissingFolder: the target's parent does not exist. Folder: a
// directory already sits at the target path. FullDisk: writes past 64 KiB fail.
enum class Target { Fresh, MissingFolder, Folder, FullDisk };
// The test checks TransferFailed as DownloadFailure::Transfer and SignatureFailed as
// DownloadFailure::Signature in the failure event's value.
enum class Outcome { Finished, TransferFailed, SignatureFailed };
enum class Key { Test, Other, Garbled };  // the public key the component trusts

// One row of the transfer table. The defaults describe the plain case (HTTP, a fresh target, the
// right FTP password, the test key), so each row sets only what differs.
struct TransferCase {
    const char* name;
    std::string_view path;
    Outcome outcome;
    Server server = Server::Http;
    Target target = Target::Fresh;
    const char* ftpPassword = kFtpPassword;
    Key key = Key::Test;
};

// Other derives a valid key pair from a fixed 64-character seed text, so its public key parses but
// fits no signature here. Garbled is not a key at all.
std::string publicKeyFor(Key key) {
    switch (key) {
        case Key::Test:
            return signing::publicKeyBase64(testKeys());
        case Key::Other:
            return signing::publicKeyBase64(*signing::keyPairFromSeedText(std::string(64, '7')));
        case Key::Garbled:
            return "not a key";
    }
    // Reached only for a value outside the enum.
    return {};
}

class TransferTest : public DownloadServiceTest,
                     public ::testing::WithParamInterface<TransferCase> {
protected:
    // For Closed the row's path is ignored, and the address points at a loopback port with no
    // listener.
    std::string urlFor(const TransferCase& row, const MiniFtpServer& ftp) const {
        switch (row.server) {
            case Server::Http:
                return m_http.url(row.path);
            case Server::Ftp:
                return ftp.url(row.path);
            case Server::Closed:
                return "http://127.0.0.1:" + std::to_string(closedPort()) + "/file";
        }
        return {};
    }
    // What the folder must hold after a failure: nothing the download made.
    std::vector<std::string> namesLeftAfterFailure(Target target) const {
        // A directory that already stood at the target path stays. Apart from that, a failed
        // transfer must leave no part file, signature or target behind.
        return target == Target::Folder ? std::vector<std::string>{m_target.filename()}
                                        : std::vector<std::string>{};
    }
};

// One transfer per table row. The checks cover where the callbacks ran, the order of statuses and
// events, the file left in the folder, its permissions and the byte counter.
TEST_P(TransferTest, ReportsAndLeavesOnlyAVerifiedFile) {
    const TransferCase& row = GetParam();
    // Serves the same payload and signature as the HTTP server, so the ftp row can finish under
    // the test key. It is built for every row but reached only by Ftp rows.
    MiniFtpServer ftp({{"file", m_http.payload()}, {"file.sig", m_http.signature()}}, kFtpUser,
                      kFtpPassword);
    // Replacing the unique_ptr destroys the fixture's first service, which has no tasks yet, and
    // builds one that trusts the row's key.
    if (row.key != Key::Test) {
        m_options.publicKey = publicKeyFor(row.key);
        m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);
    }
    // Must come before paramsFor below, which copies m_target into the parameters.
    if (row.target == Target::MissingFolder) m_target = m_folder / "missing" / "installer.exe";
    // A directory at the target path, so the file cannot be put there.
    if (row.target == Target::Folder) fs::create_directory(m_target);
    std::optional<FileSizeLimit> fullDisk;
    // The limit is in force only while the transfer runs; it is reset once the transfer has ended.
    if (row.target == Target::FullDisk) fullDisk.emplace(64 * 1024);

    DownloadParams params = paramsFor(urlFor(row, ftp));
    // Only ftpWrongLogin sets a different password; every other row keeps kFtpPassword.
    params.ftpPassword = row.ftpPassword;
    DownloadTask* task = m_service->create();
    m_service->start(task, params);
    // Fails the test if no terminal event arrives before runUntil gives up.
    ASSERT_TRUE(runUntilEnded());
    // Lifted before the checks, so nothing after the transfer runs under the limit.
    fullDisk.reset();

    const auto thisThread = std::this_thread::get_id();
    // Every event callback must have been run by the UI queue on this thread, none by a transfer
    // thread.
    for (const auto& event : g_recorder.events) EXPECT_EQ(event.thread, thisThread);
    // At least Started plus one final status, whichever way the transfer ended.
    ASSERT_GE(g_recorder.statuses.size(), 2u);
    EXPECT_EQ(g_recorder.statuses.front().code, DownloadStatusCode::Started);
    for (const auto& status : g_recorder.statuses) {
        EXPECT_EQ(status.thread, thisThread);
        // Every status carries the address the caller asked for, even when the server redirected.
        EXPECT_EQ(status.url, params.url);
    }

    // The event list is not empty here, since ended() needed a terminal event to return true.
    const Recorder::Event& last = g_recorder.events.back();
    if (row.outcome == Outcome::Finished) {
        EXPECT_EQ(g_recorder.statuses.back().code, DownloadStatusCode::Finished)
            << g_recorder.statuses.back().note;
        // Exactly two events, the total size followed by finished, with nothing in between.
        ASSERT_EQ(g_recorder.events.size(), 2u);
        EXPECT_EQ(g_recorder.events[0].kind, kDownloadEventTotalSize);
        EXPECT_EQ(g_recorder.events[0].value, static_cast<std::int64_t>(m_http.payload().size()));
        EXPECT_EQ(last.kind, kDownloadEventFinished);
        EXPECT_EQ(fileContent(m_target), m_http.payload());
        // Read and write for the owner only, with no other permission bits, i.e. mode 0600.
        EXPECT_EQ(fs::status(m_target).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
        // Only the target remains, so no part file or downloaded signature was left beside it.
        EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{m_target.filename()});
        EXPECT_EQ(m_service->receivedBytes(task),
                  static_cast<std::int64_t>(m_http.payload().size()));
    } else {
        // Whatever went wrong, the last status is Failed and no finished event was ever sent.
        EXPECT_EQ(g_recorder.statuses.back().code, DownloadStatusCode::Failed);
        EXPECT_FALSE(g_recorder.has(kDownloadEventFinished));
        EXPECT_EQ(last.kind, kDownloadEventFailed);
        const auto failure = row.outcome == Outcome::SignatureFailed ? DownloadFailure::Signature
                                                                     : DownloadFailure::Transfer;
        // The failure kind travels in the event's value as the integer of DownloadFailure.
        EXPECT_EQ(last.value, static_cast<std::int64_t>(failure));
        EXPECT_EQ(namesIn(m_folder), namesLeftAfterFailure(row.target));
    }
    // Nothing more arrives after the end.
    const std::size_t reports = g_recorder.events.size();
    // Runs anything still queued. The count must not grow, so nothing was posted after the
    // terminal report.
    m_ui.runPending();
    EXPECT_EQ(g_recorder.events.size(), reports);
    // Releases the task; the service itself goes with the fixture.
    m_service->destroy(task);
}

// Each instance is named by its row's `name`, so a failing row shows up by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferTest,
    ::testing::Values(
        TransferCase{.name = "installerPath",
                     .path = LoopbackHttpServer::kInstallerPath,
                     .outcome = Outcome::Finished},
        TransferCase{.name = "slowServer", .path = "/slow", .outcome = Outcome::Finished},
        TransferCase{
            .name = "redirectToHttp", .path = "/redirect/http", .outcome = Outcome::Finished},
        TransferCase{
            .name = "ftp", .path = "/file", .outcome = Outcome::Finished, .server = Server::Ftp},
        TransferCase{
            .name = "notFound", .path = "/no-such-file", .outcome = Outcome::TransferFailed},
        TransferCase{.name = "connectionRefused",
                     .path = "",
                     .outcome = Outcome::TransferFailed,
                     .server = Server::Closed},
        TransferCase{
            .name = "truncatedBody", .path = "/truncated", .outcome = Outcome::TransferFailed},
        TransferCase{.name = "stall", .path = "/stall", .outcome = Outcome::TransferFailed},
        TransferCase{
            .name = "redirectToFile", .path = "/redirect/file", .outcome = Outcome::TransferFailed},
        TransferCase{
            .name = "redirectToFtp", .path = "/redirect/ftp", .outcome = Outcome::TransferFailed},
        TransferCase{.name = "ftpWrongLogin",
                     .path = "/file",
                     .outcome = Outcome::TransferFailed,
                     .server = Server::Ftp,
                     .ftpPassword = "wrong"},
        TransferCase{.name = "targetFolderMissing",
                     .path = "/file",
                     .outcome = Outcome::TransferFailed,
                     .target = Target::MissingFolder},
        TransferCase{.name = "targetIsAFolder",
                     .path = "/file",
                     .outcome = Outcome::TransferFailed,
                     .target = Target::Folder},
        TransferCase{.name = "diskFull",
                     .path = "/file",
                     .outcome = Outcome::TransferFailed,
                     .target = Target::FullDisk},
        TransferCase{
            .name = "signatureMissing", .path = "/unsigned", .outcome = Outcome::SignatureFailed},
        TransferCase{
            .name = "signatureOfOtherFile", .path = "/badsig", .outcome = Outcome::SignatureFailed},
        TransferCase{
            .name = "signatureGarbled", .path = "/garbled", .outcome = Outcome::SignatureFailed},
        TransferCase{
            .name = "fileTampered", .path = "/tampered", .outcome = Outcome::SignatureFailed},
        TransferCase{.name = "otherPublicKey",
                     .path = "/file",
                     .outcome = Outcome::SignatureFailed,
                     .key = Key::Other},
        TransferCase{.name = "publicKeyGarbled",
                     .path = "/file",
                     .outcome = Outcome::SignatureFailed,
                     .key = Key::Garbled}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that sends a byte every 200 ms never lets the no-data rule fire (the stall
// timeout is long here besides); the trickle rule fails the transfer as a stall would. The
// server cuts the body short after about ten seconds, which would fail it otherwise.
TEST_F(DownloadServiceTest, TrickleFailsLikeAStall) {
    using namespace std::chrono_literals;
    // The 60 s stall timeout means only the trickle rule can fail this transfer. Fewer than 1024
    // bytes in any 1 s window counts as too slow.
    m_options = {.stallTimeout = 60s,
                 .publicKey = signing::publicKeyBase64(testKeys()),
                 .trickleWindow = 1s,
                 .trickleMinBytes = 1024};
    // The rebuilt service takes these options; the fixture's first service had no task.
    m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);
    DownloadTask* task = m_service->create();
    // The clock starts just before start, so `took` covers the whole transfer.
    const auto started = Clock::now();
    m_service->start(task, paramsFor(m_http.url("/trickle")));
    ASSERT_TRUE(runUntilEnded());
    const auto took = Clock::now() - started;

    ASSERT_FALSE(g_recorder.statuses.empty());
    EXPECT_EQ(g_recorder.statuses.back().code, DownloadStatusCode::Failed);
    // The note names the limits just set, 1 KiB and 1 s.
    EXPECT_EQ(g_recorder.statuses.back().note, "under 1 KiB received in 1 s");
    EXPECT_FALSE(g_recorder.has(kDownloadEventFinished));
    EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFailed);
    EXPECT_EQ(g_recorder.events.back().value, static_cast<std::int64_t>(DownloadFailure::Transfer));
    EXPECT_GT(m_service->receivedBytes(task), 0);  // it did trickle, it did not stall
    // At least one full window had to pass before the rule could judge the rate.
    EXPECT_GE(took, 1s);
    // Well under the roughly ten seconds at which the server cuts the body, so the failure came
    // from the trickle rule and not from the truncated body.
    EXPECT_LT(took, 8s);
    // Nothing is left, not even the part file that received the trickled bytes.
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{});
    m_service->destroy(task);
}

// ---------------------------------------------------------------------------------------
// Stopping a running transfer

enum class Stop { Cancel, Destroy, Restart };

// Parameterised over the three ways a running transfer can be stopped.
class StopTest : public DownloadServiceTest, public ::testing::WithParamInterface<Stop> {};

// Each way must close the connection, and cancel and destroy must also drop every report and file
// of the stopped transfer.
TEST_P(StopTest, ClosesTheConnectionAndDropsEverythingOfTheTransfer) {
    DownloadTask* task = m_service->create();
    // /endless never ends by itself, so only the stop under test can end this transfer.
    m_service->start(task, paramsFor(m_http.url("/endless")));
    // Waits until the size is known and some bytes have arrived, so the stop hits a transfer that
    // is really running.
    ASSERT_TRUE(m_ui.runUntil([&] {
        return g_recorder.has(kDownloadEventTotalSize) && m_service->receivedBytes(task) > 0;
    }));
    // Events up to here belong to the first transfer; everything later is compared against this
    // count.
    const std::size_t reportsBeforeStop = g_recorder.events.size();

    switch (GetParam()) {
        case Stop::Cancel:
            m_service->cancel(task);
            break;
        case Stop::Destroy:
            m_service->destroy(task);
            break;
        case Stop::Restart:
            // Starting a task that is still running must stop the first transfer and begin the
            // second.
            m_service->start(task, paramsFor(m_http.url("/file")));
            break;
    }
    // The server itself must see the endless connection closed, within ten seconds.
    EXPECT_TRUE(m_http.waitForEndlessClosed(std::chrono::seconds(10)));
    if (GetParam() == Stop::Restart) {
        ASSERT_TRUE(runUntilEnded());
        // Only the second transfer speaks from here on.
        const std::vector<Recorder::Event> after(g_recorder.events.begin() + reportsBeforeStop,
                                                 g_recorder.events.end());
        // Exactly two events after the stop, the total size and finished, both from the second
        // transfer; the first adds nothing.
        ASSERT_EQ(after.size(), 2u);
        // The size reported is that of /file, not of the endless body.
        EXPECT_EQ(after[0].value, static_cast<std::int64_t>(m_http.payload().size()));
        EXPECT_EQ(after[1].kind, kDownloadEventFinished);
        EXPECT_EQ(fileContent(m_target), m_http.payload());
        return;
    }
    // Cancel and destroy leave no part file behind.
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{});
    m_ui.runPending();
    // Reports the first transfer had queued before the stop are dropped, not delivered.
    EXPECT_EQ(g_recorder.events.size(), reportsBeforeStop);
    // With no transfer running, the overall rate falls back to 0.
    EXPECT_EQ(m_service->overallRate(), 0);
    // A destroyed task may not be used any more, so this case ends here.
    if (GetParam() == Stop::Destroy) return;

    // The task takes a new transfer after a cancel.
    EXPECT_EQ(m_service->receivedBytes(task), 0);
    // The same task runs a fresh transfer after being cancelled, and it finishes normally.
    m_service->start(task, paramsFor(m_http.url("/file")));
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished);
    EXPECT_EQ(fileContent(m_target), m_http.payload());
}

// Gives each instance a readable name suffix.
std::string nameOf(const ::testing::TestParamInfo<Stop>& info) {
    switch (info.param) {
        case Stop::Cancel:
            return "cancel";
        case Stop::Destroy:
            return "destroy";
        case Stop::Restart:
            return "restart";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Ways, StopTest,
                         ::testing::Values(Stop::Cancel, Stop::Destroy, Stop::Restart), nameOf);

// Cancelling after the transfer has finished on its own thread, but before the UI queue has
// delivered its reports, must drop them and remove the file.
TEST_F(DownloadServiceTest, CancelDropsReportsAlreadyQueuedAndTheUnannouncedFile) {
    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(m_http.url("/file")));
    // A finished transfer posts three reports: started, total size, finished.
    ASSERT_TRUE(m_ui.waitForQueued(3));
    // The file is already in place although its finished report has not been delivered yet.
    ASSERT_TRUE(fs::exists(m_target));

    // Cancelled while all three reports are still waiting in the queue.
    m_service->cancel(task);
    // Running the queue now delivers nothing, because the reports of a cancelled transfer are
    // discarded.
    m_ui.runPending();
    EXPECT_TRUE(g_recorder.events.empty());
    EXPECT_TRUE(g_recorder.statuses.empty());
    // The file was never announced as finished, so cancel removes it.
    EXPECT_EQ(namesIn(m_folder), std::vector<std::string>{});
}

// Once the finished report has been delivered, the file belongs to the caller, and cancel leaves
// it in place.
TEST_F(DownloadServiceTest, CancelAfterTheFinishedReportKeepsTheFile) {
    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(m_http.url("/file")));
    ASSERT_TRUE(runUntilEnded());
    m_service->cancel(task);
    EXPECT_EQ(fileContent(m_target), m_http.payload());
}

// ---------------------------------------------------------------------------------------
// Speed and counters

TEST_F(DownloadServiceTest, SpeedLevelCapsTheReceiveRate) {
    constexpr std::int32_t kLevel = 2;  // 200 KiB/s
    // One speed level is 100 KiB/s, so level 2 gives 2 * 100 * 1024 = 204800 bytes per second.
    constexpr double kCapBytesPerSecond = kLevel * 100 * 1024;
    DownloadTask* task = m_service->create();
    const auto started = Clock::now();
    m_service->start(task, paramsFor(m_http.url("/file"), kLevel));
    ASSERT_TRUE(runUntilEnded());
    // Measured from just before start to the terminal report, so setup and the signature fetch
    // count too, which makes the measured rate lower, not higher.
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // A rate is only meaningful for a finished transfer. It is then allowed up to twice the cap,
    // 409600 bytes per second.
    ASSERT_EQ(g_recorder.events.back().kind, kDownloadEventFinished);
    // Loose on purpose; the benchmark measures the rates.
    EXPECT_LE(static_cast<double>(m_http.payload().size()) / seconds, 2 * kCapBytesPerSecond);
}

// ---------------------------------------------------------------------------------------
// A body that runs past its length or the cap

struct CapCase {
    // One way a body can be too large, with how much of it may reach the disk first.
    const char* name;
    std::string_view path;
    std::int64_t maxReceived;  // what may have reached the part file, at most
};

// Parameterised over the cases below.
class BodyCapTest : public DownloadServiceTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(BodyCapTest, FailsAndLeavesNothing) {
    // 1 MiB, set on the options before the service is rebuilt, since the service takes its options
    // when it is constructed.
    constexpr std::int64_t kCap = 1024 * 1024;
    m_options.maxBodyBytes = kCap;
    m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);
    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(m_http.url(GetParam().path)));
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFailed);
    EXPECT_EQ(g_recorder.events.back().value, static_cast<std::int64_t>(DownloadFailure::Transfer));
    // For the unannounced body at most the 1 MiB cap may have arrived; for the announced one, 0.
    EXPECT_LE(m_service->receivedBytes(task), GetParam().maxReceived);
    // The part file is removed as well.
    EXPECT_TRUE(namesIn(m_folder).empty());
    m_service->destroy(task);
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyCapTest,
                         ::testing::Values(
                             // No length announced, and no end: stopped at the cap.
                             CapCase{"unannouncedEndless", "/unannounced", 1024 * 1024},
                             // 256 MiB announced: refused before any of it is written.
                             CapCase{"announcedAboveTheCap", "/endless", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Signed packages that are, or are not, the running program's update

struct PackageCase {
    // One package and the identity the service compares it with. `refusal` is empty when the
    // update must be kept, and otherwise holds the failure expected.
    const char* name;
    std::string package;
    PackageIdentity running;
    std::optional<DownloadFailure> refusal;
};

class PackageTest : public DownloadServiceTest,
                    public ::testing::WithParamInterface<PackageCase> {};

// The package is signed with the test key, so the signature passes and only the package check
// decides the outcome.
TEST_P(PackageTest, KeepsOnlyANewerUpdateForThisMachine) {
    const PackageCase& row = GetParam();
    // The identity of the program that is running, set before the service is built.
    m_options.runningPackage = row.running;
    m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);
    // Adds the package and its signature under /update on the loopback server.
    m_http.addSignedFile("/update", row.package, testKeys());
    // A plain file name, so whatever check the service makes on the name cannot play into the
    // result.
    m_target = m_folder / "update";

    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(m_http.url("/update")));
    ASSERT_TRUE(runUntilEnded());
    // A refused package fails with the expected kind and leaves nothing in the folder.
    if (row.refusal) {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFailed);
        EXPECT_EQ(g_recorder.events.back().value, static_cast<std::int64_t>(*row.refusal));
        EXPECT_TRUE(namesIn(m_folder).empty());
    } else {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished);
        // A kept package is stored byte for byte.
        EXPECT_EQ(fileContent(m_target), row.package);
    }
    m_service->destroy(task);
}

// Name, version and architecture of a running Debian build.
const PackageIdentity kDebianRunning{"lanpo-musicbox", "2.0.0.1", "amd64"};
// The running identity for Windows, with the setup program's format given explicitly.
const PackageIdentity kWindowsRunning{"澜珀音乐盒2012", "2.0.0.1", "x64",
                                      PackageFormat::WindowsSetup};

// Builds a 64 KiB package from the control fields given. The newer row sets only the architecture
// and expects the package to be kept, so it relies on makeDebianPackage's default name and version
// being a newer build of kDebianRunning.
PackageCase debianCase(const char* name, standin::DebianControl control,
                       std::optional<DownloadFailure> refusal) {
    return {name, standin::makeDebianPackage(control, 64 * 1024), kDebianRunning, refusal};
}

// The setup programs the tests' build links (setup-programs/).
PackageCase windowsCase(const char* name, const char* setupProgram,
                        std::optional<DownloadFailure> refusal) {
    // Reads the named setup program's bytes from the build's folder. An unreadable file gives an
    // empty package.
    return {name,
            fileContent(fs::path(LANPO_SETUP_PROGRAMS_DIR) / (std::string(setupProgram) + ".exe")),
            kWindowsRunning, refusal};
}

// Debian rows vary one field at a time. Windows rows use prebuilt setup programs, and the last row
// offers a Debian package to a running Windows build.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PackageTest,
    ::testing::Values(
        debianCase("newer", {.architecture = "amd64"}, std::nullopt),
        debianCase("newerForAll", {.architecture = "all"}, std::nullopt),
        debianCase("sameVersion", {.version = "2.0.0.1", .architecture = "amd64"},
                   DownloadFailure::NotNewer),
        debianCase("older", {.version = "1.9.8.7", .architecture = "amd64"},
                   DownloadFailure::NotNewer),
        debianCase("otherArchitecture", {.architecture = "arm64"}, DownloadFailure::OtherMachine),
        debianCase("otherProgram", {.package = "vorlu-player", .architecture = "amd64"},
                   DownloadFailure::OtherProgram),
        debianCase("controlUnreadable", {.architecture = "amd64", .readable = false},
                   DownloadFailure::PackageUnreadable),
        // A Windows build reads the setup program's version resource, and nothing else.
        windowsCase("newerSetupProgram", "newer-x64", std::nullopt),
        windowsCase("newerX86SetupProgram", "newer-x86", std::nullopt),
        windowsCase("sameSetupProgram", "same-x64", DownloadFailure::NotNewer),
        windowsCase("otherProductsSetupProgram", "other-product-x64",
                    DownloadFailure::OtherProgram),
        windowsCase("setupProgramWithoutVersion", "no-version-resource-x64",
                    DownloadFailure::PackageUnreadable),
        PackageCase{"debianPackageForWindows",
                    standin::makeDebianPackage({.architecture = "amd64"}, 1024), kWindowsRunning,
                    DownloadFailure::PackageUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Over TLS: only a certificate of a trusted authority, for the host asked for

// A test certificate authority, another one, and server certificates made with openssl.
class TestAuthorities {
public:
    // Writes the openssl script into `folder` and runs it there. Readiness depends only on the
    // shell's exit status, and set -e ends the script at the first failing command.
    explicit TestAuthorities(const fs::path& folder) : m_folder(folder) {
        std::ofstream(folder / "make.sh") << R"(set -e
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key"; }
authority() {
    key "$1"
    openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "/CN=$1" \
        -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign
}
server() {
    key "$1"
    openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$1"
    printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\n' "$3" > "$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -days 2 \
        -extfile "$1.ext" -out "$1.pem"
}
authority test-ca
authority other-ca
server good test-ca IP:127.0.0.1
server other-host test-ca DNS:other.example
server other-authority other-ca IP:127.0.0.1
)";
        // Runs inside the folder so every key and certificate lands there; openssl's output is
        // discarded.
        const std::string command = "cd '" + folder.string() + "' && sh make.sh >/dev/null 2>&1";
        // std::system returns 0 only if the shell exited with status 0.
        m_ready = std::system(command.c_str()) == 0;
    }
    // Tests must check this first; when it is false, the certificate files may be missing.
    bool ready() const { return m_ready; }
    // The path of a file the script made, such as "test-ca.pem" or "good.key".
    std::string file(const std::string& name) const { return (m_folder / name).string(); }

private:
    fs::path m_folder;
    bool m_ready = false;
};

// A server of these tests running on a thread of its own, on a free port of 127.0.0.1, until
// this goes; made once the server's routes are in place.
class ServerThread {
public:
    // Binds before the thread starts, so the port is known as soon as the constructor returns.
    explicit ServerThread(httplib::Server& server) : m_server(server) {
        m_port = server.bind_to_any_port("127.0.0.1");
        // The lambda holds the server by reference, so the server must outlive this object.
        m_thread = std::thread([&server] { server.listen_after_bind(); });
        // stop() does nothing to a server that is not running yet.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Not copyable: it owns a running thread and refers to a server.
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;
    // Stops the server first so listen_after_bind returns, then joins the thread; the other order
    // would block forever.
    ~ServerThread() {
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    httplib::Server& m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A TLS server on a free port of 127.0.0.1 serving the loopback server's signed file.
class TlsServer {
public:
    // Routes are registered before the server thread starts; m_running starts it last.
    TlsServer(const std::string& certificate, const std::string& key,
              const LoopbackHttpServer& files)
        : m_server(certificate.c_str(), key.c_str()) {
        // Captures the loopback server by reference; it must outlive this TLS server.
        m_server.Get("/file", [&files](const httplib::Request&, httplib::Response& response) {
            response.set_content(files.payload(), "application/octet-stream");
        });
        m_server.Get("/file.sig", [&files](const httplib::Request&, httplib::Response& response) {
            response.set_content(files.signature(), "text/plain");
        });
        // Starts serving; until this line no port is bound.
        m_running.emplace(m_server);
    }
    // An IP address, so the certificate is checked against the IP name it carries.
    std::string url() const {
        return "https://127.0.0.1:" + std::to_string(m_running->port()) + "/file";
    }

private:
    httplib::SSLServer m_server;
    std::optional<ServerThread> m_running;  // last: stopped before the server goes
};

// The certificate the server presents, the authority the component is given, and whether the
// transfer must finish.
struct TlsCase {
    const char* name;
    const char* serverCertificate;
    const char* trusted;  // the authority file the component is given, or "" for the system's
    bool finished;
};

// Parameterised over the four TLS cases below.
class TlsTest : public DownloadServiceTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(TlsTest, KeepsTheFileOnlyFromAServerItCanTrust) {
    const TlsCase& row = GetParam();
    // Inside m_folder, so TearDown removes the keys even when an assertion ends the test early.
    const fs::path certificates = m_folder / "certificates";
    fs::create_directory(certificates);
    const TestAuthorities authorities(certificates);
    ASSERT_TRUE(authorities.ready()) << "openssl could not make the test authorities";
    const std::string server = row.serverCertificate;
    TlsServer tls(authorities.file(server + ".pem"), authorities.file(server + ".key"), m_http);
    // An empty `trusted` leaves authorityFile unset, so the system's authorities apply, and they
    // do not include the test authority.
    if (*row.trusted != '\0') m_options.authorityFile = authorities.file(row.trusted);
    // Rebuilt so the service takes the authority file, or its absence.
    m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);

    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(tls.url()));
    ASSERT_TRUE(runUntilEnded());
    // Removed before the checks, because a failed transfer must leave the folder empty.
    fs::remove_all(certificates);
    if (row.finished) {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished)
            << g_recorder.statuses.back().note;
        EXPECT_EQ(fileContent(m_target), m_http.payload());
    } else {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFailed);
        EXPECT_EQ(g_recorder.events.back().value,
                  static_cast<std::int64_t>(DownloadFailure::Transfer));
        EXPECT_TRUE(namesIn(m_folder).empty());
    }
    m_service->destroy(task);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TlsTest,
    ::testing::Values(TlsCase{"trustedAuthority", "good", "test-ca.pem", true},
                      TlsCase{"authorityTheSystemDoesNotTrust", "good", "", false},
                      TlsCase{"otherAuthority", "other-authority", "test-ca.pem", false},
                      TlsCase{"certificateForAnotherHost", "other-host", "test-ca.pem", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The desktop's proxy settings

// A forward proxy on loopback that records the address of every request it is asked for and
// fetches it from the loopback server, whatever host the address names: the service's name
// need not resolve, as on a network where only the proxy reaches out.
class RecordingProxy {
public:
    // Registered before m_running starts the server; `this` must outlive the server thread.
    explicit RecordingProxy(int targetPort) {
        m_server.Get("(.*)", [this, targetPort](const httplib::Request& request,
                                                httplib::Response& response) {
            {
                // The handler runs on the server's threads while the test reads the list, hence
                // the lock.
                const std::lock_guard lock(m_mutex);
                m_requests.push_back(request.target);
            }
            const std::string path = request.target.substr(request.target.find('/', 7));
            // Always asks the loopback server, whatever host the request named.
            httplib::Client origin("127.0.0.1", targetPort);
            if (auto answer = origin.Get(path)) {
                response.status = answer->status;
                response.set_content(answer->body, "application/octet-stream");
            } else {
                // The origin could not be reached; the proxy answers 502.
                response.status = 502;
            }
        });
        // Starts serving only after the route is in place.
        m_running.emplace(m_server);
    }
    int port() const { return m_running->port(); }
    // The form the http_proxy variable takes.
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port()); }
    // Returns a copy taken under the lock.
    std::vector<std::string> requests() const {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // Mutable so requests() can lock it while it is const.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    httplib::Server m_server;
    std::optional<ServerThread> m_running;  // last: stopped before the server goes
};

// Sets an environment variable for the scope, as the desktop's session would have it.
class ScopedVariable {
public:
    // The 1 overwrites any value already set.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        setenv(name, value.c_str(), 1);
    }
    // Unsets the variable instead of restoring a value it may have had before.
    ~ScopedVariable() { unsetenv(m_name); }

private:
    // Kept as a pointer; the tests pass string literals, which outlive the object.
    const char* m_name;
};

// The host in the file's address, the no_proxy list, and whether both requests must pass through
// the proxy.
struct ProxyCase {
    const char* name;
    const char* host;     // of the file's address
    const char* noProxy;  // the no_proxy list
    bool throughProxy;
};

class ProxyTest : public DownloadServiceTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyTest, GoesThroughTheDesktopsProxy) {
    const ProxyCase& row = GetParam();
    const int port = std::stoi(m_http.url("").substr(std::string("http://127.0.0.1:").size()));
    // Forwards every request to the loopback server's port.
    RecordingProxy proxy(port);
    const ScopedVariable httpProxy("http_proxy", proxy.address());
    const ScopedVariable noProxy("no_proxy", row.noProxy);
    // The row's host with the loopback server's port. The service name reaches the server only
    // through the proxy.
    const std::string url = std::string("http://") + row.host + ":" + std::to_string(port);

    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(url + "/file"));
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished)
        << g_recorder.statuses.back().note;
    EXPECT_EQ(fileContent(m_target), m_http.payload());
    // Through the proxy, the file is fetched first and then its signature; when direct, the proxy
    // sees nothing.
    const std::vector<std::string> expected =
        row.throughProxy ? std::vector<std::string>{url + "/file", url + "/file.sig"}
                         : std::vector<std::string>{};
    EXPECT_EQ(proxy.requests(), expected);
    m_service->destroy(task);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProxyTest,
                         ::testing::Values(
                             // A name only the proxy knows: everything goes through it.
                             ProxyCase{"serviceName", "lanpo-service.test", "", true},
                             // Hosts the desktop lists in no_proxy are reached directly.
                             ProxyCase{"listedInNoProxy", "127.0.0.1", "localhost,127.0.0.1",
                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's own settings, read by libproxy and its GNOME and KDE plugins as on those
// desktops: GNOME's through GSettings (its keyfile back end, in a folder of the test's own),
// KDE's from kioslaverc. The service's name is known only to the proxies, so a transfer that
// goes direct fails.
enum class Desktop { Gnome, Kde };
// Which proxy, if any, the transfer must use.
enum class Route { DesktopsProxy, EnvironmentsProxy, Direct };

// One desktop setup; most rows keep the defaults (no environment proxy, the desktop's proxy).
struct DesktopProxyCase {
    const char* name;
    Desktop desktop;
    const char* settings;  // GNOME: the keyfile's [system/proxy]; KDE: kioslaverc's section
    bool environmentProxy = false;  // http_proxy names another proxy
    Route route = Route::DesktopsProxy;
};

class DesktopProxyTest : public DownloadServiceTest,
                         public ::testing::WithParamInterface<DesktopProxyCase> {
protected:
    // Writes the desktop's settings with its proxy at `proxyPort`, as its settings dialog
    // would, and names the desktop as its session does: libproxy 0.5 (Debian 13) goes by
    // XDG_CURRENT_DESKTOP alone, 0.4 (Debian 12) by DESKTOP_SESSION and KDE_FULL_SESSION.
    void setUpDesktop(const DesktopProxyCase& row, int proxyPort) {
        // Kept in m_folder, so TearDown removes it.
        const fs::path config = m_folder / "config";
        const std::string port = std::to_string(proxyPort);
        if (row.desktop == Desktop::Gnome) {
            // The folder that the keyfile back end named below reads from.
            fs::create_directories(config / "glib-2.0/settings");
            std::ofstream(config / "glib-2.0/settings/keyfile")
                << "[system/proxy]\n"
                << row.settings << "\n[system/proxy/http]\nhost='127.0.0.1'\nport=" << port << "\n";
            m_session.emplace_back("XDG_CURRENT_DESKTOP", "GNOME");
            m_session.emplace_back("DESKTOP_SESSION", "gnome");
            m_session.emplace_back("GSETTINGS_BACKEND", "keyfile");
        } else {
            fs::create_directories(config);
            std::ofstream(config / "kioslaverc")
                << "[Proxy Settings]\n"
                << row.settings << "\nhttpProxy=http://127.0.0.1 " << port << "\n";
            m_session.emplace_back("XDG_CURRENT_DESKTOP", "KDE");
            m_session.emplace_back("KDE_FULL_SESSION", "true");
        }
        // Points the lookup of either desktop at this folder instead of the user's own settings.
        m_session.emplace_back("XDG_CONFIG_HOME", config.string());
    }

    // A list keeps each element in place. Growing a vector would copy the elements and destroy the
    // old ones, and each destroyed copy would unset its variable early.
    std::list<ScopedVariable> m_session;
};

// Two proxies stand ready; the checks show which one, if either, saw the requests.
TEST_P(DesktopProxyTest, FollowsTheDesktopsOwnSettings) {
    const DesktopProxyCase& row = GetParam();
    const int port = std::stoi(m_http.url("").substr(std::string("http://127.0.0.1:").size()));
    // Both proxies forward to the loopback server, so either route can finish the transfer.
    RecordingProxy desktopsProxy(port);
    RecordingProxy environmentsProxy(port);
    // Writes the settings and sets the session's variables, all with the desktop's proxy at its
    // port.
    setUpDesktop(row, desktopsProxy.port());
    std::optional<ScopedVariable> httpProxy;
    // Only environmentFirst sets http_proxy, and it names the second proxy.
    if (row.environmentProxy) httpProxy.emplace("http_proxy", environmentsProxy.address());
    // A host name that does not resolve, so a direct transfer fails.
    const std::string url = "http://lanpo-service.test:" + std::to_string(port);

    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(url + "/file"));
    ASSERT_TRUE(runUntilEnded());
    const std::vector<std::string> both{url + "/file", url + "/file.sig"};
    const std::vector<std::string> none;
    // The requests must appear on the chosen route's proxy and on no other.
    EXPECT_EQ(desktopsProxy.requests(), row.route == Route::DesktopsProxy ? both : none);
    EXPECT_EQ(environmentsProxy.requests(), row.route == Route::EnvironmentsProxy ? both : none);
    if (row.route == Route::Direct) {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFailed);
    } else {
        EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished)
            << g_recorder.statuses.back().note;
        EXPECT_EQ(fileContent(m_target), m_http.payload());
    }
    m_service->destroy(task);
}

// Manual and none for each desktop, a host GNOME ignores, and the environment taking precedence
// over the desktop.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopProxyTest,
    ::testing::Values(
        DesktopProxyCase{"gnomeManual", Desktop::Gnome, "mode='manual'"},
        DesktopProxyCase{"gnomeNone", Desktop::Gnome, "mode='none'", false, Route::Direct},
        // The hosts GNOME reaches directly.
        DesktopProxyCase{"gnomeIgnoredHost", Desktop::Gnome,
                         "mode='manual'\nignore-hosts=['localhost', '*.test']", false,
                         Route::Direct},
        DesktopProxyCase{"kdeManual", Desktop::Kde, "ProxyType=1"},
        DesktopProxyCase{"kdeNone", Desktop::Kde, "ProxyType=0", false, Route::Direct},
        // A proxy named in the environment is the user's choice for this program.
        DesktopProxyCase{"environmentFirst", Desktop::Gnome, "mode='manual'", true,
                         Route::EnvironmentsProxy}),
    [](const auto& info) { return std::string(info.param.name); });

// A lookup that never answers (a PAC file that never comes) holds the transfer no longer
// than the timeout; it then goes on as without the desktop's settings.
TEST_F(DownloadServiceTest, AHangingProxyLookupIsGivenUp) {
    // Held by a shared_ptr and released only at the end, so the lookup stays blocked for the whole
    // transfer.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    // Copies the shared_future into the lookup, which then waits on it without touching the test's
    // locals.
    m_options.proxyLookup = [released](const std::string&) {
        released.wait();
        return std::vector<std::string>{"direct://"};
    };
    // After 50 ms the service stops waiting for the lookup and goes on without the desktop's
    // settings.
    m_options.proxyLookupTimeout = std::chrono::milliseconds(50);
    m_service = std::make_unique<CurlDownloadService>(m_ui.poster(), m_options);

    DownloadTask* task = m_service->create();
    m_service->start(task, paramsFor(m_http.url("/file")));
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(g_recorder.events.back().kind, kDownloadEventFinished)
        << g_recorder.statuses.back().note;
    m_service->destroy(task);
    // Lets the blocked lookup return, so its thread can end.
    release->set_value();
}

// Polls the counters between queue runs and checks them again once the transfer is over.
TEST_F(DownloadServiceTest, CountersFollowTheTransfer) {
    DownloadTask* task = m_service->create();
    // 0 before any transfer has started.
    EXPECT_EQ(m_service->overallRate(), 0);
    // /slow paces its body, so the predicate below sees many intermediate values.
    m_service->start(task, paramsFor(m_http.url("/slow")));
    const auto size = static_cast<std::int64_t>(m_http.payload().size());
    std::int64_t lastReceived = 0;
    std::vector<std::int64_t> speeds;
    bool rateSeen = false;
    // Each time the predicate is polled, the byte count must not fall below its last value nor
    // rise above the payload's size.
    ASSERT_TRUE(m_ui.runUntil([&] {
        if (g_recorder.ended()) return true;
        const std::int64_t received = m_service->receivedBytes(task);
        EXPECT_GE(received, lastReceived);
        EXPECT_LE(received, size);
        lastReceived = received;
        // Speed is sampled only once bytes have arrived, so the samples before the first data do
        // not drag the median to 0.
        if (received > 0) speeds.push_back(m_service->currentSpeed(task));
        // The overall rate must exceed 0 at least once while the transfer runs.
        rateSeen = rateSeen || m_service->overallRate() > 0;
        return false;
    }));
    ASSERT_EQ(g_recorder.events.back().kind, kDownloadEventFinished);
    EXPECT_EQ(m_service->receivedBytes(task), size);
    // Once finished, the task reports no speed and the service no overall rate.
    EXPECT_EQ(m_service->currentSpeed(task), 0);
    EXPECT_EQ(m_service->overallRate(), 0);
    EXPECT_TRUE(rateSeen);

    // The server sends 8 KiB every 30 ms, about 270 KB/s; a loaded machine only slows it.
    ASSERT_FALSE(speeds.empty());
    // Sorted so the middle sample is the median.
    std::sort(speeds.begin(), speeds.end());
    // Index size / 2: for 7 samples the fourth, for 8 the fifth.
    const std::int64_t median = speeds[speeds.size() / 2];
    // Allows a factor of four either way around 270000, that is from 67500 to 1080000 bytes per
    // second.
    EXPECT_GT(median, 270'000 / 4);
    EXPECT_LT(median, 270'000 * 4);
}

}  // namespace
}  // namespace lanpo::download
