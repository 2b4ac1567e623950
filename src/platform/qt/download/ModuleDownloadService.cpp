/*
 * Defers making the real download component until the first start. Program tasks are Task wrappers
 * made without the component. The first start makes the component once, and each wrapper gets its
 * real task once. The other calls forward only when a real task exists. Without the component,
 * start posts a transfer failure through the UI poster.
 */
#include "platform/qt/download/ModuleDownloadService.h"

#include "platform/qt/modules/ProgramModule.h"

namespace lanpo::qt::download {

namespace {

std::unique_ptr<DownloadService> componentFromModule(UiPoster post) {
    return modules::makeFromModule<DownloadServiceEntry>(modules::kDownloadModule,
                                                         kDownloadServiceEntry, std::move(post));
}

}  // namespace

// The program's task: the component's own task once a transfer has started on it.
class ModuleDownloadService::Task final : public DownloadTask {
public:
    // Stays null until the first start that has a component, and is reused on later starts.
    DownloadTask* real = nullptr;
};

DownloadTask* ModuleDownloadService::realOf(DownloadTask* task) {
    // Every task passed in must have come from this service's create.
    return static_cast<Task*>(task)->real;
}

ModuleDownloadService::ModuleDownloadService(UiPoster post)
    : ModuleDownloadService(std::move(post), &componentFromModule) {}

ModuleDownloadService::ModuleDownloadService(UiPoster post, ComponentMaker makeComponent)
    : m_post(std::move(post)), m_makeComponent(std::move(makeComponent)) {}

// The component cancels its transfers (and joins their threads) before its module's code
// could go; the module stays loaded for the whole run.
ModuleDownloadService::~ModuleDownloadService() = default;

DownloadService* ModuleDownloadService::component() {
    if (!m_componentTried) {
        // A failed make (nullptr) is not retried, so every later start fails at once.
        m_componentTried = true;
        m_component = m_makeComponent(m_post);
    }
    return m_component.get();
}

DownloadTask* ModuleDownloadService::create() { return new Task; }

void ModuleDownloadService::start(DownloadTask* task, const DownloadParams& params) {
    auto* own = static_cast<Task*>(task);
    if (DownloadService* real = component()) {
        if (own->real == nullptr) own->real = real->create();
        return real->start(own->real, params);
    }
    // The callback is copied into the posted job, so the job does not rely on `params` still
    // existing when it runs. With no callback, nothing is reported.
    const DownloadEventCallback onEvent = params.onEvent;
    if (onEvent == nullptr) return;
    m_post([onEvent] {
        onEvent(kDownloadEventFailed, 0, static_cast<std::int64_t>(DownloadFailure::Transfer), 0,
                0);
    });
}

void ModuleDownloadService::cancel(DownloadTask* task) {
    // A real task exists only after component() returned non-null, so m_component is set here.
    if (DownloadTask* real = realOf(task)) m_component->cancel(real);
}

std::int64_t ModuleDownloadService::receivedBytes(DownloadTask* task) {
    DownloadTask* real = realOf(task);
    return real != nullptr ? m_component->receivedBytes(real) : 0;
}

std::int64_t ModuleDownloadService::currentSpeed(DownloadTask* task) {
    DownloadTask* real = realOf(task);
    return real != nullptr ? m_component->currentSpeed(real) : 0;
}

std::int64_t ModuleDownloadService::overallRate() {
    return m_component ? m_component->overallRate() : 0;
}

void ModuleDownloadService::destroy(DownloadTask* task) {
    // The real task is destroyed before the wrapper that points to it.
    if (DownloadTask* real = realOf(task)) m_component->destroy(real);
    delete static_cast<Task*>(task);
}

}  // namespace lanpo::qt::download
