#include "platform/qt/download/ModuleDownloadService.h"

#include "platform/qt/modules/ProgramModule.h"

namespace lanpo::qt::download {

namespace {

// A task of a component that could not be loaded: its transfers fail as they start.
class MissingTask final : public DownloadTask {};

}  // namespace

ModuleDownloadService::ModuleDownloadService(UiPoster post) : m_post(std::move(post)) {}

// The component cancels its transfers (and joins their threads) before its module's code
// could go; the module stays loaded for the whole run.
ModuleDownloadService::~ModuleDownloadService() = default;

DownloadService* ModuleDownloadService::component() {
    if (!m_componentTried) {
        m_componentTried = true;
        if (auto entry = reinterpret_cast<DownloadServiceEntry>(
                modules::moduleEntry(modules::kDownloadModule, kDownloadServiceEntry))) {
            m_component.reset(entry(m_post));
        }
    }
    return m_component.get();
}

DownloadTask* ModuleDownloadService::create() {
    if (DownloadService* real = component()) return real->create();
    return new MissingTask;
}

void ModuleDownloadService::start(DownloadTask* task, const DownloadParams& params) {
    if (m_component) return m_component->start(task, params);
    const DownloadEventCallback onEvent = params.onEvent;
    if (onEvent == nullptr) return;
    m_post([onEvent] {
        onEvent(kDownloadEventFailed, 0, static_cast<std::int64_t>(DownloadFailure::Transfer), 0,
                0);
    });
}

void ModuleDownloadService::cancel(DownloadTask* task) {
    if (m_component) m_component->cancel(task);
}

std::int64_t ModuleDownloadService::receivedBytes(DownloadTask* task) {
    return m_component ? m_component->receivedBytes(task) : 0;
}

std::int64_t ModuleDownloadService::currentSpeed(DownloadTask* task) {
    return m_component ? m_component->currentSpeed(task) : 0;
}

std::int64_t ModuleDownloadService::overallRate() {
    return m_component ? m_component->overallRate() : 0;
}

void ModuleDownloadService::destroy(DownloadTask* task) {
    if (m_component) return m_component->destroy(task);
    delete task;
}

}  // namespace lanpo::qt::download
