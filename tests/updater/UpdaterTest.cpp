// UpdaterWindow against the recording platform: its creation and the installer's path, the
// parameter record before and after 按钮1, the two timers' statistics, the component's
// reports (size, finished, failed), hiding, the tray icon and menu, and ending the window.
// Also the rules of what the update fetches per system and what the user is told when the
// desktop cannot open it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "FakePlatform.h"
#include "platform/DownloadParams.h"
#include "shell/Globals.h"
#include "updater/DownloadFlow.h"
#include "updater/DownloadStats.h"
#include "updater/UpdatePackage.h"
#include "updater/UpdaterState.h"
#include "updater/UpdaterWindowEvents.h"

namespace lanpo::test {
namespace {

// Short names for the window states used in the tray table rows.
constexpr WindowState kNormal = WindowState::Normal;
constexpr WindowState kMinimised = WindowState::Minimised;
// What this build fetches: the Debian package of its architecture on Linux, the setup
// program on Windows.
const std::string kInstallerUrl =
    "http://" + std::string(build::kDownloadHost) + updater::buildsUpdatePackage().urlPath;
// With an empty folder installerPathFor returns only the URL's last piece, which is the file name
// the tests expect after a downloads folder.
const std::string kInstallerName = updater::installerPathFor("", kInstallerUrl);

std::string installerUrl() { return kInstallerUrl; }

bool isDebianBuild() {
    return updater::buildsUpdatePackage().system == updater::UpdateSystem::Debian;
}

// --- what the update is, per system -------------------------------------------------------

struct PackageCase {
    const char* name;
    updater::UpdateSystem system;
    std::string architecture;
    std::string urlPath;
    std::string fileName;
};

void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.name; }

class UpdatePackageTest : public ::testing::TestWithParam<PackageCase> {};

// updatePackageFor is given the system and architecture explicitly, so all four rows run on any
// build, whatever system it targets itself.
TEST_P(UpdatePackageTest, NamesTheAddressAndTheSavedFile) {
    const PackageCase c = GetParam();
    const updater::UpdatePackage package = updater::updatePackageFor(c.system, c.architecture);
    EXPECT_EQ(package.system, c.system);
    EXPECT_EQ(package.urlPath, c.urlPath);
    // The file is saved under the address's last piece.
    EXPECT_EQ(updater::installerPathFor("", "http://host" + package.urlPath), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, UpdatePackageTest,
    ::testing::Values(
        PackageCase{"Windows", updater::UpdateSystem::Windows, "",
                    "/download/澜珀音乐盒_升级包.exe", "澜珀音乐盒_升级包.exe"},
        // The architecture means nothing to the setup program.
        PackageCase{"WindowsIgnoresTheArchitecture", updater::UpdateSystem::Windows, "amd64",
                    "/download/澜珀音乐盒_升级包.exe", "澜珀音乐盒_升级包.exe"},
        PackageCase{"DebianAmd64", updater::UpdateSystem::Debian, "amd64",
                    "/download/澜珀音乐盒_升级包_amd64.deb", "澜珀音乐盒_升级包_amd64.deb"},
        PackageCase{"DebianArm64", updater::UpdateSystem::Debian, "arm64",
                    "/download/澜珀音乐盒_升级包_arm64.deb", "澜珀音乐盒_升级包_arm64.deb"}));

// buildsUpdatePackage must match updatePackageFor for the build's own system: Debian with
// build::kDebianArchitecture, or Windows with an empty architecture. On a Debian build the
// architecture must not be empty, because it becomes part of the file name, as in _amd64.deb.
TEST(BuildsUpdatePackageTest, IsThePackageOfTheBuildsSystemAndArchitecture) {
    const updater::UpdatePackage package = updater::buildsUpdatePackage();
    const updater::UpdatePackage expected =
        isDebianBuild()
            ? updater::updatePackageFor(updater::UpdateSystem::Debian, build::kDebianArchitecture)
            : updater::updatePackageFor(updater::UpdateSystem::Windows, "");
    EXPECT_EQ(package.urlPath, expected.urlPath);
    if (isDebianBuild()) {
        EXPECT_NE(std::string(build::kDebianArchitecture), "");
    }
}

struct ShellWordCase {
    const char* name;
    std::string path;
    std::string word;
};

void PrintTo(const ShellWordCase& c, std::ostream* os) { *os << c.name; }

class ShellWordTest : public ::testing::TestWithParam<ShellWordCase> {};

TEST_P(ShellWordTest, QuotesOnlyWhatTheShellWouldReadOtherwise) {
    EXPECT_EQ(updater::shellWord(GetParam().path), GetParam().word);
}

// A path with nothing special to the shell is left bare; anything else is wrapped in single
// quotes. An inner quote becomes '\'' (close the quote, an escaped quote, reopen), as for o'neil.
// The empty path becomes '' so it still counts as one word.
INSTANTIATE_TEST_SUITE_P(
    Paths, ShellWordTest,
    ::testing::Values(ShellWordCase{"Plain", "/home/u/Downloads/澜珀音乐盒_升级包_amd64.deb",
                                    "/home/u/Downloads/澜珀音乐盒_升级包_amd64.deb"},
                      ShellWordCase{"Blank", "/home/u/My Files/a.deb", "'/home/u/My Files/a.deb'"},
                      ShellWordCase{"Quote", "/home/o'neil/a.deb", "'/home/o'\\''neil/a.deb'"},
                      ShellWordCase{"Dollar", "/tmp/$HOME/a.deb", "'/tmp/$HOME/a.deb'"},
                      ShellWordCase{"Tilde", "~/a.deb", "'~/a.deb'"},
                      ShellWordCase{"Semicolon", "/tmp/a;rm -rf x.deb", "'/tmp/a;rm -rf x.deb'"},
                      ShellWordCase{"Newline", "/tmp/a\nb.deb", "'/tmp/a\nb.deb'"},
                      ShellWordCase{"Empty", "", "''"}));

struct NoteCase {
    const char* name;
    updater::UpdateSystem system;
    std::string path;
    // std::nullopt means unopenedPackageNote gives no note for that system and path.
    std::optional<std::string> text;  // the title is always 升级包已下载
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class UnopenedPackageNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(UnopenedPackageNoteTest, SaysWhereThePackageIsAndTheCommandThatInstallsIt) {
    const NoteCase c = GetParam();
    const auto note = updater::unopenedPackageNote(c.system, c.path);
    // ASSERT rather than EXPECT, so a missing note ends the row before it is dereferenced.
    ASSERT_EQ(note.has_value(), c.text.has_value());
    if (!note) return;
    EXPECT_EQ(note->title, "升级包已下载");
    EXPECT_EQ(note->text, *c.text);
}

// The path is shown as given in the first sentence and passed through the shell rules only in the
// command: quotes for a blank, and "./" for a relative path.
INSTANTIATE_TEST_SUITE_P(
    Systems, UnopenedPackageNoteTest,
    ::testing::Values(
        NoteCase{
            "DebianPackage", updater::UpdateSystem::Debian,
            "/home/u/Downloads/澜珀音乐盒_升级包_amd64.deb",
            "已验证的升级包保存在 /home/u/Downloads/澜珀音乐盒_升级包_amd64.deb。请在终端运行：\n"
            "sudo apt install /home/u/Downloads/澜珀音乐盒_升级包_amd64.deb"},
        // The command is copied into a terminal: the shell must read the path as one word.
        NoteCase{"PathWithABlank", updater::UpdateSystem::Debian, "/home/u/My Files/a_arm64.deb",
                 "已验证的升级包保存在 /home/u/My Files/a_arm64.deb。请在终端运行：\n"
                 "sudo apt install '/home/u/My Files/a_arm64.deb'"},
        // apt reads a word without a "/" as a package's name.
        NoteCase{
            "RelativePath", updater::UpdateSystem::Debian, "a_amd64.deb",
            "已验证的升级包保存在 a_amd64.deb。请在终端运行：\nsudo apt install ./a_amd64.deb"},
        // A setup program that does not start shows nothing.
        NoteCase{"WindowsSetup", updater::UpdateSystem::Windows,
                 "C:\\Users\\u\\Downloads\\澜珀音乐盒_升级包.exe", std::nullopt}));

// UpdaterTest registers only the updater's handlers; MainWindow is marked loaded and visible
// without handlers. The combo value is what 按钮1 copies into the record as the speed level.
class UpdaterTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        shell::initGlobals();
        fake.setWindowEvents(WindowId::Updater, &m_updater);
        fake.loaded.insert(WindowId::Main);
        fake.visible[WindowId::Main] = true;
        fake.comboValues["组合框"] = 200;  // the preselected first item
    }

    // The hand-over of the prompt: a modeless load, with the definition's captions.
    void open() {
        // No owner and false for modal, logged as "none, modeless", as when the prompt hands over.
        fake.loadWindow(WindowId::Updater, std::nullopt, false);
        // The fake does not fill in the window definition's captions, so open() sets them after
        // the load. Tests read them back to see what the handlers changed.
        fake.captions["标签进度"] = "等待下载";
        fake.captions["标签大小"] = "下载进度";
        fake.captions["标签速度"] = "";
        fake.captions["标签时间"] = "";
    }

    void openAndStart() {
        open();
        m_updater.onClicked("按钮1");
        // The log is cleared after the start, so each test's log holds only what follows it.
        fake.clearLog();
    }

    // A report of the component, through the callback the record handed it.
    std::int32_t report(std::int32_t kind, std::int64_t value) {
        // The latest started record is used, so after a second 按钮1 the report reaches the new
        // transfer's callback. Only the kind and the value vary in these tests.
        const DownloadParams& params = fake.downloadService.started.back();
        return params.onEvent(kind, 0, value, 0, 0);
    }

    std::string caption(const std::string& label) { return fake.captions[label]; }
    std::string tooltip() { return fake.trayTooltips[WindowId::Updater]; }
    bool loaded() { return fake.isLoaded(WindowId::Updater); }

    updater::UpdaterWindowEvents m_updater;
};

// --- creation -----------------------------------------------------------------------------

TEST_F(UpdaterTest, CreationShapesThemesPutsUpTheTrayIconAndSetsTheAddresses) {
    open();
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "loadWindow(UpdaterWindow, none, modeless)",
                            "createRoundRectRegion(0, 0, 376, 277, 11, 11)",
                            "setWindowRegion(UpdaterWindow, redraw)",
                            "setVisualStyle(1)",
                            "setTrayIcon(UpdaterWindow, updater icon, 澜珀音乐盒在线更新升级)",
                        }));
    EXPECT_EQ(updater::g_updateUrl, installerUrl());
    EXPECT_EQ(updater::g_installerPath, "/home/user/Downloads/" + kInstallerName);
    // Nothing ticks and nothing is fetched until 按钮1.
    EXPECT_TRUE(fake.timers.empty());
    EXPECT_TRUE(fake.downloadService.started.empty());
}

