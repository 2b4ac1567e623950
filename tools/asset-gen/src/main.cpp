// lanpo-asset-gen <output-dir>: draws every built-in picture, icon, pointer and sound of
// the client and writes them into <output-dir>. The same input gives the same bytes on
// every run: no time stamps, fixed seeds for all noise, fonts loaded from fixed files.
#include <QGuiApplication>
#include <cstdio>

#include "AssetSink.h"
#include "Fonts.h"
#include "art/Artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanpo-asset-gen <output-dir>\n");
        return 2;
    }
    // Painting needs no display; the offscreen platform works on any machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!loadFonts()) {
        std::fprintf(stderr, "lanpo-asset-gen: the fonts-noto-cjk files are missing\n");
        return 1;
    }

    AssetSink sink(QString::fromLocal8Bit(argv[1]));
    writeProgramIcons(sink);
    writeTitleBar(sink);
    writeSplash(sink);
    writeExitSound(sink);
    writePointers(sink);
    writeMenuIcons(sink);
    writeExitDialog(sink);
    writeAboutDialog(sink);
    writeUpdatePrompt(sink);
    writeUpdater(sink);
    return sink.failed() ? 1 : 0;
}
