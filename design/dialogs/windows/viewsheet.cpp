// The element view (286): name, note and opening size of an element whose
// 3D object the host supplies.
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

// ---- the element view -------------------------------------------------------------------

class CElementAnsichtDlg;
// Uses the owner's own fields and extents, never K(), because this sheet is built without a
// window.
class CQX_PP_ALLG3 : public CElementPage {
 public:
  explicit CQX_PP_ALLG3(CElementSheetDlg* o);
  void LoadFromElement() override;
  void StoreToElement() override;
};

// Width, height and thickness are plain values here, with no construction record to derive them
// from.
class CElementAnsichtDlg : public CElementSheetDlg {
 public:
  CElementAnsichtDlg(QWidget* parent, CFensterCB* cb, ElementSettings* s)
      : CElementSheetDlg(286, parent, nullptr, cb, s, nullptr, false) {
    helpContext = 4;
    version = 0;
  }
  // The list ends at its first null entry. Both the list's object and the host's 3D object are
  // released here, so the sheet owns what the host handed over in Open.
  ~CElementAnsichtDlg() override {
    for (int i = 0; i < 4 && list[i]; ++i) lmDelIObj(&list[i], nullptr);
    for (auto*& e : list) e = nullptr;
    if (object) lmDelObj(reinterpret_cast<lmobjtyp**>(&object));
  }
  int32_t GetType() override { return 0; }
  void ReadDescription(plat::IniFile& ini) override {
    // The version is cut to 16 bits on reading and on writing, so 65537 becomes 1.
    version = int16_t(ini.ReadInteger("Basics", "Version", 0));
    typeName = FromAnsi(ini.ReadString("Basics", "Typename", ""));
    name = FromAnsi(ini.ReadString("Basics", "Name", ""));
    note = NoteFromFile(ini.ReadString("Basics", "Text", ""));
    // Measures are read back here, unlike in the construction sheet. The default passes through
    // ParFloat so that a missing key is parsed from the same text form as a stored one.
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
      // The host fills the object, the first list entry and the three extents. This has to happen
      // before ControlsFromFields, as the page shows the extents.
      settings->object(&object, reinterpret_cast<void**>(&list[0]), &extents[0], &extents[1], &extents[2]);
      // Extents that are negative or beyond 1e15 are taken as no size and shown as 0.00.
      for (double& e : extents)
        if (e < 0 || e > 1e15) e = 0;
      // Only the first entry is kept; the nulls after it end the list for the preview and the
      // destructor.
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
  // Without the blocker, filling in the note would run the handler from NoteEdit and mark the page
  // as changed.
  const QSignalBlocker b(n);
  n->setPlainText(owner->GetNote());
}
// A negative size becomes 0 in the control as well as in the element, so the two agree. Zero
// itself is accepted.
void CQX_PP_ALLG3::StoreToElement() {
  double w = GetLen(1829), h = GetLen(1874);
  if (w < 0) w = 0, SetLen(1829, 0);
  if (h < 0) h = 0, SetLen(1874, 0);
  owner->width = w, owner->height = h;
  owner->SetNote(static_cast<QPlainTextEdit*>(Control(1836))->toPlainText());
}


}  // namespace
}  // namespace sheets

using namespace sheets;

// The parent and the callback table are required, while settings may be null. The callback object
// is declared before the dialog and so outlives it.
int32_t RunViewerSheet(QWidget* parent, tFensterDialogCallBacks* table, ElementSettings* settings) {
  if (!parent || !table) return 0;
  CFensterPreviewCB cb(table);
  try {
    CElementAnsichtDlg d(parent, &cb, settings);
    d.Open();
    DialogOpened(&d);
    // The dialog has ended before SheetResult reads its flags. Passing true allows result 4, which
    // the construction sheets don't return.
    return SheetResult(d, d.exec(), true);
  } catch (const std::exception&) {
    return 0;
  }
}
