#pragma once
// Plays one voice file. Opening waits until the media is loaded or refused, so that a caller can tell
// the user at once why a file cannot be played; playing itself runs in the background.

#include <QObject>
#include <QString>

class QMediaPlayer;
class QAudioOutput;

namespace quillon {

class WavePlayer : public QObject {
  Q_OBJECT

 public:
  explicit WavePlayer(QObject* parent = nullptr);
  ~WavePlayer() override;

  // Loads the file; false when the backend refuses it (ErrorNumber and ErrorText say why) or does not
  // answer within timeoutMs. A previously open file is closed first.
  bool Open(const QString& path, int timeoutMs = 5000);
  void Close();
  bool IsOpen() const { return open_; }

  void Play();
  void Pause();
  // Stops and rewinds to the start.
  void Stop();

  bool IsPlaying() const;
  int ErrorNumber() const { return errorNumber_; }
  // Why the last Open failed, in Russian, starting in lower case ("файл не найден или не читается").
  QString ErrorText() const { return errorText_; }

 signals:
  // Playing, paused, stopped or reached the end.
  void PlaybackChanged();

 private:
  QMediaPlayer& Backend();

  QMediaPlayer* player_ = nullptr;  // made by the first Open
  QAudioOutput* output_ = nullptr;
  bool open_ = false;
  int errorNumber_ = 0;
  QString errorText_;
};

}  // namespace quillon
