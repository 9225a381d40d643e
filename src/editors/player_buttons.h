#pragma once
// The play, pause and stop buttons of a voice file, over one wave player. Enabled only while the
// player has a file open.

#include <QWidget>

class QToolButton;

namespace quillon {

class WavePlayer;

class PlayerButtons : public QWidget {
  Q_OBJECT

 public:
  explicit PlayerButtons(QWidget* parent = nullptr);

  WavePlayer& Player() const { return *player_; }
  // Opens the file and enables the buttons; false (buttons disabled) when the player refuses it.
  bool OpenFile(const QString& path);
  // Stops, closes and disables.
  void CloseFile();

  QToolButton* bt_Play;
  QToolButton* bt_Pause;
  QToolButton* bt_Stop;

 private:
  void UpdateButtons();

  WavePlayer* player_;
};

}  // namespace quillon
