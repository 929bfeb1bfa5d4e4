// The drawing program as the host of the roof editor and dormer dialogs:
// the plain host tables the dialog library calls while they run. The preview
// area shows the roof being edited as its plan (the library's plan symbol
// of a computed copy) as the plan view shows it, with the selected side
// marked in red; the texture lists choose the roof's textures, and a browse
// button adds a picture file to its list. A dormer button over the preview
// places dormers from within the editor: a kind, then a click into the plan.
#include "app/ui/roofeditorhost.h"

#include "app/ui/roofpreviewplan.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QPointer>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/statustexts.h"
#include "commands/building/elements/sizeinfo.h"
#include "commands/building/roofs/roofdesign.h"
#include "design/dialogs/include/dachcb.h"
#include "design/dialogs/include/gaubecb.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

using TEditEntry = int32_t (*)(void*, DACH_Struktur**, const tDachDialogCallBacks*, int32_t, void*);
using TSetTexture = int32_t (*)(const char**, int32_t);

struct THost {
  QPointer<QWidget> preview;
  QPointer<QLabel> picture;
  QPointer<QComboBox> combos[4];
  std::vector<float> lines;  // the plan symbol of the last roof handed over (metres)
  std::vector<float> side;   // its selected side (metres, x1 y1 x2 y2), empty when none
  bool computed = true;      // the last roof handed over could be computed
  int result = -1;           // 1 OK, 0 cancelled, -1 still open
  std::string textures[4];   // ANSI names chosen in the lists
  TSetTexture setTexture = nullptr;
  // The roof editor's dormers: the roof it works on, the kind chosen on
  // its dormer button (-1: none to place), the plan lines of the dormers
  // placed so far and where the preview drew.
  DACH_Struktur* editorRoof = nullptr;
  bool inRoofEditor = false;
  int dormerKind = -1;
  std::vector<float> dormerLines;
  TRoofPreviewMap map;  // where the preview drew the plan
} g_host;

void DrawPreview() {
  if (!g_host.picture) return;
  const QSize size = g_host.picture->size();
  if (size.width() < 8 || size.height() < 8) return;
  TRoofPreviewPicture picture;
  if (g_host.computed) picture.lines = g_host.lines;
  picture.message = QString::fromUtf8(g_host.computed ? "Bez půdorysu" : "Střechu nelze vypočítat");
  picture.marked = g_host.side;
  if (g_host.inRoofEditor) {
    picture.dormers = g_host.dormerLines;
    if (g_host.dormerKind >= 0)
      picture.hint = QString::fromUtf8("Klikněte na plochu střechy, kam vikýř patří (pravým tlačítkem zpět)");
  }
  g_host.picture->setPixmap(QPixmap::fromImage(DrawRoofPreview(picture, size, g_host.map)));
}

// The plan point (metres) under a pixel of the preview; false when the
// preview shows no plan.
bool PreviewToPlan(const QPointF& at, double& x, double& y) { return g_host.map.Plan(at, x, y); }

int RunDormerEditor(GAUBE** dormer, DACH_Struktur* roof);

QString MessageText(int16_t n) { return QString::fromStdString(plat::OemToUtf8(MsgTextTrimmed(n))); }

