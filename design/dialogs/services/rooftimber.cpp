// The timber list dialog and the new eaves height dialog.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include "design/dialogs/services/rooftimber.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/text/codepage.h"

namespace {

TimberSaveProc g_save = nullptr;

// The roof library's timber entries (null when it is not loaded).
template <class F>
F Roof(const char* entry) {
  return reinterpret_cast<F>(dc_bind(dclib::kRoofGen, entry));
}

struct Column {
  int title;  // string id
  int width;
  int key;
};
const Column kTable[CHolzlisteDlg::kColumns] = {{62077, 40, 0},  {62078, 120, 1}, {62079, 40, 5},
                                                   {61761, 60, 4},  {62080, 60, 3},  {62081, 75, 2},
                                                   {62082, 75, 8},  {62083, 75, 6},  {62084, 75, 7}};

}  // namespace

void SetTimberSaveProc(TimberSaveProc proc) { g_save = proc; }

namespace {
// The timber kinds as the list shows them. The roof libraries name them in
// Czech (their names also sort the list and go into the saved text); a
// library that still gives the German names has them shown in Czech, any
// other name as it comes.
QString ShownTimberName(const char* libraryName) {
  static const struct {
    const char* library;
    const char* shown;
  } kNames[] = {{"Sparren", "Krokev"},          {"Wechsel", "Výměna"},
                {"Fuellholz", "Výplňový hranol"}, {"Gratsparren", "Nárožní krokev"},
                {"Verfallgrat", "Přechodové nároží"}, {"Kehlsparren", "Úžlabní krokev"},
                {"Kehlbohle", "Úžlabní fošna"},  {"Fusspfette", "Pozednice"},
                {"Mittelpfette", "Střední vaznice"}, {"Firstpfette", "Vrcholová vaznice"},
                {"Kehlbalken", "Hambalek"}};
  const std::string name = libraryName ? libraryName : "";
  for (const auto& n : kNames)
    if (name == n.library) return QString::fromUtf8(n.shown);
  return QString::fromStdString(plat::AnsiToUtf8(name));
}
}  // namespace

namespace {
// The roof with its timber laid: a roof the editors hand over is computed
// but has no members yet (the timber construction lays them when the roof
// goes out with its timber). A copy is computed and its timber laid through
// the roof library's staged output, as the output lays it; the roof itself
// stays as it is. Null, with the reason, when the copy cannot be computed.
DACH_Struktur* TimberLaid(DACH_Struktur* roof, QString* why) {
  auto copy = Roof<int32_t (*)(DACH_Struktur*, DACH_Struktur**)>("Dach32CopyHandle");
  auto release = Roof<int32_t (*)(DACH_Struktur**)>("Dach32FreeHandle");
  auto compute = Roof<int32_t (*)(DACH_Struktur*, int32_t)>("BerechneDasDachNeu");
  auto start = Roof<int32_t (*)(DACH_Struktur*, int32_t, const DACH_Oeffnung*, int32_t, GAUBE**, int32_t*, int32_t,
                                int32_t, uint32_t*)>("DachMitOeffnungenErzeugenStart");
  auto end = Roof<int32_t (*)(DACH_Struktur*, int32_t, int32_t, GAUBE**)>("DachMitOeffnungenErzeugenEnde");
  *why = QString::fromUtf8("Řezivo nelze spočítat: střechu v této podobě nelze vypočítat.");
  DACH_Struktur* laid = nullptr;
  if (!copy || !release || !compute || !start || !end || copy(roof, &laid) != 1 || !laid) return nullptr;
  // Computed first, the copy keeps its own dormers through the output (it
  // replaces them only on a roof out of date).
  int32_t copied = 0;
  uint32_t flags = 0;
  const int32_t dormers = laid->Gauben ? laid->Gauben->Anzahl : 0;
  GAUBE** own = laid->Gauben ? laid->Gauben->Gauben : nullptr;
  laid->OhneGaubenOeffnungen = 0;
  if (compute(laid, 0) != 1 || start(laid, 0, nullptr, dormers, own, &copied, 0, 1, &flags) != 1) {
    release(&laid);
    return nullptr;
  }
  end(laid, copied, dormers, own);
  why->clear();
  return laid;
}
}  // namespace

int CHolzlisteDlg::SortKey(int column) { return column >= 0 && column < kColumns ? kTable[column].key : 0; }

