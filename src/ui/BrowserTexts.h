#pragma once
// The program's texts for the embedded browser's own pages, dialogs and notes.

#include "platform/BrowserTexts.h"

namespace lanpo::ui {

const BrowserTexts& browserTexts();

}  // namespace lanpo::ui
