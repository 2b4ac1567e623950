#pragma once

namespace lanpo::qt::browser {

// The dialogs (alert, confirm, prompt) a page shows without the user acting on it in
// between. The first few of a streak are shown; a page that goes on gets no more until the
// user or the client loads it again, which is what browsers' "prevent this page from
// creating additional dialogs" comes to, without asking.
class DialogStreak {
public:
    static constexpr int kShownInARow = 3;

    // Counts a dialog the page asks for; false when it is not to be shown.
    bool admit();
    // A press in the page ends the streak (a page that is silenced stays so).
    void userActed();
    // A load the user or the client asked for: the page starts afresh.
    void pageLoaded();

private:
    int m_inARow = 0;
    bool m_silenced = false;
};

}  // namespace lanpo::qt::browser