CHolzlisteDlg::CHolzlisteDlg(QWidget* parent, DACH_Struktur* roof) : CDesignDialog(kTemplate, parent), roof_(roof) {
  setWindowTitle("Výpis řeziva - přibližně");
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setColumnCount(kColumns);
  QStringList titles;
  for (const Column& c : kTable) titles << DesignText(c.title);
  list_->setHeaderLabels(titles);
  // A column is at least as wide as its head: the heads are read whole.
  const QFontMetrics fm(list_->header()->font());
  for (int i = 0; i < kColumns; ++i) {
    list_->setColumnWidth(i, std::max(kTable[i].width, fm.horizontalAdvance(titles[i]) + 16));
    list_->headerItem()->setTextAlignment(i, Qt::AlignCenter);
  }
  list_->header()->setSectionsClickable(true);
  connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int c) { OnColumnClick(c); });
  auto* ok = new QPushButton("OK", this);
  auto* save = new QPushButton("Uložit...", this);
  auto* cancel = new QPushButton("Storno", this);
  auto* help = new QPushButton("Nápověda", this);
  AddControl(kList, list_), AddControl(1, ok), AddControl(kSave, save), AddControl(2, cancel), AddControl(kHelpId, help);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, save, cancel, help}) buttons->addWidget(b);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  note_->hide();
  auto* box = new QVBoxLayout(this);
  box->addWidget(list_);
  box->addWidget(note_);
  box->addLayout(buttons);
  int wide = 40;
  for (int i = 0; i < kColumns; ++i) wide += list_->columnWidth(i);
  resize(std::max(772, wide), 419);  // 515 x 258 dialog units, or the width the heads need

  timber_ = new Holzliste{};
  timber_->Runden = 1;
  timber_->Rundung = 0.05f;
  auto build = Roof<int32_t (*)(DACH_Struktur*, Holzliste*)>("DachOcxErzeugeHolzliste");
  // The written behaviour builds the list from the roof's members as they
  // are; the roof the editors hand over has none laid yet, and its list
  // came out empty. Its timber is laid on a copy first, and a list that
  // stays empty says why.
  DACH_Struktur* from = roof_;
  DACH_Struktur* laid = nullptr;
  QString why;
  if (roof_ && roof_->AnzahlBalken < 1 && build) {
    laid = TimberLaid(roof_, &why);
    if (laid) from = laid;
  }
  if (build && build(from, timber_)) Fill(2);
  if (roof_ && timber_->Anzahl < 1) {
    if (why.isEmpty()) why = QString::fromUtf8("Střecha nemá žádné řezivo: konstrukce krovu v ní nepoložila žádný prvek.");
    note_->setText(why);
    note_->show();
  }
  if (laid) {
    if (auto release = Roof<int32_t (*)(DACH_Struktur**)>("Dach32FreeHandle")) release(&laid);
  }
}

CHolzlisteDlg::~CHolzlisteDlg() {
  if (auto free = Roof<void (*)(Holzliste*)>("DachOcxLoescheHolzliste")) free(timber_);
  delete timber_;
}