struct FolderCase {
    const char* name;
    std::string downloads;  // what the folder query answers
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class InstallerPathTest : public UpdaterTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(InstallerPathTest, FollowsTheLastPieceRule) {
    fake.downloadsFolder = GetParam().downloads;
    fake.tempFolder = "/tmp/user/";
    open();
    EXPECT_EQ(updater::g_installerPath, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstallerPathTest,
    ::testing::Values(
        FolderCase{"TrailingSlash", "/home/u/Downloads/", "/home/u/Downloads/" + kInstallerName},
        FolderCase{"TrailingBackslash", "C:\\Users\\u\\Downloads\\",
                   "C:\\Users\\u\\Downloads\\" + kInstallerName},
        // A trailing separator leaves an empty last piece: a dotted folder name gets the name.
        FolderCase{"DottedFolderWithSeparator", "/home/u/my.files/",
                   "/home/u/my.files/" + kInstallerName},
        FolderCase{"PathNamingAFile", "/home/u/my.files", "/home/u/my.files"},
        FolderCase{"WindowsPathNamingAFile", "C:\\Users\\u\\setup.exe", "C:\\Users\\u\\setup.exe"},
        FolderCase{"EmptyAnswerFallsBackToTemp", "", "/tmp/user/" + kInstallerName}));

TEST_F(UpdaterTest, SizeChangeReshapesFromTheNewSize) {
    open();
    fake.clearLog();
    fake.size[WindowId::Updater] = {400, 300};
    m_updater.onSizeChanged();
    EXPECT_EQ(fake.log, (std::vector<std::string>{"createRoundRectRegion(0, 0, 400, 300, 11, 11)",
                                                  "setWindowRegion(UpdaterWindow, redraw)"}));
}

// --- starting the download ----------------------------------------------------------------

std::string callbackName(const DownloadParams& p, bool event) {
    // The callbacks are compared by function pointer with the updater's handlers; "?" stands for
    // any other function.
    if (event)
        return p.onEvent == nullptr                     ? "none"
               : p.onEvent == &updater::onDownloadEvent ? "event"
                                                        : "?";
    return p.onStatus == nullptr                      ? "none"
           : p.onStatus == &updater::onDownloadStatus ? "status"
                                                      : "?";
}

// The fields the component reads, as text.
std::vector<std::string> fields(const DownloadParams& p) {
    // The order is url, target path, FTP user, FTP password, speed level, status callback, event
    // callback, matching the vectors the tests compare with.
    return {p.url,
            p.targetPath,
            p.ftpUser,
            p.ftpPassword,
            std::to_string(p.speedLevel),
            callbackName(p, false),
            callbackName(p, true)};
}

TEST_F(UpdaterTest, Button1FillsTheRecordAndStartsTheTransfer) {
    // Before any window exists, the global record holds an empty URL and path, the anonymous FTP
    // login with the build's password, speed level 1 and no callbacks.
    EXPECT_EQ(fields(*updater::g_downloadParams),
              (std::vector<std::string>{"", "", "anonymous", build::kFtpAnonymousPassword, "1",
                                        "none", "none"}));
    open();
    fake.comboValues["组合框"] = 60;  // "快速更新"
    fake.now = 123456;
    fake.clearLog();
    m_updater.onClicked("按钮1");

    const std::vector<std::string> after{
        installerUrl(), updater::g_installerPath, "", "", "60", "status", "event"};
    // After 按钮1 the record holds the build's URL, the installer path, empty FTP fields, the
    // combo's 60 and both handlers, and the service was started with an equal copy. 按钮1 is
    // disabled, 时钟1 ticks every 1000 ms and 时钟 every 50 ms, and the start tick is the fake's
    // clock.
    EXPECT_EQ(fields(*updater::g_downloadParams), after);
    ASSERT_EQ(fake.downloadService.started.size(), 1u);
    EXPECT_EQ(fields(fake.downloadService.started[0]), after);
    EXPECT_EQ(fake.log,
              (std::vector<std::string>{"setDisabled(按钮1, true)", "setTimerInterval(时钟1, 1000)",
                                        "setTimerInterval(时钟, 50)"}));
    EXPECT_EQ(caption("标签大小"), "正在连接下载服务器...");
    EXPECT_EQ(caption("标签进度"), "等待下载");
    EXPECT_EQ(updater::g_downloadStartTick, 123456);
}

// Until the component reports a size, the ticks change nothing.
TEST_F(UpdaterTest, WithoutASizeTheTicksLeaveTheConnectingDisplay) {
    // Bytes arrive, but no size report has come, so g_downloadTotalSize is still 0. Neither tick
    // writes anything, yet both timers keep their intervals.
    openAndStart();
    fake.downloadService.received = 5000;
    for (int i = 0; i < 3; ++i) {
        m_updater.onTimer("时钟");
        m_updater.onTimer("时钟1");
    }
    EXPECT_EQ(fake.position({WindowId::Updater, "进度条1"}), 0);
    EXPECT_EQ(caption("标签进度"), "等待下载");
    EXPECT_EQ(caption("标签大小"), "正在连接下载服务器...");
    EXPECT_EQ(caption("标签速度"), "");
    EXPECT_EQ(tooltip(), "澜珀音乐盒在线更新升级");
    EXPECT_EQ(fake.timers["时钟"], 50);
    EXPECT_EQ(fake.timers["时钟1"], 1000);
}

// --- the progress tick --------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    std::int64_t total;
    std::int64_t received;
    int barBefore;
    int barAfter;
    bool verifying;
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressTickTest : public UpdaterTest, public ::testing::WithParamInterface<ProgressCase> {};

// Each row presets the bar and the three captions, then runs one 时钟 tick. The captions stay unless
// the bar ends above 990, where the display switches to verifying.
TEST_P(ProgressTickTest, MovesTheBarAndSwitchesToVerifyingAbove990) {
    const ProgressCase c = GetParam();
    openAndStart();
    fake.positions["进度条1"] = c.barBefore;
    fake.captions["标签进度"] = "已下载:12%";
    fake.captions["标签大小"] = "进度：1M/2M";
    fake.captions["标签速度"] = "速度：5KB/秒 ";
    updater::g_downloadTotalSize = c.total;
    fake.downloadService.received = c.received;

    m_updater.onTimer("时钟");

    EXPECT_EQ(fake.positions["进度条1"], c.barAfter);
    if (c.verifying) {
        EXPECT_EQ(caption("标签进度"), "");
        EXPECT_EQ(caption("标签大小"), "");
        EXPECT_EQ(caption("标签速度"), "正在效验版本!");
    } else {
        EXPECT_EQ(caption("标签进度"), "已下载:12%");
        EXPECT_EQ(caption("标签大小"), "进度：1M/2M");
        EXPECT_EQ(caption("标签速度"), "速度：5KB/秒 ");
    }
}

// 1'000'000 of 3'000'000 gives 333.3 and so 333. A bar of 990 stays in downloading, while 991
// makes the bar jump to 1000 and clears two labels. With no total the bar is not recomputed, but a
// bar already at 995 still switches to verifying. 3e9 of 6e9 gives 500 in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Ticks, ProgressTickTest,
    ::testing::Values(ProgressCase{"Half", 3'000'000, 1'500'000, 0, 500, false},
                      ProgressCase{"FractionDropped", 3'000'000, 1'000'000, 0, 333, false},
                      ProgressCase{"At990StaysDownloading", 1000, 990, 0, 990, false},
                      ProgressCase{"At991Verifies", 1000, 991, 0, 1000, true},
                      ProgressCase{"AllReceived", 1000, 1000, 0, 1000, true},
                      // No total: no division, and the bar's own position still decides.
                      ProgressCase{"NoTotalKeepsTheBar", 0, 5000, 0, 0, false},
                      ProgressCase{"NoTotalButBarAbove990", 0, 5000, 995, 1000, true},
                      ProgressCase{"BeyondFourGigabytes", 6'000'000'000, 3'000'000'000, 0, 500,
                                   false}));

// --- the statistics tick while downloading ------------------------------------------------

struct StatisticsCase {
    // `bar` is the position that percentText reads, `speed` is the bytes per second for the speed
    // label, and `rate` is the overall rate for the remaining time.
    const char* name;
    int bar;
    std::int64_t total;
    std::int64_t received;
    std::int64_t speed;
    std::int64_t rate;
    std::string progress;
    std::string size;
    std::string speedText;
    std::string time;  // "剩余时间:7秒" before the tick
};

void PrintTo(const StatisticsCase& c, std::ostream* os) { *os << c.name; }

class StatisticsTickTest : public UpdaterTest,
                           public ::testing::WithParamInterface<StatisticsCase> {};

TEST_P(StatisticsTickTest, ShowsPercentageSizesSpeedAndRemainingTime) {
    const StatisticsCase c = GetParam();
    openAndStart();
    fake.positions["进度条1"] = c.bar;
    fake.captions["标签时间"] = "剩余时间:7秒";
    updater::g_downloadTotalSize = c.total;
    fake.downloadService.received = c.received;
    fake.downloadService.speed = c.speed;
    fake.downloadService.rate = c.rate;

    m_updater.onTimer("时钟1");

    EXPECT_EQ(caption("标签进度"), c.progress);
    // The percentage goes both to the label and to the tray tooltip, so a hidden window still
    // shows progress.
    EXPECT_EQ(tooltip(), c.progress);
    EXPECT_EQ(caption("标签大小"), c.size);
    EXPECT_EQ(caption("标签速度"), c.speedText);
    EXPECT_EQ(caption("标签时间"), c.time);
    EXPECT_EQ(fake.timers["时钟1"], 1000);
}

// Half: 1'500'000 / 1048576 is 1.43 and 3'000'000 / 1048576 is 2.86, and 1'500'000 left at 150'000
// per second is 10 s. TenthsOfAPercent: 3'670'016 left at 1000 per second is 3670 s. LastSecond:
// 576 left at 1000 per second is 0, so 7秒 stays. NoRateYet: 104'857 / 1048576 is 0.099999…,
// rounded to 0.1. Beyond: 1'048'576 / 1024 is 1024KB, and 4 GiB at 1 MiB per second is 4096 s.
INSTANTIATE_TEST_SUITE_P(
    Ticks, StatisticsTickTest,
    ::testing::Values(StatisticsCase{"Half", 500, 3'000'000, 1'500'000, 2048, 150'000, "已下载:50%",
                                     "进度：1.43M/2.86M", "速度：2KB/秒 ", "剩余时间:10秒"},
                      StatisticsCase{"TenthsOfAPercent", 456, 5'242'880, 1'572'864, 1023, 1000,
                                     "已下载:45.6%", "进度：1.5M/5M", "速度：0KB/秒 ",
                                     "剩余时间:3670秒"},
                      // Less than a second left (T = 0): the previous estimate stays.
                      StatisticsCase{"LastSecond", 990, 1'048'576, 1'048'000, 1024, 1000,
                                     "已下载:99%", "进度：1M/1M", "速度：1KB/秒 ", "剩余时间:7秒"},
                      // No overall rate yet: no estimate, and no division by zero.
                      StatisticsCase{"NoRateYet", 100, 1'048'576, 104'857, 0, 0, "已下载:10%",
                                     "进度：0.1M/1M", "速度：0KB/秒 ", "剩余时间:7秒"},
                      StatisticsCase{"BeyondFourGigabytes", 500, 4'294'967'296 * 2, 4'294'967'296,
                                     1'048'576, 1'048'576, "已下载:50%", "进度：4096M/8192M",
                                     "速度：1024KB/秒 ", "剩余时间:4096秒"}));

// Without a reported total, 时钟1 writes nothing even though bytes and a rate are present.
TEST_F(UpdaterTest, NoStatisticsBeforeTheSizeIsKnown) {
    openAndStart();
    fake.downloadService.received = 1000;
    fake.downloadService.rate = 1000;
    m_updater.onTimer("时钟1");
    EXPECT_EQ(caption("标签进度"), "等待下载");
    EXPECT_EQ(caption("标签时间"), "");
}

// --- the statistics tick while verifying --------------------------------------------------

class VerifyingTest : public UpdaterTest {
protected:
    // The start tick is set to 1000 so that the completion cases can give the elapsed time as now
    // - 1000. The size is reported, everything is marked received, and one 时钟 tick passes 990. The
    // ASSERT stops the test if the verifying display was not reached.
    void reachVerifying(std::int64_t total) {
        fake.now = 1000;  // the start tick
        openAndStart();
        report(kDownloadEventTotalSize, total);
        fake.downloadService.received = total;
        fake.captions["标签时间"] = "剩余时间:1秒";
        fake.trayTooltips[WindowId::Updater] = "已下载:99%";
        m_updater.onTimer("时钟");
        ASSERT_EQ(caption("标签速度"), "正在效验版本!");
    }
};

TEST_F(VerifyingTest, WaitsUntilTheFileOnDiskHasTheReportedSize) {
    reachVerifying(5'242'880);
    // As long as the size on disk (here -1, 0 or one byte short) differs from the reported total,
    // 时钟1 leaves the cleared size label, the old time and the tooltip as they are, and keeps
    // ticking.
    for (const std::int64_t onDisk : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{5'242'879}}) {
        fake.fileSizes[updater::g_installerPath] = onDisk;
        fake.now += 1000;
        m_updater.onTimer("时钟1");
        EXPECT_EQ(caption("标签大小"), "");
        EXPECT_EQ(caption("标签时间"), "剩余时间:1秒");
        EXPECT_EQ(tooltip(), "已下载:99%");
        EXPECT_EQ(fake.timers["时钟1"], 1000);
    }
}

