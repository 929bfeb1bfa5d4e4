// The tool dialogs: each starts its editor command when built, passes every
// change of its controls at once and cancels the command when destroyed.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "elemedit/texts.h"
#include "elemedit/tools.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace elemedit {

using namespace edit2d;

// Several scale types share a unit, so the label cannot be turned back into a scale type: 6 and 8
// both give "cm". A number outside 0 to 9 gives an empty string, which blanks the unit label.
QString UnitText(int16_t scaleType) {
  switch (scaleType) {
    case 0: case 1: case 2: return "Ft";
    case 3: case 9: return "m";
    case 4: case 5: return "Inch";
    case 6: case 8: return "cm";
    case 7: return "mm";
    default: return {};
  }
}

// Replaces the first comma only: "1,5" becomes "1.5", but "1,2,5" becomes "1.2,5". The length
// never changes, which NumberField relies on when it puts the cursor back.
QString CommaToDot(const QString& text) {
  QString t = text;
  const qsizetype comma = t.indexOf(',');
  if (comma >= 0) t[comma] = '.';
  return t;
}

// Wraps at both ends for steps of 1 and -1: with 15 entries, index 14 steps on to 0 and index 0
// steps back to 14. An index of -1 (nothing selected) goes to the first or the last entry. An
// empty list gives -1, which a combo box takes as no selection.
int CycleIndex(int index, int count, int step) {
  if (count <= 0) return -1;
  if (step > 0 && index >= count - 1) return 0;
  if (step < 0 && index <= 0) return count - 1;
  return index + step;
}

