/*
 * Ties Qt controls to records. Each binding is a QObject child of its control: it shows the
 * record's value, and writes the control's value back through the record when the user leaves or
 * clicks it; a refused store redisplays the record and defers returning the focus. Edits pass
 * every key press through the value's AcceptKey first, and combo boxes become pure lists.
 * FieldBinder makes at most one binding of each type per control and detaches or refreshes the
 * ones it made all together.
 */
#include "editors/field_binding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "editors/qt_text.h"
#include "model/kt_record.h"
#include "model/kt_table.h"
#include "model/value_text.h"

namespace quillon {

QString HintOf(const KT_RECORD& record) {
  return ToQt(record.Value().GetDescription());
}

// Only values from 0 to 0x7fffffff fit an int: "3" gives 3, while "-2" or text that does not parse
// gives -1, an id no button from MakeRadioGroup carries.
int DisplayNumber(const KT_RECORD& record) {
  const std::optional<long long> number = ParseInteger(record.GetDisplayText());
  return number && *number >= 0 && *number <= 0x7fffffff ? int(*number) : -1;
}

namespace {

// Focus moves that do not leave the control inside its window (another window or a popup came to the
// front) are no reason to store.
bool LeavesControl(const QFocusEvent& event) {
  // Tabbing away, clicking another control or a programmatic focus change all store.
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

// The characters a key press types, backspace included; empty for keys that type nothing (arrows,
// Delete, Tab, Enter, shortcuts).
std::u32string TypedChars(const QKeyEvent& event) {
  // Backspace types no printable character, so it is passed on as the value's kBackspace code.
  if (event.key() == Qt::Key_Backspace) return std::u32string(1, KT_TYPE::kBackspace);
  std::u32string typed;
  for (const char32_t ch : event.text().toUcs4()) {
    if (ch >= 0x20 && ch != 0x7f) typed.push_back(ch);
  }
  // Ctrl or Meta combinations return empty, so shortcuts such as copy or paste reach the edit
  // unfiltered.
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) typed.clear();
  return typed;
}

// Typed characters would pick an entry by its first letters; only the keys that move through the list,
// open it or leave the control reach it.
// Some styles open the list over the whole screen and ignore the visible-item limit; a list popup
// honours it.
void UseListPopup(QComboBox* combo) {
  // The marker keeps later Show events from setting the style sheet again on a box that was
  // already switched.
  if (combo->property("quillonListPopup").toBool()) return;
  combo->setProperty("quillonListPopup", true);
  combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

class ListOnlyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A style sheet makes the box build its list at once; the hidden pages' boxes wait until shown.
    if (event->type() == QEvent::Show) UseListPopup(static_cast<QComboBox*>(watched));
    if (event->type() == QEvent::Wheel) return true;  // no accidental changes while scrolling the page
    if (event->type() != QEvent::KeyPress) return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_F4:
      case Qt::Key_Space:
        return false;
      default:
        // Every other key, letters included, is eaten before the box could search its items with
        // it.
        return true;
    }
  }
};

}  // namespace

void MakeListOnly(QComboBox* combo) {
  if (combo->property("quillonListOnly").toBool()) return;
  combo->setProperty("quillonListOnly", true);
  combo->installEventFilter(new ListOnlyFilter(combo));
  combo->setMaxVisibleItems(kMaxDropDownRows);
  // Boxes made while their window is on screen (a test's, a row added to a shown page) are few.
  if (combo->window()->isVisible()) UseListPopup(combo);
}

// ---- FieldBinding

FieldBinding::FieldBinding(QWidget* control) : QObject(control), control_(control) {}

void FieldBinding::Bind(KT_RECORD& record) {
  record_ = &record;
  if (control_) {
    // The hint shows as a tool tip and, while the pointer is over the field, in the status bar.
    control_->setToolTip(HintOf(record));
    control_->setStatusTip(HintOf(record));
  }
  Refresh();
}

void FieldBinding::ReturnFocus() {
  // The zero-delay timer waits until the focus change in progress has finished, which would
  // otherwise take the focus away again; the control is checked again since it may meanwhile be
  // hidden, disabled or gone.
  QTimer::singleShot(0, this, [this] {
    if (control_ && control_->isVisible() && control_->isEnabled()) control_->setFocus(Qt::OtherFocusReason);
  });
}

// ---- EditBinding

