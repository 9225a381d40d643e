#include "shell/message_boxes.h"

#include <QPushButton>

namespace quillon {

Tfrm_msg_err_ari::Tfrm_msg_err_ari(QWidget* parent)
    : MessageDialog(parent, QStringLiteral("Ошибка"), QStyle::SP_MessageBoxCritical, "imgStop") {
  setObjectName(QStringLiteral("frm_msg_err_ari"));
  btn_Abort = AddButton("btn_Abort", QStringLiteral("Остановить"), ModalResult::Abort);
  btn_Retry = AddButton("btn_Retry", QStringLiteral("Повторить"), ModalResult::Retry);
  btn_Ignore = AddButton("btn_Ignore", QStringLiteral("Пропустить"), ModalResult::Ignore);
  btn_Cancel = AddButton("btn_Cancel", QStringLiteral("Отмена"), ModalResult::Cancel);
  btn_Cancel->hide();
  SetFocusButton(btn_Abort);
  // Both uses hide "Отмена", and their callers expect stop, retry or skip: leaving the box without a
  // choice means stop, the one answer that never sends anything more to the device.
  SetEscapeAnswer(ModalResult::Abort);
  SetCloseAnswer(ModalResult::Abort);
}

ModalResult Tfrm_msg_err_ari::AskWithSkip(const std::string& text, bool skipAllowed) {
  btn_Ignore->setVisible(true);
  btn_Ignore->setEnabled(skipAllowed);
  btn_Cancel->setVisible(false);
  return Ask(text);
}

ModalResult Tfrm_msg_err_ari::ShowErrorAbortRetryIgnore(const std::string& text) {
  return AskWithSkip(text, true);
}

ModalResult Tfrm_msg_err_ari::ShowErrorAbortRetry(const std::string& text) {
  return AskWithSkip(text, false);
}

Tfrm_msg_warn_query::Tfrm_msg_warn_query(QWidget* parent)
    : MessageDialog(parent, QStringLiteral("Предупреждение"), QStyle::SP_MessageBoxWarning, "imgWarning") {
  setObjectName(QStringLiteral("frm_msg_warn_query"));
  btn_Yes = AddButton("btn_Yes", QStringLiteral("Да"), ModalResult::Yes);
  btn_Cancel = AddButton("btn_Cancel", QStringLiteral("Отмена"), ModalResult::Cancel);
  btn_No = AddButton("btn_No", QStringLiteral("Нет"), ModalResult::No);
  SetFocusButton(btn_No);
  SetEscapeAnswer(ModalResult::No);
  // The close box is not an answer to the question: treat it as "Отмена", which changes nothing.
  SetCloseAnswer(ModalResult::Cancel);
}

Tfrm_msg_warn_query_all::Tfrm_msg_warn_query_all(QWidget* parent)
    : MessageDialog(parent, QStringLiteral("Предупреждение"), QStyle::SP_MessageBoxWarning, "imgWarning") {
  setObjectName(QStringLiteral("frm_msg_warn_query_all"));
  btn_Yes = AddButton("btn_Yes", QStringLiteral("Да"), ModalResult::Yes);
  btn_No = AddButton("btn_No", QStringLiteral("Нет"), ModalResult::No);
  btn_YesToAll = AddButton("btn_YesToAll", QStringLiteral("Да - для всех"), ModalResult::YesToAll);
  btn_NoToAll = AddButton("btn_NoToAll", QStringLiteral("Нет - для всех"), ModalResult::NoToAll);
  btn_Cancel = AddButton("btn_Cancel", QStringLiteral("Отмена"), ModalResult::Cancel);
  SetFocusButton(btn_No);
  SetEscapeAnswer(ModalResult::No);
  SetCloseAnswer(ModalResult::Cancel);
}

}  // namespace quillon
