// The retained canvas under the title bar: pixels in 0x00BBGGRR, restoring from the
// background, pictures with a transparent colour, and one repaint for many pixel writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/controls/CanvasWidget.h"

namespace lanpo::qt::controls {
namespace {

// Counts the canvas's paint events and unites their regions.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion region;
};

class CanvasWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage picture(100, 20, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 30));
        m_window.resize(536, 53);
        m_canvas = new CanvasWidget(&m_window, QColor(200, 100, 50), picture);
        m_canvas->setGeometry(0, 0, 536, 53);
        m_window.show();
        settle();
        m_canvas->installEventFilter(&m_counter);
    }

    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    QWidget m_window;
    CanvasWidget* m_canvas = nullptr;
    PaintCounter m_counter;
};

TEST_F(CanvasWidgetTest, ShowsBackgroundPictureOverBackgroundColour) {
    EXPECT_EQ(m_canvas->readPixel(5, 5), 0x1E140Au);    // picture: red 10, green 20, blue 30
    EXPECT_EQ(m_canvas->readPixel(150, 5), 0x3264C8u);  // colour: red 200, green 100, blue 50
    EXPECT_EQ(m_canvas->readPixel(5, 30), 0x3264C8u);
}

TEST_F(CanvasWidgetTest, KeepsWrittenPixelsUntilRestored) {
    m_canvas->writePixel(7, 3, 0x00FF0080);
    EXPECT_EQ(m_canvas->readPixel(7, 3), 0x00FF0080u);
    EXPECT_EQ(m_canvas->capture().pixel(7, 3), qRgb(0x80, 0x00, 0xFF));
    m_canvas->repaint();
    EXPECT_EQ(m_canvas->readPixel(7, 3), 0x00FF0080u);
    m_canvas->restoreRect(QRect(0, 0, 8, 3));  // next to it: stays
    EXPECT_EQ(m_canvas->readPixel(7, 3), 0x00FF0080u);
    m_canvas->restoreRect(QRect(5, 0, 10, 10));
    EXPECT_EQ(m_canvas->readPixel(7, 3), 0x1E140Au);
}

TEST_F(CanvasWidgetTest, IgnoresPixelsOutsideTheCanvas) {
    m_canvas->writePixel(-1, 0, 0xFFFFFF);
    m_canvas->writePixel(536, 0, 0xFFFFFF);
    EXPECT_EQ(m_canvas->readPixel(-1, 0), 0u);
    EXPECT_EQ(m_canvas->readPixel(0, 53), 0u);
}

TEST_F(CanvasWidgetTest, DrawsPicturesWithoutTheirTransparentColour) {
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    picture.setPixel(1, 0, qRgb(1, 2, 3));
    picture.setPixel(2, 0, qRgb(255, 0, 254));
    m_canvas->drawPicture(picture, 200, 10, 0xFF00FF);
    EXPECT_EQ(m_canvas->readPixel(200, 10), 0x3264C8u);
    EXPECT_EQ(m_canvas->readPixel(201, 10), 0x030201u);
    EXPECT_EQ(m_canvas->readPixel(202, 10), 0xFE00FFu);
}

TEST_F(CanvasWidgetTest, NewBackgroundPictureIsWhatRestoringBringsBack) {
    m_canvas->writePixel(300, 5, 0x123456);
    m_canvas->setBackgroundPicture(m_canvas->capture());
    m_canvas->writePixel(300, 5, 0);
    m_canvas->restoreRect(QRect(300, 5, 1, 1));
    EXPECT_EQ(m_canvas->readPixel(300, 5), 0x123456u);
}

// Hundreds of single-pixel writes make one repaint of the rectangle around them, and the
// window shows every one of them afterwards.
TEST_F(CanvasWidgetTest, ManyPixelWritesMakeOneRepaint) {
    for (int x = 491; x <= 528; ++x) {
        for (int y = 1; y <= 18; ++y) m_canvas->writePixel(x, y, 0x0000FF00);
    }
    settle();
    EXPECT_EQ(m_counter.paints, 1);
    EXPECT_TRUE(m_counter.region.contains(QRect(491, 1, 38, 18)));
    EXPECT_FALSE(m_counter.region.intersects(QRect(0, 30, 536, 23)));
    const QImage shown = m_canvas->grab().toImage();
    EXPECT_EQ(shown.pixel(491, 1), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(528, 18), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(529, 18), qRgb(200, 100, 50));
}

}  // namespace
}  // namespace lanpo::qt::controls
