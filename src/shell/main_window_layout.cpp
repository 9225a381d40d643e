// The widgets of the main window: tool bar, menu, client area and status bar.
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/device_configuration.h"
#include "shell/configuration_tools.h"
#include "shell/database_tree_view.h"
#include "shell/main_window.h"
#include "shell/pictures.h"

namespace quillon {
namespace {

// Sizes in pixels. All but kSplitterWidth are lower bounds that the code below raises when the
// desktop's style or the texts shown need more; kSplitterWidth is the exact width of the splitter
// handle.
constexpr int kToolBarHeight = 28;
constexpr int kTreePanelWidth = 218;
constexpr int kSplitterWidth = 3;
constexpr int kHintPanelWidth = 590;
constexpr int kPortPanelWidth = 50;
constexpr int kDeviceTypePanelWidth = 100;
constexpr int kDevicePanelHeight = 84;

// Creates a flat button owned by the bar and appends it after the bar's existing items, so calls
// must come in left-to-right order. The same hint serves as the tool tip and as the status-bar
// text while the pointer is over the button.
QToolButton* MakeToolButton(QToolBar& bar, const char* name, pictures::ToolGlyph glyph, const QString& hint) {
  auto* button = new QToolButton(&bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(pictures::Tool(glyph));
  button->setIconSize(QSize(16, 16));
  // The classic 25 x 22, or what the style needs around a 16-pixel picture.
  button->setFixedSize(QSize(25, 22).expandedTo(button->sizeHint()));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  bar.addWidget(button);
  return button;
}

// Appends an action to the end of menu. An empty hint, as for Сброс настроек and О программе,
// gives the status bar no text while that item is highlighted.
QAction* MakeMenuItem(QMenu& menu, const char* name, const QString& caption, const QString& hint) {
  QAction* action = menu.addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setStatusTip(hint);
  action->setToolTip(hint);
  return action;
}

// Vertical centring is always added to the horizontal alignment the caller passes, so every
// device-panel label sits in the middle of its grid row.
QLabel* MakePanelLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

// A sunken status panel at least width wide, wider when one of the texts it shows needs it; the
// stretching panel takes what the window has to spare.
QLabel* MakeStatusPanel(QStatusBar& bar, const char* name, int width, const QStringList& longestTexts, int stretch) {
  auto* panel = new QLabel(&bar);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setContentsMargins(2, 0, 2, 0);
  // needed is the pixel width of the widest text. For stPort, if COM99 measured 38 pixels and the
  // frame were 1 pixel, the minimum would be max(50, 38 + 2 + 2 + 2 + 4) = 50. A 45-pixel text
  // would make it 55.
  int needed = 0;
  // An empty list leaves needed at 0, so the width argument alone decides, as for stHint.
  for (const QString& text : longestTexts) needed = std::max(needed, panel->fontMetrics().horizontalAdvance(text));
  const QMargins margins = panel->contentsMargins();
  panel->setMinimumWidth(std::max(width, needed + margins.left() + margins.right() + 2 * panel->frameWidth() + 4));
  bar.addWidget(panel, stretch);
  return panel;
}

}  // namespace

// The bar is fixed at the top and can't be moved or floated. Its toggle action and the main
// window's context menu, through which a tool bar can be hidden, are turned off.
void Tfrm_main::BuildToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(Qt::TopToolBarArea, ToolBar1);

  bt_New = MakeToolButton(*ToolBar1, "bt_New", pictures::ToolGlyph::New, QStringLiteral("Создать базу настроек"));
  bt_Open = MakeToolButton(*ToolBar1, "bt_Open", pictures::ToolGlyph::Open, QStringLiteral("Открыть базу настроек"));
  bt_Save = MakeToolButton(*ToolBar1, "bt_Save", pictures::ToolGlyph::Save, QStringLiteral("Сохранить базу настроек"));
  ToolBar1->addSeparator();
  bt_Connect = MakeToolButton(*ToolBar1, "bt_Connect", pictures::ToolGlyph::Connect,
                              QStringLiteral("Подключиться к устройству"));
  // Its checked state shows the connection. SetShellState sets it from the connected flag, so the
  // toggle a click gives it lasts only until the next SetShellState call.
  bt_Connect->setCheckable(true);
  bt_Read =
      MakeToolButton(*ToolBar1, "bt_Read", pictures::ToolGlyph::Read, QStringLiteral("Чтение настроек из устройства"));
  bt_Write =
      MakeToolButton(*ToolBar1, "bt_Write", pictures::ToolGlyph::Write, QStringLiteral("Запись настроек в устройство"));

