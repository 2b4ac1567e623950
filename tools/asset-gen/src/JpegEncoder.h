#pragma once

#include <QByteArray>
#include <QImage>

// Baseline JPEG, 24-bit colour, no chroma subsampling: the pictures have one-pixel lines
// whose colours must survive, which 4:2:0 subsampling would smear into their neighbours.
QByteArray encodeJpeg(const QImage& image, int quality = 95);
