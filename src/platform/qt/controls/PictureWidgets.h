#pragma once
// Standard controls that stand on a picture of their own: the updater's labels (whose
// picture is the piece of the window's background under them) and its push buttons (whose
// picture carries the words the user reads).

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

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

private:
    QPixmap m_picture;
};

}  // namespace lanpo::qt::controls