// A dormer of the chosen kind at the plan point of the roof being edited:
// made on a computed copy of it, its dialog opened over the editor, and on
// OK kept (its stored form) for the roof design command, which cuts it into
// the roof the editor gives back.
void PlaceEditorDormer(double x, double y) {
  const TRoofLib* lib = RoofLib();
  const int kind = g_host.dormerKind;
  g_host.dormerKind = -1;
  QWidget* parent = g_host.preview ? g_host.preview->window() : nullptr;
  const QString caption = QString::fromUtf8("Vikýř");
  if (!lib || !g_host.editorRoof || kind < 0) return DrawPreview();
  DACH_Struktur* copy = RoofOwnCopy(*lib, g_host.editorRoof);
  if (!copy) return DrawPreview();
  int16_t why = 9473;
  GAUBE* dormer = nullptr;
  if (lib->BerechneDasDachNeu(copy, 0) == 1) dormer = RoofNewDormer(*lib, copy, int16_t(kind), x, y, why);
  if (!dormer) {
    lib->Dach32FreeHandle(&copy);
    DrawPreview();
    QMessageBox::warning(parent, caption, MessageText(why));
    return;
  }
  // The dormer dialog uses the host's preview and lists as its own: the
  // editor's are kept aside meanwhile.
  THost kept = g_host;
  g_host.inRoofEditor = false;
  const int r = RunDormerEditor(&dormer, copy);
  g_host.preview = kept.preview, g_host.picture = kept.picture, g_host.lines = kept.lines;
  for (int i = 0; i < 4; ++i) g_host.combos[i] = kept.combos[i];
  g_host.side = kept.side, g_host.computed = kept.computed, g_host.result = kept.result;
  g_host.inRoofEditor = true;
  if (r == 1 && dormer) {
    char title[512] = {}, text[512] = {};
    std::vector<uint8_t> form(942);
    uint32_t size = uint32_t(form.size());
    std::vector<float> lines;
    const bool made = !lib->bGaubenFehler(dormer, 0, title, text) &&
                      lib->GaubenFromHandle(dormer, form.data(), &size) == 1;
    if (made) {
      DachErsatz2D symbol{};
      static const int32_t kOutline = 1;
      symbol.lUmriss = 1;
      symbol.pUmrissAttribut = &kOutline;
      if (lib->GaubeErsatz2D_Erzeugen(dormer, copy, &symbol) == 1 && symbol.pLinien)
        lines.assign(symbol.pLinien, symbol.pLinien + 4 * std::max(symbol.lAnzahlLinien, 0));
      lib->DachErsatz2D_HeapFree(&symbol);
    }
    // One that the library cannot cut into its face is told at once and
    // not kept; the test runs on the copy, the editor's roof stays as it is.
    if (!made || RoofCutDormerIn(*lib, copy, dormer) != 0) {
      QMessageBox::warning(parent, caption, MessageText(9493));
    } else {
      form.resize(size);
      RoofEditorAddDormer(form);
      g_host.dormerLines.insert(g_host.dormerLines.end(), lines.begin(), lines.end());
    }
  }
  if (dormer) lib->GaubenFreeHandle(dormer);
  lib->Dach32FreeHandle(&copy);
  DrawPreview();
}

// Clicks into the roof editor's preview place the dormer chosen on the
// dormer button.
class TPreviewClicks : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && g_host.inRoofEditor && g_host.dormerKind >= 0 &&
        watched == g_host.picture) {
      // Any other button than the left one gives the placing up.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        g_host.dormerKind = -1;
        g_host.picture->unsetCursor();
        DrawPreview();
        return true;
      }
      g_host.picture->unsetCursor();
      double x = 0, y = 0;
      if (PreviewToPlan(static_cast<QMouseEvent*>(event)->position(), x, y)) PlaceEditorDormer(x, y);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The roof editor's dormer button over its preview: the eight kinds (the
// texts of the command's kind keys), then a click into the preview. The
// dialog library's roof editor has no dormer button and its host table no
// dormer entry; the host adds the button to the preview area it owns, so
// that dormers are placed from within the editor without changing the
// dialog or its table.
void AddDormerButton(QWidget* preview) {
  auto* button = new QPushButton(QString::fromUtf8("Vikýř…"), preview);
  button->setObjectName("roofDormerButton");
  button->setAccessibleName(QString::fromUtf8("Vikýř"));
  auto* menu = new QMenu(button);
  for (int k = 0; k < 8; ++k) {
    const std::string text = MsgTextTrimmed(int16_t(9484 + k));
    const QString name = QString::fromStdString(plat::OemToUtf8(text.size() > 9 ? text.substr(9) : text)).trimmed();
    QAction* a = menu->addAction(name);
    QObject::connect(a, &QAction::triggered, button, [k] {
      g_host.dormerKind = k;
      if (g_host.picture) g_host.picture->setCursor(Qt::CrossCursor);
      DrawPreview();
    });
  }
  button->setMenu(menu);
  button->adjustSize();
  button->move(4, 4);
  button->raise();
  button->show();
}

int32_t HostInitDialog(HWND preview, RECT* client, int32_t count, HWND* combos) {
  g_host.preview = static_cast<QWidget*>(preview);
  g_host.result = -1;
  for (auto& c : g_host.combos) c = nullptr;
  for (int32_t i = 0; combos && i < count && i < 4; ++i) g_host.combos[i] = static_cast<QComboBox*>(static_cast<QWidget*>(combos[i]));
  if (g_host.preview) {
    auto* label = new QLabel(g_host.preview);
    label->setObjectName("roofPreviewPlan");
    const QRect r = client ? QRect(client->left, client->top, client->right - client->left, client->bottom - client->top)
                           : g_host.preview->rect();
    label->setGeometry(r.adjusted(2, 2, -2, -2));
    label->show();
    g_host.picture = label;
    if (g_host.inRoofEditor) {
      label->installEventFilter(new TPreviewClicks(label));
      AddDormerButton(g_host.preview);
    }
  }
  DrawPreview();
  return 1;
}

