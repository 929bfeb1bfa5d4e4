// The window construction sheet (254), the parts the sheets share, and
// the sheets' exports.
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

QString U(const char* s) { return QString::fromUtf8(s); }
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

// The note on one line: line breaks as "||".
std::string NoteToFile(const QString& note) {
  QString s = note;
  // The pair has to be replaced first; otherwise its "\r" would stay behind in front of the bars.
  // "a\r\nb\nc" becomes "a||b||c".
  s.replace("\r\n", "||").replace("\n", "||");
  return ToAnsi(s);
}
// Two bars typed by the user can't be told from a stored line break, so they come back as one.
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
  // Rows start at entry 1, so row n stands for entry n + 1. An entry that is missing still gets a
  // row, labelled with its number, or the later rows would shift.
  for (int i = 1; i < 256; ++i) {
    const PaletteEntry* e = page->owner->Palette(i);
    // The name may fill its 28 bytes without a terminating zero, hence the bounded length.
    c->addItem(e ? FromAnsi(std::string(e->name, strnlen(e->name, 28))) : QString::number(i));
  }
  page->Add(id, c);
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so loading a
  // page doesn't report a colour change. The handler passes the row, not the palette entry; which
  // is 0 for frame, 1 for glass and 2 for panel.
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
      // A text of 260 characters is cut to its first 254. The blocker below keeps this second
      // change from calling the handler again.
      QString t = e->toPlainText().left(254);
      const QSignalBlocker b(e);
      e->setPlainText(t);
    }
    // Set for each edit, cut or not. Code that fills in the note has to block the editor's signals
    // to avoid it.
    page->changed = 1;
  });
  e->installEventFilter(page->owner);
  return e;
}

QRadioButton* Radio(CElementPage* page, int id, const QString& text, int x, int y, std::function<void()> clicked) {
  auto* r = new QRadioButton(text, page);
  r->setGeometry(x, y, 190, 22);
  page->Add(id, r);
  // The clicked signal isn't sent by setChecked. RadioStore relies on this: it reloads the page,
  // which checks the buttons again, and with toggled that would start another store.
  QObject::connect(r, &QRadioButton::clicked, page, [clicked] { clicked(); });
  return r;
}

// The ids are fixed, so a page can hold one such block. Pages reuse the same ids for different
// fields of the record, and only the unit ids vary.
void BarRows(CElementPage* page, int y, const QString& horizontal, const QString& vertical, int widthUnit,
             int thicknessUnit) {
  page->Count(1845, horizontal, 14, y, 1863);
  page->Count(1846, vertical, 14, y + 28, 1864);
  page->Length(1847, U("Šířka :"), 14, y + 56, widthUnit, 1873);
  page->Length(1848, U("Tloušťka :"), 14, y + 84, thicknessUnit, 1872);
}

void TransomRow(CElementPage* page, int y, int unitId, int groupId, int labelId) {
  auto* g = new QGroupBox(U("Příčník"), page);
  g->setGeometry(6, y - 8, 450, 52);
  // Puts the frame behind the page's other controls, so that it can't cover them or take their
  // clicks.
  g->lower();
  // With 0 the group isn't registered, so the page can't reach it by id.
  if (groupId) page->Add(groupId, g);
  page->Length(1832, U("Šířka :"), 14, y + 14, unitId, labelId);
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
  // Nothing reaches the record while a field is invalid. Storing has to come before loading,
  // because the load takes the choice back from the record and would otherwise undo the click.
  // UpdateControls follows the load since it works from the reloaded choice.
  if (!page->Validate()) return;
  page->StoreToElement();
  page->changed = 0;
  page->LoadFromElement();
  page->UpdateControls();
  page->owner->ApplyColours();
  page->owner->RefreshPreview();
}

// Returns an invalid colour and sets inside to false when the index is outside 0 to 255 or the
// palette has no such entry. Callers test inside before using the colour.
QColor PaletteColour(const CElementSheetDlg* d, int32_t index, bool* inside) {
  const PaletteEntry* e = index >= 0 && index <= 255 ? d->Palette(index) : nullptr;
  *inside = e != nullptr;
  return e ? QColor(e->red, e->green, e->blue) : QColor();
}

// The factor is 1/255, so 255 becomes 1 and 128 about 0.502. Just the first three components are
// written; the rest of the material keeps its values.
void SetColour(LmMaterial& m, const QColor& c) {
  m.color[0] = float(c.red()) * 0.003921569f;
  m.color[1] = float(c.green()) * 0.003921569f;
  m.color[2] = float(c.blue()) * 0.003921569f;
}