  // The classic 28 pixels, or what the bar needs around its buttons in the desktop's style.
  ToolBar1->setFixedHeight(std::max(kToolBarHeight, ToolBar1->minimumSizeHint().height()));

  connect(bt_New, &QToolButton::clicked, this, &Tfrm_main::New);
  connect(bt_Open, &QToolButton::clicked, this, &Tfrm_main::Open);
  // The button has its own slot rather than Save: SetShellState enables bt_Save for any modified
  // database, but enables mn_Save only when the database isn't untitled_.
  connect(bt_Save, &QToolButton::clicked, this, &Tfrm_main::SaveButtonClicked);
  connect(bt_Connect, &QToolButton::clicked, this, &Tfrm_main::ConnectButtonClicked);
  connect(bt_Read, &QToolButton::clicked, this, &Tfrm_main::Read);
  connect(bt_Write, &QToolButton::clicked, this, &Tfrm_main::Write);
}

// Builds four menus in menu-bar order. SetShellState later enables and disables the items stored
// in members here.
void Tfrm_main::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* file = bar->addMenu(QStringLiteral("Файл"));
  mn_New = MakeMenuItem(*file, "mn_New", QStringLiteral("Создать..."), QStringLiteral("Создать базу настроек"));
  mn_Open = MakeMenuItem(*file, "mn_Open", QStringLiteral("Открыть..."), QStringLiteral("Открыть базу настроек"));
  mn_Save = MakeMenuItem(*file, "mn_Save", QStringLiteral("Сохранить"), QStringLiteral("Сохранить базу настроек"));
  mn_SaveAs = MakeMenuItem(*file, "mn_SaveAs", QStringLiteral("Сохранить как ..."),
                           QStringLiteral("Сохранить под другим именем"));
  file->addSeparator();
  // Starts empty; SetShellState enables it only while it has entries and the window isn't busy.
  mn_Recent = file->addMenu(QStringLiteral("Последние файлы"));
  mn_Recent->setObjectName(QStringLiteral("mn_Recent"));
  file->addSeparator();
  mn_Exit = MakeMenuItem(*file, "mn_Exit", QStringLiteral("Выход"), QStringLiteral("Выход из программы"));

  QMenu* link = bar->addMenu(QStringLiteral("Связь"));
  // SetShellState copies the status tips of mn_Connect and mn_Disconnect into bt_Connect's tool
  // tip and status tip, so changing them changes the button's hint too.
  mn_Connect =
      MakeMenuItem(*link, "mn_Connect", QStringLiteral("Подключиться"), QStringLiteral("Подключиться к устройству"));
  mn_Disconnect =
      MakeMenuItem(*link, "mn_Disconnect", QStringLiteral("Отключиться"), QStringLiteral("Отключиться от устройства"));
  link->addSeparator();
  mn_Read =
      MakeMenuItem(*link, "mn_Read", QStringLiteral("Чтение..."), QStringLiteral("Чтение настроек из устройства"));
  mn_Write =
      MakeMenuItem(*link, "mn_Write", QStringLiteral("Запись..."), QStringLiteral("Запись настроек в устройство"));
  link->addSeparator();
  mn_DateTime =
      MakeMenuItem(*link, "mn_DateTime", QStringLiteral("Время и дата..."), QStringLiteral("Установка времени и даты"));

  QMenu* tools = bar->addMenu(QStringLiteral("Инструменты"));
  mn_Log =
      MakeMenuItem(*tools, "mn_Log", QStringLiteral("Диагностика"), QStringLiteral("Диагностика обработки звонков"));
  mn_ResetSettings = MakeMenuItem(*tools, "mn_ResetSettings", QStringLiteral("Сброс настроек"), QString());
  mn_UploadProgram = MakeMenuItem(*tools, "mn_UploadProgram", QStringLiteral("Обновление прошивки"),
                                  QStringLiteral("Обновление прошивки устройства"));
  new ConfigurationTools(*this, *tools);

