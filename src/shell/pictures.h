#pragma once
// The program's own pictures, compiled into the shell library (drawn as SVG under pictures/, rendered
// to PNG by scripts/render-pictures).

#include <QIcon>
#include <QPixmap>

namespace quillon::pictures {

enum class ToolGlyph { New, Open, Save, Connect, Read, Write };

QIcon ApplicationIcon();
QIcon Tool(ToolGlyph glyph);
// The tree's state images: 1 not marked, 2 marked, 3 children differ, 4 modified. Any other state
// gives a null pixmap.
QPixmap StateImage(int state);
QPixmap Background();

}  // namespace quillon::pictures
