// The catalogue browsers put in place for the program: the factory the
// building commands open a browser through, the design libraries loaded
// when the symbol work first needs them, and the boxes of the 3D symbol
// procedure (see btlbrowser.h).
#include "app/ui/btlbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <unordered_map>

#include "shell/eventgate.h"
#include "shell/elembind.h"
#include "shell/gdtcall.h"
#include "commands/building/catalogue/symbol3d.h"
#include <QFileDialog>
#include "commands/building/catalogue/btldownload.h"
#include "commands/building/catalogue/btlsymbol.h"
#include "commands/building/catalogue/btledit.h"
#include "commands/building/catalogue/btlsettings.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "design/dialogs/include/designdlg.h"
#include "design/fitout/include/fitout.h"
#include "design/small/preview/preview.h"
#include "kernel/base/palette.h"
#include "app/ui/btlbrowserkit.h"

using namespace catalogue;
using namespace btlbrowse;

// ---- Factory -------------------------------------------------------------------------------------

namespace {

class TBrowserAdapter : public IBtlBrowser {
 public:
  TBrowserAdapter(int kind, QWidget* owner) : form_(new TCommonBtlBrowser(kind, owner)) {}
  ~TBrowserAdapter() override { delete form_; }
  void SetElement(const std::string& id) override { form_->SetElement(id); }
  int Execute() override { return form_->Execute(); }
  std::string Element() const override { return form_->Element; }
  const TCommonBtlItem* Item() const override { return form_->Item; }
  float Thickness() const override { return form_->Thickness; }
  bool FixedThickness() const override { return form_->FixedThickness; }

 private:
  TCommonBtlBrowser* form_;
};

// The window and door library and the dialog library, loaded when the
// symbol work first needs them (the windows library first: the dialogs
// reach it as a library already loaded) and kept for the session.
struct TDesignLibraries {
  TFitout fitout;
  TDesigndlg dialogs;
  bool tried = false, ok = false;
  bool Load() {
    if (!tried) {
      tried = true;
      ok = fitout.LoadDll() && dialogs.LoadDll();
    }
    return ok;
  }
  template <class F>
  F Fit(const char* name) {
    return Load() ? reinterpret_cast<F>(fitout.GetDllProc(name, false)) : nullptr;
  }
  template <class F>
  F Dlg(int index) {
    return Load() ? reinterpret_cast<F>(dialogs.entry[index]) : nullptr;
  }
};
TDesignLibraries& DesignLibraries() {
  static TDesignLibraries l;
  return l;
}

// The owner the browsers were installed with (the main window).
QPointer<QWidget>& BrowserOwner() {
  static QPointer<QWidget> owner;
  return owner;
}

// The parent of the element sheets: the active window, or the browsers'
// owner when none is active. The browser hides itself while an element is
// edited, so then no window of the program may be active, and the sheets
// refuse to open without a parent.
QWidget* SheetParent() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  return BrowserOwner().data();
}

// The host's table of the window dialogs: the library draws its own
// preview; the program fills no texture boxes.
void* HostTable() {
  static void* table[9] = {};
  return table;
}

// The program's palette as the element sheets take it.
std::vector<PaletteEntry> SheetPalette() {
  std::vector<PaletteEntry> p(256);
  for (int i = 0; i < 256; ++i) {
    uint8_t r = 0, g = 0, b = 0;
    PaletteGetRGB(i, r, g, b);
    std::snprintf(p[size_t(i)].name, sizeof p[size_t(i)].name, "Barva %d", i);
    p[size_t(i)].red = r, p[size_t(i)].green = g, p[size_t(i)].blue = b;
  }
  return p;
}

// The host's object table the windows library keeps: no object files,
// instances or window objects of the host's own (0 hands the work back to
// the library), freeing answered with -1.
FENSTER_OBJEKTFUNKTIONEN* HostObjectTable() {
  static FENSTER_OBJEKTFUNKTIONEN table = [] {
    FENSTER_OBJEKTFUNKTIONEN t{};
    t.LoadObjectFile = [](const char*, void*, void*) -> int32_t { return 0; };
    t.MakeInstances = [](lmobjtyp*, LmObjInfo*, char**, int32_t, lmiobjtyp**) -> int32_t { return 0; };
    t.FreeObject = [](lmiobjtyp**) -> int32_t { return -1; };
    t.BuildWindowObject = [](FENSTER*, lmobjtyp**, LmObjInfo*) -> int32_t { return 0; };
    t.DeleteObject = [](lmobjtyp**) -> int32_t { return 0; };
    return t;
  }();
  return &table;
}

