#pragma once

#include <QString>
#include <functional>

#include "desktop/mpris/MediaLink.h"
#include "platform/qt/Pace.h"

class QUrl;
class QWebEnginePage;

namespace lanpo::desktop::mpris {

class PageEndpoint;

// The player page's playback, both ways. Two scripts go into every document the page loads
// (so reloads and navigation keep it): a hook in the page's own world, where alone the
// page's Media Session handlers and position state can be seen and its handlers called, and
// a relay in a world of the client's own, which holds the web channel, watches the page's
// media elements and acts on them where the page has no handler. The two talk through DOM
// events whose name is made up for each page, so the page gains no global and sees nothing.
//
// Only pages of the service's site (platform/qt/browser/ServiceSite) are the player: the
// scripts do nothing on any other, and reports that come while the page shows another site
// are dropped. At most one report per kReportIntervalMs is read; of those that come faster
// the latest is kept and read at the interval's end.
class MediaBridge : public MediaLink {
public:
    static constexpr qint64 kReportIntervalMs = 250;

    // Lives as long as `page`; `webHost` is the service's web host (it may carry a port).
    MediaBridge(QWebEnginePage* page, QString webHost);

    void setSnapshotHandler(std::function<void(const PageSnapshot&)> handler) override {
        m_onSnapshot = std::move(handler);
    }
    void send(const PageCommand& command) override;

private:
    bool onServiceSite() const;
    void sync();
    void received(const QString& json);
    void readLatestReport();
    void urlChanged(const QUrl& url);
    void deliver(const PageSnapshot& snapshot);

    QWebEnginePage* m_page;
    QString m_webHost;
    PageEndpoint* m_endpoint = nullptr;
    std::function<void(const PageSnapshot&)> m_onSnapshot;
    QString m_latestReport;
    qt::PaceTimer m_reports{kReportIntervalMs, [this] { readLatestReport(); }};
    // The document's title is the fallback's track title: a scrolling one asks for a report
    // no more often than reports are read.
    qt::PaceTimer m_titleSyncs{kReportIntervalMs, [this] { sync(); }};
};

}  // namespace lanpo::desktop::mpris