// A sheet that wasn't accepted gives 0, which callers take as no change. Among the flags to2D wins
// over import, and import over createSymbol; a plain OK gives 1.
int32_t SheetResult(const CElementSheetDlg& d, int r, bool view) {
  if (r != QDialog::Accepted) return 0;
  return d.to2D ? 2 : d.import ? 3 : view && d.createSymbol ? 4 : 1;
}


CWindowPage::CWindowPage(CFensterKonstruktionSheetDlg* o, int id, const QString& title)
    : CElementPage(o, id, title), sheet(o) {}

// Page 255 "Obecně".
class CQX_PP_ALLG1 : public CWindowPage {
 public:
  explicit CQX_PP_ALLG1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 255, U("Obecně")) {
    Length(1829, U("Šířka:"), 10, 14, 1853, 1871);
    auto* l = new QLabel(U("Celková výška:"), this);
    l->setGeometry(10, 44, 130, 20);
    // The total height is a label, not a field, because it follows from the parts edited on the
    // other pages.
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
    // The same choice of field by type as in CalcWidth and in the store below; the three have to
    // stay in step.
    if (k) SetLen(1829, t == 5 || t == 6 ? k->FV_ST_dBreite : t == 8 ? k->FV_AL_dBreite : k->FV_TE_dBreite);
    SetText(1871, t == 5 ? DesignText(62174) : DesignText(62176));
    // Row and palette entry differ by one, so colour 7 selects row 6. Colour 0 gives -1, which
    // selects nothing, and the store turns that back into 0.
    static_cast<QComboBox*>(Control(1834))->setCurrentIndex(owner->frameColour - 1);
    static_cast<QComboBox*>(Control(1835))->setCurrentIndex(owner->glassColour - 1);
    static_cast<QComboBox*>(Control(1837))->setCurrentIndex(owner->panelColour - 1);
    auto* n = static_cast<QPlainTextEdit*>(Control(1836));
    // Keeps the handler from NoteEdit from marking the page as changed during a load.
    const QSignalBlocker b(n);
    n->setPlainText(owner->GetNote());
  }
  void StoreToElement() override {
    FENSTER_KONSTRUKTION* k = owner->K();
    double w = GetLen(1829);
    // A width of zero or less is replaced by 101, in the control too, so that what is shown
    // matches what is stored.
    if (w <= 0) w = 101, SetLen(1829, w);
    if (k) switch (owner->type) {
        // Both rises follow the width so that the shape stays as high as wide: a width of 80 gives
        // two rises of 40. Type 6 leaves them alone, as page 256 edits them there.
        case 5: k->FV_ST_dBreite = w, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
        case 6: k->FV_ST_dBreite = w; break;
        case 8: k->FV_AL_dBreite = w; break;
        default: k->FV_TE_dBreite = w;
      }
    owner->frameColour = static_cast<QComboBox*>(Control(1834))->currentIndex() + 1;
    owner->glassColour = static_cast<QComboBox*>(Control(1835))->currentIndex() + 1;
    owner->panelColour = static_cast<QComboBox*>(Control(1837))->currentIndex() + 1;
    owner->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
    // The height is worked out again too, because for type 5 it is the width. Thickness can't
    // change on this page.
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
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    BarRows(this, 266, U("Počet vodorovně :"), U("Počet svisle :"), 1859, 1860);
  }
  // One control stands for different fields depending on the type: 1850 is FV_ST_dStichOben for
  // type 6 but FV_TE_dStichOberlicht for type 7. Controls a type doesn't use are not filled, and
  // UpdateControls disables them.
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
      // This type is built from the upper part alone, so the bars come from the second set of
      // fields, the one page 257 uses for types 2 and 4.
      case 7:
        SetLen(1850, k->FV_TE_dStichOberlicht);
        SetLen(1167, k->FV_TE_dRahmenBreite), SetLen(1175, k->FV_TE_dRahmenDicke);
        SetCount(1845, k->FV_TE_lOberlichtAnzSprHori), SetCount(1846, k->FV_TE_lOberlichtAnzSprVerti);
        SetLen(1847, k->FV_TE_dSprossenBreite2), SetLen(1848, k->FV_TE_dSprossenDicke2);
        break;
      case 8:
        SetLen(1852, k->FV_AL_dHoeheLinks), SetLen(1851, k->FV_AL_dHoeheRechts);
        SetLen(1167, k->FK_dRahmenBreite), SetLen(1175, k->FK_dRahmenDicke);
        // The store writes these counts negated, so the sign is dropped for display: -3 shows as
        // 3.
        SetCount(1845, int32_t(std::fabs(k->FV_AL_dAnzahlRiegel))), SetCount(1846, int32_t(std::fabs(k->FV_AL_dAnzahlPfosten)));
        SetLen(1847, k->FV_AL_dBreitePfosten);
        break;
    }
  }
  // Has to match LoadFromElement case by case. A control stored to another field than it was
  // loaded from would alter the element even without an edit.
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
        // Counts go into the record as negative numbers, which is why the load takes their
        // absolute value.
        k->FV_AL_dAnzahlRiegel = -GetCount(1845), k->FV_AL_dAnzahlPfosten = -GetCount(1846);
        // One field sets both bar widths; the load reads back FV_AL_dBreitePfosten.
        k->FV_AL_dBreitePfosten = k->FV_AL_dBreiteRiegel = GetLen(1847);
        break;
    }
    // Height and frame thickness depend on the fields just stored. The width isn't edited here and
    // needs no update.
    owner->CalcHeight();
    owner->CalcThickness();
  }
  // Each row is switched as a whole, with its field, label and unit together. For type 5 only the
  // frame's width and thickness stay usable, which are the two values its load and store handle.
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
    Enable({1845, 1846, 1847, 1863, 1864, 1873, 1859}, te || t == 7 || t == 8);
    // Bar thickness is off for type 8, which has bar counts and a width here but no thickness to
    // load or store.
    Enable({1848, 1872, 1860}, te || t == 7);
  }
};

