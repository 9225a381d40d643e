#include "shell/pictures.h"

namespace quillon::pictures {

QIcon ApplicationIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/pictures/app_icon_64.png"), QSize(64, 64));
  icon.addFile(QStringLiteral(":/pictures/app_icon_256.png"), QSize(256, 256));
  return icon;
}

QIcon Tool(ToolGlyph glyph) {
  switch (glyph) {
    case ToolGlyph::New:
      return QIcon(QStringLiteral(":/pictures/tool_new.png"));
    case ToolGlyph::Open:
      return QIcon(QStringLiteral(":/pictures/tool_open.png"));
    case ToolGlyph::Save:
      return QIcon(QStringLiteral(":/pictures/tool_save.png"));
    case ToolGlyph::Connect:
      return QIcon(QStringLiteral(":/pictures/tool_connect.png"));
    case ToolGlyph::Read:
      return QIcon(QStringLiteral(":/pictures/tool_read.png"));
    case ToolGlyph::Write:
      return QIcon(QStringLiteral(":/pictures/tool_write.png"));
  }
  return {};
}

QPixmap StateImage(int state) {
  switch (state) {
    case 1:
      return QPixmap(QStringLiteral(":/pictures/state_unmarked.png"));
    case 2:
      return QPixmap(QStringLiteral(":/pictures/state_marked.png"));
    case 3:
      return QPixmap(QStringLiteral(":/pictures/state_mixed.png"));
    case 4:
      return QPixmap(QStringLiteral(":/pictures/state_modified.png"));
    default:
      return {};
  }
}

QPixmap Background() {
  return QPixmap(QStringLiteral(":/pictures/background.png"));
}

}  // namespace quillon::pictures
