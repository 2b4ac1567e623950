#include "platform/qt/DefinitionFont.h"

#include <QStringList>

#include "platform/qt/Conversions.h"

namespace lanpo::qt {

// The usual English name where the definitions name a Windows face, then the common free
// CJK faces.
const QStringList kCjkFallbackFaces = {
    QStringLiteral("Microsoft YaHei"),    QStringLiteral("Noto Sans CJK SC"),
    QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("WenQuanYi Zen Hei"),
};

QFont definitionFont(const Font& font) {
    QFont result;
    result.setFamilies(QStringList{toQString(font.face)} + kCjkFallbackFaces);
    // The height is the characters' own height, without internal leading: Qt's pixel size.
    result.setPixelSize(font.pixelHeight);
    result.setWeight(static_cast<QFont::Weight>(font.weight));
    // No font of the definitions is italic, underlined or struck out.
    result.setItalic(false);
    result.setUnderline(false);
    result.setStrikeOut(false);
    return result;
}

}  // namespace lanpo::qt
