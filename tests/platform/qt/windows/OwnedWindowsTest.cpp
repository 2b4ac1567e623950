// Dialogs belong to their owner on screen: they are dialogs of it for the window system
// (which keeps them above it), go out of sight with it and come back with it, the modal one
// active. A modal dialog left behind would leave its owner blocked with nothing to answer.

#include <QTimer>

#include "QtPlatformFixture.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::windows {
namespace {

class OwnedWindows : public QtPlatformFixture {
protected:
    SkinnedWindow& shown(WindowId id) { return *m_platform.window(id); }
};

TEST_F(OwnedWindows, AModalDialogFollowsItsOwnerOutOfSightAndBack) {
    bool hiddenWithOwner = false;
    bool backAboveOwner = false;
    bool isDialogOfOwner = false;
    CreatedHandler dialog([&] {
        QTimer::singleShot(0, [&] {
            SkinnedWindow& owner = shown(WindowId::About);
            SkinnedWindow& confirm = shown(WindowId::ExitConfirm);
            isDialogOfOwner =
                confirm.windowType() == Qt::Dialog && confirm.parentWidget() == &owner;

            m_platform.setVisible(WindowId::About, false);
            hiddenWithOwner = !confirm.isVisible() && !owner.isVisible();

            m_platform.setVisible(WindowId::About, true);
            backAboveOwner = confirm.isVisible() && owner.isVisible();
            m_platform.destroyWindow(WindowId::ExitConfirm);
        });
    });
    m_platform.setWindowEvents(WindowId::ExitConfirm, &dialog);
    m_platform.loadWindow(WindowId::About, std::nullopt, false);
    m_platform.loadWindow(WindowId::ExitConfirm, WindowId::About, true);

    EXPECT_TRUE(isDialogOfOwner);
    EXPECT_TRUE(hiddenWithOwner);
    EXPECT_TRUE(backAboveOwner);
    EXPECT_FALSE(m_platform.isLoaded(WindowId::ExitConfirm));
}

// A window the user closed while its owner was hidden does not come back with the owner,
// and showing the owner again by loading it (a raise request) also brings its dialogs.
TEST_F(OwnedWindows, OnlyTheDialogsHiddenWithTheOwnerComeBack) {
    m_platform.loadWindow(WindowId::About, std::nullopt, false);
    m_platform.loadWindow(WindowId::ExitConfirm, WindowId::About, false);
    m_platform.loadWindow(WindowId::UpdatePrompt, WindowId::About, false);
    m_platform.setVisible(WindowId::UpdatePrompt, false);

    m_platform.setVisible(WindowId::About, false);
    EXPECT_FALSE(shown(WindowId::ExitConfirm).isVisible());
    m_platform.loadWindow(WindowId::About, std::nullopt, false);

    EXPECT_TRUE(shown(WindowId::About).isVisible());
    EXPECT_TRUE(shown(WindowId::ExitConfirm).isVisible());
    EXPECT_FALSE(shown(WindowId::UpdatePrompt).isVisible());
}

}  // namespace
}  // namespace lanpo::qt::windows
