#include "platform/download/UpdateAcceptance.h"

#include <compare>

#include "platform/download/DebianVersion.h"
#include "platform/download/SetupProgramIdentity.h"
#include "platform/download/WindowsVersion.h"

namespace lanpo::download {

namespace {

// How `found` compares with `running` in the order of `format`; nothing when either is no
// version of it.
std::optional<std::strong_ordering> compareVersions(PackageFormat format, std::string_view found,
                                                    std::string_view running) {
    if (format == PackageFormat::WindowsSetup) {
        const auto a = parseWindowsVersion(found);
        const auto b = parseWindowsVersion(running);
        if (!a || !b) return std::nullopt;
        return *a <=> *b;
    }
    const auto a = parseDebianVersion(found);
    const auto b = parseDebianVersion(running);
    if (!a || !b) return std::nullopt;
    return compareDebianVersions(*a, *b);
}

// The machine name of a package that runs on every machine of its format, besides the
// machine's own. Debian: "all", a package without machine code. Windows: an x86 setup
// program, which 64-bit Windows runs through WOW64 and Windows on ARM through its emulation;
// the service publishes one setup program at one address for every Windows machine (the
// address names no machine), so it is one that all of them start, and it installs the build
// of the machine it finds, as setup programs do. What a user must not get is a setup program
// that Windows refuses to start on this machine ("this app can't run on your PC"): another
// 64-bit machine's.
std::string_view everyMachine(PackageFormat format) {
    return format == PackageFormat::WindowsSetup ? "x86" : "all";
}

}  // namespace

std::optional<PackageIdentity> readIdentity(PackageFormat format, int fd,
                                            const CancelCheck& cancelled) {
    return format == PackageFormat::WindowsSetup ? readSetupProgramIdentity(fd)
                                                 : readPackageIdentity(fd, cancelled);
}

std::optional<DownloadFailure> refusalOf(const std::optional<PackageIdentity>& found,
                                         const PackageIdentity& running) {
    if (!found || found->format != running.format) return DownloadFailure::PackageUnreadable;
    if (found->name != running.name) return DownloadFailure::OtherProgram;
    const auto order = compareVersions(running.format, found->version, running.version);
    if (!order) return DownloadFailure::PackageUnreadable;
    if (*order <= 0) return DownloadFailure::NotNewer;
    if (found->architecture != running.architecture &&
        found->architecture != everyMachine(running.format)) {
        return DownloadFailure::OtherMachine;
    }
    return std::nullopt;
}

}  // namespace lanpo::download
