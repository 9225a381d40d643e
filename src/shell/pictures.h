#pragma once
// The program's own pictures, compiled into the shell library. Each is drawn as SVG under pictures/;
// scripts/render-pictures renders the PNGs. Tool and state icons are drawn from the SVG (Qt's SVG icon
// engine) at every size and pixel ratio but 16 px at a ratio of 1, where the PNG made for the pixel
// grid is used.

#include <QIcon>
#include <QPixmap>
#include <array>

namespace quillon::pictures {

enum class ToolGlyph { New, Open, Save, Connect, Read, Write };

QIcon ApplicationIcon();
QIcon Tool(ToolGlyph glyph);
// The picture of the empty editor area, 420 × 300, for a screen of this pixel ratio: the PNG at 1, drawn
// from the SVG otherwise.
QPixmap Background(qreal devicePixelRatio);

// The tree's state images, made once and shared by every item: 1 not marked, 2 marked, 3 children
// differ, 4 modified. Any other state gives a null icon.
class StateIcons {
 public:
  StateIcons();
  const QIcon& operator()(int state) const;

 private:
  std::array<QIcon, 5> icons_;  // index 0 stays null
};

}  // namespace quillon::pictures
