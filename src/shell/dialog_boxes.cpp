/*
 * Creates each shared dialog once, with owner as its parent; the struct only holds the pointers
 * and never deletes them.
 */
#include "shell/dialog_boxes.h"

#include "shell/about_dialog.h"
#include "shell/base_dialog.h"
#include "shell/message_boxes.h"
#include "shell/number_entry_dialog.h"
#include "shell/text_entry_dialog.h"

namespace quillon {

// All seven dialogs are made here, before any of them is used.
DialogBoxes::DialogBoxes(QWidget* owner)
    : frm(new Tfrm(owner)),
      frm_spec1(new Tfrm_spec1(owner)),
      frm_editbox(new Tfrm_editbox(owner)),
      frm_msg_err_ari(new Tfrm_msg_err_ari(owner)),
      frm_msg_warn_query_all(new Tfrm_msg_warn_query_all(owner)),
      frm_msg_warn_query(new Tfrm_msg_warn_query(owner)),
      frm_about(new Tfrm_about(owner)) {}

}  // namespace quillon
