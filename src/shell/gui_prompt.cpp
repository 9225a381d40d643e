/*
 * Shows the core's messages and questions through Qt. Plain messages and errors each build their
 * own modal QMessageBox on the spot, with a single Ok button and the main window as its owner.
 * Questions with several answers and text entry are passed to the shared dialog boxes, and their
 * results come back unchanged.
 */
#include "shell/gui_prompt.h"

#include <QMessageBox>

#include "shell/dialog_boxes.h"
#include "shell/message_boxes.h"
#include "shell/text_entry_dialog.h"

namespace quillon {
namespace {

// exec blocks until the box is closed. The object name lets findChild locate the open box.
void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const std::string& text) {
  QMessageBox box(icon, caption, QString::fromStdString(text), QMessageBox::Ok, owner);
  box.setObjectName(QStringLiteral("message_box"));
  box.exec();
}

}  // namespace

void GuiPrompt::ShowMessage(const std::string& text) {
  ShowBox(owner_, QMessageBox::NoIcon, QStringLiteral("Quillon"), text);
}

void GuiPrompt::ShowError(const std::string& text) {
  ShowBox(owner_, QMessageBox::Critical, QStringLiteral("Ошибка"), text);
}

// Both error variants go through the same shared dialog box.
ModalResult GuiPrompt::ShowErrorAbortRetryIgnore(const std::string& text) {
  return dialogs_.frm_msg_err_ari->ShowErrorAbortRetryIgnore(text);
}

ModalResult GuiPrompt::ShowErrorAbortRetry(const std::string& text) {
  return dialogs_.frm_msg_err_ari->ShowErrorAbortRetry(text);
}

ModalResult GuiPrompt::ShowQuery(const std::string& text) {
  return dialogs_.frm_msg_warn_query->ShowQuery(text);
}

// The query with an "all" answer has its own dialog box, separate from the plain query.
ModalResult GuiPrompt::ShowQueryAll(const std::string& text) {
  return dialogs_.frm_msg_warn_query_all->ShowQueryAll(text);
}

std::optional<std::string> GuiPrompt::AskText(const std::string& caption, const std::string& label,
                                              const std::string& initial) {
  return dialogs_.frm_editbox->AskText(caption, label, initial);
}

}  // namespace quillon
