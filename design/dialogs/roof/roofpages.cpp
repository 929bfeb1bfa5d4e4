// What both roof editors share: building controls by id, the pictures,
// the messages, and the pages of details, timber construction, timber
// sizes and general values with their exchange.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <QTabBar>

#include <stdexcept>
#include <string>

#include "design/small/preview/preview.h"

#include "design/dialogs/roof/roofdialogs.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/dynlib.h"
#include "roofgen.h"

using roofdlg::PageValues;

namespace {
// Stands in for the message box in AskOkCancel while it is set. It is one pointer for the whole
// program, so it acts on both editors at once.
RoofAskProc g_ask = nullptr;
}

// Passing null brings the message box back.
void SetRoofAskProc(RoofAskProc proc) { g_ask = proc; }

void DialogRoofUi::Message(int32_t id) { DesignMessage(owner_, DesignText(id)); }

// True means OK. Closing the box without a choice counts as Cancel, because the box has a Cancel
// button.
bool DialogRoofUi::AskOkCancel(int32_t id) {
  if (g_ask) return g_ask(owner_, DesignText(id));
  return QMessageBox::warning(owner_, QString(), DesignText(id), QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

// The pictures are looked up beside the module that holds this very function, found by its own
// address, so the current directory does not matter. The folder is worked out on the first call
// and then kept. A missing file gives a null pixmap, which PictureRadio tests for.
QPixmap RoofPicture(int id) {
  static const QString folder =
      QString::fromStdString(plat::ModuleFolder(reinterpret_cast<const void*>(&RoofPicture)));
  return QPixmap(folder + QString("/designdlg/picture%1.png").arg(id));
}

// With id 0 the label is not registered with the dialog, so it cannot be found by id later. That
// suits fixed captions which are neither relabelled nor hidden.
QLabel* RoofLayout::Label(int id, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, h);
  if (id) dialog->AddControl(id, l);
  return l;
}
// AddControl makes the field reachable for the exchange and the enabling further down. An edit
// that is not registered would be skipped there without a message.
QLineEdit* RoofLayout::Edit(int id, int x, int y, int w) {
  auto* e = new QLineEdit(parent);
  e->setGeometry(x, y, w, 22);
  e->setAlignment(Qt::AlignRight);
  dialog->AddControl(id, e);
  return e;
}
QCheckBox* RoofLayout::Check(int id, const QString& text, int x, int y, int w) {
  auto* c = new QCheckBox(text, parent);
  c->setGeometry(x, y, w, 22);
  dialog->AddControl(id, c);
  return c;
}
QRadioButton* RoofLayout::Radio(int id, const QString& text, int x, int y, int w, int h) {
  auto* r = new QRadioButton(text, parent);
  r->setGeometry(x, y, w, h);
  dialog->AddControl(id, r);
  return r;
}
QPushButton* RoofLayout::Button(int id, const QString& text, int x, int y, int w, int h) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(x, y, w, h);
  // Push buttons in a Qt dialog are auto-default, so Enter would press whichever of them has the
  // focus. With this off, Enter goes to the button made default explicitly, which is OK in the
  // editor frame.
  b->setAutoDefault(false);
  dialog->AddControl(id, b);
  return b;
}
QComboBox* RoofLayout::Combo(int id, int x, int y, int w) {
  auto* c = new QComboBox(parent);
  c->setGeometry(x, y, w, 24);
  dialog->AddControl(id, c);
  return c;
}
QGroupBox* RoofLayout::Group(int id, const QString& text, int x, int y, int w, int h) {
  auto* g = new QGroupBox(text, parent);
  g->setGeometry(x, y, w, h);
  // The controls a group frames are its siblings, not its children. Lowering the box keeps it from
  // covering controls made earlier, and it means that hiding or disabling the box does not touch
  // what stands inside it. Positions are therefore given relative to the page, not the box.
  g->lower();
  if (id) dialog->AddControl(id, g);
  return g;
}

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

// A labelled length row: caption, edit, unit label.
void Row(RoofLayout& l, int label, const char* text, int edit, int unit, int x, int y, int labelWidth = 150) {
  // The field begins 4 pixels after the caption and the unit 80 after it. With x 302 and a caption
  // width of 140 the field is at 446 and the unit at 522.
  l.Label(label, U(text), x, y, labelWidth);
  l.Edit(edit, x + labelWidth + 4, y);
  l.Label(unit, "cm", x + labelWidth + 80, y, 40);
}

