// The retained canvas under the title bar: pixels in 0x00BBGGRR, restoring from the
// background, pictures with a transparent colour, and one repaint for many pixel writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/Conversions.h"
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

// On a high-density screen the canvas holds two pixels each way for each logical one: its
// pictures keep every pixel, positions and rectangles stay logical, and pixel reads and
// writes address the finer pixels.
TEST(CanvasWidgetAtScaleTwo, KeepsEveryPixelOfItsPictures) {
    const auto colourAt = [](int x, int y) { return qRgb(x % 256, y % 256, 77); };
    QImage picture(200, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, colourAt(x, y));
    }
    picture.setDevicePixelRatio(2);
    QWidget window;
    window.resize(536, 53);
    auto* canvas = new CanvasWidget(&window, QColor(200, 100, 50), picture, 2);
    canvas->setGeometry(0, 0, 536, 53);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(canvas->capture().size(), QSize(1072, 106));
    EXPECT_EQ(canvas->readPixel(3, 1), 0x4D0103u);     // the picture's own pixel (3, 1)
    EXPECT_EQ(canvas->readPixel(200, 10), 0x3264C8u);  // past the picture: the colour

    // A keyed picture of scale 1 covers whole 2 x 2 blocks at its logical place; one of
    // scale 2 lands pixel for pixel.
    QImage keyed(3, 2, QImage::Format_RGB32);
    keyed.fill(qRgb(255, 0, 255));
    keyed.setPixel(1, 0, qRgb(1, 2, 3));
    canvas->drawPicture(keyed, 10, 5, 0xFF00FF);
    for (const QPoint p : {QPoint(22, 10), QPoint(23, 10), QPoint(22, 11), QPoint(23, 11)}) {
        EXPECT_EQ(canvas->readPixel(p.x(), p.y()), 0x030201u) << p.x() << ", " << p.y();
    }
    EXPECT_EQ(canvas->readPixel(20, 10), toColorRef(colourAt(20, 10)));
    QImage fine(4, 4, QImage::Format_RGB32);
    fine.fill(qRgb(255, 0, 255));
    fine.setPixel(3, 3, qRgb(9, 9, 9));
    fine.setDevicePixelRatio(2);
    canvas->drawPicture(fine, 30, 5, 0xFF00FF);
    EXPECT_EQ(canvas->readPixel(63, 13), 0x090909u);
    EXPECT_EQ(canvas->readPixel(62, 13), toColorRef(colourAt(62, 13)));

    // Restoring a logical rectangle restores all of its pixels.
    canvas->writePixel(21, 11, 0xFFFFFF);
    canvas->restoreRect(QRect(10, 5, 1, 1));
    EXPECT_EQ(canvas->readPixel(21, 11), toColorRef(colourAt(21, 11)));
    EXPECT_EQ(canvas->readPixel(22, 11), 0x030201u);

    // Its capture, passed through a file that keeps no ratio, becomes its background at
    // its own scale.
    QImage captured = canvas->capture();
    captured.setDevicePixelRatio(1);
    canvas->setBackgroundPicture(captured);
    EXPECT_EQ(canvas->readPixel(63, 13), 0x090909u);
    EXPECT_EQ(canvas->readPixel(1000, 100), 0x3264C8u);
}

}  // namespace
}  // namespace lanpo::qt::controls
