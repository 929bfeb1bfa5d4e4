#pragma once
// The window, roof-window and door dialogs: the controller through which a
// dialog talks to its host, the host's table, fitout's entries as the
// dialogs reach them, and the frame the six element dialogs share (values
// applied when a field is left, value exchange by control id, OK and cancel
// in their fixed orders, "Jako výchozí").
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/frame/massunit.h"
#include "design/fitout/include/fitout.h"
#include "libs/designconn/include/designconn.h"

class CPreView;
class QComboBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QGroupBox;

// The records are fitout's; these are the names the dialogs use for them.
using FensterRecord = FENSTER;
using FensterKonstRecord = FENSTER_KONSTRUKTION;
using FensterFestRecord = FENSTER_FEST;
using DachFensterFestRecord = DACHFENSTER_FEST;
using TuerRecord = TUER;
using FensterErgebnis = FENSTER_ERGEBNIS;
using MaterialListe = SLAP_MATERIALLISTE;
using WidgetHandle = void*;  // an opaque window handle (a QWidget*)

// The host's table: nine cdecl functions, slot k backs controller slot k+1.
// Results, counts and indexes are 32-bit as the host's C declaration has
// them (its plain `long` is 32 bits; ours would be 64: see dachcb.h).
extern "C" {
typedef struct tFensterDialogCallBacks {
  int32_t (*InitDialog)(WidgetHandle window, void* rect, int32_t n, WidgetHandle* combos);
  int32_t (*ExitDialog)(int32_t ok);
  int32_t (*SetHandle)(void* handle);
  int32_t (*SelChange)(int32_t part, int32_t index);
  int32_t (*QueryTexture)(int32_t part);
  int32_t (*SetData)(void* dialog, uint32_t zero, uint32_t part, const DlgTransferVariant* value);
  int32_t (*GetData)(void* dialog, uint32_t zero, uint32_t part, DlgTransferVariant* value);
  int32_t (*GetTextures)(char*** names, int32_t* count);
  int32_t (*CanClose)();
} tFensterDialogCallBacks;
}
static_assert(sizeof(tFensterDialogCallBacks) == 9 * sizeof(void*), "nine entries, nothing between");

class CFensterCB {
 public:
  explicit CFensterCB(tFensterDialogCallBacks* t = nullptr) : table(t), tableGiven(t ? 1 : 0) {}
  CFensterCB(const CFensterCB&) = default;
  CFensterCB& operator=(const CFensterCB&) = default;
  virtual ~CFensterCB() = default;
  int32_t IsOldVersion() const { return tableGiven; }

  virtual int32_t InitDialogNew(CPreView*, int32_t, WidgetHandle*) { return -1; }
  virtual int32_t InitDialog(WidgetHandle, void*, int32_t, WidgetHandle*) { return -1; }
  virtual int32_t ExitDialog(int) { return -1; }
  virtual int32_t SetHandle(void*) { return -1; }
  virtual int32_t SelChange(int32_t, int32_t) { return -1; }
  virtual int32_t QueryTexture(int32_t) { return -1; }
  virtual int32_t SetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return -1; }
  virtual int32_t GetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return -1; }
  virtual int32_t GetTextures(char***, int32_t*) { return -1; }
  virtual int32_t CanClose() { return 1; }

  tFensterDialogCallBacks* table;
  int32_t tableGiven;
};

// The prompt export's controller: the host's table, each slot only when
// one was given.
class CFensterHostCB : public CFensterCB {
 public:
  using CFensterCB::CFensterCB;
  int32_t InitDialogNew(CPreView*, int32_t, WidgetHandle*) override { return 0; }
  int32_t InitDialog(WidgetHandle w, void* r, int32_t n, WidgetHandle* c) override;
  int32_t ExitDialog(int ok) override;
  int32_t SetHandle(void* h) override;
  int32_t SelChange(int32_t part, int32_t index) override;
  int32_t QueryTexture(int32_t part) override;
  int32_t SetData(void* d, uint32_t z, uint32_t part, const DlgTransferVariant* v) override;
  int32_t GetData(void* d, uint32_t z, uint32_t part, DlgTransferVariant* v) override;
  int32_t GetTextures(char*** names, int32_t* count) override;
  int32_t CanClose() override;
};

