#pragma once
// Standard controls that stand on a picture of their own: the updater's labels (whose
// picture is the piece of the window's background under them) and its push buttons (whose
// picture carries the words the user reads; Space and Return press a focused one, and a
// focus mark shows on it when the focus came from the keyboard).

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/qt/controls/FocusMark.h"

namespace lanpo::qt::controls {

class PictureLabel : public QLabel {
public:
    PictureLabel(QWidget* parent, QPixmap background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
};

class PicturePushButton : public QPushButton {
public:
    PicturePushButton(QWidget* parent, QPixmap picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPixmap m_picture;
    FocusMark m_focusMark;
};

}  // namespace lanpo::qt::controls