// An installer left from an earlier update, of the very same size, is not this download:
// until all of this download's bytes are in, the verifying display stays.
TEST_F(VerifyingTest, AnOlderFileOfTheSameSizeDoesNotCount) {
    reachVerifying(5'242'880);
    // Received stays below the total, so a file of the matching size on disk does not complete the
    // download.
    fake.downloadService.received = 5'200'000;
    fake.fileSizes[updater::g_installerPath] = 5'242'880;
    fake.now += 1000;
    m_updater.onTimer("时钟1");
    EXPECT_EQ(caption("标签进度"), "");
    EXPECT_EQ(fake.timers["时钟1"], 1000);
}

struct CompleteCase {
    const char* name;
    std::int64_t total;
    std::int64_t elapsedMs;
    std::string size;
    std::string time;
};

void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

class CompleteTest : public VerifyingTest, public ::testing::WithParamInterface<CompleteCase> {};

// Once the file on disk has the total size and every byte is in, 时钟1 shows the file size and the
// time since the start tick. It sets the tooltip and stops 时钟 and then 时钟1, in that order; the
// verifying text stays in the speed label.
TEST_P(CompleteTest, ShowsFileSizeAndTotalTimeAndStopsBothTimers) {
    const CompleteCase c = GetParam();
    reachVerifying(c.total);
    fake.fileSizes[updater::g_installerPath] = c.total;
    fake.now = 1000 + c.elapsedMs;
    fake.clearLog();
    m_updater.onTimer("时钟1");

    EXPECT_EQ(caption("标签大小"), c.size);
    EXPECT_EQ(caption("标签时间"), c.time);
    EXPECT_EQ(caption("标签进度"), "已完成:100%");
    EXPECT_EQ(caption("标签速度"), "正在效验版本!");
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "setTrayIcon(UpdaterWindow, updater icon, 已完成:100%)",
                            "setTimerInterval(时钟, 0)",
                            "setTimerInterval(时钟1, 0)",
                        }));
}

