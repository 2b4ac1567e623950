#pragma once
// A server whose certificate the engine does not trust is never taken: the user is not asked
// (a click-through would hand the page, and the login cookies it keeps, to whoever is on the
// path), and the load fails with a certificate error, which gets the program's failure page
// and its retries (FailedLoadRetry).

class QWebEnginePage;

namespace lanpo::qt::browser {

// Rejects every certificate error of `page` as it comes.
void refuseCertificateErrors(QWebEnginePage* page);

}  // namespace lanpo::qt::browser
