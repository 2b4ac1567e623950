#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

// Adds a fine grey grain of up to ±`amplitude` levels to every pixel, the same on
// every run for the same `seed`.
void addGrain(QImage& image, double amplitude, std::uint64_t seed);

// The dark carbon-fibre weave of the updater pictures: fine diagonal stripes in small
// cells that alternate their direction, shaded from `left` to `right`. At `scale` 2 the
// weave keeps its logical size and its fibres are drawn with twice the detail.
QImage carbonFibre(int width, int height, const QColor& left, const QColor& right, int scale = 1);
