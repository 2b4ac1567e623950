#include "platform/qt/modules/ProgramModule.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QStringList>

#include "platform/qt/Diagnostics.h"
#include "platform/qt/os/HeldFile.h"

namespace lanpo::qt::modules {

namespace {

// Beside the executable (the build tree, Windows), then the installed place on the free
// desktops, given from the program's folder (<prefix>/bin/lanpo-musicbox): the modules'
// <prefix>/lib/<multiarch>/lanpo-musicbox/lib<name>.so.
QStringList programFolders(const char* installedFromProgram) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, programFolder + QLatin1Char('/') + QLatin1String(installedFromProgram)};
}

constexpr const ProgramModule* kModules[] = {&kBrowserModule, &kSoundModule, &kDownloadModule};

// The modules' files as the program started, by module name: in each folder in turn, the
// name that reaches the file held open (holdModuleFiles).
QHash<QString, QStringList>& heldFiles() {
    static QHash<QString, QStringList> held;
    return held;
}

// lib<name>.so, <name>.dll: the file QLibrary would find for the name.
QString moduleFile(const QString& folder, const ProgramModule& module) {
    const QString suffix = QLatin1String(LANPO_MODULE_SUFFIX);
    const QString prefix = QLatin1String(LANPO_MODULE_PREFIX);
    return folder + QLatin1Char('/') + prefix + QLatin1String(module.name) + suffix;
}

QLibrary* loadModule(const ProgramModule& wanted) {
    QStringList errors;
    const QStringList held = heldFiles().value(QLatin1String(wanted.name));
    if (held.isEmpty()) errors << QStringLiteral("no file of it was there at start");
    for (const QString& file : held) {
        auto* module = new QLibrary(file);
        module->setLoadHints(QLibrary::PreventUnloadHint);
        if (module->load()) return module;
        errors << module->errorString();
        delete module;
    }
    printNote(QStringLiteral("the module %1 cannot be loaded (%2); the program runs without %3")
                  .arg(QLatin1String(wanted.name), errors.join(QStringLiteral("; ")),
                       QLatin1String(wanted.without)));
    return nullptr;
}

// Each module tried once; a module that could not be loaded stays missing (nullptr).
QLibrary* loadedModule(const ProgramModule& wanted) {
    static QHash<QString, QLibrary*> modules;
    const QString name = QLatin1String(wanted.name);
    const auto found = modules.constFind(name);
    if (found != modules.constEnd()) return *found;
    return *modules.insert(name, loadModule(wanted));
}

}  // namespace

void holdModuleFiles() {
    for (const ProgramModule* module : kModules) {
        QStringList& held = heldFiles()[QLatin1String(module->name)];
        for (const QString& folder : programFolders(LANPO_MODULE_FROM_PROGRAM)) {
            const QString file = os::holdFile(moduleFile(folder, *module));
            if (!file.isEmpty()) held << file;
        }
    }
}

QFunctionPointer moduleEntry(const ProgramModule& wanted, const char* entry) {
    QLibrary* const module = loadedModule(wanted);
    if (module == nullptr) return nullptr;
    const QFunctionPointer found = module->resolve(entry);
    if (found == nullptr) {
        printNote(
            QStringLiteral("the module %1 has no %2 (%3)")
                .arg(QLatin1String(wanted.name), QLatin1String(entry), module->errorString()));
    }
    return found;
}

}  // namespace lanpo::qt::modules