// Page 257 "Vrchní světlík".
class CQX_PP_OBERL1 : public CWindowPage {
 public:
  explicit CQX_PP_OBERL1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 257, U("Vrchní světlík")) {
    auto* g = new QGroupBox(U("Typ"), this);
    g->setGeometry(6, 6, 450, 100);
    // The button ids run parallel to the forms: 1842, 1843 and 1844 stand for 7, 8 and 9, and the
    // load depends on that order.
    Radio(this, 1842, U("obdélníkový"), 14, 26, [this] { Shape(7); });
    Radio(this, 1843, U("trojúhelníkový"), 14, 50, [this] { Shape(8); });
    Radio(this, 1844, U("obloukový"), 14, 74, [this] { Shape(9); });
    Length(1861, U("Výška :"), 14, 116, 1853);
    Length(1831, U("Převýšení klenby:"), 14, 144, 1854, 1867);
    TransomRow(this, 180, 1855);
    BarRows(this, 236, U("Počet vodorovně :"), U("Počet svisle :"), 1856, 1857);
  }
  void Shape(int32_t s) {
    // Set before RadioStore, whose store step copies it into the record.
    shape_ = s;
    RadioStore(this);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    shape_ = k->FV_TE_lOberlichtFormTyp;
    // A checked button in an exclusive group can't be unchecked by code. With exclusivity off, a
    // form outside 7 to 9 leaves all three unchecked; after a click the reload leaves just the
    // chosen one checked.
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
    // A form this page doesn't know stays in the record instead of being overwritten.
    if (shape_ >= 7 && shape_ <= 9) k->FV_TE_lOberlichtFormTyp = shape_;
    k->FV_TE_dHoeheOberlicht = GetLen(1861), k->FV_TE_dStichOberlicht = GetLen(1831);
    k->FV_TE_dRiegelBreiteOberlicht = GetLen(1832);
    k->FV_TE_lOberlichtAnzSprHori = GetCount(1845), k->FV_TE_lOberlichtAnzSprVerti = GetCount(1846);
    k->FV_TE_dSprossenBreite2 = GetLen(1847), k->FV_TE_dSprossenDicke2 = GetLen(1848);
    owner->CalcHeight();
  }
  void UpdateControls() override {
    if (shape_ < 7 || shape_ > 9) return;
    // The rise has no effect for form 7, where CalcHeight leaves it out, so its row is disabled.
    Enable({1867, 1831, 1854}, shape_ != 7);
    SetText(1863, shape_ == 7 ? DesignText(62168) : shape_ == 8 ? DesignText(62170) : DesignText(62175));
    SetText(1864, shape_ == 7 ? DesignText(62169) : DesignText(62171));
  }
  // Stays 0 until the first load, and UpdateControls returns at once for such a value.
  int32_t shape_ = 0;
};

