// The door construction sheet (276): door leaves and door frames, plain,
// arched or asymmetric, built as construction windows.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "design/dialogs/windows/sheetparts.h"
#include "design/small/preview/preview.h"
#include "libs/designvis/include/designvis.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace sheets {
namespace {

// ---- the door sheet -------------------------------------------------------------------------

class CTuerKonstruktionSheetDlg : public CFensterKonstruktionSheetDlg {
 public:
  // The constructor only sets fields; pages, type list and preview come from Open, which
  // MakeDoorSheet calls right after. Type 9 is the starting type, so the CalcWidth family has a
  // valid branch before the user picks another one.
  CTuerKonstruktionSheetDlg(QWidget* parent, FENSTER** w, CFensterCB* cb, ElementSettings* s, const PaletteEntry* p)
      : CFensterKonstruktionSheetDlg(parent, w, cb, s, p) {
    setObjectName("designdlg276");
    type = 9;
    helpContext = 54;
    isDoor = true;
  }
  void Open();
  int32_t GetFill() override { return fill; }
  void SetFill(int32_t f) override { fill = f; }
  // Types 9 to 11 are leaves and 12 to 14 are frames, each run in the order plain, arched,
  // asymmetric. Arched and Asym hold this mapping; the range tests elsewhere depend on the same
  // numbering.
  bool Arched() const { return type == 10 || type == 13; }
  bool Asym() const { return type == 11 || type == 14; }
  // Asymmetric doors keep their measures in the FV_AL fields, the others in the FV_TE fields, so
  // reading must follow the current type. Without a construction record, or with a type outside 9
  // to 14, the width falls back to 100.
  void CalcWidth() override {
    const FENSTER_KONSTRUKTION* k = K();
    width = !k || type < 9 || type > 14 ? 100 : Asym() ? k->FV_AL_dBreite : k->FV_TE_dBreite;
  }
  // An asymmetric door is as high as its taller side. The others are the sum of lower part, basic
  // element and arch rise: 20 + 130 + 50 gives 200. The sum has no test of the type, so parts a
  // type does not use must be 0, which TypeChanged takes care of when it switches.
  void CalcHeight() override {
    const FENSTER_KONSTRUKTION* k = K();
    height = !k || type < 9 || type > 14 ? 100
             : Asym() ? std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts)
                      : k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheBasisElement + k->FV_TE_dStichOberlicht;
  }
  void CalcThickness() override {
    const FENSTER_KONSTRUKTION* k = K();
    thickness = !k || type < 9 || type > 14 ? 5 : Asym() ? k->FK_dRahmenDicke : k->FV_TE_dRahmenDicke;
  }
  // The infill colour is found in steps: black, then the frame colour if that lies inside the
  // palette, then the panel or glass colour if that does. An infill number outside the palette
  // thus takes on the frame colour, and black remains only if both are outside.
  void ApplyColours() override {
    // Slot 0 is written below without a further check, so an empty material list has to leave
    // here.
    if (materials.lAnzahl <= 0) return;
    bool inside;
    QColor frame = PaletteColour(this, frameColour, &inside), fillColour(Qt::black);
    if (inside) {
      SetColour(materials.pMaterialien[0], frame);
      materials.pMaterialien[0].textureSwitch |= 0x10;
      fillColour = frame;
    }
    QColor c = PaletteColour(this, fill ? panelColour : glassColour, &inside);
    if (inside) fillColour = c;
    // Each write is guarded by the length of the list, as it may hold fewer slots: with 5
    // materials, slots 3 and 4 are coloured and slot 7 is skipped.
    if (materials.lAnzahl > 7) SetColour(materials.pMaterialien[7], fillColour);
    if (materials.lAnzahl > 4) SetColour(materials.pMaterialien[3], fillColour), SetColour(materials.pMaterialien[4], fillColour);
    // Registration comes last so that it is handed the list with the new colours in it.
    RegisterMaterials(&materials);
  }
  // Works from the type passed in and indexes pages directly, so Open has to fill pages before the
  // first call. The arch page is added for the arched types only.
  std::vector<CElementPage*> PagesFor(int32_t t) override {
    std::vector<CElementPage*> v = {pages[0], pages[1]};
    if (t == 10 || t == 13) v.push_back(pages[2]);
    return v;
  }
  void TypeChanged(int32_t t) override;
  int32_t fill = 0;
};

