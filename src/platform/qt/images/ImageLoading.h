#pragma once
// Decoding of the built-in picture, icon and pointer files.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <string_view>

#include "platform/Types.h"
#include "ui/WindowDefinition.h"

namespace lanpo::qt::images {

Bytes readResource(std::string_view path);
QImage imageFromResource(std::string_view path);
QImage imageFromBytes(const Bytes& file);
// Every image of an icon file, so that the window system can pick the size it needs.
QIcon iconFromIcoBytes(const Bytes& file);
// A pointer file: its image and the hot spot stored in its directory entry.
QCursor cursorFromCurBytes(const Bytes& file);
QCursor cursorFor(ui::Pointer pointer);

}  // namespace lanpo::qt::images