// The owner must not be null for the dialogs that reach the host, the arguments or the variant
// through owner_; the grid dialog does so already in its constructor.
CDlg_WerkzeugBasis::CDlg_WerkzeugBasis(CDlg_ZiZode* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

CDlg_WerkzeugBasis::~CDlg_WerkzeugBasis() = default;

// Both interfaces are fetched from Editor() at each call instead of being stored in the dialog.
// Either may be null, so the callers test the result before they use it.
IZiZode2D* CDlg_WerkzeugBasis::Zz() const { return Editor().zizode.get(); }
IEdit2DMain* CDlg_WerkzeugBasis::Main() const { return Editor().main.get(); }

namespace {

// The editor's strings are ANSI, while QString::fromStdString and toStdString work in UTF-8, so
// text has to pass through the code page conversion in both directions or accented letters come
// out wrong.
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression. The ids repeat between dialogs ("2069" is a snap box in one and a selection radio in
// others), so an object name identifies a control only within its dialog.
template <class W>
W* Named(QWidget* parent, const char* id, W* w) {
  (void)parent;
  w->setObjectName(id);
  return w;
}

// A numeric field: a comma typed becomes a full stop.
QLineEdit* NumberField(QWidget* parent, const char* id) {
  auto* f = Named(parent, id, new QLineEdit(parent));
  // textEdited is emitted for the user's edits but not for setText, so the correction below does
  // not call this handler again.
  QObject::connect(f, &QLineEdit::textEdited, f, [f](const QString& t) {
    const QString fixed = CommaToDot(t);
    if (fixed == t) return;
    const qsizetype at = t.indexOf(',');
    f->setText(fixed);
    // setText moves the cursor to the end, which would disturb typing in the middle of a number.
    // The comma and the full stop take one place each, so the position after the comma in the old
    // text is right in the new one: for "12,5" that is 3.
    f->setCursorPosition(int(at + 1));
  });
  return f;
}

// The syntax message; the field gets the focus with its text selected.
void SyntaxError(QLineEdit* field) {
  // The message comes first and the focus after it, so that the field is ready for retyping once
  // the call has returned.
  Message(Text(2150), plat::MB_ICONERROR, Text(2151));
  field->setFocus();
  field->selectAll();
}

// Radio buttons of the selection codes 1, 2, 3 (and 4).
QButtonGroup* SelectionRadios(QWidget* parent, QVBoxLayout* box, const std::vector<std::pair<const char*, const char*>>& items) {
  auto* group = new QButtonGroup(parent);
  // The codes follow from the order of the items, starting at 1. They go to the editor as they
  // are, so reordering a list changes what its buttons ask for.
  int code = 1;
  for (const auto& [id, caption] : items) {
    auto* r = Named(parent, id, new QRadioButton(QString::fromUtf8(caption), parent));
    group->addButton(r, code++);
    box->addWidget(r);
  }
  return group;
}

// A code without a button leaves the group as it is. setChecked emits no clicked signal, so
// showing the editor's state this way does not send it back as a change.
void Check(QButtonGroup* g, int code) {
  if (QAbstractButton* b = g->button(code)) b->setChecked(true);
}

// The 15 colours (selected: colour number) and the line types: the four
// built-in ones and the count of user line types the editor reports.
constexpr int16_t kBuiltinLineTypes = 4;

// Entries are appended without clearing the list, so a list is to be filled once. Without main the
// entries are blank but still 15, which keeps index and colour number in step.
void FillColours(QComboBox* list, IEdit2DMain* main, int16_t selected) {
  for (int16_t i = 1; i <= 15; ++i) {
    std::string s;
    if (main) main->e2D_strAddClrName(s, i);
    list->addItem(FromAnsi(s));
  }
  // Colour numbers start at 1 and list indexes at 0: colour 7 selects index 6. A selected value of
  // 0 gives -1, no selection.
  list->setCurrentIndex(selected - 1);
}
void FillLineTypes(QComboBox* list, IEdit2DMain* main, int16_t userTypes, int16_t selected) {
  // A negative count of user types is taken as 0, so the built-in types are listed in any case.
  // With 3 user types the list has 7 entries, numbered 1 to 7 for the editor.
  const int16_t count = int16_t(kBuiltinLineTypes + std::max<int16_t>(userTypes, 0));
  for (int16_t i = 1; i <= count; ++i) {
    std::string s;
    if (main) main->e2D_strAddLineType(s, i);
    list->addItem(FromAnsi(s));
  }
  list->setCurrentIndex(selected - 1);
}

// Check boxes, each click calling changed.
std::vector<QCheckBox*> CheckBoxes(QWidget* parent, QVBoxLayout* box,
                                   const std::vector<std::pair<const char*, const char*>>& items,
                                   const std::function<void()>& changed) {
  // The boxes come back in the order of the items; callers address them by that index when they
  // match them with the editor's arguments.
  std::vector<QCheckBox*> out;
  for (const auto& [id, caption] : items) {
    auto* c = Named(parent, id, new QCheckBox(QString::fromUtf8(caption), parent));
    out.push_back(c);
    box->addWidget(c);
    // clicked comes from the user and not from setChecked, so Start can set the boxes without
    // calling changed. With parent as the context object, the connection ends when the dialog
    // goes.
    QObject::connect(c, &QCheckBox::clicked, parent, changed);
  }
  return out;
}

class TTitled : public CDlg_WerkzeugBasis {
 public:
  // Sets up the column that the derived constructors fill through box_. The top alignment keeps
  // the controls together at the upper edge when the panel is taller than they need.
  TTitled(CDlg_ZiZode* owner, QWidget* parent, const char* templ) : CDlg_WerkzeugBasis(owner, parent) {
    setObjectName(templ);
    box_ = new QVBoxLayout(this);
    box_->setContentsMargins(4, 0, 4, 0);
    box_->setAlignment(Qt::AlignTop);
  }

 protected:
  // A length field: shown and read by the editor in the drawing's unit; the
  // value shown is kept with the field for when its text is not a length.
  void ShowLength(QLineEdit* f, double v) {
    std::string s;
    if (Main()) Main()->e2D_tostr(v, s);
    f->setText(FromAnsi(s));
    // The number itself is kept because the text is only the editor's rendering of it and the user
    // may overwrite it with something unreadable. Without Main the text becomes empty, but the
    // value is still there.
    f->setProperty("value", v);
  }
  bool ReadLength(QLineEdit* f, double& out) {
    // NumberField corrects only what the user types. Text placed by setText has not gone through
    // that handler, so a comma is replaced here as well.
    const std::string t = ToAnsi(CommaToDot(f->text()));
    // Without Main nothing is converted and out keeps what the caller put there, so callers
    // initialise it. They treat that case like a text that is not a length.
    return Main() && Main()->e2D_todis(t.c_str(), &out) != 0;
  }

  QVBoxLayout* box_;
};

// ---- Lines, arcs, circles, polylines (2127 to 2131) ----------------------

class CDlg_Element : public TTitled {
 public:
  // Only builds the controls. Both lists stay empty until Start, because the number of line types
  // and the names of the entries come from the editor.
  CDlg_Element(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2004") {
    title_ = Named(this, "2049", new QLabel(this));
    box_->addWidget(title_);
    direction_ = Named(this, "2152", new QToolButton(this));
    direction_->setCheckable(true);
    // The text holds a caption and, after the line break, a tooltip. Only the part before the
    // break fits on the button.
    direction_->setText(Text(2152).section('\n', 0, 0));
    direction_->hide();
    box_->addWidget(direction_);
    auto* form = new QFormLayout;
    lineType_ = Named(this, "2050", new QComboBox(this));
    colour_ = Named(this, "2051", new QComboBox(this));
    factor_ = NumberField(this, "2053");
    form->addRow(QString::fromUtf8("Typ čáry:"), lineType_);
    form->addRow(QString::fromUtf8("Barva:"), colour_);
    form->addRow(QString::fromUtf8("Měřítko:"), factor_);
    box_->addLayout(form);
    auto* take = Named(this, "2106", new QPushButton(QString::fromUtf8("Nastavení převzít z..."), this));
    // In a QDialog, an auto-default button can be triggered by Enter. Without this, confirming a
    // number with Enter could also start taking over properties.
    take->setAutoDefault(false);
    box_->addWidget(take);
    connect(take, &QPushButton::clicked, this, [this] {
      // This call returns no values. RefreshProperties reads them in a separate step, through
      // bt2D_GetElementProperties.
      if (Zz()) Zz()->bt2D_GetProperties();
    });
    // activated is emitted for a choice by the user, not for setCurrentIndex. Start and
    // RefreshProperties can therefore set the lists without an echo to the editor, and the cycling
    // methods have to call Change themselves.
    connect(lineType_, &QComboBox::activated, this, [this] { Change(); });
    connect(colour_, &QComboBox::activated, this, [this] { Change(); });
    connect(factor_, &QLineEdit::editingFinished, this, [this] { FactorLeft(); });
    connect(direction_, &QToolButton::clicked, this, [this] {
      // The member holds the state and the button is set from it afterwards, so the two agree
      // whatever the click did to the checkable button. It has to change before Change, which
      // sends it.
      clockwiseOff_ = !clockwiseOff_;
      direction_->setChecked(clockwiseOff_);
      Change();
    });
  }

  void Start(int command) override {
    static const char* const kTitles[] = {"Linie", "Zweipunkt - Bogen", "Kreis", "Polylinie", "Polylinie - Rechteck"};
    // The element type is the distance from kToolLines, so the five commands must stay consecutive
    // and in the order of the titles. The command two above kToolLines gives type 2 and the title
    // "Kreis"; a command outside the range is handled as type 0.
    type_ = int16_t(command - kToolLines);
    if (type_ < 0 || type_ > 4) type_ = 0;
    title_->setText(kTitles[type_]);
    // With the other elements the button stays hidden and clockwiseOff_ stays false, so they pass
    // 1 as the direction.
    direction_->setVisible(command == kToolArc);
    if (!Zz()) return;
    // The presets are values the lists can show, in case the editor leaves one of them unwritten.
    int16_t count = 0, lineType = 1, colour = 1, clockwise = 1;
    double factor = 1;
    Zz()->bt2D_StartElement(type_, &count, &lineType, &colour, &clockwise, &factor);
    // The lists can be filled only after bt2D_StartElement, which supplies the count of user line
    // types as well as the selected numbers.
    FillLineTypes(lineType_, Main(), count, lineType);
    FillColours(colour_, Main(), colour);
    ShowFactor(factor);
    if (command == kToolArc && clockwise == 0) {
      clockwiseOff_ = true;
      direction_->setChecked(true);
    }
  }
  void CycleColour(int step) override {
    // setCurrentIndex emits no activated signal, so the new colour reaches the editor only through
    // the Change below.
    colour_->setCurrentIndex(CycleIndex(colour_->currentIndex(), colour_->count(), step));
    Change();
  }
  void CycleLineType(int step) override {
    lineType_->setCurrentIndex(CycleIndex(lineType_->currentIndex(), lineType_->count(), step));
    Change();
  }
  void RefreshProperties() override {
    if (!Zz()) return;
    int16_t lineType = 1, colour = 1;
    double factor = 1;
    Zz()->bt2D_GetElementProperties(&lineType, &colour, &factor);
    // The numbers from the editor start at 1, the indexes at 0. Change is not called, since these
    // values have just come from the editor.
    lineType_->setCurrentIndex(lineType - 1);
    colour_->setCurrentIndex(colour - 1);
    ShowFactor(factor);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelElement(); }

 private:
  // The scale factor is written and read with the editor's length conversion, so the editor
  // decides which notations are accepted.
  void ShowFactor(double factor) { ShowLength(factor_, factor); }
  // The factor's text as a length; false when the editor rejects it.
  bool Factor(double& out) { return ReadLength(factor_, out); }
  // The whole set of properties goes out at each change, with indexes turned back into numbers
  // from 1. The direction is inverted on the way: clockwiseOff_ true is sent as 0.
  void Pass(double factor) {
    if (Zz())
      Zz()->bt2D_ChangeElementSelection(0, int16_t(lineType_->currentIndex() + 1),
                                        int16_t(colour_->currentIndex() + 1), clockwiseOff_ ? 0 : 1, factor);
  }
  void Change() {
    double factor = 0;
    // A new colour or line type must not fail because of a half-typed factor, so the value last
    // shown is used without a message. With "abc" in the field and 2 shown before, 2 is sent.
    if (!Factor(factor)) factor = factor_->property("value").toDouble();
    Pass(factor);
  }
  // Runs when the factor field is left or confirmed with Enter. A text that does not convert
  // brings the message and nothing is sent, so the editor keeps its factor. After a good one,
  // ShowFactor rewrites the text in the editor's form and renews the value that Change falls back
  // on.
  void FactorLeft() {
    double factor = 0;
    if (!Factor(factor)) {
      SyntaxError(factor_);
      return;
    }
    Pass(factor);
    ShowFactor(factor);
  }

  QLabel* title_;
  QToolButton* direction_;
  QComboBox* lineType_;
  QComboBox* colour_;
  QLineEdit* factor_;
  int16_t type_ = 0;
  bool clockwiseOff_ = false;
};

// ---- Object snaps (2134) ---------------------------------------------------

class CDlg_Osnp : public TTitled {
 public:
  CDlg_Osnp(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2009") {
    // The order of the boxes is the order of the arguments in bt2D_StartOsnp and
    // bt2D_ChangeOsnpSelection. The loop in Start and the calls rely on there being exactly five.
    static const std::vector<std::pair<const char*, const char*>> kBoxes = {
        {"2068", "koncový bod"}, {"2069", "průsečík"}, {"2070", "střed čáry"}, {"2071", "střed kruhu"}, {"2072", "kolmice"}};
    boxes_ = CheckBoxes(this, box_, kBoxes, [this] { Change(); });
  }
  void Start(int) override {
    if (!Zz()) return;
    int16_t v[5] = {};
    Zz()->bt2D_StartOsnp(&v[0], &v[1], &v[2], &v[3], &v[4]);
    // Only the value 1 counts as on. setChecked does not trigger Change, so loading the state
    // sends nothing.
    for (int i = 0; i < 5; ++i) boxes_[i]->setChecked(v[i] == 1);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelOsnp(); }

 private:
  // One click sends the state of all five snaps together, so the boxes must already show the
  // editor's settings from Start or the other four would be overwritten.
  void Change() {
    if (!Zz()) return;
    auto v = [this](int i) { return int16_t(boxes_[i]->isChecked() ? 1 : 0); };
    Zz()->bt2D_ChangeOsnpSelection(v(0), v(1), v(2), v(3), v(4));
  }
  std::vector<QCheckBox*> boxes_;
};

// ---- Grid (2133) -------------------------------------------------------------

class CDlg_Grid : public TTitled {
 public:
  CDlg_Grid(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2008") {
    snap_ = Named(this, "2062", new QCheckBox(QString::fromUtf8("Použít rastr"), this));
    show_ = Named(this, "2063", new QCheckBox(QString::fromUtf8("Zobrazit rastr"), this));
    auto* distRow = new QHBoxLayout;
    dist_ = NumberField(this, "2060");
    dist_->setMaxLength(128);
    spin_ = Named(this, "2061", new QSpinBox(this));
    spin_->setRange(0, 10000);
    unit_ = Named(this, "2089", new QLabel(this));
    distRow->addWidget(new QLabel(QString::fromUtf8("Odstup rastru:"), this));
    distRow->addWidget(dist_, 1);
    distRow->addWidget(unit_);
    angSnap_ = Named(this, "2066", new QCheckBox(QString::fromUtf8("Použití uhl. rastr"), this));
    auto* angRow = new QHBoxLayout;
    angDist_ = Named(this, "2064", new QSpinBox(this));
    angDist_->setRange(1, 72);
    angRow->addWidget(new QLabel(QString::fromUtf8("Počet dělení:"), this));
    angRow->addWidget(angDist_, 1);
    aux_ = Named(this, "2067", new QCheckBox(QString::fromUtf8("Pom. čáry"), this));
    auto* measure = Named(this, "2119", new QPushButton(QString::fromUtf8("Měření vzdáleností"), this));
    measure->setAutoDefault(false);
    distance_ = Named(this, "2120", new QLabel(this));
    for (QWidget* w : std::initializer_list<QWidget*>{snap_, show_}) box_->addWidget(w);
    box_->addLayout(distRow);
    box_->addWidget(angSnap_);
    box_->addLayout(angRow);
    box_->addWidget(aux_);
    box_->addWidget(measure);
    box_->addWidget(distance_);
    // On the wall variant the box is hidden but still exists, so Start can set it without a test.
    aux_->setVisible(!owner_->Variant().wall);
    // A false argument means that the distance was not what the user edited: Apply then neither
    // rewrites its text nor moves the focus there after an error.
    for (QCheckBox* c : {snap_, show_, angSnap_}) connect(c, &QCheckBox::clicked, this, [this] { Apply(false); });
    connect(angDist_, &QSpinBox::editingFinished, this, [this] { Apply(false); });
    connect(dist_, &QLineEdit::editingFinished, this, [this] { Apply(true); });
    // Auxiliary lines are switched through the host and not through the editor interface, so this
    // works without Zz() too.
    connect(aux_, &QCheckBox::clicked, this, [this](bool on) { owner_->Host()->HostSwitchAuxLines(on); });
    connect(measure, &QPushButton::clicked, this, [this] {
      // The old result is cleared before a new measurement begins, so it cannot be mistaken for
      // the new one. SetInfoText fills the label again.
      distance_->clear();
      if (Zz()) Zz()->bt2D_pressDistMeas();
    });
  }
  void Start(int) override {
    // Stands before the test of Zz(), since this state belongs to the owner and can be shown
    // without the editor.
    aux_->setChecked(owner_->auxLines == 1);
    if (!Zz()) return;
    int16_t snap = 0, show = 0, angSnap = 0, angDist = 1;
    std::string dist;
    // The scale type goes in with the owner's value, and the editor may replace it through the
    // pointer. The member keeps the outcome for later calls of Apply.
    scaleType_ = owner_->Args().scaleType;
    Zz()->bt2D_StartGrid(&snap, &show, &angSnap, &angDist, &scaleType_, dist);
    snap_->setChecked(snap == 1);
    show_->setChecked(show == 1);
    angSnap_->setChecked(angSnap == 1);
    angDist_->setValue(angDist);
    // The distance arrives as text ready for display, unlike the lengths in other dialogs, so
    // ShowLength is not used and no number is kept with the field.
    dist_->setText(FromAnsi(dist));
    unit_->setText(UnitText(scaleType_));
    // Setting the boxes emits no clicked signal, so Apply has not run and the dependent fields
    // would keep their old enabled state without this call.
    Enable();
  }
  void Toggle() override {
    angSnap_->setChecked(!angSnap_->isChecked());
    Enable();
  }
  void SetInfoText(const std::string& ansi) override { distance_->setText(FromAnsi(ansi)); }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelGrid(); }

 private:
  // The distance fields follow the box that shows the grid, not the one that snaps to it. The
  // number of divisions follows the angle snap box.
  void Enable() {
    dist_->setEnabled(show_->isChecked());
    spin_->setEnabled(show_->isChecked());
    unit_->setEnabled(show_->isChecked());
    angDist_->setEnabled(angSnap_->isChecked());
  }
  void Apply(bool fromDistance) {
    Enable();
    // The host gets the distance as ANSI text with a full stop, and judges it itself; the text is
    // not converted to a number here.
    std::string dist = ToAnsi(CommaToDot(dist_->text()));
    const int16_t answer = owner_->Host()->HostApplyGrid(snap_->isChecked(), show_->isChecked(),
                                                         angSnap_->isChecked(), int16_t(angDist_->value()),
                                                         &scaleType_, dist);
    // The unit is updated before the answer is looked at, so the label matches scaleType_ even
    // when the settings are refused.
    unit_->setText(UnitText(scaleType_));
    // An answer of 0 means refused. The distance field gets the focus only if it was the one
    // edited; after a click on a box the message appears alone.
    if (answer == 0) {
      if (fromDistance) {
        SyntaxError(dist_);
      } else {
        Message(Text(2150), plat::MB_ICONERROR, Text(2151));
      }
      return;
    }
    // The text is written back only after an edit of the distance, so clicking a box leaves the
    // field's text untouched.
    if (fromDistance) dist_->setText(FromAnsi(dist));
  }
  QCheckBox *snap_, *show_, *angSnap_, *aux_;
  QLineEdit* dist_;
  QSpinBox *spin_, *angDist_;
  QLabel *unit_, *distance_;
  // Until Start has run, scale type 3 stands, which UnitText shows as "m".
  int16_t scaleType_ = 3;
};

// ---- Hatch (2144) --------------------------------------------------------------

class CDlg_Hatch : public TTitled {
 public:
  CDlg_Hatch(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2023") {
    radios_ = new QButtonGroup(this);
    auto* put = Named(this, "2098", new QRadioButton(QString::fromUtf8("Vložit"), this));
    auto* erase = Named(this, "2097", new QRadioButton(QString::fromUtf8("Vymazat"), this));
    // The ids 0 for inserting and 1 for erasing are the selection values exchanged with the editor
    // in Start and Change.
    radios_->addButton(put, 0);
    radios_->addButton(erase, 1);
    box_->addWidget(put);
    box_->addWidget(erase);
    auto* form = new QFormLayout;
    pattern_ = Named(this, "2054", new QComboBox(this));
    colour_ = Named(this, "2059", new QComboBox(this));
    angle_ = NumberField(this, "2057");
    factor_ = NumberField(this, "2058");
    form->addRow(QString::fromUtf8("Šrafura:"), pattern_);
    form->addRow(QString::fromUtf8("Barva:"), colour_);
    form->addRow(QString::fromUtf8("Úhel:"), angle_);
    form->addRow(QString::fromUtf8("Měřítko:"), factor_);
    box_->addLayout(form);
    take_ = Named(this, "2106", new QPushButton(QString::fromUtf8("Nastavení převzít z..."), this));
    take_->setAutoDefault(false);
    box_->addWidget(take_);
    connect(take_, &QPushButton::clicked, this, [this] {
      if (Zz()) Zz()->bt2D_GetProperties();
    });
    connect(radios_, &QButtonGroup::idClicked, this, [this](int) { Change(); });
    connect(pattern_, &QComboBox::activated, this, [this] { Change(); });
    connect(colour_, &QComboBox::activated, this, [this] { Change(); });
    connect(angle_, &QLineEdit::editingFinished, this, [this] { Change(); });
    connect(factor_, &QLineEdit::editingFinished, this, [this] { Change(); });
  }
  void Start(int) override {
    // Main is needed as well as Zz(), because the pattern names come from it. Without either of
    // them the lists stay empty and the command is not started.
    if (!Zz() || !Main()) return;
    // The editor ends the list by answering with something other than 0. The index is tested too,
    // so at most 1000 names (0 to 999) are added even if it never does.
    for (int16_t i = 0;; ++i) {
      std::string name;
      if (Main()->e2D_strAddHatchName(name, i) != 0 || i > 999) break;
      pattern_->addItem(FromAnsi(name));
    }
    FillColours(colour_, Main(), 1);
    int16_t select = 0, type = 0, colour = 1;
    double angle = 0, factor = 1;
    Zz()->bt2D_StartHatch(&select, &type, &colour, &angle, &factor);
    // The patterns and colours have to be in their lists before this, or there would be no entries
    // to select.
    Show(type, colour, angle, factor);
    // Any answer other than 1 selects inserting.
    if (QAbstractButton* b = radios_->button(select == 1 ? 1 : 0)) b->setChecked(true);
    Enable();
  }
  void RefreshProperties() override {
    if (!Zz()) return;
    int16_t type = 0, colour = 1;
    double angle = 0, factor = 1;
    Zz()->bt2D_GetHatchProperties(&type, &colour, &angle, &factor);
    Show(type, colour, angle, factor);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelHatch(); }

 private:
  void Show(int16_t type, int16_t colour, double angle, double factor) {
    // Pattern numbers start at 0 like the list's indexes and need no shift, unlike the colours in
    // the next line.
    pattern_->setCurrentIndex(type);
    // Colour 0 is shown like colour 1, at index 0, so the list does not end up without a
    // selection; colour 4 gives index 3.
    colour_->setCurrentIndex(std::max<int>(colour, 1) - 1);
    // Angle and factor are plain numbers here, not lengths in the drawing's unit. QString::number
    // shows six significant digits, so 12.345678 appears as 12.3457, and Change later reads that
    // text.
    angle_->setText(QString::number(angle));
    factor_->setText(QString::number(factor));
  }
  void Enable() {
    // Erasing needs neither pattern nor colour, angle or scale. With no button checked the id is
    // -1, which counts as inserting.
    const bool put = radios_->checkedId() != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{pattern_, colour_, angle_, factor_, take_}) w->setEnabled(put);
  }
  void Change() {
    Enable();
    if (!Zz()) return;
    Zz()->bt2D_ChangeHatchSelection(int16_t(std::max(0, radios_->checkedId())), int16_t(pattern_->currentIndex()),
                                    int16_t(colour_->currentIndex() + 1), CommaToDot(angle_->text()).toDouble(),
                                    CommaToDot(factor_->text()).toDouble());
  }
  QButtonGroup* radios_;
  QComboBox *pattern_, *colour_;
  QLineEdit *angle_, *factor_;
  QPushButton* take_;
};

// ---- Selection tools: move, mirror, stretch, erase -------------------------

// A tool whose options are a selection code and some switches.
class TSelectionTool : public TTitled {
 public:
  // Holds what differs between the selection tools, so one class serves them. The vector passed to
  // start and change has one entry per switch, in the order of the list, and a callback may index
  // only as many entries as its definition has switches.
  struct TDef {
    const char* templ;
    std::vector<std::pair<const char*, const char*>> radios;
    std::vector<std::pair<const char*, const char*>> switches;
    std::function<void(IZiZode2D&, int16_t*, std::vector<int16_t>&)> start;
    std::function<void(IZiZode2D&, int16_t, const std::vector<int16_t>&)> change;
    std::function<void(IZiZode2D&)> cancel;
  };
  // The base class is initialised first, so def.templ is read before def is moved into def_. From
  // then on def is used up, and the body has to take the lists from def_.
  TSelectionTool(CDlg_ZiZode* owner, QWidget* parent, TDef def) : TTitled(owner, parent, def.templ), def_(std::move(def)) {
    radios_ = SelectionRadios(this, box_, def_.radios);
    connect(radios_, &QButtonGroup::idClicked, this, [this](int) { Change(); });
    switches_ = CheckBoxes(this, box_, def_.switches, [this] { Change(); });
  }
  void Start(int) override {
    if (!Zz()) return;
    int16_t select = 1;
    // Sized before the call, because the start callbacks take the addresses of the elements; an
    // empty vector would leave them nothing to point to.
    std::vector<int16_t> flags(switches_.size(), 0);
    def_.start(*Zz(), &select, flags);
    Check(radios_, select);
    // The switches take any value other than 0 as on, while Change sends back exactly 0 or 1.
    for (size_t i = 0; i < flags.size(); ++i) switches_[i]->setChecked(flags[i] != 0);
  }
  void Cancel(IZiZode2D& zz) override { def_.cancel(zz); }

 private:
  void Change() {
    if (!Zz()) return;
    std::vector<int16_t> flags;
    for (QCheckBox* c : switches_) flags.push_back(c->isChecked() ? 1 : 0);
    const int code = radios_->checkedId();
    // checkedId is -1 when no button is checked; code 1, the first button, is sent then.
    def_.change(*Zz(), int16_t(code < 1 ? 1 : code), flags);
  }
  TDef def_;
  QButtonGroup* radios_;
  std::vector<QCheckBox*> switches_;
};

// The positions give the codes 1, 2 and 3 through SelectionRadios, so entries may not be
// reordered. Move and mirror share this list.
const std::vector<std::pair<const char*, const char*>> kPickRadios = {
    {"2069", "Element"}, {"2070", "Obdélník"}, {"2071", "Ohrada"}};

// f[0] is the copy switch and f[1] the second one, as listed in the same definition. Adding or
// reordering switches means changing both callbacks too.
TSelectionTool::TDef MoveDef() {
  return {"2010", kPickRadios, {{"2072", "Kopírování"}, {"2073", "S sebou"}},
          [](IZiZode2D& z, int16_t* s, std::vector<int16_t>& f) { z.bt2D_StartMove(s, &f[0], &f[1]); },
          [](IZiZode2D& z, int16_t s, const std::vector<int16_t>& f) { z.bt2D_ChangeMoveSelection(s, f[0], f[1]); },
          [](IZiZode2D& z) { z.bt2D_CancelMove(); }};
}
// There is only one switch, so f has a single element and f[1] does not exist here.
TSelectionTool::TDef MirrDef() {
  return {"2013", kPickRadios, {{"2072", "Kopírování"}},
          [](IZiZode2D& z, int16_t* s, std::vector<int16_t>& f) { z.bt2D_StartMirr(s, &f[0]); },
          [](IZiZode2D& z, int16_t s, const std::vector<int16_t>& f) { z.bt2D_ChangeMirrSelection(s, f[0]); },
          [](IZiZode2D& z) { z.bt2D_CancelMirr(); }};
}
// Code 1 picks a point here and not an element, so the tool has its own radio captions. It has no
// switches, and the flag vectors reach the callbacks empty and unused.
TSelectionTool::TDef StretchDef() {
  return {"2015", {{"2069", "Bod"}, {"2070", "Obdélník"}, {"2071", "Ohrada"}}, {},
          [](IZiZode2D& z, int16_t* s, std::vector<int16_t>&) { z.bt2D_StartStretch(s); },
          [](IZiZode2D& z, int16_t s, const std::vector<int16_t>&) { z.bt2D_ChangeStretchSelection(s); },
          [](IZiZode2D& z) { z.bt2D_CancelStretch(); }};
}
// A fourth button adds code 4 for partial erasing. Its id "2072" is that of the copy box in the
// move and mirror dialogs, where it belongs to another template.
TSelectionTool::TDef ErasDef() {
  return {"2016", {{"2069", "Element"}, {"2070", "Obdélník"}, {"2071", "Ohrada"}, {"2072", "Částečné vymazání"}}, {},
          [](IZiZode2D& z, int16_t* s, std::vector<int16_t>&) { z.bt2D_StartEras(s); },
          [](IZiZode2D& z, int16_t s, const std::vector<int16_t>&) { z.bt2D_ChangeErasSelection(s); },
          [](IZiZode2D& z) { z.bt2D_CancelEras(); }};
}

// ---- Rotate (2149) ---------------------------------------------------------------

class CDlg_Rota : public TTitled {
 public:
  CDlg_Rota(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2012") {
    radios_ = SelectionRadios(this, box_, kPickRadios());
    copy_ = Named(this, "2072", new QCheckBox(QString::fromUtf8("Kopírování"), this));
    box_->addWidget(copy_);
    drag_ = Named(this, "2076", new QRadioButton(QString::fromUtf8("S sebou"), this));
    fixed_ = Named(this, "2077", new QRadioButton(QString::fromUtf8("Pevný úhel"), this));
    // Dragging and fixed angle exclude each other in a group of their own. If they were in
    // radios_, choosing one would uncheck the selection button and its code would be lost.
    auto* mode = new QButtonGroup(this);
    mode->addButton(drag_);
    mode->addButton(fixed_);
    box_->addWidget(drag_);
    box_->addWidget(fixed_);
    auto* row = new QHBoxLayout;
    angle_ = NumberField(this, "2078");
    spin_ = Named(this, "2079", new QSpinBox(this));
    spin_->setRange(0, 360);
    direction_ = Named(this, "2152", new QToolButton(this));
    direction_->setCheckable(true);
    direction_->setText(Text(2152).section('\n', 0, 0));
    row->addWidget(angle_, 1);
    row->addWidget(spin_);
    row->addWidget(direction_);
    box_->addLayout(row);
    // The selection and the copy box do not affect the mode, so they pass on the current one from
    // dragOn_. The angle controls pass false, as they are enabled only for a fixed angle.
    connect(radios_, &QButtonGroup::idClicked, this, [this](int) { Change(dragOn_); });
    connect(copy_, &QCheckBox::clicked, this, [this] { Change(dragOn_); });
    // SetDrag runs first, so that dragOn_ and the enabled fields already match the mode when
    // Change sends it.
    connect(drag_, &QRadioButton::clicked, this, [this] { SetDrag(true), Change(true); });
    connect(fixed_, &QRadioButton::clicked, this, [this] { SetDrag(false), Change(false); });
    connect(direction_, &QToolButton::clicked, this, [this] { Change(false); });
    connect(angle_, &QLineEdit::editingFinished, this, [this] { Change(false); });
    // valueChanged is emitted for setValue as well as for the user's steps, so code that moves the
    // spin box to follow the text has to block it, as SpinToAngle does.
    connect(spin_, &QSpinBox::valueChanged, this, [this](int v) { angle_->setText(QString::number(v)); });
    // The spin steps from the angle shown, not from where it last stood.
    connect(angle_, &QLineEdit::textEdited, this, [this] { SpinToAngle(); });
  }
  void Start(int) override {
    if (!Zz()) return;
    int16_t select = 1, copy = 0, drag = 0, clockwise = 0;
    double angle = 0;
    Zz()->bt2D_StartRota(&select, &copy, &drag, &clockwise, &angle);
    Check(radios_, select);
    copy_->setChecked(copy != 0);
    direction_->setChecked(clockwise != 0);
    angle_->setText(QString::number(angle));
    // setText emits no textEdited signal, so the spin box has to be brought to the new angle
    // explicitly.
    SpinToAngle();
    SetDrag(drag != 0);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelRota(); }

 private:
  void SpinToAngle() {
    // Without the blocker, setValue would emit valueChanged and the rounded number would replace
    // the user's text: typing 45.5 would turn into 46.
    const QSignalBlocker quiet(spin_);
    // The spin box holds whole degrees from 0 to 360, so the angle is limited and rounded: 400
    // gives 360, -5 gives 0, and a text that is no number gives 0.
    spin_->setValue(int(std::lround(std::clamp(CommaToDot(angle_->text()).toDouble(), 0.0, 360.0))));
  }
  // Keeps dragOn_, the two radio buttons and the enabled angle controls together, so the mode
  // should be changed only through here. Checking a button this way emits no clicked signal and
  // sends nothing.
  void SetDrag(bool on) {
    dragOn_ = on;
    (on ? drag_ : fixed_)->setChecked(true);
    angle_->setEnabled(!on);
    spin_->setEnabled(!on);
    direction_->setEnabled(!on);
  }
  void Change(bool drag) {
    if (!Zz()) return;
    // The limits are those of the spin box, but the fraction is kept: "45,5" is sent as 45.5. The
    // text in the field is not changed.
    const double angle = std::clamp(CommaToDot(angle_->text()).toDouble(), 0.0, 360.0);
    const int code = radios_->checkedId();
    Zz()->bt2D_ChangeRotaSelection(int16_t(code < 1 ? 1 : code), copy_->isChecked() ? 1 : 0, drag ? 1 : 0,
                                   direction_->isChecked() ? 1 : 0, angle);
  }
  // Inside this class the name hides the list of the same name outside it. The vector is built
  // anew at each call and lives until SelectionRadios has made the buttons.
  static std::vector<std::pair<const char*, const char*>> kPickRadios() {
    return {{"2069", "Element"}, {"2070", "Obdélník"}, {"2071", "Ohrada"}};
  }
  QButtonGroup* radios_;
  QCheckBox* copy_;
  QRadioButton *drag_, *fixed_;
  QLineEdit* angle_;
  QSpinBox* spin_;
  QToolButton* direction_;
  bool dragOn_ = false;
};

// ---- Trim, chamfer and fillet (2139) ------------------------------------------------

class CDlg_Trim : public TTitled {
 public:
  CDlg_Trim(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2014") {
    radios_ = new QButtonGroup(this);
    const std::pair<const char*, const char*> items[] = {{"2082", "Ořez dvěma čárami"},
                                                         {"2081", "Ořez jednou čarou"},
                                                         {"2080", "Fázování"},
                                                         {"2083", "Zaoblení"}};
    // The ids start at 0 here, not at 1 as in SelectionRadios. Enable depends on this order: 2 is
    // the chamfer with its length and 3 the fillet with its radius.
    int code = 0;
    for (const auto& [id, caption] : items) {
      auto* r = Named(this, id, new QRadioButton(QString::fromUtf8(caption), this));
      radios_->addButton(r, code++);
      box_->addWidget(r);
    }
    auto* form = new QFormLayout;
    chamfer_ = NumberField(this, "2087");
    radius_ = NumberField(this, "2085");
    chamferUnit_ = Named(this, "2096", new QLabel(this));
    radiusUnit_ = Named(this, "2090", new QLabel(this));
    auto* c = new QHBoxLayout;
    c->addWidget(chamfer_, 1);
    c->addWidget(chamferUnit_);
    auto* r = new QHBoxLayout;
    r->addWidget(radius_, 1);
    r->addWidget(radiusUnit_);
    form->addRow(QString::fromUtf8("Délka:"), c);
    form->addRow(QString::fromUtf8("Poloměr:"), r);
    box_->addLayout(form);
    // A null pointer says that no length field was left, so Change gives no message and does not
    // rewrite the lengths.
    connect(radios_, &QButtonGroup::idClicked, this, [this](int) { Change(nullptr); });
    connect(chamfer_, &QLineEdit::editingFinished, this, [this] { Change(chamfer_); });
    connect(radius_, &QLineEdit::editingFinished, this, [this] { Change(radius_); });
  }
  void Start(int) override {
    if (!Zz()) return;
    // The scale type goes in from the owner and may come back changed, so the unit labels are set
    // after the call.
    int16_t select = 0, scaleType = owner_->Args().scaleType;
    double chamfer = 0, radius = 0;
    Zz()->bt2D_StartTrim(&select, &chamfer, &radius, &scaleType);
    if (QAbstractButton* b = radios_->button(select)) b->setChecked(true);
    ShowLength(chamfer_, chamfer);
    ShowLength(radius_, radius);
    chamferUnit_->setText(UnitText(scaleType));
    radiusUnit_->setText(UnitText(scaleType));
    // Comes after the button has been checked, because the enabled fields depend on the checked id
    // and setChecked does not trigger Change.
    Enable();
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelTrim(); }

 private:
  void Enable() {
    chamfer_->setEnabled(radios_->checkedId() == 2);
    chamferUnit_->setEnabled(radios_->checkedId() == 2);
    radius_->setEnabled(radios_->checkedId() == 3);
    radiusUnit_->setEnabled(radios_->checkedId() == 3);
  }
  // A change: both lengths converted (the chamfer first); a field left
  // with a text that does not convert gets the syntax message.
  void Change(QLineEdit* left) {
    Enable();
    double chamfer = 0, radius = 0;
    // If the chamfer fails, the radius is not converted at all. okRadius is then false as well, so
    // only okChamfer tells which field to blame.
    const bool okChamfer = ReadLength(chamfer_, chamfer), okRadius = okChamfer && ReadLength(radius_, radius);
    if (left && !(okChamfer && okRadius)) {
      // The message goes to the first field that fails, which need not be the one just left:
      // leaving the radius while the chamfer reads "abc" puts the focus on the chamfer.
      SyntaxError(okChamfer ? radius_ : chamfer_);
      return;
    }
    if (!Zz()) return;
    // Both lengths are passed by address, so the editor can adjust them. That is why they are
    // shown again afterwards when a length was edited.
    Zz()->bt2D_ChangeTrimSelection(int16_t(std::max(0, radios_->checkedId())), &chamfer, &radius);
    if (left) {
      ShowLength(chamfer_, chamfer);
      ShowLength(radius_, radius);
    }
  }
  QButtonGroup* radios_;
  QLineEdit *chamfer_, *radius_;
  QLabel *chamferUnit_, *radiusUnit_;
};

// ---- Markers (2145 with divisions, 2158 on the wall) ---------------------------------

class CDlg_Marker : public TTitled {
 public:
  // Serves two templates. With divider the dialog has divisions_ but no lineType_ or factor_; on
  // the wall it is the other way round. The missing controls stay null, and the methods below test
  // for that or for divider_.
  CDlg_Marker(CDlg_ZiZode* owner, QWidget* parent, bool divider)
      : TTitled(owner, parent, divider ? "2025" : "2032"), divider_(divider) {
    auto* form = new QFormLayout;
    colour_ = Named(this, "2051", new QComboBox(this));
    if (divider_) {
      divisions_ = Named(this, "2111", new QSpinBox(this));
      divisions_->setRange(1, 100);
      form->addRow(QString::fromUtf8("Počet dílů:"), divisions_);
      connect(divisions_, &QSpinBox::editingFinished, this, [this] { Change(); });
    } else {
      lineType_ = Named(this, "2050", new QComboBox(this));
      factor_ = NumberField(this, "2053");
      form->addRow(QString::fromUtf8("Typ čáry:"), lineType_);
      connect(lineType_, &QComboBox::activated, this, [this] { Change(); });
      connect(factor_, &QLineEdit::editingFinished, this, [this] { FactorLeft(); });
    }
    form->addRow(QString::fromUtf8("Barva:"), colour_);
    if (!divider_) form->addRow(QString::fromUtf8("Měřítko:"), factor_);
    box_->addLayout(form);
    connect(colour_, &QComboBox::activated, this, [this] { Change(); });
  }
  void Start(int) override {
    if (!Zz() || !Main()) return;
    int16_t select = 1, count = 0, lineType = 1, colour = 1, divisions = 1;
    double factor = 1;
    // The factor stands before the divisions here, whereas bt2D_GetMarkerProperties takes the
    // divisions before the factor. The presets keep the values valid for the controls if one is
    // not written.
    Zz()->bt2D_StartMarker(&select, &count, &lineType, &colour, &factor, &divisions);
    FillColours(colour_, Main(), colour);
    // The pointers tell which form of the dialog this is; controls it does not have are skipped.
    if (lineType_) FillLineTypes(lineType_, Main(), count, lineType);
    if (factor_) ShowFactor(factor);
    if (divisions_) divisions_->setValue(divisions);
  }
  void CycleColour(int step) override {
    colour_->setCurrentIndex(CycleIndex(colour_->currentIndex(), colour_->count(), step));
    // The list emits nothing when its index is set from code, so the change is sent from here.
    Change();
  }
  void RefreshProperties() override {
    // Returns early for the form with divisions, where lineType_ and factor_ are null and the
    // lines below would dereference them.
    if (!Zz() || divider_) return;
    int16_t select = 1, lineType = 1, colour = 1, divisions = 0;
    double factor = 1;
    Zz()->bt2D_GetMarkerProperties(&select, &lineType, &colour, &divisions, &factor);
    lineType_->setCurrentIndex(lineType - 1);
    colour_->setCurrentIndex(colour - 1);
    ShowFactor(factor);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelMarker(); }

 private:
  void Change() {
    if (!Zz()) return;
    const int16_t colour = int16_t(colour_->currentIndex() + 1);
    if (divider_) {
      // Without line type and factor fields, fixed values fill their places: line type 1 and
      // factor 0. The wall form instead passes 0 for the divisions in Pass.
      Zz()->bt2D_ChangeMarkerSelection(0, 1, colour, 0.0, int16_t(divisions_->value()));
      return;
    }
    double factor = 0;
    // As in the element dialog, an unreadable factor does not hold up a new colour or line type;
    // the value last shown is sent.
    if (!Factor(factor)) factor = factor_->property("value").toDouble();
    Pass(colour, factor);
  }
  // The factor field as in the element dialog.
  void ShowFactor(double factor) { ShowLength(factor_, factor); }
  bool Factor(double& out) { return ReadLength(factor_, out); }
  // Does not test Zz() itself, so a caller must have done so, as Change and FactorLeft do. It is
  // for the wall form only, since it uses lineType_.
  void Pass(int16_t colour, double factor) {
    Zz()->bt2D_ChangeMarkerSelection(1, int16_t(lineType_->currentIndex() + 1), colour, factor, 0);
  }
  void FactorLeft() {
    if (!Zz()) return;
    double factor = 0;
    if (!Factor(factor)) {
      // Returns before Pass, so a factor that does not convert never reaches the editor. After a
      // good one, ShowFactor also renews the value kept for Change.
      SyntaxError(factor_);
      return;
    }
    Pass(int16_t(colour_->currentIndex() + 1), factor);
    ShowFactor(factor);
  }
  bool divider_;
  QComboBox* colour_;
  // These null defaults matter: the constructor creates only the controls of its own form, and
  // Start decides by these pointers what to fill.
  QComboBox* lineType_ = nullptr;
  QLineEdit* factor_ = nullptr;
  QSpinBox* divisions_ = nullptr;
};

// ---- Hatch extension of the wall (2162) ---------------------------------------------

class CDlg_HatchAdd : public TTitled {
 public:
  CDlg_HatchAdd(CDlg_ZiZode* owner, QWidget* parent) : TTitled(owner, parent, "2024") {
    radios_ = new QButtonGroup(this);
    auto* draw = Named(this, "2118", new QRadioButton(QString::fromUtf8("Kreslení"), this));
    auto* change = Named(this, "2108", new QRadioButton(QString::fromUtf8("Změna"), this));
    radios_->addButton(draw, 0);
    radios_->addButton(change, 1);
    list_ = Named(this, "2054", new QComboBox(this));
    note_ = Named(this, "2123", new QLabel(QString::fromUtf8("Šrafura stěny:"), this));
    none_ = Named(this, "2124", new QLabel(QString::fromUtf8("Ve vybrané stěně neexistuje žádná šrafura."), this));
    none_->setWordWrap(true);
    // Hidden at first; Start shows this text in place of note_ when the wall has no hatch.
    none_->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{draw, change, note_, list_, none_}) box_->addWidget(w);
    connect(radios_, &QButtonGroup::idClicked, this, [this](int) { Change(); });
    connect(list_, &QComboBox::activated, this, [this] { Change(); });
  }
  void Start(int) override {
    if (!Zz()) return;
    int16_t select = 0, type = 0;
    // The layer name is made from the number of the selected detail: 2 gives "lyr_w2". A negative
    // number is raised to 0 and gives "lyr_w0".
    const std::string wall = "lyr_w" + std::to_string(std::max(0, owner_->SelectedDetail()));
    // Only an answer of 1 leads to filling the list. With any other the controls are disabled and
    // the label about the missing hatch is shown.
    if (Zz()->bt2D_StartHatchAdd(&select, &type, wall.c_str()) == 1) {
      for (int16_t i = 0; i <= 999; ++i) {
        std::string name;
        // Names are taken until the editor answers with something other than 0, at most 1000 of
        // them. The list index equals the editor's number, so neither Start nor Change shifts it.
        if (Zz()->bt2D_strGetHatchAddName(name, i) != 0) break;
        list_->addItem(FromAnsi(name));
      }
      list_->setCurrentIndex(type);
      if (QAbstractButton* b = radios_->button(select == 1 ? 1 : 0)) b->setChecked(true);
      // The wall was accepted but has no names to offer: the controls are disabled, while the
      // label about the missing hatch stays hidden.
      if (list_->count() == 0) SetEnabled(false);
      return;
    }
    note_->hide();
    SetEnabled(false);
    none_->show();
  }
  void RefreshProperties() override {
    if (!Zz()) return;
    int16_t type = 0;
    Zz()->bt2D_GetHatchAddProperties(&type);
    list_->setCurrentIndex(type);
  }
  void Cancel(IZiZode2D& zz) override { zz.bt2D_CancelHatchAdd(); }

 private:
  // A QButtonGroup is not a widget and cannot be disabled as a whole, so its buttons are handled
  // one by one. Unlike QWidget::setEnabled, this leaves the labels as they are.
  void SetEnabled(bool on) {
    for (QAbstractButton* b : radios_->buttons()) b->setEnabled(on);
    list_->setEnabled(on);
  }
  void Change() {
    // With no button checked the id -1 is raised to 0, drawing.
    if (Zz()) Zz()->bt2D_ChangeHatchAddSelection(int16_t(std::max(0, radios_->checkedId())), int16_t(list_->currentIndex()));
  }
  QButtonGroup* radios_;
  QComboBox* list_;
  QLabel *note_, *none_;
};