// A picture radio button (the id's picture, its text when there is none).
void PictureRadio(RoofLayout& l, int id, int picture, const QString& text, int x, int y) {
  // Made without a text, so that a button with a picture shows the picture alone. The text goes to
  // the tooltip in both cases.
  QRadioButton* r = l.Radio(id, QString(), x, y, 64, 52);
  const QPixmap p = RoofPicture(picture);
  if (p.isNull()) {
    r->setText(text);
  } else {
    r->setIcon(p);
    r->setIconSize(QSize(40, 40));
  }
  r->setToolTip(text);
}

// One row ties an edit control to its page value. The member pointer lets a single constant table
// serve whichever PageValues object is being exchanged.
struct LengthExchange {
  int id;
  float PageValues::*v;
  double lo, hi;  // cm; lo > hi: no range
  // True takes lo and hi as numbers in the unit shown, false takes them as centimetres and
  // converts them. It has no effect on a row without a range.
  bool typed;     // the range as typed, not converted
};
// A length added here is exchanged at once, but it also needs its control in BuildRoofPages, its
// id in ConnectRoofPages if edits are to be noticed, and its place in PageValues::Scale if it is a
// length and not an angle.
constexpr LengthExchange kLengths[] = {
    {1109, &PageValues::construction, 1, 0, false},  {1110, &PageValues::covering, 1, 100, false},
    {1112, &PageValues::gutterDiameter, 0, 50, false}, {1237, &PageValues::purlinBottom, 0, 1000, false},
    {1718, &PageValues::collarTop, 0, 100000, true},  {1244, &PageValues::cutHeight, 0, 1000, false},
    {1246, &PageValues::raise, -1000, 1000, false},   {1260, &PageValues::taperLength, 1, 0, false},
    {1261, &PageValues::taperDepth, 1, 0, false},     {1262, &PageValues::eavesBoxHeight, 1, 0, false},
    {1263, &PageValues::eavesBoxSlope, 1, 0, true},   {1239, &PageValues::rafterSpacing, 1, 0, false},
    {1240, &PageValues::vergeDistance, 1, 0, false},  {1241, &PageValues::maxOverhang, 1, 0, false},
    {1432, &PageValues::rafterW, 1, 0, false},        {1247, &PageValues::rafterT, 1, 0, false},
    {1248, &PageValues::collarW, 1, 0, false},        {1249, &PageValues::collarT, 1, 0, false},
    {1250, &PageValues::hipW, 1, 0, false},           {1251, &PageValues::hipT, 1, 0, false},
    {1252, &PageValues::footW, 1, 0, false},          {1253, &PageValues::footT, 1, 0, false},
    {1254, &PageValues::ridgeW, 1, 0, false},         {1255, &PageValues::ridgeT, 1, 0, false},
    {1256, &PageValues::middleW, 1, 0, false},        {1257, &PageValues::middleT, 1, 0, false},
    {1258, &PageValues::valleyW, 1, 0, false},        {1259, &PageValues::valleyT, 1, 0, false},
};
struct SwitchExchange {
  int id;
  int32_t PageValues::*v;
};
// The table serves twice: ExchangeRoofPages moves the values and ConnectRoofPages takes the ids
// from it to attach the click handling.
constexpr SwitchExchange kSwitches[] = {
    {1093, &PageValues::gutter},      {1218, &PageValues::detailed}, {1220, &PageValues::ridgeTiles},
    {1227, &PageValues::purlinHeads}, {1231, &PageValues::rafters},  {1232, &PageValues::collars},
    {1233, &PageValues::hips},        {1234, &PageValues::feet},     {1235, &PageValues::middles},
    {1236, &PageValues::ridges},      {1242, &PageValues::transparent}, {1243, &PageValues::cut},
};

void ExchangeCheck(CDataExchange* dx, int id, int32_t& v) {
  auto* b = dx->dialog->ControlAs<QAbstractButton>(id);
  // After an earlier field has failed, the value stays as it was, so a refused page does not
  // overwrite the switches.
  if (!b || dx->failed) return;
  if (dx->save)
    v = b->isChecked() ? 1 : 0;
  else
    b->setChecked(v != 0);
}

