// The element sheets' frame, pages, element file and position (see
// elementsheet.h).
#include "design/dialogs/windows/elementsheet.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "design/small/preview/preview.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// Settings texts and file paths are held as ANSI bytes while Qt works in Unicode; this and ToAnsi
// are the crossing points, both by way of UTF-8.
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
constexpr const char* kParams = "kq-Params";
}  // namespace

// ---- numbers of the element file ------------------------------------------------------

std::string ParFloat(double v) {
  // std::to_chars ignores the locale, so the decimal mark is a point. The 64 bytes hold the fixed
  // form of roughly 1e55; a larger value does not fit and comes out as "0.000000".
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return "0.000000";
  std::string s(b, r.ptr);
  // A tiny negative such as -0.0000001 rounds to "-0.000000"; the sign is dropped so that zero has
  // one spelling in the file.
  return s == "-0.000000" ? "0.000000" : s;
}

// Leading blanks and one plus are skipped by hand because from_chars accepts neither. Reading
// stops at the first character that does not belong to the number, so "12.5 cm" gives 12.5 and
// "12,5" gives 12. Text without a number gives 0.
double ParReadFloat(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  double v = 0;
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
  // from_chars also accepts "inf" and "nan"; isfinite turns those into 0, so no such value reaches
  // the element.
  return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

// Follows the rules of ParReadFloat for whole numbers: "7.9" gives 7, and a number beyond 32 bits
// such as "99999999999" gives 0, not a clipped value.
int32_t ParReadInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  int32_t v = 0;
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0;
}

// ---- section kq-Params -------------------------------------------------------------------

#define HK(n, kind, field, def) {n, kind, [](FENSTER* w) -> void* { return &w->field; }, def, def}
// Unlike HK, whose field lies in the window itself, a KK field lies in the construction record,
// which may be absent; the accessor then yields null, and WriteKey and Store skip the key. KK also
// takes two defaults, between which ReadKey chooses by its door flag.
#define KK(n, kind, field, wd, dd)                                                                  \
  {n, kind,                                                                                          \
   [](FENSTER* w) -> void* { return w->F_pKonstruktion ? static_cast<void*>(&w->F_pKonstruktion->field) : nullptr; }, \
   wd, dd}

// The table is built once, on first use. The kind letter must match the field's real type ('i'
// int32_t, 'f' float, 'd' double), because the accessor returns an untyped pointer that is cast by
// that letter alone. F_Typ must stay the third entry, since ReadParameters takes it by index. Key
// names are the file's spelling and can differ from the field, as with F_IstDachfenster and
// F_Dachfenster.
const std::vector<ParamKey>& ParamHeaderKeys() {
  static const std::vector<ParamKey> keys = {
      HK("F_IstFest", 'i', F_IstFest, 0), HK("F_IstDachfenster", 'i', F_Dachfenster, 0), HK("F_Typ", 'i', F_Typ, 2),
      HK("F_lMitGehrungLinks", 'i', F_lMitGehrungLinks, 0), HK("F_lMitGehrungRechts", 'i', F_lMitGehrungRechts, 0),
      HK("F_WandDicke", 'f', F_WandDicke, 0.32), HK("F_WandHoehe", 'f', F_WandHoehe, 2.5),
      HK("F_fGWinkelLinks", 'f', F_fGWinkelLinks, 0), HK("F_fGWinkelRechts", 'f', F_fGWinkelRechts, 0),
      KK("FK_Art", 'i', FK_Art, 6, 6), KK("FK_dWandDicke", 'd', FK_dWandDicke, 36.5, 36.5),
      KK("FK_dBruestungsHoehe", 'd', FK_dBruestungsHoehe, 5, 5), KK("FK_dGWinkelLinks", 'd', FK_dGWinkelLinks, 0, 0),
      KK("FK_dGWinkelRechts", 'd', FK_dGWinkelRechts, 0, 0), KK("FK_dReserve1_1", 'd', FK_dReserve1[0], 0, 0),
      KK("FK_dReserve1_2", 'd', FK_dReserve1[1], 0, 0), KK("FK_dReserve1_3", 'd', FK_dReserve1[2], 0, 0),
      KK("FK_dReserve1_4", 'd', FK_dReserve1[3], 0, 0), KK("FK_dReserve1_5", 'd', FK_dReserve1[4], 0, 0),
      KK("FK_lMitFensterbank", 'i', FK_lMitFensterbank, 0, 0), KK("FK_lNurWandoeffnung", 'i', FK_lNurWandoeffnung, 0, 0),
      KK("FK_lMitGehrungLinks", 'i', FK_lMitGehrungLinks, 1, 1),
      KK("FK_lMitGehrungRechts", 'i', FK_lMitGehrungRechts, 1, 1),
      KK("FK_eWandAnschlag", 'i', FK_eWandAnschlag, 0, 0), KK("FK_lReserve1", 'i', FK_lReserve1, 0, 0),
      KK("FK_eAnschlag", 'i', FK_eAnschlag, 3, 3),
      KK("FK_dAnschlagDickeGenerell", 'd', FK_dAnschlagDickeGenerell, 11.5, 11.5),
      KK("FK_dAnschlagBreiteLinks", 'd', FK_dAnschlagBreiteLinks, 6.25, 6.25),
      KK("FK_dAnschlagBreiteRechts", 'd', FK_dAnschlagBreiteRechts, 6.25, 6.25),
      KK("FK_dAnschlagBreiteOben", 'd', FK_dAnschlagBreiteOben, 6.25, 6.25),
      KK("FK_dAnschlagBreiteUnten", 'd', FK_dAnschlagBreiteUnten, 6.25, 6.25),
      KK("FK_dDickeLeimung", 'd', FK_dDickeLeimung, 0, 0), KK("FK_dRahmenFugenDicke", 'd', FK_dRahmenFugenDicke, 0, 0),
      KK("FK_dReserve2_1", 'd', FK_dReserve2[0], 0, 0), KK("FK_dReserve2_2", 'd', FK_dReserve2[1], 0, 0),
      KK("FK_dReserve2_3", 'd', FK_dReserve2[2], 0, 0), KK("FK_dReserve2_4", 'd', FK_dReserve2[3], 0, 0),
      KK("FK_dReserve2_5", 'd', FK_dReserve2[4], 0, 0), KK("FK_dReserve2_6", 'd', FK_dReserve2[5], 0, 0),
      KK("FK_dReserve2_7", 'd', FK_dReserve2[6], 0, 0), KK("FK_dReserve2_8", 'd', FK_dReserve2[7], 0, 0),
      KK("FK_dReserve2_9", 'd', FK_dReserve2[8], 0, 0), KK("FK_dReserve2_10", 'd', FK_dReserve2[9], 0, 0),
      KK("FK_FBI_dDicke", 'd', FK_FBI_dDicke, 3, 3), KK("FK_FBI_dBreite", 'd', FK_FBI_dBreite, 27, 27),
      KK("FK_FBI_dLaenge", 'd', FK_FBI_dLaenge, 148, 148), KK("FK_FBI_dUebAussen", 'd', FK_FBI_dUebAussen, -10, -10),
      KK("FK_FBI_dUebInnen", 'd', FK_FBI_dUebInnen, 5, 5), KK("FK_FBI_dUebSeitlich", 'd', FK_FBI_dUebSeitlich, 0, 0),
      KK("FK_FBI_dHoehenVersatz", 'd', FK_FBI_dHoehenVersatz, 0, 0), KK("FK_FBA_dDicke", 'd', FK_FBA_dDicke, 3, 3),
      KK("FK_FBA_dBreite", 'd', FK_FBA_dBreite, 15, 15), KK("FK_FBA_dLaenge", 'd', FK_FBA_dLaenge, 106, 106),
      KK("FK_FBA_dUebAussen", 'd', FK_FBA_dUebAussen, 5, 5), KK("FK_FBA_dUebInnen", 'd', FK_FBA_dUebInnen, 0, 0),
      KK("FK_FBA_dUebSeitlich", 'd', FK_FBA_dUebSeitlich, 0, 0),
      KK("FK_FBA_dHoehenVersatz", 'd', FK_FBA_dHoehenVersatz, 0, 0), KK("FK_STURZ_dHoehe", 'd', FK_STURZ_dHoehe, 0, 0),
      KK("FK_STURZ_dDicke", 'd', FK_STURZ_dDicke, 0, 0), KK("FK_STURZ_dUebAussen", 'd', FK_STURZ_dUebAussen, 0, 0),
      KK("FK_STURZ_dUebSeitlich", 'd', FK_STURZ_dUebSeitlich, 0, 0)};
  return keys;
}

