// The rendezvous of the clients of one user and display, for real in a temporary runtime
// folder: the hand-over of each command to the running client (also while it is still
// starting), a socket file left by a crashed client, a folder that others may enter, and
// messages that are no request.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "desktop/SingleInstance.h"

namespace lanpo::desktop {
namespace {

using Role = SingleInstance::Role;

// Short patience, so that a silent connection is let go quickly.
constexpr RendezvousTimeouts kTimeouts{.lockMs = 2000, .answerMs = 5000, .requestMs = 200};

// lstat reports a symbolic link's own mode rather than its target's. If the call fails, the test
// records a failure and the zeroed mode is returned.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode;
}

// Each test gets its own temporary folder in place of the runtime folder. The rendezvous folder
// and socket are therefore made fresh every time and vanish with the fixture.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString folder() const { return m_runtime.path() + QStringLiteral("/lanpo-musicbox"); }
    // "x11-%3A7" is the name rendezvousName gives for display ":7", following the rule in the
    // names table below.
    Rendezvous where() const { return {folder(), QStringLiteral("x11-%3A7")}; }

    // The running client: it notes the commands handed to it, once it has a handler.
    SingleInstance& startFirst(bool handling = true) {
        // The client is kept in m_first so that it stays listening until the test resets it or
        // ends. A start with no command must make it the First client.
        m_first = std::make_unique<SingleInstance>(where(), kTimeouts);
        EXPECT_EQ(m_first->start(), Role::First);
        if (handling) handle();
        return *m_first;
    }

    void handle() {
        // Commands that arrived before this handler existed are expected to be delivered to it in
        // their order, as AClientStillStartingKeepsTheCommandsForLater checks.
        m_first->setRequestHandler([this](LaunchCommand c) { m_handed.push_back(c); });
    }

    Role startAnother(LaunchCommand command = LaunchCommand::Show) const {
        // The later client is a temporary and is destroyed on return; only its role is kept. The
        // checks after each call expect the running client to have handled the command by the time
        // start returns.
        return SingleInstance(where(), kTimeouts).start(command);
    }

    // Only Show commands count as raises, so other commands handed over leave this count
    // unchanged.
    int raises() const {
        return static_cast<int>(std::ranges::count(m_handed, LaunchCommand::Show));
    }

    QTemporaryDir m_runtime;
    std::unique_ptr<SingleInstance> m_first;
    std::vector<LaunchCommand> m_handed;
};

TEST_F(SingleInstanceTest, LaterStartsHandOverToTheRunningClient) {
    SingleInstance& first = startFirst();
    EXPECT_EQ(modeOf(folder()) & 0777, 0700u);
    // The folder must be exactly 0700, and the socket must carry no group or other permission
    // bits.
    EXPECT_EQ(modeOf(first.socketPath()) & 077, 0u);

    EXPECT_EQ(startAnother(), Role::HandedOver);
    EXPECT_EQ(raises(), 1);
    EXPECT_EQ(startAnother(), Role::HandedOver);
    EXPECT_EQ(raises(), 2);

    // Once it has ended, the next start finds nobody and becomes the running client.
    const QString socket = first.socketPath();
    // Destroying the running client removes its socket file, so the next start in the same folder
    // becomes First again.
    m_first.reset();
    EXPECT_FALSE(QFileInfo::exists(socket));
    startFirst();
    EXPECT_EQ(startAnother(), Role::HandedOver);
    EXPECT_EQ(raises(), 3);
}

class HandOverTest : public SingleInstanceTest,
                     public ::testing::WithParamInterface<LaunchCommand> {};

// Each command reaches the running client as itself, and the later start ends at once.
TEST_P(HandOverTest, TheRunningClientGetsTheCommand) {
    startFirst();
    EXPECT_EQ(startAnother(GetParam()), Role::HandedOver);
    EXPECT_EQ(m_handed, std::vector<LaunchCommand>{GetParam()});
}

// A client still starting has no handler yet: what comes meanwhile is answered and kept,
// and handled in its order once the client can.
TEST_P(HandOverTest, AClientStillStartingKeepsTheCommandsForLater) {
    // Without a handler the later starts are still answered with HandedOver. Setting the handler
    // then delivers both commands in order, and a command after that goes straight to the handler,
    // making three.
    startFirst(false);
    EXPECT_EQ(startAnother(GetParam()), Role::HandedOver);
    EXPECT_EQ(startAnother(LaunchCommand::About), Role::HandedOver);
    EXPECT_TRUE(m_handed.empty());
    handle();
    EXPECT_EQ(m_handed, (std::vector<LaunchCommand>{GetParam(), LaunchCommand::About}));
    EXPECT_EQ(startAnother(GetParam()), Role::HandedOver);
    EXPECT_EQ(m_handed.size(), 3u);
}

