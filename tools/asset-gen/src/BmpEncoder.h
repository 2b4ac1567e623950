#pragma once

#include <QByteArray>
#include <QImage>

// Windows bitmap files, bottom-up rows padded to four bytes.

// 24 bits per pixel; alpha is ignored.
QByteArray encodeBmp24(const QImage& image);

// 32 bits per pixel with straight (not premultiplied) alpha, declared through a
// version 4 header with an alpha channel mask so that readers keep the alpha.
QByteArray encodeBmp32(const QImage& image);

// 1 bit per pixel with a black (0) and white (1) palette. A set bit is a transparent
// pixel: those of `image` whose alpha is below the half.
QByteArray encodeBmpMask(const QImage& image);

// The transparency rule the masks of bitmaps, icons and pointers share.
inline bool isMaskedOut(QRgb pixel) { return qAlpha(pixel) < 128; }
