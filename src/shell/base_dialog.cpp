/*
 * Base dialog that value types show as their edit form. ShowForm re-parents it into a given
 * widget, brings it forward, keeps the context and calls LoadObject; HideForm hides it and
 * detaches it from its parent.
 */
#include "shell/base_dialog.h"

namespace quillon {

Tfrm::Tfrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm"));
}

void Tfrm::LoadObject(KT_TYPE&) {}

void Tfrm::HideForm() {
  hide();
  setParent(nullptr);
}

void Tfrm::ShowForm(KT_TYPE& value, const std::any& parentControl, const std::any& context) {
  // Only a non-null QWidget* re-parents; an empty any or another type keeps the current parent.
  // windowFlags() is passed again because setParent resets the flags.
  if (const auto* parent = std::any_cast<QWidget*>(&parentControl); parent && *parent) {
    setParent(*parent, windowFlags());
  }
  raise();
  show();
  context_ = context;
  LoadObject(value);
}

}  // namespace quillon