  QMenu* help = bar->addMenu(QStringLiteral("Справка"));
  mnAbout = MakeMenuItem(*help, "mnAbout", QStringLiteral("О программе..."), QString());

  connect(mn_New, &QAction::triggered, this, &Tfrm_main::New);
  connect(mn_Open, &QAction::triggered, this, &Tfrm_main::Open);
  connect(mn_Save, &QAction::triggered, this, &Tfrm_main::Save);
  connect(mn_SaveAs, &QAction::triggered, this, &Tfrm_main::SaveAs);
  connect(mn_Exit, &QAction::triggered, this, &Tfrm_main::Exit);
  connect(mn_Connect, &QAction::triggered, this, &Tfrm_main::Connect);
  connect(mn_Disconnect, &QAction::triggered, this, &Tfrm_main::Disconnect);
  connect(mn_Read, &QAction::triggered, this, &Tfrm_main::Read);
  connect(mn_Write, &QAction::triggered, this, &Tfrm_main::Write);
  connect(mn_DateTime, &QAction::triggered, this, &Tfrm_main::DateTime);
  connect(mn_Log, &QAction::triggered, this, &Tfrm_main::Log);
  connect(mn_ResetSettings, &QAction::triggered, this, &Tfrm_main::ResetSettings);
  connect(mn_UploadProgram, &QAction::triggered, this, &Tfrm_main::UploadProgram);
  connect(mnAbout, &QAction::triggered, this, &Tfrm_main::About);
}

