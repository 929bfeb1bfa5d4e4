// The catalogue browser window (see btlbrowser.h): its form, actions,
// keys and preview details. The tree is in btltreeview.cpp, the property
// frames and the preview pane in btlframes.cpp, the factory the program
// opens browsers through in btlbrowserinstall.cpp.
#include "app/ui/btlbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <unordered_map>

#include "shell/eventgate.h"
#include "shell/elembind.h"
#include "shell/gdtcall.h"
#include "commands/building/catalogue/symbol3d.h"
#include <QFileDialog>
#include "commands/building/catalogue/btldownload.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/btlsettings.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "design/dialogs/include/designdlg.h"
#include "design/fitout/include/fitout.h"
#include "design/small/preview/preview.h"
#include "kernel/base/palette.h"
#include "app/ui/btlbrowserkit.h"

using namespace catalogue;
using namespace btlbrowse;

// ---- The browser -------------------------------------------------------------------------------

std::function<bool(const QString&)>& TCommonBtlBrowser::Confirm() {
  // The function lives in a static and is returned by reference, so a caller can put another one
  // in its place and avoid the modal box. No is the default button, so a hasty Enter deletes
  // nothing.
  static std::function<bool(const QString&)> f = [](const QString& text) {
    return QMessageBox::question(QApplication::activeWindow(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  return f;
}

// Replaceable in the same way as Confirm(). An empty string means that the user picked nothing,
// and EditCategoryImage then leaves the category as it is.
std::function<QString()>& TCommonBtlBrowser::PickIconFile() {
  static std::function<QString()> f = [] {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromUtf8("Přiřazení ikony"), QString(),
                                        "Windows Bitmap (*.bmp)");
  };
  return f;
}

// Cuts the top left 16 x 16 pixels without scaling. The colour of the bottom left pixel (0, 15)
// counts as transparent and is replaced by the background. For a 10 x 10 picture that pixel lies
// outside and reads as black, so the area around the picture and its own black pixels all turn
// into background.
TCatBitmap TCommonBtlBrowser::CategoryIconOf(const QImage& picture, uint32_t background) {
  TCatBitmap b;
  b.width = b.height = 16;
  b.pixels.assign(256, 0);
  const QImage p = picture.convertToFormat(QImage::Format_RGB32);
  // Outside the picture the cut is black, as a bitmap extended.
  auto at = [&p](int x, int y) -> uint32_t {
    // The mask drops the alpha byte, so the comparison with the transparent colour looks at red,
    // green and blue only.
    return x < p.width() && y < p.height() ? uint32_t(p.pixel(x, y)) & 0xFFFFFFu : 0u;
  };
  const uint32_t transparent = at(0, 15);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint32_t c = at(x, y);
      b.pixels[size_t(y * 16 + x)] = c == transparent ? background : c;
    }
  return b;
}

void TCommonBtlBrowser::EditCategoryImage() {
  if (!Tree || !TCommonBtlTreeView::NodeCategory(Tree->currentItem())) return;
  const QString file = PickIconFile()();
  if (file.isEmpty()) return;
  QImage picture;
  if (!picture.load(file, "BMP")) {
    ErrorBox()(QString::fromUtf8("Obrázek \"%1\" nelze načíst.").arg(file));
    return;
  }
  // The tree's own base colour is passed as the background, so the transparent pixels blend into
  // the rows. It is baked into the stored pixels and does not follow a later change of the tree's
  // colours.
  Tree->SetCategoryImage(CategoryIconOf(picture, uint32_t(Tree->palette().color(QPalette::Base).rgb()) & 0xFFFFFFu));
}

std::function<void(const QString&)>& TCommonBtlBrowser::ErrorBox() {
  static std::function<void(const QString&)> f = [](const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QString(), text);
  };
  return f;
}