// Picks the keys that apply to one FK_Art only. The returned reference is to a static table, so
// callers may keep it.
const std::vector<ParamKey>& ParamGroupKeys(int32_t art) {
  static const std::vector<ParamKey> oval = {
      KK("FV_ST_dHoehe", 'd', FV_ST_dHoehe, 50.5, 50.5), KK("FV_ST_dBreite", 'd', FV_ST_dBreite, 101, 101),
      KK("FV_ST_dStichOben", 'd', FV_ST_dStichOben, 50.5, 50.5),
      KK("FV_ST_dStichUnten", 'd', FV_ST_dStichUnten, 50.5, 50.5),
      KK("FV_ST_dAnzahlSegmente", 'd', FV_ST_dAnzahlSegmente, 12, 12)};
  static const std::vector<ParamKey> asym = {
      KK("FV_AL_dHoeheLinks", 'd', FV_AL_dHoeheLinks, 101, 101),
      KK("FV_AL_dHoeheRechts", 'd', FV_AL_dHoeheRechts, 151.5, 151.5), KK("FV_AL_dBreite", 'd', FV_AL_dBreite, 101, 101),
      KK("FV_AL_dStichOben", 'd', FV_AL_dStichOben, 0, 0), KK("FV_AL_dAnzahlPfosten", 'd', FV_AL_dAnzahlPfosten, 0, 0),
      KK("FV_AL_dBreitePfosten", 'd', FV_AL_dBreitePfosten, 3, 3),
      KK("FV_AL_dAbstandPfosten1", 'd', FV_AL_dAbstandPfosten1, 87, 87),
      KK("FV_AL_dAbstandPfosten2", 'd', FV_AL_dAbstandPfosten2, 87, 87),
      KK("FV_AL_dLaengePfosten", 'd', FV_AL_dLaengePfosten, 0, 0), KK("FV_AL_dAnzahlRiegel", 'd', FV_AL_dAnzahlRiegel, 0, 0),
      KK("FV_AL_dBreiteRiegel", 'd', FV_AL_dBreiteRiegel, 4, 4),
      KK("FV_AL_dAbstandRiegel1", 'd', FV_AL_dAbstandRiegel1, 133.17, 133.17),
      KK("FV_AL_dAbstandRiegel2", 'd', FV_AL_dAbstandRiegel2, 133.17, 133.17),
      KK("FV_AL_dLaengeRiegel", 'd', FV_AL_dLaengeRiegel, 0, 0),
      KK("FV_AL_dAnzahlSegmente", 'd', FV_AL_dAnzahlSegmente, 12, 12)};
  // This is the group where the two defaults of a key really differ: a missing FV_TE_dRahmenBreite
  // reads as 7 for a window and 49.999 for a door.
  static const std::vector<ParamKey> parts = {
      KK("FV_TE_dBreite", 'd', FV_TE_dBreite, 101, 100), KK("FV_TE_dRahmenBreite", 'd', FV_TE_dRahmenBreite, 7, 49.999),
      KK("FV_TE_dRahmenDicke", 'd', FV_TE_dRahmenDicke, 5, 5), KK("FV_TE_dHoeheOberlicht", 'd', FV_TE_dHoeheOberlicht, 0, 0),
      KK("FV_TE_dStichOberlicht", 'd', FV_TE_dStichOberlicht, 0, 0),
      KK("FV_TE_dRiegelBreiteOberlicht", 'd', FV_TE_dRiegelBreiteOberlicht, 0, 0),
      KK("FV_TE_dSprossenBreite2", 'd', FV_TE_dSprossenBreite2, 4, 4),
      KK("FV_TE_dSprossenDicke2", 'd', FV_TE_dSprossenDicke2, 3, 3),
      KK("FV_TE_lMitOberlicht", 'i', FV_TE_lMitOberlicht, 0, 1),
      KK("FV_TE_lOberlichtFormTyp", 'i', FV_TE_lOberlichtFormTyp, 9, 9),
      KK("FV_TE_lOberlichtAnzSprHori", 'i', FV_TE_lOberlichtAnzSprHori, 0, 0),
      KK("FV_TE_lOberlichtAnzSprVerti", 'i', FV_TE_lOberlichtAnzSprVerti, 0, 0),
      KK("FV_TE_lAnzahlSegmente", 'i', FV_TE_lAnzahlSegmente, 11, 11), KK("FV_TE_lFrei1", 'i', FV_TE_lFrei1, 0, 0),
      KK("FV_TE_lFrei2", 'i', FV_TE_lFrei2, 0, 0), KK("FV_TE_lFrei3", 'i', FV_TE_lFrei3, 0, 0),
      KK("FV_TE_dHoeheBasisElement", 'd', FV_TE_dHoeheBasisElement, 101, 200),
      KK("FV_TE_dSprossenBreite1", 'd', FV_TE_dSprossenBreite1, 4, 4),
      KK("FV_TE_dSprossenDicke1", 'd', FV_TE_dSprossenDicke1, 3, 3),
      KK("FV_TE_lBasisElementAnzSprHori", 'i', FV_TE_lBasisElementAnzSprHori, 0, 0),
      KK("FV_TE_lBasisElementAnzSprVerti", 'i', FV_TE_lBasisElementAnzSprVerti, 0, 0),
      KK("FV_TE_dHoeheBruestungsElement", 'd', FV_TE_dHoeheBruestungsElement, 0, 0),
      KK("FV_TE_dRiegelBreiteBruestungsElement", 'd', FV_TE_dRiegelBreiteBruestungsElement, 0, 0),
      KK("FV_TE_dSprossenBreite3", 'd', FV_TE_dSprossenBreite3, 4, 4),
      KK("FV_TE_dSprossenDicke3", 'd', FV_TE_dSprossenDicke3, 3, 3),
      KK("FV_TE_lMitBruestungsElement", 'i', FV_TE_lMitBruestungsElement, 0, 1),
      KK("FV_TE_lBruestungsElementAnzSprHori", 'i', FV_TE_lBruestungsElementAnzSprHori, 0, 0),
      KK("FV_TE_lBruestungsElementAnzSprVerti", 'i', FV_TE_lBruestungsElementAnzSprVerti, 0, 0),
      KK("FV_TE_lBruestungsElementAusgefuellt", 'i', FV_TE_lBruestungsElementAusgefuellt, 0, 0),
      KK("FV_TE_dMindestHoeheOberlicht", 'd', FV_TE_dMindestHoeheOberlicht, 0, 0),
      KK("FV_TE_dFrei1", 'd', FV_TE_dFrei1, 0, 0)};
  static const std::vector<ParamKey> none;
  // An art other than 3, 5 or 6 gets the empty table, so the loops over it do nothing and callers
  // need no check of their own.
  return art == 3 ? oval : art == 5 ? asym : art == 6 ? parts : none;
}
#undef HK
#undef KK

