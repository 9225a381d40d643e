#pragma once
// Ted_base: the page of a list of tables (the root, the timetables, the menus, the mailboxes): the
// visible sub-tables by their captions; a double click selects one in the tree.

#include <QPixmap>

#include "editors/tkt_editor.h"

class QListWidget;

namespace quillon {

class Ted_base : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_base(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;
  // The double click: selects the chosen sub-table in the tree.
  void OpenSelected();

  QListWidget* lb;

 private:
  QPixmap img1_, img3_, img5_, img6_;  // root, timetables, menus, mailboxes
};

// Ted_empty: the bare frame, for tables without a page of their own.
class Ted_empty : public TKT_EDITOR {
  Q_OBJECT

 public:
  using TKT_EDITOR::TKT_EDITOR;
};

}  // namespace quillon
