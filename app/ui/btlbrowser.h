#pragma once
// The catalogue browser: the modal form in which the user picks a window,
// door, wall, window jamb or door jamb from the catalogue and manages it
// (new, edited, renamed, moved and deleted elements and categories, hint
// texts), with a property frame of the selected element and a preview pane.
//
//   TCommonBtlTreeView   the catalogue of one kind as a tree (root, nested
//                        categories, elements); owns the kind's item list
//   TFrame*BtlProps      the read-only values of the selected element (only
//                        the name can be changed)
//   TCommonBtlBrowser    the form; one per browser kind (0 walls, 1 windows,
//                        2 doors, 3 window jambs, 4 door jambs)
//
// The preview pane names the symbol file of the chosen detail level (or the
// 3D symbol) and accepts dropped object files (".x3k", ".ovo") and links to
// them (text/uri-list): files are copied, links fetched in the background
// through a checked temporary file. Closing the browser cancels a running
// fetch. For a window or door whose 3D symbol has an object file beside it,
// the pane shows the object in a 3D view (btlframes.cpp).

#include <QIcon>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/ui/forms/qxform.h"
#include "commands/building/catalogue/btlchoose.h"
#include "commands/building/catalogue/btllists.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;

namespace catalogue {
class TSymbol;
class TBtlSettings;
class TybInetDownloadThread;
}  // namespace catalogue

// Node state indexes.
enum : int { kNodeRoot = -1, kNodeCategory = -3, kNodeElement = -4 };
// Edit targets.
enum : uint8_t { kTargetElement = 0, kTargetCategory = 1, kTargetImage = 2, kTargetRoot = 3 };

class TCommonBtlTreeView : public QTreeWidget {
 public:
  TCommonBtlTreeView(int browserKind, QWidget* parent = nullptr);
  ~TCommonBtlTreeView() override;

  void LoadCatalogue();
  void Rebuild();
  catalogue::TCommonBtlItems* Items() const { return items_.get(); }
  catalogue::TCommonDetails* DetailList() const { return items_ ? items_->Details() : nullptr; }
  catalogue::TCommonBtlItem* CurrentItem() const { return current_; }
  QTreeWidgetItem* RootNode() const { return root_; }
  void SetPreviewDetail(int index);
  int DetailIndex() const { return detailIndex_; }
  void SelectElement(const std::string& id);
  void NewSelected();
  void EditSelected();
  void DeleteSelected();
  void SetCategoryImage(const catalogue::TCatBitmap& bitmap);
  void StoreLink();
  void RemoveLink();

  uint8_t EditTarget = kTargetElement;
  std::string ErrorText;

  static int NodeState(const QTreeWidgetItem* n);
  static catalogue::TCommonBtlItem* NodeItem(const QTreeWidgetItem* n);
  static catalogue::TCategoryItem* NodeCategory(const QTreeWidgetItem* n);
  QTreeWidgetItem* NodeOfItem(const catalogue::TCommonBtlItem* item) const;
  QTreeWidgetItem* NodeOfCategory(int32_t id) const;

  // Whether a dragged node may go onto a target; the move itself.
  bool CanDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;
  bool DropOn(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
  // Renaming from the node's caption; an empty text keeps the old name.
  void NodeRenamed(QTreeWidgetItem* node);

  std::function<void(QTreeWidgetItem*)> OnNodeChange;
  std::function<void(catalogue::TCommonBtlItem*)> OnItemChanged;
  std::function<void(const std::string&)> OnSymbolFile;
  std::function<void()> OnEditImage, OnError;
  // Hiding and showing the owning form around the element editor.
  std::function<void(bool)> OnFormVisible;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QString RootCaption() const;
  int ItemImageIndex(const catalogue::TCommonBtlItem* item) const;
  void TreeChange();
  void RefreshItem();
  void ReportError(const std::string& text);
  int32_t SelectedCategoryId() const;
  void CreateElement();
  void EditElement();
  void DeleteElement();
  void CreateCategory();
  void DeleteCategory();
  QIcon IconOf(int index) const;

  int kind_;
  std::unique_ptr<catalogue::TCommonBtlItems> items_;
  catalogue::TCommonBtlItem* current_ = nullptr;
  QTreeWidgetItem* root_ = nullptr;
  QPoint dragStart_;
  bool dragArmed_ = false;
  int detailIndex_ = -1;
  bool rebuilding_ = false;
  mutable std::vector<QIcon> icons_;
};

// Property frames.
class TFrameCustomBtlProps : public QWidget {
 public:
  explicit TFrameCustomBtlProps(QWidget* parent = nullptr);
  void SetItem(catalogue::TCommonBtlItem* item);
  catalogue::TCommonBtlItem* Item = nullptr;
  QLabel *LElement = nullptr, *LName = nullptr;
  QLineEdit *EdElement = nullptr, *EdName = nullptr;

 protected:
  virtual void ShowValues();
  virtual void ClearValues();
  QLineEdit* AddEdit(const char* name, const QString& caption, int top, QLabel** label = nullptr);
  QCheckBox* AddCheck(const char* name, const QString& caption, int top);
  void EdNameExit();
};

class TFrameWallBtlProps : public TFrameCustomBtlProps {
 public:
  explicit TFrameWallBtlProps(QWidget* parent = nullptr);
  QLineEdit *EdThickness, *EdType, *EdDIN;
  QCheckBox* CBFixed;

 protected:
  void ShowValues() override;
  void ClearValues() override;
};

class TFrameWinBtlProps : public TFrameCustomBtlProps {
 public:
  explicit TFrameWinBtlProps(QWidget* parent = nullptr);
  QLineEdit *EdWidth, *EdHeight;
  QCheckBox* CBFixed;

