#include "platform/qt/browser/EngineModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include "platform/qt/Diagnostics.h"

namespace lanpo::qt::browser {

namespace {

constexpr char kModuleName[] = "lanpo-browser";

// Beside the executable (the build tree, Windows), then the installed place on the free
// desktops (<prefix>/bin/lanpo-musicbox, <prefix>/lib/<multiarch>/lanpo-musicbox/
// liblanpo-browser.so).
QStringList moduleFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder,
            programFolder + QLatin1Char('/') + QLatin1String(LANPO_MODULE_FROM_PROGRAM)};
}

QLibrary* loadModule() {
    QStringList errors;
    for (const QString& folder : moduleFolders()) {
        auto* module = new QLibrary(folder + QLatin1Char('/') + QLatin1String(kModuleName));
        module->setLoadHints(QLibrary::PreventUnloadHint);
        if (module->load()) return module;
        errors << module->errorString();
        delete module;
    }
    printNote(QStringLiteral("the browser module cannot be loaded (%1); the program runs "
                             "without its browsers")
                  .arg(errors.join(QStringLiteral("; "))));
    return nullptr;
}

}  // namespace

QFunctionPointer engineModuleEntry(const char* entry) {
    static QLibrary* const module = loadModule();
    if (module == nullptr) return nullptr;
    const QFunctionPointer found = module->resolve(entry);
    if (found == nullptr) {
        printNote(QStringLiteral("the browser module has no %1 (%2)")
                      .arg(QLatin1String(entry), module->errorString()));
    }
    return found;
}

}  // namespace lanpo::qt::browser
