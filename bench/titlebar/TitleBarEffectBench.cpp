// How long one hover effect of the title bar's close button takes on the real canvas: 684
// reads and 684 writes through QtPlatform and CanvasWidget, plus the repaint they ask for.
// It has to stay far below one frame (target: under 50 us), which rules out a repaint, or
// even a repaint request, per pixel.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <memory>

#include "chrome/TitleBar.h"
#include "platform/DownloadService.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"
#include "ui/MainWindowNames.h"

namespace {

constexpr double kTargetMicroseconds = 50.0;

void closeButtonHoverEffect(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        lanpo::chrome::paintButtonEffect(lanpo::chrome::ButtonEffect::CloseHover);
        // The one repaint request the writes have queued, and the repaint it asks for.
        QCoreApplication::sendPostedEvents();
    }
    const std::chrono::duration<double, std::micro> elapsed =
        std::chrono::steady_clock::now() - started;
    // The time of one effect as a share of the target (below 1 is within it).
    state.counters["of_target"] =
        elapsed.count() / static_cast<double>(state.iterations()) / kTargetMicroseconds;
}
BENCHMARK(closeButtonHoverEffect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lanpo::qt::QtPlatform platform(nullptr, {.definitions = lanpo::ui::definition,
                                             .webHost = QStringLiteral("127.0.0.1:9"),
                                             .browserTexts = lanpo::ui::browserTexts()});
    lanpo::installPlatform(&platform);
    // MainWindow without its handlers: the window, its canvas and the title bar as the
    // show sequence leaves them.
    platform.loadWindow(lanpo::WindowId::Main, std::nullopt, false);
    lanpo::chrome::paintInitialTitleBar();
    const auto* canvas =
        platform.window(lanpo::WindowId::Main)
            ->controlAs<lanpo::qt::controls::CanvasWidget>(lanpo::ui::main_window::kTitleBar);
    if (canvas == nullptr || !canvas->isVisible()) {
        std::fprintf(stderr, "the title-bar canvas is not on screen\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform.shutdown();
    return 0;
}
