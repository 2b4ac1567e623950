#pragma once
// Small conversions between the platform's plain types and Qt's.

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "platform/Types.h"

namespace lanpo::qt {

inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) { return text.toUtf8().toStdString(); }

// 0x00BBGGRR <-> QRgb (0xAARRGGBB).
inline QRgb toQRgb(ColorRef color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

inline ColorRef toColorRef(QRgb rgb) {
    return static_cast<ColorRef>(qRed(rgb)) | (static_cast<ColorRef>(qGreen(rgb)) << 8) |
           (static_cast<ColorRef>(qBlue(rgb)) << 16);
}

// #RRGGBB as the window definitions write colours.
inline QColor fromDefinitionRgb(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

}  // namespace lanpo::qt