namespace {
// A double holds any int32_t exactly, so passing whole numbers through it loses nothing; a
// fraction in an 'i' default would be cut towards zero.
std::string FormatValue(char kind, double v) { return kind == 'i' ? std::to_string(int32_t(v)) : ParFloat(v); }

// A key whose field does not exist is left alone in the ini, neither written as 0 nor removed.
void WriteKey(plat::IniFile& ini, const ParamKey& k, FENSTER* w) {
  void* p = k.field(w);
  if (!p) return;
  // The cast relies on the kind letter in the key tables; a wrong letter would read the wrong
  // number of bytes.
  double v = k.kind == 'i' ? *static_cast<int32_t*>(p) : k.kind == 'f' ? *static_cast<float*>(p) : *static_cast<double*>(p);
  ini.WriteString(kParams, k.name, FormatValue(k.kind, v));
}

// The key's value as the file has it, or the default formatted alike.
double ReadKey(plat::IniFile& ini, const ParamKey& k, bool door) {
  // The default takes the same trip through text as a stored value, so both are rounded to six
  // decimals. It stands in for a missing key only: a key holding unreadable text such as "abc"
  // ends up as 0.
  const std::string s = ini.ReadString(kParams, k.name, FormatValue(k.kind, door ? k.door : k.window));
  return k.kind == 'i' ? double(ParReadInt(s)) : ParReadFloat(s);
}

// The reverse of WriteKey. Narrowing to float is harmless for the file: 0.32 becomes the nearest
// float, and six decimals print it as 0.320000 again.
void Store(const ParamKey& k, FENSTER* w, double v) {
  void* p = k.field(w);
  if (!p) return;
  if (k.kind == 'i') *static_cast<int32_t*>(p) = int32_t(v);
  else if (k.kind == 'f') *static_cast<float*>(p) = float(v);
  else *static_cast<double*>(p) = v;
}

// Indexed by F_Typ: kind 0 gives art 3, kind 1 art 5 and kind 2 art 6, the same arts
// ParamGroupKeys knows. The header defaults agree with it, F_Typ 2 going with FK_Art 6.
constexpr int32_t kArtOfKind[3] = {3, 5, 6};
}  // namespace

