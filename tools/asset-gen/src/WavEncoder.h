#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

// A RIFF WAVE file of 16-bit signed PCM, one channel.
QByteArray encodeWavMono16(const QList<std::int16_t>& samples, int sampleRate);
