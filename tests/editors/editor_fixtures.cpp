/*
 * Writes a silent PCM WAV file (8 kHz, 16-bit, mono) of a given length, for tests that need a
 * voice file on disk.
 */
#include "editors/editor_fixtures.h"

#include <QFile>
#include <QtEndian>

namespace quillon::testing {

bool WriteWav(const QString& path, int milliseconds) {
  const quint32 rate = 8000;
  // Whole samples only, truncated: 200 ms gives 8000 * 200 / 1000 = 1600 samples, so 3200 data
  // bytes and a RIFF size of 36 + 3200 = 3236.
  const quint32 samples = rate * quint32(milliseconds) / 1000;
  const quint32 dataBytes = samples * 2;
  QByteArray wav;
  auto put32 = [&wav](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    wav.append(b, 4);
  };
  auto put16 = [&wav](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    wav.append(b, 2);
  };
  wav.append("RIFF");
  put32(36 + dataBytes);
  wav.append("WAVEfmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  wav.append("data");
  put32(dataBytes);
  wav.append(QByteArray(int(dataBytes), '\0'));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

}  // namespace quillon::testing