// Writes the header keys and then just the group that belongs to the window's present FK_Art; keys
// of the other groups are not touched. Finish calls UpdateFile afterwards to bring the result to
// disk.
void WriteParameters(plat::IniFile& ini, FENSTER* w) {
  if (!w) return;
  for (const ParamKey& k : ParamHeaderKeys()) WriteKey(ini, k, w);
  if (w->F_pKonstruktion)
    for (const ParamKey& k : ParamGroupKeys(w->F_pKonstruktion->FK_Art)) WriteKey(ini, k, w);
}

// Takes the address of the window pointer because the window may be exchanged for one of another
// kind. Callers must fetch the pointer again afterwards.
void ReadParameters(plat::IniFile& ini, FENSTER** window, bool door) {
  if (!window || !*window) return;
  // A construction kind that differs from the window's makes a window of
  // that kind first, so that the record always is of the kind it says.
  const ParamKey& typeKey = ParamHeaderKeys()[2];
  // The kind is read ahead of the other keys, since it decides which window they are stored into.
  // If the key is missing, the default 2 applies, so a window of kind 0 or 1 is then exchanged as
  // well.
  const int32_t kind = int32_t(ReadKey(ini, typeKey, door));
  const FitoutCalls& f = Fitout();
  // The present window is kept if the file's kind is outside 0 to 2, if it is already of that
  // kind, if F_IstFest is set, or if the library offers no Erzeuge.
  if (kind >= 0 && kind <= 2 && kind != (*window)->F_Typ && !(*window)->F_IstFest && f.Erzeuge) {
    FENSTER* fresh = nullptr;
    FENSTER_ERGEBNIS scratch{};
    // The old window is given up only after the new one exists; when creation fails, the old one
    // stays and takes the values read below.
    if (f.Erzeuge(kind, &fresh, 0.32f, 2.5f, &scratch) && fresh) {
      if (f.LoescheErgebnis) f.LoescheErgebnis(&scratch);
      // The result went into the local scratch record, so the new window must not keep a pointer
      // to it beyond this block.
      fresh->F_pErgebnis = nullptr;
      // The old window's result is released while the window that refers to it still exists, hence
      // before Loesche.
      FreeErgebnis(*window);
      if (f.Loesche) f.Loesche(window);
      *window = fresh;
    }
  }
  FENSTER* w = *window;
  // Remembered because the loop below stores the file's F_Typ over the window's own, and the two
  // can differ when no exchange took place.
  const int32_t ownKind = w->F_Typ;
  for (const ParamKey& k : ParamHeaderKeys()) Store(k, w, ReadKey(ini, k, door));
  // The kind fields stay those of the window as it now is.
  w->F_IstFest = 0, w->F_Dachfenster = 0, w->F_Typ = ownKind;
  // Without a construction record the KK keys were skipped in the loop above, and there is no
  // group to read.
  if (!w->F_pKonstruktion) return;
  // The kind overrides whatever FK_Art the file holds, and must do so before the next line picks
  // the group by it. For example, kind 1 forces art 5 and thus the FV_AL keys, even if the file
  // says 6.
  if (ownKind >= 0 && ownKind <= 2) w->F_pKonstruktion->FK_Art = kArtOfKind[ownKind];
  for (const ParamKey& k : ParamGroupKeys(w->F_pKonstruktion->FK_Art)) Store(k, w, ReadKey(ini, k, door));
}

// Passing null withdraws the list, as the sheet's destructor does before it frees the arrays.
void RegisterMaterials(MaterialListe* list) {
  if (Fitout().MatSet) Fitout().MatSet(list);
}

// ---- pages ---------------------------------------------------------------------------------

CElementPage::CElementPage(CElementSheetDlg* o, int templateId, const QString& title)
    : QWidget(nullptr), owner(o), templateId_(templateId) {
  // A page is not a window of its own; the title is kept here so that ShowPages can use it as the
  // tab's label whenever the page is put in.
  setWindowTitle(title);
  setObjectName(QString("page%1").arg(templateId));
}

// Registers a control so that the id-based methods find it. Ids should be unique within a page:
// Control returns the first match.
void CElementPage::Add(int id, QWidget* w) {
  w->setObjectName(QString::number(id));
  controls_.emplace_back(id, w);
}

// Returns null for an id that was not added; the setters and getters below check for that and then
// do nothing or return 0.
QWidget* CElementPage::Control(int id) const {
  for (const auto& [i, w] : controls_)
    if (i == id) return w;
  return nullptr;
}