// The form is built first, because the tree goes into its splitter and its callbacks use the menus
// and actions. kind_ picks the settings section, the caption, the property frame and the extra
// link handling of kinds 3 and up. A catalogue that fails to load still gives a working form, only
// without a tree.
TCommonBtlBrowser::TCommonBtlBrowser(int browserKind, QWidget* owner) : TQxForm(owner), kind_(browserKind) {
  setObjectName("BtlBrowser");
  BuildForm();
  settings_ = std::make_unique<TBtlSettings>(MainIniFileName());
  settings_->SetAllDefaults(0, 0, 640, 480, 265, 290);
  settings_->SetSection(BtlBrowserSection(kind_));
  setWindowTitle(QString::fromUtf8("Výběr stavebního prvku - [%1]").arg(QString::fromUtf8(kCaptionKinds[kind_])));

  Tree = new TCommonBtlTreeView(kind_);
  try {
    Tree->LoadCatalogue();
    // A load error that is only noted in ErrorText is turned into an exception, so both ways of
    // failing end in the one catch below. The callbacks are set after this point.
    if (!Tree->ErrorText.empty()) throw EBtlItems(Tree->ErrorText);
    Tree->OnError = [this] { TreeError(); };
    Tree->OnEditImage = [this] { EditCategoryImage(); };
    Tree->OnSymbolFile = [this](const std::string& f) { SetPreviewFile(f); };
    Tree->OnNodeChange = [this](QTreeWidgetItem* n) { NodeChanged(n); };
    Tree->OnItemChanged = [this](TCommonBtlItem* i) { ItemChanged(i); };
    Tree->OnFormVisible = [this](bool on) { ShowForm(on); };
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { PostChoose(); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
      // An element row gets the element menu; every other state, the root included, gets the
      // category menu.
      const int s = TCommonBtlTreeView::NodeState(Tree->currentItem());
      (s == kNodeElement ? PMItems : PMCat)->popup(Tree->viewport()->mapToGlobal(p));
    });
    // Index 0 puts the tree above the preview, which is already in the splitter. From here on the
    // splitter is its parent; until then the tree has none, which is why the catch deletes it by
    // hand.
    SPItems->insertWidget(0, Tree);
  } catch (const std::exception& e) {
    delete Tree;
    // A null Tree is the mark of a failed load that the other methods test before they do anything
    // with the catalogue.
    Tree = nullptr;
    ShowError(QString("Při inicializaci editoru stavebních elementů se vyskytla následující chyba:\r\n%1")
                  .arg(Q(e.what())));
    // The frame is needed even without a tree, because NodeChanged and ShowItem use Props without
    // testing it. The same order holds on the normal path below.
    CreatePropsFrame();
    NodeChanged(nullptr);
    return;
  }
  FillPreviewDetails();
  CreatePropsFrame();
  PPreview->OnUrlDropped = [this](const QString& u) { UrlDropped(u); };
  PPreview->OnFilesDropped = [this](const QStringList& f) { FilesDropped(f); };
  // These kinds have no "3D symbol" line in the detail list, so they start on detail 0, the first
  // one of the catalogue.
  if (kind_ == 0 || kind_ >= 3) {
    PreviewDetail = 0;
    APreviewDetailExecute();
  }
  if (kind_ >= 3) ARemoveRelation->setVisible(true);
  // Called directly, so the header, the actions and the fields match the root without relying on
  // the tree to report a change of row.
  NodeChanged(Tree->RootNode());
  Tree->setCurrentItem(Tree->RootNode());
}

TCommonBtlBrowser::~TCommonBtlBrowser() {
  // A fetch still running is stopped; its end never reaches this form.
  download_.reset();
  // Deleted here while the browser's members still exist: the tree's callbacks capture this, and
  // as a child widget it would otherwise go only in the base class destructor. Deleting it also
  // takes it out of its splitter, so it is not freed twice.
  delete Tree;
  Tree = nullptr;
  // The command loop sees one Escape after the browser.
  if (TEventGate* g = EventGate()) g->PutChar(27);
}

