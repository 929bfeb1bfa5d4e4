// The window construction sheet (254), the door construction sheet (276),
// the element view (286) and their exports.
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

#include "design/dialogs/windows/elementsheet.h"
#include "design/small/preview/preview.h"
#include "libs/designvis/include/designvis.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

// The note on one line: line breaks as "||".
std::string NoteToFile(const QString& note) {
  QString s = note;
  s.replace("\r\n", "||").replace("\n", "||");
  return ToAnsi(s);
}
QString NoteFromFile(const std::string& s) {
  QString n = FromAnsi(s);
  n.replace("||", "\n");
  return n;
}

// ---- shared page parts ----------------------------------------------------------------------

// The colour combos of the general pages: palette entries 1..255 by name.
QComboBox* ColourCombo(CElementPage* page, int id, const QString& label, int x, int y, int which) {
  auto* l = new QLabel(label, page);
  l->setGeometry(x, y + 2, 70, 20);
  auto* c = new QComboBox(page);
  c->setGeometry(x + 70, y, 170, 24);
  for (int i = 1; i < 256; ++i) {
    const PaletteEntry* e = page->owner->Palette(i);
    c->addItem(e ? FromAnsi(std::string(e->name, strnlen(e->name, 28))) : QString::number(i));
  }
  page->Add(id, c);
  QObject::connect(c, &QComboBox::activated, page, [page, which](int index) { page->owner->ColourChanged(which, index); });
  return c;
}

QPlainTextEdit* NoteEdit(CElementPage* page, int x, int y, int w, int h) {
  auto* g = new QGroupBox(U("Poznámka"), page);
  g->setGeometry(x, y, w, h);
  auto* e = new QPlainTextEdit(page);
  e->setGeometry(x + 8, y + 20, w - 16, h - 28);
  page->Add(1836, e);
  QObject::connect(e, &QPlainTextEdit::textChanged, page, [page, e] {
    // At most 254 characters.
    if (e->toPlainText().size() > 254) {
      QString t = e->toPlainText().left(254);
      const QSignalBlocker b(e);
      e->setPlainText(t);
    }
    page->changed = 1;
  });
  e->installEventFilter(page->owner);
  return e;
}

QRadioButton* Radio(CElementPage* page, int id, const QString& text, int x, int y, std::function<void()> clicked) {
  auto* r = new QRadioButton(text, page);
  r->setGeometry(x, y, 190, 22);
  page->Add(id, r);
  QObject::connect(r, &QRadioButton::clicked, page, [clicked] { clicked(); });
  return r;
}

void ImportButton(CElementPage* page, int x, int y) {
  auto* b = new QPushButton(U("Import symbolu"), page);
  b->setGeometry(x, y, 140, 26);
  page->Add(1877, b);
  QObject::connect(b, &QPushButton::clicked, page, [page] { page->owner->Finish(2, true); });
}

// A radio's store: when the page's fields validate, store, show, enable,
// colours and preview.
void RadioStore(CElementPage* page) {
  if (!page->Validate()) return;
  page->StoreToElement();
  page->changed = 0;
  page->LoadFromElement();
  page->UpdateControls();
  page->owner->ApplyColours();
  page->owner->RefreshPreview();
}

QColor PaletteColour(const CElementSheetDlg* d, int32_t index, bool* inside) {
  const PaletteEntry* e = index >= 0 && index <= 255 ? d->Palette(index) : nullptr;
  *inside = e != nullptr;
  return e ? QColor(e->red, e->green, e->blue) : QColor();
}

void SetColour(LmMaterial& m, const QColor& c) {
  m.color[0] = float(c.red()) * 0.003921569f;
  m.color[1] = float(c.green()) * 0.003921569f;
  m.color[2] = float(c.blue()) * 0.003921569f;
}

// ---- the window sheet -----------------------------------------------------------------------

class CFensterKonstruktionSheetDlg;

class CWindowPage : public CElementPage {
 public:
  CWindowPage(CFensterKonstruktionSheetDlg* o, int id, const QString& title);
  CFensterKonstruktionSheetDlg* sheet;
};

class CFensterKonstruktionSheetDlg : public CElementSheetDlg {
 public:
  CFensterKonstruktionSheetDlg(QWidget* parent, FENSTER** w, CFensterCB* cb, ElementSettings* s, const PaletteEntry* p)
      : CElementSheetDlg(254, parent, w, cb, s, p, true) {
    type = 1;
    helpContext = 59;
  }
  void Open();

