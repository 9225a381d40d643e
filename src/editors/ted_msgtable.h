#pragma once
// Ted_msgtable: the six service messages the device plays in fixed situations. A grid lists them with
// their files; the selected message shows its description and the device's built-in text (used while no
// file is chosen), and its file can be browsed (a file of the same name is replaced), cleared and played.

#include "editors/tkt_editor.h"

class QGroupBox;
class QPlainTextEdit;
class QTableWidget;

namespace quillon {

class KT_RECORD;
class VoiceFileField;

class Ted_msgtable : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_msgtable(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;
  void LeavePage() override;

  // Selects a message (1 to 6, the grid's rows below the header) and shows it.
  void SelectMessage(int message);
  int SelectedMessage() const { return selected_; }
  KT_RECORD* CurrentRecord() const { return current_; }

  static constexpr int kMessages = 6;

  QGroupBox* GroupBox1;
  QTableWidget* sg_Messages;  // the header row is the table's horizontal header
  QPlainTextEdit* mem_Desc;
  VoiceFileField* voice;  // Label1, me, btOpen, bt_Remove, mp1

 private:
  void RefreshFileColumn(int message);

  KT_RECORD* current_ = nullptr;
  int selected_ = 0;
};

}  // namespace quillon
