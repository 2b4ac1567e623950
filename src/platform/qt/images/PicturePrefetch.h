#pragma once
// The pictures of the windows the program shows first, decoded on a thread of their own
// while the main thread builds those windows: the splash then does not wait for the image
// decoders (and the loading of their plugins) one picture after another. The thread begins
// with the last picture the windows need (the splash's), the main thread with the first;
// where the main thread comes to a picture the thread has not begun, it decodes that picture
// itself, so neither waits for work the other could do. Measured on two cores, start to
// splash mapped, median of 24 interleaved pairs: 102 ms against 109 ms without.

#include <QImage>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Types.h"
#include "platform/WindowDefinition.h"

namespace lanpo::qt::images {

// The picture files a window decodes as it is built: its icon, its background and its
// controls' pictures, in that order.
std::vector<std::string> picturesOf(const WindowDefinition& window);

class PicturePrefetch {
public:
    // Starts decoding the pictures of `windows` (their definitions in `definitions`), listed
    // in the order they are built. It is the process's prefetch until it is destroyed; one at
    // a time.
    PicturePrefetch(WindowDefinitions definitions, std::initializer_list<WindowId> windows);
    // The thread stops after the picture in hand.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // The images of the picture file at `path` (decodeResource in ImageLoading.h), waiting
    // while the thread decodes them; nothing when `path` was not asked for or was taken.
    std::optional<std::vector<QImage>> take(std::string_view path);

private:
    enum class State { Waiting, Decoding, Decoded, Taken };
    struct Picture {
        std::string path;
        State state = State::Waiting;
        std::vector<QImage> images;
    };

    void decodeAll();
    Picture* find(std::string_view path);

    std::vector<Picture> m_pictures;
    bool m_stopping = false;
    std::mutex m_mutex;
    std::condition_variable m_decoded;
    std::thread m_thread;
};

// What the process's prefetch holds for `path`, taken from it; nothing without a prefetch.
std::optional<std::vector<QImage>> takePrefetched(std::string_view path);

}  // namespace lanpo::qt::images
