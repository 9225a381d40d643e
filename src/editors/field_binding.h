#pragma once
// The binding between a control and a record, written once for every page. A bound control shows the
// record's value, filters what is typed through the value, and stores itself through the record (so
// that the table is marked modified) when the user leaves it; a refused value sends the focus back.

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace quillon {

class KT_RECORD;
class KT_TABLE;

// What the value's typing rule is asked with.
enum class TypingText {
  Whole,             // the edit's whole text
  WithoutSelection,  // the text as it will be once the key replaced the selection
};

struct EditOptions {
  TypingText typing = TypingText::Whole;
  bool clearDashOnEntry = false;  // entering an edit that shows "-" empties it
};

// The common part: the record a control is bound to (its tag) and the notification after a store.
class FieldBinding : public QObject {
  Q_OBJECT

 public:
  explicit FieldBinding(QWidget* control);

  KT_RECORD* Record() const { return record_; }
  // Makes the record the control's tag, its value's description the hint, and shows the value.
  void Bind(KT_RECORD& record);
  // Forget the record: the control then stores nothing (its table may be about to go away).
  void Unbind() { record_ = nullptr; }
  // Shows the record's value in the control again.
  virtual void Refresh() = 0;

 signals:
  // After every store, accepted or not.
  void Stored(bool accepted);

 protected:
  // Puts the focus back into the control once the focus change in progress has finished.
  void ReturnFocus();

  QPointer<QWidget> control_;
  KT_RECORD* record_ = nullptr;
};

// A single-line edit: keys filtered by the value's AcceptKey, stored with SetText on leaving.
class EditBinding : public FieldBinding {
  Q_OBJECT

 public:
  EditBinding(QLineEdit* edit, EditOptions options);
  void SetOptions(EditOptions options) { options_ = options; }
  void Refresh() override;
  // What leaving the edit does; the result of the record's SetText.
  bool Store();
  QLineEdit* Edit() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EditOptions options_;
};

// A drop-down list: no typing, the item index stored with SetInt, a refused index replaced by GetInt.
class ComboBinding : public FieldBinding {
  Q_OBJECT

 public:
  explicit ComboBinding(QComboBox* combo);
  void Refresh() override;
  bool Store();
};

// A group of exclusive buttons whose ids are the item indexes: stored as the decimal index.
class RadioBinding : public FieldBinding {
  Q_OBJECT

 public:
  RadioBinding(QWidget* box, QButtonGroup* group);
  void Refresh() override;
  bool Store();

 private:
  QButtonGroup* group_;
};

// A check box: stored as "1" (checked) or "0".
class CheckBinding : public FieldBinding {
  Q_OBJECT

 public:
  explicit CheckBinding(QCheckBox* box);
  void Refresh() override;
  bool Store();
};

// Keeps the bindings of one page, makes each control's binding once and cuts them all loose when the
// page is left. The bindings belong to their controls and go away with them.
class FieldBinder {
 public:
  // Binds the control to the record; a repeated call rebinds the same binding object.
  EditBinding& BindEdit(QLineEdit* edit, KT_RECORD& record, EditOptions options = {});
  ComboBinding& BindCombo(QComboBox* combo, KT_RECORD& record);
  RadioBinding& BindRadio(QWidget* box, QButtonGroup* group, KT_RECORD& record);
  CheckBinding& BindCheck(QCheckBox* box, KT_RECORD& record);

  // By the record's list key in the table; a key the table lacks disables the control and gives nothing.
  EditBinding* BindEdit(QLineEdit* edit, KT_TABLE& table, const std::string& key, EditOptions options = {});
  ComboBinding* BindCombo(QComboBox* combo, KT_TABLE& table, const std::string& key);
  RadioBinding* BindRadio(QWidget* box, QButtonGroup* group, KT_TABLE& table, const std::string& key);
  CheckBinding* BindCheck(QCheckBox* box, KT_TABLE& table, const std::string& key);

  void UnbindAll();
  // Shows every bound record's value again (after a page changed several values at once).
  void RefreshAll();

 private:
  template <typename Binding, typename Control, typename... Extra>
  Binding& Obtain(Control* control, Extra... extra);

  std::vector<QPointer<FieldBinding>> bindings_;
};

// The most rows a drop-down list shows at once; longer lists scroll.
inline constexpr int kMaxDropDownRows = 20;

// Makes a combo box a pure list: typed characters do not pick entries and the wheel does nothing;
// the arrows, Page Up/Down, Home, End, Alt+Down, F4 and Space move through the list or open it, and
// Enter, Escape and Tab work as everywhere. The open list shows at most kMaxDropDownRows rows.
void MakeListOnly(QComboBox* combo);

// The record's value's description: the hint of every bound control.
QString HintOf(const KT_RECORD& record);
// The display text as a number (radio groups, check boxes); -1 when it is none.
int DisplayNumber(const KT_RECORD& record);

}  // namespace quillon