// The buttons must have consecutive ids starting at first, since v is the offset from it. When
// none is checked, saving gives -1; when loading, a v outside 0 to count - 1 leaves the whole row
// unchecked.
void ExchangeRadio(CDataExchange* dx, int first, int count, int32_t& v) {
  if (dx->failed) return;
  if (dx->save) {
    v = -1;
    for (int i = 0; i < count; ++i)
      if (auto* b = dx->dialog->ControlAs<QAbstractButton>(first + i); b && b->isChecked()) v = i;
    return;
  }
  for (int i = 0; i < count; ++i)
    if (auto* b = dx->dialog->ControlAs<QAbstractButton>(first + i)) {
      // Qt does not let the checked button of an exclusive group be unchecked. Exclusiveness is
      // lifted for the moment of setting, otherwise a v of -1 would leave the former choice
      // standing.
      b->setAutoExclusive(false);
      b->setChecked(i == v);
      b->setAutoExclusive(true);
    }
}

// Ids without a control are passed over, so callers may name controls that just one of the two
// layouts has.
void Enable(CDesignDialog* d, int id, bool on) {
  if (QWidget* w = d->Control(id)) w->setEnabled(on);
}
}  // namespace

// The pages come in the order details, timber construction, timber sizes, general values. The
// classic layout has no purlin head pictures and has its timber texture on the last page instead
// of the second. The exchange and the connections go by which controls exist, so they need no such
// flag.
void BuildRoofPages(CDesignDialog* d, QWidget* const pages[4], bool classic) {
  // Details.
  RoofLayout l{d, pages[0]};
  l.Group(1092, U("Okap"), 8, 6, 270, 190);
  l.Check(1093, U("s okapním žlabem"), 20, 26);
  l.Check(1218, U("s detailním provedením"), 20, 50);
  // The picture numbers have a gap, so they are listed, while the button ids 1222 to 1225 must run
  // on without one for ExchangeRadio.
  const int details[4] = {152, 153, 155, 156};
  for (int i = 0; i < 4; ++i) PictureRadio(l, 1222 + i, details[i], QString("%1").arg(i + 1), 20 + 62 * i, 80);
  l.Group(1095, U("Hřebeny / nároží"), 8, 200, 270, 50)->hide();
  l.Group(1312, U("Hřeben"), 290, 6, 270, 50);
  l.Check(1220, U("s hřebenáči"), 302, 26);
  l.Group(1344, U("Zhlaví vaznic"), 290, 60, 270, 190);
  l.Check(1227, U("Zhlaví vaznic viditelná"), 302, 80);
  // Without these three buttons ExchangeRoofPages finds no control 1798 and leaves purlinVariant
  // as it was read.
  if (!classic) {
    const int heads[3] = {262, 260, 261};
    for (int i = 0; i < 3; ++i) PictureRadio(l, 1798 + i, heads[i], QString("%1").arg(i + 1), 302 + 62 * i, 104);
  }
  Row(l, 1424, "Délka zúžení:", 1260, 1340, 302, 166, 140);
  Row(l, 1425, "Hloubka zúžení:", 1261, 1341, 302, 196, 140);
  l.Group(1345, U("Římsa"), 8, 256, 552, 62);
  Row(l, 1427, "Výška čela:", 1262, 1342, 20, 280, 140);
  // Built by hand because Row would put "cm" behind the field, and this value is an angle.
  l.Label(1428, U("Sklon čela:"), 290, 280, 150);
  l.Edit(1263, 444, 280);
  l.Label(1430, U("°"), 520, 280, 30);

  // Timber construction.
  l = {d, pages[1]};
  l.Group(1113, U("Dřevěná konstrukce"), 8, 6, 270, 300);
  l.Check(1231, U("s krokvemi / námětky"), 20, 26, 250);
  l.Check(1232, U("s hambalky"), 20, 52);
  // The heights' labels are as wide as "Výška spodní hrany:" needs.
  Row(l, 1717, "Výška horní hrany:", 1718, 1719, 36, 78, 126);
  l.Check(1233, U("s nárožními / úžlabními krokvemi"), 20, 108, 250);
  l.Check(1234, U("s pozednicemi"), 20, 134);
  l.Check(1235, U("se středními vaznicemi"), 20, 160);
  Row(l, 1238, "Výška spodní hrany:", 1237, 1144, 36, 186, 126);
  l.Check(1236, U("s vrcholovými vaznicemi"), 20, 216);
  l.Group(1396, U("Krokve"), 290, 6, 270, 190);
  Row(l, 1397, "Největší rozteč krokví:", 1239, 1431, 300, 28, 150);
  // A first line of its own: as wide as the group.
  l.Label(1400, U("Vzdálenost od štítové hrany"), 300, 64, 250);
  Row(l, 1398, "k 1. krokvi:", 1240, 1433, 300, 82, 150);
  l.Label(1399, U("Největší přesah pro"), 300, 126, 250);
  Row(l, 1401, "samonosnou krytinu:", 1241, 1324, 300, 144, 150);
  // Controls 1134 and 1133 are made either here or, for the classic layout, on the general page.
  // The ids must exist once, as the texture code finds them by id alone.
  if (!classic) {
    l.Group(1084, U("Textury"), 290, 206, 270, 60);
    l.Combo(1134, 302, 228, 200);
    l.Button(1133, "...", 508, 228, 40, 24);
  }

  // Timber sizes: width and thickness per member kind.
  l = {d, pages[2]};
  const char* kinds[7] = {"Krokve / námětky", "Hambalky", "Nárožní / úžlabní krokve", "Pozednice",
                          "Vrcholové vaznice", "Střední vaznice", "Úžlabní fošny"};
  // Pairs of width and thickness in the order of kinds: entry 2k is the width of kind k and 2k + 1
  // its thickness. The first id is out of sequence, so the ids cannot be computed.
  const int fields[14] = {1432, 1247, 1248, 1249, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259};
  for (int k = 0; k < 7; ++k) {
    // Two columns, filled row by row: k = 3 lands at x 288, y 84, and the last one, k = 6, stands
    // alone on the left at y 240.
    const int x = 8 + (k % 2) * 280, y = 6 + (k / 2) * 78;
    l.Group(1096 + k, U(kinds[k]), x, y, 270, 72);
    // No documented text for the timber sizes' labels: they keep the blank before the colon,
    // as they were first written, beside the page's other " :" labels.
    Row(l, 1409 + 2 * k, "Šířka :", fields[2 * k], 1326 + 2 * k, x + 12, y + 20, 90);
    // Caption and unit ids are computed, two to a kind. For k = 6 the captions are 1421 and 1422
    // and the units 1338 and 1339.
    Row(l, 1410 + 2 * k, "Tloušťka :", fields[2 * k + 1], 1327 + 2 * k, x + 12, y + 44, 90);
  }

  // General values.
  l = {d, pages[3]};
  l.Group(1106, U("Skladba"), 8, 6, 270, 110);
  Row(l, 1107, "Konstrukce :", 1109, 1141, 20, 28, 150);
  Row(l, 1108, "Krytina :", 1110, 1142, 20, 56, 150);
  Row(l, 1111, "Průměr žlabu :", 1112, 1143, 20, 84, 150);
  l.Check(1242, U("Průhledná krytina"), 20, 128, 250);
  l.Check(1243, U("Omezit střechu vodorovně"), 20, 154, 250);
  Row(l, 1245, "Výška řezu :", 1244, 1145, 40, 180, 130);
  l.Group(1115, U("Výška"), 290, 6, 270, 90);
  l.Label(1322, U("Posunout střechu ve výšce o:"), 302, 26, 240);
  l.Edit(1246, 302, 50);
  l.Label(1147, "cm", 378, 50, 40);
  l.Button(1323, U("Provést"), 440, 48, 100);
  l.Group(1114, U("Textury"), 290, 106, 270, 140);
  l.Label(1116, U("Římsa :"), 302, 128, 118);
  l.Combo(1128, 422, 126, 92);
  l.Button(1127, "...", 518, 126, 34, 24);
  // These three are hidden but still built, because StartRoofHost hands combo 1090 to the host as
  // the second of its four.
  l.Label(1086, U("Vnitřní strana :"), 302, 158, 118)->hide();
  l.Combo(1090, 422, 156, 92)->hide();
  l.Button(1088, "...", 518, 156, 34, 24)->hide();
  // Both layouts use the same spot for a different texture: the timber construction in the classic
  // one, the covering in the other. Hence combo 1087 exists only without classic.
  if (classic) {
    l.Label(1120, U("Konstrukce krovu :"), 302, 188, 118);
    l.Combo(1134, 422, 186, 92);
    l.Button(1133, "...", 518, 186, 34, 24);
  } else {
    l.Label(1085, U("Krytina :"), 302, 188, 118);
    l.Combo(1087, 422, 186, 92);
    l.Button(1091, "...", 518, 186, 34, 24);
  }
}

