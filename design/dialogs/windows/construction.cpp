// The construction window dialogs: simple (137), extended (139) and with
// top light and parapet element (185). They edit the copy's construction
// record (centimetres), rebuild through the controller after each apply and
// read every value back, since generation may correct it.
// Every caption is Czech: the texts these dialogs were first described with
// are partly German, which the suite's users do not read; each keeps its
// control id, so the dialogs' order and exchange are unchanged.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <cstdlib>

#include "design/dialogs/windows/fensterdlg.h"

namespace {

// Three window construction dialogs share one base and differ in their layout and in the record
// fields they use. Their data members are the meeting point: the constructor registers each
// member's address with the controls and the exchange list, ReadRecord fills the members from the
// record and WriteRecord puts them back. UpdateEnabling greys controls according to the current
// members, and SaveAsDefault hands the members over as keyed default values. Controls have to be
// added before InitCommon is called, because OwnPage collects their ids from the lists filled so
// far. MakeConstructionDialog picks the dialog from the window's F_Typ.
QString U(const char* s) { return QString::fromUtf8(s); }

// Common ground of the three dialogs: helpers that create a control and register its variable in
// one go, plus the values they all have, the parapet height and the two mitre flags. The
// registered pointers lead into the dialog object itself, so they are valid exactly as long as the
// dialog lives.
class CKonstruktionDlg : public CFensterDialog {
 public:
  CKonstruktionDlg(int templateId, QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CFensterDialog(templateId, parent, unit, w, cb, context, kConstruction), w_(w) {}
  // Fetches the record through the window on every call instead of keeping a pointer to it. The
  // result is null when there is no window or no record, so ReadRecord and WriteRecord test it
  // first and then leave everything as it was.
  FENSTER_KONSTRUKTION* K() const { return w_ ? w_->F_pKonstruktion : nullptr; }

 protected:
  // A length field with its record exchange.
  void Length(int id, const QString& label, int x, int y, float* v, double lo, double hi, bool scaled,
              int unitId = 0, int labelId = 0) {
    // The optional unitId and labelId give the unit text and the caption ids of their own, so that
    // UpdateEnabling can grey them along with the field.
    AddField(id, label, x, y, unitId, labelId);
    fields_.push_back({id, v, lo, hi, scaled, true});
    exchange_.push_back({id, v});
  }
  // Registers a whole number from 0 to 100. AddField provides a unit label as for a length, but a
  // count has no unit: the label just added is emptied and taken off unitLabels_. This relies on
  // that label being the last in the list, so nothing may be added between these lines.
  void Count(int id, const QString& label, int x, int y, int32_t* v) {
    AddField(id, label, x, y);
    unitLabels_.back()->setText(QString());
    unitLabels_.pop_back();
    intFields_.push_back({id, v, 0, 100});
    // An exchange entry has a float pointer first and an integer pointer second; one of them is
    // null. A count or a flag therefore passes nullptr before its address.
    exchange_.push_back({id, nullptr, v});
  }
  void Check(int id, const QString& text, int x, int y, int32_t* flag) {
    AddCheck(id, text, x, y, flag);
    exchange_.push_back({id, nullptr, flag});
  }
  void Enable(std::initializer_list<int> ids, bool on) {
    // An id without a control is skipped silently, so a mistyped id shows up only as a control
    // that never changes its state.
    for (int id : ids)
      if (QWidget* w = Control(id)) w->setEnabled(on);
  }
  // The reveal dialog works on the same window. Any result other than 1 ends the handler before
  // anything is marked as edited; otherwise the dialog is marked and refreshed. The simple dialog
  // passes false for showFirst, the other two pass true.
  void RevealButton(int id, int x, int y, bool showFirst) {
    auto* b = new QPushButton(U("Ostění..."), this);
    b->setGeometry(x, y, 120, 26);
    AddControl(id, b);
    connect(b, &QPushButton::clicked, this, [this, showFirst] {
      if (RunRevealDialog(nullptr, unit, w_) != 1) return;
      if (showFirst) Show();
      SetEdited();
      Aktualisieren();
    });
  }
  // Gathers ids in the order length fields, counts, radio buttons, check boxes. Calling it earlier
  // than the last Length, Count, Check or AddRadio would miss the later controls. The reveal and
  // glazing bar buttons go through AddControl and are not gathered from these four lists.
  std::vector<int> OwnPage() const {
    std::vector<int> ids;
    for (const FieldSpec& f : fields_) ids.push_back(f.id);
    for (const IntFieldSpec& f : intFields_) ids.push_back(f.id);
    for (const RadioSpec& r : radios_) ids.push_back(r.id);
    for (const CheckSpec& c : checks_) ids.push_back(c.id);
    return ids;
  }
  // Converts from the display unit to centimetres: with millimetres shown, 1200 becomes 120. The
  // factor starts at 1, so a value passes unchanged if the call does not set it. The const_cast is
  // there because this method is const and FactorToCm is called on a member.
  float Cm(float v) const {
    float f = 1;
    const_cast<CMassEinheit&>(mass).FactorToCm(unit, &f);
    return v * f;
  }
  IniValue D(int key, float v) const { return {key, double(Cm(v)), 0, false}; }  // a shown length
  // For values already held in centimetres, such as the glazing bars' width and thickness. Passing
  // them through D would convert them a second time.
  static IniValue Raw(int key, float cm) { return {key, double(cm), 0, false}; }
  // Whole numbers and flags go into the third place, and the last place tells which of the two
  // numbers counts: true for the integer, false for the length.
  static IniValue L(int key, int32_t v) { return {key, 0, v, true}; }

  FENSTER* w_;
  int32_t mitreLeft = 0, mitreRight = 0;
  float parapet = 0;
};

// ---- 137 ------------------------------------------------------------------------------

class CFensterKonstruktionEinfachDlg : public CKonstruktionDlg {
 public:
  // Lays out the simple dialog. The member initialisers have run before this body starts, so the
  // addresses handed out here already refer to set values.
  CFensterKonstruktionEinfachDlg(QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CKonstruktionDlg(137, parent, unit, w, cb, context) {
    setWindowTitle(U("Konstrukce okna, jednoduchá"));
    AddGroup(U("Rozměry"), 10, 10, 300, 170);
    Length(1104, U("Šířka :"), 20, 34, &width, 25, 1000, true);
    Length(1105, U("Výška :"), 20, 62, &height, 0, 1000, true);
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    Length(1148, U("Převýšení nahoře :"), 20, 90, &rise, 0, 0, false);
    Length(1149, U("Převýšení dole :"), 20, 118, &riseBottom, 0, 0, false);
    // Both rises have 0 for their fixed bounds and refer to the width instead. They are addressed
    // by position: 0 is the width, 1 the height, 2 and 3 the rises. A length inserted above them
    // would shift these indexes and tie the wrong fields to the width.
    fields_[2].halfOf = fields_[3].halfOf = &width;
    Length(1150, U("Výška parapetu :"), 20, 146, &parapet, -50, 1000, true);
    AddGroup(U("Rám"), 10, 186, 300, 84);
    Length(1710, U("Šířka :"), 20, 208, &frameWidth, 0, 1000, false);
    Length(1712, U("Tloušťka :"), 20, 236, &frameThickness, 0, 1000, false);
    AddGroup(U("Způsob otevírání"), 10, 276, 300, 110);
    AddRadio(1152, U("panty vpravo"), 20, 296, &hinge, 0);
    AddRadio(1160, U("panty vlevo"), 160, 296, &hinge, 1);
    AddRadio(1161, U("otevíratelné dovnitř"), 20, 320, &opening, 0);
    AddRadio(1151, U("otevíratelné ven"), 160, 320, &opening, 1);
    // Both buttons of a pair set the same variable, so the pair needs just one exchange entry,
    // under the id of the button that stands for 0.
    exchange_.push_back({1152, nullptr, &hinge});
    exchange_.push_back({1161, nullptr, &opening});
    Check(1548, U("na pokos vlevo"), 20, 346, &mitreLeft);
    Check(1549, U("na pokos vpravo"), 160, 346, &mitreRight);
    RevealButton(1694, 20, 396, false);
    AddSide({{1153, U("Rám :")}, {1155, U("Parapetní deska vnitřní :")}, {1157, U("Parapetní deska vnější :")}},
            {1154, 1156, 1158}, 330, 480);
    InitCommon(OwnPage(), true);
  }
  void ReadRecord() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    height = float(k->FV_ST_dHoehe), width = float(k->FV_ST_dBreite);
    rise = float(k->FV_ST_dStichOben), riseBottom = float(k->FV_ST_dStichUnten);
    parapet = float(k->FK_dBruestungsHoehe);
    // The first element alone decides the hinge side. Side 1 gives 0 (right) and any other side
    // gives 1 (left); without elements it is 0. A stored side of 0 is thus shown as left and
    // written back as 2.
    hinge = k->FK_pElemente && k->FK_lAnzahlElemente > 0 && k->FK_pElemente[0].lAnschlagSeite != 1 ? 1 : 0;
    mitreLeft = k->FK_lMitGehrungLinks, mitreRight = k->FK_lMitGehrungRechts;
    frameWidth = float(k->FK_dRahmenBreite), frameThickness = float(k->FK_dRahmenDicke);
    // The record's 3 means inward (0) and 4 means outward (1). Anything else becomes -1, which
    // matches neither radio button and which WriteRecord leaves alone.
    opening = k->FK_eAnschlag == 3 ? 0 : k->FK_eAnschlag == 4 ? 1 : -1;
  }
  void UpdateEnabling() override {
    // With opening at -1 the record holds a kind these two buttons cannot express. Greying them
    // keeps the user from replacing it by accident.
    Enable({1161, 1151}, opening >= 0);
    Enable({1155, 1157}, riseBottom <= 0);
  }
  void WriteRecord() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    k->FV_ST_dHoehe = height, k->FV_ST_dStichOben = rise, k->FV_ST_dStichUnten = riseBottom;
    k->FV_ST_dBreite = width, k->FK_dBruestungsHoehe = parapet;
    // The reverse of the reading: 1 becomes side 2 and 0 becomes side 1. Only the first element is
    // changed, and the pointer and the count are both tested because a window may have no
    // elements.
    if (k->FK_pElemente && k->FK_lAnzahlElemente > 0) k->FK_pElemente[0].lAnschlagSeite = hinge == 1 ? 2 : 1;
    k->FK_lMitGehrungLinks = mitreLeft, k->FK_lMitGehrungRechts = mitreRight;
    k->FK_dRahmenBreite = frameWidth, k->FK_dRahmenDicke = frameThickness;
    // Two separate tests instead of an else, so that -1 matches neither and the record keeps a
    // kind of opening this dialog does not know.
    if (opening == 1) k->FK_eAnschlag = 4;
    if (opening == 0) k->FK_eAnschlag = 3;
  }
  // The two flags are stored the other way round from the members: hinge 0 (right) is saved as 1,
  // and opening 0 (inward) as 1. An opening of -1 is saved as 0, just like outward. The frame's
  // width and thickness are not among the values saved here.
  void SaveAsDefault() override {
    SaveConstructionDefaults(61754,
                             {D(61761, width), D(61780, height), D(61765, rise), D(61781, riseBottom),
                              D(61764, parapet), L(61782, opening == 0), L(61783, hinge == 0)},
                             {61757, 61758, 61759, 61760});
  }
  float width = 0, height = 0, rise = 0, riseBottom = 0, frameWidth = 0, frameThickness = 0;
  // Opening starts at -1, not known, so that without a record neither direction is claimed.
  int32_t hinge = 0, opening = -1;
};

// ---- 139 ------------------------------------------------------------------------------

class CFensterKonstruktionErweitertDlg : public CKonstruktionDlg {
 public:
  // Lays out the extended dialog, with the left and right heights separate and a middle column for
  // mullions and transoms. Both groups follow one pattern: count, width, kind of division, first
  // distance, spacing.
  CFensterKonstruktionErweitertDlg(QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CKonstruktionDlg(139, parent, unit, w, cb, context) {
    setWindowTitle(U("Konstrukce okna, rozšířená"));
    AddGroup(U("Rozměry"), 10, 10, 300, 170);
    Length(1104, U("Šířka :"), 20, 34, &width, 25, 1000, true);
    Length(1163, U("Výška vlevo :"), 20, 62, &heightLeft, 0, 1000, true);
    Length(1164, U("Výška vpravo :"), 20, 90, &heightRight, 0, 1000, true);
    Length(1148, U("Převýšení nahoře :"), 20, 118, &rise, 0, 0, false);
    // Applies to the field added last, the rise, so this line has to stay directly after its
    // Length call.
    fields_.back().halfOf = &width;
    Length(1150, U("Výška parapetu :"), 20, 146, &parapet, -30, 1000, true);
    AddGroup(U("Rám"), 10, 186, 300, 84);
    Length(1167, U("Šířka :"), 20, 208, &frameWidth, 0, 100, true);
    Length(1175, U("Tloušťka :"), 20, 236, &frameThickness, 0, 100, true);
    Check(1284, U("vytvořit jen otvor ve stěně"), 20, 280, &onlyOpening);
    Check(1165, U("s parapetní deskou"), 20, 304, &withSill);
    Check(1548, U("na pokos vlevo"), 20, 328, &mitreLeft);
    Check(1549, U("na pokos vpravo"), 160, 328, &mitreRight);
    RevealButton(1707, 20, 360, true);
    // Mullions and transoms in the middle column.
    AddGroup(U("Sloupky"), 320, 10, 300, 196);
    Count(1166, U("Počet :"), 330, 34, &mullions);
    Length(1168, U("Šířka :"), 330, 62, &mullionWidth, 0, 100, true);
    AddRadio(1176, U("souměrné dělení"), 330, 90, &mullionAsym, 0);
    AddRadio(1177, U("nesouměrné dělení"), 330, 112, &mullionAsym, 1);
    exchange_.push_back({1176, nullptr, &mullionAsym});
    Length(1169, U("první vzdálenost zleva :"), 330, 138, &mullionFirst, 0, 1000, true);
    Length(1170, U("Rozteč dalších sloupků :"), 330, 166, &mullionSpacing, 0, 1000, true);
    AddGroup(U("Příčníky"), 320, 212, 300, 196);
    Count(1171, U("Počet :"), 330, 236, &transoms);
    Length(1172, U("Šířka :"), 330, 264, &transomWidth, 0, 100, true);
    AddRadio(1178, U("souměrné dělení"), 330, 292, &transomAsym, 0);
    AddRadio(1180, U("nesouměrné dělení"), 330, 314, &transomAsym, 1);
    exchange_.push_back({1178, nullptr, &transomAsym});
    Length(1173, U("první vzdálenost zdola : "), 330, 340, &transomFirst, 0, 1000, true);
    Length(1174, U("Rozteč dalších příčníků :"), 330, 368, &transomSpacing, 0, 1000, true);
    AddSide({{1153, U("Rám :")}, {1155, U("Parapetní deska vnitřní :")}, {1157, U("Parapetní deska vnější :")}},
            {1154, 1156, 1158}, 640, 500);
    InitCommon(OwnPage(), true);
  }
  void ReadRecord() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    heightLeft = float(k->FV_AL_dHoeheLinks), heightRight = float(k->FV_AL_dHoeheRechts);
    width = float(k->FV_AL_dBreite), rise = float(k->FV_AL_dStichOben);
    parapet = float(k->FK_dBruestungsHoehe);
    frameWidth = float(k->FK_dRahmenBreite), frameThickness = float(k->FK_dRahmenDicke);
    withSill = k->FK_lMitFensterbank, onlyOpening = k->FK_lNurWandoeffnung;
    mitreLeft = k->FK_lMitGehrungLinks, mitreRight = k->FK_lMitGehrungRechts;
    // Counts are signed: above 0 asymmetric with that count, else symmetric.
    mullionAsym = k->FV_AL_dAnzahlPfosten >= 1 ? 1 : 0;
    // The sign went into mullionAsym above, so only the size is left here: -3 gives 3 mullions
    // evenly divided, 3 gives 3 with their own distances. Signed turns this back when writing; the
    // transoms work alike.
    mullions = int32_t(std::fabs(k->FV_AL_dAnzahlPfosten));
    mullionWidth = float(k->FV_AL_dBreitePfosten);
    mullionFirst = float(k->FV_AL_dAbstandPfosten1), mullionSpacing = float(k->FV_AL_dAbstandPfosten2);
    transomAsym = k->FV_AL_dAnzahlRiegel >= 1 ? 1 : 0;
    transoms = int32_t(std::fabs(k->FV_AL_dAnzahlRiegel));
    transomWidth = float(k->FV_AL_dBreiteRiegel);
    transomFirst = float(k->FV_AL_dAbstandRiegel1), transomSpacing = float(k->FV_AL_dAbstandRiegel2);
  }
  void UpdateEnabling() override {
    Enable({1155, 1156, 1157, 1158}, withSill > 0);
    // When only the opening in the wall is wanted, the controls for frame, mullions and transoms
    // go grey. The test is for 0 or less, so a negative flag counts as off.
    const bool frame = onlyOpening <= 0;
    Enable({1153, 1154, 1167, 1175, 1166, 1171}, frame);
    // The distances depend on the chosen division, while the widths and the division buttons
    // depend on a count other than 0. The count fields themselves stay enabled as long as there is
    // a frame, otherwise a count of 0 could never be raised again.
    Enable({1169, 1170}, frame && mullionAsym == 1);
    Enable({1168, 1176, 1177}, frame && mullions != 0);
    Enable({1173, 1174}, frame && transomAsym == 1);
    Enable({1172, 1178, 1180}, frame && transoms != 0);
  }
  // Packs count and division into one number: 3 even becomes -3, 3 uneven stays 3. A count of 0
  // has no sign to carry the choice, so uneven with 0 reads back as even.
  static double Signed(int32_t count, int32_t asym) { return asym == 0 && count > 0 ? -double(count) : double(count); }
  void WriteRecord() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    k->FV_AL_dHoeheLinks = heightLeft, k->FV_AL_dHoeheRechts = heightRight;
    k->FV_AL_dBreite = width, k->FV_AL_dStichOben = rise, k->FK_dBruestungsHoehe = parapet;
    k->FK_dRahmenBreite = frameWidth, k->FK_dRahmenDicke = frameThickness;
    k->FK_lMitFensterbank = withSill, k->FK_lNurWandoeffnung = onlyOpening;
    k->FK_lMitGehrungLinks = mitreLeft, k->FK_lMitGehrungRechts = mitreRight;
    k->FV_AL_dAnzahlPfosten = Signed(mullions, mullionAsym);
    k->FV_AL_dAnzahlRiegel = Signed(transoms, transomAsym);
    k->FV_AL_dBreitePfosten = mullionWidth, k->FV_AL_dBreiteRiegel = transomWidth;
    k->FV_AL_dAbstandPfosten1 = mullionFirst, k->FV_AL_dAbstandPfosten2 = mullionSpacing;
    k->FV_AL_dAbstandRiegel1 = transomFirst, k->FV_AL_dAbstandRiegel2 = transomSpacing;
  }
  // Here the count and the division are saved under separate keys, so the count stays unsigned.
  // The division flag is reversed: 1 stands for even, where the member has 0.
  void SaveAsDefault() override {
    SaveConstructionDefaults(
        61755,
        {D(61761, width), D(61762, heightLeft), D(61763, heightRight), D(61764, parapet), D(61765, rise),
         D(61766, frameWidth), D(61767, frameThickness), L(61768, withSill), L(61769, mullions),
         D(61770, mullionWidth), L(61771, mullionAsym == 0), D(61772, mullionFirst), D(61774, mullionSpacing),
         L(61775, transoms), D(61776, transomWidth), L(61777, transomAsym == 0), D(61778, transomFirst),
         D(61779, transomSpacing)},
        {61757, 61758, 61759});
  }
  float width = 0, heightLeft = 0, heightRight = 0, rise = 0, frameWidth = 0, frameThickness = 0;
  float mullionWidth = 0, mullionFirst = 0, mullionSpacing = 0, transomWidth = 0, transomFirst = 0,
        transomSpacing = 0;
  // The flags are 32 bit integers rather than bool because the check boxes, radio buttons and
  // exchange entries take int32_t pointers.
  int32_t mullions = 0, transoms = 0, mullionAsym = 0, transomAsym = 0, withSill = 0, onlyOpening = 0;
};

