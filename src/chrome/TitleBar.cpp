#include "chrome/TitleBar.h"

namespace lanpo {

void onTitleBarMouse(MouseEvent /*kind*/, int /*x*/, int /*y*/) {}

}  // namespace lanpo
