#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

// An icon file: each image 32-bit BGRA with straight alpha plus the 1-bit AND mask,
// uncompressed, in the order given.
QByteArray encodeIco(const QList<QImage>& images);

// A pointer file with one image: 24-bit colour plus the 1-bit AND mask. Masked-out
// pixels get black colour bits so that the screen shows through unchanged.
QByteArray encodeCur(const QImage& image, QPoint hotSpot);