// ---- 185 ------------------------------------------------------------------------------

class CFensterKonstruktionOberlichtDlg : public CKonstruktionDlg {
 public:
  // Lays out the dialog for a window stacked from up to three elements. The indexes 0, 1 and 2
  // given to BarsButton select top light, basic element and parapet element in bar, and they have
  // to agree with the names listed there.
  CFensterKonstruktionOberlichtDlg(QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CKonstruktionDlg(185, parent, unit, w, cb, context) {
    setWindowTitle(U("Konstrukce okna s vrchním světlíkem a parapetním prvkem"));
    AddGroup(U("Rozměry"), 10, 10, 300, 84);
    Length(1104, U("Šířka :"), 20, 34, &width, 0, 20000, false);
    Length(1150, U("Výška parapetu :"), 20, 62, &parapet, -1000, 20000, false);
    AddGroup(U("Rám"), 10, 100, 300, 84);
    Length(1167, U("Šířka :"), 20, 122, &frameWidth, 0, 2000, false);
    Length(1175, U("Tloušťka :"), 20, 150, &frameThickness, 0, 2000, false);
    Check(1165, U("s parapetní deskou"), 20, 194, &withSill);
    Check(1548, U("na pokos vlevo"), 20, 218, &mitreLeft);
    Check(1549, U("na pokos vpravo"), 160, 218, &mitreRight);
    RevealButton(1707, 20, 250, true);
    // The three elements in the middle column.
    AddGroup(U("Vrchní světlík"), 320, 10, 300, 200);
    Check(1634, U("s vrchním světlíkem"), 330, 30, &withTop);
    AddRadio(1636, U("obdélníkový"), 330, 54, &shape, 7);
    AddRadio(1645, U("trojúhelníkový"), 330, 76, &shape, 8);
    AddRadio(1637, U("obloukový"), 330, 98, &shape, 9);
    // Unlike the paired radio buttons of the other dialogs, all three shape ids are registered,
    // each leading to the same variable.
    for (int id : {1636, 1637, 1645}) exchange_.push_back({id, nullptr, &shape});
    Length(1179, U("Výška :"), 330, 122, &topHeight, 0, 20000, false, 1204, 1635);
    Length(1655, U("Převýšení klenby :"), 330, 150, &archRise, 0, 20000, false, 1208, 1654);
    Length(1182, U("Šířka příčníku :"), 330, 178, &topTransom, 0, 2000, false, 1207, 1640);
    BarsButton(1653, U("Vrchní světlík ..."), 470, 30, 0);
    AddGroup(U("Základní prvek"), 320, 216, 300, 62);
    Length(1651, U("Výška :"), 330, 240, &basicHeight, 0, 20000, false);
    BarsButton(1656, U("Základní prvek ..."), 470, 216, 1);
    AddGroup(U("Parapet (poprsník)"), 320, 284, 300, 124);
    Check(1642, U("s parapetním prvkem"), 330, 304, &withParapet);
    Check(1649, U("Vyplněný"), 500, 304, &filled);
    Length(1183, U("Výška :"), 330, 330, &parapetHeight, 0, 20000, false, 1205, 1643);
    Length(1186, U("Šířka příčníku :"), 330, 358, &parapetTransom, 0, 2000, false, 1206, 1648);
    BarsButton(1657, U("Parapet (poprsník) ..."), 470, 380, 2);
    // The glazing bars travel without controls.
    const struct {
      // Each row sets either the integer or the float pointer. The order is horizontal counts,
      // vertical counts, widths, thicknesses, each for elements 0 to 2.
      int id;
      int32_t* i;
      float* f;
    } bars[] = {{1700, &bar[0].h, nullptr}, {1701, &bar[1].h, nullptr}, {1702, &bar[2].h, nullptr},
                {1703, &bar[0].v, nullptr}, {1704, &bar[1].v, nullptr}, {1705, &bar[2].v, nullptr},
                {1706, nullptr, &bar[0].w}, {1707, nullptr, &bar[1].w}, {1708, nullptr, &bar[2].w},
                {1709, nullptr, &bar[0].t}, {1710, nullptr, &bar[1].t}, {1711, nullptr, &bar[2].t}};
    for (const auto& b : bars) exchange_.push_back({b.id, b.f, b.i});
    exchange_.push_back({1712, &total, nullptr, true});  // the total height: read only
    AddSide({{1153, U("Rám :")},
             {1155, U("Parapetní deska vnitřní :")},
             {1157, U("Parapetní deska vnější :")},
             {1159, U("Výplň vnitřní :")},
             {1161, U("Výplň vnější :")}},
            {1154, 1156, 1158, 1160, 1162}, 640, 520);
    InitCommon(OwnPage(), true);
    // Comes after InitCommon so that it has the last word on the frame's entry. UpdateEnabling in
    // this class does not touch these two ids.
    Enable({1153, 1154}, true);
  }
  // Opens the glazing bar dialog for one element. The lambda holds the element index by value,
  // since the parameter is gone by the time the button is clicked.
  void BarsButton(int id, const QString& text, int x, int y, int element) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, y, 140, 24);
    AddControl(id, b);
    connect(b, &QPushButton::clicked, this, [this, element] {
      static const char* names[] = {"Vrchní světlík", "Základní prvek", "Parapet (poprsník)"};
      // The bars are kept in centimetres; the dialog shows the display unit.
      float toUnit = 1;
      mass.FactorFromCm(unit, &toUnit);
      // The dialog edits this local copy. Only the top light passes its shape, the other two pass
      // 0.
      SprossenEingabe in{names[element], bar[element].h, bar[element].v, bar[element].w * toUnit,
                         bar[element].t * toUnit, element == 0 ? shape : 0};
      // Leaving with any result but 1 drops the local copy, so the element's bars stay as they
      // were.
      if (RunGlazingBarDialog(nullptr, &in, unit) != 1) return;
      // Cm undoes the scaling by toUnit: a bar 2 cm wide is shown as 20 in millimetres and comes
      // back as 2. The counts have no unit and are taken as they are.
      bar[element] = {in.horizontal, in.vertical, Cm(in.width), Cm(in.thickness)};
      SetEdited();
      Aktualisieren();
    });
  }
  void ReadRecord() override {
    const FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    width = float(k->FV_TE_dBreite), frameWidth = float(k->FV_TE_dRahmenBreite);
    frameThickness = float(k->FV_TE_dRahmenDicke);
    archRise = float(k->FV_TE_dStichOberlicht), topTransom = float(k->FV_TE_dRiegelBreiteOberlicht);
    // The record numbers its bar sizes differently from the array: the top light, bar[0], uses
    // width and thickness 2, the basic element, bar[1], uses 1, and the parapet element, bar[2],
    // uses 3. WriteRecord has to keep the same pairing.
    bar[0] = {k->FV_TE_lOberlichtAnzSprHori, k->FV_TE_lOberlichtAnzSprVerti, float(k->FV_TE_dSprossenBreite2),
              float(k->FV_TE_dSprossenDicke2)};
    withTop = k->FV_TE_lMitOberlicht > 0 ? 1 : 0;
    // The shape is kept as the record's own number, the same 7, 8 and 9 the radio buttons carry,
    // so no translation is needed in either direction.
    shape = k->FV_TE_lOberlichtFormTyp;
    basicHeight = float(k->FV_TE_dHoeheBasisElement);
    bar[1] = {k->FV_TE_lBasisElementAnzSprHori, k->FV_TE_lBasisElementAnzSprVerti,
              float(k->FV_TE_dSprossenBreite1), float(k->FV_TE_dSprossenDicke1)};
    parapetHeight = float(k->FV_TE_dHoeheBruestungsElement);
    parapetTransom = float(k->FV_TE_dRiegelBreiteBruestungsElement);
    bar[2] = {k->FV_TE_lBruestungsElementAnzSprHori, k->FV_TE_lBruestungsElementAnzSprVerti,
              float(k->FV_TE_dSprossenBreite3), float(k->FV_TE_dSprossenDicke3)};
    withParapet = k->FV_TE_lMitBruestungsElement, filled = k->FV_TE_lBruestungsElementAusgefuellt;
    withSill = k->FK_lMitFensterbank, parapet = float(k->FK_dBruestungsHoehe);
    mitreLeft = k->FK_lMitGehrungLinks, mitreRight = k->FK_lMitGehrungRechts;
    // With a known minimum the field shows the top light's share of it.
    if (withTop && k->FV_TE_dMindestHoeheOberlicht > 0.001) {
      minimum = k->FV_TE_dMindestHoeheOberlicht;
      topHeight = float(minimum - k->FV_TE_dHoeheBasisElement);
    } else {
      // Clearing the member matters because WriteRecord tests it: a minimum left from an earlier
      // reading would be applied to a window that no longer has one.
      minimum = 0;
      topHeight = float(k->FV_TE_dHoeheOberlicht);
    }
    // Worked out last, since it needs the heights read above. With a basic element of 100, a top
    // light of 50, an arch rise of 20 and a parapet element of 80 the total is 250; with the top
    // light off it is 180.
    total = basicHeight + (withTop ? archRise + topHeight : 0.f) + (withParapet > 0 ? parapetHeight : 0.f);
  }
  void UpdateEnabling() override {
    Enable({1155, 1156, 1157, 1158}, withSill > 0);
    // The two infill materials need a parapet element that is also filled; ticking only one of the
    // two boxes leaves them grey.
    Enable({1159, 1160, 1161, 1162}, withParapet > 0 && filled > 0);
    Enable({1635, 1179, 1204, 1636, 1645, 1637, 1653, 1640, 1182, 1207}, withTop > 0);
    // The rise applies to the triangle (8) and the arch (9), not to the rectangle (7). The ids
    // cover the caption, the field and its unit.
    Enable({1654, 1655, 1208}, withTop > 0 && shape != 7);
    Enable({1649, 1643, 1183, 1205, 1657, 1648, 1186, 1206}, withParapet > 0);
  }
  void WriteRecord() override {
    FENSTER_KONSTRUKTION* k = K();
    if (!k) return;
    k->FV_TE_dBreite = width, k->FV_TE_dRahmenBreite = frameWidth, k->FV_TE_dRahmenDicke = frameThickness;
    k->FV_TE_dStichOberlicht = archRise, k->FV_TE_dRiegelBreiteOberlicht = topTransom;
    k->FV_TE_lOberlichtAnzSprHori = bar[0].h, k->FV_TE_lOberlichtAnzSprVerti = bar[0].v;
    k->FV_TE_dSprossenBreite2 = bar[0].w, k->FV_TE_dSprossenDicke2 = bar[0].t;
    k->FV_TE_lMitOberlicht = withTop, k->FV_TE_lOberlichtFormTyp = shape;
    k->FV_TE_dHoeheBasisElement = basicHeight;
    k->FV_TE_lBasisElementAnzSprHori = bar[1].h, k->FV_TE_lBasisElementAnzSprVerti = bar[1].v;
    k->FV_TE_dSprossenBreite1 = bar[1].w, k->FV_TE_dSprossenDicke1 = bar[1].t;
    k->FV_TE_dHoeheBruestungsElement = parapetHeight, k->FV_TE_dRiegelBreiteBruestungsElement = parapetTransom;
    k->FV_TE_lBruestungsElementAnzSprHori = bar[2].h, k->FV_TE_lBruestungsElementAnzSprVerti = bar[2].v;
    k->FV_TE_dSprossenBreite3 = bar[2].w, k->FV_TE_dSprossenDicke3 = bar[2].t;
    k->FV_TE_lMitBruestungsElement = withParapet, k->FV_TE_lBruestungsElementAusgefuellt = filled;
    k->FK_lMitFensterbank = withSill, k->FK_dBruestungsHoehe = parapet;
    k->FK_lMitGehrungLinks = mitreLeft, k->FK_lMitGehrungRechts = mitreRight;
    // With the top light switched off, its height and minimum in the record stay untouched.
    if (withTop) {
      // The field shows the top light's share of the minimum: a value not
      // above that share means "as low as allowed".
      // The documented rule compares the typed height with the minimum
      // itself, which is the height of basic element and top light together.
      // With a minimum of 150 cm over a basic element of 100 cm the field
      // shows 50, and a typed 120 (a top light well above the 50 allowed)
      // would be thrown away and stored as 0. The typed value is a share, so
      // it is compared with the share shown; what the field shows and what
      // gets stored then agree.
      const double shownMinimum = minimum > 0.001 ? minimum - basicHeight : 0.0;
      // The small margin absorbs rounding, as topHeight went through a float while minimum is a
      // double. With a share of 50, a typed 50 still counts as the minimum and a typed 60 does
      // not.
      if (minimum > 0.001 && shownMinimum + 0.0001 >= topHeight) {
        // The minimum itself is kept in this case, so a reading of this record shows the share
        // again and not the 0 stored here.
        k->FV_TE_dHoeheOberlicht = 0;
      } else {
        k->FV_TE_dHoeheOberlicht = topHeight;
        // A height of its own replaces the minimum. Left in the record, the minimum would win in
        // ReadRecord and the typed height would not be shown. The member is cleared too, so both
        // agree.
        k->FV_TE_dMindestHoeheOberlicht = 0;
        minimum = 0;
      }
    }
  }
  // Asks the fitout for the minimum height and puts it into the record. The function pointer may
  // be unset, so it is tested before the call, and the record changes only if the call reports
  // success. The member minimum follows at the next ReadRecord.
  void AfterHandle() override {
    double m = 0;
    if (Fitout().MindestHoehe && Fitout().MindestHoehe(w_, &m) && K()) K()->FV_TE_dMindestHoeheOberlicht = m;
  }
  // Lengths shown in the dialog go through D, but the bars' widths and thicknesses go through Raw
  // because bar holds centimetres even while the dialog shows another unit.
  void SaveAsDefault() override {
    SaveConstructionDefaults(
        62005,
        {D(61761, width), D(61764, parapet), D(61766, frameWidth), D(61767, frameThickness), L(62008, withTop),
         D(62013, topHeight), D(62024, archRise), L(62009, shape), L(62010, bar[0].h), L(62012, bar[0].v),
         Raw(62007, bar[0].w), Raw(62006, bar[0].t), D(62011, topTransom), D(62014, basicHeight), L(62015, bar[1].h),
         L(62016, bar[1].v), Raw(62027, bar[1].w), Raw(62028, bar[1].t), L(62017, withParapet), L(62023, filled),
         D(62019, parapetHeight), L(62020, bar[2].h), L(62021, bar[2].v), Raw(62029, bar[2].w), Raw(62030, bar[2].t),
         D(62022, parapetTransom), L(61768, withSill)},
        {61757, 61758, 61759, 62025, 62026});
  }
  // Horizontal count, vertical count, width and thickness of the bars. ReadRecord and BarsButton
  // fill it by position, so the order of the members must not change.
  struct Bars {
    int32_t h, v;
    float w, t;
  };
  Bars bar[3] = {};  // top light, basic element, parapet element (cm at all times)
  float width = 0, frameWidth = 0, frameThickness = 0, topHeight = 0, archRise = 0, topTransom = 0;
  float basicHeight = 0, parapetHeight = 0, parapetTransom = 0, total = 0;
  // Height of basic element and top light together; 0 means that no minimum is known.
  double minimum = 0;  // cm
  int32_t withTop = 0, shape = 0, withParapet = 0, filled = 0, withSill = 0;
};

}  // namespace

// The bar widths and thicknesses are lengths too.
CFensterDialog* MakeConstructionDialog(QWidget* parent, int32_t unit, FENSTER* copy, CFensterCB* cb, void* context) {
  // The type decides which group of record fields is edited: FV_ST for 0, FV_AL for 1, FV_TE for
  // 2. The copy is read at once, so it must not be null. Any other type gives a null pointer,
  // which the caller has to expect.
  switch (copy->F_Typ) {
    case 0: return new CFensterKonstruktionEinfachDlg(parent, unit, copy, cb, context);
    case 1: return new CFensterKonstruktionErweitertDlg(parent, unit, copy, cb, context);
    case 2: return new CFensterKonstruktionOberlichtDlg(parent, unit, copy, cb, context);
    default: return nullptr;
  }
}