// Runs in both directions, as dx->save says: from the controls into v when set, otherwise from v
// into the controls. v is in the unit shown to the user, and fromCm is the factor from centimetres
// to that unit.
void ExchangeRoofPages(CDataExchange* dx, PageValues& v, float fromCm) {
  for (const LengthExchange& f : kLengths) {
    // Lets the same table work for layouts that lack some of the fields. The value of a missing
    // field stays unchanged.
    if (!dx->dialog->Control(f.id)) continue;
    DDX_ExprFloat(dx, f.id, v.*f.v);
    if (f.lo <= f.hi) {
      // The limits must be in the same unit as the value. With a factor of 0.01 the covering's 1
      // to 100 cm become 0.01 to 1, whereas the range of 1718 stays 0 to 100000.
      const double k = f.typed ? 1.0 : double(fromCm);
      DDV_MinMaxFloat(dx, f.id, double(v.*f.v), f.lo * k, f.hi * k);
    }
  }
  for (const SwitchExchange& s : kSwitches) ExchangeCheck(dx, s.id, v.*s.v);
  ExchangeRadio(dx, 1222, 4, v.detailVariant);
  if (dx->dialog->Control(1798)) {
    // Goes through a local so that the -1 for "nothing checked" does not reach purlinVariant,
    // which falls back to 0. detailVariant above keeps its -1.
    int32_t head = v.purlinVariant;
    ExchangeRadio(dx, 1798, 3, head);
    if (dx->save) v.purlinVariant = head < 0 ? 0 : head;
  }
}

