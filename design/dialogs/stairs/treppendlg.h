#pragma once
// The stair dialogs: the controller through which a dialog talks to the
// host that owns the stair (CTreppeCB, the host's table behind it), the
// stair entries of fitout as the dialogs bind them, the frame every stair
// kind's dialog shares (values shown in the display unit, apply and read
// back on leaving a field, opening values, optimal walkability, defaults,
// textures, the 2D display choice, joined pages, OK and cancel), the
// members' descriptions, the railing dialogs and the run length dialog.
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/frame/massunit.h"
#include "design/fitout/include/treppe.h"
#include "design/fitout/include/treppeninfo.h"
#include "libs/designconn/include/designconn.h"

class CPreView;
class QComboBox;
typedef struct DcIni DcIni;
class QLabel;
class QLineEdit;

using GelaenderRecord = TREPPE_GELAENDER;
using StairHandle = void*;  // an opaque window handle (a QWidget*)

// The host's table: ten cdecl functions; slot k backs controller slot k+2.
// Results, counts and indexes are 32-bit as the host's C declaration has
// them (its plain `long` is 32 bits; ours would be 64: see dachcb.h).
extern "C" {
typedef struct tTreppenDialogCallBacks {
  int32_t (*InitDialog)(StairHandle window, void* rect, int32_t n, StairHandle* combos);
  int32_t (*ExitDialog)(int32_t ok);
  int32_t (*SetHandle)(TREPPE* stair);
  int32_t (*SelChange)(int32_t part, int32_t index);
  int32_t (*QueryTexture)(int32_t part);
  int32_t (*SetData)(void* dialog, uint32_t zero, uint32_t part, const DlgTransferVariant* value);
  int32_t (*GetData)(void* dialog, uint32_t zero, uint32_t part, DlgTransferVariant* value);
  int32_t (*GetTextures)(char*** names, int32_t* count);
  int32_t (*SetTexture)(int32_t part, char* name);
  int32_t (*CanClose)();
} tTreppenDialogCallBacks;
}
static_assert(sizeof(tTreppenDialogCallBacks) == 10 * sizeof(void*), "ten entries, nothing between");

class CTreppeCB {
 public:
  explicit CTreppeCB(tTreppenDialogCallBacks* t = nullptr) : table(t), tableGiven(t ? 1 : 0) {}
  CTreppeCB(const CTreppeCB&) = default;
  CTreppeCB& operator=(const CTreppeCB&) = default;
  virtual ~CTreppeCB() = default;
  int32_t IsOldVersion() const { return tableGiven; }

  virtual int32_t InitDialogNew(CPreView*, int32_t, StairHandle*) { return -1; }
  virtual int32_t InitDialog(StairHandle, void*, int32_t, StairHandle*) { return -1; }
  virtual int32_t ExitDialog(int) { return -1; }
  virtual int32_t SetHandle(TREPPE*) { return -1; }
  virtual int32_t SelChange(int32_t, int32_t) { return -1; }
  virtual int32_t QueryTexture(int32_t) { return -1; }
  virtual int32_t SetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return -1; }
  virtual int32_t GetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return -1; }
  virtual int32_t GetTextures(char***, int32_t*) { return -1; }
  virtual int32_t SetTexture(int32_t, char*) { return -1; }
  virtual int32_t CanClose() { return 1; }

  tTreppenDialogCallBacks* table;
  int32_t tableGiven;
};

// The prompt export's controller: each slot calls the host's table, only
// when one was given.
class CTreppeHostCB : public CTreppeCB {
 public:
  using CTreppeCB::CTreppeCB;
  int32_t InitDialogNew(CPreView*, int32_t, StairHandle*) override { return 0; }
  int32_t InitDialog(StairHandle w, void* r, int32_t n, StairHandle* c) override;
  int32_t ExitDialog(int ok) override;
  int32_t SetHandle(TREPPE* t) override;
  int32_t SelChange(int32_t part, int32_t index) override;
  int32_t QueryTexture(int32_t part) override;
  int32_t SetData(void* d, uint32_t z, uint32_t part, const DlgTransferVariant* v) override;
  int32_t GetData(void* d, uint32_t z, uint32_t part, DlgTransferVariant* v) override;
  int32_t GetTextures(char*** names, int32_t* count) override;
  int32_t SetTexture(int32_t part, char* name) override;
  int32_t CanClose() override;
};

