/*
 * Paints one button face: its gradient and gloss, then a light inner rim and a dark outer edge,
 * then the shadowed white words centred by their ink.
 */
#include "ButtonFace.h"

#include <QPainterPath>

#include "Fonts.h"
#include "Paint.h"

void paintButtonFace(QPainter& painter, const QRectF& rect, const FaceColours& colours,
                     const QString& words, double fontPixels, double radius) {
    QPainterPath face;
    face.addRoundedRect(rect, radius, radius);
    painter.fillPath(face, verticalGradient(rect, colours.top, colours.bottom));
    paintGloss(painter, face, 0.42, 0.48);
    // A faint light rim just inside the edge makes the face look raised.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    painter.setPen(QPen(colours.edge, 1));
    // Insetting by half the 1-pixel pen puts the line inside the face, and the radius shrinks by
    // the same amount so the curve stays parallel to the face's edge.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.restore();
    const QPainterPath text = centredTextPath(words, Face::SansBold, fontPixels, rect, 1);
    fillWithShadow(painter, text, Qt::white, QColor(0, 0, 0, 150), QPointF(0, 1), 2);
}