class CDoorPage : public CElementPage {
 public:
  CDoorPage(CTuerKonstruktionSheetDlg* o, int id, const QString& title) : CElementPage(o, id, title), door(o) {}
  CTuerKonstruktionSheetDlg* door;
  // Asks the door on each call instead of keeping the pointer, because TypeChanged has the
  // construction recreated while the pages live on.
  FENSTER_KONSTRUKTION* K() const { return door->K(); }
  // Moves both side heights so that the larger becomes h (never below 0).
  void SideHeights(double h) {
    FENSTER_KONSTRUKTION* k = K();
    // Both sides move by the same difference, so the slope is kept until one side reaches 0. Sides
    // 200 and 100 with h = 150 give d = -50 and become 150 and 50; with h = 80 they become 80 and
    // 0. The caller must have checked that K() is not null.
    const double d = h - std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts);
    k->FV_AL_dHoeheLinks = std::max(0.0, k->FV_AL_dHoeheLinks + d);
    k->FV_AL_dHoeheRechts = std::max(0.0, k->FV_AL_dHoeheRechts + d);
  }
};

// Page 279 "Obecně".
class CQX_PP_ALLG2 : public CDoorPage {
 public:
  explicit CQX_PP_ALLG2(CTuerKonstruktionSheetDlg* o) : CDoorPage(o, 279, U("Obecně")) {
    Length(1829, U("Šířka :"), 10, 14, 1853);
    Length(1874, U("Výška :"), 10, 42, 1854);
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    ColourCombo(this, 1834, U("Rám :"), 10, 80, 0);
    // fill_ is set before RadioStore runs, because StoreToElement passes on fill_ and does not
    // look at the buttons.
    Radio(this, 1878, U("Sklo :"), 10, 112, [this] { fill_ = 0, RadioStore(this); });
    ColourCombo(this, 1835, QString(), 100, 110, 1);
    Radio(this, 1879, U("Výplň :"), 10, 142, [this] { fill_ = 1, RadioStore(this); });
    ColourCombo(this, 1837, QString(), 100, 140, 2);
    NoteEdit(this, 10, 176, 440, 150);
    ImportButton(this, 10, 336);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    const int t = door->type;
    if (door->Asym()) {
      SetLen(1829, k->FV_AL_dBreite), SetLen(1874, std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts));
    } else {
      SetLen(1829, k->FV_TE_dBreite);
      // Adds only the parts the type has: a type 13 door shows 130 + 50 + 20 = 200, a type 12 door
      // 180 + 20 = 200.
      SetLen(1874, k->FV_TE_dHoeheBasisElement + (door->Arched() ? k->FV_TE_dStichOberlicht : 0) +
                       (t == 12 || t == 13 ? k->FV_TE_dHoeheBruestungsElement : 0));
    }
    fill_ = door->GetFill();
    static_cast<QRadioButton*>(Control(fill_ ? 1879 : 1878))->setChecked(true);
    // Colour numbers count from 1 and combo rows from 0. Number 0 becomes row -1, which Qt shows
    // as no selection, and StoreToElement turns it back into 0.
    static_cast<QComboBox*>(Control(1834))->setCurrentIndex(door->frameColour - 1);
    static_cast<QComboBox*>(Control(1835))->setCurrentIndex(door->glassColour - 1);
    static_cast<QComboBox*>(Control(1837))->setCurrentIndex(door->panelColour - 1);
    auto* n = static_cast<QPlainTextEdit*>(Control(1836));
    // Keeps the edit from signalling a text change while the note is merely being loaded.
    const QSignalBlocker b(n);
    n->setPlainText(door->GetNote());
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    double w = GetLen(1829);
    // A width of zero or less is replaced by 101, and the field is rewritten so that it agrees
    // with the record.
    if (w <= 0) w = 101, SetLen(1829, w);
    const double h = GetLen(1874);
    switch (door->type) {
      case 9:
        // A leaf is a frame so wide that it closes its own opening: half the shorter side, less
        // 0.001 so that the two halves do not meet. For 100 by 200 this is 49.999, leaving a gap
        // of 0.002.
        k->FV_TE_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = h;
        break;
      case 10:
        k->FV_TE_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_TE_dBreite = w;
        // The rise is cut to half the new width first, since the basic element gets what is left
        // of the height. With w = 80, h = 200 and a rise of 50, the rise becomes 40 and the basic
        // element 160. With h = 30 the basic element stops at 0 and the height field is corrected
        // to 40.
        k->FV_TE_dStichOberlicht = std::min(k->FV_TE_dStichOberlicht, w / 2);
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dStichOberlicht);
        SetLen(1874, k->FV_TE_dStichOberlicht + k->FV_TE_dHoeheBasisElement);
        break;
      case 11:
        k->FK_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_AL_dBreite = w;
        SideHeights(h);
        break;
      case 12:
        // The lower part keeps its height and the basic element takes the change. If h is 10 and
        // the lower part 20, the basic element becomes 0 and the field is set to 20, the height
        // really stored.
        k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dHoeheBruestungsElement);
        SetLen(1874, k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheBasisElement);
        break;
      case 13:
        k->FV_TE_dBreite = w, k->FV_TE_dStichOberlicht = std::min(k->FV_TE_dStichOberlicht, w / 2);
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dHoeheBruestungsElement - k->FV_TE_dStichOberlicht);
        SetLen(1874, k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheBasisElement + k->FV_TE_dStichOberlicht);
        break;
      // The frame width stays untouched for types 12 to 14, as page 280 lets the user enter it
      // there.
      case 14: k->FV_AL_dBreite = w, SideHeights(h); break;
    }
    door->frameColour = static_cast<QComboBox*>(Control(1834))->currentIndex() + 1;
    door->glassColour = static_cast<QComboBox*>(Control(1835))->currentIndex() + 1;
    door->panelColour = static_cast<QComboBox*>(Control(1837))->currentIndex() + 1;
    door->SetFill(fill_);
    door->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
    // The door's width and height are derived copies, so they are computed again once the record
    // has changed.
    door->CalcWidth();
    door->CalcHeight();
  }
  // Leaves offer no choice of infill. For frames, only the combo belonging to the selected radio
  // button is open.
  void UpdateControls() override {
    const bool leaf = door->type >= 9 && door->type <= 11;
    Enable({1878, 1879}, !leaf);
    Enable({1837}, !leaf && fill_ == 1);
    Enable({1835}, !leaf && fill_ != 1);
  }
  // The page's working copy; the door sees it only when StoreToElement calls SetFill.
  int32_t fill_ = 0;
};