  void CalcWidth() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      width = 100;
      return;
    }
    width = type == 5 || type == 6 ? k->FV_ST_dBreite : type == 8 ? k->FV_AL_dBreite : k->FV_TE_dBreite;
  }
  void CalcHeight() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      height = 100;
      return;
    }
    const bool arch = k->FV_TE_lOberlichtFormTyp == 8 || k->FV_TE_lOberlichtFormTyp == 9;
    switch (type) {
      case 1: height = k->FV_TE_dHoeheBasisElement; break;
      case 2: height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheOberlicht + (arch ? k->FV_TE_dStichOberlicht : 0); break;
      case 3: height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement; break;
      case 4:
        height = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheOberlicht +
                 (arch ? k->FV_TE_dStichOberlicht : 0);
        break;
      case 5: height = k->FV_ST_dBreite; break;
      case 6: height = k->FV_ST_dHoehe + k->FV_ST_dStichOben + k->FV_ST_dStichUnten; break;
      case 7: height = k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dStichOberlicht; break;
      case 8: height = std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts); break;
    }
  }
  void CalcThickness() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k || type < 1 || type > 8) {
      thickness = 5;
      return;
    }
    thickness = type == 5 || type == 6 || type == 8 ? k->FK_dRahmenDicke : k->FV_TE_dRahmenDicke;
  }
  void ApplyColours() override {
    if (materials.lAnzahl <= 0) return;
    bool inside;
    QColor c = PaletteColour(this, frameColour, &inside);
    if (inside) SetColour(materials.pMaterialien[0], c);
    c = PaletteColour(this, glassColour, &inside);
    if (inside && materials.lAnzahl > 7) SetColour(materials.pMaterialien[7], c);
    c = PaletteColour(this, panelColour, &inside);
    if (inside && materials.lAnzahl > 4) SetColour(materials.pMaterialien[3], c), SetColour(materials.pMaterialien[4], c);
    RegisterMaterials(&materials);
  }
  void ReadDescription(plat::IniFile& ini) override {
    version = ini.ReadInteger("Basics", "Version", 1);
    type = ini.ReadInteger("Basics", "Type", isDoor ? 9 : 1);
    typeName.clear();
    name = FromAnsi(ini.ReadString("Basics", "Name", ""));
    note = NoteFromFile(ini.ReadString("Basics", "Text", ""));
    frameColour = ini.ReadInteger("Colors", "Frame", 7);
    glassColour = ini.ReadInteger("Colors", "Glas", 13);
    panelColour = ini.ReadInteger("Colors", "Panel", 7);
    if (isDoor) SetFill(ini.ReadInteger("Colors", "Material", 0));
  }
  void WriteDescription(plat::IniFile& ini) override {
    ini.WriteInteger("Basics", "Element", isDoor ? 2 : 1);
    ini.WriteString("Basics", "Elementname", LoadStringID(isDoor ? 62188 : 62187));
    ini.WriteInteger("Basics", "Version", version);
    ini.WriteInteger("Basics", "Type", type);
    ini.WriteString("Basics", "Typename", ToAnsi(typeName));
    ini.WriteString("Basics", "Name", ToAnsi(name));
    ini.WriteString("Basics", "Text", NoteToFile(note));
    ini.WriteInteger("Colors", "Frame", frameColour);
    ini.WriteInteger("Colors", "Glas", glassColour);
    ini.WriteInteger("Colors", "Panel", panelColour);
    if (isDoor) ini.WriteInteger("Colors", "Material", GetFill());
    ini.WriteString("Measures", "Height", ParFloat(height));
    ini.WriteString("Measures", "Width", ParFloat(width));
    ini.WriteString("Measures", "Thick", ParFloat(thickness));
  }
  void Refresh() {
    CalcWidth(), CalcHeight(), CalcThickness();
    ControlsFromFields();
    ShowPages(PagesFor(type));
    ApplyColours();
    RefreshPreview();
  }
  // Deletes the copy and makes a new window of the kind (the export's
  // variable follows).
  bool Recreate(int kind, bool v3) {
    const FitoutCalls& f = Fitout();
    FreeErgebnis(W());
    if (f.Loesche) f.Loesche(window);
    *window = nullptr;
    FENSTER_ERGEBNIS scratch{};
    const int ok = v3 ? (f.ErzeugeV3 && f.ErzeugeV3(kind, window, 0.32f, 2.5f, 0.f, 0.f, &scratch))
                      : (f.Erzeuge && f.Erzeuge(kind, window, 0.32f, 2.5f, &scratch));
    if (f.LoescheErgebnis) f.LoescheErgebnis(&scratch);
    if (!ok || !*window) return false;
    (*window)->F_pErgebnis = nullptr;
    K()->FK_lMitFensterbank = 0;
    return true;
  }
  void TypeChanged(int32_t t) override;
  virtual std::vector<CElementPage*> PagesFor(int32_t t) {
    std::vector<CElementPage*> v = {pages[0], pages[1]};
    if (t == 2 || t == 4) v.push_back(pages[2]);
    if (t == 3 || t == 4 || t == 7) v.push_back(pages[3]);
    return v;
  }
};

CWindowPage::CWindowPage(CFensterKonstruktionSheetDlg* o, int id, const QString& title)
    : CElementPage(o, id, title), sheet(o) {}

// Page 255 "Obecně".
class CQX_PP_ALLG1 : public CWindowPage {
 public:
  explicit CQX_PP_ALLG1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 255, U("Obecně")) {
    Length(1829, U("Šířka:"), 10, 14, 1853, 1871);
    auto* l = new QLabel(U("Celková výška:"), this);
    l->setGeometry(10, 44, 130, 20);
    auto* v = new QLabel(this);
    v->setGeometry(140, 44, 80, 20);
    Add(1874, v);
    auto* u = new QLabel(o->UnitName(), this);
    u->setGeometry(225, 44, 40, 20);
    Add(1854, u);
    ColourCombo(this, 1834, U("Rám:"), 10, 80, 0);
    ColourCombo(this, 1835, U("Sklo:"), 10, 110, 1);
    ColourCombo(this, 1837, U("Výplň:"), 10, 140, 2);
    NoteEdit(this, 10, 176, 440, 150);
    ImportButton(this, 10, 336);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    const int t = owner->type;
    SetText(1874, owner->Format(owner->height));
    if (k) SetLen(1829, t == 5 || t == 6 ? k->FV_ST_dBreite : t == 8 ? k->FV_AL_dBreite : k->FV_TE_dBreite);
    SetText(1871, t == 5 ? DesignText(62174) : DesignText(62176));
    static_cast<QComboBox*>(Control(1834))->setCurrentIndex(owner->frameColour - 1);
    static_cast<QComboBox*>(Control(1835))->setCurrentIndex(owner->glassColour - 1);
    static_cast<QComboBox*>(Control(1837))->setCurrentIndex(owner->panelColour - 1);
    auto* n = static_cast<QPlainTextEdit*>(Control(1836));
    const QSignalBlocker b(n);
    n->setPlainText(owner->GetNote());
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = owner->K();
    double w = GetLen(1829);
    if (w <= 0) w = 101, SetLen(1829, w);
    if (k) switch (owner->type) {
        case 5: k->FV_ST_dBreite = w, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
        case 6: k->FV_ST_dBreite = w; break;
        case 8: k->FV_AL_dBreite = w; break;
        default: k->FV_TE_dBreite = w;
      }
    owner->frameColour = static_cast<QComboBox*>(Control(1834))->currentIndex() + 1;
    owner->glassColour = static_cast<QComboBox*>(Control(1835))->currentIndex() + 1;
    owner->panelColour = static_cast<QComboBox*>(Control(1837))->currentIndex() + 1;
    owner->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
    owner->CalcWidth();
    owner->CalcHeight();
  }
};

