#include <sys/stat.h>

#include <QByteArray>
#include <QtGlobal>

#include "desktop/SessionBus.h"

namespace lanpo::desktop {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// An address of no known kind: connecting fails at once, and nothing is launched.
constexpr char kNoBus[] = "disabled:";

bool isSocket(const QByteArray& path) {
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

void settleSessionBus() {
    if (!qEnvironmentVariableIsEmpty(kAddressVariable)) return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray userBus = runtime + "/bus";
    if (!runtime.isEmpty() && isSocket(userBus)) {
        qputenv(kAddressVariable, "unix:path=" + userBus);
    } else {
        qputenv(kAddressVariable, kNoBus);
    }
}

}  // namespace lanpo::desktop
