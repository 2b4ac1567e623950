#pragma once
// Decoding of the built-in picture, icon and pointer files.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowDefinition.h"

namespace lanpo::qt::images {

// The program's pictures are drawn at two densities: 1, and 2 for high-density screens, in
// a file with Qt's "@2x" mark beside the ordinary one ("title-bar@2x.jpg"). A screen of a
// fractional ratio (1.25, 1.5, 1.75) takes the larger picture, scaled down smoothly.
int pictureScaleFor(double devicePixelRatio);
// The screens' ratio (the highest of them) and the picture scale for it.
double screenPixelRatio();
int pictureScale();
// The file of the picture at `path` drawn at `scale`: its "@2x" file where there is one.
std::string pictureFile(std::string_view path, int scale);
// A picture of device pixel ratio 1 or 2 brought to `devicePixelRatio`: scaled smoothly
// when the ratio is fractional, so that the painter draws its pixels one to one.
QImage fittedToRatio(const QImage& picture, double devicePixelRatio);

Bytes readResource(std::string_view path);
// The picture file at `path` decoded: every image of an icon file, so that the window system
// can pick the size it needs; the first image (the first frame of an animation) of any other.
std::vector<QImage> decodeResource(std::string_view path);
// The picture, or the icon, of a resource file at the screens' picture scale (or at
// `scale`), with that device pixel ratio: taken from the process's prefetch
// (PicturePrefetch.h) where it holds the file, decoded here otherwise.
QImage imageFromResource(std::string_view path);
QImage imageFromResource(std::string_view path, int scale);
// The picture for a widget to draw: fitted to the screens' ratio.
QPixmap pixmapFromResource(std::string_view path);
QIcon iconFromResource(std::string_view path);
QImage imageFromBytes(const Bytes& file);
QIcon iconFromIcoBytes(const Bytes& file);
// A pointer file drawn at `scale`: its image and the hot spot stored in its directory entry,
// fitted to `devicePixelRatio` as the other pictures are, the hot spot with it.
QCursor cursorFromCurBytes(const Bytes& file, int scale = 1, double devicePixelRatio = 1.0);
// The built-in pointer for screens of `devicePixelRatio`, from its file drawn at the ratio's
// picture scale.
QCursor pointerCursor(Pointer pointer, double devicePixelRatio);
// The built-in pointer at the screens' ratio, made once.
QCursor cursorFor(Pointer pointer);

}  // namespace lanpo::qt::images