// Page 256 "Základní prvek".
class CQX_PP_BASIS1 : public CWindowPage {
 public:
  explicit CQX_PP_BASIS1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 256, U("Základní prvek")) {
    auto* g = new QGroupBox(U("Rozměry otvoru"), this);
    g->setGeometry(6, 6, 450, 150);
    Length(1852, U("Výška :"), 14, 28, 1853, 1862);
    Length(1851, U("Výška vpravo:"), 14, 56, 1854, 1868);
    Length(1850, U("Převýšení nahoře:"), 14, 84, 1855, 1869);
    Length(1849, U("Převýšení dole:"), 14, 112, 1856, 1870);
    auto* g2 = new QGroupBox(U("Rám"), this);
    g2->setGeometry(6, 160, 450, 80);
    Length(1167, U("Šířka:"), 14, 182, 1857);
    Length(1175, U("Tloušťka:"), 14, 210, 1858);
    auto* g3 = new QGroupBox(U("Příčky"), this);
    g3->setGeometry(6, 244, 450, 140);
    Count(1845, U("Počet vodorovně :"), 14, 266, 1863);
    Count(1846, U("Počet svisle :"), 14, 294, 1864);
    Length(1847, U("Šířka :"), 14, 322, 1859, 1866);
    Length(1848, U("Tloušťka :"), 14, 350, 1860, 1872);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    switch (owner->type) {
      case 1: case 2: case 3: case 4:
        SetLen(1852, k->FV_TE_dHoeheBasisElement);
        SetLen(1167, k->FV_TE_dRahmenBreite), SetLen(1175, k->FV_TE_dRahmenDicke);
        SetCount(1845, k->FV_TE_lBasisElementAnzSprHori), SetCount(1846, k->FV_TE_lBasisElementAnzSprVerti);
        SetLen(1847, k->FV_TE_dSprossenBreite1), SetLen(1848, k->FV_TE_dSprossenDicke1);
        break;
      case 5: SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke); break;
      case 6:
        SetLen(1852, k->FV_ST_dHoehe), SetLen(1850, k->FV_ST_dStichOben), SetLen(1849, k->FV_ST_dStichUnten);
        SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke);
        break;
      case 7:
        SetLen(1850, k->FV_TE_dStichOberlicht);
        SetLen(1167, k->FV_TE_dRahmenBreite), SetLen(1175, k->FV_TE_dRahmenDicke);
        SetCount(1845, k->FV_TE_lOberlichtAnzSprHori), SetCount(1846, k->FV_TE_lOberlichtAnzSprVerti);
        SetLen(1847, k->FV_TE_dSprossenBreite2), SetLen(1848, k->FV_TE_dSprossenDicke2);
        break;
      case 8:
        SetLen(1852, k->FV_AL_dHoeheLinks), SetLen(1851, k->FV_AL_dHoeheRechts);
        SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke);
        SetCount(1845, int32_t(std::fabs(k->FV_AL_dAnzahlRiegel))), SetCount(1846, int32_t(std::fabs(k->FV_AL_dAnzahlPfosten)));
        SetLen(1847, k->FV_AL_dBreitePfosten);
        break;
    }
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    switch (owner->type) {
      case 1: case 2: case 3: case 4:
        k->FV_TE_dHoeheBasisElement = GetLen(1852);
        k->FV_TE_dRahmenBreite = GetLen(1167), k->FV_TE_dRahmenDicke = GetLen(1175);
        k->FV_TE_lBasisElementAnzSprHori = GetCount(1845), k->FV_TE_lBasisElementAnzSprVerti = GetCount(1846);
        k->FV_TE_dSprossenBreite1 = GetLen(1847), k->FV_TE_dSprossenDicke1 = GetLen(1848);
        break;
      case 5: k->FK_dRahmenBreite = GetLen(1167), k->FK_dRahmenDicke = GetLen(1175); break;
      case 6:
        k->FV_ST_dHoehe = GetLen(1852), k->FV_ST_dStichOben = GetLen(1850), k->FV_ST_dStichUnten = GetLen(1849);
        k->FK_dRahmenBreite = GetLen(1167), k->FK_dRahmenDicke = GetLen(1175);
        break;
      case 7:
        k->FV_TE_dStichOberlicht = GetLen(1850);
        k->FV_TE_dRahmenBreite = GetLen(1167), k->FV_TE_dRahmenDicke = GetLen(1175);
        k->FV_TE_lOberlichtAnzSprHori = GetCount(1845), k->FV_TE_lOberlichtAnzSprVerti = GetCount(1846);
        k->FV_TE_dSprossenBreite2 = GetLen(1847), k->FV_TE_dSprossenDicke2 = GetLen(1848);
        break;
      case 8:
        k->FV_AL_dHoeheLinks = GetLen(1852), k->FV_AL_dHoeheRechts = GetLen(1851);
        k->FK_dRahmenBreite = GetLen(1167), k->FK_dRahmenDicke = GetLen(1175);
        k->FV_AL_dAnzahlRiegel = -GetCount(1845), k->FV_AL_dAnzahlPfosten = -GetCount(1846);
        k->FV_AL_dBreitePfosten = k->FV_AL_dBreiteRiegel = GetLen(1847);
        break;
    }
    owner->CalcHeight();
    owner->CalcThickness();
  }
  void UpdateControls() override {
    const int t = owner->type;
    const bool te = t >= 1 && t <= 4;
    Enable({1852, 1862, 1853}, te || t == 6 || t == 8);
    SetText(1862, t == 7 || t == 8 ? DesignText(62173) : DesignText(62172));
    Enable({1851, 1868, 1854}, t == 8);
    Enable({1850, 1869, 1855}, t == 6 || t == 7);
    Enable({1849, 1870, 1856}, t == 6);
    SetText(1863, t == 7 ? DesignText(62170) : DesignText(62168));
    SetText(1864, t == 7 ? DesignText(62171) : DesignText(62169));
    Enable({1845, 1846, 1847, 1863, 1864, 1866, 1859}, te || t == 7 || t == 8);
    Enable({1848, 1872, 1860}, te || t == 7);
  }
};

