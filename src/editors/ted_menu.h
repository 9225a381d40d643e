#pragma once
// Ted_menu: one voice menu. Its description and greeting, the action for every event a caller can
// cause (with its digits, or the menu to go to), the three timers, the menus to fall back to on
// errors, and the copy of all settings from another menu.

#include <array>

#include "editors/tkt_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quillon {

class KT_RECORD;
class VoiceFileField;

class Ted_menu : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_menu(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;
  void LeavePage() override;

  // One event's row: the action, its digits or, for a go-to-menu action, the menu; the button that
  // opens the special-combination editor of the digits.
  struct ActionRow {
    QWidget* panel = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_Action = nullptr;
    QLineEdit* ed_Digits = nullptr;
    QComboBox* cb_Menu = nullptr;
    QPushButton* bt_Special = nullptr;
    KT_RECORD* record = nullptr;
    bool wired = false;  // the row's bindings are connected to the page (once)
  };
  static constexpr int kRowCount = 14;
  // Row i belongs to the record with this key: time-out, digits 1..9 and 0, star, pound, fax.
  static const char* RowKey(int row);

  void RefreshRow(ActionRow& row);
  // What choosing an entry of cb_Copy does: asks, copies every record of that menu, reloads.
  void CopyFrom(int menuIndex);

  QLabel* lb_Copy;
  QComboBox* cb_Copy;
  QTabWidget* PageControl2;
  QLabel* lb_00;
  QLineEdit* me_00;
  QGroupBox* GroupBox8;
  VoiceFileField* voice;  // Label38, me_Message, btnLoadMsg, btnClearMsg, mp1
  QGroupBox* GroupBox3;
  std::array<ActionRow, kRowCount> rows;
  std::array<QLineEdit*, 3> timers{};      // me_31, me_32, me_33
  std::array<QComboBox*, 8> errorMenus{};  // cb_41 .. cb_48

 private:
  void BuildMainTab();
  void BuildActionsTab();
  void BuildTimersTab();
  void BuildErrorsTab();
  void SetUpRow(ActionRow& row, KT_RECORD& record);
  void ActionChosen(ActionRow& row, bool accepted);
  void MenuChosen(ActionRow& row, int index);
  void OpenSpecial(ActionRow& row);
  // The captions of all menus, in order (the visible children of the menu list).
  QStringList MenuCaptions() const;
  KT_TABLE* MenuList() const;
};

}  // namespace quillon
