#include "platform/qt/menus/MenuIconSheet.h"

#include <QPixmap>

#include "platform/qt/images/ImageLoading.h"

namespace lanpo::qt::menus {

namespace {

// Masks are black and white: a set bit is white, as the monochrome bitmap's palette has
// it. Qt's reader may renumber the palette, so the colour decides, not the index.
bool maskBitSet(const QImage& mask, int x, int y) { return qGray(mask.pixel(x, y)) >= 128; }

// Some writers store 32-bit bitmaps with every alpha byte 0; such a sheet is opaque and
// the mask alone says what is transparent.
bool alphaUnused(const QImage& sheet) {
    if (!sheet.hasAlphaChannel()) return true;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            if (qAlpha(sheet.pixel(x, y)) != 0) return false;
        }
    }
    return true;
}

}  // namespace

QImage menuIconImage(const QImage& storedSheet, const QImage& mask, int index) {
    if (index < 0) return {};
    const QImage sheet = storedSheet.convertToFormat(QImage::Format_ARGB32);
    const int size = kMenuIconSize * qRound(sheet.devicePixelRatio());
    const QRect cell((index % kMenuIconColumns) * size, (index / kMenuIconColumns) * size, size,
                     size);
    if (!sheet.rect().contains(cell)) return {};

    const bool opaqueSheet = alphaUnused(sheet);
    const bool masked = mask.rect().contains(cell);
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.setDevicePixelRatio(sheet.devicePixelRatio());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int sx = cell.left() + x;
            const int sy = cell.top() + y;
            const QRgb pixel = sheet.pixel(sx, sy);
            int alpha = opaqueSheet ? 255 : qAlpha(pixel);
            if (masked && maskBitSet(mask, sx, sy)) alpha = 0;
            icon.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha));
        }
    }
    return icon;
}

MenuIconSheet::MenuIconSheet(const MenuSkin& skin) : m_count(skin.iconCount) {
    for (const int scale : {1, 2}) {
        m_scales.push_back({images::imageFromResource(skin.iconSheet, scale),
                            images::imageFromResource(skin.iconMask, scale)});
    }
}

QIcon MenuIconSheet::icon(int index) const {
    if (index < 0 || index >= m_count) return {};
    QIcon icon;
    for (const Scaled& scaled : m_scales) {
        const QImage image = menuIconImage(scaled.sheet, scaled.mask, index);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace lanpo::qt::menus
