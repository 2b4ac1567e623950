/*
 * Builds a palette from the opaque pixels of several images and maps pixels to it. buildPalette
 * counts distinct colours with histogram, leaving out the fixed ones. If the colours fit, it keeps
 * them as they are. Otherwise it splits them by weighted median cut and improves the result with
 * four Lloyd rounds, in which the fixed colours claim their pixels but never move. mapToPalette
 * and refinement both rely on nearestIndex's weighted distance. Every sort breaks ties by colour,
 * so the same images give the same palette on every run.
 */
#include "Quantizer.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// A distinct opaque colour and the number of pixels that have it.
struct Entry {
    QRgb colour;
    std::int64_t count;
};

// Axis 0 is red, 1 is green, and any other value is blue.
int channel(QRgb c, int axis) { return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c); }

// Weighted so that green differences count most, as the eye sees them.
int distance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    // Black to pure green scores 4 * 255 * 255 = 260100; black to pure blue scores 130050.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// A half-open range [begin, end) of the entries. Boxes stay contiguous because each split sorts
// only its own range.
struct Box {
    int begin;
    int end;
};

struct Spread {
    int axis = 0;
    double score = 0;  // sum of squared deviations along the widest axis
};

Spread spreadOf(const QList<Entry>& entries, const Box& box) {
    std::array<double, 3> sum{}, sumSq{};
    double weight = 0;
    for (int i = box.begin; i < box.end; ++i) {
        const double w = double(entries[i].count);
        weight += w;
        for (int a = 0; a < 3; ++a) {
            const double v = channel(entries[i].colour, a);
            sum[a] += w * v;
            sumSq[a] += w * v * v;
        }
    }
    Spread best;
    for (int a = 0; a < 3; ++a) {
        // Weighted sum of squared deviations: the sum of w·v² minus (sum of w·v)² / weight. Two
        // pixels with red 0 and 100 give 10000 − 10000 / 2 = 5000.
        const double sse = sumSq[a] - sum[a] * sum[a] / weight;
        // If every score is 0, as in a box of one colour, the default of axis 0 with score 0 is
        // returned.
        if (sse > best.score) best = {a, sse};
    }
    return best;
}

QRgb meanOf(const QList<Entry>& entries, int begin, int end) {
    std::array<double, 3> sum{};
    double weight = 0;
    for (int i = begin; i < end; ++i) {
        const double w = double(entries[i].count);
        weight += w;
        for (int a = 0; a < 3; ++a) sum[a] += w * channel(entries[i].colour, a);
    }
    // Each channel is rounded to the nearest level by adding 0.5 before truncation.
    return qRgb(int(sum[0] / weight + 0.5), int(sum[1] / weight + 0.5), int(sum[2] / weight + 0.5));
}

QList<Entry> histogram(const QList<QImage>& images, const QList<QRgb>& fixed) {
    QHash<QRgb, std::int64_t> counts;
    for (const QImage& image : images) {
        const QImage src = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < src.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                // Pixels below half alpha are left out, and the rest count as opaque.
                if (qAlpha(line[x]) < 128) continue;
                // Alpha is forced to 255 so that colours differing only in alpha share one count.
                const QRgb c = line[x] | 0xFF000000u;
                if (!fixed.contains(c)) ++counts[c];
            }
        }
    }
    QList<Entry> entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries.append({it.key(), it.value()});
    // Hash order depends on the run; sort for a fixed order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.colour < b.colour; });
    return entries;
}

