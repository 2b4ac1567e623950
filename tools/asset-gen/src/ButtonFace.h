#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

// The glossy push-button faces the dialogs and the updater share.
struct FaceColours {
    QColor top;
    QColor bottom;
    QColor edge;
};

namespace faces {
inline const FaceColours kDarkBlue{QColor(0x3D, 0x6A, 0xD0), QColor(0x12, 0x2C, 0x86),
                                   QColor(0x0A, 0x1A, 0x58)};
inline const FaceColours kOrange{QColor(0xFF, 0xB8, 0x48), QColor(0xE6, 0x5C, 0x08),
                                 QColor(0x9E, 0x3C, 0x00)};
inline const FaceColours kBlue{QColor(0x6C, 0xC0, 0xFF), QColor(0x10, 0x4C, 0xB8),
                               QColor(0x08, 0x2A, 0x70)};
inline const FaceColours kBrightBlue{QColor(0xA4, 0xE0, 0xFF), QColor(0x2A, 0x7C, 0xF0),
                                     QColor(0x10, 0x48, 0xA8)};
}  // namespace faces

// A rounded face in `rect` with a glassy upper half, a thin dark edge and the white
// `words` centred on it.
void paintButtonFace(QPainter& painter, const QRectF& rect, const FaceColours& colours,
                     const QString& words, double fontPixels, double radius = 4);