// Creates the widgets first and connects the actions at the end. The constructor relies on
// SPItems, PCProperties, both tree menus and ARemoveRelation being there afterwards; the tree and
// the property frame are not made here.
void TCommonBtlBrowser::BuildForm() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar");
  auto act = [&](const char* name, const QString& text, const QKeySequence& key = {}) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    // Adding the action to the form itself keeps its shortcut working whether or not the action
    // also sits in the toolbar or a menu.
    addAction(a);
    return a;
  };
  AOk = act("AOk", "OK");
  ACancel = act("ACancel", "Storno");
  ANewItem = act("ANewItem", "Nový prvek", QKeySequence(Qt::Key_Insert));
  AEditItem = act("AEditItem", "Upravit prvek", QKeySequence(Qt::Key_F2));
  ADelItem = act("ADelItem", "Vymazat element", QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ANewCat = act("ANewCat", "Nová kategorie", QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  AEditCat = act("AEditCat", "Přejmenovat kategorii", QKeySequence(Qt::SHIFT | Qt::Key_F2));
  ADelCat = act("ADelCat", "Vymazat kategorii", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete));
  AEditImage = act("AEditImage", "Ikona kategorie");
  AHelp = act("AHelp", "Nápověda", QKeySequence(Qt::Key_F1));
  ARemoveRelation = act("ARemoveRelation", "Zrušit vazbu");
  ARemoveRelation->setVisible(false);
  for (QAction* a : {ANewCat, AEditCat, ADelCat, ANewItem, AEditItem, ADelItem, ARemoveRelation, AHelp})
    bar->addAction(a);
  top->addWidget(bar);

  SPProperties = new QSplitter(Qt::Horizontal, this);
  SPProperties->setObjectName("SPProperties");
  SPItems = new QSplitter(Qt::Vertical, SPProperties);
  SPItems->setObjectName("SPItems");
  // A QSplitter takes widgets created with it as parent as panes, in order of creation. So no
  // addWidget call is needed, and SPItems becomes the left pane and the properties side the right
  // one.
  auto* previewBox = new QWidget(SPItems);
  auto* pv = new QVBoxLayout(previewBox);
  pv->setContentsMargins(0, 0, 0, 0);
  CBPreviewDetail = new QComboBox(previewBox);
  CBPreviewDetail->setObjectName("CBPreviewDetail");
  PPreview = new TBtlPreview(previewBox);
  pv->addWidget(CBPreviewDetail);
  pv->addWidget(PPreview, 1);
  auto* right = new QWidget(SPProperties);
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(0, 0, 0, 0);
  Header = new QLabel(right);
  Header->setObjectName("Header");
  Header->setFrameShape(QFrame::Panel);
  PCProperties = new QTabWidget(right);
  PCProperties->setObjectName("PCProperties");
  MHint = new QPlainTextEdit(right);
  MHint->setObjectName("MHint");
  MHint->installEventFilter(this);
  rv->addWidget(Header);
  rv->addWidget(PCProperties, 1);
  rv->addWidget(new QLabel("Popis:", right));
  rv->addWidget(MHint, 1);
  top->addWidget(SPProperties, 1);

  auto* buttons = new QHBoxLayout;
  State = new QLabel(this);
  State->setObjectName("State");
  // A long file name in the status line is cut, never widens the form.
  State->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  buttons->addWidget(State, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtnOk");
  auto* cancel = new QPushButton("Storno", this);
  cancel->setObjectName("BtnCancel");
  connect(ok, &QPushButton::clicked, AOk, &QAction::trigger);
  connect(cancel, &QPushButton::clicked, ACancel, &QAction::trigger);
  // NodeChanged enables and disables only the action; this connection carries the state over to
  // the button, which is a separate widget.
  connect(AOk, &QAction::changed, ok, [this, ok] { ok->setEnabled(AOk->isEnabled()); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  PMCat = new QMenu(this);
  PMCat->setObjectName("PMCat");
  PMCat->addActions({ANewCat, AEditCat, ADelCat});
  PMCat->addSeparator();
  PMCat->addAction(AEditImage);
  PMItems = new QMenu(this);
  PMItems->setObjectName("PMItems");
  PMItems->addActions({ANewItem, AEditItem, ADelItem});
  PMItems->addSeparator()->setVisible(false);
  PMItems->addAction(ARemoveRelation);
  PMPreview = new QMenu(this);
  PMPreview->setObjectName("PMPreview");
  PPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PPreview, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMPreview->popup(PPreview->mapToGlobal(p)); });

  connect(AOk, &QAction::triggered, this, [this] { AOkExecute(); });
  connect(ACancel, &QAction::triggered, this, [this] { ACancelExecute(); });
  connect(ANewItem, &QAction::triggered, this, [this] { ANewItemExecute(); });
  connect(AEditItem, &QAction::triggered, this, [this] { AEditItemExecute(); });
  connect(ADelItem, &QAction::triggered, this, [this] { ADelItemExecute(); });
  connect(ANewCat, &QAction::triggered, this, [this] { ANewCatExecute(); });
  connect(AEditCat, &QAction::triggered, this, [this] { AEditCatExecute(); });
  connect(ADelCat, &QAction::triggered, this, [this] { ADelCatExecute(); });
  connect(AEditImage, &QAction::triggered, this, [this] { AEditImageExecute(); });
  connect(ARemoveRelation, &QAction::triggered, this, [this] { RemoveRelationExecute(); });
  connect(AHelp, &QAction::triggered, this, [this] { AHelpExecute(); });
  // activated is sent only when the user picks a line, so the setCurrentIndex call in
  // APreviewDetailExecute does not come back here.
  connect(CBPreviewDetail, &QComboBox::activated, this, [this](int line) { CBPreviewDetailChange(line); });
}

// The default branch takes every kind from 3 up, in line with the kind_ >= 3 tests elsewhere.
// addTab makes the tab widget the owner of the frame.
void TCommonBtlBrowser::CreatePropsFrame() {
  switch (kind_) {
    case 0: Props = new TFrameWallBtlProps; break;
    case 1: Props = new TFrameWinBtlProps; break;
    case 2: Props = new TFrameDoorBtlProps; break;
    default: Props = new TFrameJambBtlProps; break;
  }
  Props->setObjectName("Props");
  PCProperties->addTab(Props, "Vlastnosti");
}

// The test also covers direct calls, as a disabled action ignores only its own trigger.
// BeforeClose must run before done(1), while the form is still open; the 1 is what Execute looks
// for.
void TCommonBtlBrowser::AOkExecute() {
  if (!AOk->isEnabled()) return;
  BeforeClose(1);
  done(1);
}

void TCommonBtlBrowser::ACancelExecute() {
  BeforeClose(2);
  done(2);
}

void TCommonBtlBrowser::AEditImageExecute() {
  if (!Tree) return;
  Tree->EditTarget = kTargetImage;
  Tree->EditSelected();
}

void TCommonBtlBrowser::RemoveRelationExecute() {
  if (!Tree) return;
  Tree->RemoveLink();
  // With the link gone there is nothing left to remove; NodeChanged works the state out afresh at
  // the next change of row.
  ARemoveRelation->setEnabled(false);
}

void TCommonBtlBrowser::AHelpExecute() {
  // The catalogue help as HTML beside "BTE.hlp", opened in the system's
  // browser at the kind's keyword.
  const std::string hlp = BtlHelpFile();
  std::string html;
  for (const char* ext : {".html", ".htm"}) {
    // The extension is swapped: "BTE.hlp" is tried as "BTE.html" and then as "BTE.htm". The loop
    // does not stop at a hit, so the .htm file wins when both exist.
    const std::string f = hlp.substr(0, hlp.rfind('.')) + ext;
    if (plat::FileExists(f)) html = plat::OsPath(f);
  }
  QUrl url = QUrl::fromLocalFile(Q(html));
  url.setFragment(kHelpKeys[kind_]);
  // The empty test comes first, so without a help file no browser is started and only the status
  // line says so.
  if (html.empty() || !QDesktopServices::openUrl(url)) ShowStatus("Nápověda není k dispozici.");
}

void TCommonBtlBrowser::CBPreviewDetailChange(int line) {
  if (line >= 0 && line < int(DetailMap.size())) PreviewDetail = DetailMap[size_t(line)];
  APreviewDetailExecute();
}

// Fills the preview's menu, the combo box and DetailMap side by side, so one index means the same
// detail in all three. With kind 1 and two details in the catalogue DetailMap becomes -1, 0, 1;
// with kind 0 it becomes 0, 1.
void TCommonBtlBrowser::FillPreviewDetails() {
  if (!Tree || !Tree->DetailList()) return;
  TCommonDetails* d = Tree->DetailList();
  auto entry = [&](const QString& caption, int tag) {
    QAction* a = PMPreview->addAction(caption);
    a->setCheckable(true);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] {
      PreviewDetail = tag;
      APreviewDetailExecute();
    });
    CBPreviewDetail->addItem(caption);
    DetailMap.push_back(tag);
  };
  if (kind_ == 1 || kind_ == 2) entry("3D symbol", -1);
  for (int i = 0; i < d->Count(); ++i) entry(Q(d->Item(i).Name), i);
  if (CBPreviewDetail->count() > 0) CBPreviewDetail->setCurrentIndex(0);
  if (!PMPreview->actions().isEmpty()) PMPreview->actions().front()->setChecked(true);
}