QList<QRgb> medianCut(QList<Entry>& entries, int size) {
    // Starts with one box holding every entry and splits until there are `size` boxes or no box
    // can split.
    QList<Box> boxes{{0, int(entries.size())}};
    while (boxes.size() < size) {
        int pick = -1;
        Spread pickSpread;
        for (int b = 0; b < boxes.size(); ++b) {
            // A box of one colour cannot be split.
            if (boxes[b].end - boxes[b].begin < 2) continue;
            const Spread s = spreadOf(entries, boxes[b]);
            // The box with the largest spread wins; ties keep the earlier box, and a box with zero
            // spread is never picked.
            if (s.score > pickSpread.score) {
                pick = b;
                pickSpread = s;
            }
        }
        if (pick < 0) break;
        Box& box = boxes[pick];
        const int axis = pickSpread.axis;
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [axis](const Entry& a, const Entry& b) {
                      const int ca = channel(a.colour, axis);
                      const int cb = channel(b.colour, axis);
                      return ca != cb ? ca < cb : a.colour < b.colour;
                  });
        std::int64_t total = 0;
        for (int i = box.begin; i < box.end; ++i) total += entries[i].count;
        std::int64_t running = 0;
        // The split falls after the first entry at which the running count reaches half. Counts 1,
        // 1, 5 split before the 5; counts 5, 1, 1 split after it. Both halves always keep at least
        // one entry.
        int split = box.begin + 1;
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += entries[i].count;
            split = i + 1;
            if (2 * running >= total) break;
        }
        const Box upper{split, box.end};
        // The picked box keeps the lower half in place and the upper half is appended, so the box
        // order depends only on the entries.
        box.end = split;
        boxes.append(upper);
    }
    QList<QRgb> palette;
    for (const Box& box : boxes) palette.append(meanOf(entries, box.begin, box.end));
    return palette;
}

// Lloyd rounds: move each free colour to the mean of the colours mapped to it.
void refine(const QList<Entry>& entries, QList<QRgb>& palette, int freeCount, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        // Per palette entry: count-weighted sums of red, green and blue, and the count itself.
        QList<std::array<double, 4>> sums(palette.size(), std::array<double, 4>{});
        for (const Entry& e : entries) {
            // Fixed colours sit after the free ones, so pixels nearest them are counted there and
            // do not pull any free colour.
            const int i = nearestIndex(palette, e.colour);
            auto& s = sums[i];
            for (int a = 0; a < 3; ++a) s[a] += double(e.count) * channel(e.colour, a);
            s[3] += double(e.count);
        }
        // Only the first freeCount entries move; an entry that no colour maps to stays where it
        // is.
        for (int i = 0; i < freeCount; ++i) {
            const auto& s = sums[i];
            if (s[3] > 0) {
                palette[i] =
                    qRgb(int(s[0] / s[3] + 0.5), int(s[1] / s[3] + 0.5), int(s[2] / s[3] + 0.5));
            }
        }
    }
}

}  // namespace

int nearestIndex(const QList<QRgb>& palette, QRgb colour) {
    // Ties keep the lower index, and an empty palette gives 0.
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int d = distance(palette[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QList<QRgb> buildPalette(const QList<QImage>& images, int size, const QList<QRgb>& fixed) {
    QList<QRgb> fixedOpaque;
    // Fixed colours are made opaque so that they compare equal to the opaque colours in the
    // histogram.
    for (QRgb c : fixed) fixedOpaque.append(c | 0xFF000000u);
    QList<Entry> entries = histogram(images, fixedOpaque);
    const int freeCount = size - int(fixedOpaque.size());
    QList<QRgb> palette;
    // With few enough distinct colours, each one becomes a palette entry exactly, in colour order.
    if (int(entries.size()) <= freeCount) {
        for (const Entry& e : entries) palette.append(e.colour);
    } else {
        palette = medianCut(entries, freeCount);
        const int freeColours = int(palette.size());
        // The fixed colours are appended only so that they claim their pixels during refinement.
        // resize then drops them, and they are appended once at the end.
        palette.append(fixedOpaque);
        refine(entries, palette, freeColours, 4);
        palette.resize(freeColours);
    }
    palette.append(fixedOpaque);
    return palette;
}

IndexedImage mapToPalette(const QImage& image, const QList<QRgb>& palette) {
    // RGB32 gives every pixel alpha 255, which matches the opaque palette colours.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    IndexedImage out;
    out.width = src.width();
    out.height = src.height();
    out.palette = palette;
    out.indices.resize(qsizetype(out.width) * out.height);
    // Each distinct colour is searched in the palette only once.
    QHash<QRgb, int> cache;
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            auto it = cache.constFind(line[x]);
            if (it == cache.cend()) it = cache.insert(line[x], nearestIndex(palette, line[x]));
            // One byte per pixel, row by row, as IndexedImage::at reads it.
            out.indices[y * out.width + x] = std::uint8_t(it.value());
        }
    }
    return out;
}
