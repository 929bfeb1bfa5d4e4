// The main window: creation, showing, the kernel's run, resize and close.

#include "shell/panelport.h"
#include "shell/linkcommands.h"
#include "app/ui/endonsignal.h"
#include "app/ui/stairdialog.h"
#include "app/ui/roofeditorhost.h"
#include "app/ui/costestimatehost.h"
#include "app/ui/droptarget.h"
#include "app/ui/btlbrowser.h"
#include "app/ui/dbbrowser.h"
#include "app/ui/dbeditor.h"
#include "app/ui/mainform.h"
#include "app/ui/screenports.h"

#include <clocale>
#include <cstdio>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/crtio.h"
#include "shell/cmdstate.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/gdtcall.h"
#include "shell/inputread.h"
#include "shell/menufile.h"
#include "shell/programhost.h"
#include "shell/screennodes.h"
#include "shell/screensetup.h"
#include "shell/screensink.h"
#include "shell/shelltexts.h"
#include "shell/shadelib.h"
#include "commands/view3d/shadecmds.h"
#include "shell/startup.h"
#include "shell/stationcfg.h"
#include "shell/uinode.h"
#include "shell/workwin.h"
#include "shell/dwgload.h"
#include "shell/dwgsave.h"
#include "shell/dwgstart.h"
#include "shell/workstart.h"
#include "app/ui/clipbitmap.h"
#include "app/ui/consoleitems.h"
#include "app/ui/crtwindow.h"
#include "app/ui/tabletitems.h"
#include "app/ui/editdatadlg.h"
#include "app/ui/frmmodule.h"
#include "app/ui/macroforms.h"
#include "app/ui/frmpilot.h"
#include "app/ui/guideviewer.h"
#include "app/ui/iconbars.h"
#include "app/ui/infodlg.h"
#include "app/ui/mainmenu.h"
#include "app/ui/itemshortcuts.h"
#include "app/ui/objectsdlg.h"
#include "app/ui/optionsdlg.h"
#include "app/ui/propertiesdlg.h"
#include "app/ui/forms/qtmsgbox.h"
#include "app/ui/zoomchoice.h"
#include "app/ui/icrhost.h"
#include "app/ui/panelbars.h"
#include "app/ui/coordbar.h"
#include "app/ui/navbar.h"
#include "app/ui/statebar.h"
#include "app/ui/switchbar.h"
#include "app/ui/frmtxtsearch.h"
#include "app/ui/frmtxtstyle.h"
#include "app/ui/zonedlgs.h"
#include "app/ui/textstylebar.h"
#include "app/ui/qtpump.h"
#include "app/ui/qxclipboard.h"
#include "app/ui/viewpanel.h"
#include "app/ui/workwidget.h"
#include "kernel/base/globals.h"
#include "pictures/picdisplay.h"
#include "platform/ui/msgbox.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/save.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/gdi/gdi_qt.h"
#include "platform/text/inifile.h"
#include "platform/ui/display.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>

namespace {

constexpr int kMsgRunKernel = 2, kMsgEndKernel = 3;
constexpr int kMenuSequenceQuit = 2;
constexpr uint16_t kVkDelete = 0x2E;
constexpr int16_t kResizeNotice = 1567;
constexpr size_t kPixelZoomRecordSize = 270;
constexpr const char* kLayoutSection = "MainWindow";
constexpr const char* kRecentSection = "Recent File List";

QString Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return QString::fromStdString(plat::AnsiToUtf8(s));
}

TEventGate& Gate() {
  TEventGate* g = EventGate();
  return g ? *g : *EventGateCreate();
}

// ---- The start-up steps of the main window's part -------------------------------------------

std::vector<uint8_t>& PixelZoomRecord() {
  static std::vector<uint8_t> record;
  return record;
}

// The cursor state starts empty, the cursor shown.
bool CursorStateStep() {
  CursorState() = TCursorState{};
  return true;
}

// The text console: its window is created hidden beside the main form and
// the console routines start on it.
QWidget* g_consoleOwner = nullptr;
bool ConsoleStep() {
  TDlgCrtWindow* w = CrtWindowCreate(g_consoleOwner);
  w->hide();
  return CrtInit(true, KernelGlobals ? KernelGlobals->AsciiMonitor : 0);
}

bool PixelZoomStep() {
  PixelZoomRecord().assign(kPixelZoomRecordSize, 0);
  return PixelZoomRecord().size() == kPixelZoomRecordSize;
}

// The work window's picture as a bitmap file (the shading command's copy).
TGdtDLL* g_savedWindow = nullptr;
bool SaveWorkWindowPicture(const std::string& fileName) {
  const QImage* image = g_savedWindow ? gdi::WindowImage(g_savedWindow->Window()) : nullptr;
  return image && image->save(QString::fromStdString(plat::AnsiToUtf8(plat::NativePath(fileName))), "BMP");
}

bool ShadeStep() {
  StartupState().shadingStarted = true;
  return ShadeStart();
}