// ---- Border lines and wall lines (only a note) ----------------------------

class TNoteTool : public TTitled {
 public:
  // The dialog has no controls, so nothing is sent between Start and Cancel. wallLine chooses the
  // editor command, and both methods test the same flag so that the command cancelled is the one
  // started.
  TNoteTool(CDlg_ZiZode* owner, QWidget* parent, const char* templ, const char* note, bool wallLine)
      : TTitled(owner, parent, templ), wallLine_(wallLine) {
    auto* l = new QLabel(QString::fromUtf8(note), this);
    l->setWordWrap(true);
    box_->addWidget(l);
  }
  void Start(int) override {
    if (!Zz()) return;
    if (wallLine_) Zz()->bt2D_StartWandlinie();
    else Zz()->bt2D_StartTrennlinie();
  }
  void Cancel(IZiZode2D& zz) override {
    if (wallLine_) zz.bt2D_CancelWandlinie();
    else zz.bt2D_CancelTrennlinie();
  }

 private:
  bool wallLine_;
};

}  // namespace

// Makes the dialog without starting it; Start has to be called separately. The element dialog
// serves five commands and needs the same command number there to choose its type. An unknown
// command gives null, which the caller must test. The widget is owned by the returned pointer and
// is also a child of parent, which deletes its children, so the pointer has to be released or
// destroyed before parent goes.
std::unique_ptr<CDlg_WerkzeugBasis> MakeToolDialog(int command, CDlg_ZiZode* owner, QWidget* parent) {
  switch (command) {
    case kToolLines: case kToolArc: case kToolCircle: case kToolPolyline: case kToolRectangle:
      return std::make_unique<CDlg_Element>(owner, parent);
    case kToolSnap: return std::make_unique<CDlg_Osnp>(owner, parent);
    case kToolGrid: return std::make_unique<CDlg_Grid>(owner, parent);
    case kToolHatch: return std::make_unique<CDlg_Hatch>(owner, parent);
    case kToolRotate: return std::make_unique<CDlg_Rota>(owner, parent);
    case kToolTrim: return std::make_unique<CDlg_Trim>(owner, parent);
    // The last argument selects the form with divisions; the wall marker below uses the same class
    // with line type and scale.
    case kToolMarker: return std::make_unique<CDlg_Marker>(owner, parent, true);
    case kToolWallMarker: return std::make_unique<CDlg_Marker>(owner, parent, false);
    case kToolHatchAdd: return std::make_unique<CDlg_HatchAdd>(owner, parent);
    case kToolMove: return std::make_unique<TSelectionTool>(owner, parent, MoveDef());
    case kToolMirror: return std::make_unique<TSelectionTool>(owner, parent, MirrDef());
    case kToolStretch: return std::make_unique<TSelectionTool>(owner, parent, StretchDef());
    case kToolErase: return std::make_unique<TSelectionTool>(owner, parent, ErasDef());
    case kToolBorderLines:
      return std::make_unique<TNoteTool>(owner, parent, "2031", "Hraniční čáry: zadejte body čáry.", false);
    case kToolWallLine:
      return std::make_unique<TNoteTool>(owner, parent, "2033", "Čára stěny: zadejte body čáry.", true);
    default: return nullptr;
  }
}

}  // namespace elemedit