 protected:
  void ShowValues() override;
  void ClearValues() override;
};

class TFrameDoorBtlProps : public TFrameWinBtlProps {
 public:
  explicit TFrameDoorBtlProps(QWidget* parent = nullptr);
  QCheckBox* CBDoubleDoor;

 protected:
  void ShowValues() override;
  void ClearValues() override;
};

class TFrameJambBtlProps : public TFrameCustomBtlProps {
 public:
  explicit TFrameJambBtlProps(QWidget* parent = nullptr);
  QLineEdit* EdDepth;

 protected:
  void ShowValues() override;
};

// The preview pane: the symbol file's name and, dropped on it, object files.
// It draws the symbol in its own widget: segments of the symbol file fitted
// into the pane, in the palette's colours on the background colour 0.
class CPreView;
class QImage;

class TBtlPreview : public QLabel {
 public:
  explicit TBtlPreview(QWidget* parent = nullptr);
  ~TBtlPreview() override;
  std::function<void(const QString& url)> OnUrlDropped;
  std::function<void(const QStringList& files)> OnFilesDropped;
  catalogue::TSymbol* Symbol() const { return symbol_.get(); }
  // Shows a symbol file (empty: none) and the text under it.
  // A 3D object file beside the symbol file (".x3k", else ".ovo", whatever
  // the case of its name) is shown turned in 3D over the 2D drawing.
  void ShowSymbol(const std::string& file, const QString& text);
  int SegmentsDrawn() const { return drawn_; }
  // The 3D view while it shows an object file, else none.
  QWidget* Object3DView() const;
  const std::string& ObjectFile() const { return objectFile_; }
  // The box shown once per run when the 3D view cannot be made.
  static std::function<void(const QString&)>& InfoBox();

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool Show3D();
  std::unique_ptr<catalogue::TSymbol> symbol_;
  int drawn_ = 0;
  CPreView* view3d_ = nullptr;
  std::string objectFile_;
};

class TCommonBtlBrowser : public TQxForm {
 public:
  TCommonBtlBrowser(int browserKind, QWidget* owner = nullptr);
  ~TCommonBtlBrowser() override;

  int Execute();
  void SetElement(const std::string& id);
  std::string Element;
  catalogue::TCommonBtlItem* Item = nullptr;
  float Thickness = 0;
  bool FixedThickness = false;
  int Kind() const { return kind_; }

  TCommonBtlTreeView* Tree = nullptr;
  TFrameCustomBtlProps* Props = nullptr;
  QTabWidget* PCProperties = nullptr;
  QPlainTextEdit* MHint = nullptr;
  QLabel* Header = nullptr;
  QLabel* State = nullptr;
  TBtlPreview* PPreview = nullptr;
  QComboBox* CBPreviewDetail = nullptr;
  QMenu *PMCat = nullptr, *PMItems = nullptr, *PMPreview = nullptr;
  QSplitter *SPProperties = nullptr, *SPItems = nullptr;
  QAction *AOk, *ACancel, *ANewItem, *AEditItem, *ADelItem, *ANewCat, *AEditCat, *ADelCat, *AEditImage, *AHelp,
      *ARemoveRelation;
  std::string PreviewFile;
  int PreviewDetail = -1;
  std::vector<int> DetailMap;

  // Questions and error boxes (tests answer them).
  static std::function<bool(const QString&)>& Confirm();
  static std::function<void(const QString&)>& ErrorBox();
  // The picture file chosen for a category's icon (empty: none).
  static std::function<QString()>& PickIconFile();
  // A picked picture as a category icon: cut to 16 x 16, its pixels of the
  // colour at (0, 15) replaced by the background.
  static catalogue::TCatBitmap CategoryIconOf(const QImage& picture, uint32_t background);
  // The category image picker of the selected category.
  void EditCategoryImage();

  void NodeChanged(QTreeWidgetItem* node);
  void SetPreviewFile(const std::string& file);
  void UrlDropped(const QString& url);
  void FilesDropped(const QStringList& files);
  catalogue::TybInetDownloadThread* Download() const { return download_.get(); }

  // The actions' bodies (also reached through the keys and menus).
  void ANewItemExecute();
  void AEditItemExecute();
  void ADelItemExecute();
  void ANewCatExecute();
  void AEditCatExecute();
  void ADelCatExecute();
  void APreviewDetailExecute();
  void AOkExecute();
  void ACancelExecute();
  void AEditImageExecute();
  void RemoveRelationExecute();
  void AHelpExecute();
  void CBPreviewDetailChange(int line);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void BuildForm();
  void RunTreeEdit(bool isNew);
  // Hides or shows the form while it keeps running modally.
  void ShowForm(bool on);
  void CreatePropsFrame();
  void FillPreviewDetails();
  void ShowItem(catalogue::TCommonBtlItem* item);
  void ShowStatus(const QString& text);
  void ShowError(const QString& text);
  void RestoreSettings();
  void SaveSettings();
  void MemoHintExit();
  void TreeError();
  void ItemChanged(catalogue::TCommonBtlItem* item);
  void BeforeClose(int result);
  void PostChoose();
  void DownloadDone();

  int kind_;
  std::unique_ptr<catalogue::TBtlSettings> settings_;
  std::unique_ptr<catalogue::TybInetDownloadThread> download_;
};

// Installs the browsers as the catalogue's browser factory (nullptr: none).
void BtlBrowsersInstall(QWidget* owner);