// Takes its state from v, not from the check boxes, so v must have been read from the page before.
// It changes only whether the fields can be used, not what they contain.
void FollowRoofSwitches(CDesignDialog* d, const PageValues& v) {
  Enable(d, 1112, v.gutter);
  for (int id = 1222; id <= 1225; ++id) Enable(d, id, v.detailed);
  for (int id = 1798; id <= 1800; ++id) Enable(d, id, v.purlinHeads);
  Enable(d, 1718, v.collars);
  Enable(d, 1237, v.middles);
  Enable(d, 1244, v.cut);
}

void SetRoofUnitLabels(CDesignDialog* d, int unit, const std::vector<int>& ids) {
  QString text;
  CMassEinheit conv;
  // If the unit has no text, the labels keep what they were built with.
  if (!conv.LoadUnitText(unit, &text)) return;
  for (int id : ids)
    if (auto* l = d->ControlAs<QLabel>(id)) l->setText(text);
}

// The handlers keep the bare pointers modified, closing and v, which must therefore live as long
// as the dialog's connections. afterSwitch is copied and may be empty. Call this after the pages
// are built, because controls that do not exist yet get no handler.
void ConnectRoofPages(CDesignDialog* d, bool* modified, const bool* closing, PageValues* v,
                      const std::function<void()>& afterSwitch) {
  static const int typed[] = {1109, 1110, 1112, 1237, 1244, 1239, 1240, 1241, 1260, 1261, 1262, 1263, 1432,
                              1247, 1248, 1249, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259};
  for (int id : typed) {
    auto* e = d->ControlAs<QLineEdit>(id);
    if (!e) continue;
    // textEdited is sent for typing but not for setText, so filling the fields with
    // UpdateData(false) does not mark the roof as modified.
    QObject::connect(e, &QLineEdit::textEdited, d, [modified] { *modified = true; });
    if (id == 1109) {
      // Leaving this field reads the page and, if that worked, writes it back, whether or not
      // anything was typed. It also sets modified each time, unlike the other fields, which just
      // read after a change.
      d->ApplyOnLeave(id, [d, modified, closing] {
        // Fields lose the focus while the dialog goes down as well. Reading then could still bring
        // up range messages for a page that is being given up.
        if (*closing) return;
        if (d->UpdateData(true)) d->UpdateData(false);
        *modified = true;
      });
    } else {
      d->ApplyOnLeave(id, [d, modified, closing] {
        if (*modified && !*closing) d->UpdateData(true);
      });
    }
  }
  // Read on leaving even when nothing is marked as modified, and without setting the mark itself.
  d->ApplyOnLeave(1246, [d, closing] {
    if (!*closing) d->UpdateData(true);
  });
  std::vector<int> switches;
  for (const SwitchExchange& s : kSwitches) switches.push_back(s.id);
  for (int id = 1222; id <= 1225; ++id) switches.push_back(id);
  for (int id = 1798; id <= 1800; ++id) switches.push_back(id);
  for (int id : switches) {
    auto* b = d->ControlAs<QAbstractButton>(id);
    if (!b) continue;
    // clicked comes from the user, not from setChecked, so loading the page does not start this
    // handler again. id and afterSwitch are captured by value because both are gone once the loop
    // and the function end.
    QObject::connect(b, &QAbstractButton::clicked, d, [d, modified, v, id, afterSwitch] {
      *modified = true;
      const bool ok = d->UpdateData(true);
      if (ok || id == 1227) FollowRoofSwitches(d, *v);
      // Runs only after a successful read, when *v agrees with the page.
      if (ok && afterSwitch) afterSwitch();
    });
  }
}

