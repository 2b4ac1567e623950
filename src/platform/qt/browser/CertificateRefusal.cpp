#include "platform/qt/browser/CertificateRefusal.h"

#include <QWebEngineCertificateError>
#include <QWebEnginePage>

namespace lanpo::qt::browser {

// The engine rejects an error that nobody answers, too; saying so here keeps it that way
// whatever else comes to listen to the signal.
void refuseCertificateErrors(QWebEnginePage* page) {
    QObject::connect(page, &QWebEnginePage::certificateError, page,
                     [](QWebEngineCertificateError error) { error.rejectCertificate(); });
}

}  // namespace lanpo::qt::browser
