#pragma once
// The three message boxes with fixed button sets that the file commands, the editors and the device
// link share. Each is created once and shown modally as often as needed.

#include "shell/message_dialog.h"

namespace quillon {

// Communication errors: stop, retry and (where the caller allows it) skip.
class Tfrm_msg_err_ari : public MessageDialog {
  Q_OBJECT

 public:
  explicit Tfrm_msg_err_ari(QWidget* parent = nullptr);

  QPushButton* btn_Abort;
  QPushButton* btn_Retry;
  QPushButton* btn_Ignore;
  QPushButton* btn_Cancel;

  // Abort, Retry or Ignore.
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text);
  // Abort or Retry: "Пропустить" stays visible but cannot be chosen.
  ModalResult ShowErrorAbortRetry(const std::string& text);

 private:
  ModalResult AskWithSkip(const std::string& text, bool skipAllowed);
};

// Yes, No or Cancel; "Нет" has the focus and answers Escape.
class Tfrm_msg_warn_query : public MessageDialog {
  Q_OBJECT

 public:
  explicit Tfrm_msg_warn_query(QWidget* parent = nullptr);

  QPushButton* btn_Yes;
  QPushButton* btn_Cancel;
  QPushButton* btn_No;

  ModalResult ShowQuery(const std::string& text) { return Ask(text); }
};

// The query of a series of questions: Yes, No, Yes to all, No to all or Cancel.
class Tfrm_msg_warn_query_all : public MessageDialog {
  Q_OBJECT

 public:
  explicit Tfrm_msg_warn_query_all(QWidget* parent = nullptr);

  QPushButton* btn_Yes;
  QPushButton* btn_No;
  QPushButton* btn_YesToAll;
  QPushButton* btn_NoToAll;
  QPushButton* btn_Cancel;

  ModalResult ShowQueryAll(const std::string& text) { return Ask(text); }
};

}  // namespace quillon
