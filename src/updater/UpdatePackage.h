#pragma once
// What the online update fetches and how it is installed, per operating system: the
// Windows build gets a setup program that the shell starts; a Linux build gets a Debian
// package for the machine's architecture, which the desktop's software installer opens,
// or which the user installs with apt where the desktop has no installer for it.

#include <optional>
#include <string>
#include <string_view>

namespace lanpo::updater {

enum class UpdateSystem {
    Windows,  // a setup program (.exe)
    Debian,   // a Debian package (.deb) of the machine's architecture
};

struct UpdatePackage {
    UpdateSystem system;
    // Its address on the download host; it is saved under the address's last piece
    // (installerPathFor).
    std::string urlPath;
};

// The package of `system`; `debianArchitecture` ("amd64", "arm64", ...) names the Debian
// one and is not looked at for Windows.
UpdatePackage updatePackageFor(UpdateSystem system, std::string_view debianArchitecture);

// The package of the system this program was built for (UpdatePackagePosix.cpp,
// UpdatePackageWindows.cpp).
UpdatePackage buildsUpdatePackage();

// `path` as one word of a POSIX shell: unchanged when nothing in it means anything to the
// shell, otherwise in single quotes (a quote inside as '\'').
std::string shellWord(std::string_view path);

struct TrayNote {
    std::string title;
    std::string text;
};

// What the user is told when the verified package at `path` could not be opened: where it
// is and the command that installs it. Nothing for a Windows setup program, whose failure
// to start shows nothing.
std::optional<TrayNote> unopenedPackageNote(UpdateSystem system, std::string_view path);

}  // namespace lanpo::updater
