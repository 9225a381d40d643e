/*
 * Puts play, pause and stop buttons in a row over a wave player that the widget owns. The widget
 * stays disabled until OpenFile succeeds. After that, the player's PlaybackChanged signal keeps
 * Play and Pause opposite to each other, while Stop follows only the widget's own enabled state.
 */
#include "editors/player_buttons.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "platform/media/wave_player.h"

namespace quillon {

namespace {

QToolButton* MakeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolTip(hint);
  button->setAutoRaise(false);
  button->setFixedSize(28, 24);
  return button;
}

}  // namespace

PlayerButtons::PlayerButtons(QWidget* parent) : QWidget(parent), player_(new WavePlayer(this)) {
  bt_Play = MakeButton(this, QStyle::SP_MediaPlay, QStringLiteral("Воспроизвести"));
  bt_Pause = MakeButton(this, QStyle::SP_MediaPause, QStringLiteral("Пауза"));
  bt_Stop = MakeButton(this, QStyle::SP_MediaStop, QStringLiteral("Остановить"));
  bt_Play->setObjectName(QStringLiteral("bt_Play"));
  bt_Pause->setObjectName(QStringLiteral("bt_Pause"));
  bt_Stop->setObjectName(QStringLiteral("bt_Stop"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(bt_Play);
  row->addWidget(bt_Pause);
  row->addWidget(bt_Stop);
  row->addStretch();
  // The buttons drive the player directly; the widget itself only reacts to the player's state.
  connect(bt_Play, &QToolButton::clicked, player_, &WavePlayer::Play);
  connect(bt_Pause, &QToolButton::clicked, player_, &WavePlayer::Pause);
  connect(bt_Stop, &QToolButton::clicked, player_, &WavePlayer::Stop);
  connect(player_, &WavePlayer::PlaybackChanged, this, &PlayerButtons::UpdateButtons);
  setEnabled(false);
}

bool PlayerButtons::OpenFile(const QString& path) {
  const bool opened = player_->Open(path);
  setEnabled(opened);
  // The buttons are set from the player's state at once, without waiting for its next
  // PlaybackChanged.
  UpdateButtons();
  return opened;
}

void PlayerButtons::CloseFile() {
  player_->Close();
  // Only the whole widget is disabled; Play and Pause keep their own states until the next file is
  // opened.
  setEnabled(false);
}

void PlayerButtons::UpdateButtons() {
  const bool playing = player_->IsPlaying();
  bt_Play->setEnabled(!playing);
  bt_Pause->setEnabled(playing);
}

}  // namespace quillon