EditBinding::EditBinding(QLineEdit* edit, EditOptions options) : FieldBinding(edit), options_(options) {
  edit->installEventFilter(this);
}

QLineEdit* EditBinding::Edit() const {
  return static_cast<QLineEdit*>(control_.data());
}

void EditBinding::Refresh() {
  if (record_ && Edit()) Edit()->setText(ToQt(record_->GetDisplayText()));
}

bool EditBinding::Store() {
  // No record or no edit left means nothing to store, which counts as accepted.
  if (!record_ || !Edit()) return true;
  const bool accepted = record_->SetText(FromQt(Edit()->text()));
  // The edit is refilled either way: an accepted text shows as the record now displays it, and a
  // refused one gives way to the record's value.
  Refresh();
  if (!accepted) ReturnFocus();
  emit Stored(accepted);
  return accepted;
}

bool EditBinding::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* edit = Edit();
  if (watched != edit || !record_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const std::u32string typed = TypedChars(*static_cast<QKeyEvent*>(event));
      // Keys that type nothing, and any key in a read-only edit, reach the edit unfiltered.
      if (typed.empty() || edit->isReadOnly()) return false;
      QString current = edit->text();
      // Example: text "1234" with "23" selected becomes "14", the text the typed key will join.
      if (options_.typing == TypingText::WithoutSelection && edit->hasSelectedText()) {
        current.remove(edit->selectionStart(), edit->selectedText().size());
      }
      const KT_TYPE& value = record_->Value();
      // Each character is judged against the text built from the ones before it, always appended
      // at the end; one refusal swallows the whole key press, so the edit never receives part of
      // it.
      for (const char32_t ch : typed) {
        if (!value.AcceptKey(ch, FromQt(current))) return true;  // swallowed
        if (ch == KT_TYPE::kBackspace) {
          current.chop(1);
        } else {
          current += QString::fromUcs4(&ch, 1);
        }
      }
      return false;
    }
    case QEvent::FocusIn:
      if (options_.clearDashOnEntry && edit->text() == QStringLiteral("-")) edit->clear();
      return false;
    case QEvent::FocusOut:
      // Returning false still lets the edit handle the focus change itself.
      if (LeavesControl(*static_cast<QFocusEvent*>(event))) Store();
      return false;
    default:
      return false;
  }
}

// ---- ComboBinding

ComboBinding::ComboBinding(QComboBox* combo) : FieldBinding(combo) {
  MakeListOnly(combo);
  // activated fires only on the user's choice, not when Refresh sets the index, so showing a value
  // never stores it.
  connect(combo, &QComboBox::activated, this, [this] { Store(); });
}

void ComboBinding::Refresh() {
  auto* combo = static_cast<QComboBox*>(control_.data());
  if (!record_ || !combo) return;
  try {
    // A value that gives no integer leaves the box with no current item.
    combo->setCurrentIndex(int(record_->GetInt()));
  } catch (const std::exception&) {
    combo->setCurrentIndex(-1);
  }
}

bool ComboBinding::Store() {
  auto* combo = static_cast<QComboBox*>(control_.data());
  if (!record_ || !combo) return true;
  const bool accepted = record_->SetInt(combo->currentIndex());
  if (!accepted) Refresh();
  emit Stored(accepted);
  return accepted;
}

// ---- RadioBinding

RadioBinding::RadioBinding(QWidget* box, QButtonGroup* group) : FieldBinding(box), group_(group) {
  connect(group, &QButtonGroup::idClicked, this, [this] { Store(); });
}