// Page 258 "Parapet (poprsník)".
class CQX_PP_BRUEST1 : public CWindowPage {
 public:
  explicit CQX_PP_BRUEST1(CFensterKonstruktionSheetDlg* o) : CWindowPage(o, 258, U("Parapet (poprsník)")) {
    Length(1842, U("Výška :"), 14, 14, 1853);
    TransomRow(this, 50, 1854);
    auto* g = new QGroupBox(U("Výplň"), this);
    g->setGeometry(6, 102, 450, 76);
    // The choice is set before RadioStore because the store step writes filled_ to the record.
    Radio(this, 1865, U("Sklo"), 14, 122, [this] { filled_ = 0, RadioStore(this); });
    Radio(this, 1866, U("Barva"), 14, 146, [this] { filled_ = 1, RadioStore(this); });
    BarRows(this, 190, U("Počet vodorovně :"), U("Počet svisle :"), 1855, 1856);
  }
  void LoadFromElement() override {
    const FENSTER_KONSTRUKTION* k = owner->K();
    if (!k) return;
    SetLen(1842, k->FV_TE_dHoeheBruestungsElement), SetLen(1832, k->FV_TE_dRiegelBreiteBruestungsElement);
    // Any value other than 0 counts as filled, and the next store writes it back as 1.
    filled_ = k->FV_TE_lBruestungsElementAusgefuellt != 0;
    // The two buttons share the page as parent and exclude each other, so checking one clears the
    // other.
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
  // PagesFor picks pages by position, so this order must stay as it is.
  pages = {new CQX_PP_ALLG1(this), new CQX_PP_BASIS1(this), new CQX_PP_OBERL1(this), new CQX_PP_BRUEST1(this)};
  ShowPages(PagesFor(type));
  // Recreate clears the same flag, so the opened window and a newly made one start alike.
  if (K()) K()->FK_lMitFensterbank = 0;
  SetupMaterials();
  FillTypes({{1, 62178}, {2, 62179}, {3, 62180}, {4, 62164}, {5, 62165}, {6, 62177}, {7, 62166}, {8, 62167}});
  ShowPages(PagesFor(type));
  // ApplyColours does nothing while there are no materials, so SetupMaterials has to run before
  // it.
  ApplyColours();
  RefreshPreview();
  ControlsFromFields();
}

void CFensterKonstruktionSheetDlg::TypeChanged(int32_t t) {
  // The old width is the one measure carried over. It has to be read before type changes, because
  // CalcWidth picks its field by type, and before Recreate deletes the window.
  CalcWidth();
  const double w = width;
  type = t;
  // Types 1 to 4 and 7 are kind 2, types 5 and 6 kind 0, and type 8 kind 1. Type 7 shares its kind
  // with 1 to 4 but isn't created through ErzeugeV3.
  const int kind = t <= 4 || t == 7 ? 2 : t <= 6 ? 0 : 1;
  // There is no window after a failure, so nothing below may run.
  if (!Recreate(kind, t <= 4)) return;
  FENSTER_KONSTRUKTION* k = K();
  // Clearing the flag isn't enough: CalcHeight adds the measures without looking at it, so they
  // are zeroed as well.
  auto noTop = [k] { k->FV_TE_lMitOberlicht = 0, k->FV_TE_dHoeheOberlicht = k->FV_TE_dStichOberlicht = k->FV_TE_dRiegelBreiteOberlicht = 0; };
  auto noParapet = [k] {
    k->FV_TE_lMitBruestungsElement = 0, k->FV_TE_dHoeheBruestungsElement = k->FV_TE_dRiegelBreiteBruestungsElement = 0;
    k->FV_TE_lBruestungsElementAnzSprHori = k->FV_TE_lBruestungsElementAnzSprVerti = 0;
  };
  // A half circle on top of the base: no straight part and a rise of half the width. For type 2
  // with a width of 100 the total is 100 + 0 + 50 = 150.
  auto arch = [k, w] { k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 9, k->FV_TE_dHoeheOberlicht = 0, k->FV_TE_dStichOberlicht = w / 2; };
  auto parapet = [k, w] {
    k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_lBruestungsElementAusgefuellt = 1;
    // A third of the width, cut to three decimals: 100 gives 33333.33, truncated to 33333, so
    // 33.333.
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
      // With a width of 100 the base, parapet and arch add up to 100 + 33.333 + 50 = 183.333.
      parapet(), arch();
      break;
    case 5: k->FV_ST_dBreite = w, k->FV_ST_dHoehe = 0, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
    // Straight part and both rises are half the width, so the height is 1.5 times the width.
    case 6: k->FV_ST_dBreite = w, k->FV_ST_dHoehe = w / 2, k->FV_ST_dStichOben = k->FV_ST_dStichUnten = w / 2; break;
    case 7:
      k->FV_TE_dBreite = w, k->FV_TE_dHoeheBasisElement = 0;
      k->FV_TE_lBasisElementAnzSprHori = k->FV_TE_lBasisElementAnzSprVerti = 0;
      k->FV_TE_dSprossenBreite1 = k->FV_TE_dSprossenDicke1 = 0;
      k->FV_TE_lMitOberlicht = 1, k->FV_TE_lOberlichtFormTyp = 8, k->FV_TE_dHoeheOberlicht = 0;
      k->FV_TE_dRiegelBreiteOberlicht = 0;
      // The height of an equilateral triangle over the width, cut to three decimals: 100 gives
      // 86.602. The straight part is 0, so this is the total height at first.
      k->FV_TE_dStichOberlicht = 0.001 * std::trunc(1000 * std::sqrt(w * w - w * w / 4));
      k->FV_TE_lMitBruestungsElement = 1, k->FV_TE_dHoeheBruestungsElement = 0;
      k->FV_TE_dRiegelBreiteBruestungsElement = 0;
      break;
    case 8:
      // The right side starts half as high again as the left: a width of 100 gives 100 and 150,
      // and CalcHeight reports 150.
      k->FV_AL_dBreite = w, k->FV_AL_dHoeheLinks = w, k->FV_AL_dHoeheRechts = 1.5 * w, k->FV_AL_dStichOben = 0;
      k->FV_AL_dAnzahlPfosten = k->FV_AL_dAnzahlRiegel = 0;
      k->FV_AL_dAbstandPfosten1 = 20, k->FV_AL_dAbstandPfosten2 = 10;
      k->FV_AL_dAbstandRiegel1 = 20, k->FV_AL_dAbstandRiegel2 = 10;
      break;
  }
  // The window is a new one, so sizes, controls, pages, colours and preview are all brought up to
  // date.
  Refresh();
}


}  // namespace sheets

