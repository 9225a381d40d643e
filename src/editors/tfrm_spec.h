#pragma once
// Tfrm_spec: edits a dial string with special combinations. The string is shown as a text line and as
// a grid of tokens (digit runs and combinations); combinations of the code's set are added at the end,
// inserted at the caret or at a token, and deleted by token or by character. OK writes the text into
// the edit the page opened the dialog from; the page stores it from there.

#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

#include "model/kt_spec.h"
#include "model/kt_type.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quillon {

class EditorContext;
class KT_CODE;
class NumberEntry;

class Tfrm_spec : public QDialog, public ValueForm {
  Q_OBJECT

 public:
  Tfrm_spec(EditorContext& context, NumberEntry& numberEntry, QWidget* parent = nullptr);

  // ValueForm: the value is a code or an action (whose parameter is edited); the context is the
  // calling edit. Shows the dialog modally.
  void ShowForm(KT_TYPE& value, const std::any& parentControl, const std::any& context) override;
  void HideForm() override;

  // Prepares the dialog for the value and the calling edit (without showing it).
  void LoadObject(KT_TYPE& value, QLineEdit* callingEdit);

  void Add();
  void Insert();
  void Delete();

  QLineEdit* me;
  QTableWidget* grd_dst;
  QPushButton* bt_Add;
  QPushButton* bt_Ins;
  QPushButton* bt_Del;
  QTableWidget* grd_src;
  QPushButton* bt_Ok;
  QPushButton* bt_Cancel;

  bool GridActive() const { return gridActive_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The piece the selected available combination adds, after asking for its parameter; nothing when
  // no row is selected or the prompt was cancelled or refused.
  std::optional<std::string> PieceOfSelected();
  void SetText(const QString& text, int caret);
  void RefreshTokens();
  void WriteBack();

  EditorContext& context_;
  NumberEntry& numberEntry_;
  QPointer<QLineEdit> callingEdit_;
  KT_SPEC emptySpec_;
  const KT_SPEC* spec_ = &emptySpec_;  // the combinations of the edited code
  std::vector<DialToken> tokens_;
  bool gridActive_ = false;
};

}  // namespace quillon
