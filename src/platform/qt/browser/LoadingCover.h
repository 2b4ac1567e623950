#pragma once
// What the browser shows while the first answer of its page is slow: a quiet "正在加载…"
// in the colours of the client's own error page, instead of a blank white area. It appears
// only when nothing of the page has been laid out a second after the view was made, and it
// goes for good once something has (or the load has ended either way).

#include <QLabel>

class QWebEngineView;

namespace lanpo::qt {

class LoadingCover : public QLabel {
public:
    // Covers `view` (made a child of the view's parent, above it).
    explicit LoadingCover(QWebEngineView* view);

private:
    void dismiss();

    bool m_dismissed = false;
};

}  // namespace lanpo::qt