// The items that act directly and whose part this build lacks.
struct TDirectItem {
  TMenuGroup group;
  const char* name;
  const char* caption;
};
const TDirectItem kDirectItems[] = {
    {kMgFile, "MnuDateiNeu", "&Nový"},
    {kMgFile, "MnuDateiOeffnen", "&Otevřít..."},
    {kMgFile, "MnuDateiSpeichern", "&Uložit"},
    {kMgFile, "MnuDateiSpeichernunter", "Uložit &jako..."},
    {kMgFile, "MnuDateiKopie", "Uložit &kopii..."},
    {kMgFile, "MnuDateiZavrit", "&Zavřít"},
    {kMgFile, "MnuDateiEigenschaften", "&Vlastnosti výkresu..."},
    {kMgFile, "Druckereinrichten1", "Nastavení tiskárny..."},
};

// The caption and the recent-file list of the drawing files' state.
class TMainFilePort : public IMainFilePort {
 public:
  explicit TMainFilePort(TDlgVelmar32Main* w) : w_(w) {}
  void SetCaption(const std::string& caption) override {
    w_->setWindowTitle(QString::fromStdString(plat::AnsiToUtf8(caption)));
  }
  void RecentListChanged() override { w_->BuildRecentFileMenu(); }
  void DrawingOpened(const std::string& file) override {
    ContextIconsLoadForDrawing(file);
    // The switches bar shows the opened drawing's switches (its current
    // layer's snap among them) from the start.
    if (ISwitchBarPort* b = DbSwitchBarPort()) b->ShowSwitches();
  }

 private:
  TDlgVelmar32Main* w_;
};

}  // namespace

TDlgVelmar32Main::TDlgVelmar32Main(const TMainFormOptions& options) : options_(options) {
  g_consoleOwner = this;
  FormCreate();
}

TDlgVelmar32Main::~TDlgVelmar32Main() {
  IcrLinkStop();
  MacroDialogFree();
  MacroDialogHooks().create = nullptr;
  CrtWindowFree();
  if (g_consoleOwner == this) g_consoleOwner = nullptr;
  if (ContextIcons() && ContextIcons()->Toolbar() == Bar("QXDBContextIcons")) ContextIconsFree();
  TextStyleBarInstallEntries(nullptr);
  TextSearchDialogInstall(false);
  TextStyleFormsInstall(false);
  ChangeFormsInstall(false);
  SetDrawAreaSaver(nullptr);
  g_savedWindow = nullptr;
  StartDialogsInstall(nullptr);
  BtlBrowsersInstall(nullptr);
  DbBrowserInstall(false);
  MainFileSetPort(nullptr);
  DbErrorPortRemove();
  delete filePort_;
  ScreenNodeRouterRemove();
  if (tree_) {
    for (int16_t id : {1, 12}) {
      UiNode* n = nullptr;
      if (UiNodeFindId(tree_->nodes, id, n) && n->data) KeyNodeDataFree(static_cast<TKeyTrack*>(n->data));
    }
    UiTreeFree(tree_);
  }
  ScreenNodeServices() = TScreenNodeServices{};
  DialogHooks() = TDialogHooks{};
  EditDataDestroy();
  UiLayoutServices() = TUiLayoutServices{};
  if (TEventGate* g = EventGate()) g->SetWindow(nullptr);
  if (driverBound_) {
    SaveWindowLayout(kLayoutSection);
    ScreenSinkRemove();
  }
  // The widget goes first: the work window must outlive it.
  delete widget_;
  widget_ = nullptr;
  SetCurrentDevice(nullptr);
  SetCurrentDisplayList(nullptr);
}