// Request words become the test suffixes, so each word must be a valid and unique test name.
INSTANTIATE_TEST_SUITE_P(Table, HandOverTest,
                         ::testing::Values(LaunchCommand::Show, LaunchCommand::Update,
                                           LaunchCommand::About, LaunchCommand::Exit),
                         [](const auto& info) { return std::string(requestWordOf(info.param)); });

TEST_F(SingleInstanceTest, ASocketFileNobodyListensOnIsTakenOver) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // What a crashed client leaves: a bound socket file, and nobody listening behind it.
    const QByteArray path = QFile::encodeName(SingleInstance(where()).socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is copied without its terminator; the zero-initialised address supplies it.
    std::memcpy(address.sun_path, path.constData(), path.size());
    // Binding creates the socket file, and closing without listen or unlink leaves it with nobody
    // behind it. The folder was set to owner-only first, so only the stale file stands in the way.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(S_ISSOCK(modeOf(QFile::decodeName(path))));

    startFirst();
    EXPECT_EQ(startAnother(), Role::HandedOver);
    EXPECT_EQ(raises(), 1);
}

// prepare builds whatever stands at the folder's path before any client starts. The second path,
// inside the same temporary folder, is used only as the target of the link case.
struct FolderCase {
    const char* name;
    std::function<void(const QString& folder, const QString& elsewhere)> prepare;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

void makeWithMode(const QString& folder, mode_t mode) {
    // mkdir's mode is reduced by the umask, so chmod then sets the exact mode under test.
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode), 0);
}

class FoldersOthersMayEnter : public SingleInstanceTest,
                              public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FoldersOthersMayEnter, AreRefusedAndTheClientRunsAlone) {
    const QString elsewhere = m_runtime.path() + QStringLiteral("/elsewhere");
    GetParam().prepare(folder(), elsewhere);
    SingleInstance first(where(), kTimeouts);
    // Both clients run Alone, and neither leaves a socket file.
    EXPECT_EQ(first.start(), Role::Alone);
    EXPECT_EQ(startAnother(), Role::Alone);
    EXPECT_FALSE(QFileInfo::exists(first.socketPath()));
}

