#pragma once
// The download component as the program holds it: the real one (libcurl, in the module
// lanpo-download) made at the first transfer, so that curl's libraries are loaded when the
// updater first downloads rather than before the splash. The program makes its task at
// start-up; until a transfer starts, that task is a placeholder the real one is made behind.
// Without the module every transfer fails at once, as one that could not connect.

#include <functional>
#include <memory>

#include "platform/DownloadService.h"
#include "platform/UiPoster.h"

namespace lanpo::qt::download {

// The module's entry: the component reporting through `post`.
using DownloadServiceEntry = DownloadService* (*)(UiPoster post);
inline constexpr char kDownloadServiceEntry[] = "lanpoDownloadService";

class ModuleDownloadService final : public DownloadService {
public:
    // Makes the real component: nullptr when it cannot be had.
    using ComponentMaker = std::function<std::unique_ptr<DownloadService>(UiPoster post)>;

    // The component from the module lanpo-download.
    explicit ModuleDownloadService(UiPoster post);
    ModuleDownloadService(UiPoster post, ComponentMaker makeComponent);
    ~ModuleDownloadService() override;

    DownloadTask* create() override;
    void start(DownloadTask* task, const DownloadParams& params) override;
    void cancel(DownloadTask* task) override;
    std::int64_t receivedBytes(DownloadTask* task) override;
    std::int64_t currentSpeed(DownloadTask* task) override;
    std::int64_t overallRate() override;
    void destroy(DownloadTask* task) override;

private:
    class Task;

    // The component's task behind the program's, or nullptr before its first transfer.
    static DownloadTask* realOf(DownloadTask* task);
    // The component, made once; nullptr when its module cannot be had.
    DownloadService* component();

    UiPoster m_post;
    ComponentMaker m_makeComponent;
    bool m_componentTried = false;
    std::unique_ptr<DownloadService> m_component;
};

}  // namespace lanpo::qt::download