// Builds one row of label, field and unit, and notes the id in lengths_ so that Validate parses
// the field as a length. With labelId or unitId 0 that label gets no id and cannot be reached by
// SetText, Enable or ShowIds.
QLineEdit* CElementPage::Length(int id, const QString& label, int x, int y, int unitId, int labelId) {
  auto* l = new QLabel(label, this);
  l->setGeometry(x, y + 2, 130, 20);
  if (labelId) Add(labelId, l);
  auto* e = new QLineEdit(this);
  e->setGeometry(x + 130, y, 80, 22);
  e->setMaxLength(40);
  Add(id, e);
  lengths_.push_back(id);
  auto* u = new QLabel(owner->UnitName(), this);
  u->setGeometry(x + 215, y + 2, 40, 20);
  if (unitId) Add(unitId, u);
  // The first comma becomes a point at once.
  connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
    // textEdited fires for the user's typing, not for setText, so the correction below does not
    // call this handler again, and filling a field with SetLen does not mark the page as changed.
    const int c = t.indexOf(',');
    if (c >= 0) {
      QString s = t;
      s[c] = '.';
      e->setText(s);
      // setText moves the cursor to the end; this puts it back behind the new point. With the
      // comma of "12,5" at index 2 the cursor goes to 3.
      e->setCursorPosition(c + 1);
    }
    // Marks edits not yet stored. Losing focus, switching tabs and Finish look at this flag to
    // decide whether the page has to be stored.
    changed = 1;
  });
  // The sheet's eventFilter sees the field's FocusOut through this and then stores the page.
  e->installEventFilter(owner);
  return e;
}

// Like Length, but without a unit, and with the id noted in counts_, so Validate asks for a whole
// number.
QLineEdit* CElementPage::Count(int id, const QString& label, int x, int y, int labelId) {
  auto* l = new QLabel(label, this);
  l->setGeometry(x, y + 2, 130, 20);
  if (labelId) Add(labelId, l);
  auto* e = new QLineEdit(this);
  e->setGeometry(x + 130, y, 50, 22);
  e->setMaxLength(40);
  Add(id, e);
  counts_.push_back(id);
  // Only digits: a text with anything else is cut to its leading digits.
  connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
    // "3a5" becomes "3" and "-2" becomes empty. An empty field is allowed while typing; Validate
    // turns it down later.
    int n = 0;
    while (n < t.size() && t[n].isDigit()) ++n;
    if (n < t.size()) e->setText(t.left(n));
    changed = 1;
  });
  e->installEventFilter(owner);
  return e;
}

void CElementPage::SetLen(int id, double cm) {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) e->setText(owner->Format(cm));
}
// Reading also rewrites the field in its normal form. On failure the text stays as typed, the
// result is 0 and *ok is false, so a caller that must tell a real 0 from an error has to pass ok.
double CElementPage::GetLen(int id, bool* ok) {
  auto* e = qobject_cast<QLineEdit*>(Control(id));
  double v = 0;
  QString normal;
  const bool good = e && owner->Parse(e->text(), &v, &normal);
  if (good) e->setText(normal);
  if (ok) *ok = good;
  return good ? v : 0;
}
void CElementPage::SetCount(int id, int32_t v) {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) e->setText(QString::number(v));
}
int32_t CElementPage::GetCount(int id) {
  auto* e = qobject_cast<QLineEdit*>(Control(id));
  return e ? e->text().toInt() : 0;
}
// Works on labels and line edits; other kinds of control are left as they are.
void CElementPage::SetText(int id, const QString& text) {
  if (QWidget* w = Control(id)) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  }
}
// Besides the look, this and ShowIds decide what gets checked, since Validate passes over disabled
// and hidden fields.
void CElementPage::Enable(std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (QWidget* w = Control(id)) w->setEnabled(on);
}
void CElementPage::ShowIds(std::initializer_list<int> ids, bool on) {
  for (int id : ids)
    if (QWidget* w = Control(id)) w->setVisible(on);
}

// Stops at the first bad field, shows a message and puts the focus there. Counts are checked
// before lengths, whatever their place on the page. Nothing is stored or reformatted here.
bool CElementPage::Validate() {
  for (int id : counts_) {
    auto* e = qobject_cast<QLineEdit*>(Control(id));
    if (!e || !e->isEnabled() || !e->isVisible()) continue;
    bool ok = false;
    // toUInt refuses an empty text and a minus sign, which GetCount's toInt would let through as 0
    // or a negative number.
    const uint v = e->text().toUInt(&ok);
    (void)v;
    if (!ok) {
      DesignMessage(owner, DesignText(61719));
      e->setFocus();
      return false;
    }
  }
  for (int id : lengths_) {
    auto* e = qobject_cast<QLineEdit*>(Control(id));
    if (!e || !e->isEnabled() || !e->isVisible()) continue;
    double v;
    QString normal;
    // Only the verdict is used; the parsed value and the normal form are dropped, and GetLen
    // obtains them again when the page is stored.
    if (!owner->Parse(e->text(), &v, &normal)) {
      DesignMessage(owner, DesignText(61946));
      e->setFocus();
      return false;
    }
  }
  return true;
}

// ---- the sheet --------------------------------------------------------------------------

CElementSheetDlg::CElementSheetDlg(int templateId, QWidget* parent, FENSTER** w, CFensterCB* c, ElementSettings* s,
                                   const PaletteEntry* pal, bool params)
    : QDialog(parent), window(w), cb(c), settings(s), hasParameters(params) {
  setObjectName(QString("designdlg%1").arg(templateId));
  if (pal) {
    // The caller's array must hold at least 256 entries. It is copied, so it need not outlive the
    // constructor.
    std::memcpy(palette.data(), pal, sizeof(PaletteEntry) * 256);
    havePalette = true;
  }
  // The own preview: the library's controller reports no host drawing.
  if (cb && cb->tableGiven == 0) preview = new CPreView;
}

