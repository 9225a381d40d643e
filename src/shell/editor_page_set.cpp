#include "shell/editor_page_set.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <any>
#include <vector>

#include "model/editor_page.h"
#include "model/kt_table.h"

namespace quillon {
namespace {

// A page with the common header only: the description of the shown table.
class HeaderPage final : public QWidget, public TableEditorPage {
 public:
  explicit HeaderPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ed_empty"));
    stCaption = new QLabel(this);
    stCaption->setObjectName(QStringLiteral("stCaption"));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(13);
    font.setBold(true);
    stCaption->setFont(font);
    stCaption->setStyleSheet(QStringLiteral("color: navy"));
    stCaption->setFixedHeight(40);
    stCaption->setContentsMargins(40, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stCaption);
    layout->addStretch(1);
    hide();
  }

  void LeavePage() override {}
  void HidePage() override { hide(); }
  void ShowPage(const std::any& parentControl, const std::any&) override {
    if (const auto* host = std::any_cast<QWidget*>(&parentControl); host && *host) {
      if (parentWidget() != *host) setParent(*host);
      if ((*host)->layout() && (*host)->layout()->indexOf(this) < 0) (*host)->layout()->addWidget(this);
    }
    raise();
    show();
  }
  void LoadObject(KT_TABLE& table) override { stCaption->setText(QString::fromStdString(table.GetDescription())); }

  QLabel* stCaption;
};

class HeaderPages final : public EditorPageSet {
 public:
  explicit HeaderPages(QWidget* editorArea) : page_(new HeaderPage(editorArea)) {
    for (EditorPageKind kind : kKinds) SetEditorPageFor(kind, page_);
  }
  ~HeaderPages() override {
    for (EditorPageKind kind : kKinds) {
      if (EditorPageFor(kind) == page_) SetEditorPageFor(kind, nullptr);
    }
  }

 private:
  static constexpr EditorPageKind kKinds[] = {EditorPageKind::Empty,    EditorPageKind::Base,     EditorPageKind::ExtTable,
                                              EditorPageKind::SysParam, EditorPageKind::MsgTable, EditorPageKind::Timetable,
                                              EditorPageKind::Menu,     EditorPageKind::Mailbox};
  HeaderPage* page_;  // owned by the editor area
};

}  // namespace

std::unique_ptr<EditorPageSet> CreateEditorPages(QWidget* editorArea) {
  return std::make_unique<HeaderPages>(editorArea);
}

}  // namespace quillon
