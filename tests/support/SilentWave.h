#pragma once

#include <string>

// Writes a wave file of `milliseconds` of silence (8 kHz, 8-bit mono PCM), for
// tests that play a sound and only care how long it lasts.
void WriteSilentWave(const std::string& path, int milliseconds);
