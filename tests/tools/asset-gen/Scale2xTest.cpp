// The pixel-art enlargement of the pointers on small patterns: what stays a plain doubling,
// which steps become finer, and that nothing but the input's own pixels comes out.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "Scale2x.h"

namespace {

using Rows = std::vector<std::string>;

// '.' transparent, '#' black, 'o' orange: a pointer's mask and two of its inks.
QRgb ink(char c) {
    switch (c) {
        case '#':
            return qRgb(0, 0, 0);
        case 'o':
            return qRgb(0xE9, 0x7F, 0x15);
        default:
            return qRgba(0, 0, 0, 0);
    }
}

QImage art(const Rows& rows) {
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, ink(rows[y][x]));
    return image;
}

// The picture written back in the patterns' letters; '?' for a pixel of no ink.
Rows letters(const QImage& image) {
    Rows rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == ink('#') ? '#' : p == ink('o') ? 'o' : p == ink('.') ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

struct Pattern {
    const char* name;
    Rows in;
    Rows out;
};

void PrintTo(const Pattern& p, std::ostream* os) { *os << p.name; }

class Scale2xPatterns : public ::testing::TestWithParam<Pattern> {};

TEST_P(Scale2xPatterns, EnlargesAsPixelArt) {
    const Pattern& p = GetParam();
    const QImage enlarged = scale2x(art(p.in));
    EXPECT_EQ(enlarged.size(), art(p.in).size() * 2);
    EXPECT_EQ(letters(enlarged), p.out);
}

const Pattern kPatterns[] = {
    // Flat areas and a straight edge between two inks are doubled as they are.
    {"flat", {"##", "##"}, {"####", "####", "####", "####"}},
    {"straight_edge", {"o#", "o#"}, {"oo##", "oo##", "oo##", "oo##"}},
    // A lone pixel has no two agreeing neighbours on any side: it stays a square.
    {"lone_pixel",
     {"...", ".#.", "..."},
     {"......", "......", "..##..", "..##..", "......", "......"}},
    // A line of one-pixel steps becomes a line of steps of one finer pixel.
    {"diagonal",
     {".....", ".#...", "..#..", "...#.", "....."},
     {"..........", "..........", "..##......", "..###.....", "...###....", "....###...",
      ".....###..", "......##..", "..........", ".........."}},
    // An inner corner is filled by one finer pixel, an outer one loses one.
    {"inner_corner",
     {"#..", "#..", "###"},
     {"##....", "##....", "##....", "###...", "######", "######"}},
    {"outer_corners",
     {"....", ".##.", ".##.", "...."},
     {"........", "........", "...##...", "..####..", "..####..", "...##...", "........",
      "........"}},
    // Beyond the picture a pixel's neighbour is itself: the tip in the corner stays whole.
    {"tip_in_the_corner", {"#.", "##"}, {"##..", "###.", "####", "####"}},
    // A sub-pixel takes the colour of the two neighbours that agree, not a mixture.
    {"two_inks", {"o#", "#."}, {"oo##", "o###", "###.", "##.."}},
};

INSTANTIATE_TEST_SUITE_P(Patterns, Scale2xPatterns, ::testing::ValuesIn(kPatterns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
