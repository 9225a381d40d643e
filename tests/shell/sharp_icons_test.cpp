// On a screen with twice the pixels the tool and tree icons are drawn again from their vector
// sources, not the 16-px images enlarged.
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdlib>

#include "shell/database_tree_view.h"
#include "shell/pictures.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

using testing::ShellFixture;

// The largest difference of a channel between two images of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row);
      const QRgb q = y.pixel(column, row);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

QImage RenderedSource(const QString& name, QSize size) {
  QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// A 16-px icon at a pixel ratio of 2 is a 32-px image drawn from the SVG: it matches the source
// rendered at 32 px and neither enlargement of the 16-px image.
void ExpectSharp(const QIcon& icon, const QString& name) {
  SCOPED_TRACE(name.toStdString());
  const QPixmap twice = icon.pixmap(QSize(16, 16), 2.0);
  EXPECT_EQ(twice.size(), QSize(32, 32));
  EXPECT_EQ(twice.devicePixelRatio(), 2.0);
  const QImage image = twice.toImage();
  EXPECT_LE(LargestDifference(image, RenderedSource(name, QSize(32, 32))), 2);
  // At a ratio of 1 the icon is the PNG made for the 16-px grid (stored premultiplied: off by one at most).
  const QImage once = icon.pixmap(QSize(16, 16), 1.0).toImage();
  ASSERT_EQ(once.size(), QSize(16, 16));
  EXPECT_LE(LargestDifference(once, QImage(QStringLiteral(":/pictures/%1.png").arg(name))), 1);
  for (Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
    EXPECT_GT(LargestDifference(image, once.scaled(32, 32, Qt::IgnoreAspectRatio, mode)), 64) << mode;
  }
}

class SharpIconsTest : public ShellFixture {};

TEST_F(SharpIconsTest, ToolAndTreeIconsAreDrawnForAPixelRatioOfTwo) {
  Tfrm_main& window = StartWindow();
  const char* tools[][2] = {{"bt_New", "tool_new"},         {"bt_Open", "tool_open"}, {"bt_Save", "tool_save"},
                            {"bt_Connect", "tool_connect"}, {"bt_Read", "tool_read"}, {"bt_Write", "tool_write"}};
  for (const auto& tool : tools) {
    auto* button = window.findChild<QToolButton*>(QString::fromLatin1(tool[0]));
    ASSERT_NE(button, nullptr) << tool[0];
    ExpectSharp(button->icon(), QString::fromLatin1(tool[1]));
  }
  const QTreeWidgetItem* root = window.kt_treeview->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  ExpectSharp(root->icon(0), QStringLiteral("state_unmarked"));
  const pictures::StateIcons states;
  const char* stateNames[] = {"state_unmarked", "state_marked", "state_mixed", "state_modified"};
  for (int state = 1; state <= 4; ++state) ExpectSharp(states(state), QString::fromLatin1(stateNames[state - 1]));
  EXPECT_TRUE(states(0).isNull());
  EXPECT_TRUE(states(5).isNull());
}

}  // namespace
}  // namespace quillon
