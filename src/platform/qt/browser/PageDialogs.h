#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "platform/BrowserTexts.h"
#include "platform/qt/browser/DialogStreak.h"

class QDialog;
class QWidget;

namespace lanpo::qt::browser {

// The dialogs a page opens (alert, confirm, prompt, and the question before leaving a page
// that asks to be kept), in the program's language over the window holding the view:
// - a dialog of a frame from another site says where it comes from, so that an advert's
//   frame cannot ask for anything in the program's name;
// - a page that opens dialog after dialog without the user's hand gets no more (DialogStreak);
// - the dialog waits for its answer without blocking the rest of the program: the title
//   bar, the tray and the exit confirmation answer meanwhile, and the program's end or the
//   window going out of sight answers it as Escape would;
// - a page whose window is out of sight or still coming in (behind the splash, fading in)
//   gets no dialog, as a browser's background tab gets none: it is answered as Escape would
//   at once. A dialog then would wait inside the start-up's own waits and hold the start up
//   until the user found and answered it.
class PageDialogs {
public:
    using IsServiceSite = std::function<bool(const QUrl&)>;

    // `texts` outlive the dialogs; `view` is the page's view.
    PageDialogs(const BrowserTexts& texts, QWidget* view, IsServiceSite isServiceSite);

    void alert(const QUrl& origin, const QString& message);
    bool confirm(const QUrl& origin, const QString& message);
    // The text typed in `result`, when answered with OK.
    bool prompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                QString* result);

    void userActed() { m_streak.userActed(); }
    void pageLoaded() { m_streak.pageLoaded(); }

private:
    // What the dialog says: the page's text, after the frame's origin when it is of another
    // site.
    QString shownText(const QUrl& origin, const QString& message) const;
    bool admit();
    QWidget* owner() const;
    bool ownerInView() const;

    const BrowserTexts& m_texts;
    QPointer<QWidget> m_view;
    IsServiceSite m_isServiceSite;
    DialogStreak m_streak;
    bool m_toldSilenced = false;
};

// Shows `dialog` (made on the heap, owned by a window) and waits for its answer while the
// program's events go on; the answer, or QDialog::Rejected when its owner went out of sight
// or away first. The dialog is deleted afterwards.
int answerAlongside(QDialog* dialog);

}  // namespace lanpo::qt::browser
