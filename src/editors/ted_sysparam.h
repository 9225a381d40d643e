#pragma once
// Ted_sysparam: the device-wide settings on four tabs: the set-up password and the code that enters
// set-up mode, the timetable mode, the line interface, and the command codes dialled towards the PBX.
// Every control is bound to its record by key and the labels take their captions from the records.

#include <array>

#include "editors/radio_group.h"
#include "editors/tkt_editor.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTabWidget;

namespace quillon {

class Ted_sysparam : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_sysparam(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;

  // One command code: its caption, its edit and the "*#" button of its combinations.
  struct CodeRow {
    const char* key;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QToolButton* button = nullptr;
  };
  // The special-combination editor of the code whose row the button belongs to.
  void OpenSpecial(QLineEdit* edit);

  QTabWidget* pc_sysparam;
  // "Доступ"
  QLabel* lb_password1;
  QLineEdit* ed_password1;
  QLabel* lb_password2;
  QLineEdit* ed_password2;
  QLabel* lb_password3;
  QLineEdit* ed_password3;
  QLineEdit* ed_05;
  QToolButton* bt_05;
  // "Режим работы"
  RadioGroup rg_SeparateTimetables;
  // "Интерфейс"
  RadioGroup rg_10;
  RadioGroup rg_15;
  RadioGroup rg_16;
  std::array<QLabel*, 4> lb_11_14{};
  std::array<QLineEdit*, 4> ed_11_14{};
  QGroupBox* GroupBox6;
  QLabel* lb_21;
  QLineEdit* ed_21;
  QLabel* lb_22;
  QLineEdit* ed_22;
  // "Коды связи с УАТС": ed_30 .. ed_35, ed_38 .. ed_44
  std::array<CodeRow, 13> codes;

 private:
  void BuildAccessTab();
  void BuildModeTab();
  void BuildInterfaceTab();
  void BuildCodesTab();
  QToolButton* MakeSpecialButton(QWidget* parent, const QString& name, QLineEdit* edit);
};

}  // namespace quillon