void RadioBinding::Refresh() {
  if (!record_) return;
  // button(-1) finds no button, so a display text that is not a number clears the group too.
  QAbstractButton* button = group_->button(DisplayNumber(*record_));
  if (button) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = group_->checkedButton()) {
    // An exclusive group will not let its checked button be unchecked, so exclusiveness is lifted
    // just long enough to clear it.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

bool RadioBinding::Store() {
  if (!record_) return true;
  const bool accepted = record_->SetText(std::to_string(group_->checkedId()));
  if (!accepted) {
    Refresh();
    if (QAbstractButton* checked = group_->checkedButton()) {
      // The checked button itself takes the focus back; the timer is dropped if that button is
      // destroyed first.
      QTimer::singleShot(0, checked, [checked] { checked->setFocus(Qt::OtherFocusReason); });
    } else {
      ReturnFocus();
    }
  }
  emit Stored(accepted);
  return accepted;
}

// ---- CheckBinding

CheckBinding::CheckBinding(QCheckBox* box) : FieldBinding(box) {
  connect(box, &QCheckBox::clicked, this, [this] { Store(); });
}

void CheckBinding::Refresh() {
  auto* box = static_cast<QCheckBox*>(control_.data());
  if (record_ && box) box->setChecked(DisplayNumber(*record_) == 1);
}

bool CheckBinding::Store() {
  auto* box = static_cast<QCheckBox*>(control_.data());
  if (!record_ || !box) return true;
  const bool accepted = record_->SetText(box->isChecked() ? "1" : "0");
  if (!accepted) {
    Refresh();
    ReturnFocus();
  }
  emit Stored(accepted);
  return accepted;
}

// ---- FieldBinder

template <typename Binding, typename Control, typename... Extra>
Binding& FieldBinder::Obtain(Control* control, Extra... extra) {
  // Bindings are direct children of their control, so an earlier one of this type is found and
  // reused instead of a second filter or connection being added.
  if (auto* existing = control->template findChild<Binding*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
  auto* binding = new Binding(control, extra...);
  // Only new bindings are recorded; the guarded pointer turns null when the control deletes its
  // binding.
  bindings_.emplace_back(binding);
  return *binding;
}

EditBinding& FieldBinder::BindEdit(QLineEdit* edit, KT_RECORD& record, EditOptions options) {
  EditBinding& binding = Obtain<EditBinding>(edit, options);
  // A reused binding keeps the options it was made with until they are replaced here.
  binding.SetOptions(options);
  binding.Bind(record);
  return binding;
}

ComboBinding& FieldBinder::BindCombo(QComboBox* combo, KT_RECORD& record) {
  ComboBinding& binding = Obtain<ComboBinding>(combo);
  binding.Bind(record);
  return binding;
}

RadioBinding& FieldBinder::BindRadio(QWidget* box, QButtonGroup* group, KT_RECORD& record) {
  RadioBinding& binding = Obtain<RadioBinding>(box, group);
  binding.Bind(record);
  return binding;
}

CheckBinding& FieldBinder::BindCheck(QCheckBox* box, KT_RECORD& record) {
  CheckBinding& binding = Obtain<CheckBinding>(box);
  binding.Bind(record);
  return binding;
}

namespace {

KT_RECORD* FindOrDisable(QWidget* control, KT_TABLE& table, const std::string& key) {
  KT_RECORD* record = table.FindRecord(key);
  // A later call that finds the key enables the control again, so one table's missing record does
  // not disable it for good.
  control->setEnabled(record != nullptr);
  return record;
}

}  // namespace

EditBinding* FieldBinder::BindEdit(QLineEdit* edit, KT_TABLE& table, const std::string& key, EditOptions options) {
  KT_RECORD* record = FindOrDisable(edit, table, key);
  return record ? &BindEdit(edit, *record, options) : nullptr;
}

ComboBinding* FieldBinder::BindCombo(QComboBox* combo, KT_TABLE& table, const std::string& key) {
  KT_RECORD* record = FindOrDisable(combo, table, key);
  return record ? &BindCombo(combo, *record) : nullptr;
}

RadioBinding* FieldBinder::BindRadio(QWidget* box, QButtonGroup* group, KT_TABLE& table, const std::string& key) {
  KT_RECORD* record = FindOrDisable(box, table, key);
  return record ? &BindRadio(box, group, *record) : nullptr;
}

CheckBinding* FieldBinder::BindCheck(QCheckBox* box, KT_TABLE& table, const std::string& key) {
  KT_RECORD* record = FindOrDisable(box, table, key);
  return record ? &BindCheck(box, *record) : nullptr;
}

void FieldBinder::UnbindAll() {
  // Pointers to bindings deleted with their controls are dropped first; the rest forget their
  // records, so a later focus loss stores nothing.
  std::erase_if(bindings_, [](const QPointer<FieldBinding>& binding) { return binding.isNull(); });
  for (const auto& binding : bindings_) binding->Unbind();
}

void FieldBinder::RefreshAll() {
  for (const auto& binding : bindings_) {
    if (binding) binding->Refresh();
  }
}

}  // namespace quillon