// Page 280 "Základní prvek".
class CQX_PP_BASIS2 : public CDoorPage {
 public:
  explicit CQX_PP_BASIS2(CTuerKonstruktionSheetDlg* o) : CDoorPage(o, 280, U("Základní prvek")) {
    auto* l = new QLabel(U("První výška:"), this);
    l->setGeometry(14, 16, 130, 20);
    Add(1884, l);
    // The first height is a label, since it is entered as the overall height on page 279; only the
    // second height is edited here.
    auto* v = new QLabel(this);
    v->setGeometry(144, 16, 80, 20);
    Add(1895, v);
    Length(1880, U("Druhá výška:"), 14, 42, 1859, 1889);
    Radio(this, 1881, U("Druhou výšku použít vpravo"), 14, 70, [this] { left_ = 0, RadioStore(this); });
    Radio(this, 1882, U("Druhou výšku použít vlevo"), 220, 70, [this] { left_ = 1, RadioStore(this); });
    Length(1167, U("Šířka :"), 14, 104, 1854, 1885);
    Length(1175, U("Tloušťka :"), 14, 132, 1855);
    Length(1887, U("Výška spodní příčky:"), 14, 160, 1856, 1883);
    auto* g = new QGroupBox(U("Příčky"), this);
    g->setGeometry(6, 192, 450, 140);
    Add(1886, g);
    BarRows(this, 214, U("Počet vodorovně:"), U("Počet svisle:"), 1857, 1858);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    const int t = door->type;
    // The symmetric branch displays door->height, which must match the record before it is read.
    door->CalcHeight();
    if (door->Asym()) {
      const double m = std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts);
      SetText(1895, door->Format(m));
      SetLen(1880, std::min(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts));
      left_ = k->FV_AL_dHoeheRechts <= k->FV_AL_dHoeheLinks;
      static_cast<QRadioButton*>(Control(left_ ? 1882 : 1881))->setChecked(true);
      SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke);
      if (t == 14) {
        // Bar counts of the asymmetric frame are kept as negative numbers, see StoreToElement, so
        // the sign is dropped for display: -3 shows as 3.
        SetCount(1845, int32_t(std::fabs(k->FV_AL_dAnzahlRiegel))), SetCount(1846, int32_t(std::fabs(k->FV_AL_dAnzahlPfosten)));
        SetLen(1847, k->FV_AL_dBreitePfosten);
      }
    } else {
      SetText(1895, door->Format(door->height));
      SetLen(1880, 0);
      SetLen(1167, k->FV_TE_dRahmenBreite), SetLen(1175, k->FV_TE_dRahmenDicke);
      SetLen(1887, k->FV_TE_dHoeheBruestungsElement);
      SetCount(1845, k->FV_TE_lBasisElementAnzSprHori), SetCount(1846, k->FV_TE_lBasisElementAnzSprVerti);
      SetLen(1847, k->FV_TE_dSprossenBreite1), SetLen(1848, k->FV_TE_dSprossenDicke1);
    }
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    const int t = door->type;
    if (door->Asym()) {
      const double m = std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts);
      double s = GetLen(1880);
      // The second height may not exceed the first, otherwise it would become the overall height:
      // with m = 200, an entry of 250 is set back to 200.
      if (s > m) s = m, SetLen(1880, s);
      if (left_) k->FV_AL_dHoeheLinks = m, k->FV_AL_dHoeheRechts = s;
      else k->FV_AL_dHoeheRechts = m, k->FV_AL_dHoeheLinks = s;
      k->FK_dRahmenDicke = GetLen(1175);
      if (t == 14) {
        // For the leaf, type 11, the frame width is not stored from here, because page 279 derives
        // it from the door's size. The same holds for types 9 and 10 below.
        k->FK_dRahmenBreite = GetLen(1167);
        k->FV_AL_dAnzahlRiegel = -GetCount(1845), k->FV_AL_dAnzahlPfosten = -GetCount(1846);
        k->FV_AL_dBreitePfosten = k->FV_AL_dBreiteRiegel = GetLen(1847);
      }
    } else {
      k->FV_TE_dRahmenDicke = GetLen(1175);
      if (t == 12 || t == 13) {
        k->FV_TE_dRahmenBreite = GetLen(1167);
        // The sum of both parts is taken before either changes, so moving the lower rail leaves
        // the door's height alone. From 180 + 20, a rail height of 30 gives 170 + 30; an entry of
        // 250 is cut to 200 and leaves a basic element of 0. An arch rise is not part of this sum
        // and is not affected.
        const double total = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement;
        double v = GetLen(1887);
        if (v > total) v = total, SetLen(1887, v);
        k->FV_TE_dHoeheBruestungsElement = k->FV_TE_dRiegelBreiteBruestungsElement = v;
        k->FV_TE_dHoeheBasisElement = total - v;
        k->FV_TE_lBasisElementAnzSprHori = GetCount(1845), k->FV_TE_lBasisElementAnzSprVerti = GetCount(1846);
        k->FV_TE_dSprossenBreite1 = GetLen(1847), k->FV_TE_dSprossenDicke1 = GetLen(1848);
      }
    }
    door->CalcHeight();
    door->CalcThickness();
  }
  void UpdateControls() override {
    const int t = door->type;
    const bool frame = t >= 12 && t <= 14;
    Enable({1167, 1885, 1854}, frame);
    // Leaves have no bars, so the whole group is hidden for them, not just disabled.
    ShowIds({1886, 1863, 1845, 1864, 1846, 1873, 1847, 1857, 1872, 1848, 1858}, frame);
    Enable({1884, 1895, 1853, 1889, 1880, 1881, 1882}, door->Asym());
    if (door->Asym()) Enable({1859}, true);
    Enable({1872, 1848, 1858}, t != 14);
    Enable({1883, 1887, 1856}, t == 12 || t == 13);
  }
  int32_t left_ = 0;
};

