// On a screen with twice the pixels the tool and tree icons and the background are drawn again from
// their vector sources, not the 1:1 images enlarged.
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

// A picture at a pixel ratio of 2 is drawn from the SVG at twice its size: it matches the source
// rendered at that size and neither enlargement of the picture at 1, which is the PNG made for the
// pixel grid (stored premultiplied: off by one at most).
void ExpectSharp(const QPixmap& once, const QPixmap& twice, const QString& name) {
  SCOPED_TRACE(name.toStdString());
  const QSize size = once.size();
  EXPECT_EQ(twice.size(), 2 * size);
  EXPECT_EQ(twice.devicePixelRatio(), 2.0);
  const QImage image = twice.toImage();
  EXPECT_LE(LargestDifference(image, RenderedSource(name, 2 * size)), 2);
  EXPECT_LE(LargestDifference(once.toImage(), QImage(QStringLiteral(":/pictures/%1.png").arg(name))), 1);
  for (Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
    EXPECT_GT(LargestDifference(image, once.toImage().scaled(2 * size, Qt::IgnoreAspectRatio, mode)), 64) << mode;
  }
}

void ExpectSharp(const QIcon& icon, const QString& name) {
  const QPixmap once = icon.pixmap(QSize(16, 16), 1.0);
  ASSERT_EQ(once.size(), QSize(16, 16)) << name.toStdString();
  ExpectSharp(once, icon.pixmap(QSize(16, 16), 2.0), name);
}

class SharpIconsTest : public ShellFixture {};

TEST_F(SharpIconsTest, ToolAndTreeIconsAndTheBackgroundAreDrawnForAPixelRatioOfTwo) {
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
  ExpectSharp(pictures::Background(1.0), pictures::Background(2.0), QStringLiteral("background"));
}

}  // namespace
}  // namespace quillon
