// The graphic button and the two dialogs built from their definitions: pictures, the
// clipped bottom row of the 72 x 32 faces, focus, clicks and mouse pointers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/controls/GraphicButton.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/windows/SkinnedWindow.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"

namespace lanpo::qt::controls {
namespace {

QImage rendered(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage picture(const char* path, QSize size) {
    return images::imageFromResource(path)
        .copy(QRect(QPoint(0, 0), size))
        .convertToFormat(QImage::Format_RGB32);
}

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, Qt::MouseButton button) {
    const QPointF at(10, 10);
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), button, button,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
    QApplication::sendEvent(&widget, &up);
}

struct ButtonCase {
    WindowId window;
    const char* control;
    const char* normal;
    const char* hover;
    QSize size;
    Pointer pointer;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.control; }

class DialogButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    DialogButtons() : m_window(ui::definition(GetParam().window), nullptr, nullptr, m_browsers) {}

    GraphicButton& button() {
        auto* found = m_window.controlAs<GraphicButton>(GetParam().control);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    browser::BrowserContext m_browsers{QStringLiteral("127.0.0.1:9"), ui::browserTexts(), {}};
    windows::SkinnedWindow m_window;
};

// The normal faces of the exit confirmation are a row taller than their buttons: the
// button shows their top 31 rows and loses the bottom one rather than squeezing the face.
TEST_P(DialogButtons, ShowNormalAndHoverPicturesClippedToTheButton) {
    const ButtonCase& c = GetParam();
    GraphicButton& b = button();
    EXPECT_EQ(b.size(), c.size);
    EXPECT_EQ(rendered(b), picture(c.normal, c.size));
    enter(b);
    EXPECT_EQ(rendered(b), picture(c.hover, c.size));
    leave(b);
    EXPECT_EQ(rendered(b), picture(c.normal, c.size));
}

// The keyboard reaches the buttons (Tab); a click never gives them the focus.
TEST_P(DialogButtons, ReportLeftClicksOnlyAndTakeNoFocusFromAClick) {
    GraphicButton& b = button();
    int clicks = 0;
    QObject::connect(&b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    click(b, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    click(b, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(b.hasFocus());
    for (const QWidget* child : m_window.findChildren<QWidget*>()) {
        EXPECT_EQ(child->focusPolicy() & Qt::ClickFocus, 0) << child->objectName().toStdString();
    }
}

TEST_P(DialogButtons, CarryThePointerOfTheirDefinition) {
    const QCursor expected = images::cursorFor(GetParam().pointer);
    const QCursor actual = button().cursor();
    EXPECT_EQ(actual.shape(), Qt::BitmapCursor);
    EXPECT_EQ(actual.pixmap().toImage(), expected.pixmap().toImage());
    EXPECT_EQ(actual.hotSpot(), QPoint(0, 0));
    EXPECT_EQ(m_window.cursor().pixmap().toImage(),
              images::cursorFor(Pointer::Skin).pixmap().toImage());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogButtons,
                         ::testing::Values(ButtonCase{WindowId::ExitConfirm,
                                                      "图形按钮1",
                                                      ":/assets/exit-cancel.jpg",
                                                      ":/assets/exit-cancel-hover.jpg",
                                                      {72, 31},
                                                      Pointer::Cancel},
                                           ButtonCase{WindowId::ExitConfirm,
                                                      "图形按钮确定",
                                                      ":/assets/exit-ok.jpg",
                                                      ":/assets/exit-ok-hover.jpg",
                                                      {72, 31},
                                                      Pointer::Skin},
                                           ButtonCase{WindowId::About,
                                                      "图形按钮关闭",
                                                      ":/assets/about-close.gif",
                                                      ":/assets/about-close-hover.gif",
                                                      {54, 54},
                                                      Pointer::Close}));

// The three built-in pointers: 32 x 32 pictures with a transparent surround, pointing with
// their top-left pixel, each different from the others.
TEST(BuiltInPointers, LoadFromTheirFilesWithHotSpotTopLeft) {
    std::vector<QImage> images;
    for (const Pointer pointer : {Pointer::Skin, Pointer::Close, Pointer::Cancel}) {
        const QCursor cursor = images::cursorFor(pointer);
        const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
        int opaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        }
        EXPECT_GT(opaque, 20);
        EXPECT_LT(opaque, 32 * 32 - 100);
        for (const QImage& other : images) EXPECT_NE(image, other);
        images.push_back(image);
    }
}

}  // namespace
}  // namespace lanpo::qt::controls
