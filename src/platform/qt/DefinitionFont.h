#pragma once

#include <QFont>
#include <QStringList>

#include "platform/WindowDefinition.h"

namespace lanpo::qt {

// A font of the window definitions, with installed CJK faces to fall back on where the
// named face is missing, so that Chinese captions never show as boxes.
QFont definitionFont(const Font& font);

// The faces tried after the named one (the Windows faces the definitions name are missing
// elsewhere), in order.
extern const QStringList kCjkFallbackFaces;

}  // namespace lanpo::qt