void TDlgVelmar32Main::FormCreate() {
  LoadOptions();
  filePort_ = new TMainFilePort(this);
  MainFileSetPort(filePort_);
  // The drawing database's internal errors reach the user: the info line,
  // the debug log and an error box (without the port, only the error output).
  DbErrorPortInstall();
  StartDialogsInstall(this);
  BtlBrowsersInstall(this);
  DbBrowserInstall(true);
  DbEditorInstall(true);
  // Screen panels and the pixel zoom keep the pixels under them.
  ScreenPanelPortsInstall();
  setWindowTitle(Res(kResShellCaption));
  setObjectName("DlgVelmar32Main");
  QSize size(800, 600);
  if (QScreen* s = QGuiApplication::primaryScreen()) size = s->availableSize() * 3 / 4;
  resize(size);

  if (options_.devicesFromConfig) CfgFixStationFile(ConfigFileName());
  TMainDevices dev = options_.devicesFromConfig
                         ? GdtBindMainDevicesFromConfig(size.width(), size.height())
                         : GdtBindMainDevices(options_.device1, options_.device2, size.width(), size.height());
  work_ = dev.workWindow;
  driverBound_ = dev.driverBound;
  displayListBound_ = dev.displayListBound;
  if (work_ && driverBound_) {
    widget_ = new TWorkWidget(work_, this);
    widget_->setObjectName("WorkWindow");
    setCentralWidget(widget_);
    TEventGate& gate = Gate();
    work_->SetOnMouseMove([](TGdtDLL*, uint8_t shift, int16_t x, int16_t y) { Gate().MouseMove(shift, x, y); });
    work_->SetOnMouseDown(
        [](TGdtDLL*, int b, uint8_t shift, int16_t x, int16_t y) { Gate().MouseDown(b, shift, x, y); });
    work_->SetOnMouseUp(
        [](TGdtDLL*, int b, uint8_t shift, int16_t x, int16_t y) { Gate().MouseUp(b, shift, x, y); });
    work_->SetOnMouseLeave([](TGdtDLL*) { Gate().MouseLeave(); });
    // Typed keys: the virtual key first (function and cursor keys become
    // key codes there), then the character it types, unless the key was
    // taken already.
    work_->SetOnKeyDown([](TGdtDLL*, uint16_t& vk, uint8_t shift) { Gate().KeyDown(vk, shift); });
    work_->SetOnKeyUp([](TGdtDLL*, uint16_t& vk, uint8_t shift) { Gate().KeyUp(vk, shift); });
    work_->SetOnKeyPress([](TGdtDLL*, char& c) { Gate().KeyPress(static_cast<unsigned char>(c)); });
    // Until the kernel runs, a resize only moves the active rectangle.
    work_->SetOnResize([](TGdtDLL* w) { w->SetActiveRect(); });
    gate.SetWindow(work_->Window());
    gate.SetWindowHeight(int16_t(size.height()));
    ScreenSinkInstall();
    PicturesInstall();
    QxClipboardInstall();
    // The clipboard's bitmap saved into a picture slot's file (command 3021).
    ClipboardBitmapInstall();
    ViewPanelInstall(this);
    g_savedWindow = work_;
    SetDrawAreaSaver(&SaveWorkWindowPicture);
    BuildInputTree();
  }
  RegisterMenuFileTexts();
  BuildMenus();
  BuildRecentFileMenu();
  SetMenuShortcuts();
  BuildBars();
  // Enabled by the switch bar's wall mode; nothing enables it before.
  if (QAction* a = MenuItem("MnuArchitekt")) a->setEnabled(false);
  EditDataCreate(this);
}

void TDlgVelmar32Main::BuildInputTree() {
  if (!UiTreeAlloc(tree_)) return;
  UiLayoutServices().panelCreate = [](int16_t) -> void* { return KeyNodeDataAlloc(); };
  if (!UiLayoutBuild(*tree_)) return;
  static UiTree* current = nullptr;
  current = tree_;
  ScreenNodeServices().firstNode = [] { return current ? current->nodes : nullptr; };
  ScreenNodeRouterInstall(tree_);
}

// The outside links' items: each runs its installed command, or says that
// the command is missing.
void TDlgVelmar32Main::BuildLinkItems(QMenu* extras) {
  struct TLinkItem {
    const char* name;
    const char* caption;
    void (*TLinkCommands::*command)();
  };
  static const TLinkItem kItems[] = {
      {"MnuKrovy", "&Krovy...", &TLinkCommands::roofTimber},
      {"MnuImportX3K", "&Import 3D objektu...", &TLinkCommands::import3d},
      {"MnuParvo", "Ná&hled 3D...", &TLinkCommands::preview3d},
      {"MnuExportX3K", "&Export 3D objektů...", &TLinkCommands::export3d},
  };
  extras->addSeparator();
  auto add = [this](QMenu* m, const TLinkItem& it) {
    QAction* a = AddItem(m, it.name, it.caption);
    const auto command = it.command;
    const std::string caption = it.caption;
    connect(a, &QAction::triggered, this, [command, caption] {
      if (void (*run)() = LinkCommands().*command)
        run();
      else
        MenuCommandMissing(caption);
    });
  };
  for (const TLinkItem& it : kItems) add(extras, it);
  static const TLinkItem kVis[] = {
      {"MNUStartVELMARvis", "&Start", &TLinkCommands::visStart},
      {"MNUSetTextureVELMARvis", "Soubor &textur...", &TLinkCommands::visChooseTextures},
      {"MNUSaveTextureVELMARvis", "&Uložit textury", &TLinkCommands::visReadTextures},
  };
  QMenu* vis = extras->addMenu(QString::fromUtf8("VELMARvis"));
  vis->setObjectName("MnuVELMARvis");
  for (const TLinkItem& it : kVis) add(vis, it);
  // Files and addresses dropped onto the window (as platform texts).
  auto* drop = new TybDropTarget(this);
  drop->OnDropFiles = [](TybDropTarget*, const QStringList& files) {
    if (!files.isEmpty() && LinkCommands().dropItem)
      LinkCommands().dropItem(plat::Utf8ToAnsi(files.front().toStdString()));
  };
  drop->OnDropURL = [](TybDropTarget*, const QString& url) {
    if (LinkCommands().dropItem) LinkCommands().dropItem(plat::Utf8ToAnsi(url.toStdString()));
  };
}

QAction* TDlgVelmar32Main::AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  items_[name] = a;
  return a;
}

