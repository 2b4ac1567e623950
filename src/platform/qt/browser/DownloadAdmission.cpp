#include "platform/qt/browser/DownloadAdmission.h"

#include <QObject>

namespace lanpo::qt::browser {

DownloadAdmission admissionOf(QObject* page) {
    auto* admitter = dynamic_cast<DownloadAdmitter*>(page);
    if (admitter == nullptr) return DownloadAdmission::UnknownPage;
    return admitter->admitDownload() ? DownloadAdmission::Admitted
                                     : DownloadAdmission::RefusedByPage;
}

QString refusedDownloadNote() {
    return QStringLiteral("the page started downloads without a click; they are not saved");
}

}  // namespace lanpo::qt::browser
