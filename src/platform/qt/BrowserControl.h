#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QWebEngineView;

namespace lanpo::qt {

// The embedded HTML browser. The browser engine takes a few hundred milliseconds to start,
// so the view is created once the event loop runs (during the splash), not while the
// window is being built: the splash must not wait for it.
class BrowserControl : public QWidget {
public:
    BrowserControl(QWidget* parent, QUrl startPage);

    QWebEngineView* view() const { return m_view; }
    // Called with every view once created, before it loads its page, so that the parts of the
    // program outside the window (the desktop's media controls) can reach the page.
    static void setViewCreatedHandler(std::function<void(QWebEngineView*)> handler);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createView();

    QUrl m_startPage;
    QWebEngineView* m_view = nullptr;
};

}  // namespace lanpo::qt
