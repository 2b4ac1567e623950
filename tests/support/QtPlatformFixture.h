#pragma once
// The real Qt platform with its windows on the offscreen platform, for tests that drive it
// through its operations. A loop that fails to return fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <functional>

#include "platform/DownloadService.h"
#include "platform/WindowEvents.h"
#include "platform/qt/QtPlatform.h"
#include "ui/BrowserTexts.h"
#include "ui/Definitions.h"

namespace lanpo::qt {

class CreatedHandler : public WindowEvents {
public:
    explicit CreatedHandler(std::function<void()> created) : m_created(std::move(created)) {}
    void onCreated() override { m_created(); }

private:
    std::function<void()> m_created;
};

class QtPlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        installPlatform(&m_platform);
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the event loops did not return";
            m_platform.shutdown();
            std::abort();
        });
        m_watchdog.start(20000);
    }

    void TearDown() override {
        m_watchdog.stop();
        m_platform.shutdown();
        installPlatform(nullptr);
    }

    QtPlatform m_platform{nullptr,
                          {.definitions = ui::definition,
                           .webHost = QStringLiteral("127.0.0.1:9"),
                           .browserTexts = ui::browserTexts()}};
    QTimer m_watchdog;
};

}  // namespace lanpo::qt