void InstallDesignLibraryCalls(TDesignCalls& design) {
  design.HoleInfos = [](const std::string& catalogueFolder) {
    using Infos = int32_t (*)(FENSTER_OBJEKTFUNKTIONEN*, const char*, int32_t*, int32_t*, char***);
    auto f = DesignLibraries().Fit<Infos>("FensterHoleInfos");
    int32_t total = 0, types = 0;
    char** names = nullptr;  // the library's own list, kept by it
    return f && f(HostObjectTable(), catalogueFolder.c_str(), &total, &types, &names) ? int(total) : 0;
  };
  design.SetzeMassEinheit = [](int unit) {
    auto f = DesignLibraries().Dlg<int32_t (*)(int32_t)>(0);
    return f ? int(f(unit)) : 0;
  };
  design.Erzeuge = [](int kind, void*& handle, float a, float b) {
    auto f = DesignLibraries().Fit<int32_t (*)(int32_t, FENSTER**, float, float, FENSTER_ERGEBNIS*)>("FensterErzeuge");
    if (!f) return 0;
    FENSTER* w = static_cast<FENSTER*>(handle);
    auto* result = static_cast<FENSTER_ERGEBNIS*>(std::calloc(1, sizeof(FENSTER_ERGEBNIS)));
    const int ok = result && f(kind, &w, a, b, result) ? 1 : 0;
    if (!ok) std::free(result);
    handle = w;
    return ok;
  };
  design.KonstHoleWerte = [](void* handle, double& width, double& height, double& offset) {
    auto f = DesignLibraries().Fit<int32_t (*)(const FENSTER*, float*, float*, float*, int32_t*, float*, int32_t*,
                                               float*)>("FensterKonstHoleWerte");
    float w = 0, h = 0, s = 0, al = 0, ar = 0;
    int32_t ml = 0, mr = 0;
    if (!f || !f(static_cast<FENSTER*>(handle), &w, &h, &s, &ml, &al, &mr, &ar)) return false;
    width = w, height = h, offset = s;
    return true;
  };
  design.GetPolyElemente = [](void* handle, TPolyElements& out) {
    auto f = DesignLibraries().Fit<int32_t (*)(const FENSTER*, FENSTER_POLYELEMENTE*)>("FensterGetPolyElemente");
    FENSTER_POLYELEMENTE e{};
    if (!f || !f(static_cast<FENSTER*>(handle), &e)) return false;
    out.count = e.lAnzahlElemente;
    out.elements = static_cast<TPolyElemRec*>(e.pElemente);
    out.vertices = static_cast<TPolyVertexRec*>(e.pKoordinaten);
    out.vertexCount = e.lAnzahlKoordinaten;
    return true;
  };
  design.FreePolyElemente = [](TPolyElements& elements) {
    auto f = DesignLibraries().Fit<int32_t (*)(FENSTER_POLYELEMENTE*)>("FreePolyElemente");
    FENSTER_POLYELEMENTE e{elements.vertexCount, elements.count, elements.vertices, elements.elements};
    if (f) f(&e);
    elements = {};
  };
  design.ElementDialog = [](int kind, void*& handle, const uint8_t* settings) {
    // Entry 5 the window sheet, 6 the door sheet.
    using Sheet = int32_t (*)(void*, void*, void*, ElementSettings*, const PaletteEntry*);
    auto f = DesignLibraries().Dlg<Sheet>(kind == 2 ? 6 : 5);
    if (!f) return 0;
    const std::vector<PaletteEntry> palette = SheetPalette();
    return int(f(SheetParent(), &handle, HostTable(),
                 reinterpret_cast<ElementSettings*>(const_cast<uint8_t*>(settings)), palette.data()));
  };
  design.ViewerDialog = [](const uint8_t* settings) {
    auto f = DesignLibraries().Dlg<int32_t (*)(void*, void*, ElementSettings*)>(7);
    return f ? int(f(SheetParent(), HostTable(),
                     reinterpret_cast<ElementSettings*>(const_cast<uint8_t*>(settings))))
             : 0;
  };
}

}  // namespace

void BtlBrowsersInstall(QWidget* owner) {
  TDesignCalls& design = DesignCalls();
  BrowserOwner() = owner;
  if (!owner) {
    SetBtlBrowserFactory(nullptr);
    design.Inform = nullptr;
    design.AskCancel = nullptr;
    design.ChooseSymbolFile = nullptr;
    return;
  }
  // The boxes of the 3D symbol procedure; the design libraries themselves
  // are bound where they exist.
  design.Inform = [](const std::string& text) {
    QMessageBox::information(QApplication::activeWindow(), QString(), Q(text));
  };
  design.AskCancel = [](const std::string& text) {
    return QMessageBox::question(QApplication::activeWindow(), "Storno", Q(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  };
  design.ChooseSymbolFile = [] {
    ShortStr<255> folder;
    GetPath(22, folder);
    const QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), "Převzít symbol",
                                                   Q(folder.str()), "Symboly (*.SM6 *.PAR)");
    return A(f);
  };
  if (!design.Editor2D) design.Editor2D = [](int16_t kind) { return ElemEdit2DRun(kind); };
  if (!design.ElementDialog) InstallDesignLibraryCalls(design);
  QPointer<QWidget> o(owner);
  SetBtlBrowserFactory([o](int kind) -> std::unique_ptr<IBtlBrowser> {
    return std::make_unique<TBrowserAdapter>(kind, o.data());
  });
}