int32_t HostExitDialog(int ok) {
  g_host.result = ok ? 1 : 0;
  g_host.preview = nullptr;
  g_host.picture = nullptr;
  for (auto& c : g_host.combos) c = nullptr;
  return 1;
}

// The roof the editor works on: its plan from a computed copy (the
// editor's own record stays as the editor left it).
int32_t HostSetHandle(DACH_Struktur* roof) {
  const TRoofLib* lib = RoofLib();
  g_host.editorRoof = roof;
  g_host.lines.clear();
  g_host.side = RoofPreviewSelectedSide(roof);
  g_host.computed = false;
  if (lib && roof) {
    DACH_Struktur* copy = nullptr;
    if (lib->Dach32CopyHandle(roof, &copy) == 1 && copy) {
      g_host.computed = lib->BerechneDasDachNeu(copy, 0) == 1;
      if (g_host.computed) RoofCollectSymbol(*lib, copy, g_host.lines);
      lib->Dach32FreeHandle(&copy);
    }
  }
  DrawPreview();
  return 1;  // the editor goes on
}

void ApplyTextures() {
  if (!g_host.setTexture) return;
  const char* names[4];
  for (int i = 0; i < 4; ++i) names[i] = g_host.textures[i].c_str();
  g_host.setTexture(names, 4);
}

int32_t HostSelChange(int32_t combo, int32_t item) {
  if (combo < 0 || combo > 3) return 0;
  QComboBox* c = g_host.combos[combo];
  if (!c || item < 0 || item >= c->count()) return 0;
  g_host.textures[combo] = plat::Utf8ToAnsi(c->itemText(int(item)).toStdString());
  ApplyTextures();
  return 1;
}

int32_t HostQueryTexture(int32_t combo) {
  if (combo < 0 || combo > 3) return 0;
  QComboBox* c = g_host.combos[combo];
  const QString file = QFileDialog::getOpenFileName(
      g_host.preview ? g_host.preview->window() : nullptr, QString::fromUtf8("Textura střechy"),
      QString::fromStdString(plat::ProgramFolder()), QString::fromUtf8("Obrázky (*.png *.jpg *.jpeg *.bmp *.tga)"));
  if (file.isEmpty()) return 0;
  const QString name = QFileInfo(file).completeBaseName();
  if (c) {
    int at = c->findText(name);
    if (at < 0) c->addItem(name), at = c->count() - 1;
    c->setCurrentIndex(at);  // the list's change hands the choice on
  }
  g_host.textures[combo] = plat::Utf8ToAnsi(name.toStdString());
  ApplyTextures();
  return 1;
}

// The roof editors hand no single values over this way: nothing is taken.
int32_t HostSetData(void*, uint32_t, uint32_t, const DlgTransferVariant*) { return 0; }
int32_t HostGetData(void*, uint32_t, uint32_t, DlgTransferVariant*) { return 0; }

// The dialog's turn towards the selected side: the preview keeps the plan
// as the plan view shows it (turning it by the side's direction put a house
// whose selected side runs up the plan on its side) and marks the selected
// side instead; the side comes with the roof handed over before this call.
// The call's text gives only the angle and says nothing of what the host
// does with it, so this is our reading: the dialog's "Animované otáčení"
// switch changes nothing that can be seen.
int32_t HostRotate(float, int) {
  DrawPreview();
  return 1;
}

// A roof that cannot be computed is closed only when the user says so.
int32_t HostCanClose() {
  if (g_host.computed) return 1;
  const auto answer = QMessageBox::question(
      g_host.preview ? g_host.preview->window() : nullptr, QString::fromUtf8("Návrh střechy"),
      QString::fromUtf8("Střechu v této podobě nelze vypočítat. Přesto editor zavřít?"));
  return answer == QMessageBox::Yes ? 1 : 0;
}

const tDachDialogCallBacks kTable = {HostInitDialog, HostExitDialog, HostSetHandle, HostSelChange, HostQueryTexture,
                                     HostSetData,    HostGetData,    HostRotate,    HostCanClose};