// Page 257 "Vrchní světlík".
class CQX_PP_OBERL1 : public CWindowPage {
 public:
  explicit CQX_PP_OBERL1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 257, U("Vrchní světlík")) {
    auto* g = new QGroupBox(U("Typ"), this);
    g->setGeometry(6, 6, 450, 100);
    Radio(this, 1842, U("obdélníkový"), 14, 26, [this] { Shape(7); });
    Radio(this, 1843, U("trojúhelníkový"), 14, 50, [this] { Shape(8); });
    Radio(this, 1844, U("obloukový"), 14, 74, [this] { Shape(9); });
    Length(1861, U("Výška :"), 14, 116, 1853);
    Length(1831, U("Převýšení klenby:"), 14, 144, 1854, 1867);
    Length(1832, U("Šířka :"), 14, 172, 1855);
    Count(1845, U("Počet vodorovně :"), 14, 208, 1863);
    Count(1846, U("Počet svisle :"), 14, 236, 1864);
    Length(1847, U("Šířka :"), 14, 264, 1856);
    Length(1848, U("Tloušťka :"), 14, 292, 1857);
  }
  void Shape(int32_t s) {
    shape_ = s;
    RadioStore(this);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    shape_ = k->FV_TE_lOberlichtFormTyp;
    for (int i = 0; i < 3; ++i) static_cast<QRadioButton*>(Control(1842 + i))->setAutoExclusive(false),
                                static_cast<QRadioButton*>(Control(1842 + i))->setChecked(shape_ == 7 + i);
    SetLen(1861, k->FV_TE_dHoeheOberlicht), SetLen(1831, k->FV_TE_dStichOberlicht);
    SetLen(1832, k->FV_TE_dRiegelBreiteOberlicht);
    SetCount(1845, k->FV_TE_lOberlichtAnzSprHori), SetCount(1846, k->FV_TE_lOberlichtAnzSprVerti);
    SetLen(1847, k->FV_TE_dSprossenBreite2), SetLen(1848, k->FV_TE_dSprossenDicke2);
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    if (shape_ >= 7 && shape_ <= 9) k->FV_TE_lOberlichtFormTyp = shape_;
    k->FV_TE_dHoeheOberlicht = GetLen(1861), k->FV_TE_dStichOberlicht = GetLen(1831);
    k->FV_TE_dRiegelBreiteOberlicht = GetLen(1832);
    k->FV_TE_lOberlichtAnzSprHori = GetCount(1845), k->FV_TE_lOberlichtAnzSprVerti = GetCount(1846);
    k->FV_TE_dSprossenBreite2 = GetLen(1847), k->FV_TE_dSprossenDicke2 = GetLen(1848);
    owner->CalcHeight();
  }
  void UpdateControls() override {
    if (shape_ < 7 || shape_ > 9) return;
    Enable({1867, 1831, 1854}, shape_ != 7);
    SetText(1863, shape_ == 7 ? DesignText(62168) : shape_ == 8 ? DesignText(62170) : DesignText(62175));
    SetText(1864, shape_ == 7 ? DesignText(62169) : DesignText(62171));
  }
  int32_t shape_ = 0;
};

// Page 258 "Parapet (poprsník)".
class CQX_PP_BRUEST1 : public CWindowPage {
 public:
  explicit CQX_PP_BRUEST1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 258, U("Parapet (poprsník)")) {
    Length(1842, U("Výška :"), 14, 14, 1853);
    Length(1832, U("Šířka :"), 14, 42, 1854);
    auto* g = new QGroupBox(U("Výplň"), this);
    g->setGeometry(6, 72, 450, 76);
    Radio(this, 1865, U("Sklo"), 14, 92, [this] { filled_ = 0, RadioStore(this); });
    Radio(this, 1866, U("Barva"), 14, 116, [this] { filled_ = 1, RadioStore(this); });
    Count(1845, U("Počet vodorovně :"), 14, 160);
    Count(1846, U("Počet svisle :"), 14, 188);
    Length(1847, U("Šířka :"), 14, 216, 1855);
    Length(1848, U("Tloušťka :"), 14, 244, 1856);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    SetLen(1842, k->FV_TE_dHoeheBruestungsElement), SetLen(1832, k->FV_TE_dRiegelBreiteBruestungsElement);
    filled_ = k->FV_TE_lBruestungsElementAusgefuellt != 0;
    static_cast<QRadioButton*>(Control(filled_ ? 1866 : 1865))->setChecked(true);
    SetCount(1845, k->FV_TE_lBruestungsElementAnzSprHori), SetCount(1846, k->FV_TE_lBruestungsElementAnzSprVerti);
    SetLen(1847, k->FV_TE_dSprossenBreite3), SetLen(1848, k->FV_TE_dSprossenDicke3);
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    k->FV_TE_dHoeheBruestungsElement = GetLen(1842), k->FV_TE_dRiegelBreiteBruestungsElement = GetLen(1832);
    k->FV_TE_lBruestungsElementAusgefuellt = filled_;
    k->FV_TE_lBruestungsElementAnzSprHori = GetCount(1845), k->FV_TE_lBruestungsElementAnzSprVerti = GetCount(1846);
    k->FV_TE_dSprossenBreite3 = GetLen(1847), k->FV_TE_dSprossenDicke3 = GetLen(1848);
    owner->CalcHeight();
  }
  int32_t filled_ = 0;
};

