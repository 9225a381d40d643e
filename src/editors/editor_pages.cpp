/*
 * Makes every editor page once over one host context, lends them out by page kind, and picks the
 * page a table is shown on. Views indexes the pages by EditorPageKind and fills every kind without
 * a page of its own with Ted_empty. PageFor resolves one table to its page. Whether the destructor
 * deletes anything depends on the parent given to the constructor.
 */
#include "editors/editor_pages.h"

#include "editors/ted_base.h"
#include "editors/ted_exttable.h"
#include "editors/ted_mailbox.h"
#include "editors/ted_menu.h"
#include "editors/ted_msgtable.h"
#include "editors/ted_sysparam.h"
#include "editors/ted_timetable.h"
#include "editors/tfrm_spec.h"
#include "model/editor_page.h"
#include "model/kt_code.h"
#include "model/kt_table.h"

namespace quillon {

EditorPages::EditorPages(QWidget* parent, EditorContext& context, NumberEntry& numberEntry)
    : ownsPages_(parent == nullptr),
      base_(new Ted_base(context, parent)),
      empty_(new Ted_empty(context, parent)),
      extTable_(new Ted_exttable(context, parent)),
      menu_(new Ted_menu(context, parent)),
      sysParam_(new Ted_sysparam(context, parent)),
      timetable_(new Ted_timetable(context, parent)),
      msgTable_(new Ted_msgtable(context, parent)),
      mailbox_(new Ted_mailbox(context, parent)),
      spec_(new Tfrm_spec(context, numberEntry, parent)) {
  // Only the eight pages are hidden here; the combination dialog is left as constructed.
  for (TKT_EDITOR* page :
       {static_cast<TKT_EDITOR*>(base_), static_cast<TKT_EDITOR*>(empty_), static_cast<TKT_EDITOR*>(extTable_),
        static_cast<TKT_EDITOR*>(menu_), static_cast<TKT_EDITOR*>(sysParam_), static_cast<TKT_EDITOR*>(timetable_),
        static_cast<TKT_EDITOR*>(msgTable_), static_cast<TKT_EDITOR*>(mailbox_)}) {
    page->hide();
  }
}

EditorViews EditorPages::Views() const {
  EditorViews views;
  // Kinds whose page is not written yet show the bare frame.
  views.pages.fill(empty_);
  views.pages[std::size_t(EditorPageKind::Base)] = base_;
  views.pages[std::size_t(EditorPageKind::ExtTable)] = extTable_;
  views.pages[std::size_t(EditorPageKind::Menu)] = menu_;
  views.pages[std::size_t(EditorPageKind::SysParam)] = sysParam_;
  views.pages[std::size_t(EditorPageKind::Timetable)] = timetable_;
  views.pages[std::size_t(EditorPageKind::MsgTable)] = msgTable_;
  views.pages[std::size_t(EditorPageKind::Mailbox)] = mailbox_;
  views.codeForm = spec_;
  return views;
}

EditorPages::~EditorPages() {
  // With a parent, Qt deletes the widgets along with it, so deleting them here as well would free
  // them twice.
  if (!ownsPages_) return;
  delete spec_;
  delete mailbox_;
  delete msgTable_;
  delete timetable_;
  delete sysParam_;
  delete menu_;
  delete extTable_;
  delete empty_;
  delete base_;
}

TKT_EDITOR* EditorPages::PageFor(KT_TABLE& table) const {
  // A table without an editor page, or whose page is not a TKT_EDITOR, gets Ted_empty, so callers
  // never receive null.
  auto* page = dynamic_cast<TKT_EDITOR*>(table.EditorPage());
  return page ? page : empty_;
}

}  // namespace quillon