// fitout's stair entries, bound where the library is loaded (null where
// an entry is missing: the callers treat that as a failure).
struct StairCalls {
  int32_t (*CopyHandle)(const TREPPE*, TREPPE**);
  int32_t (*FreeHandle)(TREPPE*);
  int32_t (*EvalInfo)(TREPPE*, TreppenInfo*, int32_t);
  void (*FreeTexture)();
  int32_t (*StandardObjektPath)(int32_t, char**);
  int32_t (*PolyLaengen)(TREPPE*, double*, double*);
  int32_t (*GetPolygon)(TREPPE*, int32_t*, int32_t*, float*);
  int32_t (*SetPolygon)(TREPPE*, int32_t, int32_t, const float*);
  int32_t (*KenngottInvalidiere)(TREPPE*);
  int32_t (*TestPolyOK)(TREPPE*);
  int32_t (*OptimaleSteigungsmasze)(TREPPE*);
  int32_t (*SchreibeStandard)(int32_t, const TREPPE*, char**, int32_t);
  int32_t (*KenngottModellDateiPath)(const char*, char*);
  const char* (*KenngottTexturPath)();
};
const StairCalls& Stairs();
void StairsRebind();  // tests that replace entries call it again

// ---- the members' descriptions ---------------------------------------------------

// One geometry field of a member: its control, the caption beside it and
// the record's field it holds.
struct StairField {
  enum Kind { kLength, kDegrees, kCount, kReadOnly };
  int id;
  int captionId;
  const char* caption;  // UTF-8
  Kind kind;
  float TreppenInfo::*f = nullptr;
  int32_t TreppenInfo::*i = nullptr;
  bool bounded = false;
  double minimum = 0, maximum = 0;  // lengths in centimetres
  int unitId = 0;                   // its "cm" or "stup" label
  const char* heading = nullptr;    // a line above it (UTF-8)
};

// A check box of a member: the record's field it sets, a bit of it (or the
// whole field 1 or 0 when bit is 0).
struct StairCheck {
  int id;
  const char* caption;  // UTF-8
  int32_t TreppenInfo::*field;
  int32_t bit;
};

// The texture parts of a member: combo, its label, the browse button, the
// label's text and the defaults key, in part order.
struct TexturePart {
  int combo, label, browse;
  const char* text;
  int key;
};

class CTreppenDialog;
struct StairKindDesc {
  int kind;          // the record's Dialogtyp
  int templateId;
  const char* caption;
  std::vector<TexturePart> textures;
  std::vector<StairField> fields;
  std::vector<float TreppenInfo::*> hidden;  // held without a control
  std::vector<int> lockList;
  int sectionId;     // "Jako výchozí"'s section
  bool sendsRise;    // StoreToInfo also writes Steigung
  bool exchangesControls;  // the connection's value exchange by id
  std::vector<StairCheck> checks;   // empty: "vlevo", "vpravo", "Kulaté sloupky"
  const char* checkGroup = "Zábradlí";
  bool stepped = true;      // optimal walkability, Optimal, Schrittmass and the round-posts key
  bool restoresChecks = false;  // "Původní hodnoty" also brings back the check boxes
  void (*enabling)(CTreppenDialog*) = nullptr;  // after opening, recalculation, restore
  bool detailsButton = false;  // "Podrobně..." beside the railing sides
};
// The description of a kind code; null for a kind without a dialog here.
const StairKindDesc* StairKind(int kind);

// ---- the frame ---------------------------------------------------------------------

