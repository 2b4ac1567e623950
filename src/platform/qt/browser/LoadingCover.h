#pragma once
// What the browser shows while the first answer of its page is slow: a quiet loading note
// in the colours of the client's own error page, instead of a blank white area. It appears
// only when nothing of the page has been laid out a second after the view was made, and it
// goes for good once something has (or the load has ended either way).

#include <QLabel>
#include <string_view>

class QWebEngineView;

namespace lanpo::qt::browser {

class LoadingCover : public QLabel {
public:
    // Covers `view` (made a child of the view's parent, above it) with `text`.
    LoadingCover(QWebEngineView* view, std::string_view text);

private:
    void dismiss();

    bool m_dismissed = false;
};

}  // namespace lanpo::qt::browser
