// A picture of the transfer window in the middle of a read from the demo device, for people to look
// at (scripts/screenshot-transfer). Runs only when QUILLON_TRANSFER_PICTURE names the file to write.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "devicelink/connection.h"
#include "sim_fixture.h"

namespace quillon::test {
namespace {

TEST(TransferWindowPicture, DuringARead) {
  const QString picture = qEnvironmentVariable("QUILLON_TRANSFER_PICTURE");
  if (picture.isEmpty()) GTEST_SKIP() << "QUILLON_TRANSFER_PICTURE not set";
  std::unique_ptr<Database> database = AssembleDatabase("demo.qcf", DefaultConfiguration());
  SimDevice sim({"--line-rate", "9600"});
  ASSERT_TRUE(sim.started);
  const std::string password = database->sysParam->FindRecord("Password[1]")->GetValue();
  ASSERT_TRUE(Connect(sim.window->Session(), sim.ports, password, *database->deviceInfo, nullptr));
  Tfrm_read& w = *sim.window;
  for (KT_TABLE* table : database->LeafTables()) w.Transfer().transferList.push_back({table->GetDescription(), table});
  bool saved = false;
  Scenario scenario(120000);
  scenario.Then([&] { Click(Button(w, "bt_Read")); })
      .When(
          [&] {
            return Widget<QTableWidget>(w, "grd")->item(3, 2) &&
                   !Widget<QTableWidget>(w, "grd")->item(3, 2)->text().isEmpty();
          },
          [&] {
            saved = w.grab().save(picture);
            Click(Button(w, "bt_Stop"));
          })
      .When([&] { return w.UiState() != Tfrm_read::usBusy; }, [&] { Click(Button(w, "bt_Close")); });
  w.ShowRead();
  EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace quillon::test