// Brings the tree, the menu's check marks and the combo box into line with PreviewDetail,
// whichever of them the change came from. setChecked does not send triggered, so the menu entries
// do not call this again.
void TCommonBtlBrowser::APreviewDetailExecute() {
  if (Tree) Tree->SetPreviewDetail(PreviewDetail);
  for (QAction* a : PMPreview->actions()) a->setChecked(a->data().toInt() == PreviewDetail);
  for (size_t i = 0; i < DetailMap.size(); ++i)
    if (DetailMap[i] == PreviewDetail) {
      CBPreviewDetail->setCurrentIndex(int(i));
      break;
    }
}

// Any other end of the dialog, such as closing the window, counts as a cancel and gives 2.
int TCommonBtlBrowser::Execute() { return exec() == 1 ? 1 : 2; }

void TCommonBtlBrowser::SetElement(const std::string& id) {
  // Stored before the tree is asked, so the id is kept even when there is no tree. When a
  // selectable element then becomes current, NodeChanged writes that element's own ID here.
  Element = id;
  if (!Tree) return;
  try {
    Tree->SelectElement(id);
  } catch (const std::exception& e) {
    ShowError(Q(e.what()));
  }
}

// The one place that fits the form to the current row: header, actions, fields and the results
// Item and Element. The constructor, the tree's callback and RunTreeEdit all call it, and node may
// be null. Most element actions ask for a selectable element, not just for an element row.
void TCommonBtlBrowser::NodeChanged(QTreeWidgetItem* node) {
  const int state = TCommonBtlTreeView::NodeState(node);
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(node);
  TCategoryItem* cat = TCommonBtlTreeView::NodeCategory(node);
  const bool selectable = state == kNodeElement && item && item->IsSelectable();
  // For an element the header shows the row above it, its category; any other row shows its own
  // text. ADelCatExecute takes the category name for its question from here.
  QTreeWidgetItem* head = state == kNodeElement && node->parent() ? node->parent() : node;
  Header->setText(head ? head->text(0) : QString());
  const bool isElem = state == kNodeElement;
  ANewCat->setEnabled(!isElem && (state == kNodeRoot || cat));
  AEditCat->setEnabled(state == kNodeCategory && cat);
  // A category that still has rows below it cannot be deleted, so its elements must be removed
  // first.
  ADelCat->setEnabled(state == kNodeCategory && cat && node->childCount() == 0);
  AEditImage->setEnabled(state == kNodeCategory && cat);
  AOk->setEnabled(selectable);
  ANewItem->setEnabled(selectable);
  AEditItem->setEnabled(selectable);
  // Unlike new and edit, deleting is also offered for an element that cannot be selected.
  ADelItem->setEnabled(isElem);
  // The dynamic_cast fails for a null item and for other item types, so the static_cast behind it
  // is reached only with a real TJambItem.
  ARemoveRelation->setEnabled(selectable && dynamic_cast<TJambItem*>(item) && static_cast<TJambItem*>(item)->Linked);
  MHint->setEnabled(selectable || (state == kNodeCategory && cat));
  Props->setEnabled(selectable);
  CBPreviewDetail->setEnabled(selectable);
  for (QAction* a : PMPreview->actions()) a->setEnabled(selectable);
  if (selectable) {
    Item = item;
    Element = item->ID;
    ShowItem(item);
  } else {
    // Cleared so that a caller does not find the previously selected element after the user has
    // moved on to a category.
    Item = nullptr;
    Element.clear();
    ShowItem(nullptr);
    // Must follow ShowItem(nullptr), which has just emptied the hint field.
    if (cat) MHint->setPlainText(Q(cat->Hint));
  }
  // The casts to TWallItem rest on kind 0 showing wall items. On other rows both values stay as
  // the last selectable wall left them.
  if (kind_ == 0 && selectable) {
    Thickness = item->Width;
    FixedThickness = static_cast<TWallItem*>(item)->FixMeasure;
  }
  Props->LName->setEnabled(Props->isEnabled());
}

