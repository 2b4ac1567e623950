#pragma once

#include "platform/qt/browser/BrowserEngine.h"
#include "platform/qt/browser/BrowserProfile.h"

namespace lanpo::qt::browser {

// The engine's side of the program's browsers on Qt WebEngine: the one profile and the views
// of the browser controls, each with the program's page. Made by the engine module's entry.
class WebEngineBrowsers : public BrowserEngine {
public:
    // `texts` outlive the browsers.
    WebEngineBrowsers(const BrowserTexts& texts, TellUser tellUser);

    QWidget* createView(QWidget* control, const QUrl& startPage, const ViewMade& made) override;

private:
    const BrowserTexts& m_texts;
    BrowserProfile m_profile;
};

}  // namespace lanpo::qt::browser
