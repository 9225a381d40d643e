#pragma once
// TKT_EDITOR: the frame every editor page is built on. A header (picture and the description of the
// shown table), the page's own controls in the middle and an optional button row at the bottom.
// One page serves every table of its kind: LoadObject fills it from the table, LeavePage lets it
// store what it must before another table is shown.

#include <QFrame>
#include <any>

#include "model/editor_page.h"

class QLabel;
class QWidget;

namespace quillon {

class EditorContext;
class KT_TABLE;
class FieldBinder;

class TKT_EDITOR : public QFrame, public TableEditorPage {
  Q_OBJECT

 public:
  TKT_EDITOR(EditorContext& context, QWidget* parent = nullptr);
  ~TKT_EDITOR() override;

  // Remembers the table; pages fill their controls from it.
  void LoadObject(KT_TABLE& table) override;
  // Stores what must be stored before another table is shown.
  void LeavePage() override;

  // The table's ShowEditor: the page goes into the host (a QWidget*, into its layout when it has one),
  // comes to the front and shows; the table then loads itself into it.
  void ShowPage(const std::any& parentControl, const std::any& context) override;
  // The table's HideEditor, after LeavePage: the controls are cut loose from the table, the page hides.
  void HidePage() override;

  KT_TABLE* ShownObject() const { return shown_; }
  EditorContext& Context() const { return context_; }

  QLabel* Image1;
  QLabel* stCaption;

 protected:
  // Every page binds its controls through one binder, so that leaving the page cuts them all loose
  // from the table that is about to go away.
  FieldBinder& Binder() { return *binder_; }
  // Remembers the table; pages call it first in their LoadObject.
  void SetShownObject(KT_TABLE& table) { shown_ = &table; }
  // stCaption := the shown table's description.
  void RefreshCaption();
  void SetHeaderPicture(const QPixmap& picture);

  QWidget* pnl_top;
  QWidget* pnl_middle;
  QWidget* pnl_bottom;

 private:
  EditorContext& context_;
  FieldBinder* binder_;
  KT_TABLE* shown_ = nullptr;
};

}  // namespace quillon
