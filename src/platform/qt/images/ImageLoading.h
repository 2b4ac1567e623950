#pragma once
// Decoding of the built-in picture, icon and pointer files.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowDefinition.h"

namespace lanpo::qt::images {

Bytes readResource(std::string_view path);
// The picture file at `path` decoded: every image of an icon file, so that the window system
// can pick the size it needs; the first image (the first frame of an animation) of any other.
std::vector<QImage> decodeResource(std::string_view path);
// The picture, or the icon, of a resource file: taken from the process's prefetch
// (PicturePrefetch.h) where it holds the file, decoded here otherwise.
QImage imageFromResource(std::string_view path);
QIcon iconFromResource(std::string_view path);
QImage imageFromBytes(const Bytes& file);
QIcon iconFromIcoBytes(const Bytes& file);
// A pointer file: its image and the hot spot stored in its directory entry.
QCursor cursorFromCurBytes(const Bytes& file);
QCursor cursorFor(Pointer pointer);

}  // namespace lanpo::qt::images
