#include "platform/media/wave_player.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace quillon {

namespace {

// The backend's own error strings are English and speak of streams and plug-ins (and it calls a file
// it cannot make sense of a missing resource); the user is told in the program's words what is wrong.
QString ReasonOf(const QString& path, bool timedOut) {
  const QFileInfo file(path);
  if (!file.exists()) return QStringLiteral("файл не найден");
  if (!file.isReadable()) return QStringLiteral("нет прав на чтение файла");
  if (timedOut) return QStringLiteral("файл не открылся за отведённое время");
  return QStringLiteral("это не звуковой файл или его формат не поддерживается");
}

}  // namespace

WavePlayer::WavePlayer(QObject* parent) : QObject(parent) {}

WavePlayer::~WavePlayer() = default;

// The media backend starts its audio pipeline with the first player: the program makes one only when a
// file is opened, so that the editor pages (each with its voice-file fields) come up without it.
QMediaPlayer& WavePlayer::Backend() {
  if (player_) return *player_;
  player_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  player_->setAudioOutput(output_);
  connect(player_, &QMediaPlayer::playbackStateChanged, this, &WavePlayer::PlaybackChanged);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    // At the end the player stays on the last position; rewind so that Play starts over.
    if (status == QMediaPlayer::EndOfMedia) player_->setPosition(0);
  });
  return *player_;
}

bool WavePlayer::Open(const QString& path, int timeoutMs) {
  Close();
  errorNumber_ = 0;
  errorText_.clear();
  Backend();

  QEventLoop loop;
  bool failed = false;
  auto settled = [this, &failed] {
    switch (player_->mediaStatus()) {
      case QMediaPlayer::LoadedMedia:
      case QMediaPlayer::BufferedMedia:
      case QMediaPlayer::BufferingMedia:
        return true;
      case QMediaPlayer::InvalidMedia:
        failed = true;
        return true;
      default:
        return failed || player_->error() != QMediaPlayer::NoError;
    }
  };
  const auto statusConnection = connect(player_, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
    if (settled()) loop.quit();
  });
  const auto errorConnection = connect(player_, &QMediaPlayer::errorOccurred, &loop, [&] {
    failed = true;
    loop.quit();
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

  player_->setSource(QUrl::fromLocalFile(path));
  bool timedOut = false;
  if (!settled()) {
    deadline.start(timeoutMs);
    loop.exec();
    timedOut = !settled();
  }
  disconnect(statusConnection);
  disconnect(errorConnection);

  if (player_->error() != QMediaPlayer::NoError || failed || timedOut) {
    errorNumber_ = player_->error() != QMediaPlayer::NoError ? int(player_->error()) : int(QMediaPlayer::FormatError);
    errorText_ = ReasonOf(path, timedOut && player_->error() == QMediaPlayer::NoError);
    player_->setSource(QUrl());
    return false;
  }
  open_ = true;
  return true;
}

void WavePlayer::Close() {
  if (player_) {
    if (player_->playbackState() != QMediaPlayer::StoppedState) player_->stop();
    if (!player_->source().isEmpty()) player_->setSource(QUrl());
  }
  open_ = false;
}

void WavePlayer::Play() {
  if (open_) player_->play();
}

void WavePlayer::Pause() {
  if (open_) player_->pause();
}

void WavePlayer::Stop() {
  if (!open_) return;
  player_->stop();
  player_->setPosition(0);
}

bool WavePlayer::IsPlaying() const {
  return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

}  // namespace quillon