// Any group or other bit is refused, whether it allows reading, entering or writing. A symbolic
// link is refused even when its target is a private folder, and so is a plain file in the folder's
// place.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldersOthersMayEnter,
    ::testing::Values(FolderCase{"groupMayRead", [](auto& f, auto&) { makeWithMode(f, 0740); }},
                      FolderCase{"groupMayEnter", [](auto& f, auto&) { makeWithMode(f, 0710); }},
                      FolderCase{"othersMayEnter", [](auto& f, auto&) { makeWithMode(f, 0701); }},
                      FolderCase{"everyoneMayWrite", [](auto& f, auto&) { makeWithMode(f, 0777); }},
                      FolderCase{"symbolicLinkToAPrivateFolder",
                                 [](auto& f, auto& elsewhere) {
                                     makeWithMode(elsewhere, 0700);
                                     ASSERT_TRUE(QFile::link(elsewhere, f));
                                 }},
                      FolderCase{"aFileInItsPlace",
                                 [](auto& f, auto&) {
                                     QFile file(f);
                                     ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, AFolderOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder away";
    makeWithMode(folder(), 0700);
    // Giving a folder to another user id needs the superuser. For anyone else the test is skipped
    // rather than failed.
    ASSERT_EQ(chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
    EXPECT_EQ(startAnother(), Role::Alone);
}

// Whoever could enter the folder could have put the socket there: not even a running client
// behind it gets a request then.
TEST_F(SingleInstanceTest, NoHandOverThroughAFolderOpenedToOthers) {
    startFirst();
    // The folder is opened after the client is already listening. The next start must then run
    // Alone, and the running client must receive nothing.
    ASSERT_EQ(chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    EXPECT_EQ(startAnother(), Role::Alone);
    EXPECT_EQ(raises(), 0);
}

class ForeignMessages : public SingleInstanceTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ForeignMessages, AreClosedUnansweredAndShowNothing) {
    SingleInstance& first = startFirst();
    QLocalSocket stranger;
    // The stranger talks to the socket directly with raw bytes, bypassing SingleInstance. The
    // running client must close the connection within five seconds, write nothing back and hand
    // nothing on. The short request patience in kTimeouts is what ends the silent cases quickly.
    stranger.connectToServer(first.socketPath());
    ASSERT_TRUE(stranger.waitForConnected(2000));
    stranger.write(GetParam());
    EXPECT_TRUE(QTest::qWaitFor(
        [&stranger] { return stranger.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(stranger.readAll(), QByteArray());
    EXPECT_TRUE(m_handed.empty());
    // The running client answers the next real request as ever.
    EXPECT_EQ(startAnother(), Role::HandedOver);
    EXPECT_EQ(raises(), 1);
}

// Each message here is foreign to the running client, even when it looks close to a request. The
// variants cover a wrong case, text after the newline, a carriage return, a missing newline, an
// empty message, a repeated word, a trailing space, an option's spelling and words outside the
// request table.
INSTANTIATE_TEST_SUITE_P(Table, ForeignMessages,
                         ::testing::Values("hello\n", "RAISE\n", "raise\nand more", "raise\r\n",
                                           "raise",  // and then nothing more
                                           "", "about\nabout\n", "update \n", "\n", "--about\n",
                                           "show\n", "exit\n", "updates\n", "qu\tit\n",
                                           "abo\nut\n"));

struct NameCase {
    const char* wayland;
    const char* x11;
    const char* name;
};

class RendezvousNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(RendezvousNames, NameTheDisplayAsAFileName) {
    const NameCase& c = GetParam();
    // The Wayland display wins over X11. An X11 screen number is dropped, so ":0.0" gives
    // "x11-%3A0". Colons and slashes are percent-encoded while dots stay, so "../x" can't name a
    // path outside the folder. With neither display set, the name is "no-display".
    EXPECT_EQ(rendezvousName(QString::fromUtf8(c.wayland), QString::fromUtf8(c.x11)),
              QString::fromUtf8(c.name));
}

INSTANTIATE_TEST_SUITE_P(Table, RendezvousNames,
                         ::testing::Values(NameCase{"", ":0", "x11-%3A0"},
                                           NameCase{"", ":0.0", "x11-%3A0"},
                                           NameCase{"", ":1.1", "x11-%3A1"},
                                           NameCase{"", "localhost:10.0", "x11-localhost%3A10"},
                                           NameCase{"", "host.example:2", "x11-host.example%3A2"},
                                           NameCase{"wayland-0", ":0", "wayland-wayland-0"},
                                           NameCase{"/run/user/1000/wayland-1", "",
                                                    "wayland-%2Frun%2Fuser%2F1000%2Fwayland-1"},
                                           NameCase{"../x", "", "wayland-..%2Fx"},
                                           NameCase{"", "", "no-display"}));

// Long names are shortened to at most 48 characters. Two names that differ only near the end must
// still come out different, keep their prefix and contain no slash.
TEST(RendezvousLongNames, AreShortenedAndStayApart) {
    const QString longPath = QStringLiteral("/a/rather/long/folder/of/a/compositor/that/names/");
    const QString one = rendezvousName(longPath + QStringLiteral("wayland-1"), {});
    const QString two = rendezvousName(longPath + QStringLiteral("wayland-2"), {});
    EXPECT_NE(one, two);
    for (const QString& name : {one, two}) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("wayland-")));
        EXPECT_LE(name.size(), 48);
        EXPECT_FALSE(name.contains(u'/'));
    }
}

TEST(RendezvousFolders, RuntimeFolderElseAUsersFolderInTheTemporaryFolder) {
    const QString tmp = QStringLiteral("/tmp");
    const QString user = QStringLiteral("1000");
    // An absolute runtime folder gets the program's own subfolder. Without one, the folder goes in
    // the temporary folder with the user's id in its name.
    EXPECT_EQ(rendezvousFolder(QStringLiteral("/run/user/1000"), tmp, user),
              QStringLiteral("/run/user/1000/lanpo-musicbox"));
    EXPECT_EQ(rendezvousFolder({}, tmp, user), QStringLiteral("/tmp/lanpo-musicbox-1000"));
    // A relative runtime folder is no runtime folder.
    EXPECT_EQ(rendezvousFolder(QStringLiteral("run/user/1000"), tmp, user),
              QStringLiteral("/tmp/lanpo-musicbox-1000"));
}

}  // namespace
}  // namespace lanpo::desktop
