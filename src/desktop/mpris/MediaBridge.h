#pragma once

#include <QString>
#include <functional>

#include "desktop/mpris/MediaLink.h"

class QWebEnginePage;

namespace lanpo::desktop::mpris {

class PageEndpoint;

// The player page's playback, both ways. Two scripts go into every document the page loads
// (so reloads and navigation keep it): a hook in the page's own world, where alone the
// page's Media Session handlers and position state can be seen and its handlers called, and
// a relay in a world of the client's own, which holds the web channel, watches the page's
// media elements and acts on them where the page has no handler. The two talk through DOM
// events whose name is made up for each page, so the page gains no global and sees nothing.
class MediaBridge : public MediaLink {
public:
    // Lives as long as `page`.
    explicit MediaBridge(QWebEnginePage* page);

    void setSnapshotHandler(std::function<void(const PageSnapshot&)> handler) override {
        m_onSnapshot = std::move(handler);
    }
    void send(const PageCommand& command) override;

private:
    void received(const QString& json);
    void deliver(const PageSnapshot& snapshot);

    PageEndpoint* m_endpoint = nullptr;
    std::function<void(const PageSnapshot&)> m_onSnapshot;
};

}  // namespace lanpo::desktop::mpris