void TCommonBtlBrowser::ShowItem(TCommonBtlItem* item) {
  Props->SetItem(item);
  MHint->setPlainText(item ? Q(item->Text) : QString());
}

void TCommonBtlBrowser::ItemChanged(TCommonBtlItem* item) {
  ShowItem(item);
  // The name may have been changed, so the row's text is renewed along with the frame and the
  // hint.
  if (Tree && Tree->currentItem() && item) Tree->currentItem()->setText(0, Q(item->Name));
}

// Stores the hint field into whatever the current row stands for, an element first, else a
// category. It runs when the form loses focus or activation and before an edit; on a row that is
// neither, such as the root, it stores nothing.
void TCommonBtlBrowser::MemoHintExit() {
  if (!Tree) return;
  QTreeWidgetItem* n = Tree->currentItem();
  try {
    if (TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(n)) {
      // An element's text is kept with CR LF line ends: "a", line feed, "b" is stored with a
      // carriage return added. The field gives back plain line feeds each time, so repeated saving
      // does not pile up carriage returns. A category's hint keeps the plain line feeds.
      item->SetText(A(MHint->toPlainText().replace("\n", "\r\n")));
    } else if (TCategoryItem* c = TCommonBtlTreeView::NodeCategory(n)) {
      c->SetHint(A(MHint->toPlainText()));
      Tree->Items()->Categories()->Save();
    }
  } catch (const std::exception& e) {
    ShowError(Q(e.what()));
  }
}