// Page 281 "Oblouk".
class CQX_PP_RUNDB1 : public CDoorPage {
 public:
  explicit CQX_PP_RUNDB1(CTuerKonstruktionSheetDlg* o) : CDoorPage(o, 281, U("Oblouk")) {
    auto* rise = new QGroupBox(U("Převýšení klenby"), this);
    rise->setGeometry(6, 6, 450, 58);
    // Puts the group box at the bottom of the stacking order, so it cannot cover the fields placed
    // inside its area.
    rise->lower();
    Length(1888, U("Výška oblouku:"), 14, 30, 1853);
    TransomRow(this, 80, 1854, 1889, 1890);
    auto* g2 = new QGroupBox(U("Příčky"), this);
    g2->setGeometry(6, 132, 450, 140);
    Add(1886, g2);
    BarRows(this, 154, U("Počet soustředných:"), U("Počet paprskovitých:"), 1855, 1856);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    SetLen(1888, k->FV_TE_dStichOberlicht), SetLen(1832, k->FV_TE_dRiegelBreiteOberlicht);
    // The bar controls have the same ids as on page 280, but here they belong to the arch: its own
    // counts and the second set of bar width and thickness.
    SetCount(1845, k->FV_TE_lOberlichtAnzSprHori), SetCount(1846, k->FV_TE_lOberlichtAnzSprVerti);
    SetLen(1847, k->FV_TE_dSprossenBreite2), SetLen(1848, k->FV_TE_dSprossenDicke2);
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    // The overall height stays: the basic element gives way.
    const double total = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dStichOberlicht;
    double r = GetLen(1888);
    // Half the width is the limit, the rise of a full semicircle: a door 100 wide takes at most
    // 50.
    if (r > k->FV_TE_dBreite / 2) r = k->FV_TE_dBreite / 2, SetLen(1888, r);
    // From 130 + 20 + 50, a new rise of 30 turns the basic element into 150. If the rise needs
    // more than the basic element can give, that element stops at 0 and the door grows, which the
    // CalcHeight below picks up.
    k->FV_TE_dHoeheBasisElement = std::max(0.0, total - k->FV_TE_dHoeheBruestungsElement - r);
    k->FV_TE_dStichOberlicht = r;
    k->FV_TE_dRiegelBreiteOberlicht = GetLen(1832);
    k->FV_TE_lOberlichtAnzSprHori = GetCount(1845), k->FV_TE_lOberlichtAnzSprVerti = GetCount(1846);
    k->FV_TE_dSprossenBreite2 = GetLen(1847), k->FV_TE_dSprossenDicke2 = GetLen(1848);
    door->CalcHeight();
  }
  void UpdateControls() override {
    // A leaf, type 10, has only the rise to set; transom and bars are for the arched frame.
    ShowIds({1889, 1890, 1832, 1854, 1886, 1863, 1845, 1864, 1846, 1873, 1847, 1855, 1872, 1848, 1856}, door->type != 10);
  }
};

