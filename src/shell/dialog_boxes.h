#pragma once
// The shared dialog boxes, created once at start with the main window as their owner and reused for
// the life of the process.

class QWidget;

namespace quillon {

class Tfrm;
class Tfrm_spec1;
class Tfrm_editbox;
class Tfrm_msg_err_ari;
class Tfrm_msg_warn_query_all;
class Tfrm_msg_warn_query;
class Tfrm_about;

struct DialogBoxes {
  explicit DialogBoxes(QWidget* owner);

  Tfrm* frm;
  Tfrm_spec1* frm_spec1;
  Tfrm_editbox* frm_editbox;
  Tfrm_msg_err_ari* frm_msg_err_ari;
  Tfrm_msg_warn_query_all* frm_msg_warn_query_all;
  Tfrm_msg_warn_query* frm_msg_warn_query;
  Tfrm_about* frm_about;
};

}  // namespace quillon