void CFensterKonstruktionSheetDlg::Open() {
  OpenCommon(U("Konstrukce okna"), U("Základní typ :"));
  CalcWidth(), CalcHeight(), CalcThickness();
  pages = {new CQX_PP_ALLG1(this), new CQX_PP_BASIS1(this), new CQX_PP_OBERL1(this), new CQX_PP_BRUEST1(this)};
  ShowPages(PagesFor(type));
  if (K()) K()->FK_lMitFensterbank = 0;
  SetupMaterials();
  FillTypes({{1, 62178}, {2, 62179}, {3, 62180}, {4, 62164}, {5, 62165}, {6, 62177}, {7, 62166}, {8, 62167}});
  ShowPages(PagesFor(type));
  ApplyColours();
  RefreshPreview();
  ControlsFromFields();
}

void CFensterKonstruktionSheetDlg::TypeChanged(int32_t t) {
  CalcWidth();
  const double w = width;
  type = t;
  const int kind = t <= 4 || t == 7 ? 2 : t <= 6 ? 0 : 1;
  if (!Recreate(kind, t <= 4)) return;
  FENSTER_KONSTRUKTION* k = K();
  auto noTop = [k] { k->FV_TE_lMitOberlicht = 0, k->FV_TE_dHoeheOberlicht = k->FV_TE_dStichOberlicht = k->FV_TE_dRiegelBreiteOberlicht = 0; };
  auto noParapet = [k] {
    k->FV_TE_lMitBruestungsElement = 0, k->FV_TE_dHoeheBruestungsElement = k->FV_TE_dRiegelBreiteBruestungsElement = 0;
    k->FV_TE_lBruestungsElementAnzSprHori = k->FV_TE_lBruestungsElementAnzSprVerti = 0;
  };
  auto arch = [k, w] { k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9, k->FV_TE_dHoeheOberlicht = 0, k->FV_TE_dStichOberlicht = w / 2; };
  auto parapet = [k, w] {
    k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_lBruestungsElementAusgefuellt = 1;
    k->FV_TE_dHoeheBruestungsElement = 0.001 * std::trunc(w * 333.3333333333333);
    k->FV_TE_lBruestungsElementAnzSprHori = 0, k->FV_TE_lBruestungsElementAnzSprVerti = 3;
    k->FV_TE_dSprossenDicke3 = 4;
  };
  switch (t) {
    case 1:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = w;
      noTop(), noParapet();
      k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 0;
      break;
    case 2:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = w;
      arch();
      k->FV_TE_lBasisElementAnzSprHori = 1, k->FV_TE_lBasisElementAnzSprVerti = 3;
      noParapet();
      break;
    case 3:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = w;
      noTop();
      k->FV_TE_lBasisElementAnzSprHori = 1, k->FV_TE_lBasisElementAnzSprVerti = 3;
      parapet();
      break;
    case 4:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = w;
      k->FV_TE_lBasisElementAnzSprHori = 1, k->FV_TE_lBasisElementAnzSprVerti = 3;
      parapet(), arch();
      break;
    case 5: k->FV_ST_dBreite = w, k->FV_ST_dHoehe = 0, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
    case 6: k->FV_ST_dBreite = w, k->FV_ST_dHoehe = w / 2, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
    case 7:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = 0;
      k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 0;
      k->FV_TE_dSprossenBreite1 = k->FV_TE_dSprossenDicke1 = 0;
      k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 8, k->FV_TE_dHoeheOberlicht = 0;
      k->FV_TE_dRiegelBreiteOberlicht = 0;
      k->FV_TE_dStichOberlicht = 0.001 * std::trunc(1000 * std::sqrt(w * w - w * w / 4));
      k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_dHoeheBruestungsElement = 0;
      k->FV_TE_dRiegelBreiteBruestungsElement = 0;
      break;
    case 8:
      k->FV_AL_dBreite = w, k->FV_AL_dHoeheLinks = w, k->FV_AL_dHoeheRechts = 1.5 * w, k->FV_AL_dStichOben = 0;
      k->FV_AL_dAnzahlPfosten = k->FV_AL_dAnzahlRiegel = 0;
      k->FV_AL_dAbstandPfosten1 = 20, k->FV_AL_dAbstandPfosten2 = 10;
      k->FV_AL_dAbstandRiegel1 = 20, k->FV_AL_dAbstandRiegel2 = 10;
      break;
  }
  Refresh();
}

// ---- the door sheet -------------------------------------------------------------------------