// One entry of the newel-post catalogue (names CP1250).
struct PfostenEintrag {
  std::string objekt, bezeichnung;
  double breite = 10.0, dicke = 10.0;
};


class CTreppenDialog : public CJoiningDialog {
 public:
  enum { kPreview = 1030, kRestore = 1026, kOptimal = 1045, kNaehled = 1036, kStandard = 1064,
         kDisplay2D = 1551, kLeft = 1028, kRight = 1027, kRound = 1029 };
  CTreppenDialog(const StairKindDesc& desc, QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                 TREPPE* stair, const char* text, int32_t context);
  ~CTreppenDialog() override;

  const StairKindDesc& desc() const { return desc_; }
  // The edited values (display unit), the opening values.
  TreppenInfo values{};
  TreppenInfo opening{};
  // The check boxes' states in the member's order, and at opening.
  std::vector<int32_t> checked, checkedOpening;
  const std::vector<StairCheck>& checks() const;
  int32_t Checked(int id) const;
  std::vector<QComboBox*> textureBoxes;
  CPreView* ownPreview() const { return preview_; }

  void Init();  // the initialisation (run by the first show)
  virtual void Recalculate();
  virtual void RestoreOriginals();
  virtual void Optimize();
  virtual void SaveAsDefault();
  virtual void StoreToInfo(TreppenInfo* out) const;
  // A geometry field left after an edit: recalculates.
  virtual void FieldLeft(int id);
  virtual void EditRailingDetails() {}
  // The newel-post catalogue the dispatch hands the polygonal stairs.
  std::vector<PfostenEintrag> posts;
  // Refreshes the controls from the edited values.
  void Show();
  TREPPE* stair() const { return stair_; }
  CTreppeCB* controller() const { return cb_; }
  int32_t unit() const { return unit_; }
  CMassEinheit& mass() { return mass_; }
  void DoDataExchange(CDataExchange* dx) override;
  void accept() override;
  void reject() override;
  int32_t SetData(uint32_t a, uint32_t id, const void* value) override;
  int32_t GetData(uint32_t a, uint32_t id, void* value) override;
  int32_t JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) override;

  // The edited and closing flags of the dialog's kind (one per class).
  bool& edited();
  bool& closing();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Build();
  void Enable();
  void SetupPreview();
  int32_t ExchangeControlValue(uint32_t id, DlgTransferVariant* v, bool set);

  const StairKindDesc& desc_;
  int32_t unit_;
  TreppenInfo* info_;
  CTreppeCB* cb_;
  TREPPE* stair_;
  const char* text_;
  CMassEinheit mass_;
  CPreView* preview_ = nullptr;
  bool initialised_ = false;
  std::vector<int> own_, side_;
  std::vector<QLabel*> unitLabels_;
};

// The polygonal spiral stairs (14 timber, 15 concrete): every recalculation
// tested and rolled back when the stair cannot be computed, a going change
// and optimal walkability through the run length dialog, the railing
// details, defaults through the stair library.
class CPolyStairDialog : public CTreppenDialog {
 public:
  CPolyStairDialog(const StairKindDesc& desc, QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                   TREPPE* stair, const char* text, int32_t context)
      : CTreppenDialog(desc, parent, unit, info, cb, stair, text, context) {
    TakeOpening();
  }
  ~CPolyStairDialog() override;
  int32_t SetData(uint32_t a, uint32_t id, const void* value) override;
  int32_t GetData(uint32_t a, uint32_t id, void* value) override;
  void Recalculate() override;
  void RestoreOriginals() override;
  void Optimize() override;
  void SaveAsDefault() override;
  void StoreToInfo(TreppenInfo* out) const override;
  void FieldLeft(int id) override;
  void EditRailingDetails() override;
  int ConfirmGoingChange();
  // Opening values beyond the fields: the round posts, the run polygon.
  int32_t openingRound = 0;
  std::vector<float> openingPolygon;  // x, y in metres
  int32_t openingMode = 0;
  void TakeOpening();
 private:
  // The run length dialog on a copy; true when the copy was taken over.
  bool RunLengthChange(TREPPE* copy, float change);
};

