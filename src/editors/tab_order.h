#pragma once
// Tab goes through a window's controls in reading order: top to bottom and, on one row, left to
// right, each group box or panel read whole where it stands. Layouts place controls where they fit,
// not in the order they were made, so the order is taken from where they are on the screen.

class QWidget;

namespace quillon {

// Puts the visible controls inside root into reading order now.
void OrderTabsByPosition(QWidget* root);

// Does it again whenever root, or a page of one of its tab controls, is shown.
void KeepTabsInReadingOrder(QWidget* root);

}  // namespace quillon
