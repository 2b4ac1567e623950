#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>

#include "Quantizer.h"

// One image of a GIF file. Its indices refer to the file's global palette.
struct GifFrame {
    IndexedImage image;
    QPoint offset;
    int transparentIndex = -1;  // -1: every pixel drawn
    int delayCentiseconds = 0;
    bool leaveInPlace = false;  // disposal "do not dispose"
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    QList<QRgb> palette;  // padded with black to `paletteSize` entries
    int paletteSize = 256;
    QList<GifFrame> frames;
    bool loopForever = false;  // the NETSCAPE2.0 looping extension
};

// A GIF89a file. A frame gets a graphic control extension only when it has a delay,
// a disposal or a transparent colour.
QByteArray encodeGif(const GifAnimation& gif);

// A single opaque picture with its own palette of `paletteSize` entries.
QByteArray encodeStillGif(const IndexedImage& image, int paletteSize, int transparentIndex = -1);

// A single opaque picture reduced to a palette of `paletteSize` colours of its own.
QByteArray encodeQuantisedGif(const QImage& image, int paletteSize);
