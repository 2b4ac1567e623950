#pragma once

#include <QUrl>
#include <QWidget>

namespace lanpo::qt::browser {

class BrowserContext;

// The embedded HTML browser. The browser engine takes a few hundred milliseconds to start,
// so the view is created once the event loop runs (during the splash), not while the
// window is being built: the splash must not wait for it.
class BrowserControl : public QWidget {
public:
    // `context` outlives the control.
    BrowserControl(QWidget* parent, QUrl startPage, BrowserContext& context);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createView();

    QUrl m_startPage;
    BrowserContext& m_context;
    QWidget* m_view = nullptr;
};

}  // namespace lanpo::qt::browser