// The widgets are children of d or of the area, so Qt deletes them with the dialog and the
// returned frame merely points to them. Nothing is connected here; that is left to WireFrame and
// the Connect functions.
RoofEditorFrame BuildRoofEditorFrame(CDesignDialog* d, CDachCB* controller, const char* sideLabel) {
  RoofEditorFrame f;
  d->setWindowTitle("Editor střechy");
  d->setFixedSize(900, 452);
  RoofLayout l{d, d};
  // The own pages in one area, which a joined page's tab hides as a whole.
  f.area = new QWidget(d);
  f.area->setGeometry(0, 0, 582, 364);
  d->AddControl(9100, f.area);
  f.tabs = new QTabBar(f.area);
  f.tabs->setGeometry(8, 8, 570, 28);
  f.tabs->setExpanding(false);
  f.tabs->setDrawBase(true);
  d->AddControl(1068, f.tabs);
  // Five pages lie on top of each other, all hidden at first; whoever handles the tabs must show
  // the one wanted. They are registered as 9000 to 9004.
  for (int k = 0; k < 5; ++k) {
    auto* page = new QFrame(f.area);
    page->setFrameShape(QFrame::StyledPanel);
    page->setGeometry(8, 36, 570, 326);
    page->hide();
    d->AddControl(9000 + k, page);
    f.pages.push_back(page);
  }
  // The host's preview: a 3D view of the library, or a plain area that an
  // old-interface host draws into.
  if (controller && !controller->IsOldVersion()) {
    f.preview = new CPreView(d);
  } else {
    auto* area = new QFrame(d);
    area->setFrameShape(QFrame::Box);
    f.preview = area;
  }
  f.preview->setGeometry(590, 8, 300, 300);
  d->AddControl(1030, f.preview);
  l.Check(1146, U("Zobrazit všechny detaily"), 590, 318, 300);
  l.Check(1179, U("Animované otáčení"), 590, 342, 300);
  l.Label(0, U(sideLabel), 8, 376, 140);
  l.Button(1136, "<-----", 150, 372, 70);
  l.Button(1135, "----->", 226, 372, 70);
  // The one default button of the frame, since RoofLayout::Button turns auto-default off.
  l.Button(1, "OK", 8, 414)->setDefault(true);
  l.Button(2, "Storno", 106, 414);
  l.Button(1063, U("Náhled"), 204, 414);
  l.Button(1509, "Informace...", 302, 414);
  l.Button(CDesignDialog::kHelpId, U("Nápověda"), 400, 414);
  return f;
}

// The index i is what the host gets to tell the textures apart. The order of both arrays must
// match each other and the combos array in StartRoofHost: index 2, for example, is combo 1128 with
// button 1127.
void ConnectRoofTextures(CDesignDialog* d, CDachCB* controller) {
  const int combos[4] = {1087, 1090, 1128, 1134}, browse[4] = {1091, 1088, 1127, 1133};
  for (int i = 0; i < 4; ++i) {
    if (auto* c = d->ControlAs<QComboBox>(combos[i]))
      QObject::connect(c, &QComboBox::currentIndexChanged, d, [controller, i](int item) {
        if (controller) controller->SelChange(i, item);
      });
    if (auto* b = d->ControlAs<QAbstractButton>(browse[i]))
      QObject::connect(b, &QAbstractButton::clicked, d, [controller, i] {
        if (controller) controller->QueryTexture(i);
      });
  }
}

