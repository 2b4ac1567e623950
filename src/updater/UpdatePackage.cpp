#include "updater/UpdatePackage.h"

#include "ui/UpdateTexts.h"

namespace lanpo::updater {

namespace {

constexpr std::string_view kDownloadFolder = "/download/";
constexpr std::string_view kBaseName = "澜珀音乐盒_升级包";

// Characters a POSIX shell reads as part of a plain word. Bytes of multi-byte UTF-8
// characters (the package's Chinese name) mean nothing to it either. A leading "~" would
// be expanded, so it is not among them.
bool plainInShell(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("/._-+,:@%=").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string fillIn(std::string_view text, std::string_view first, std::string_view second = {}) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

UpdatePackage updatePackageFor(UpdateSystem system, std::string_view debianArchitecture) {
    std::string fileName(kBaseName);
    if (system == UpdateSystem::Debian) {
        fileName += "_";
        fileName += debianArchitecture;
        fileName += ".deb";
    } else {
        fileName += ".exe";
    }
    return {system, std::string(kDownloadFolder) + fileName};
}

std::string shellWord(std::string_view path) {
    bool plain = !path.empty();
    for (const char c : path) plain = plain && plainInShell(static_cast<unsigned char>(c));
    if (plain) return std::string(path);
    std::string quoted = "'";
    for (const char c : path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::optional<TrayNote> unopenedPackageNote(UpdateSystem system, std::string_view path) {
    if (system != UpdateSystem::Debian) return std::nullopt;
    // apt takes a word without a "/" for a package's name, not for a file.
    const std::string file = path.starts_with('/') ? std::string(path) : "./" + std::string(path);
    const std::string command = fillIn(ui::update_texts::kInstallCommand, shellWord(file));
    return TrayNote{std::string(ui::update_texts::kPackageSavedTitle),
                    fillIn(ui::update_texts::kPackageSavedText, path, command)};
}

}  // namespace lanpo::updater