void CTuerKonstruktionSheetDlg::Open() {
  OpenCommon(U("Konstrukce dveří"), U("Základní typ:"));
  CalcWidth(), CalcHeight(), CalcThickness();
  // The pages must exist before PagesFor is called, since it reads them by index.
  pages = {new CQX_PP_ALLG2(this), new CQX_PP_BASIS2(this), new CQX_PP_RUNDB1(this)};
  ShowPages(PagesFor(type));
  if (K()) K()->FK_lMitFensterbank = 0;
  // Has to come before ApplyColours, which does nothing while the material list is empty.
  SetupMaterials();
  FillTypes({{9, 62181}, {10, 62182}, {11, 62183}, {12, 62184}, {13, 62185}, {14, 62186}});
  ShowPages(PagesFor(type));
  ApplyColours();
  RefreshPreview();
  ControlsFromFields();
}

void CTuerKonstruktionSheetDlg::TypeChanged(int32_t t) {
  // Measured while type is still the old one, because it decides which fields are read. The new
  // construction thus keeps the overall size: an asymmetric door with sides 200 and 100 passes on
  // a height of 200.
  CalcWidth(), CalcHeight();
  const double w = width, h = height;
  type = t;
  const bool asym = t == 11 || t == 14;
  if (!Recreate(asym ? 1 : 2, !asym)) return;
  // Fetched after Recreate has succeeded, so that k and the lambdas holding it point into the
  // current construction.
  FENSTER_KONSTRUKTION* k = K();
  auto bars0 = [k] {
    k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 0;
    k->FV_TE_lOberlichtAnzSprHori = k->FV_TE_lOberlichtAnzSprVerti = 0;
    k->FV_TE_lBruestungsElementAnzSprHori = k->FV_TE_lBruestungsElementAnzSprVerti = 0;
  };
  auto asymInit = [k, w, h] {
    // The left side keeps the full height and the right side starts at half, 200 and 100 for h =
    // 200. The larger side is still h, so the overall height survives the switch.
    k->FV_AL_dBreite = w, k->FV_AL_dHoeheLinks = h, k->FV_AL_dHoeheRechts = h / 2, k->FV_AL_dStichOben = 0;
    k->FV_AL_dAnzahlPfosten = k->FV_AL_dAnzahlRiegel = 0;
    k->FV_AL_dAbstandPfosten1 = 20, k->FV_AL_dAbstandPfosten2 = 10;
    k->FV_AL_dAbstandRiegel1 = 20, k->FV_AL_dAbstandRiegel2 = 10;
  };
  switch (t) {
    case 9:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = h, k->FV_TE_dRahmenBreite = std::min(h, w) / 2 - 0.001;
      k->FV_TE_lMitOberlicht = 0, k->FV_TE_lMitBruestungsElement = 0;
      // These zeros matter beyond the geometry: CalcHeight adds the rise and the lower part for a
      // plain leaf too, and leftovers would make it too high.
      k->FV_TE_dHoeheOberlicht = k->FV_TE_dStichOberlicht = k->FV_TE_dRiegelBreiteOberlicht = 0;
      k->FV_TE_dHoeheBruestungsElement = k->FV_TE_dRiegelBreiteBruestungsElement = 0;
      bars0();
      break;
    case 10:
      k->FV_TE_dBreite = w, k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9;
      // The arch starts as a semicircle: 100 by 200 gives a rise of 50 and a basic element of 150.
      // If h is less than half the width, the basic element is 0 and the door becomes w / 2 high.
      k->FV_TE_dStichOberlicht = w / 2, k->FV_TE_dHoeheOberlicht = 0, k->FV_TE_dRiegelBreiteOberlicht = 0;
      k->FV_TE_dHoeheBasisElement = std::max(0.0, h - w / 2);
      // Measured against the basic element rather than the whole height: min(150, 100) / 2 - 0.001
      // = 49.999.
      k->FV_TE_dRahmenBreite = std::min(k->FV_TE_dHoeheBasisElement, w) / 2 - 0.001;
      k->FV_TE_lMitBruestungsElement = 0, k->FV_TE_dHoeheBruestungsElement = 0;
      k->FV_TE_lBruestungsElementAusgefuellt = 0;
      bars0();
      break;
    case 11:
      asymInit();
      k->FK_dRahmenBreite = std::min(w, h) / 2 - 0.001;
      break;
    case 12:
    case 13:
      k->FV_TE_dBreite = w;
      // Frames start with a lower part of 20 that is taken out of the height. For 100 by 200 the
      // basic element becomes 180 in type 12, and 130 in type 13, where the rise of 50 goes off as
      // well.
      k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_dHoeheBruestungsElement = 20;
      k->FV_TE_dRiegelBreiteBruestungsElement = 20, k->FV_TE_lBruestungsElementAusgefuellt = 0;
      if (t == 12) {
        k->FV_TE_lMitOberlicht = 0, k->FV_TE_dHoeheOberlicht = k->FV_TE_dStichOberlicht = 0;
        k->FV_TE_dRiegelBreiteOberlicht = 0;
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - 20);
      } else {
        k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9, k->FV_TE_dStichOberlicht = w / 2;
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - 20 - w / 2);
      }
      bars0();
      break;
    case 14: asymInit(); break;
  }
  // Runs once all fields of the new type are set, so nothing is refreshed from a half-filled
  // record.
  Refresh();
}


}  // namespace

CFensterKonstruktionSheetDlg* MakeDoorSheet(QWidget* parent, FENSTER** w, CFensterCB* cb, ElementSettings* s,
                                            const PaletteEntry* p) {
  auto* d = new CTuerKonstruktionSheetDlg(parent, w, cb, s, p);
  d->Open();
  return d;
}

}  // namespace sheets
