/*
 * Builds a page with one captioned edit per record. Each LoadObject drops the old bindings and
 * rows widget, then places a label and a bound edit for every record by absolute geometry inside a
 * scroll area, which stays hidden while it is rebuilt.
 */
#include "editors/ted_exttable.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editors/field_binding.h"
#include "editors/qt_text.h"
#include "model/kt_table.h"

namespace quillon {

Ted_exttable::Ted_exttable(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_exttable"));
  gb1 = new QScrollArea(pnl_middle);
  gb1->setObjectName(QStringLiteral("gb1"));
  gb1->setWidgetResizable(false);
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(gb1);
}

void Ted_exttable::LoadObject(KT_TABLE& table) {
  gb1->hide();
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  Binder().UnbindAll();
  // takeWidget hands the old rows widget back to the caller, so it is deleted here. UnbindAll runs
  // before this, so the bindings are dropped before their edits go.
  delete gb1->takeWidget();
  rows_ = new QWidget;
  const EditOptions options{TypingText::WithoutSelection, true};
  int pitch = 24;
  int bottom = 0;
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_RECORD& record = *table.RecordAt(i);
    auto* label = new QLabel(ToQt(record.Description()), rows_);
    auto* edit = new QLineEdit(rows_);
    edit->setObjectName(QStringLiteral("me_%1").arg(i));
    // The pitch only grows. With edits of height 28 it becomes 30, so the rows start at 10, 40, 70
    // and so on.
    pitch = std::max(pitch, edit->sizeHint().height() + 2);
    const int top = 10 + pitch * i;
    label->setGeometry(16, top, 140, edit->sizeHint().height());
    label->setToolTip(label->text());
    edit->setGeometry(160, top, 280, edit->sizeHint().height());
    Binder().BindEdit(edit, record, options);
    bottom = top + edit->sizeHint().height();
  }
  rows_->resize(450, bottom + 10);
  gb1->setWidget(rows_);
  gb1->show();
}

}  // namespace quillon
