// A page's dialogs on real widgets: a frame of another site is named in the text, the
// page's text is never taken for markup, the program goes on answering while a dialog waits, the
// window going out of sight answers it as Escape would, and a page that opens dialog after dialog
// on its own gets three.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/qt/browser/PageDialogs.h"
#include "ui/BrowserTexts.h"

namespace lanpo::qt::browser {
namespace {

const QUrl kService(QStringLiteral("http://127.0.0.1:18080"));
const QUrl kAdvert(QStringLiteral("http://localhost:18080"));

// The dialog the page's call shows, found once it is on screen.
QDialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

QString dialogText(QDialog* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) return box->text();
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) return input->labelText();
    return {};
}

class PageDialogsTest : public testing::Test {
protected:
    PageDialogsTest() : m_view(new QWidget(&m_window)) {
        m_window.resize(536, 370);
        m_window.show();
    }

    // Runs `withDialog` on the dialog the next call shows (or gives up after a second, so
    // that a call that shows none returns).
    void onNextDialog(std::function<void(QDialog*)> withDialog) {
        auto* poll = new QTimer(&m_window);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, tries, withDialog] {
            QDialog* dialog = openDialog();
            if (dialog == nullptr && ++*tries < 100) return;
            poll->deleteLater();
            if (dialog != nullptr) {
                ++m_shown;
                withDialog(dialog);
            }
        });
        poll->start(10);
    }

    // As the user's OK does: a message box's OK button, an input dialog's accept.
    static void accept(QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            box->button(QMessageBox::Ok)->click();
        } else {
            dialog->accept();
        }
    }

    // What the page's script calls: "alert", "confirm" or "prompt".
    void ask(const char* kind, const QUrl& origin, const QString& message) {
        const QString call = QString::fromLatin1(kind);
        if (call == QLatin1String("alert")) m_dialogs.alert(origin, message);
        if (call == QLatin1String("confirm")) m_dialogs.confirm(origin, message);
        if (call == QLatin1String("prompt")) {
            QString typed;
            m_dialogs.prompt(origin, message, {}, &typed);
        }
    }

    QWidget m_window;
    QWidget* m_view;
    PageDialogs m_dialogs{ui::browserTexts(), m_view,
                          [](const QUrl& origin) { return origin.host() == kService.host(); }};
    int m_shown = 0;
};

struct OriginCase {
    const char* kind;
    QUrl origin;
    bool named;
};

std::ostream& operator<<(std::ostream& out, const OriginCase& c) {
    return out << c.kind << " from " << c.origin.toString().toStdString();
}

class DialogOrigins : public PageDialogsTest, public testing::WithParamInterface<OriginCase> {};

TEST_P(DialogOrigins, AFrameOfAnotherSiteIsNamedInTheText) {
    const OriginCase& c = GetParam();
    QString text;
    onNextDialog([&text](QDialog* dialog) {
        text = dialogText(dialog);
        accept(dialog);
    });
    ask(c.kind, c.origin, QStringLiteral("密码？"));
    ASSERT_EQ(m_shown, 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("密码？"))) << text.toStdString();
    EXPECT_EQ(text.startsWith(QStringLiteral("http://localhost:18080 上的网页显示：")), c.named)
        << text.toStdString();
    if (!c.named) {
        EXPECT_EQ(text, QStringLiteral("密码？"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogOrigins,
    testing::Values(OriginCase{"alert", kService, false}, OriginCase{"alert", kAdvert, true},
                    OriginCase{"confirm", kService, false}, OriginCase{"confirm", kAdvert, true},
                    OriginCase{"prompt", kService, false}, OriginCase{"prompt", kAdvert, true}));

// What the label showing the page's text takes it for: markup would let a page show a link,
// a picture or a text hidden by styles in the program's name.
std::vector<Qt::TextFormat> formatsShowing(QDialog* dialog, const QString& text) {
    std::vector<Qt::TextFormat> formats;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == text) formats.push_back(label->textFormat());
    }
    return formats;
}

class DialogMarkup : public PageDialogsTest, public testing::WithParamInterface<const char*> {};

TEST_P(DialogMarkup, ThePagesTextIsShownAsItIs) {
    const QString markup = QStringLiteral("<b>中奖了</b><a href=\"http://x.test\">领取</a>");
    std::vector<Qt::TextFormat> formats;
    onNextDialog([&](QDialog* dialog) {
        formats = formatsShowing(dialog, markup);
        accept(dialog);
    });
    ask(GetParam(), kService, markup);
    ASSERT_EQ(m_shown, 1);
    EXPECT_EQ(formats, std::vector<Qt::TextFormat>{Qt::PlainText});
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogMarkup, testing::Values("alert", "confirm", "prompt"));

TEST_F(PageDialogsTest, TheProgramGoesOnWhileADialogWaits) {
    bool blocked = true;
    bool timerRan = false;
    onNextDialog([&](QDialog* dialog) {
        // No modal window stands in the way of the program's other windows (the title bar,
        // the tray icon's window, the exit confirmation) ...
        blocked = QApplication::activeModalWidget() != nullptr || dialog->isModal();
        // ... and the program's timers and events go on.
        QTimer::singleShot(20, &m_window, [&timerRan, dialog] {
            timerRan = true;
            accept(dialog);
        });
    });
    EXPECT_TRUE(m_dialogs.confirm(kService, QStringLiteral("确定吗？")));
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(timerRan);
}

TEST_F(PageDialogsTest, TheWindowGoingOutOfSightAnswersAsEscape) {
    onNextDialog([this](QDialog*) { m_window.hide(); });
    QString typed = QStringLiteral("unchanged");
    EXPECT_FALSE(
        m_dialogs.prompt(kService, QStringLiteral("名字"), QStringLiteral("澜珀"), &typed));
    EXPECT_EQ(typed, QStringLiteral("unchanged"));
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(PageDialogsTest, AWindowStillFadingInOrHiddenGetsNoDialog) {
    for (const bool hidden : {false, true}) {
        m_window.setWindowOpacity(hidden ? 1.0 : 0.5);
        m_window.setVisible(!hidden);
        onNextDialog(accept);
        EXPECT_FALSE(m_dialogs.confirm(kAdvert, QStringLiteral("确定吗？")));
        m_dialogs.alert(kAdvert, QStringLiteral("你好"));
    }
    EXPECT_EQ(m_shown, 0);
    // In full view again, dialogs are shown, none of those having counted against the page.
    m_window.setWindowOpacity(1.0);
    m_window.show();
    for (int i = 0; i < 3; ++i) {
        onNextDialog(accept);
        EXPECT_TRUE(m_dialogs.confirm(kService, QStringLiteral("确定吗？")));
    }
    EXPECT_EQ(m_shown, 3);
}

TEST_F(PageDialogsTest, APageOnItsOwnGetsThreeDialogsThenNoneUntilItLoads) {
    for (int i = 0; i < 5; ++i) {
        onNextDialog(accept);
        m_dialogs.alert(kService, QStringLiteral("又来了"));
    }
    EXPECT_EQ(m_shown, 3);
    // Silenced: a confirmation is refused, and a question before leaving lets the page go.
    onNextDialog(accept);
    EXPECT_FALSE(m_dialogs.confirm(kService, QStringLiteral("确定吗？")));
    EXPECT_EQ(m_shown, 3);

    m_dialogs.pageLoaded();
    onNextDialog(accept);
    EXPECT_TRUE(m_dialogs.confirm(kService, QStringLiteral("确定吗？")));
    EXPECT_EQ(m_shown, 4);
}

}  // namespace
}  // namespace lanpo::qt::browser