class CTuerKonstruktionSheetDlg : public CFensterKonstruktionSheetDlg {
 public:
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
  bool Arched() const { return type == 10 || type == 13; }
  bool Asym() const { return type == 11 || type == 14; }
  void CalcWidth() override {
    const FENSTER_KONSTRUKTION* k = K();
    width = !k || type < 9 || type > 14 ? 100 : Asym() ? k->FV_AL_dBreite : k->FV_TE_dBreite;
  }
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
  void ApplyColours() override {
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
    if (materials.lAnzahl > 7) SetColour(materials.pMaterialien[7], fillColour);
    if (materials.lAnzahl > 4) SetColour(materials.pMaterialien[3], fillColour), SetColour(materials.pMaterialien[4], fillColour);
    RegisterMaterials(&materials);
  }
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
  FENSTER_KONSTRUKTION* K() const { return door->K(); }
  // Moves both side heights so that the larger becomes h (never below 0).
  void SideHeights(double h) {
    FENSTER_KONSTRUKTION* k = K();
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
    ColourCombo(this, 1834, U("Rám :"), 10, 80, 0);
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
      SetLen(1874, k->FV_TE_dHoeheBasisElement + (door->Arched() ? k->FV_TE_dStichOberlicht : 0) +
                       (t == 12 || t == 13 ? k->FV_TE_dHoeheBruestungsElement : 0));
    }
    fill_ = door->GetFill();
    static_cast<QRadioButton*>(Control(fill_ ? 1879 : 1878))->setChecked(true);
    static_cast<QComboBox*>(Control(1834))->setCurrentIndex(door->frameColour - 1);
    static_cast<QComboBox*>(Control(1835))->setCurrentIndex(door->glassColour - 1);
    static_cast<QComboBox*>(Control(1837))->setCurrentIndex(door->panelColour - 1);
    auto* n = static_cast<QPlainTextEdit*>(Control(1836));
    const QSignalBlocker b(n);
    n->setPlainText(door->GetNote());
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    double w = GetLen(1829);
    if (w <= 0) w = 101, SetLen(1829, w);
    const double h = GetLen(1874);
    switch (door->type) {
      case 9:
        k->FV_TE_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = h;
        break;
      case 10:
        k->FV_TE_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_TE_dBreite = w;
        k->FV_TE_dStichOberlicht = std::min(k->FV_TE_dStichOberlicht, w / 2);
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dStichOberlicht);
        SetLen(1874, k->FV_TE_dStichOberlicht + k->FV_TE_dHoeheBasisElement);
        break;
      case 11:
        k->FK_dRahmenBreite = std::min(w, h) / 2 - 0.001, k->FV_AL_dBreite = w;
        SideHeights(h);
        break;
      case 12:
        k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dHoeheBruestungsElement);
        SetLen(1874, k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheBasisElement);
        break;
      case 13:
        k->FV_TE_dBreite = w, k->FV_TE_dStichOberlicht = std::min(k->FV_TE_dStichOberlicht, w / 2);
        k->FV_TE_dHoeheBasisElement = std::max(0.0, h - k->FV_TE_dHoeheBruestungsElement - k->FV_TE_dStichOberlicht);
        SetLen(1874, k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dHoeheBasisElement + k->FV_TE_dStichOberlicht);
        break;
      case 14: k->FV_AL_dBreite = w, SideHeights(h); break;
    }
    door->frameColour = static_cast<QComboBox*>(Control(1834))->currentIndex() + 1;
    door->glassColour = static_cast<QComboBox*>(Control(1835))->currentIndex() + 1;
    door->panelColour = static_cast<QComboBox*>(Control(1837))->currentIndex() + 1;
    door->SetFill(fill_);
    door->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
    door->CalcWidth();
    door->CalcHeight();
  }
  void UpdateControls() override {
    const bool leaf = door->type >= 9 && door->type <= 11;
    Enable({1878, 1879}, !leaf);
    Enable({1837}, !leaf && fill_ == 1);
    Enable({1835}, !leaf && fill_ != 1);
  }
  int32_t fill_ = 0;
};