using namespace sheets;

// The sheet works on a copy, and the caller's window is replaced only when the result isn't 0. A
// cancel or a standard exception leaves it as it was.
int32_t RunWindowSheet(QWidget* parent, FENSTER** window, tFensterDialogCallBacks* table, ElementSettings* settings,
                       const PaletteEntry* palette, bool door) {
  if (!parent || !window || !*window || !table) return 0;
  CFensterPreviewCB cb(table);
  const FitoutCalls& f = Fitout();
  // Without both functions a copy could be neither made nor released, so the sheet doesn't open.
  if (!f.KopiereHandle || !f.Loesche) return 0;
  FENSTER* copy = nullptr;
  if (!f.KopiereHandle(*window, &copy) || !copy) return 0;
  int32_t result = 0;
  try {
    // Declared inside the try block so that the dialog is gone before the copy it points to is
    // handed over or deleted.
    std::unique_ptr<CFensterKonstruktionSheetDlg> d;
    if (door) {
      // The door sheet comes back already opened; Open is called only for the window sheet.
      d.reset(MakeDoorSheet(parent, &copy, &cb, settings, palette));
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
    // The replaced window goes with its result, as a cancelled copy does.
    FreeErgebnis(*window);
    // The sheet was given the address of copy, so copy holds the latest window even when Recreate
    // has replaced it.
    f.Loesche(window);
    *window = copy;
  } else if (copy) {
    // Skipped when copy is null, as it is after a Recreate that deleted the window and could make
    // no new one.
    FreeErgebnis(copy);
    f.Loesche(&copy);
  }
  return result;
}


extern "C" {

// The handle is the address of the caller's window pointer, which changes when the sheet is
// accepted. The catch stops exceptions of other types than the one handled inside, so none crosses
// the C interface.
DDLG_EXPORT int32_t QX_FensterDialog(void* parent, void* handle, void* table, ElementSettings* settings,
                                     const PaletteEntry* palette) {
  try {
    return RunWindowSheet(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle),
                          static_cast<tFensterDialogCallBacks*>(table), settings, palette, false);
  } catch (...) {
    return 0;
  }
}
// Takes the same path as the window export, with the door sheet in place of the window sheet.
DDLG_EXPORT int32_t QX_TuerDialog(void* parent, void* handle, void* table, ElementSettings* settings,
                                  const PaletteEntry* palette) {
  try {
    return RunWindowSheet(static_cast<QWidget*>(parent), static_cast<FENSTER**>(handle),
                          static_cast<tFensterDialogCallBacks*>(table), settings, palette, true);
  } catch (...) {
    return 0;
  }
}
// Takes no window handle and no palette, since the host supplies the object through the settings.
DDLG_EXPORT int32_t QX_ViewerDialog(void* parent, void* table, ElementSettings* settings) {
  try {
    return RunViewerSheet(static_cast<QWidget*>(parent), static_cast<tFensterDialogCallBacks*>(table), settings);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
