#pragma once
// Whose downloads are saved. Only a page of the program's own has a rule for them (the
// user's press, or one without per load: EmbeddedPage); a download whose page the program
// does not know (none, a page closed meanwhile, a page of another kind) has nobody's hand on
// it, and is refused like a page's download without a press.

#include <QString>

class QObject;

namespace lanpo::qt::browser {

// A page that decides on its own downloads.
class DownloadAdmitter {
public:
    virtual ~DownloadAdmitter() = default;
    // Whether the download the page starts now is saved; a refusal is told by the page.
    virtual bool admitDownload() = 0;
};

enum class DownloadAdmission { Admitted, RefusedByPage, UnknownPage };

// The verdict for a download started by `page` (null when the engine names none).
DownloadAdmission admissionOf(QObject* page);

// The note on stderr for a refused download, whoever refused it.
QString refusedDownloadNote();

}  // namespace lanpo::qt::browser
