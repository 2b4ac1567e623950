#include "platform/qt/sound/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "platform/qt/sound/WavFile.h"

namespace lanpo::qt::sound {

// The sink and its samples, living on the sound thread.
class SoundOutput : public QObject {
public:
    // The sink goes before the buffer it reads from.
    ~SoundOutput() override { closeSink(); }

    void play(const QAudioDevice& device, const WavSound& wav) {
        closeSink();
        m_buffer.close();
        m_samples = wav.samples;
        m_buffer.setBuffer(&m_samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, wav.format, this);
        m_sink->start(&m_buffer);
    }

private:
    // Stopped before it is deleted: a sink deleted while it still plays delivers its last
    // queued feed after its stream has gone, which the sound library answers with abort().
    void closeSink() {
        if (m_sink == nullptr) return;
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }

    QAudioSink* m_sink = nullptr;
    QByteArray m_samples;
    QBuffer m_buffer{this};  // a child, so that it moves to the sound thread too
};

SoundPlayer::SoundPlayer() { m_thread.setObjectName(QStringLiteral("sound")); }

SoundPlayer::~SoundPlayer() {
    if (!m_thread.isRunning()) return;
    m_thread.quit();
    m_thread.wait();
}

void SoundPlayer::play(const Bytes& wavFile) {
    std::optional<WavSound> wav = parseWav(wavFile);
    if (!wav) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    if (m_output == nullptr) {
        m_output = new SoundOutput;
        m_output->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_output, &QObject::deleteLater);
        m_thread.start();
    }
    QMetaObject::invokeMethod(
        m_output,
        [output = m_output, device, sound = std::move(*wav)] { output->play(device, sound); },
        Qt::QueuedConnection);
}

}  // namespace lanpo::qt::sound

// The sound module's entry (see modules/ProgramModule).
extern "C" Q_DECL_EXPORT lanpo::qt::sound::Sound* lanpoSound() {
    return new lanpo::qt::sound::SoundPlayer;
}
