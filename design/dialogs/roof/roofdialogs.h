#pragma once
// The roof dialogs: the tabbed roof editor (229), the classic roof editor
// (127), the roof info (184) and the knee-wall assistant (198). Controls
// carry their ids as object names.
#include <QPixmap>

#include <functional>
#include <memory>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/include/dachcb.h"
#include "design/dialogs/roof/kneewall.h"
#include "design/dialogs/roof/roofside.h"

class CMassSkizze;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QWidget;

// Pictures of the roof dialogs: designdlg/picture<id>.png beside the library.
QPixmap RoofPicture(int id);

// The questions the roof dialogs ask with OK and Cancel (tests replace it).
using RoofAskProc = bool (*)(QWidget* owner, const QString& text);
void SetRoofAskProc(RoofAskProc proc);  // null: the real box

// The roof dialogs' messages through the dialog library's message box.
class DialogRoofUi : public roofdlg::RoofUi {
 public:
  explicit DialogRoofUi(QWidget* owner) : owner_(owner) {}
  void Message(int32_t id) override;
  bool AskOkCancel(int32_t id) override;

 private:
  QWidget* owner_;
};

// Builds controls by id at fixed places (dialog units are pixels here).
struct RoofLayout {
  CDesignDialog* dialog;
  QWidget* parent;
  QLabel* Label(int id, const QString& text, int x, int y, int w = 120, int h = 20);
  QLineEdit* Edit(int id, int x, int y, int w = 70);
  class QCheckBox* Check(int id, const QString& text, int x, int y, int w = 220);
  class QRadioButton* Radio(int id, const QString& text, int x, int y, int w = 120, int h = 22);
  class QPushButton* Button(int id, const QString& text, int x, int y, int w = 90, int h = 26);
  QComboBox* Combo(int id, int x, int y, int w = 150);
  class QGroupBox* Group(int id, const QString& text, int x, int y, int w, int h);
};

// The family ini file opened for writing the roof dialogs' defaults: null
// when it does not open; std::runtime_error("No ini-file!") without a path.
struct DcIni;
DcIni* OpenRoofFamilyIni();

// ---- the knee-wall assistant -------------------------------------------------------

class CDrempelassistentDlg : public CDesignDialog {
 public:
  enum { kTemplate = 198 };
  CDrempelassistentDlg(QWidget* parent, int unit, DACH_Struktur* roof, int applyFlag);
  ~CDrempelassistentDlg() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Results after OK (centimetres).
  double a() const { return k_.a; }
  double shift() const { return k_.shift; }
  double ht() const { return k_.ht; }
  double ha() const { return k_.ha; }
  int mode() const { return k_.mode; }
  const roofdlg::KneeWallAssistant& values() const { return k_; }
  // How the other eaves follow (the new eaves height choice): the four
  // enable flags, the choice or 0. Tests replace it.
  static int (*chooseEaves)(const bool enable[4]);

  void accept() override;
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void done(int r) override;

 private:
  void Start();
  void Leave(int id);
  void Chosen(int index);
  bool ReadFields();
  roofdlg::KneeWallAssistant k_;
  CMassEinheit unit_;
  int unitCode_;
  DACH_Struktur* roof_;
  int apply_;
  std::unique_ptr<CMassSkizze> sketch_;
  QComboBox* list_ = nullptr;
  bool changed_ = false, cancelling_ = false;
  float fromCm_ = 1, toCm_ = 1;
  int32_t precision_ = -2;
};

// ---- the roof info -------------------------------------------------------------------

class CDachinfoDlg : public CDesignDialog {
 public:
  enum { kTemplate = 184 };
  CDachinfoDlg(QWidget* parent, int unit, DACH_Struktur* roof);
  void DoDataExchange(CDataExchange* dx) override;
  // The 17 value texts in cell order.
  std::string values[17];
  static const int kCells[17];

 private:
  int unit_;
  DACH_Struktur* roof_;
};
// One shown value: "%8.2f" of the value (yards for units 3 to 5).
std::string RoofInfoText(double value, int unit, bool area);

// ---- what both roof editors share ------------------------------------------------------

// The editors' frame towards the host: the modal run after the start-up,
// the roof handed to the host, and the two ends.
class CRoofEditor : public CJoiningDialog {
 public:
  CRoofEditor(int templateId, QWidget* parent, CDachCB* controller, void* hostParameter);
  int exec() override;
  // The start-up without the modal run (false when the host refused the
  // roof and the dialog ended).
  bool Open() { return Start() && !ended_; }
  bool ended() const { return ended_; }
  virtual void Preview() = 0;
  virtual void ChangeSide(bool next) = 0;

