#pragma once
// previewdlg: the design family's preview dialog and 3D object export
// (libpreviewdlg.so). A host hands over placed designvis instances, each
// belonging to an entry (a named group the user shows or hides); the
// entries' visible flags stay in the host's memory and are written there.
//
// Entry names in foil mode (no entry listed): characters 1-2 the layer
// code, 3-4 the foil number, from 5 on the title; foil "00" names its
// layer. With any entry listed the choice is a flat list of the listed
// entries.
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"

class CPreView;
class QListWidget;
class QListWidgetItem;
class QCheckBox;
class QPushButton;
class QMenuBar;
class QMenu;
class QAction;
class QVBoxLayout;

#pragma pack(push, 4)
// The entry record, 264 bytes.
struct tVorschauEintrag {
  int32_t visible;
  int32_t listed;
  char name[256];
};
#pragma pack(pop)
static_assert(sizeof(tVorschauEintrag) == 264);

// An object reference: a placed instance and the index of its entry.
struct tVorschauObjekt {
  lmiobjtyp* object;
  int32_t entry;
};

extern "C" {
int32_t ZeigeVorschauDialog(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries, tVorschauEintrag* entries);
// 0 when the user cancelled or nothing was written.
int32_t ExportX3K(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries, tVorschauEintrag* entries);
int32_t ExportX3K_NoDialog(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries, tVorschauEintrag* entries,
                           const char* path);
int32_t ExportX3K_supported();
}

// Writes the zero-terminated instance list through the object player
// (libobjplayer.so beside this library). 0 with a message when the player
// cannot be loaded, 0 without one when its writer is missing or fails.
int32_t ExportX3KToFile(const char* path, lmiobjtyp* const* list);
// The same through the player library at that path.
int32_t ExportX3KThrough(const std::string& player, const char* path, lmiobjtyp* const* list);

// The file dialogs of the exports and the dialog (save: a name, empty when
// cancelled; filter in the "text|pattern|...||" form). Tests replace it.
using PreviewFileDialogProc = std::string (*)(const std::string& filter, const std::string& extension);
void SetPreviewFileDialogProc(PreviewFileDialogProc proc);  // null: the real dialog

// ---- The dialogs ---------------------------------------------------------------

struct CPvFoil;
// A layer of foil mode: its foils in order of the entries.
struct CPvLayer {
  std::string code, title;
  int state = 0;  // 0 no foil on, 1 all on, 2 mixed
  std::vector<std::unique_ptr<CPvFoil>> foils;
  int Recompute() const;  // the state from the foils' edited states
};
struct CPvFoil {
  std::string number, title;
  uint8_t committed = 0, edited = 0;
  int32_t* visible = nullptr;  // the entry's flag
  CPvLayer* layer = nullptr;
};
// An item of selection mode.
struct CPvItem {
  std::string name;
  uint8_t committed = 0, edited = 0;
  int32_t* visible = nullptr;
};

// Builds the layer tree of foil mode from the entries.
std::vector<std::unique_ptr<CPvLayer>> BuildLayerTree(int32_t nEntries, tVorschauEintrag* entries);
// The zero-terminated list of the objects whose entry is visible.
std::vector<lmiobjtyp*> VisibleList(int32_t nObjects, const tVorschauObjekt* objects, const tVorschauEintrag* entries);

// A list of lines with check boxes; a double click toggles nothing.
class CPvCheckListBox;

class CVorschauDlg : public QDialog {
 public:
  enum { kTemplate = 135, kViewId = 1001, kChoiceId = 1004, kSaveBmp = 57604, kSaveX3k = 32771, kClose = 58112 };
  CVorschauDlg(int32_t nObjects, tVorschauObjekt* objects, int32_t nEntries, tVorschauEintrag* entries,
               bool withWindow = true);
  ~CVorschauDlg() override;

  bool selectionMode() const { return selectionMode_; }
  lmiobjtyp** visibleList() { return visible_.data(); }
  void Refresh();  // after a change of visibility
  void RebuildVisible();
  void OnChoice();  // command 1004
  CPreView* view() const { return view_; }
  QAction* action(int id) const;
  QMenuBar* menuBar() const { return menuBar_; }

  std::vector<std::unique_ptr<CPvLayer>>& Layers();
  std::vector<CPvItem>& Items();
  int32_t nEntries() const { return nEntries_; }
  tVorschauEintrag* entries() const { return entries_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  int32_t nObjects_;
  tVorschauObjekt* objects_;
  int32_t nEntries_;
  tVorschauEintrag* entries_;
  bool selectionMode_;
  std::vector<lmiobjtyp*> visible_;
  CPreView* view_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QPushButton* choice_ = nullptr;
  std::vector<std::pair<int, QAction*>> actions_;
  bool layersBuilt_ = false, itemsBuilt_ = false, opened_ = false;
  std::vector<std::unique_ptr<CPvLayer>> layers_;
  std::vector<CPvItem> items_;
};

// The choice dialogs (layer and foil choice, template 130; selection,
// template 136): "&Náhled" applies the edited states, OK commits them,
// Storno restores the committed ones; with "always preview" ticked every
// change applies at once.
class CPvChoiceDlg : public QDialog {
 public:
  enum { kLayerList = 1005, kPreview = 1006, kFoilList = 1007, kAlways = 1009, kItemList = 1010 };
  explicit CPvChoiceDlg(CVorschauDlg* owner);
  QWidget* Control(int id) const;
  bool dirty = false;
  int32_t alwaysPreview = 0;
  void Apply();

 protected:
  virtual void WriteStates(bool commit) = 0;
  virtual void Restore() = 0;
  void done(int r) override;
  void AfterChange();
  void Arrange(QVBoxLayout* left);
  CVorschauDlg* owner_;
  QCheckBox* always_;
  QPushButton* preview_;
  std::vector<std::pair<int, QWidget*>> controls_;
};

class CFolienAuswahlDlg : public CPvChoiceDlg {
 public:
  enum { kTemplate = 130 };
  explicit CFolienAuswahlDlg(CVorschauDlg* owner);
  void OnLayerChange();
  void OnFoilChange(QListWidgetItem* item);
  QListWidget* layerList() const;
  QListWidget* foilList() const;

 private:
  void WriteStates(bool commit) override;
  void Restore() override;
  CPvLayer* SelectedLayer() const;
  QListWidget* layers_;
  QListWidget* foils_;
  bool filling_ = false;
};

class CAuswahlDlg : public CPvChoiceDlg {
 public:
  enum { kTemplate = 136 };
  explicit CAuswahlDlg(CVorschauDlg* owner);
  void OnItemChange(QListWidgetItem* item);
  QListWidget* itemList() const;

 private:
  void WriteStates(bool commit) override;
  void Restore() override;
  QListWidget* list_;
  bool filling_ = false;
};
