#pragma once

#include <QString>
#include <QUrl>
#include <functional>

#include "platform/BrowserTexts.h"

class QWidget;

namespace lanpo::qt::browser {

// The browser engine's side of the program's browsers: the profile, the views and their
// pages. It lives in a module of its own (see modules/ProgramModule), loaded when the first view is
// made: the engine's libraries keep the system's loader busy longer than the rest of the
// program takes to put its splash on screen, which must not wait for them.
class BrowserEngine {
public:
    using TellUser = std::function<void(const QString& title, const QString& text)>;
    using ViewMade = std::function<void(QWidget* view)>;

    virtual ~BrowserEngine() = default;

    // A view of `startPage` covering `control` (its parent); `made` hears of the view before
    // it loads the page.
    virtual QWidget* createView(QWidget* control, const QUrl& startPage, const ViewMade& made) = 0;
};

// The module's entry: the engine's side for the program's texts (which outlive it), telling
// the user through `tellUser` what became of a page's download.
using BrowserEngineEntry = BrowserEngine* (*)(const BrowserTexts& texts,
                                              BrowserEngine::TellUser tellUser);
inline constexpr char kBrowserEngineEntry[] = "lanpoBrowserEngine";

}  // namespace lanpo::qt::browser