 protected:
  // OK, Storno, the preview, side navigation, the rotation switch and the
  // roof info (in the display unit).
  void WireFrame(int unit);
  virtual bool Start() = 0;
  virtual DACH_Struktur* WorkingRoof() const = 0;
  virtual void FreeWorking() = 0;
  // SetHandle; false when the host refused the roof (the dialog cancels).
  bool HandOver();
  // OK after the values were written: the roof goes to the host for its
  // own rebuild.
  void EndOk();
  // Cancel unless the host keeps the dialog; the working roof is freed.
  void EndCancel();
  CDachCB* controller_;
  bool ended_ = false;
  int result_ = 0;
};

// ---- the tabbed roof editor -------------------------------------------------------------

class CDacheditor2Dlg : public CRoofEditor {
 public:
  enum { kTemplate = 229, kTabs = 1068 };
  // Copies roof (std::runtime_error when it cannot).
  CDacheditor2Dlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller, void* hostParameter);
  ~CDacheditor2Dlg() override;
  void DoDataExchange(CDataExchange* dx) override;

  roofdlg::RoofSideEditor& model() { return *model_; }
  DACH_Struktur* roof() const { return model_->roof(); }
  // The working roof after OK, handed to the caller.
  DACH_Struktur* TakeRoof() { return model_->Release(); }
  bool modified = false;
  bool closing = false;

  // The actions the controls run.
  bool ApplyChanges();
  void Preview() override;
  void ChangeSide(bool next) override;
  void Undo();
  void Redo();
  void RunAssistant();
  void RunRaise();
  void ShowPageOf(int tab);
  void accept() override;
  void reject() override;

  // The assistant runs modally; tests replace how (it is set up when called).
  static int (*runAssistant)(CDrempelassistentDlg* d);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Build();
  bool Start() override;
  DACH_Struktur* WorkingRoof() const override { return model_->roof(); }
  void FreeWorking() override { model_->FreeWorkingRoof(); }
  void ShowMembers() { UpdateData(false); }
  void ShowSideType();
  void LeaveSideField();
  void RefreshAssistant();
  void RefreshHistoryButtons();
  void Step(bool redo);
  void PushUndo() { model_->history.Push(model_->roof()); RefreshHistoryButtons(); }

  CMassEinheit unitConv_;
  int unit_;
  DialogRoofUi ui_;
  std::unique_ptr<roofdlg::RoofSideEditor> model_;
  QWidget* preview_ = nullptr;
  QTabBar* tabs_ = nullptr;
  std::vector<QWidget*> pages_;
  std::unique_ptr<CMassSkizze> sketches_[roofdlg::kSideTypeCount];
  roofdlg::SideFields snapshot_;
  int32_t animate_ = 1, withSketch_ = 1;
  bool leaving_ = false;
  int page_ = 0;  // the own page shown
};

// ---- the classic roof editor -------------------------------------------------------------

class CDacheditorDlg : public CRoofEditor {
 public:
  enum { kTemplate = 127, kTabs = 1068 };
  CDacheditorDlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller, void* hostParameter);
  ~CDacheditorDlg() override;
  void DoDataExchange(CDataExchange* dx) override;
  DACH_Struktur* roof() const { return roof_; }
  DACH_Struktur* TakeRoof() {
    DACH_Struktur* r = roof_;
    roof_ = nullptr;
    return r;
  }
  // Members to roof (1) or back (0) for side i.
  void TransferSide(int i, int direction);
  void Preview() override;
  void ChangeSide(bool next) override;
  void ChooseSlope(int choice);
  void Raise();
  void accept() override;
  void reject() override;
  bool modified = false, closing = false, valuesAdjusted = false;
  float slope = 0, overhang = 0, eaves = 0, kneeWall = 0;
  int32_t slopeChoice = 3;
  roofdlg::PageValues page;

 private:
  void Build();
  bool Start() override;
  DACH_Struktur* WorkingRoof() const override { return roof_; }
  void FreeWorking() override { roofdlg::FreeRoof(roof_); }
  double KneeWall() const;
  CMassEinheit unitConv_;
  int unit_;
  DialogRoofUi ui_;
  DACH_Struktur* roof_ = nullptr;
  QWidget* preview_ = nullptr;
  QTabBar* tabs_ = nullptr;
  std::vector<QWidget*> pages_;
  double eavesSlope_ = 0, eavesLevel_ = 0;
  bool eavesFound_ = false;
  int32_t animate_ = 1;
};

// ---- shared by both editors ------------------------------------------------------------
// Pages 1 to 4 (details, timber construction, timber sizes, general) into
// the four page widgets; the classic form has no purlin-head pictures and
// keeps its timber texture on page 4.
void BuildRoofPages(CDesignDialog* d, QWidget* const pages[4], bool classic);
// Their exchange: lengths with their ranges (fromCm: the display unit's factor).
void ExchangeRoofPages(CDataExchange* dx, roofdlg::PageValues& v, float fromCm);
// The fields that follow their switches (gutter, details, heads, collar
// beams, middle purlins, cut).
void FollowRoofSwitches(CDesignDialog* d, const roofdlg::PageValues& v);
// The length unit labels get the unit's abbreviation.
void SetRoofUnitLabels(CDesignDialog* d, int unit, const std::vector<int>& ids);
// Hooks the page controls: typing sets *modified, leaving applies, the
// switches exchange and follow.
void ConnectRoofPages(CDesignDialog* d, bool* modified, const bool* closing, roofdlg::PageValues* v,
                      const std::function<void()>& afterSwitch);
