#include "platform/qt/browser/PageDialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include "platform/qt/Conversions.h"
#include "platform/qt/Diagnostics.h"

namespace lanpo::qt::browser {

namespace {

// The engine asks whether to leave a page with a beforeunload handler as a confirmation of
// its own English text.
bool isLeaveQuestion(const QString& message) {
    return message == QCoreApplication::translate("QWebEnginePage",
                                                  "Are you sure you want to leave this page? "
                                                  "Changes that you made may not be saved.");
}

constexpr int kMinimumWidth = 260;

// Ends the wait when the dialog's owner goes out of sight (hidden by the program, not
// minimised by the window manager) or away.
class OwnerWatch : public QObject {
public:
    OwnerWatch(QWidget* owner, QEventLoop* loop) : QObject(loop), m_loop(loop) {
        if (owner == nullptr) return;
        owner->installEventFilter(this);
        connect(owner, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous()) m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_loop;
};

QMessageBox* messageBox(const BrowserTexts& texts, QMessageBox::Icon icon, const QString& text,
                        QMessageBox::StandardButtons buttons, QWidget* owner) {
    auto* box = new QMessageBox(icon, toQString(texts.title), text, buttons, owner);
    // The page's text is shown as it is, never as markup.
    box->setTextFormat(Qt::PlainText);
    // Wide enough for the window manager to show the program's name in full above a short
    // text: a message box sizes itself to its text and ignores a minimum width of its own,
    // but not a spacer across its layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(kMinimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box->setDefaultButton(QMessageBox::Ok);
    box->button(QMessageBox::Ok)->setText(toQString(texts.ok));
    if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) {
        cancel->setText(toQString(texts.cancel));
    }
    return box;
}

}  // namespace

int answerAlongside(QDialog* dialog) {
    QPointer<QDialog> guarded(dialog);
    QEventLoop loop;
    new OwnerWatch(dialog->parentWidget(), &loop);
    int answer = QDialog::Rejected;
    QObject::connect(dialog, &QDialog::finished, &loop, [&answer, &loop](int result) {
        answer = result;
        loop.quit();
    });
    // Not modal: the window behind it, the tray and the program's other dialogs go on
    // answering while the page waits.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->activateWindow();
    loop.exec();
    if (guarded) {
        guarded->hide();
        guarded->deleteLater();
    }
    return answer;
}

PageDialogs::PageDialogs(const BrowserTexts& texts, QWidget* view, IsServiceSite isServiceSite)
    : m_texts(texts), m_view(view), m_isServiceSite(std::move(isServiceSite)) {}

QWidget* PageDialogs::owner() const { return m_view ? m_view->window() : nullptr; }

QString PageDialogs::shownText(const QUrl& origin, const QString& message) const {
    if (m_isServiceSite(origin)) return message;
    const QString from = origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                         QUrl::RemoveQuery | QUrl::RemoveFragment);
    return toQString(m_texts.otherSiteSays).arg(from) + QStringLiteral("\n\n") + message;
}

bool PageDialogs::ownerInView() const {
    const QWidget* window = owner();
    return window != nullptr && window->isVisible() && window->windowOpacity() >= 1.0;
}

bool PageDialogs::admit() {
    if (!ownerInView()) return false;
    if (m_streak.admit()) return true;
    printNoteOnce(m_toldSilenced, QStringLiteral("the page opened dialog after dialog on its own; "
                                                 "it gets no more until it loads again"));
    return false;
}

void PageDialogs::alert(const QUrl& origin, const QString& message) {
    if (!admit()) return;
    answerAlongside(messageBox(m_texts, QMessageBox::Information, shownText(origin, message),
                               QMessageBox::Ok, owner()));
}

bool PageDialogs::confirm(const QUrl& origin, const QString& message) {
    const bool leaving = isLeaveQuestion(message);
    // A silenced page that asks to be kept is left, as the user cannot be asked.
    if (!admit()) return leaving;
    const QString text = leaving ? toQString(m_texts.leaveQuestion) : shownText(origin, message);
    return answerAlongside(messageBox(m_texts, QMessageBox::Question, text,
                                      QMessageBox::Ok | QMessageBox::Cancel, owner())) ==
           QMessageBox::Ok;
}

bool PageDialogs::prompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                         QString* result) {
    if (!admit()) return false;
    auto* dialog = new QInputDialog(owner());
    dialog->setWindowTitle(toQString(m_texts.title));
    dialog->setLabelText(shownText(origin, message));
    // As in the message boxes: the page's text as it is, never as markup (a link, a picture
    // of the program's own, text hidden by styles).
    if (auto* label = dialog->findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog->setTextValue(defaultValue);
    dialog->setOkButtonText(toQString(m_texts.ok));
    dialog->setCancelButtonText(toQString(m_texts.cancel));
    // The text is read before the dialog goes.
    QString typed;
    QObject::connect(dialog, &QInputDialog::textValueSelected,
                     [&typed](const QString& text) { typed = text; });
    const bool accepted = answerAlongside(dialog) == QDialog::Accepted;
    if (accepted && result != nullptr) *result = typed;
    return accepted;
}

}  // namespace lanpo::qt::browser
