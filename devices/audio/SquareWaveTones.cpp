/*
 * Plays tones as a square wave on the default audio output through Qt Multimedia. Play feeds a
 * SquareWave sample source into a QAudioSink and keeps it playing for as long as the caller's wait
 * function runs. Rests, a missing Qt application, an unusable device or a frequency above half the
 * sample rate fall back to the same wait without sound. The exported factory function builds the
 * player.
 */
#include "devices/audio/AudioToneModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

namespace {

// An endless square wave of 16-bit mono samples.
class SquareWave : public QIODevice {
public:
    // Samples per half period; for example, 48000 / (2 × 440) ≈ 54.5 samples.
    SquareWave(double frequency, int sampleRate)
        : halfPeriod(sampleRate / (2.0 * frequency))
    { }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // A trailing odd byte in maxSize is left unfilled and not counted.
        const qint64 samples = maxSize / 2;
        for (qint64 k = 0; k < samples; ++k) {
            const int16_t value = static_cast<int64_t>(position / halfPeriod) % 2 == 0 ? 8000 : -8000;
            std::memcpy(data + 2 * k, &value, 2);
            position += 1.0;
        }
        return samples * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // Always reports data ready, so the sink never sees the stream run dry.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

private:
    double halfPeriod;
    double position = 0;
};

class AudioToneOutput : public ToneOutput {
public:
    explicit AudioToneOutput(AudioToneWait waitMs)
        : wait(waitMs)
    { }

    void Play(double frequency, int64_t ms, Delays::Pump pump, const bool* stop) override
    {
        if (frequency <= 0 || !QCoreApplication::instance()) {
            wait(ms, pump, stop);
            return;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format) || frequency > format.sampleRate() / 2.0) {
            wait(ms, pump, stop);
            return;
        }
        SquareWave wave(frequency, format.sampleRate());
        wave.open(QIODevice::ReadOnly);
        // The sink is declared after the wave, so it is destroyed first and never reads a
        // destroyed source.
        QAudioSink sink(device, format);
        // The sink pulls its samples while the wait processes the events,
        // whatever the pump argument: every wait keeps the windows live.
        sink.start(&wave);
        wait(ms, pump, stop);
        sink.stop();
    }

private:
    AudioToneWait wait;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ToneOutput* QvMakeAudioToneOutput(AudioToneWait wait)
{
    // The output is created with new and not kept here; the caller holds it.
    return new AudioToneOutput(wait);
}