// 3'000'000 / 1048576 is 2.861, giving 2.86M, and 7'000 ms is 7 seconds. 3'221'225'472 is 3 GiB,
// or 3072M, and 61'005 ms is 61.005 seconds, rounded up to 61.01.
INSTANTIATE_TEST_SUITE_P(Files, CompleteTest,
                         ::testing::Values(CompleteCase{"WorkedValue", 5'242'880, 12'346,
                                                        "文件大小:5M", "总耗时:12.35秒"},
                                           CompleteCase{"WholeSeconds", 3'000'000, 7'000,
                                                        "文件大小:2.86M", "总耗时:7秒"},
                                           CompleteCase{"BeyondTwoGigabytes", 3'221'225'472, 61'005,
                                                        "文件大小:3072M", "总耗时:61.01秒"}));

// --- the component's reports --------------------------------------------------------------

TEST_F(UpdaterTest, TheSizeReportIsKeptWhole) {
    openAndStart();
    // 5'000'000'000 does not fit in 32 bits; the value reaches the callback as std::int64_t and is
    // stored unchanged. The callback answers 0.
    EXPECT_EQ(report(kDownloadEventTotalSize, 5'000'000'000), 0);
    EXPECT_EQ(updater::g_downloadTotalSize, 5'000'000'000);
}

bool loggedTrayMessage(const FakePlatform& fake) {
    return std::any_of(fake.log.begin(), fake.log.end(), [](const std::string& entry) {
        return entry.starts_with("showTrayMessage(");
    });
}

TEST_F(UpdaterTest, FinishedReportStartsTheInstallerAndEndsTheWindow) {
    fake.trayTooltips[WindowId::Main] = "澜珀音乐盒2012";
    openAndStart();
    report(kDownloadEventTotalSize, 1000);
    // A finished report sets the speed label and the tooltip, opens the saved file and destroys
    // the window, in that order. With the open succeeding, no tray message is shown and MainWindow
    // stays.
    EXPECT_EQ(report(kDownloadEventFinished, 0), 0);

    EXPECT_EQ(caption("标签速度"), "下载已完成!");
    EXPECT_EQ(fake.log, (std::vector<std::string>{
                            "setTrayIcon(UpdaterWindow, updater icon, 下载已完成!)",
                            "openFile(" + updater::g_installerPath + ")",
                            "destroyWindow(UpdaterWindow)",
                        }));
    // The opener got the downloaded file itself: on Linux the package of this architecture.
    EXPECT_EQ(fake.openedFiles, std::vector<std::string>{"/home/user/Downloads/" + kInstallerName});
    if (isDebianBuild()) {
        EXPECT_EQ(kInstallerName,
                  "澜珀音乐盒_升级包_" + std::string(build::kDebianArchitecture) + ".deb");
    }
    EXPECT_TRUE(fake.trayMessages.empty());
    EXPECT_FALSE(loaded());
    // The program goes on with MainWindow and its tray icon.
    EXPECT_TRUE(fake.isLoaded(WindowId::Main));
    EXPECT_TRUE(fake.isVisible(WindowId::Main));
}

// A desktop with no application for Debian packages: the verified package stays where it
// was saved, and the main window's icon (the updater's goes with its window) says where and
// how to install it. The window ends all the same.
TEST_F(UpdaterTest, WhereNothingOpensThePackageTheMainIconTellsHowToInstallIt) {
    // openFileSucceeds = false makes opening fail. The note then goes to MainWindow's tray as
    // "title | text", and destroying the updater is still the last step logged.
    if (!isDebianBuild()) GTEST_SKIP() << "only a Debian package is installed by hand";
    fake.trayTooltips[WindowId::Main] = "澜珀音乐盒2012";
    fake.openFileSucceeds = false;
    openAndStart();
    report(kDownloadEventTotalSize, 1000);
    report(kDownloadEventFinished, 0);

    const std::string path = "/home/user/Downloads/" + kInstallerName;
    EXPECT_EQ(fake.trayMessages,
              std::vector<std::string>{"MainWindow: 升级包已下载 | 已验证的升级包保存在 " + path +
                                       "。请在终端运行：\nsudo apt install " + path});
    EXPECT_EQ(fake.log.back(), "destroyWindow(UpdaterWindow)");
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(fake.isLoaded(WindowId::Main));
}

struct FailureCase {
    const char* name;
    DownloadFailure failure;
    bool whileVerifying;
    std::string note;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public UpdaterTest, public ::testing::WithParamInterface<FailureCase> {};

// The setup first reaches mid-download (bar 500, statistics shown). When whileVerifying is set,
// 995 of 1000 then passes 990 and switches to verifying, so each failure is checked from the state
// it can arise in.
TEST_P(FailureTest, StopsTheTimersSaysSoAndLetsTheUserTryAgain) {
    const FailureCase c = GetParam();
    openAndStart();
    report(kDownloadEventTotalSize, 1000);
    fake.downloadService.received = 500;
    fake.downloadService.rate = 100;
    m_updater.onTimer("时钟");
    m_updater.onTimer("时钟1");
    if (c.whileVerifying) {
        fake.downloadService.received = 995;
        m_updater.onTimer("时钟");
    }
    fake.clearLog();

    // The failure travels as the report's value, the DownloadFailure cast to std::int64_t.
    EXPECT_EQ(report(kDownloadEventFailed, static_cast<std::int64_t>(c.failure)), 0);

    // Back to the idle display, with the failure where the speed was.
    EXPECT_EQ(fake.positions["进度条1"], 0);
    EXPECT_EQ(caption("标签进度"), "等待下载");
    EXPECT_EQ(caption("标签大小"), "下载进度");
    EXPECT_EQ(caption("标签时间"), "");
    EXPECT_EQ(caption("标签速度"), c.note);
    EXPECT_EQ(tooltip(), c.note);
    EXPECT_EQ(fake.timers["时钟"], 0);
    EXPECT_EQ(fake.timers["时钟1"], 0);
    EXPECT_FALSE(fake.disabled["按钮1"]);
    EXPECT_TRUE(fake.openedFiles.empty());
    EXPECT_FALSE(fake.logged("openFile(" + updater::g_installerPath + ")"));
    // Nothing was saved, so there is nothing to install by hand either.
    EXPECT_FALSE(loggedTrayMessage(fake));
    EXPECT_TRUE(loaded());

    // Another try starts a new transfer, and the bar starts again from what comes in.
    fake.downloadService.received = 0;
    m_updater.onClicked("按钮1");
    EXPECT_EQ(fake.downloadService.started.size(), 2u);
    EXPECT_TRUE(fake.disabled["按钮1"]);
    m_updater.onTimer("时钟");
    EXPECT_EQ(fake.positions["进度条1"], 0);
    m_updater.onTimer("时钟1");
    EXPECT_EQ(caption("标签进度"), "已下载:0%");
}

// Each failure maps to its own note, which replaces the speed text and the tooltip. The checks of
// signature, program, version and machine are reported only after the download is in, so those
// rows fail while verifying.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureTest,
    ::testing::Values(
        FailureCase{"Transfer", DownloadFailure::Transfer, false, "下载失败!"},
        FailureCase{"Signature", DownloadFailure::Signature, true, "校验失败!"},
        FailureCase{"TransferWhileVerifying", DownloadFailure::Transfer, true, "下载失败!"},
        FailureCase{"OtherProgram", DownloadFailure::OtherProgram, true, "不是本程序的升级包!"},
        FailureCase{"NotNewer", DownloadFailure::NotNewer, true, "已是最新版本!"},
        FailureCase{"OtherMachine", DownloadFailure::OtherMachine, true, "升级包不适用本机!"},
        FailureCase{"PackageUnreadable", DownloadFailure::PackageUnreadable, true,
                    "升级包无法读取!"}));

TEST_F(UpdaterTest, OtherReportsChangeNothing) {
    openAndStart();
    // Reports of these kinds, and a status callback, return 0 and log nothing. They set no total
    // and leave the window loaded.
    for (const std::int32_t kind : {0, 1, 2, 6, -1}) EXPECT_EQ(report(kind, 77), 0);
    const DownloadParams& params = fake.downloadService.started.back();
    EXPECT_EQ(params.onStatus(1, installerUrl(), "connecting", 0, 0), 0);
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(updater::g_downloadTotalSize, 0);
    EXPECT_TRUE(loaded());
}

// --- hiding, the tray icon and its menu ---------------------------------------------------

TEST_F(UpdaterTest, CloseRequestHidesTheWindowAndTheDownloadGoesOn) {
    openAndStart();
    // A false answer refuses the close: the window is only hidden, and the service log holds no
    // "cancel".
    EXPECT_FALSE(m_updater.onCloseRequest());
    EXPECT_TRUE(loaded());
    EXPECT_FALSE(fake.isVisible(WindowId::Updater));
    EXPECT_EQ(fake.log, std::vector<std::string>{"setVisible(UpdaterWindow, false)"});
    EXPECT_EQ(fake.downloadService.log,
              (std::vector<std::string>{"create", "start " + installerUrl()}));

    // The ticks keep following the transfer behind the tray icon.
    report(kDownloadEventTotalSize, 1000);
    fake.downloadService.received = 500;
    m_updater.onTimer("时钟");
    m_updater.onTimer("时钟1");
    EXPECT_EQ(tooltip(), "已下载:50%");
}

// Each row gives a tray code, the window's visibility and state, and the log entries expected from
// onTrayEvent.
struct UpdaterTrayCase {
    int code;
    bool visible;
    WindowState state;
    std::vector<std::string> does;
};

void PrintTo(const UpdaterTrayCase& c, std::ostream* os) {
    *os << "code " << c.code << ", visible " << c.visible << ", state "
        << static_cast<int>(c.state);
}

class UpdaterTrayTest : public UpdaterTest,
                        public ::testing::WithParamInterface<UpdaterTrayCase> {};

TEST_P(UpdaterTrayTest, CodeOneRestoresAndShowsCodeThreePopsUpTheMenu) {
    const UpdaterTrayCase c = GetParam();
    open();
    fake.visible[WindowId::Updater] = c.visible;
    fake.state[WindowId::Updater] = c.state;
    fake.clearLog();
    m_updater.onTrayEvent(c.code);
    EXPECT_EQ(fake.log, c.does);
}

const std::vector<std::string> kRestoreAndShow{"setWindowState(UpdaterWindow, 0)",
                                               "setVisible(UpdaterWindow, true)"};

// Code 1 restores to state 0 and shows the window whatever its visibility and state were, and code
// 3 pops up the tray menu. Codes 0, 2 and 4 do nothing.
INSTANTIATE_TEST_SUITE_P(
    Codes, UpdaterTrayTest,
    ::testing::Values(UpdaterTrayCase{1, false, kNormal, kRestoreAndShow},
                      UpdaterTrayCase{1, true, kMinimised, kRestoreAndShow},
                      UpdaterTrayCase{1, true, kNormal, kRestoreAndShow},
                      UpdaterTrayCase{3, false, kNormal, {"popupMenu(UpdaterWindow, 托盘菜单)"}},
                      UpdaterTrayCase{3, true, kMinimised, {"popupMenu(UpdaterWindow, 托盘菜单)"}},
                      UpdaterTrayCase{2, false, kNormal, {}},
                      UpdaterTrayCase{0, false, kNormal, {}},
                      UpdaterTrayCase{4, true, kNormal, {}}));

// The menu key reaches the same menu, opened where the keyboard is.
TEST_F(UpdaterTest, TheMenuKeyPopsUpTheTrayMenu) {
    open();
    fake.clearLog();
    m_updater.onMenuKey();
    EXPECT_EQ(fake.log, std::vector<std::string>{"popupMenu(UpdaterWindow, 托盘菜单, keyboard)"});
}

TEST_F(UpdaterTest, OpenFromTheTrayMenuShowsTheLoadedWindowAsItIs) {
    openAndStart();
    m_updater.onCloseRequest();
    fake.captions["标签进度"] = "已下载:50%";
    fake.clearLog();
    fake.chooseMenuItem = [](WindowId, std::string_view) { return std::string("打开升级"); };
    // Choosing 打开升级 loads the window that is already loaded, modal over MainWindow. The window
    // becomes visible with its captions unchanged, and no second transfer starts.
    m_updater.onTrayEvent(tray::kMenuRequest);

    EXPECT_EQ(fake.log, (std::vector<std::string>{"popupMenu(UpdaterWindow, 托盘菜单)",
                                                  "loadWindow(UpdaterWindow, MainWindow, modal)"}));
    EXPECT_TRUE(fake.isVisible(WindowId::Updater));
    EXPECT_EQ(caption("标签进度"), "已下载:50%");
    EXPECT_EQ(fake.downloadService.started.size(), 1u);
}

// --- ending the window --------------------------------------------------------------------

struct EndCase {
    const char* name;
    bool viaMenu;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// end() leaves the window either through the tray menu's 退出升级 or through 按钮2, so both ways share
// one set of expectations.
class EndingTest : public UpdaterTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void end() {
        if (GetParam().viaMenu) {
            fake.chooseMenuItem = [](WindowId, std::string_view) {
                return std::string("退出升级");
            };
            m_updater.onTrayEvent(tray::kMenuRequest);
        } else {
            m_updater.onClicked("按钮2");
        }
    }
};

// Ending cancels the transfer (the last entry of the service log is "cancel") and removes the
// updater's tray icon. It opens nothing, and MainWindow stays loaded.
TEST_P(EndingTest, DestroysTheWindowAndStopsItsTransfer) {
    openAndStart();
    report(kDownloadEventTotalSize, 1000);
    end();
    EXPECT_FALSE(loaded());
    EXPECT_FALSE(fake.trayTooltips.contains(WindowId::Updater));
    EXPECT_TRUE(fake.logged("destroyWindow(UpdaterWindow)"));
    EXPECT_EQ(fake.downloadService.log.back(), "cancel");
    EXPECT_TRUE(fake.openedFiles.empty());
    EXPECT_TRUE(fake.isLoaded(WindowId::Main));
    // No question asked, and nothing but the window and its transfer goes.
    EXPECT_FALSE(fake.logged("loadWindow(ExitConfirmWindow, MainWindow, modal)"));
}

// With no transfer started, ending still destroys the window and starts nothing.
TEST_P(EndingTest, IdleWindowEndsToo) {
    open();
    end();
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(fake.downloadService.started.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTest,
                         ::testing::Values(EndCase{"Button2", false}, EndCase{"TrayMenu", true}));

// After 按钮2 ends the window, open() creates it again: a new tray icon, and a path taken from the
// new downloads folder. The second transfer targets that path, while g_downloadTotalSize keeps the
// old 4000.
TEST_F(UpdaterTest, ANewWindowAfterTheEndCreatesItselfAfreshAndCanDownloadAgain) {
    openAndStart();
    report(kDownloadEventTotalSize, 4000);
    m_updater.onClicked("按钮2");
    fake.downloadsFolder = "/home/user/Elsewhere/";
    fake.clearLog();

    open();
    EXPECT_TRUE(fake.logged("setTrayIcon(UpdaterWindow, updater icon, 澜珀音乐盒在线更新升级)"));
    EXPECT_EQ(updater::g_installerPath, "/home/user/Elsewhere/" + kInstallerName);
    m_updater.onClicked("按钮1");
    EXPECT_EQ(fake.downloadService.started.size(), 2u);
    EXPECT_EQ(fake.downloadService.started.back().targetPath, updater::g_installerPath);
    // The previous total stays until the component reports the new one.
    EXPECT_EQ(updater::g_downloadTotalSize, 4000);
}

}  // namespace
}  // namespace lanpo::test
