#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>
#include <cstdint>

// A GIF file as giflib's decoder reads it: what Qt's reader does not tell.
struct GifFrameInfo {
    QRect rect;
    int delayCentiseconds = 0;
    int disposal = 0;           // 1: left in place
    int transparentIndex = -1;  // -1: none
    bool hasControlBlock = false;
    QList<std::uint8_t> indices;  // row by row, within rect
};

struct GifInfo {
    bool valid = false;
    int width = 0;
    int height = 0;
    int globalPaletteSize = 0;  // 0: none
    QList<QRgb> palette;
    bool loopsForever = false;  // a NETSCAPE2.0 block with repeat count 0
    QList<GifFrameInfo> frames;
};

GifInfo readGif(const QByteArray& bytes);
