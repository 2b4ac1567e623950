#include "platform/download/UpdateAcceptance.h"

#include "platform/download/DebianVersion.h"

namespace lanpo::download {

std::optional<DownloadFailure> refusalOf(const std::optional<PackageIdentity>& found,
                                         const PackageIdentity& running) {
    if (!found) return DownloadFailure::PackageUnreadable;
    if (found->name != running.name) return DownloadFailure::OtherProgram;
    const auto version = parseDebianVersion(found->version);
    const auto runningVersion = parseDebianVersion(running.version);
    if (!version || !runningVersion) return DownloadFailure::PackageUnreadable;
    if (compareDebianVersions(*version, *runningVersion) <= 0) return DownloadFailure::NotNewer;
    if (found->architecture != running.architecture && found->architecture != "all") {
        return DownloadFailure::OtherMachine;
    }
    return std::nullopt;
}

}  // namespace lanpo::download