void TCommonBtlBrowser::ShowStatus(const QString& text) {
  State->setText(text);
  // repaint draws at once, so the message can be seen even if the caller goes on working without
  // returning to the event loop.
  State->repaint();
}

void TCommonBtlBrowser::ShowError(const QString& text) {
  // An empty function put into ErrorBox() switches the message box off here instead of throwing
  // when called.
  if (ErrorBox()) ErrorBox()(text);
}

void TCommonBtlBrowser::TreeError() {
  ShowStatus(Q(Tree->ErrorText));
  ShowError(Q(Tree->ErrorText));
}

// Only result 1 stores the link, and only for kinds 3 and up; a cancel passes 2 and does nothing.
// A failing StoreLink is swallowed, so it cannot keep the form from closing. RunTreeEdit calls
// this too, without closing anything.
void TCommonBtlBrowser::BeforeClose(int result) {
  if (result == 1 && Tree && kind_ >= 3) {
    try {
      Tree->StoreLink();
    } catch (...) {
    }
  }
}

// The choice is queued instead of carried out, so the tree finishes its mouse or key handling
// before the form closes. Qt deletes the posted event.
void TCommonBtlBrowser::PostChoose() { QApplication::postEvent(this, new QEvent(kChooseEvent)); }

bool TCommonBtlBrowser::event(QEvent* e) {
  if (e->type() == kChooseEvent) {
    // Checked when the event arrives: a double click on a category or on an element that cannot be
    // selected ends here without effect.
    if (AOk->isEnabled()) AOk->trigger();
    return true;
  }
  if (e->type() == kDownloadEvent) {
    DownloadDone();
    return true;
  }
  // The hint is saved on the way out of the form, and the event still goes on to the base class
  // below.
  if (e->type() == QEvent::FocusOut || e->type() == QEvent::WindowDeactivate) MemoHintExit();
  return TQxForm::event(e);
}

void TCommonBtlBrowser::keyPressEvent(QKeyEvent* e) {
  // Enter chooses only while the tree has the focus; the test below swallows it everywhere else
  // before the base class sees it.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Tree && focusWidget() == Tree) {
    PostChoose();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;  // Enter in the hint text does not choose
  if (e->key() == Qt::Key_Escape) {
    // Goes through the action, so Escape ends with the same steps and the same result 2 as the
    // cancel button.
    ACancel->trigger();
    return;
  }
  TQxForm::keyPressEvent(e);
}

void TCommonBtlBrowser::ANewItemExecute() { RunTreeEdit(true); }
void TCommonBtlBrowser::AEditItemExecute() { RunTreeEdit(false); }

