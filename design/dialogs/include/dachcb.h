/* The roof editors' host controller (libdesigndlg.so).
 *
 * A host takes part in the roof dialogs either by deriving from CDachCB and
 * overriding what it needs, or, speaking plain C, by filling a
 * tDachDialogCallBacks table and calling DachEditDialog. The dialog calls
 * the host only through these operations; every one returns a 32-bit
 * result, -1 in the base class (CanClose: 1). Window handles are the
 * dialog's QWidget pointers.
 * Results and numbers are 32-bit (int32_t, uint32_t) as the host's C
 * declaration has them: the plain `long` of that declaration is 32 bits
 * wide, and on this platform `long` is 64, so a host built to the table
 * would hand back half a result and have half its count read.
 */
#ifndef DACHCB_H
#define DACHCB_H

#include <stdint.h>

#if defined(__GNUC__)
#define DACHCB_EXPORT __attribute__((visibility("default")))
#else
#define DACHCB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DACH_Struktur DACH_Struktur;
typedef void* HWND;
typedef struct RECT {
  int32_t left, top, right, bottom;
} RECT;
/* A single value handed between a dialog and its host (other elements'
 * dialogs use it; the roof editors never do). */
typedef struct DlgTransferVariant DlgTransferVariant;

/* The plain host table; each entry gets the operation's arguments. */
typedef struct tDachDialogCallBacks {
  int32_t (*InitDialog)(HWND preview, RECT* client, int32_t count, HWND* combos);
  int32_t (*ExitDialog)(int32_t ok);
  int32_t (*SetHandle)(DACH_Struktur* roof);
  int32_t (*SelChange)(int32_t combo, int32_t item);
  int32_t (*QueryTexture)(int32_t combo);
  int32_t (*SetData)(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value);
  int32_t (*GetData)(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value);
  int32_t (*RotiereAnimiert)(float angle, int32_t direction);
  int32_t (*CanClose)(void);
} tDachDialogCallBacks;
#ifdef __cplusplus
static_assert(sizeof(tDachDialogCallBacks) == 9 * sizeof(void*), "nine entries, nothing between");
static_assert(sizeof(RECT) == 16, "four 32-bit edges");
#endif

/* The roof-edit entries: parent (a QWidget* or null), the address of the
 * host's roof, the controller, a value not looked at, the host parameter.
 * A free-form roof gets the roof editor (the classic form while the roof
 * settings chose it); the seven standard kinds get the roof variant dialog
 * (a roof of another kind is shown as a gable roof). On OK the
 * host's roof is freed and replaced by the edited copy and the result is 1;
 * otherwise 0 and the host's roof is untouched. */
DACHCB_EXPORT int32_t DachEditDialog(void* parent, DACH_Struktur** roof, const tDachDialogCallBacks* table,
                                     int32_t unused, void* hostParameter);

/* The roof settings dialog's host: four plain functions, their results not
 * looked at. init gets the dialog window, 4 and the texture combo boxes
 * (covering, inner side, eaves box, timber); exit 1 on OK, 0 on cancel;
 * selection change the combo index 0..3 and the item; query texture the
 * combo index of a browse button. */
typedef struct tDachGenerellCallBacks {
  int32_t (*Init)(HWND dialog, int32_t count, HWND* combos);
  int32_t (*Exit)(int32_t ok);
  int32_t (*SelChange)(int32_t combo, int32_t item);
  int32_t (*QueryTexture)(int32_t combo);
} tDachGenerellCallBacks;
#ifdef __cplusplus
static_assert(sizeof(tDachGenerellCallBacks) == 4 * sizeof(void*), "four entries, nothing between");
#endif

/* The roof settings dialog on the roof library's general settings: on OK
 * they go back to the library and the editor switch is taken (1); else 0
 * and nothing is written. The table may be null. */
DACHCB_EXPORT int32_t DachGenerellDialog(void* parent, const tDachGenerellCallBacks* host, void* hostParameter);

#ifdef __cplusplus
}

class CPreView;

class DACHCB_EXPORT CDachCB {
 public:
  CDachCB(const tDachDialogCallBacks* table = nullptr);
  CDachCB(const CDachCB& other);
  CDachCB& operator=(const CDachCB& other);
  virtual ~CDachCB();

  virtual int32_t InitDialogNew(CPreView* preview, int32_t count, HWND* combos);
  virtual int32_t InitDialog(HWND preview, RECT* client, int32_t count, HWND* combos);
  virtual int32_t ExitDialog(int ok);
  virtual int32_t SetHandle(DACH_Struktur* roof);
  virtual int32_t SelChange(int32_t combo, int32_t item);
  virtual int32_t QueryTexture(int32_t combo);
  virtual int32_t SetData(void* dialog, uint32_t a, uint32_t item, const DlgTransferVariant* value);
  virtual int32_t GetData(void* dialog, uint32_t a, uint32_t item, DlgTransferVariant* value);
  virtual int32_t RotiereAnimiert(float angle, int direction);
  virtual int32_t CanClose();

  /* 1 when the host gave a table (an old-interface host). */
  int IsOldVersion() const { return given; }

  const tDachDialogCallBacks* table;
  int32_t given;
};

/* The entry for a host with its own controller object. */
extern "C" DACHCB_EXPORT int32_t ShowDachEditDialog(void* parent, DACH_Struktur** roof, CDachCB* controller,
                                                   int32_t unused, void* hostParameter);
#endif

#endif /* DACHCB_H */