// The library's own preview: regenerates the window and shows its parts
// (closed sashes). A table is required; tableGiven is always 0.
class CFensterPreviewCB : public CFensterCB {
 public:
  explicit CFensterPreviewCB(tFensterDialogCallBacks* t) : CFensterCB(t) { tableGiven = 0; }
  int32_t InitDialogNew(CPreView* p, int32_t n, WidgetHandle* c) override;
  int32_t InitDialog(WidgetHandle w, void* r, int32_t n, WidgetHandle* c) override;
  int32_t ExitDialog(int ok) override;
  int32_t SetHandle(void* h) override;
  int32_t SelChange(int32_t part, int32_t index) override;
  int32_t QueryTexture(int32_t part) override;
  int32_t SetData(void* d, uint32_t z, uint32_t part, const DlgTransferVariant* v) override;
  int32_t GetData(void* d, uint32_t z, uint32_t part, DlgTransferVariant* v) override;
  int32_t GetTextures(char*** names, int32_t* count) override;
  int32_t CanClose() override;
  CPreView* preview = nullptr;
  lmiobjtyp* instances[5] = {};  // four parts and the list's end
};

// fitout's entries, bound where the library is loaded (null otherwise).
struct FitoutCalls {
  int32_t (*KopiereHandle)(const FENSTER*, FENSTER**);
  int32_t (*Loesche)(FENSTER**);
  int32_t (*LoescheErgebnis)(FENSTER_ERGEBNIS*);
  int32_t (*ErzeugeV3)(int32_t, FENSTER**, float, float, float, float, FENSTER_ERGEBNIS*);
  int32_t (*Erzeuge)(int32_t, FENSTER**, float, float, FENSTER_ERGEBNIS*);
  int32_t (*MindestHoehe)(const FENSTER*, double*);
  int32_t (*HoleDBHandle)(const FENSTER*, int32_t*);
  int32_t (*FestDBSchreibeDefaults)(const FENSTER*, char**, int32_t);
  int32_t (*DachFestDBSchreibeDefaults)(const FENSTER*, char**, int32_t);
  void (*KonstFreeTextures)();
  int32_t (*FestHoleBitmapData)(int32_t, const uint8_t**);
  int32_t (*DachFestHoleBitmapData)(int32_t, const uint8_t**);
  int32_t (*TuerFestHoleBitmapData)(int32_t, char*, int32_t*);
  int32_t (*TuerKopiere)(const TUER*, TUER**);
  int32_t (*TuerLoesche)(TUER**);
  int32_t (*TuerLoescheErgebnis)(FENSTER_ERGEBNIS*);
  void (*MatGet)(int32_t, SLAP_MATERIALLISTE*);
  int32_t (*MatSet)(SLAP_MATERIALLISTE*);
};
// Bound once per process (tests that replace entries call it again).
const FitoutCalls& Fitout();
void FitoutRebind();
// Frees a handle's generation result (contents and record) and clears it.
void FreeErgebnis(FENSTER* window);

// Widget handles as the host tables pass them.
inline WidgetHandle ToHandle(QWidget* w) { return static_cast<WidgetHandle>(w); }

// ---- the frame -----------------------------------------------------------------------

// One number field: member, range (cm bounds scaled when `scaled`).
struct FieldSpec {
  int id;
  float* value;
  double minimum, maximum;
  bool scaled;   // bounds in centimetres, shown in the display unit
  bool length;   // converted between display unit and cm
  const float* halfOf = nullptr;  // maximum: half this field as last shown
};
struct IntFieldSpec {
  int id;
  int32_t* value;
  int32_t minimum, maximum;
};

// The value exchange's table: a control id, its member, its type.
struct ExchangeEntry {
  int id;
  float* f = nullptr;
  int32_t* i = nullptr;
  bool readOnly = false;  // a write is accepted (1) and changes nothing
};

class CFensterDialog : public CJoiningDialog {
 public:
  // The dialogs' kinds of OK and cancel orders.
  enum Order { kCatalogue, kConstruction, kDoor };
  CFensterDialog(int templateId, QWidget* parent, int32_t unit, void* handle, CFensterCB* cb, void* context,
                 Order order);
  ~CFensterDialog() override;