// New and edit: the tree's operation while the form is hidden (the element
// editor may replace the symbol), errors in the status line and a box; the
// form comes back in every case.
void TCommonBtlBrowser::RunTreeEdit(bool isNew) {
  if (!Tree) return;
  // Typed hint text is saved first, because the NodeChanged call after the edit fills the field
  // anew and would lose it.
  MemoHintExit();
  BeforeClose(1);
  try {
    if (isNew) {
      Tree->EditTarget = TCommonBtlTreeView::NodeState(Tree->currentItem()) == kNodeElement ? kTargetElement
                                                                                             : kTargetCategory;
      Tree->NewSelected();
    } else {
      Tree->EditTarget = kTargetElement;
      Tree->EditSelected();
    }
    // The symbol may have been replaced, so the remembered file is dropped; until SetPreviewFile
    // sets one again, a finished download or a dropped file does not redraw the preview.
    PreviewFile.clear();
    // Two different calls: CurrentItem() gives the catalogue element, currentItem() the tree row.
    // The form is refilled only when the row holds an element.
    if (Tree->CurrentItem()) NodeChanged(Tree->currentItem());
  } catch (const std::exception& e) {
    ShowStatus(Q(e.what()));
    ShowError(Q(e.what()));
  }
  ShowForm(true);
  Tree->setFocus();
}

// Hidden as a widget only: hiding the dialog itself would end its modal
// run, and the browser would be gone when the editor is done.
void TCommonBtlBrowser::ShowForm(bool on) { QWidget::setVisible(on); }

void TCommonBtlBrowser::ADelItemExecute() {
  if (!Tree || !Tree->CurrentItem()) return;
  // Without a yes nothing has been touched yet, not even EditTarget.
  if (!Confirm()(QString("Přejete si stavební element \"%1\" vymazat?").arg(Q(Tree->CurrentItem()->Name)))) return;
  Tree->EditTarget = kTargetElement;
  Tree->DeleteSelected();
  Tree->setFocus();
}

void TCommonBtlBrowser::ANewCatExecute() {
  if (!Tree) return;
  // EditTarget is set before each tree operation, since NewSelected, EditSelected and
  // DeleteSelected serve elements and categories alike.
  Tree->EditTarget = kTargetCategory;
  Tree->NewSelected();
  Tree->setFocus();
}

void TCommonBtlBrowser::AEditCatExecute() {
  if (!Tree || !Tree->currentItem()) return;
  Tree->EditTarget = kTargetCategory;
  Tree->editItem(Tree->currentItem());
  Tree->setFocus();
}

void TCommonBtlBrowser::ADelCatExecute() {
  if (!Tree || !Tree->currentItem()) return;
  // The header carries the category's own name while a category row is current, the only state in
  // which NodeChanged enables this action.
  if (!Confirm()(QString("Přejete si kategorii \"%1\" vymazat?").arg(Header->text()))) return;
  Tree->EditTarget = kTargetCategory;
  Tree->DeleteSelected();
  Tree->setFocus();
}

// Keeps the preview, the status line and PreviewFile in step. A missing file is treated like an
// empty name: PreviewFile is cleared, so it names only a file that was there when it was set. The
// preview gets the bare name as caption, the status line the whole path in capitals.
void TCommonBtlBrowser::SetPreviewFile(const std::string& file) {
  if (file.empty() || !plat::FileExists(file)) {
    PreviewFile.clear();
    PPreview->ShowSymbol({}, kNoSymbol);
    ShowStatus(kNoSymbol);
  } else {
    PreviewFile = file;
    PPreview->ShowSymbol(file, Q(BtlPathName(file)));
    ShowStatus(Q(file).toUpper());
  }
}

// Fetches a dropped link to an object file for the current element. It is ignored unless the
// element has a 3D symbol, because the target is worked out from that symbol and the symbol
// folder; an empty target stops it with a message.
void TCommonBtlBrowser::UrlDropped(const QString& url) {
  if (!Tree) return;
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(Tree->currentItem());
  const std::string u = url.toStdString();
  if (u.empty() || !IsObjectFile(u) || !item || item->Symbol3D.empty()) return;
  ShortStr<255> folder;
  GetCfgPath("PATHSYMBOL", folder);
  const std::string target = BtlObjectTarget(folder.str(), item->Symbol3D, u);
  if (target.empty()) {
    ShowStatus("Cíl souboru leží mimo složku symbolů.");
    return;
  }
  // A second drop replaces the first fetch, since the assignment destroys the earlier thread
  // object.
  download_ = std::make_unique<TybInetDownloadThread>();
  download_->SetUrl(u);
  download_->TargetFile = target;
  QPointer<TCommonBtlBrowser> self(this);
  download_->OnDone = [self](TybInetDownloadThread&) {
    // Runs in the worker: the form hears of it through its own queue, and
    // only while it exists (the form cancels the worker before it goes).
    if (self) QApplication::postEvent(self.data(), new QEvent(kDownloadEvent));
  };
  ShowStatus(QString("Stahuji %1 ...").arg(url));
  // Started last: the worker may finish at once, and the address, the target and OnDone must all
  // be in place by then.
  download_->Resume();
}

