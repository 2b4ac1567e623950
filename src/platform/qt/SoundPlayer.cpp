#include "platform/qt/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "platform/qt/WavFile.h"

namespace lanpo::qt {

// The sink and its samples, living on the sound thread.
class SoundOutput : public QObject {
public:
    // The sink goes before the buffer it reads from.
    ~SoundOutput() override { delete m_sink; }

    void play(const QAudioDevice& device, const WavSound& wav) {
        stop();
        m_samples = wav.samples;
        m_buffer.setBuffer(&m_samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(device, wav.format, this);
        // Once everything is played the stream goes back to the sound server: an idle sink
        // keeps polling its stream, and one still open while the program's end tears the
        // audio engine down can trip the sound library's assertions.
        QObject::connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState) stop();
        });
        m_sink->start(&m_buffer);
    }

    // Closes the stream on this thread, before the thread or the audio engine ends.
    void stop() {
        if (m_sink != nullptr) {
            m_sink->disconnect(this);
            m_sink->stop();
            m_sink->deleteLater();
            m_sink = nullptr;
        }
        m_buffer.close();
    }

private:
    QAudioSink* m_sink = nullptr;
    QByteArray m_samples;
    QBuffer m_buffer{this};  // a child, so that it moves to the sound thread too
};

SoundPlayer::SoundPlayer() { m_thread.setObjectName(QStringLiteral("sound")); }

SoundPlayer::~SoundPlayer() {
    if (!m_thread.isRunning()) return;
    QMetaObject::invokeMethod(
        m_output, [output = m_output] { output->stop(); }, Qt::BlockingQueuedConnection);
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

}  // namespace lanpo::qt
