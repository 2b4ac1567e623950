#include "platform/qt/images/PicturePrefetch.h"

#include <algorithm>
#include <ranges>

#include "platform/qt/images/ImageLoading.h"

namespace lanpo::qt::images {

namespace {

PicturePrefetch* g_current = nullptr;

void addPicture(std::vector<std::string>& paths, std::string_view path) {
    if (!path.empty() && std::ranges::find(paths, path) == paths.end()) paths.emplace_back(path);
}

}  // namespace

std::vector<std::string> picturesOf(const WindowDefinition& definition) {
    std::vector<std::string> paths;
    addPicture(paths, definition.icon);
    addPicture(paths, definition.backgroundPicture);
    // Controls are built from the last to the first (the first lies on top).
    for (auto it = definition.controls.rbegin(); it != definition.controls.rend(); ++it) {
        addPicture(paths, it->picture);
        addPicture(paths, it->hoverPicture);
    }
    return paths;
}

// The files decoded are those of the screens' picture scale (ImageLoading.h).
PicturePrefetch::PicturePrefetch(WindowDefinitions definitions,
                                 std::initializer_list<WindowId> windows) {
    for (const WindowId window : windows) {
        for (const std::string& path : picturesOf(definitions(window))) {
            m_pictures.push_back({pictureFile(path, pictureScale())});
        }
    }
    g_current = this;
    m_thread = std::thread([this] { decodeAll(); });
}

PicturePrefetch::~PicturePrefetch() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_thread.join();
    if (g_current == this) g_current = nullptr;
}

// From the last picture to the first: the main thread takes them from the first on, so
// each begins at its own end of the list.
void PicturePrefetch::decodeAll() {
    for (Picture& picture : m_pictures | std::views::reverse) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            if (picture.state != State::Waiting) continue;  // the main thread came first
            picture.state = State::Decoding;
        }
        std::vector<QImage> images = decodeResource(picture.path);
        {
            const std::lock_guard lock(m_mutex);
            picture.images = std::move(images);
            picture.state = State::Decoded;
        }
        m_decoded.notify_all();
    }
}

PicturePrefetch::Picture* PicturePrefetch::find(std::string_view path) {
    const auto it = std::ranges::find(m_pictures, path, &Picture::path);
    return it == m_pictures.end() ? nullptr : &*it;
}

std::optional<std::vector<QImage>> PicturePrefetch::take(std::string_view path) {
    std::unique_lock lock(m_mutex);
    Picture* picture = find(path);
    if (picture == nullptr || picture->state == State::Taken) return std::nullopt;
    if (picture->state == State::Waiting) {
        picture->state = State::Taken;
        lock.unlock();
        return decodeResource(picture->path);
    }
    m_decoded.wait(lock, [picture] { return picture->state == State::Decoded; });
    picture->state = State::Taken;
    return std::move(picture->images);
}

std::optional<std::vector<QImage>> takePrefetched(std::string_view path) {
    return g_current != nullptr ? g_current->take(path) : std::nullopt;
}

}  // namespace lanpo::qt::images