void TDlgVelmar32Main::BuildMenus() {
  static const char* const kGroupNames[kMgCount] = {"MnuDatei",    "MnuAnzeige", "MnuZeichnen",
                                                    "MnuZeichnen3D", "MnuEdit",  "MnuEdit3D",
                                                    "MnuArchitekt", "MnuAnsicht", "MnuExtras"};
  QMenu* menus[kMgCount] = {};
  for (int g = 0; g < kMgCount; ++g) {
    menus[g] = menuBar()->addMenu(QString::fromUtf8(MenuGroupCaption(TMenuGroup(g))));
    menus[g]->setObjectName(kGroupNames[g]);
    items_[kGroupNames[g]] = menus[g]->menuAction();
  }
  for (const TDirectItem& d : kDirectItems) {
    QAction* a = AddItem(menus[d.group], d.name, d.caption);
    const std::string name = d.name, caption = d.caption;
    connect(a, &QAction::triggered, this, [this, name, caption] {
      if (!MainFileMenuItem(Gate(), name)) MenuCommandMissing(caption);
    });
  }
  // The dialogs of this build open from their items (and the properties
  // form from the root command too).
  DialogHooks().showDrawingProperties = [] { ShowPropertiesDialog(); };
  // A wait the user watches paints its line (and the window under the
  // boxes that came and went); input and the signals wait
  // for its end.
  DialogHooks().paintWhileWaiting = [] {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers, 15);
  };
  InstallFileSelectDialogs();
  InstallMacroDialogs(this);
  InstallStairDialog(this);
  InstallRoofEditorHost();
  InstallCostEstimateHost(this);
  if (QAction* a = MenuItem("MnuDateiEigenschaften")) {
    a->disconnect(this);
    connect(a, &QAction::triggered, this, [] { ShowPropertiesDialog(); });
  }
  fileMenu_ = menus[kMgFile];
  recentSeparator_ = menus[kMgFile]->addSeparator();
  int count = 0;
  const TMenuKeyItem* rows = MenuKeyItems(count);
  for (int i = 0; i < count; ++i) {
    const TMenuKeyItem& row = rows[i];
    QMenu* menu = menus[row.group];
    if (row.submenu) {
      // Items of one submenu share it, made at its first item.
      const QString caption = QString::fromUtf8(row.submenu);
      QMenu* sub = nullptr;
      for (QAction* x : menu->actions())
        if (x->menu() && x->text() == caption) sub = x->menu();
      menu = sub ? sub : menu->addMenu(caption);
    }
    QAction* a = AddItem(menu, row.name, row.caption);
    const int n = row.n;
    connect(a, &QAction::triggered, this, [this, n] { PostUserMessage(this, n); });
    if (!MenuKeyItemBuilt(row)) {
      const QString why = QString::fromStdString(CommandMissingText());
      a->setEnabled(false);
      a->setToolTip(why);
      a->setStatusTip(why);
    }
  }
  menus[kMgExtras]->addSeparator();
  QAction* options = AddItem(menus[kMgExtras], "MnuExtrasOptionen", "Mo&žnosti...");
  connect(options, &QAction::triggered, this, [this] { ShowOptionsDialog(this); });
  QAction* textStyle = AddItem(menus[kMgExtras], "MnuExtrasTextStyle", "Nastavení &textu...");
  connect(textStyle, &QAction::triggered, this, [] { TextStyleDialogAroundBar(0); });
  QAction* objects = AddItem(menus[kMgExtras], "MnuExtrasObjekte", "&Objekty výkresu...");
  connect(objects, &QAction::triggered, this, [this] { ObjectsDialogShow(this); });
  BuildLinkItems(menus[kMgExtras]);
  ConsoleItemsInstall(this, menus[kMgExtras]);
  TabletItemsInstall(this, menus[kMgExtras], Gate(), widget_, MainIniFileName());
  // The element data of the identified building element (selection set 12).
  QAction* elemData = AddItem(menus[kMgDisplay], "MnuAnzeigeElemDaten", "&Data prvku...");
  connect(elemData, &QAction::triggered, this, [] { EditDataAction(kElemDataSet, 0); });
  DialogHooks().elemDataAction = &EditDataAction;
  DialogHooks().elemDataRecord = [](int16_t action) -> TElemDefRec* {
    TDlgEditData* d = EditDataDialog();
    if (!d) return nullptr;
    return action == 2 ? d->SelectRecord() : d->ChangeRecord();
  };
  QMenu* help = menuBar()->addMenu(QString::fromUtf8("Nápo&věda"));
  help->setObjectName("MnuHilfe");
  items_["MnuHilfe"] = help->menuAction();
  // The user guide, in a window of its own beside the drawing.
  QAction* guide = AddItem(help, "MnuHilfePrirucka", "&Příručka");
  connect(guide, &QAction::triggered, this, [this] { ShowUserGuide(this); });
  QAction* info = AddItem(help, "MnuHilfeInfo", "&Info");
  connect(info, &QAction::triggered, this, [] { ShowInfoDialog(); });
  menus[kMgFile]->addSeparator();
  QAction* quit = AddItem(menus[kMgFile], "MnuDateiBeenden", "&Konec");
  connect(quit, &QAction::triggered, this, [this] { close(); });
}

