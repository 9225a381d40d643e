#pragma once
// Ted_exttable: one label and one edit per record (the groups of permitted extension numbers). The
// controls are made again on every load, since the number of groups follows the configuration.

#include "editors/tkt_editor.h"

class QScrollArea;

namespace quillon {

class Ted_exttable : public TKT_EDITOR {
  Q_OBJECT

 public:
  explicit Ted_exttable(EditorContext& context, QWidget* parent = nullptr);

  void LoadObject(KT_TABLE& table) override;

  QScrollArea* gb1;

 private:
  QWidget* rows_ = nullptr;
};

}  // namespace quillon
