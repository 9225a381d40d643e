#pragma once
// "Схема вызова": the call-flow picture of the database in memory, laid out by Graphviz and shown with
// Qt SVG. A click on a menu or a line asks to select it; the picture can be saved as SVG or PNG.

#include <QDialog>
#include <QSvgRenderer>
#include <functional>
#include <string>
#include <vector>

#include "schema/call_flow.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace quillon {

// The rendered SVG at its natural size; knows where each node of the graph is drawn.
class CallFlowView : public QWidget {
  Q_OBJECT

 public:
  explicit CallFlowView(QWidget* parent = nullptr);

  // False (and nothing shown) when Qt cannot read the SVG.
  bool Load(const std::string& svg, std::vector<std::string> nodeIds);
  // Where the node is drawn, in this widget's coordinates; empty when it is not drawn.
  QRectF NodeRect(const std::string& id) const;
  // The node drawn at pos; empty when none is.
  std::string NodeAt(const QPointF& pos) const;

  QSize sizeHint() const override;

  std::function<void(const std::string&)> nodeClicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QSvgRenderer renderer_;
  std::vector<std::string> nodeIds_;
};

class CallFlowWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CallFlowWindow(QWidget* parent = nullptr);

  // Lays the graph out and shows it; a layout failure is shown in the window instead of the picture.
  void ShowGraph(const FlowGraph& graph, const std::string& defaultName);
  // Writes the picture in the format ("svg", "png"); the message of a failure, empty on success.
  std::string Export(const QString& path, const std::string& format) const;

  const FlowGraph& Graph() const { return graph_; }
  const std::string& Svg() const { return svg_; }

  std::function<void()> refresh;

  CallFlowView* view;
  QScrollArea* scroll;
  QLabel* lbl_Hint;
  QPushButton* bt_Refresh;
  QPushButton* bt_SaveSvg;
  QPushButton* bt_SavePng;

 private:
  void AskAndExport(const std::string& format);

  FlowGraph graph_;
  std::string dot_;
  std::string svg_;
  std::string defaultName_;
};

}  // namespace quillon
