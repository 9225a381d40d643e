#pragma once
// Tfrm: the base of the dialogs that edit one value (the special-combination editor, for instance).
// The value types point at such a dialog as their edit form; LoadObject is where a dialog fills its
// controls from the value.

#include <QDialog>
#include <any>

#include "model/kt_type.h"

namespace quillon {

class Tfrm : public QDialog, public ValueForm {
  Q_OBJECT

 public:
  explicit Tfrm(QWidget* parent = nullptr);

  virtual void LoadObject(KT_TYPE& value);

  void HideForm() override;
  // parentControl, when set, holds the QWidget* to re-parent into; context is kept for the dialog.
  void ShowForm(KT_TYPE& value, const std::any& parentControl, const std::any& context) override;

  const std::any& Context() const { return context_; }

 private:
  std::any context_;
};

}  // namespace quillon