CElementSheetDlg::~CElementSheetDlg() {
  RegisterMaterials(nullptr);  // the list dies with the sheet
  // Both arrays come from new[] in SetupMaterials and belong to the sheet.
  delete[] materials.pMaterialien;
  delete[] materials.pBenutzt;
  // OpenCommon made the preview a child of the frame. Deleting it here takes it out of the frame
  // first, so Qt's later deletion of the children does not reach it a second time.
  delete preview;
}

// The folder is joined without a separator, so elementFolder has to end with one; the same goes
// for programFolder in PositionPath. Without settings the path is empty.
std::string CElementSheetDlg::ParPath() const {
  return settings ? std::string(settings->elementFolder) + "SYM_3D.PAR" : std::string();
}
std::string CElementSheetDlg::PositionPath() const {
  return settings ? std::string(settings->programFolder) + "ZIZODE.INI" : std::string();
}

QString CElementSheetDlg::UnitName() const {
  if (!settings || !settings->unitName[0]) {
    // Without a name, the name of a metric factor (none for others).
    const double f = settings ? settings->unitFactor : 10;
    // The factor is millimetres per unit, so 1, 10 and 1000 are mm, cm and m. Zero or less counts
    // as cm, matching the fallback in Factor; 25.4, for instance, gets an empty name.
    return f == 1 ? "mm" : f == 10 || f <= 0 ? "cm" : f == 1000 ? "m" : QString();
  }
  // strnlen keeps the read inside the fixed array even when the name fills it without a
  // terminating zero.
  return FromAnsi(std::string(settings->unitName, strnlen(settings->unitName, sizeof settings->unitName)));
}

namespace {
// Guards the division in Format: no settings, or a factor of zero or less, means 10, that is
// centimetres.
double Factor(const ElementSettings* s) { return s && s->unitFactor > 0 ? s->unitFactor : 10.0; }
}  // namespace

QString CElementSheetDlg::Format(double cm) const {
  const double v = cm * 0.01 * (1000.0 / Factor(settings));
  if (settings && settings->format) {
    char* text = nullptr;
    settings->format(v, &text);
    // At most 79 characters of the host's text are taken. If the host supplies no text, the
    // sheet's own formatting below is used.
    if (text) return FromAnsi(std::string(text, strnlen(text, 79)));
  }
  // Trailing zeros are cut only while a point remains: "36.5000" becomes "36.5" and "100.0000"
  // becomes "100", whose own zeros are kept.
  QString s = QString::number(v, 'f', 4);
  while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
  return ShownDecimals(s);  // as every design dialog's field shows its numbers
}

// The reverse of Format: 0.365 with factor 1000 gives 36.5 cm. The normal form is made from the
// converted value, so the field then shows what was understood. When it returns false, neither
// output has been written.
bool CElementSheetDlg::Parse(const QString& text, double* cm, QString* normal) const {
  std::string t = ToAnsi(text.trimmed());
  double v = 0;
  if (settings && settings->parse) {
    // The host's parser gets the address of a pointer into a local, writable copy, so it may move
    // the pointer without disturbing the text. This route has no failure result; only the sheet's
    // own reading can return false.
    char* p = t.data();
    settings->parse(&p, &v);
  } else if (!FieldValue(text, &v)) {
    return false;  // a comma or a point, whatever the process's locale
  }
  *cm = v * Factor(settings) * 0.001 * 100;
  *normal = Format(*cm);
  return true;
}

// These three do nothing here. They mark the points where a sheet's own data joins in: on opening
// before the parameters are read, on accepting before they are written, and ahead of a preview
// refresh.
void CElementSheetDlg::ReadDescription(plat::IniFile&) {}
void CElementSheetDlg::WriteDescription(plat::IniFile&) {}
void CElementSheetDlg::ApplyColours() {}