// Makes the dialog of a kind code (0 to 15 where built); null otherwise.
CTreppenDialog* MakeStairDialog(int kind, QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                                TREPPE* stair, const char* text, int32_t context);

// The stair dispatch (exports in frame/stairentry.cpp): a copy edited in
// the dialog of its kind, taken over by the caller's stair on OK.
int32_t ShowStairDialog(QWidget* parent, TREPPE* stair, CTreppeCB* cb, const char* text, int32_t context);

// ---- railings -----------------------------------------------------------------------


// Dialog 232: the extended railing input on one railing record.
class CGelaendereingabeDlg : public CDesignDialog {
 public:
  CGelaendereingabeDlg(QWidget* parent, GelaenderRecord* record, int32_t unit);
  // Set by the caller before exec (centimetres; read back after OK).
  int32_t wangeEditierbar = 1;
  double wangeBreite = 0, wangeDicke = 0, wangeAbstand = 0;
  int32_t knickeAnordnen = 0;
  double knickLinks = 0, knickRechts = 0;
  std::vector<PfostenEintrag> pfosten;

  // The radio choices and the lengths as shown (display unit).
  int32_t bauart = 8, handlauf = 1, pfostenArt = 1, stab = 1;
  double laengen[12] = {};
  int pfostenIndex = -1;
  std::string pfostenObjekt;
  void UpdateEnabling();
  void DoDataExchange(CDataExchange* dx) override;
  void accept() override;
  void OpenKinks();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Init();
  void ShowChoices();
  void Convert(bool toDisplay);
  GelaenderRecord* record_;
  int32_t unit_;
  CMassEinheit mass_;
  bool initialised_ = false;
};

// Dialog 250: the handrails' kink deflections and the stringer's distance.
class CHandlaufknickeDlg : public CDesignDialog {
 public:
  CHandlaufknickeDlg(QWidget* parent, int32_t unit);
  int32_t wangeSichtbar = 1;
  double links = 0, rechts = 0, abstand = 0;
  int selected = 1796;
  double shown = 0;
  void Select(int radio);
  void DoDataExchange(CDataExchange* dx) override;
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool initialised_ = false;
};

// Centred over the parent, kept whole on its screen.
void CentreOverParent(QWidget* d);
// The family ini file opened for writing the defaults; null (after "No
// ini-file!" when there is no path) when it does not open.
DcIni* OpenFamilyIniForWriting(QWidget* owner);

// "OK" (the default button) and "Storno" side by side from x, y.
void AddOkCancel(CDesignDialog* d, int x, int y);

// The construction kinds' caption (8 to 11; others read as 8).
QString BauartCaption(int32_t bauart);

// ---- run length -----------------------------------------------------------------------

// Moves the first point of a run polygon (x, y interleaved, n points) by
// startBy along its first segment, away from point 1, and the last point
// by endBy along the last segment. A shortening that would reach or pass
// the neighbouring point leaves that end as it is. False when an end was
// not moved as asked.
bool MoveRunEnds(float* points, int32_t n, double startBy, double endBy);

// Dialog 216: where a change of a polygonal stair's run length goes.
class CLauflaengeDlg : public CDesignDialog {
 public:
  enum { kKeepStart = 1720, kKeepEnd = 1721, kCentred = 1722 };
  CLauflaengeDlg(QWidget* parent, int32_t unit, TREPPE* stair, float change);
  int choice = kKeepStart;
  bool enabled[3] = {true, true, true};
  bool lengthsKnown = false;
  double atEnd = 0, atStart = 0;
  float shownChange = 0;
  void accept() override;

 private:
  TREPPE* stair_;
  float change_;
};
// The dialogs' hook for tests that reach a modal dialog while it runs
// (windows/frame.cpp).
class QDialog;
void DialogOpened(QDialog* d);