void CHolzlisteDlg::Fill(int key) {
  if (auto sort = Roof<void (*)(int32_t, Holzliste*)>("DachOcxSortiereHolzliste")) sort(key, timber_);
  auto name = Roof<const char* (*)(int32_t)>("cDachOcxGetBalkenBezeichnung");
  const bool first = !filled_;
  const int n = std::max(0, timber_->Anzahl);
  if (!timber_->Eintraege || !timber_->Reihenfolge) return;
  double sumLength = 0, sumSurface = 0, sumVolume = 0;
  for (int r = 0; r < n; ++r) {
    const int at = timber_->Reihenfolge[r];
    if (at < 0 || at >= n) continue;  // an order the library got wrong shows nothing false
    const HolzlistenEintrag& e = timber_->Eintraege[at];
    const double w = e.Breite, t = e.Dicke;
    const double total = double(e.Laenge) * e.Anzahl;
    const double surface = 2 * (w * t + (w + t) * total);
    const double volume = w * t * total;
    sumLength += total, sumSurface += surface, sumVolume += volume;
    QTreeWidgetItem* row = first ? new QTreeWidgetItem(list_) : list_->topLevelItem(r);
    if (!row) continue;
    const char* kind = name ? name(e.Art - 1) : "";
    // The columns' written formats: "%6.1f cm", "%6.2f m", "%7.2f m",
    // "%8.3f m2" and "%7.3f m3", units as those formats spell them (no
    // superscripts). Widths and decimals are the formats'; the digits go
    // through DesignNumber, which writes the decimal separator of the
    // locale the dialog shows in (the dialogs' number forms are kept there,
    // in one place for every design dialog).
    const QString texts[kColumns] = {QString::asprintf("%d", r + 1),
                                     ShownTimberName(kind),
                                     QString::asprintf("%d", e.Anzahl),
                                     DesignNumber(w * 100, 1, 6) + " cm",
                                     DesignNumber(t * 100, 1, 6) + " cm",
                                     DesignNumber(double(e.Laenge), 2, 6) + " m",
                                     DesignNumber(total, 2, 7) + " m",
                                     DesignNumber(surface, 3, 8) + " m2",
                                     DesignNumber(volume, 3, 7) + " m3"};
    for (int c = 0; c < kColumns; ++c) row->setText(c, texts[c]), row->setTextAlignment(c, Qt::AlignCenter);
  }
  if (first && n > 0) {
    new QTreeWidgetItem(list_);
    auto* sum = new QTreeWidgetItem(list_);
    sum->setText(5, DesignText(62085));
    sum->setText(6, DesignNumber(sumLength, 2, 7) + " m");
    sum->setText(7, DesignNumber(sumSurface, 3, 8) + " m2");
    sum->setText(8, DesignNumber(sumVolume, 3, 7) + " m3");
    for (int c = 0; c < kColumns; ++c) sum->setTextAlignment(c, Qt::AlignCenter);
  }
  filled_ = true;  // later fills rewrite the rows
}

void CHolzlisteDlg::OnColumnClick(int column) {
  if (column == sortColumn_) return;
  sortColumn_ = column;
  if (SortKey(column)) Fill(SortKey(column));
}

void CHolzlisteDlg::OnSave() {
  std::string path;
  if (g_save) {
    path = g_save(this);
  } else {
    QFileDialog d(this, "Uložit výpis řeziva", "Výpis řeziva.txt", "Textový soubor (*.txt)");
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("txt");
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The roof library writes the list under a file-system path (UTF-8, as
    // typed): a name in the ANSI code page would arrive on disk in its bytes.
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
      path = d.selectedFiles().front().toStdString();
  }
  if (path.empty()) return;
  if (path.size() > 255) path.resize(255);
  if (auto write = Roof<int32_t (*)(const char*, Holzliste*)>("DachOcxHolzlisteInDatei")) write(path.c_str(), timber_);
}

// ---- New eaves height ------------------------------------------------------------------------

CNeueTraufhoeheDlg::CNeueTraufhoeheDlg(QWidget* parent, int32_t onlyThis, int32_t thisFace, int32_t equalHeight,
                                       int32_t wholeRoof)
    : CDesignDialog(kTemplate, parent), enable_{onlyThis, thisFace, equalHeight, wholeRoof} {
  setWindowTitle("Nová výška okapu");
  auto* box = new QVBoxLayout(this);
  auto* text = new QLabel("Měníte výšku okapu. Jak se mají zachovat ostatní okapy?", this);
  text->setWordWrap(true);
  box->addWidget(text);
  struct Radio {
    int id;
    const char* caption;
    int32_t code;
  } radios[4] = {{kOnlyThis, "posunout jen tento okap", 1},
                 {kThisFace, "posunout okapy této střešní plochy", 4},
                 {kEqualHeight, "posunout okapy stejné výšky", 2},
                 {kWholeRoof, "posunout celou střechu", 3}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(radios[i].caption), this);
    AddControl(radios[i].id, b);
    box->addWidget(b);
    b->setEnabled(enable_[i] != 0);
    const int32_t c = radios[i].code;
    connect(b, &QRadioButton::clicked, this, [this, c] { code = c; });
    if (enable_[i] && code == 0) code = c, b->setChecked(true);
  }
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Storno", this);
  AddControl(1, ok), AddControl(2, cancel);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
}

void CNeueTraufhoeheDlg::done(int r) {
  if (r != QDialog::Accepted) code = 0;
  CDesignDialog::done(r);
}