  int32_t SetData(uint32_t a, uint32_t id, const void* value) override;
  int32_t GetData(uint32_t a, uint32_t id, void* value) override;
  int32_t JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) override;

  void accept() override;  // OK in the dialog's order
  void reject() override;  // cancel in the dialog's order
  // The apply: validate, write the record, SetHandle, read back.
  void Aktualisieren();
  void SetEdited() { edited_ = true; }
  bool edited() const { return edited_; }
  CPreView* ownPreview() const { return preview_; }
  std::vector<QComboBox*> textureBoxes;
  void* handle;
  CFensterCB* cb;
  int32_t unit;
  CMassEinheit mass;

  // Steps the dialogs fill in.
  virtual void ReadRecord() = 0;     // record to members (cm)
  virtual void WriteRecord() = 0;    // members (cm) to record
  virtual void UpdateEnabling() {}
  virtual bool ReadBack() const { return order_ == kConstruction; }
  virtual void SaveAsDefault() = 0;
  virtual int KindQuery() const { return 0; }  // 4711: the handle's kind + 1; 0 none
  virtual void AfterHandle() {}                // after the apply's SetHandle
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  // Builders: controls placed by position on the left column.
  QLineEdit* AddField(int id, const QString& label, int x, int y, int unitId = 0, int labelId = 0);
  // A radio of a group held in member: a click sets value, then applies
  // (or runs after instead).
  QAbstractButton* AddRadio(int id, const QString& text, int x, int y, int32_t* member, int32_t value,
                            std::function<void()> after = {});
  void ShowChoices();
  QAbstractButton* AddCheck(int id, const QString& text, int x, int y, int32_t* flag);
  QGroupBox* AddGroup(const QString& title, int x, int y, int w, int h);
  // The right column: texture boxes (ids, labels, browse ids), the preview
  // frame 1030 and the buttons; height of the dialog.
  void AddSide(const std::vector<std::pair<int, QString>>& textures, const std::vector<int>& browse, int x,
               int height);
  // The common start: unit labels, read, enabling, convert, show, preview,
  // joins (own page and side lists), announce.
  void InitCommon(std::vector<int> ownPage, bool joins);
  void ConvertUnits(bool toDisplay);
  void Show() { UpdateData(false); }
  // Writes "Jako výchozí" of the construction windows: section, then the
  // reveal keys and the textures (key ids), through designcore's ini.
  struct IniValue {
    int key;
    double d;
    int32_t l;
    bool isLong;
  };
  void SaveConstructionDefaults(int section, const std::vector<IniValue>& values, const std::vector<int>& textureKeys);
  // The catalogue route: defaults into the element's own ini (name with
  // "ini" for its last three characters), section "Standard".
  void SaveCatalogueDefaults(const char* objectFile, const std::vector<IniValue>& values,
                             const std::vector<int>& textureKeys, bool tellConnection);
  std::vector<std::string> Textures(int32_t* count);
  // The values (doubles and longs) and the host's texture names under the
  // keys of the string table.
  void WriteDefaults(struct DcIni* ini, const std::string& section, const std::vector<IniValue>& values,
                     const std::vector<int>& textureKeys);

  std::vector<FieldSpec> fields_;
  std::vector<IntFieldSpec> intFields_;
  std::vector<ExchangeEntry> exchange_;
  struct RadioSpec {
    int id;
    int32_t* member;
    int32_t value;
  };
  struct CheckSpec {
    int id;
    int32_t* flag;
  };
  std::vector<RadioSpec> radios_;
  std::vector<CheckSpec> checks_;
  std::vector<int> textureIds_;     // exchange ids of the texture boxes (parts in order)
  std::vector<QLabel*> unitLabels_;
  bool applyOnWrite_ = false;       // every known write applies (143, 151)
  Order order_;

 private:
  bool edited_ = false;
  bool closing_ = false;
  CPreView* preview_ = nullptr;
  std::vector<int> side_;
  int32_t Exchange(uint32_t id, void* value, bool into);
};

// Controls' ids of the buttons and preview shared by the dialogs.
enum { kIdPreview = 1030, kIdNaehled = 1063, kIdStandard = 1064 };

// The window and door dispatch (exports in entries.cpp).
int32_t ShowWindowDialog(QWidget* parent, FENSTER** handle, CFensterCB* cb, void* context);
int32_t ShowDoorDialog(QWidget* parent, TUER** handle, CFensterCB* cb);
// Makes the dialog for a window copy: 143, 151, 137, 139 or 185 by flags
// and kind; null when no dialog fits.
CFensterDialog* MakeWindowDialog(QWidget* parent, const FENSTER* caller, FENSTER* copy, CFensterCB* cb, void* context);
CFensterDialog* MakeDoorDialog(QWidget* parent, TUER* copy, CFensterCB* cb);
// The reveal dialog 211 and the glazing-bar dialog 196 (modal runs).
int RunRevealDialog(QWidget* parent, int32_t unit, FENSTER* window);
struct SprossenEingabe {
  std::string name;
  int32_t horizontal, vertical;
  float width, thickness;
  int32_t form;
};
int RunGlazingBarDialog(QWidget* parent, SprossenEingabe* in, int32_t unit);
// Tests reach the modal dialogs while they run.
using DialogOpenedProc = void (*)(QDialog* dialog);
void SetDialogOpenedProc(DialogOpenedProc proc);
void DialogOpened(QDialog* d);