// Image1 and pnl_meedle share the client layout with equal stretch. SetShellState shows exactly
// one of them: the panel for Clean and Modified, the background picture otherwise.
void Tfrm_main::BuildClientArea() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  auto* clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);

  Image1 = new QLabel(client);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(pictures::Background(devicePixelRatio()));
  Image1->setAlignment(Qt::AlignCenter);
  clientLayout->addWidget(Image1, 1);

  pnl_meedle = new QWidget(client);
  pnl_meedle->setObjectName(QStringLiteral("pnl_meedle"));
  // Hidden until SetShellState is called with a shown state, so until then only the background
  // picture fills the window.
  pnl_meedle->hide();
  clientLayout->addWidget(pnl_meedle, 1);
  auto* middleLayout = new QVBoxLayout(pnl_meedle);
  middleLayout->setContentsMargins(0, 0, 0, 0);

  Splitter1 = new QSplitter(Qt::Horizontal, pnl_meedle);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(kSplitterWidth);
  Splitter1->setChildrenCollapsible(false);
  middleLayout->addWidget(Splitter1);

  pnl_tree = new QWidget(Splitter1);
  pnl_tree->setObjectName(QStringLiteral("pnl_tree"));
  pnl_tree->setMinimumWidth(kTreePanelWidth);
  auto* treeLayout = new QVBoxLayout(pnl_tree);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(2);
  kt_treeview = new DatabaseTreeView(pnl_tree);
  treeLayout->addWidget(kt_treeview, 1);

  GroupBox1 = new QGroupBox(pnl_tree);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* panel = new QGridLayout(GroupBox1);
  panel->setContentsMargins(6, 4, 6, 4);
  panel->setVerticalSpacing(2);
  lbl_nType = MakePanelLabel(GroupBox1, "lbl_nType", QStringLiteral("Тип устройства:"), Qt::AlignLeft);
  lbl_vType = MakePanelLabel(GroupBox1, "lbl_vType", QStringLiteral("KT1203/KT1206"), Qt::AlignRight);
  lbl_nSoftVer = MakePanelLabel(GroupBox1, "lbl_nSoftVer", QStringLiteral("Версия ПО"), Qt::AlignLeft);
  lbl_vSoftVer = MakePanelLabel(GroupBox1, "lbl_vSoftVer", QString(), Qt::AlignRight);
  lbl_nFreeSpace =
      MakePanelLabel(GroupBox1, "lbl_nFreeSpace", QStringLiteral("Объем своб. места в памяти:"), Qt::AlignLeft);
  lbl_vFreeSpace = MakePanelLabel(GroupBox1, "lbl_vFreeSpace", QString(), Qt::AlignRight);
  lbl_nDisc = MakePanelLabel(GroupBox1, "lbl_nDisc", QStringLiteral("Устройство не подключено"), Qt::AlignHCenter);
  panel->addWidget(lbl_nType, 0, 0);
  panel->addWidget(lbl_vType, 0, 1);
  panel->addWidget(lbl_nSoftVer, 1, 0);
  panel->addWidget(lbl_vSoftVer, 1, 1);
  panel->addWidget(lbl_nFreeSpace, 2, 0, 1, 2);
  panel->addWidget(lbl_vFreeSpace, 3, 0, 1, 2);
  // lbl_nDisc covers the same 4 x 2 cells as the other six labels and lies over them; the layout
  // itself hides none of them.
  panel->addWidget(lbl_nDisc, 0, 0, 4, 2);
  // The tree panel is as wide as the device panel needs for the longest device type.
  const QString placeholder = lbl_vType->text();
  // For the measurement only, lbl_vType briefly holds the longest configuration name, longest
  // meaning most UTF-8 bytes. A name replaces the text only if strictly longer, so the 13-byte
  // placeholder stays unless some name exceeds 13 bytes, and ties keep the earlier name.
  for (const DeviceConfiguration& configuration : DeviceConfigurations()) {
    if (configuration.Name.size() > lbl_vType->text().toStdString().size()) {
      lbl_vType->setText(QString::fromStdString(configuration.Name));
    }
  }
  // The group box's minimum width now includes the longest name, so the tree panel is never
  // narrower than that or than kTreePanelWidth.
  pnl_tree->setMinimumWidth(std::max(kTreePanelWidth, GroupBox1->minimumSizeHint().width()));
  // Restored so the label shows its original text; only the width measured above is kept.
  lbl_vType->setText(placeholder);
  GroupBox1->setMinimumHeight(kDevicePanelHeight);
  // A fixed vertical policy keeps the box at its hinted height, never below kDevicePanelHeight,
  // however tall the window gets.
  GroupBox1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  treeLayout->addWidget(GroupBox1);

  pnl_editor = new QWidget(Splitter1);
  pnl_editor->setObjectName(QStringLiteral("pnl_editor"));
  // The splitter refuses any drag that would leave the editor narrower than this.
  pnl_editor->setMinimumWidth(kMinimumEditorWidth);
  auto* editorLayout = new QVBoxLayout(pnl_editor);
  editorLayout->setContentsMargins(0, 0, 0, 0);

  // addWidget moves a widget already in the splitter. This order makes the tree index 0 and the
  // editor index 1, which the stretch factors and sizes below refer to.
  Splitter1->addWidget(pnl_tree);
  Splitter1->addWidget(pnl_editor);
  Splitter1->setStretchFactor(0, 0);
  // On a window resize the editor takes the whole change and the tree keeps its width.
  Splitter1->setStretchFactor(1, 1);
  // Starting widths: the tree gets kTreePanelWidth, and the editor gets what kClientWidth leaves
  // after the tree and the handle.
  Splitter1->setSizes({kTreePanelWidth, kClientWidth - kTreePanelWidth - kSplitterWidth});

  setCentralWidget(client);
}

// Adds three panels left to right: hint, port and device type. The size grip is off, so no resize
// grip is drawn in the corner.
void Tfrm_main::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("stStatus"));
  bar->setSizeGripEnabled(false);
  QStringList deviceTypes;
  for (const DeviceConfiguration& configuration : DeviceConfigurations()) {
    deviceTypes.push_back(QString::fromStdString(configuration.Name));
  }
  stHint = MakeStatusPanel(*bar, "stHint", kHintPanelWidth, {}, 1);
  // SetShellState writes either USB or COM followed by comPort_. COM99 sizes the panel for a
  // two-digit port number.
  stPort = MakeStatusPanel(*bar, "stPort", kPortPanelWidth, {QStringLiteral("COM99"), QStringLiteral("USB")}, 0);
  stDeviceType = MakeStatusPanel(*bar, "stDeviceType", kDeviceTypePanelWidth, deviceTypes, 0);
}

}  // namespace quillon