// Runs in the form's own thread, reached through the queued kDownloadEvent, so it may touch
// widgets, which OnDone in the worker may not.
void TCommonBtlBrowser::DownloadDone() {
  if (!download_) return;
  if (download_->Succeeded()) ShowStatus(QString("Staženo: %1").arg(Q(download_->TargetFile)));
  else ShowStatus(QString("Stažení se nezdařilo: %1").arg(Q(download_->Error())));
  // Loads the shown symbol again, as the file just fetched may be one that it uses.
  if (!PreviewFile.empty()) SetPreviewFile(PreviewFile);
}

// Counterpart of UrlDropped for local files, with the same conditions but copied at once. Only the
// first of several dropped files is used.
void TCommonBtlBrowser::FilesDropped(const QStringList& files) {
  if (!Tree || files.isEmpty()) return;
  TCommonBtlItem* item = TCommonBtlTreeView::NodeItem(Tree->currentItem());
  const std::string f = files.front().toStdString();
  if (!IsObjectFile(f) || !item || item->Symbol3D.empty()) return;
  ShortStr<255> folder;
  GetCfgPath("PATHSYMBOL", folder);
  const std::string target = BtlObjectTarget(folder.str(), item->Symbol3D, f);
  if (!target.empty() && plat::CopyFile(f, target, false) && !PreviewFile.empty()) SetPreviewFile(PreviewFile);
}

void TCommonBtlBrowser::showEvent(QShowEvent* e) {
  // Done before the base class handles the event. It runs at each showing, also when ShowForm
  // brings the form back after an edit; the hideEvent before it has saved the place, so the form
  // returns where it was.
  RestoreSettings();
  TQxForm::showEvent(e);
  if (Tree) Tree->setFocus();
}

void TCommonBtlBrowser::hideEvent(QHideEvent* e) {
  SaveSettings();
  TQxForm::hideEvent(e);
}

void TCommonBtlBrowser::RestoreSettings() {
  int l, t, w, h;
  settings_->GetBounds(l, t, w, h);
  // Stands in when Qt reports no screen, so CheckBounds has a desktop size to work with in any
  // case.
  QSize desk(1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) desk = s->availableSize();
  settings_->CheckBounds(l, t, w, h, desk.width(), desk.height());
  const int v = settings_->ReadSplitV(), hh = settings_->ReadSplitH();
  setGeometry(l, t, w, h);
  // The panes share what the splitters really have (the form less its bars),
  // so the first pane gets the stored size exactly and a later save writes
  // back what was read.
  if (layout()) layout()->activate();
  // With a splitter 640 wide, a handle of 5 and a stored 265, 635 are shared and the second pane
  // gets 370. The max below keeps that pane at 1 or more when the stored size exceeds the room
  // there is.
  const int across = SPProperties->width() - SPProperties->handleWidth();
  const int down = SPItems->height() - SPItems->handleWidth();
  SPProperties->setSizes({v, std::max(1, across - v)});
  SPItems->setSizes({hh, std::max(1, down - hh)});
}

void TCommonBtlBrowser::SaveSettings() {
  // geometry() leaves out the window frame just as setGeometry does, so the form does not creep
  // across the screen with each save and restore.
  const QRect g = geometry();
  settings_->PutBounds(g.left(), g.top(), g.width(), g.height());
  // Only the first pane is stored, as the second gets the rest on restoring. The test guards
  // front(), which must not be called on an empty list.
  if (!SPProperties->sizes().isEmpty()) settings_->WriteSplitV(SPProperties->sizes().front());
  if (!SPItems->sizes().isEmpty()) settings_->WriteSplitH(SPItems->sizes().front());
}
