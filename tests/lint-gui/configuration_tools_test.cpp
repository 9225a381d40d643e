// The tools menu's configuration check and call flow on the real main window.

#include "shell/configuration_tools.h"

#include <QLabel>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTreeWidget>

#include "editors/field_binding.h"
#include "lint/lint_fixture.h"
#include "model/kt_table.h"
#include "shell/call_flow_window.h"
#include "shell/configuration_check_window.h"
#include "shell/database_tree_view.h"
#include "shell/main_window.h"
#include "shell/shell_fixture.h"

namespace quillon::testing {
namespace {

using test::LintFolder;

// Builds on ShellFixture, whose window_, prompt, StartWindow and ShowWindow hold the main window
// and the scripted answers. Each test reopens the main window on a .qcf file written into its own
// LintFolder.
class ConfigurationToolsTest : public ShellFixture {
 protected:
  // The main window with the settings file open, shown and active.
  ConfigurationTools& Open(const fs::path& file) {
    StartWindow({file.string()});
    ShowWindow();
    // The window must be active before clicks and focus checks will behave as they would for a
    // user.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    auto* tools = window_->findChild<ConfigurationTools*>();
    EXPECT_NE(tools, nullptr);
    return *tools;
  }

  // Name of the table behind the tree's current item, or an empty string when TableOf finds none,
  // such as when no table item is selected.
  std::string SelectedTable() const {
    const KT_TABLE* table = Tfrm_main::TableOf(window_->kt_treeview->currentItem());
    return table ? table->GetName() : std::string();
  }

