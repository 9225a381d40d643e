/*
 * Shows a call-flow graph. ShowGraph turns the graph into DOT, renders it to SVG with Graphviz and
 * loads the SVG into a CallFlowView that sits in a scroll area. The view maps a click or hover to
 * a node by testing the rectangles of the nodes that name a table, and it reports clicks through
 * nodeClicked. Refresh is left to the refresh callback. The save buttons write the kept SVG, or
 * render the kept DOT again in the requested format.
 */
#include "shell/call_flow_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/graph/graphviz_renderer.h"
#include "schema/call_flow_dot.h"

namespace quillon {
namespace {

// Decodes the bytes as UTF-8 with an explicit length, so embedded zero bytes do not cut the text
// short.
QString Qt8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CallFlowView::CallFlowView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("view"));
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

// On a failed load the node list is emptied, so nothing is clickable. The widget is resized to the
// picture's size, because the scroll area does not resize it.
bool CallFlowView::Load(const std::string& svg, std::vector<std::string> nodeIds) {
  const bool loaded = renderer_.load(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  nodeIds_ = loaded ? std::move(nodeIds) : std::vector<std::string>{};
  resize(sizeHint());
  update();
  return loaded;
}

QSize CallFlowView::sizeHint() const {
  // 200×100 is the fallback size when there is no valid picture.
  return renderer_.isValid() ? renderer_.defaultSize() : QSize(200, 100);
}

// Gives an empty rectangle, which contains no point, when there is no picture, the element is
// missing or the view box is empty.
QRectF CallFlowView::NodeRect(const std::string& id) const {
  const QString element = Qt8(id);
  if (!renderer_.isValid() || !renderer_.elementExists(element)) return {};
  const QRectF inPicture = renderer_.transformForElement(element).mapRect(renderer_.boundsOnElement(element));
  // The picture is drawn over the whole widget: picture units scale to widget pixels.
  const QRectF viewBox = renderer_.viewBoxF();
  if (viewBox.isEmpty()) return {};
  // The picture fills the widget. With a view box of 0,0 400×200 and a widget of 800×400, sx = sy
  // = 2, so an element at (10, 20, 30×40) maps to (20, 40, 60×80).
  const double sx = width() / viewBox.width();
  const double sy = height() / viewBox.height();
  return {(inPicture.left() - viewBox.left()) * sx, (inPicture.top() - viewBox.top()) * sy, inPicture.width() * sx,
          inPicture.height() * sy};
}

std::string CallFlowView::NodeAt(const QPointF& pos) const {
  // When rectangles overlap, the first id in list order wins.
  for (const std::string& id : nodeIds_) {
    if (NodeRect(id).contains(pos)) return id;
  }
  return {};
}

void CallFlowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (renderer_.isValid()) renderer_.render(&painter, QRectF(rect()));
}

void CallFlowView::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release on a clickable node is reported.
  if (event->button() != Qt::LeftButton) return;
  const std::string id = NodeAt(event->position());
  if (!id.empty() && nodeClicked) nodeClicked(id);
}

void CallFlowView::mouseMoveEvent(QMouseEvent* event) {
  // The pointing hand appears only over clickable nodes.
  setCursor(NodeAt(event->position()).empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

CallFlowWindow::CallFlowWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_flow"));
  setWindowTitle(QStringLiteral("Схема вызова"));
  resize(900, 600);

  view = new CallFlowView;
  scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scroll"));
  scroll->setWidget(view);
  // The view keeps the picture's size, and the scroll area scrolls pictures larger than the
  // window.
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignCenter);
  lbl_Hint = new QLabel(this);
  lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
  lbl_Hint->setWordWrap(true);
  bt_Refresh = new QPushButton(QStringLiteral("Обновить"), this);
  bt_Refresh->setObjectName(QStringLiteral("bt_Refresh"));
  bt_SaveSvg = new QPushButton(QStringLiteral("Сохранить SVG..."), this);
  bt_SaveSvg->setObjectName(QStringLiteral("bt_SaveSvg"));
  bt_SavePng = new QPushButton(QStringLiteral("Сохранить PNG..."), this);
  bt_SavePng->setObjectName(QStringLiteral("bt_SavePng"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lbl_Hint, 1);
  buttons->addWidget(bt_Refresh);
  buttons->addWidget(bt_SaveSvg);
  buttons->addWidget(bt_SavePng);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addLayout(buttons);

  connect(bt_Refresh, &QPushButton::clicked, this, [this] {
    if (refresh) refresh();
  });
  connect(bt_SaveSvg, &QPushButton::clicked, this, [this] { AskAndExport("svg"); });
  connect(bt_SavePng, &QPushButton::clicked, this, [this] { AskAndExport("png"); });
}

void CallFlowWindow::ShowGraph(const FlowGraph& graph, const std::string& defaultName) {
  graph_ = graph;
  defaultName_ = defaultName;
  dot_ = CallFlowToDot(graph_);
  const RenderedGraph rendered = GraphvizRenderer().Render(dot_, "svg");
  svg_ = rendered.bytes;
  std::vector<std::string> clickable;
  for (const FlowNode& node : graph_.nodes) {
    // Only nodes that name a table are made clickable.
    if (!node.table.empty()) clickable.push_back(node.id);
  }
  // Load is not called when rendering failed; the save buttons are enabled only when a picture is
  // on show.
  const bool shown = rendered.ok() && view->Load(svg_, std::move(clickable));
  bt_SaveSvg->setEnabled(shown);
  bt_SavePng->setEnabled(shown);
  lbl_Hint->setText(shown ? QStringLiteral("Щелчок по меню или линии выбирает его в дереве; красным отмечено "
                                           "найденное проверкой конфигурации.")
                          : QStringLiteral("Схему не удалось построить: ") + Qt8(rendered.error));
}

// Gives an empty string on success and an error text otherwise; SVG uses the bytes already
// rendered, and other formats render the DOT again.
std::string CallFlowWindow::Export(const QString& path, const std::string& format) const {
  std::string bytes = svg_;
  if (format != "svg") {
    const RenderedGraph rendered = GraphvizRenderer().Render(dot_, format);
    if (!rendered.ok()) return rendered.error;
    bytes = rendered.bytes;
  }
  // QSaveFile replaces the target only on commit, so an open failure, a short write or a failed
  // commit leaves any existing file untouched and returns the message.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    return "Не удалось записать файл " + path.toStdString() + ": " + file.errorString().toStdString();
  }
  return {};
}

void CallFlowWindow::AskAndExport(const std::string& format) {
  const QString extension = Qt8(format);
  // "png" gives the filter "PNG (*.png)" and the suggested name defaultName_ + ".png".
  const QString filter = extension.toUpper() + QStringLiteral(" (*.") + extension + QStringLiteral(")");
  // The dialog asks before replacing an existing file.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить схему вызова"),
                                                    Qt8(defaultName_) + QStringLiteral(".") + extension, filter);
  if (path.isEmpty()) return;
  const std::string error = Export(path, format);
  if (!error.empty()) QMessageBox::warning(this, QStringLiteral("Ошибка"), Qt8(error));
}

}  // namespace quillon