QKeySequence MenuShortcutKeys(int value) {
  const int vk = value & 0xFF;
  int key = 0;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) key = vk;
  else if (vk >= 0x70 && vk <= 0x7B) key = Qt::Key_F1 + (vk - 0x70);
  else if (vk == 0x09) key = Qt::Key_Tab;
  else if (vk == 189) key = Qt::Key_Minus;
  else if (vk == 191) key = Qt::Key_Slash;
  else if (vk == 219) key = Qt::Key_BracketLeft;
  else if (vk == 226) key = Qt::Key_Less;
  if (!key) return {};
  int mods = 0;
  if (value & 8192) mods |= Qt::SHIFT;
  if (value & 16384) mods |= Qt::CTRL;
  if (value & 32768) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

void TDlgVelmar32Main::SetMenuShortcuts() {
  RegisterMenuShortcutTexts();
  // Each key bound once, the first item of the table that shows it taking
  // it, and an item's key with Alt before a menu-bar caption's letter.
  auto* keys = new TItemShortcuts(this);
  for (int i = 0; i < MenuShortcutCount(); ++i) {
    QAction* a = MenuItem(MenuShortcutItem(i));
    // The two submenu items have no command of their own to start.
    if (!a || a->menu()) continue;
    keys->Bind(a, MenuShortcutKeys(MenuShortcutValue(i)));
  }
}

void TDlgVelmar32Main::BuildBars() {
  QToolBar* undo = addToolBar(QString::fromUtf8("Zpět/Obnov"));
  undo->setObjectName("QXDBURdo");
  QAction* sbUndo = undo->addAction(QString::fromUtf8("Zpět"));
  sbUndo->setObjectName("SBUndo");
  QAction* sbRedo = undo->addAction(QString::fromUtf8("Obnov"));
  sbRedo->setObjectName("SBRedo");
  bars_["QXDBURdo"] = undo;
  // The edit menu's undo and redo items open it, as the bar's buttons do.
  QAction* miUndo = nullptr;
  QAction* miRedo = nullptr;
  if (QAction* edit = MenuItem("MnuEdit"))
    if (QMenu* m = edit->menu()) {
      QAction* first = m->actions().value(0);
      miUndo = new QAction(QString::fromUtf8("Zpět"), m);
      miUndo->setObjectName("MnuBearbeitenUndo");
      miRedo = new QAction(QString::fromUtf8("Obnov"), m);
      miRedo->setObjectName("MnuBearbeitenRedo");
      m->insertActions(first, {miUndo, miRedo});
      if (first) m->insertSeparator(first);
      items_["MnuBearbeitenUndo"] = miUndo;
      items_["MnuBearbeitenRedo"] = miRedo;
    }
  undoBar_ = new TUndoBar(undo, miUndo, miRedo);
  undoBar_->Install();
  QToolBar* info = new QToolBar(QString::fromUtf8("Informace"), this);
  info->setObjectName("QXDBInfo");
  auto* icon = new QLabel(info);
  icon->setObjectName("ImgInfo");
  info->addWidget(icon);
  auto* label = new TFitLabel(info);
  label->setObjectName("LInfo");
  info->addWidget(label);
  addToolBar(Qt::BottomToolBarArea, info);
  bars_["QXDBInfo"] = info;
  addToolBarBreak(Qt::BottomToolBarArea);
  // The function keys, navigation and state bars stand in the left dock,
  // the coordinates and switches in the right one, each in its column
  // layout; the input and info lines lie at the bottom.
  panels_ = new TPanelBars(this, label);
  bars_["QXDBInput"] = findChild<QToolBar*>("QXDBInput");
  bars_["QXDBTools"] = findChild<QToolBar*>("QXDBTools");
  // The keys' column grows with the menu: navigation and state beside it.
  addToolBarBreak(Qt::LeftToolBarArea);
  auto* nav = new TNavBar(this);
  addToolBar(Qt::LeftToolBarArea, nav);
  bars_["QXDBNav"] = nav;
  state_ = new TStateBar(this);
  addToolBar(Qt::LeftToolBarArea, state_);
  state_->Refresh();
  bars_["QXDBState"] = state_;
  auto* coord = new TCoordBar(this);
  addToolBar(Qt::RightToolBarArea, coord);
  bars_["QXDBCoord"] = coord;
  switches_ = new TSwitchesBar(this);
  addToolBar(Qt::RightToolBarArea, switches_);
  switches_->Install();
  switches_->Refresh();
  bars_["QXDBSwitches"] = switches_;
  // The text style bar: shown by the text commands (and from the bars'
  // menu); while shown it holds the current text settings.
  auto* textStyle = new TTextStyleToolBar(this);
  addToolBar(Qt::TopToolBarArea, textStyle);
  textStyle->hide();
  textStyle->FocusDrawing = [this] {
    if (widget_) widget_->setFocus();
  };
  TextStyleBarInstallEntries(textStyle);
  TextSearchDialogInstall(true);
  TextStyleFormsInstall(true);
  ChangeFormsInstall(true);
  bars_["QXDBTextStyle"] = textStyle;
  BuildIconBars();
  BuildBarItems();
  SetBarFont();
}

