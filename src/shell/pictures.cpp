/*
 * Builds the program's icons from pictures compiled in under ":/pictures/". Each tool and state
 * icon pairs an SVG with a PNG registered at one size, and the application icon pairs two PNG
 * sizes. The background is rendered from its own SVG and PNG pair at the screen's pixel ratio.
 * StateIcons makes its icons once, in its constructor, and hands out references by state number.
 */
#include "shell/pictures.h"

namespace quillon::pictures {
namespace {

// Both files share one base path. For example, "tool_new" gives ":/pictures/tool_new.svg" and
// ":/pictures/tool_new.png", and the PNG is registered only for pngSize.
QIcon VectorIcon(const char* name, QSize pngSize = QSize(16, 16)) {
  const QString base = QStringLiteral(":/pictures/") + QLatin1String(name);
  QIcon icon(base + QStringLiteral(".svg"));
  icon.addFile(base + QStringLiteral(".png"), pngSize);
  return icon;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/pictures/app_icon_64.png"), QSize(64, 64));
  icon.addFile(QStringLiteral(":/pictures/app_icon_256.png"), QSize(256, 256));
  return icon;
}

QIcon Tool(ToolGlyph glyph) {
  switch (glyph) {
    case ToolGlyph::New:
      return VectorIcon("tool_new");
    case ToolGlyph::Open:
      return VectorIcon("tool_open");
    case ToolGlyph::Save:
      return VectorIcon("tool_save");
    case ToolGlyph::Connect:
      return VectorIcon("tool_connect");
    case ToolGlyph::Read:
      return VectorIcon("tool_read");
    case ToolGlyph::Write:
      return VectorIcon("tool_write");
  }
  // Reached only by a value outside the listed glyphs, which gets a null icon.
  return {};
}

StateIcons::StateIcons()
    : icons_{QIcon(), VectorIcon("state_unmarked"), VectorIcon("state_marked"), VectorIcon("state_mixed"),
             VectorIcon("state_modified")} {}

// State 3 gives icons_[3], the mixed icon. Zero, negative numbers, and 5 or more all fall to
// icons_[0].
const QIcon& StateIcons::operator()(int state) const {
  return state > 0 && state < static_cast<int>(icons_.size()) ? icons_[state] : icons_[0];
}

QPixmap Background(qreal devicePixelRatio) {
  constexpr QSize kSize(420, 300);
  // kSize is both the size the PNG is registered for and the size asked of the icon.
  return VectorIcon("background", kSize).pixmap(kSize, devicePixelRatio);
}

}  // namespace quillon::pictures
