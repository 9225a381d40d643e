#pragma once
// Ted_mailbox: one voice mailbox. A free mailbox (no owner number) offers only its creation; a mailbox
// in use shows its settings on four tabs, the greeting with its player, its deletion and the copy of the
// settings of another mailbox in use. Owner number and password are never copied.

#include <array>

#include "editors/radio_group.h"
#include "editors/tkt_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quillon {

class VoiceFileField;

class Ted_mailbox : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_mailbox(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;
  void LeavePage() override;

  // bt_CreateMailbox: asks for the owner's number, which also becomes the first password.
  void CreateMailbox();
  // bt_DeleteMailbox: after the question, the mailbox is free again; its other settings stay.
  void DeleteMailbox();
  // cb_Copy chose an entry: asks, then copies every setting but owner number and password.
  void CopyFrom(const QString& chosen);

  QLabel* lb_Copy;
  QComboBox* cb_Copy;
  QTabWidget* PageControl1;
  // "Основные"
  QLineEdit* me_01;
  QLineEdit* me_02;
  QLineEdit* me_03;
  QLineEdit* me_04;
  QLineEdit* me_05;
  QCheckBox* ch_06;
  RadioGroup rg_12;
  // "Приветствие"
  VoiceFileField* voice;  // me_10, btnLoadMsg, btnClearMsg, mp1
  RadioGroup rg_11;
  // "Оповещения"
  RadioGroup rg_20;
  QLineEdit* me_21;
  QLineEdit* me_22;
  QLineEdit* me_23;
  // "Переадресация"
  RadioGroup rg_30;
  QLineEdit* me_31;
  QLineEdit* me_32;

  QPushButton* bt_DeleteMailbox;
  QPushButton* bt_CreateMailbox;

 private:
  void BuildMainTab();
  void BuildGreetingTab();
  void BuildAnnounceTab();
  void BuildForwardTab();
  void FillCopyList(const KT_TABLE& mailbox);
  // LoadObject again and the tree node selected again, so that tree and page agree.
  void Reload();
};

}  // namespace quillon