// The five tool windows' font: size "Groesse" of section "GDI" of the main
// ini file (8 when not set, kept within 5..13); the bars are at least as
// wide as " MM MMMMMMMM" in it.
void TDlgVelmar32Main::SetBarFont() {
  int size = 8;
  if (!MainIniFileName().empty()) size = plat::IniFile(MainIniFileName()).ReadInteger("GDI", "Groesse", 8);
  size = std::clamp(size, 5, 13);
  QFont f = font();
  f.setPointSize(size);
  const int width = QFontMetrics(f).horizontalAdvance(QStringLiteral(" MM MMMMMMMM"));
  for (const char* name : {"QXDBTools", "QXDBNav", "QXDBState", "QXDBCoord", "QXDBSwitches"})
    if (QToolBar* bar = Bar(name)) {
      bar->setFont(f);
      bar->setMinimumWidth(width);
    }
}

// The display menu's bar items: each shows or hides its bar, and its check
// mark follows the bar when it is closed or its layout is restored. A right
// click on a bar leaves the function-key menu (Shift+F10), as on the keys.
void TDlgVelmar32Main::BuildBarItems() {
  static const char* const kItems[][2] = {
      {"MIToolBar", "QXDBTools"},   {"MINavBar", "QXDBNav"},           {"MICoordBar", "QXDBCoord"},
      {"MIStateBar", "QXDBState"}, {"MISwitchesBar", "QXDBSwitches"}, {"MIUndoRedo", "QXDBURdo"},
      {"MIContextBar", "QXDBContextIcons"},
  };
  QAction* display = MenuItem("MnuAnzeige");
  QMenu* menu = display ? display->menu() : nullptr;
  if (menu) menu->addSeparator();
  for (const auto& item : kItems) {
    QToolBar* bar = Bar(item[1]);
    if (!bar) continue;
    bar->installEventFilter(this);
    if (!menu) continue;
    QAction* a = bar->toggleViewAction();
    a->setObjectName(item[0]);
    menu->addAction(a);
    items_[item[0]] = a;
  }
  for (const char* name : {"QXDBInput", "QXDBInfo"})
    if (QToolBar* bar = Bar(name)) bar->installEventFilter(this);
  // The right button belongs to the function-key menu, not to a bar menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

bool TDlgVelmar32Main::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton &&
      qobject_cast<QToolBar*>(watched)) {
    if (TEventGate* g = EventGate()) g->PutKeyCode(kKeyShiftF10);
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// The context icon bar (the current drawing's menu file, shown while it has
// buttons) and one bar per menu file of the icon folder (path entry 23) on a
// row of their own, listed in the display menu's "MIIconBars".
void TDlgVelmar32Main::BuildIconBars() {
  addToolBarBreak(Qt::TopToolBarArea);
  auto* context = new QToolBar(QString::fromUtf8("Ikony výkresu"), this);
  context->setObjectName("QXDBContextIcons");
  addToolBar(Qt::TopToolBarArea, context);
  context->setVisible(false);
  bars_["QXDBContextIcons"] = context;
  ContextIconsCreate(context);
  iconBars_ = new TQxIconBars(this);
  Str255 folder;
  GetPath(23, folder);
  iconBars_->SetFolder(plat::SlashPath(folder.str()));
  for (int i = 0; i < iconBars_->Count(); ++i)
    bars_[iconBars_->Bar(i)->objectName().toStdString()] = iconBars_->Bar(i);
  QMenu* list = nullptr;
  if (QAction* display = MenuItem("MnuAnzeige"))
    if (QMenu* m = display->menu()) {
      m->addSeparator();
      list = m->addMenu(QString::fromUtf8("Panely &ikon"));
      list->menuAction()->setObjectName("MIIconBars");
      items_["MIIconBars"] = list->menuAction();
    }
  iconBars_->SetMenuItem(list);
}

// Entries 2 to 6 of the recent drawings as numbered items after the file
// items ("&1 name" ...), each opening its drawing.
void TDlgVelmar32Main::BuildRecentFileMenu() {
  if (!fileMenu_) return;
  for (QAction* a : recentItems_) {
    fileMenu_->removeAction(a);
    delete a;
  }
  recentItems_.clear();
  const std::vector<std::string>& recent = MainFileState().recent;
  if (recent.size() < 2) return;
  QList<QAction*> items;
  for (size_t i = 1; i < recent.size() && i <= 5; ++i) {
    const std::string file = recent[i];
    auto* a = new QAction(QString("&%1 ").arg(i) + QString::fromStdString(plat::AnsiToUtf8(file)), fileMenu_);
    a->setObjectName(QString("MnuRecent%1").arg(i));
    connect(a, &QAction::triggered, this, [file] { RecentFileOpen(Gate(), file); });
    recentItems_.push_back(a);
    items.push_back(a);
  }
  auto* sep = new QAction(fileMenu_);
  sep->setSeparator(true);
  recentItems_.push_back(sep);
  items.push_back(sep);
  fileMenu_->insertActions(recentSeparator_, items);
}

QAction* TDlgVelmar32Main::MenuItem(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QToolBar* TDlgVelmar32Main::Bar(const std::string& name) const {
  auto it = bars_.find(name);
  return it == bars_.end() ? nullptr : it->second;
}

void TDlgVelmar32Main::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (shown_) return;
  shown_ = true;
  LoadWindowLayout(kLayoutSection);
  if (iconBars_) iconBars_->RefreshMenuChecks();
  // The drawing's bar shows only while it has buttons.
  if (QToolBar* context = Bar("QXDBContextIcons"))
    if (!ContextIcons() || ContextIcons()->Items().empty()) context->hide();
  // The work window takes the keyboard as the window comes up.
  activateWindow();
  if (widget_) widget_->setFocus();
  if (options_.startKernel && VelmarInit()) PostUserMessage(this, kMsgRunKernel);
}

bool TDlgVelmar32Main::VelmarInit() {
  phase_ = 2;
  bool failed = false;
  KernelStartSteps(failed, phase_);
  // The kernel's work start, then the command loop.
  if (!failed) failed = KernelStart();
  if (failed) {
    startFailed_ = true;
    PostUserMessage(this, kMsgEndKernel);
    return false;
  }
  // Handwriting recognition, when its program is installed beside ours.
  QAction* extras = MenuItem("MnuExtrasModule");
  IcrLinkStart(this, extras ? qobject_cast<QMenu*>(extras->associatedObjects().value(0)) : nullptr);
  if (switches_) switches_->ShowIcrButton(findChild<QAction*>("miSchrifterkennung") != nullptr);
  return true;
}

void TDlgVelmar32Main::OnWmUser2() {
  if (work_) {
    work_->SetOnResize([this](TGdtDLL*) { FormResize(); });
    work_->SetRedraw(true);
  }
  // Without the commands the loop starts with, it could only fail at once
  // and again: the window stays open and says what is missing.
  if (!HasCommand(kCmdDrawingLoad) || !HasCommand(kCmdRoot)) {
    const QString text = Res(kResCommandLoopMissing);
    if (auto* label = findChild<QLabel*>("LInfo")) label->setText(text);
    std::printf("%s\n", text.toStdString().c_str());
    std::fflush(stdout);
    return;
  }
  // Info texts reach the info line through the status record the panels show.
  TProgramLoopHost host(&Gate());
  TQtGatePump pump;
  Gate().SetPump(&pump);
  CmdLoopSetHost(&host);
  loopRunning_ = true;
  RunCommandLoop(0);
  loopRunning_ = false;
  CmdLoopSetHost(nullptr);
  Gate().SetPump(nullptr);
  PostUserMessage(this, kMsgEndKernel);
}

void TDlgVelmar32Main::OnWmUser3() {
  StopKernel();
  closing_ = true;
  close();
}

void TDlgVelmar32Main::StopKernel() {
  if (phase_ > 2) KernelStop();
  if (phase_ > 1) KernelStopSteps(phase_);
  phase_ = 1;
}

void TDlgVelmar32Main::FormResize() {
  if (!work_ || !work_->GetRedraw() || !widget_) return;
  work_->SetActiveRect();
  TEventGate& gate = Gate();
  gate.SetWindowHeight(int16_t(widget_->height()));
  // The screen areas and the view's mapping follow the new size, so clicks
  // land where the drawing is shown and the redraw fills the whole window.
  ScreenGeometryUpdate();
  gate.InjectKey(kVkDelete, 0);
  gate.PutChar(27);
  gate.PostResize(kResizeNotice);
}

bool TDlgVelmar32Main::event(QEvent* e) {
  const int n = UserMessageNumber(e);
  if (n == kMsgRunKernel) {
    OnWmUser2();
    return true;
  }
  if (n == kMsgEndKernel) {
    OnWmUser3();
    return true;
  }
  if (n >= 0 && MenuKeysRun(Gate(), n)) return true;
  // A dialog closed: the main window and its work window take the keyboard
  // back, so its shortcuts work again (a display without a window manager
  // gives it nobody).
  if (e->type() == QEvent::WindowUnblocked) {
    activateWindow();
    if (widget_) widget_->setFocus();
  }
  return QMainWindow::event(e);
}

void TDlgVelmar32Main::closeEvent(QCloseEvent* e) {
  if (closing_ || !loopRunning_) {
    StopKernel();
    SaveOptions();
    e->accept();
    return;
  }
  // The keys posted below lead the root command to its end without saving,
  // so the drawing is saved (or given up) here first; Cancel keeps it open.
  e->ignore();
  if (DialogHooks().closeQueryPrinting && !DialogHooks().closeQueryPrinting()) return;
  if (!MainCloseQuery()) return;
  SetAbortFlag();
  Gate().PostMenuKeys(kMenuSequenceQuit);
}

// ---- Options and window layout (the main ini file) -------------------------------------------

void TDlgVelmar32Main::LoadOptions() {
  if (!KernelGlobals || MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  TKernelGlobals& g = *KernelGlobals;
  g.ShowRefPoint = ini.ReadBool(kLayoutSection, "ShowRefPoint", false);
  g.VirtuelleSchnittpunkte = ini.ReadBool(kLayoutSection, "VirtuelleSchnittPunkte", false);
  g.FangTypAnzeigen = ini.ReadBool(kLayoutSection, "FangTypAnzeigen", false);
  g.FangMarkSize = int16_t(ini.ReadInteger(kLayoutSection, "FangMarkSize", 5));
  // The recent drawings: keys 1, 2, ... of their own section.
  std::vector<std::string>& recent = MainFileState().recent;
  recent.clear();
  for (int i = 1; i <= 6; ++i) {
    const std::string f = ini.ReadString(kRecentSection, std::to_string(i), "");
    if (f.empty()) break;
    // An older list may hold "\\" and names not spelt as on disk.
    recent.push_back(DrawingFileShown(f));
  }
}

void TDlgVelmar32Main::SaveOptions() {
  if (!KernelGlobals || MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  const TKernelGlobals& g = *KernelGlobals;
  ini.WriteBool(kLayoutSection, "ShowRefPoint", g.ShowRefPoint != 0);
  ini.WriteBool(kLayoutSection, "VirtuelleSchnittPunkte", g.VirtuelleSchnittpunkte != 0);
  ini.WriteBool(kLayoutSection, "FangTypAnzeigen", g.FangTypAnzeigen != 0);
  ini.WriteInteger(kLayoutSection, "FangMarkSize", g.FangMarkSize);
  ini.EraseSection(kRecentSection);
  const std::vector<std::string>& recent = MainFileState().recent;
  for (size_t i = 0; i < recent.size(); ++i) ini.WriteString(kRecentSection, std::to_string(i + 1), recent[i]);
}

void TDlgVelmar32Main::LoadWindowLayout(const char* section) {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  QSize screen(1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
  // The bars where the user left them: docked side, order, floating place.
  const std::string bars = ini.ReadString(section, "Bars", "");
  if (!bars.empty()) restoreState(QByteArray::fromHex(QByteArray::fromStdString(bars)));
  // The text style bar belongs to the text commands, which show it.
  if (QToolBar* b = Bar("QXDBTextStyle")) b->hide();
  if (ini.ReadBool(section, "Maximized", false)) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  if (!ini.ValueExists(section, "Width") && !ini.ValueExists(section, "Left")) return;  // first run: as created
  const int left = ini.ReadInteger(section, "Left", 0), top = ini.ReadInteger(section, "Top", 0);
  const int width = ini.ReadInteger(section, "Width", screen.width());
  const int height = ini.ReadInteger(section, "Height", screen.height());
  setGeometry(left, top, width > 0 ? width : screen.width(), height > 0 ? height : screen.height());
}

void TDlgVelmar32Main::SaveWindowLayout(const char* section) {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  ini.WriteString(section, "Bars", saveState().toHex().toStdString());
  const bool maximized = isMaximized();
  ini.WriteBool(section, "Maximized", maximized);
  if (maximized) return;
  const QRect r = geometry();
  ini.WriteInteger(section, "Left", r.left());
  ini.WriteInteger(section, "Top", r.top());
  ini.WriteInteger(section, "Width", r.width());
  ini.WriteInteger(section, "Height", r.height());
}

void MainFormRegisterSteps() {
  SetStartupStepProc(0, &CursorStateStep);
  SetStartupStepProc(6097, &ConsoleStep);
  SetStartupStepProc(6100, &PixelZoomStep);
  SetStartupStepProc(6103, &ShadeStep);
  GdtRegisterStartupSteps();
}

bool MainFormDisplayCheck() {
  if (plat::DisplayAvailable()) return true;
  RegisterShellResourceTexts();
  std::fprintf(stderr, "%s\n", Res(kResNoDisplay).toStdString().c_str());
  return false;
}

namespace {
void (*g_shownHook)(TDlgVelmar32Main*) = nullptr;
}  // namespace

TMainWindowShownHook SetMainWindowShownHook(TMainWindowShownHook hook) {
  const TMainWindowShownHook before = g_shownHook;
  g_shownHook = hook;
  return before;
}

void NumbersInCLocale() { std::setlocale(LC_NUMERIC, "C"); }

int MainFormRun() {
  static int argc = 1;
  static char name[] = "archdesk";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  NumbersInCLocale();
  // The ending signals, from before the main window on.
  EndSignalsServe();
  QtTranslationsInstall();
  QtMessageBoxInstall();
  ZoomChoiceInstall();
  int code = 0;
  {
    ShowInfoSplash();
    TDlgVelmar32Main form;
    form.show();
    FreeInfoSplash();
    if (g_shownHook) g_shownHook(&form);
    code = app.exec();
    // A start that failed is no run that went well, though its window
    // closed as asked.
    if (code == 0 && form.StartFailed()) code = 1;
  }
  QtMessageBoxRemove();
  QtTranslationsRemove();
  EventGateFree();
  return code;
}