void CElementSheetDlg::OpenCommon(const QString& title, const QString& typeLabel) {
  setWindowTitle(title);
  // The remembered position.
  {
    plat::IniFile pos(PositionPath());
    // Without a stored position the present one is the default, so the move changes nothing.
    const int x = pos.ReadInteger("Position", "Left", this->x()), y = pos.ReadInteger("Position", "Top", this->y());
    move(x, y);
  }
  // The element file, read once for this opening.
  par = std::make_unique<plat::IniFile>(ParPath(), false);
  ReadDescription(*par);
  // This can put a different window behind the pointer, so no pointer to the earlier one may be
  // kept across the call.
  if (hasParameters) ReadParameters(*par, window, isDoor);

  sheet = new QTabWidget(this);
  sheet->setGeometry(8, 8, 470, 420);
  auto* group = new QGroupBox(U("Popis"), this);
  group->setGeometry(490, 8, 300, 110);
  auto* tl = new QLabel(typeLabel, this);
  tl->setGeometry(500, 30, 100, 20);
  // The type box exists only for sheets with parameters; others show a fixed label instead. Code
  // that uses typeBox therefore checks it, or must run only for such sheets.
  if (hasParameters) {
    typeBox = new QComboBox(this);
    typeBox->setGeometry(600, 28, 180, 24);
    typeBox->setObjectName(QString::number(kType));
  } else {
    auto* l = new QLabel(this);
    l->setGeometry(600, 30, 180, 20);
    l->setObjectName("1891");
    l->setText(typeName);
  }
  // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
  auto* nl = new QLabel(U("Jméno :"), this);
  nl->setGeometry(500, 70, 100, 20);
  nameEdit = new QLineEdit(this);
  nameEdit->setGeometry(600, 68, 180, 24);
  nameEdit->setMaxLength(80);
  nameEdit->setObjectName(QString::number(kName));
  nameEdit->installEventFilter(this);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(490, 126, 300, 260);
  frame->setObjectName("1030");
  // The flag and ok are what a button passes to Finish. Help carries -1 but never gets there, as
  // it only opens the help file.
  const struct {
    int id;
    const char* text;
    int flag;
    bool ok;
  } buttons[] = {{k2D, "2D >>", 1, true}, {kOk, "OK", 0, true}, {kStorno, "Storno", 0, false}, {kHelp, "Nápověda", -1, false}};
  int bx = 490;
  for (const auto& b : buttons) {
    auto* p = new QPushButton(U(b.text), this);
    p->setObjectName(QString::number(b.id));
    p->setGeometry(bx, 396, 72, 28);
    bx += 76;
    // The button is hidden after its place has been used up, so its 76 pixels stay empty in the
    // row. Enter does its work in keyPressEvent.
    if (b.id == kOk) p->hide();
    // Copied by value because the handler outlives both the loop variable and the local array.
    const int flag = b.flag;
    const bool ok = b.ok;
    if (b.id == kHelp)
      connect(p, &QPushButton::clicked, this, [this] {
        if (settings && settings->helpFile[0] && !plat::OpenWithProgram(settings->helpFile))
          DesignMessage(this, U("Nápovědu nelze otevřít."));
      });
    else
      connect(p, &QPushButton::clicked, this, [this, flag, ok] { Finish(flag, ok); });
  }
  setFixedSize(800, 436);
  // The preview takes over the frame.
  if (preview) {
    preview->setParent(frame);
    // One pixel is left free on each side so that the preview does not cover the frame's line.
    preview->setGeometry(frame->rect().adjusted(1, 1, -1, -1));
    preview->show();
    preview->Initialize();
    if (cb) cb->InitDialogNew(preview, 0, nullptr);
  }
  connect(sheet, &QTabWidget::currentChanged, this, [this](int index) {
    // Leaving a page stores it; a page whose fields do not validate keeps
    // the focus.
    if (lastTab_ >= 0 && lastTab_ < sheet->count() && lastTab_ != index) {
      // The cast is valid because ShowPages puts only CElementPage objects into the tabs.
      auto* old = static_cast<CElementPage*>(sheet->widget(lastTab_));
      if (old && !old->Validate()) {
        // Without the blocker, going back would call this handler with index equal to lastTab_,
        // and the reload at its end would overwrite the text the user still has to correct.
        const QSignalBlocker block(sheet);
        sheet->setCurrentIndex(lastTab_);
        return;
      }
      if (old && old->changed) {
        old->StoreToElement();
        old->changed = 0;
        ApplyColours();
        RefreshPreview();
      }
    }
    // Updated only once the change is accepted, so the early return above still knows the page to
    // go back to.
    lastTab_ = index;
    if (auto* page = static_cast<CElementPage*>(sheet->widget(index))) {
      page->LoadFromElement();
      page->UpdateControls();
    }
  });
}

// Asks the library twice: first for the number of materials, then, with arrays of that size, for
// the materials themselves. Meant to run once per sheet, as it allocates the arrays without
// releasing earlier ones.
void CElementSheetDlg::SetupMaterials() {
  const FitoutCalls& f = Fitout();
  if (!f.MatGet) return;
  MaterialListe probe{};
  f.MatGet(1, &probe);
  // A count outside 1 to 999 is taken as none, and RefreshPreview then registers no list.
  const int32_t n = probe.lAnzahl > 0 && probe.lAnzahl < 1000 ? probe.lAnzahl : 0;
  materials.lAnzahl = n;
  // At least one element is allocated, so the library gets valid pointers even for a count of 0;
  // the trailing parentheses set the elements to zero.
  materials.pMaterialien = new LmMaterial[size_t(std::max(n, 1))]();
  materials.pBenutzt = new int32_t[size_t(std::max(n, 1))]();
  f.MatGet(0, &materials);
  // Index 7 exists only from eight materials on. The entry is changed after the second call, which
  // would otherwise overwrite it.
  if (n > 7) {
    LmMaterial& glass = materials.pMaterialien[7];
    glass.color2[0] = glass.color2[1] = glass.color2[2] = 1.0f;
    glass.transparency = 0;
    glass.factors[0] = glass.factors[1] = 0.5f, glass.factors[2] = 0.2f;
    glass.exponent = 0;
  }
  ApplyColours();
  RefreshPreview();
}

void CElementSheetDlg::RefreshPreview() {
  // The list is registered anew before each build: another sheet or a
  // host may have registered its own meanwhile.
  if (materials.lAnzahl > 0) RegisterMaterials(&materials);
  // Handing over the window again makes the controller take up its current values, which is why
  // stored edits are followed by this call.
  if (cb && W()) cb->SetHandle(W());
}

