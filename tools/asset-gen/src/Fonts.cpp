/*
 * Loads the two Noto Sans CJK faces from files and turns text into painter paths. loadFonts must
 * run first: it fills the face table that fontFor reads by the Face value. centredTextPath builds
 * on textPath, placing the outline so its ink centre meets the box's centre.
 */
#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <QTransform>

namespace {

// Outlines are taken at this many times the wanted size and scaled down, which keeps
// glyph positions and curves free of any rounding to whole pixels.
constexpr int kOversize = 8;

struct LoadedFace {
    QString family;
    bool bold = false;
};

// Indexed by int(Face); an empty family marks a face that did not load.
LoadedFace g_faces[2];

QString familyFromFile(const QString& file, const QString& wanted) {
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // An empty string also results when the file loads but does not offer the wanted family.
    return families.contains(wanted) ? wanted : QString();
}

QFont fontFor(Face face, double pixelSize) {
    const LoadedFace& loaded = g_faces[int(face)];
    QFont font(loaded.family);
    // A 12-pixel request becomes a 96-pixel font here; textPath scales the outline back by 1/8.
    font.setPixelSize(qRound(pixelSize * kOversize));
    font.setBold(loaded.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No fallback to other fonts, so each glyph comes from this face as an outline.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    font.setKerning(true);
    return font;
}

}  // namespace

bool loadFonts() {
    const QString dir = QStringLiteral(LANPO_NOTO_CJK_DIR);
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    g_faces[int(Face::Sans)] = {
        familyFromFile(dir + QStringLiteral("/NotoSansCJK-Regular.ttc"), sans), false};
    g_faces[int(Face::SansBold)] = {
        familyFromFile(dir + QStringLiteral("/NotoSansCJK-Bold.ttc"), sans), true};
    for (const LoadedFace& f : g_faces) {
        if (f.family.isEmpty()) return false;
    }
    return true;
}

QPainterPath textPath(const QString& text, Face face, double pixelSize, QPointF origin,
                      double letterSpacing) {
    const QFont font = fontFor(face, pixelSize);
    QPainterPath big;
    if (letterSpacing == 0) {
        big.addText(QPointF(0, 0), font, text);
    } else {
        // Spaced words are laid out one character at a time.
        const QFontMetricsF metrics(font);
        double x = 0;
        for (const QChar ch : text) {
            big.addText(QPointF(x, 0), font, QString(ch));
            // Spacing is given in final pixels, so it is multiplied by kOversize like the big
            // advances: 1 pixel adds 8 units before the 1/8 scale.
            x += metrics.horizontalAdvance(ch) + letterSpacing * kOversize;
        }
    }
    QTransform transform;
    // Points are scaled first and then translated, so origin is in final pixels, not oversized
    // units.
    transform.translate(origin.x(), origin.y());
    transform.scale(1.0 / kOversize, 1.0 / kOversize);
    return transform.map(big);
}

QPainterPath centredTextPath(const QString& text, Face face, double pixelSize, const QRectF& box,
                             double letterSpacing) {
    const QPainterPath path = textPath(text, face, pixelSize, {}, letterSpacing);
    const QRectF ink = path.boundingRect();
    // Centring by ink bounds rather than font metrics puts letters without descenders in the
    // middle of the box.
    return path.translated(box.center() - ink.center());
}