// The dialogs show lengths in the drawing's unit, a new roof and a reopened
// one alike: the dialog library keeps the unit it was last given (its
// centimetres until then, or what another dialog's host set), so it is set
// before every run.
void DialogsInDrawingUnit(plat::LibHandle dialogs) {
  using TSetUnit = int32_t (*)(int32_t);
  const auto setUnit = dialogs ? plat::GetProc<TSetUnit>(dialogs, "DialogSetzeMassEinheit") : nullptr;
  if (setUnit) setUnit(DesignUnitOfDrawing());
}

int RunRoofEditor(DACH_Struktur** roof) {
  static TEditEntry edit = nullptr;
  if (!edit) {
    plat::LibHandle dialogs = plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so");
    if (dialogs) edit = plat::GetProc<TEditEntry>(dialogs, "DachEditDialog");
    plat::LibHandle roofs = plat::LoadLibrary(plat::ProgramFolder() + "libroofgenx.so");
    if (roofs) g_host.setTexture = plat::GetProc<TSetTexture>(roofs, "Dach32SetTexture");
  }
  if (!edit) return -1;
  DialogsInDrawingUnit(plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so"));
  g_host.side.clear();
  g_host.computed = true;
  g_host.inRoofEditor = true;
  g_host.dormerKind = -1;
  g_host.dormerLines.clear();
  HostSetHandle(*roof);
  const int r = edit(QApplication::activeWindow(), roof, &kTable, 0, nullptr) == 1 ? 1 : 0;
  g_host.inRoofEditor = false;
  g_host.editorRoof = nullptr;
  g_host.dormerKind = -1;
  g_host.dormerLines.clear();
  return r;
}

// ---- The dormer dialogs ---------------------------------------------------------------
using TDormerEntry = int32_t (*)(void*, GAUBE**, const tGaubenDialogCallBacks*, int32_t, int32_t, void*);

DACH_Struktur* g_dormerRoof = nullptr;  // the roof of the dormer being edited
bool g_dormerFits = true;

// The dormer dialogs work on dormers of the roof library they are built
// with (libroofgen.so), which takes no other library's dormer handle: the
// dormer goes over to it and back in its stored form (942 bytes, the same
// in both).
struct TDialogDormers {
  int32_t (*from)(GAUBE*, void*, uint32_t*) = nullptr;
  int32_t (*make)(GAUBE**, const void*, uint32_t, DACH_Struktur*) = nullptr;
  int32_t (*release)(GAUBE*) = nullptr;
};

TDialogDormers g_theirs;

// The dormer's plan lines (those of the library's dormer symbol) as the preview.
int32_t DormerPreview(GAUBE* dormer) {
  const TRoofLib* lib = RoofLib();
  g_host.lines.clear();
  g_dormerFits = false;
  if (lib && dormer) {
    char title[512] = {}, text[512] = {};
    g_dormerFits = lib->bGaubenFehler(dormer, 0, title, text) == 0;
    g_host.computed = g_dormerFits;
    DachErsatz2D symbol{};
    static const int32_t kOutline = 1;
    symbol.lUmriss = 1;
    symbol.pUmrissAttribut = &kOutline;
    if (g_dormerFits && lib->GaubeErsatz2D_Erzeugen(dormer, g_dormerRoof, &symbol) == 1 && symbol.pLinien)
      g_host.lines.assign(symbol.pLinien, symbol.pLinien + 4 * std::max(symbol.lAnzahlLinien, 0));
    lib->DachErsatz2D_HeapFree(&symbol);
  }
  DrawPreview();
  return 1;
}

// The textures chosen in the lists so far, as the dialog's texture names.
int32_t DormerGetTextures(char*** names, int32_t* count) {
  static std::vector<std::string> kept;
  static std::vector<char*> list;
  kept.clear();
  for (const std::string& t : g_host.textures)
    if (!t.empty()) kept.push_back(t);
  list.clear();
  for (std::string& t : kept) list.push_back(t.data());
  list.push_back(nullptr);
  if (names) *names = list.data();
  if (count) *count = int32_t(kept.size());
  return 1;
}

int32_t DormerCanClose() {
  if (g_dormerFits) return 1;
  const auto answer = QMessageBox::question(
      g_host.preview ? g_host.preview->window() : nullptr, QString::fromUtf8("Vikýř"),
      QString::fromUtf8("Vikýř se v této podobě na plochu střechy nevejde. Přesto dialog zavřít?"));
  return answer == QMessageBox::Yes ? 1 : 0;
}

// The dialog's dormer, of the dialogs' roof library, previewed as ours.
int32_t DormerSetHandle(GAUBE* theirs) {
  const TRoofLib* lib = RoofLib();
  std::vector<uint8_t> form(942);
  uint32_t size = uint32_t(form.size());
  GAUBE* ours = nullptr;
  if (!lib || !theirs || !g_theirs.from || g_theirs.from(theirs, form.data(), &size) != 1 ||
      lib->GaubenMakeHandle(&ours, form.data(), size, g_dormerRoof) != 1 || !ours) {
    g_host.lines.clear();
    g_dormerFits = g_host.computed = false;
    DrawPreview();
    return 1;
  }
  DormerPreview(ours);
  lib->GaubenFreeHandle(ours);
  return 1;
}

const tGaubenDialogCallBacks kDormerTable = {HostInitDialog, HostExitDialog, DormerSetHandle,   HostSelChange,
                                             HostQueryTexture, HostSetData,   HostGetData,      DormerGetTextures,
                                             DormerCanClose};

int RunDormerEditor(GAUBE** dormer, DACH_Struktur* roof) {
  static TDormerEntry edit = nullptr;
  TDialogDormers& theirs = g_theirs;
  if (!edit) {
    plat::LibHandle dialogs = plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so");
    plat::LibHandle older = plat::LoadLibrary(plat::ProgramFolder() + "libroofgen.so");
    if (older) {
      theirs.from = plat::GetProc<decltype(theirs.from)>(older, "GaubenFromHandle");
      theirs.make = plat::GetProc<decltype(theirs.make)>(older, "GaubenMakeHandle");
      theirs.release = plat::GetProc<decltype(theirs.release)>(older, "GaubenFreeHandle");
    }
    if (dialogs && theirs.from && theirs.make && theirs.release)
      edit = plat::GetProc<TDormerEntry>(dialogs, "GaubenPromptDialog");
  }
  const TRoofLib* lib = RoofLib();
  if (!edit || !lib || !dormer || !*dormer) return -1;
  std::vector<uint8_t> form(942);
  uint32_t size = uint32_t(form.size());
  GAUBE* copy = nullptr;
  if (lib->GaubenFromHandle(*dormer, form.data(), &size) != 1 || theirs.make(&copy, form.data(), size, nullptr) != 1 ||
      !copy)
    return -1;
  DialogsInDrawingUnit(plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so"));
  g_dormerRoof = roof;
  g_host.side.clear();  // a dormer's plan marks no side
  DormerPreview(*dormer);
  int r = edit(QApplication::activeWindow(), &copy, &kDormerTable, 0, 0, nullptr) == 1 ? 1 : 0;
  g_dormerRoof = nullptr;
  if (r == 1) {
    size = uint32_t(form.size());
    GAUBE* edited = nullptr;
    if (theirs.from(copy, form.data(), &size) == 1 && lib->GaubenMakeHandle(&edited, form.data(), size, roof) == 1 &&
        edited) {
      lib->GaubenFreeHandle(*dormer);
      *dormer = edited;
    } else {
      r = 0;
    }
  }
  if (copy) theirs.release(copy);
  return r;
}

}  // namespace

void InstallRoofEditorHost() {
  SetRoofEditorRun(&RunRoofEditor);
  SetDormerEditorRun(&RunDormerEditor);
  // The roof library's long computations show the dialog library's cancel
  // window from the first one on (the library looks for it only once).
  plat::LibHandle dialogs = plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so");
  plat::LibHandle roofs = plat::LoadLibrary(plat::ProgramFolder() + "libroofgenx.so");
  auto setCancel = roofs ? plat::GetProc<int32_t (*)(void**)>(roofs, "Dach32SetzeAbbruchCallBacks") : nullptr;
  static void* cancel[3] = {};
  if (dialogs && setCancel) {
    cancel[0] = plat::GetProcAddress(dialogs, "ZeigeAbbruchDialog");
    cancel[1] = plat::GetProcAddress(dialogs, "BeendeAbbruchDialog");
    cancel[2] = plat::GetProcAddress(dialogs, "AbbruchDialogWurdeAbgebrochen");
    if (cancel[0] && cancel[1] && cancel[2]) setCancel(cancel);
  }
}
