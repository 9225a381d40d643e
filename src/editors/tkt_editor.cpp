/*
 * The base frame of every editor page: a header with a picture and a bold caption, a middle panel
 * for the page's own controls, and a bottom panel kept hidden unless a page shows it. It keeps the
 * shown table and the one FieldBinder that pages bind their controls through. ShowPage places the
 * page in its host and shows it, LoadObject remembers the table, and HidePage stores and unbinds
 * the controls, hides the page and forgets the table.
 */
#include "editors/tkt_editor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "editors/editor_context.h"
#include "editors/field_binding.h"
#include "editors/qt_text.h"
#include "editors/tab_order.h"
#include "model/kt_table.h"

namespace quillon {

TKT_EDITOR::TKT_EDITOR(EditorContext& context, QWidget* parent)
    : QFrame(parent), context_(context), binder_(new FieldBinder) {
  setMinimumWidth(465);
  KeepTabsInReadingOrder(this);
  setAutoFillBackground(true);

  pnl_top = new QWidget(this);
  pnl_top->setObjectName(QStringLiteral("pnl_top"));
  pnl_top->setFixedHeight(40);
  Image1 = new QLabel(pnl_top);
  Image1->setFixedSize(32, 40);
  Image1->setAlignment(Qt::AlignCenter);
  stCaption = new QLabel(pnl_top);
  stCaption->setObjectName(QStringLiteral("stCaption"));
  QFont captionFont(QStringLiteral("Verdana"));
  captionFont.setPixelSize(13);
  captionFont.setBold(true);
  stCaption->setFont(captionFont);
  QPalette captionPalette = stCaption->palette();
  captionPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
  stCaption->setPalette(captionPalette);
  auto* top = new QHBoxLayout(pnl_top);
  top->setContentsMargins(0, 0, 8, 0);
  top->setSpacing(8);
  top->addWidget(Image1);
  top->addWidget(stCaption, 1);

  pnl_middle = new QWidget(this);
  pnl_middle->setObjectName(QStringLiteral("pnl_middle"));
  pnl_bottom = new QWidget(this);
  pnl_bottom->setObjectName(QStringLiteral("pnl_bottom"));
  pnl_bottom->setFixedHeight(41);
  pnl_bottom->hide();  // pages with buttons show it

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pnl_top);
  // Only the middle panel stretches; the top panel stays 40 pixels high and the bottom one 41.
  column->addWidget(pnl_middle, 1);
  column->addWidget(pnl_bottom);
}

TKT_EDITOR::~TKT_EDITOR() {
  delete binder_;
}

void TKT_EDITOR::LoadObject(KT_TABLE& table) {
  SetShownObject(table);
}

void TKT_EDITOR::LeavePage() {}

// A parentControl that does not hold exactly a QWidget* leaves the page where it is, but it is
// still raised and shown.
void TKT_EDITOR::ShowPage(const std::any& parentControl, const std::any&) {
  QWidget* host = nullptr;
  if (const auto* widget = std::any_cast<QWidget*>(&parentControl)) host = *widget;
  if (host && parentWidget() != host) setParent(host);
  // The index check keeps the page from being added to the host's layout twice.
  if (host && host->layout() && host->layout()->indexOf(this) < 0) host->layout()->addWidget(this);
  raise();
  show();
}

void TKT_EDITOR::HidePage() {
  // A bound edit that still has the focus stores itself now, while its table is certainly alive.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  // Runs after the focus is cleared, so the focused edit has stored its value first; shown_ is
  // reset afterwards.
  binder_->UnbindAll();
  hide();
  shown_ = nullptr;
}

void TKT_EDITOR::RefreshCaption() {
  stCaption->setText(shown_ ? ToQt(shown_->GetDescription()) : QString());
}

void TKT_EDITOR::SetHeaderPicture(const QPixmap& picture) {
  Image1->setPixmap(picture);
}

}  // namespace quillon