  LintFolder files;
};

TEST_F(ConfigurationToolsTest, ClickingAMenuInThePictureSelectsItInTheTree) {
  test::MakeFlowDatabase(files.Path() / "flow.qcf");
  ConfigurationTools& tools = Open(files.Path() / "flow.qcf");
  EXPECT_EQ(tools.mn_CallFlow->text(), QStringLiteral("Схема вызова"));
  tools.mn_CallFlow->trigger();
  CallFlowWindow* flow = tools.FlowWindow();
  ASSERT_NE(flow, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(flow));
  EXPECT_NE(flow->Svg().find("id=\"menu2\""), std::string::npos);

  // Node ids map to table names by dropping the "menu" prefix: "menu2" gives "2" and then
  // "MENU(2)". menu4 is the menu that nothing reaches in the flow fixture, so this also checks
  // that its node is clickable.
  for (const char* menu : {"menu2", "menu4", "menu0"}) {
    const QRectF node = flow->view->NodeRect(menu);
    ASSERT_FALSE(node.isEmpty()) << menu;
    // The view sits in a scroll area, so the node is scrolled into sight before the click at its
    // centre.
    flow->scroll->ensureVisible(static_cast<int>(node.center().x()), static_cast<int>(node.center().y()));
    QTest::mouseClick(flow->view, Qt::LeftButton, Qt::NoModifier, node.center().toPoint());
    EXPECT_EQ(SelectedTable(), "MENU(" + std::string(menu).substr(4) + ")") << menu;
  }
  // A click on a line selects its timetable; one on empty space or an end point changes nothing.
  QTest::mouseClick(flow->view, Qt::LeftButton, Qt::NoModifier, flow->view->NodeRect("line1.night").center().toPoint());
  EXPECT_EQ(SelectedTable(), "TIMETABLE(1)");
  // Neither of these clicks may move the selection away from TIMETABLE(1).
  QTest::mouseClick(flow->view, Qt::LeftButton, Qt::NoModifier, flow->view->NodeRect("hangup").center().toPoint());
  QTest::mouseClick(flow->view, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  EXPECT_EQ(SelectedTable(), "TIMETABLE(1)");
}

TEST_F(ConfigurationToolsTest, PictureExportsAsSvgAndPng) {
  test::MakeFlowDatabase(files.Path() / "flow.qcf");
  ConfigurationTools& tools = Open(files.Path() / "flow.qcf");
  tools.ShowCallFlow();
  CallFlowWindow& flow = *tools.FlowWindow();
  const QString svg = QString::fromStdString((files.Path() / "out.svg").string());
  const QString png = QString::fromStdString((files.Path() / "out.png").string());
  // Export returns an empty string on success and error text otherwise. The last call targets a
  // folder "none" that is never created, so it must return text.
  EXPECT_EQ(flow.Export(svg, "svg"), "");
  EXPECT_EQ(flow.Export(png, "png"), "");
  EXPECT_TRUE(QSvgRenderer(svg).isValid());
  // The first four bytes of a PNG file are its fixed signature.
  EXPECT_EQ(ReadFile(png.toStdString()).substr(0, 4), "\x89PNG");
  EXPECT_NE(flow.Export(QString::fromStdString((files.Path() / "none" / "x.svg").string()), "svg"), "");
}

TEST_F(ConfigurationToolsTest, DoubleClickOnAFindingOpensItsFieldWithTheFocus) {
  test::MakeFaultyDatabase(files.Path() / "faulty.qcf");
  ConfigurationTools& tools = Open(files.Path() / "faulty.qcf");
  tools.mn_CheckConfiguration->trigger();
  ConfigurationCheckWindow* list = tools.FindingsWindow();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  // The faulty fixture yields 16 findings, which are the 10 errors plus the 6 warnings in the
  // summary.
  EXPECT_EQ(list->grd_Findings->topLevelItemCount(), 16);
  EXPECT_EQ(list->lbl_Summary->text(), QStringLiteral("Ошибок: 10, предупреждений: 6."));

  const std::vector<std::pair<std::string, std::string>> fields{
      {"MENU(1)", "ActionDTMF[5]"}, {"MAILBOX(3)", "CallFwdNum"}, {"TIMETABLE(1)", "NightOperNum"}};
  for (const auto& [table, field] : fields) {
    QTreeWidgetItem* row = nullptr;
    // The row is matched on the table name in UserRole and the field name in UserRole + 1; if
    // several rows match, the last one is used.
    for (int i = 0; i < list->grd_Findings->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = list->grd_Findings->topLevelItem(i);
      if (item->data(0, Qt::UserRole).toString().toStdString() == table &&
          item->data(0, Qt::UserRole + 1).toString().toStdString() == field) {
        row = item;
      }
    }
    ASSERT_NE(row, nullptr) << table << " " << field;
    const QRect cell = list->grd_Findings->visualItemRect(row);
    // A real double click starts with a click: the view opens only the item pressed first.
    QTest::mouseClick(list->grd_Findings->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list->grd_Findings->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(SelectedTable(), table);
    // The main window comes to the front with the field's control holding the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isActiveWindow(); }, 2000));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The FieldBinding that is a direct child of the focused control tells which record that
    // control edits. It is compared by pointer with the record the finding names.
    const auto bindings = focused->findChildren<FieldBinding*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(bindings.empty()) << focused->objectName().toStdString();
    EXPECT_EQ(bindings.front()->Record(), window_->CurrentDatabase()->FindTable(table)->FindRecord(field))
        << table << " " << field;
  }
}

TEST_F(ConfigurationToolsTest, WriteAsksOnlyWhenThereAreErrorsAndNeverBlocks) {
  test::MakeFaultyDatabase(files.Path() / "faulty.qcf");
  ConfigurationTools& tools = Open(files.Path() / "faulty.qcf");
  // Answers are used in order, one per ConfirmWrite. Cancel refuses and opens nothing, No refuses
  // and opens the findings window, and Yes allows the write.
  prompt.queryAnswers = {ModalResult::Cancel, ModalResult::No, ModalResult::Yes};
  EXPECT_FALSE(tools.ConfirmWrite());
  EXPECT_EQ(tools.FindingsWindow(), nullptr);
  EXPECT_FALSE(tools.ConfirmWrite());  // "No" shows what was found instead
  ASSERT_NE(tools.FindingsWindow(), nullptr);
  EXPECT_TRUE(tools.FindingsWindow()->isVisible());
  EXPECT_TRUE(tools.ConfirmWrite());
  ASSERT_EQ(prompt.queries.size(), 3u);
  // rfind at position 0 checks that the first question starts with the counts of errors and
  // warnings.
  EXPECT_EQ(prompt.queries[0].rfind("Проверка конфигурации нашла ошибок: 10, предупреждений: 6.", 0), 0u);

  test::DatabaseWith(files.Path() / "fresh.qcf", {});
  // The old main window is destroyed first, so that findChild in Open finds the tools of the new
  // one.
  window_.reset();
  ConfigurationTools& fresh = Open(files.Path() / "fresh.qcf");
  prompt.queries.clear();
  // A database with no errors allows the write without a single question.
  EXPECT_TRUE(fresh.ConfirmWrite());
  EXPECT_TRUE(prompt.queries.empty());
}

}  // namespace
}  // namespace quillon::testing