// The frame both editors share: tab control 1068 with five page areas,
// the preview 1030, the two switches, side navigation and the buttons.
struct RoofEditorFrame {
  QWidget* area = nullptr;  // 9100: the tab control and its pages
  QTabBar* tabs = nullptr;
  std::vector<QWidget*> pages;
  QWidget* preview = nullptr;
};
RoofEditorFrame BuildRoofEditorFrame(CDesignDialog* d, CDachCB* controller, const char* sideLabel);
// The texture lists and browse buttons report to the host (combo order
// covering, inner side, eaves box, timber).
void ConnectRoofTextures(CDesignDialog* d, CDachCB* controller);
// The host's set-up call with the preview and the four texture lists.
void StartRoofHost(CDesignDialog* d, CDachCB* controller, QWidget* preview);

// ---- the roof variant dialog --------------------------------------------------------------

namespace roofdlg { class RoofVariant; }
class CMassSkizze;

// Roofs of the seven standard kinds by their cross and long values (231).
class CDachvarianteDlg : public CRoofEditor {
 public:
  enum { kTemplate = 231 };
  // Copies roof (std::runtime_error when it cannot).
  CDachvarianteDlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller, int32_t textureLock,
                   void* hostParameter = nullptr);
  ~CDachvarianteDlg() override;
  void DoDataExchange(CDataExchange* dx) override;
  DACH_Struktur* roof() const { return roof_; }
  DACH_Struktur* TakeRoof() {
    DACH_Struktur* r = roof_;
    roof_ = nullptr;
    return r;
  }
  roofdlg::RoofVariant& model() { return *model_; }
  // The fields as shown (display unit).
  double shown[14] = {};
  int kindIndex() const;

  // The actions the controls run.
  void ApplyTrigger(bool pending);
  void ApplyAll(bool notify);
  void FocusChanged(QWidget* focused);
  void ChooseAlignment(int id);
  void MirrorChanged();
  bool StoreDefaults();
  void OpenSettings();
  void Preview() override { ApplyTrigger(false); }
  void ChangeSide(bool) override {}
  void accept() override;
  void reject() override;

  // The settings dialog runs modally; tests replace how.
  static int (*runSettings)(class CDachEinstellungenDlg* d);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Build();
  bool Start() override;
  DACH_Struktur* WorkingRoof() const override { return roof_; }
  void FreeWorking() override { roofdlg::FreeRoof(roof_); }
  void ToCm();
  void ToShown();
  void EnableFields();
  void CheckAlignment();
  CMassEinheit unitConv_;
  int unit_;
  int32_t textureLock_;
  DACH_Struktur* roof_ = nullptr;
  std::unique_ptr<roofdlg::RoofVariant> model_;
  QWidget* preview_ = nullptr;
  std::unique_ptr<CMassSkizze> cross_, long_;
  QString caption_;
};

// ---- the roof settings dialog ---------------------------------------------------------------

// The general roof settings and their defaults (133). The host table may
// be null (then no slope page, textures, defaults button or editor switch).
class CDachEinstellungenDlg : public CJoiningDialog {
 public:
  enum { kTemplate = 133, kTabs = 1068 };
  CDachEinstellungenDlg(QWidget* parent, int unit, const struct tDachGenerellCallBacks* host, void* unused,
                        const void* settingsBlock720, void* hostParameter);
  ~CDachEinstellungenDlg() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The working copy of the settings block (720 bytes); read it after OK.
  const void* settings() const;
  int32_t classicDialog = 0;
  // Slope page members (display unit).
  float slope = 0, overhang = 0, kneeWall = 0, eaves = 0;
  int32_t slopeChoice = -1;
  roofdlg::PageValues page;
  int pageShown() const { return page_; }

  void ChooseSlope(int choice);
  // Shows or hides own page index (0 is the first tab shown).
  void ShowOwnPage(int index, bool show);
  bool StoreDefaults();
  void RunAssistant();
  void accept() override;
  void reject() override;
  // The assistant runs modally; tests replace how.
  static int (*runAssistant)(CDrempelassistentDlg* d);

 private:
  void Build();
  void Start();
  void Scale(float f);
  void Eaves();
  float FromCm() const;
  float ToCm() const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  CMassEinheit unitConv_;
  int unit_;
  const struct tDachGenerellCallBacks* host_;
  int page_ = 0;
  bool closing_ = false;
  QTabBar* tabs_ = nullptr;
  std::vector<QWidget*> pages_;
};