// Page 280 "Základní prvek".
class CQX_PP_BASIS2 : public CDoorPage {
 public:
  explicit CQX_PP_BASIS2(CTuerKonstruktionSheetDlg* o) : CDoorPage(o, 280, U("Základní prvek")) {
    auto* l = new QLabel(U("První výška:"), this);
    l->setGeometry(14, 16, 130, 20);
    Add(1884, l);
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
    Count(1845, U("Počet vodorovně:"), 14, 214, 1863);
    Count(1846, U("Počet svisle:"), 14, 242, 1864);
    Length(1847, U("Šířka :"), 14, 270, 1857, 1873);
    Length(1848, U("Tloušťka :"), 14, 298, 1858, 1872);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    const int t = door->type;
    door->CalcHeight();
    if (door->Asym()) {
      const double m = std::max(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts);
      SetText(1895, door->Format(m));
      SetLen(1880, std::min(k->FV_AL_dHoeheLinks, k->FV_AL_dHoeheRechts));
      left_ = k->FV_AL_dHoeheRechts <= k->FV_AL_dHoeheLinks;
      static_cast<QRadioButton*>(Control(left_ ? 1882 : 1881))->setChecked(true);
      SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke);
      if (t == 14) {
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
      if (s > m) s = m, SetLen(1880, s);
      if (left_) k->FV_AL_dHoeheLinks = m, k->FV_AL_dHoeheRechts = s;
      else k->FV_AL_dHoeheRechts = m, k->FV_AL_dHoeheLinks = s;
      k->FK_dRahmenDicke = GetLen(1175);
      if (t == 14) {
        k->FK_dRahmenBreite = GetLen(1167);
        k->FV_AL_dAnzahlRiegel = -GetCount(1845), k->FV_AL_dAnzahlPfosten = -GetCount(1846);
        k->FV_AL_dBreitePfosten = k->FV_AL_dBreiteRiegel = GetLen(1847);
      }
    } else {
      k->FV_TE_dRahmenDicke = GetLen(1175);
      if (t == 12 || t == 13) {
        k->FV_TE_dRahmenBreite = GetLen(1167);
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
    Length(1888, U("Výška oblouku:"), 14, 14, 1853);
    auto* g = new QGroupBox(U("Příčník"), this);
    g->setGeometry(6, 46, 450, 60);
    Add(1889, g);
    Length(1832, U("Šířka :"), 14, 70, 1854, 1890);
    auto* g2 = new QGroupBox(U("Příčky"), this);
    g2->setGeometry(6, 112, 450, 140);
    Add(1886, g2);
    Count(1845, U("Počet soustředných:"), 14, 134, 1863);
    Count(1846, U("Počet paprskovitých:"), 14, 162, 1864);
    Length(1847, U("Šířka :"), 14, 190, 1855, 1873);
    Length(1848, U("Tloušťka :"), 14, 218, 1856, 1872);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    SetLen(1888, k->FV_TE_dStichOberlicht), SetLen(1832, k->FV_TE_dRiegelBreiteOberlicht);
    SetCount(1845, k->FV_TE_lOberlichtAnzSprHori), SetCount(1846, k->FV_TE_lOberlichtAnzSprVerti);
    SetLen(1847, k->FV_TE_dSprossenBreite2), SetLen(1848, k->FV_TE_dSprossenDicke2);
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    // The overall height stays: the basic element gives way.
    const double total = k->FV_TE_dHoeheBasisElement + k->FV_TE_dHoeheBruestungsElement + k->FV_TE_dStichOberlicht;
    double r = GetLen(1888);
    if (r > k->FV_TE_dBreite / 2) r = k->FV_TE_dBreite / 2, SetLen(1888, r);
    k->FV_TE_dHoeheBasisElement = std::max(0.0, total - k->FV_TE_dHoeheBruestungsElement - r);
    k->FV_TE_dStichOberlicht = r;
    k->FV_TE_dRiegelBreiteOberlicht = GetLen(1832);
    k->FV_TE_lOberlichtAnzSprHori = GetCount(1845), k->FV_TE_lOberlichtAnzSprVerti = GetCount(1846);
    k->FV_TE_dSprossenBreite2 = GetLen(1847), k->FV_TE_dSprossenDicke2 = GetLen(1848);
    door->CalcHeight();
  }
  void UpdateControls() override {
    ShowIds({1889, 1890, 1832, 1854, 1886, 1863, 1845, 1864, 1846, 1873, 1847, 1855, 1872, 1848, 1856}, door->type != 10);
  }
};

void CTuerKonstruktionSheetDlg::Open() {
  OpenCommon(U("Konstrukce dveří"), U("Základní typ:"));
  CalcWidth(), CalcHeight(), CalcThickness();
  pages = {new CQX_PP_ALLG2(this), new CQX_PP_BASIS2(this), new CQX_PP_RUNDB1(this)};
  ShowPages(PagesFor(type));
  if (K()) K()->FK_lMitFensterbank = 0;
  SetupMaterials();
  FillTypes({{9, 62181}, {10, 62182}, {11, 62183}, {12, 62184}, {13, 62185}, {14, 62186}});
  ShowPages(PagesFor(type));
  ApplyColours();
  RefreshPreview();
  ControlsFromFields();
}

void CTuerKonstruktionSheetDlg::TypeChanged(int32_t t) {
  CalcWidth(), CalcHeight();
  const double w = width, h = height;
  type = t;
  const bool asym = t == 11 || t == 14;
  if (!Recreate(asym ? 1 : 2, !asym)) return;
  FENSTER_KONSTRUKTION* k = K();
  auto bars0 = [k] {
    k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 0;
    k->FV_TE_lOberlichtAnzSprHori = k->FV_TE_lOberlichtAnzSprVerti = 0;
    k->FV_TE_lBruestungsElementAnzSprHori = k->FV_TE_lBruestungsElementAnzSprVerti = 0;
  };
  auto asymInit = [k, w, h] {
    k->FV_AL_dBreite = w, k->FV_AL_dHoeheLinks = h, k->FV_AL_dHoeheRechts = h / 2, k->FV_AL_dStichOben = 0;
    k->FV_AL_dAnzahlPfosten = k->FV_AL_dAnzahlRiegel = 0;
    k->FV_AL_dAbstandPfosten1 = 20, k->FV_AL_dAbstandPfosten2 = 10;
    k->FV_AL_dAbstandRiegel1 = 20, k->FV_AL_dAbstandRiegel2 = 10;
  };
  switch (t) {
    case 9:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = h, k->FV_TE_dRahmenBreite = std::min(h, w) / 2 - 0.001;
      k->FV_TE_lMitOberlicht = 0, k->FV_TE_lMitBruestungsElement = 0;
      k->FV_TE_dHoeheOberlicht = k->FV_TE_dStichOberlicht = k->FV_TE_dRiegelBreiteOberlicht = 0;
      k->FV_TE_dHoeheBruestungsElement = k->FV_TE_dRiegelBreiteBruestungsElement = 0;
      bars0();
      break;
    case 10:
      k->FV_TE_dBreite = w, k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9;
      k->FV_TE_dStichOberlicht = w / 2, k->FV_TE_dHoeheOberlicht = 0, k->FV_TE_dRiegelBreiteOberlicht = 0;
      k->FV_TE_dHoeheBasisElement = std::max(0.0, h - w / 2);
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
  Refresh();
}

// ---- the element view -------------------------------------------------------------------

class CElementAnsichtDlg;
class CQX_PP_ALLG3 : public CElementPage {
 public:
  explicit CQX_PP_ALLG3(CElementSheetDlg* o);
  void LoadFromElement() override;
  void StoreToElement() override;
};

class CElementAnsichtDlg : public CElementSheetDlg {
 public:
  CElementAnsichtDlg(QWidget* parent, CFensterCB* cb, ElementSettings* s)
      : CElementSheetDlg(286, parent, nullptr, cb, s, nullptr, false) {
    helpContext = 4;
    version = 0;
  }
  ~CElementAnsichtDlg() override {
    for (int i = 0; i < 4 && list[i]; ++i) lmDelIObj(&list[i], nullptr);
    for (auto*& e : list) e = nullptr;
    if (object) lmDelObj(reinterpret_cast<lmobjtyp**>(&object));
  }
  int32_t GetType() override { return 0; }
  void ReadDescription(plat::IniFile& ini) override {
    version = int16_t(ini.ReadInteger("Basics", "Version", 0));
    typeName = FromAnsi(ini.ReadString("Basics", "Typename", ""));
    name = FromAnsi(ini.ReadString("Basics", "Name", ""));
    note = NoteFromFile(ini.ReadString("Basics", "Text", ""));
    height = ParReadFloat(ini.ReadString("Measures", "Height", ParFloat(100)));
    width = ParReadFloat(ini.ReadString("Measures", "Width", ParFloat(100)));
    thickness = ParReadFloat(ini.ReadString("Measures", "Thick", ParFloat(5)));
  }
  void WriteDescription(plat::IniFile& ini) override {
    ini.WriteInteger("Basics", "Version", int16_t(version));
    ini.WriteString("Basics", "Typename", ToAnsi(typeName));
    ini.WriteString("Basics", "Name", ToAnsi(name));
    ini.WriteString("Basics", "Text", NoteToFile(note));
    ini.WriteString("Measures", "Height", ParFloat(height));
    ini.WriteString("Measures", "Width", ParFloat(width));
    ini.WriteString("Measures", "Thick", ParFloat(thickness));
  }
  void Open() {
    OpenCommon(U("Zobrazení prvku"), U("Základní typ:"));
    pages = {new CQX_PP_ALLG3(this)};
    ShowPages(pages);
    if (settings && settings->object) {
      settings->object(&object, reinterpret_cast<void**>(&list[0]), &extents[0], &extents[1], &extents[2]);
      for (double& e : extents)
        if (e < 0 || e > 1e15) e = 0;
      list[1] = list[2] = list[3] = nullptr;
      if (list[0] && preview) preview->ChangeVisuObj(list);
    }
    ControlsFromFields();
  }
  void* object = nullptr;
  lmiobjtyp* list[5] = {};
};

CQX_PP_ALLG3::CQX_PP_ALLG3(CElementSheetDlg* o) : CElementPage(o, 287, U("Obecně")) {
  Length(1829, U("Šířka :"), 10, 14, 1853, 1871);
  auto* s1 = new QLabel(this);
  s1->setGeometry(280, 16, 120, 20);
  Add(1892, s1);
  Length(1874, U("Výška :"), 10, 42, 1854);
  auto* s2 = new QLabel(this);
  s2->setGeometry(280, 44, 120, 20);
  Add(1893, s2);
  NoteEdit(this, 10, 80, 440, 200);
  auto* create = new QPushButton(U("Vytvoření symbolu"), this);
  create->setGeometry(10, 296, 160, 26);
  Add(1878, create);
  connect(create, &QPushButton::clicked, this, [this] { owner->Finish(3, true); });
  ImportButton(this, 180, 296);
}
void CQX_PP_ALLG3::LoadFromElement() {
  SetText(1893, QString::number(owner->extents[1], 'f', 2));
  SetText(1892, QString::number(owner->extents[0], 'f', 2));
  SetLen(1874, owner->height);
  SetLen(1829, owner->width);
  auto* n = static_cast<QPlainTextEdit*>(Control(1836));
  const QSignalBlocker b(n);
  n->setPlainText(owner->GetNote());
}
void CQX_PP_ALLG3::StoreToElement() {
  double w = GetLen(1829), h = GetLen(1874);
  if (w < 0) w = 0, SetLen(1829, 0);
  if (h < 0) h = 0, SetLen(1874, 0);
  owner->width = w, owner->height = h;
  owner->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
}

int32_t SheetResult(const CElementSheetDlg& d, int r, bool view) {
  if (r != QDialog::Accepted) return 0;
  return d.to2D ? 2 : d.import ? 3 : view && d.createSymbol ? 4 : 1;
}

}  // namespace

int32_t RunWindowSheet(QWidget* parent, FENSTER** window, tFensterDialogCallBacks* table, ElementSettings* settings,
                       const PaletteEntry* palette, bool door) {
  if (!parent || !window || !*window || !table) return 0;
  CFensterPreviewCB cb(table);
  const FitoutCalls& f = Fitout();
  if (!f.KopiereHandle || !f.Loesche) return 0;
  FENSTER* copy = nullptr;
  if (!f.KopiereHandle(*window, &copy) || !copy) return 0;
  int32_t result = 0;
  try {
    std::unique_ptr<CFensterKonstruktionSheetDlg> d;
    if (door) {
      auto* t = new CTuerKonstruktionSheetDlg(parent, &copy, &cb, settings, palette);
      d.reset(t);
      t->Open();
    } else {
      d = std::make_unique<CFensterKonstruktionSheetDlg>(parent, &copy, &cb, settings, palette);
      d->Open();
    }
    DialogOpened(d.get());
    result = SheetResult(*d, d->exec(), false);
  } catch (const std::exception&) {
    result = 0;
  }
  if (result) {
    f.Loesche(window);
    *window = copy;
  } else if (copy) {
    FreeErgebnis(copy);
    f.Loesche(&copy);
  }
  return result;
}

int32_t RunViewerSheet(QWidget* parent, tFensterDialogCallBacks* table, ElementSettings* settings) {
  if (!parent || !table) return 0;
  CFensterPreviewCB cb(table);
  try {
    CElementAnsichtDlg d(parent, &cb, settings);
    d.Open();
    DialogOpened(&d);
    return SheetResult(d, d.exec(), true);
  } catch (const std::exception&) {
    return 0;
  }
}

extern "C" {

DDLG_EXPORT int32_t QX_FensterDialog(void* parent, void* handle, void* table, ElementSettings* settings,
                                     const PaletteEntry* palette) {
  try {
    return RunWindowSheet(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle),
                          static_cast<tFensterDialogCallBacks*>(table), settings, palette, false);
  } catch (...) {
    return 0;
  }
}
DDLG_EXPORT int32_t QX_TuerDialog(void* parent, void* handle, void* table, ElementSettings* settings,
                                  const PaletteEntry* palette) {
  try {
    return RunWindowSheet(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle),
                          static_cast<tFensterDialogCallBacks*>(table), settings, palette, true);
  } catch (...) {
    return 0;
  }
}
DDLG_EXPORT int32_t QX_ViewerDialog(void* parent, void* table, ElementSettings* settings) {
  try {
    return RunViewerSheet(static_cast<QWidget*>(parent), static_cast<tFensterDialogCallBacks*>(table), settings);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
