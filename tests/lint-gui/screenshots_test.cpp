// Pictures of the call-flow and findings windows for the README, saved into the folder named by
// QUILLON_SCREENSHOT_DIR; without it there is nothing to do. scripts/flow-screenshots runs this under a
// virtual X display.

#include <QDir>

#include "lint/lint_fixture.h"
#include "shell/call_flow_window.h"
#include "shell/configuration_check_window.h"
#include "shell/configuration_tools.h"
#include "shell/main_window.h"
#include "shell/shell_fixture.h"

namespace quillon::testing {
namespace {

class FlowScreenshots : public ShellFixture {
 protected:
  void SetUp() override {
    folder = qEnvironmentVariable("QUILLON_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "QUILLON_SCREENSHOT_DIR is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
  }
  void Save(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png")) << name.toStdString();
  }
  QString folder;
  test::LintFolder files;
};

TEST_F(FlowScreenshots, CallFlowAndFindings) {
  test::MakeFlowDatabase(files.Path() / "office.qcf");
  StartWindow({(files.Path() / "office.qcf").string()});
  ShowWindow();
  auto* tools = window_->findChild<ConfigurationTools*>();
  ASSERT_NE(tools, nullptr);
  tools->ShowCallFlow();
  CallFlowWindow& flow = *tools->FlowWindow();
  flow.resize(flow.view->sizeHint() + QSize(40, 70));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&flow));
  Save(flow, "call-flow");

  window_.reset();
  test::MakeFaultyDatabase(files.Path() / "faulty.qcf");
  StartWindow({(files.Path() / "faulty.qcf").string()});
  ShowWindow();
  tools = window_->findChild<ConfigurationTools*>();
  tools->ShowFindings();
  ConfigurationCheckWindow& list = *tools->FindingsWindow();
  list.resize(1000, 420);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  Save(list, "configuration-check");
}

}  // namespace
}  // namespace quillon::testing