void StartRoofHost(CDesignDialog* d, CDachCB* controller, QWidget* preview) {
  if (!controller) return;
  // Same order as in ConnectRoofTextures. A combo that the layout lacks still keeps its place, so
  // that the indices stay right.
  HWND combos[4] = {d->Control(1087), d->Control(1090), d->Control(1128), d->Control(1134)};
  if (controller->IsOldVersion()) {
    preview->show();
    // Relative to the preview itself: it starts at 0, 0 and has the widget's size.
    RECT rc{0, 0, preview->width(), preview->height()};
    controller->InitDialog(preview, &rc, 4, combos);
  } else {
    // The cast is unchecked. It holds because BuildRoofEditorFrame makes a CPreView for a
    // controller that is not of the old version; preview must come from there, built with the same
    // controller.
    auto* view = static_cast<CPreView*>(preview);
    view->Initialize();
    controller->InitDialogNew(view, 4, combos);
  }
}

// ---- the editors' frame towards the host ----------------------------------------------

CRoofEditor::CRoofEditor(int templateId, QWidget* parent, CDachCB* controller, void* hostParameter)
    : CJoiningDialog(templateId, parent, hostParameter), controller_(controller) {
  this->hostParameter = hostParameter;
}

int CRoofEditor::exec() {
  Start();
  // If EndOk or EndCancel has already run during Start, the event loop must not be entered, as the
  // dialog would open again after the host was told that it is over.
  if (ended_) return result_;
  return CJoiningDialog::exec();
}

// An answer of 0 from the host means it refuses the roof. The dialog is then rejected, and a
// caller that gets false must stop working on the roof. Without a controller the roof counts as
// accepted.
bool CRoofEditor::HandOver() {
  if (!controller_ || controller_->SetHandle(WorkingRoof()) != 0) return true;
  reject();
  return false;
}

// The roof's flags are set before the dialog closes and the host is told last, so in ExitDialog it
// finds the finished state. The working roof is not freed here, in contrast to EndCancel.
void CRoofEditor::EndOk() {
  DACH_Struktur* roof = WorkingRoof();
  roof->NeuBerechnen = 1;
  roof->Neuaufbau = 0;
  result_ = QDialog::Accepted;
  ended_ = true;
  // Calls the base class directly, so an accept() overridden in an editor is not entered a second
  // time.
  CJoiningDialog::accept();
  if (controller_) controller_->ExitDialog(1);
}

void CRoofEditor::EndCancel() {
  result_ = QDialog::Rejected;
  ended_ = true;
  CJoiningDialog::reject();
  // The working roof is gone from here on, before the host hears of the end with 0. Code that runs
  // after EndCancel must not use it.
  FreeWorking();
  if (controller_) controller_->ExitDialog(0);
}

void CRoofEditor::WireFrame(int unit) {
  auto click = [this](int id, auto f) {
    // Buttons that the dialog lacks are skipped without a message.
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, f);
  };
  click(1, [this] { accept(); });
  click(2, [this] { reject(); });
  click(1063, [this] { Preview(); });
  click(1135, [this] { ChangeSide(true); });
  click(1136, [this] { ChangeSide(false); });
  click(1179, [this] { UpdateData(true); });  // read at the next side change
  click(1509, [this, unit] {
    // The host hears of the roof first (its answer is not looked at).
    DACH_Struktur* roof = WorkingRoof();
    roof->NeuBerechnen = 1;
    if (controller_) controller_->SetHandle(roof);
    // Works the roof out afresh before the information dialog gets it; the result is not looked
    // at.
    Dach32AusmittlungMansarddachVieleck(1, roof);
    CDachinfoDlg info(nullptr, unit, roof);
    info.exec();
  });
}

// Throws when no ini path is set, so callers get a file name to work with or an exception, not a
// silent default.
DcIni* OpenRoofFamilyIni() {
  const char* path = GetIniPath();
  if (!path || !*path) throw std::runtime_error("No ini-file!");
  const std::string full = path;
  // Either kind of slash separates: "data/roof.ini" becomes folder "data" and name "roof.ini". A
  // path without a slash is taken whole as the name, with an empty folder.
  const size_t cut = full.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : full.substr(0, cut);
  const std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
  return mini_open(folder.c_str(), name.c_str(), DC_INI_WRITE);
}