void CElementSheetDlg::ShowPages(const std::vector<CElementPage*>& wanted) {
  // Adding and removing tabs changes the current index. Blocked signals keep the tab handler from
  // storing and loading pages halfway through, so the first page is loaded by hand below.
  const QSignalBlocker block(sheet);
  for (CElementPage* p : pages) {
    const bool want = std::find(wanted.begin(), wanted.end(), p) != wanted.end();
    const int at = sheet->indexOf(p);
    if (want && at < 0) sheet->addTab(p, p->windowTitle());
    // removeTab does not delete the page; it stays in pages and can be added again later.
    if (!want && at >= 0) sheet->removeTab(at);
  }
  sheet->setCurrentIndex(0);
  // Set by hand because the blocked signal did not do it; a stale index would make the next tab
  // change look at the wrong page.
  lastTab_ = 0;
  if (auto* first = static_cast<CElementPage*>(sheet->widget(0))) {
    first->LoadFromElement();
    first->UpdateControls();
  }
}

// Needs the type box, hence a sheet with parameters that has been opened. Each pair is a type
// value, kept as the item's data, and the number of its text. Call it once: a second call would
// append the entries and connect the handler again.
void CElementSheetDlg::FillTypes(const std::vector<std::pair<int32_t, int>>& types) {
  const QSignalBlocker block(typeBox);
  for (const auto& [t, text] : types) typeBox->addItem(DesignText(text), t);
  // If the current type is not in the list, findData gives -1 and nothing is selected.
  typeBox->setCurrentIndex(typeBox->findData(type));
  connect(typeBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    const int32_t t = typeBox->itemData(index).toInt();
    // Choosing the type already in force does nothing, so the pages are not rebuilt needlessly.
    if (t != type) TypeChanged(t);
  });
}

void CElementSheetDlg::ControlsFromFields() {
  nameEdit->setText(name);
  // Pages not in a tab are passed over; they are loaded when they are shown.
  for (CElementPage* p : pages)
    if (sheet->indexOf(p) >= 0) p->LoadFromElement();
}

void CElementSheetDlg::FieldsFromControls() { name = nameEdit->text().left(80); }

// Only observes: leaving the name field takes over the name, leaving a field on a changed page
// stores that page, and the event then goes on to the base class.
bool CElementSheetDlg::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (o == nameEdit) FieldsFromControls();
    for (CElementPage* p : pages)
      if (p->isAncestorOf(static_cast<QWidget*>(o)) && p->changed) PageLeftFocus(p, true, true);
  }
  return QDialog::eventFilter(o, e);
}

void CElementSheetDlg::PageLeftFocus(CElementPage* page, bool refresh, bool colours) {
  // A page that fails keeps its changed flag, so its edits stay pending and are checked again at
  // the next occasion.
  if (!page->Validate()) return;
  page->StoreToElement();
  page->changed = 0;
  // The fields are read back after storing so that they show what the element now holds, and the
  // controls are then adjusted to those values.
  page->LoadFromElement();
  page->UpdateControls();
  if (colours) ApplyColours();
  if (refresh) RefreshPreview();
}

void CElementSheetDlg::ColourChanged(int which, int selection) {
  // The order fixes the meaning of which: 0 frame, 1 glass, 2 panel. List positions count from 0
  // and stored colours from 1, so selection 4 is stored as 5; a selection of -1 keeps the old
  // colour.
  int32_t* c[3] = {&frameColour, &glassColour, &panelColour};
  if (which >= 0 && which < 3 && selection >= 0) *c[which] = selection + 1;
  ApplyColours();
  RefreshPreview();
}

// The common exit for the buttons, the keys and the window's close box. A page that fails its
// check leaves the dialog open before any flag is set or file written.
void CElementSheetDlg::Finish(int flag, bool ok) {
  if (typeBox && typeBox->currentIndex() >= 0) typeName = typeBox->currentText();
  FieldsFromControls();
  // The current page's pending edits count.
  if (auto* page = static_cast<CElementPage*>(sheet->currentWidget()); page && page->changed) {
    if (!page->Validate()) return;
    page->StoreToElement();
    page->changed = 0;
  }
  // All three are set each time, so at most one is true; flag 0 clears them all.
  to2D = flag == 1, import = flag == 2, createSymbol = flag == 3;
  if (import && settings) settings->extra[0] = 0;
  if (ok && par) {
    // Written once, and only when the user accepts.
    WriteDescription(*par);
    if (hasParameters) WriteParameters(*par, W());
    // A failed write is reported, but the dialog is still accepted and the changes to the window
    // stay.
    if (!par->UpdateFile()) DesignMessage(this, U("Soubor prvku nelze zapsat: ") + FromAnsi(ParPath()));
  }
  if (ok)
    accept();
  else
    reject();
}

void CElementSheetDlg::WritePosition() {
  // Only the first call writes, so closing by more than one route does not store the position
  // again.
  if (positionWritten_) return;
  positionWritten_ = true;
  plat::IniFile pos(PositionPath(), false);
  pos.WriteInteger("Position", "Left", x());
  pos.WriteInteger("Position", "Top", y());
  pos.UpdateFile();
}

// accept and reject both end here, so the position is stored and the controller told of the
// outcome either way, before the dialog closes.
void CElementSheetDlg::done(int r) {
  WritePosition();
  if (cb) cb->ExitDialog(r == QDialog::Accepted);
  QDialog::done(r);
}

void CElementSheetDlg::closeEvent(QCloseEvent* e) {
  // The event is refused because Finish closes the dialog itself through reject; if a page's check
  // fails there, the dialog has to stay open.
  e->ignore();
  Finish(0, false);
}

void CElementSheetDlg::keyPressEvent(QKeyEvent* e) {
  // Goes through Finish rather than QDialog's own handling of the key, so Escape ends the sheet in
  // the same way as Storno.
  if (e->key() == Qt::Key_Escape) return Finish(0, false);
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Finish(0, true);  // the hidden OK
  QDialog::keyPressEvent(e);
}
