// The settings dialogs of catalogue elements: wall window (143), roof
// window (151) and door (197). Lengths in the records are metres.
// Every caption is Czech: the texts these dialogs were first described with
// are partly German, which the suite's users do not read; each keeps its
// control id, so the dialogs' order and exchange are unchanged.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <tuple>

#include "design/dialogs/windows/fensterdlg.h"

namespace {

// Centimetres to the record's metres: tiny values become exactly 0.
float ToMetres(float cm) { return std::fabs(cm) <= 0.00001f ? 0.f : cm * 0.01f; }

QString U(const char* s) { return QString::fromUtf8(s); }

// The size group and the opening group shared by the three dialogs.
class CSettingsDlg : public CFensterDialog {
 public:
  using CFensterDialog::CFensterDialog;
  // Held in centimetres, while the records hold metres: ReadRecord multiplies by 100 and ToMetres
  // converts back. The field and exchange tables store the addresses of these members, so they
  // must live as long as the dialog's controls.
  float width = 0, height = 0, parapet = 0;
  // Radio values: hinge 0 is right and 1 is left, opening 0 is inwards and 1 is outwards.
  int32_t opening = 0, hinge = 0;

 protected:
  // Each size is entered three times: as a control, with its limits in fields_, and in exchange_,
  // all bound to the same member. The parapet may be negative down to -50, whereas width and
  // height start at 10.
  void AddSizes(bool withParapet) {
    AddGroup(U("Rozměry"), 10, 10, 300, withParapet ? 112 : 84);
    AddField(1104, U("Šířka :"), 20, 34, 1192);
    AddField(1105, U("Výška :"), 20, 62, 1193);
    fields_.push_back({1104, &width, 10, 1000, true, true});
    fields_.push_back({1105, &height, 10, 1000, true, true});
    exchange_.push_back({1104, &width});
    exchange_.push_back({1105, &height});
    if (withParapet) {
      AddField(1150, U("Výška parapetu :"), 20, 90, 1196, 1246);
      fields_.push_back({1150, &parapet, -50, 1000, true, true});
      exchange_.push_back({1150, &parapet});
    }
  }
  // The two buttons of a pair share one variable and differ in the value they stand for. Without
  // withInOut the opening variable has no control and keeps its value.
  void AddOpening(bool withInOut, int y) {
    AddGroup(U("Způsob otevírání"), 10, y, 300, withInOut ? 116 : 64);
    AddRadio(1152, U("panty vpravo"), 20, y + 22, &hinge, 0);
    AddRadio(1160, U("panty vlevo"), 20, y + 44, &hinge, 1);
    // A pair is exchanged as one number under the id of its first button, so the second gets no
    // entry. The empty pointer is the place of a float variable.
    exchange_.push_back({1152, nullptr, &hinge});
    if (withInOut) {
      AddRadio(1161, U("otevíratelné dovnitř"), 20, y + 66, &opening, 0);
      AddRadio(1151, U("otevíratelné ven"), 20, y + 88, &opening, 1);
      exchange_.push_back({1161, nullptr, &opening});
    }
  }
  // Ids without a control are skipped, so a list may name controls that a dialog did not create.
  void Disable(std::initializer_list<int> ids) {
    for (int id : ids)
      if (QWidget* w = Control(id)) w->setEnabled(false);
  }
  // Reads the tables the constructors fill, so it must be called after all fields and radio
  // buttons have been added; Start does so.
  std::vector<int> OwnPage() const {
    std::vector<int> ids;
    for (const FieldSpec& f : fields_) ids.push_back(f.id);
    for (const RadioSpec& r : radios_) ids.push_back(r.id);
    return ids;
  }
};

// ---- 143 ------------------------------------------------------------------------------

class CFensterEinstellungenDlg : public CSettingsDlg {
 public:
  CFensterEinstellungenDlg(QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CSettingsDlg(143, parent, unit, w, cb, context, kCatalogue), w_(w) {
    setWindowTitle(U("Nastavení okna"));
    applyOnWrite_ = true;
    AddSizes(true);
    AddOpening(true, 130);
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    AddSide({{1153, U("Rám :")}, {1155, U("Parapetní deska vnitřní :")}, {1157, U("Parapetní deska vnější :")}},
            {1154, 1156, 1158}, 330, 420);
  }
  // Called by MakeSettingsDialog once the constructor has filled the tables that OwnPage collects.
  void Start() {
    InitCommon(OwnPage(), true);
    const FENSTER_FEST* r = Rec();
    // An empty list leaves nothing to choose for that sill, so its caption and control are greyed
    // together.
    if (r && r->lAussenLaenge <= 0) Disable({1157, 1158});
    if (r && r->lInnenLaenge <= 0) Disable({1155, 1156});
  }
  // Null when there is no window or it has no wall record. The callers test for this, and reading
  // or writing then does nothing.
  FENSTER_FEST* Rec() const { return w_ ? static_cast<FENSTER_FEST*>(w_->F_pWandFenster) : nullptr; }
  // A stored width of 1.2 becomes 120. Any nonzero flag becomes 1, matching the radio values, so a
  // flag of -1 comes back from WriteRecord as 1.
  void ReadRecord() override {
    if (const FENSTER_FEST* r = Rec()) {
      width = r->fBreite * 100, height = r->fHoehe * 100, parapet = r->fBruestung * 100;
      opening = r->lGespiegelt != 0;
      hinge = r->lGetauscht != 0;
    }
  }
  // The reverse of ReadRecord: 120 goes back as 1.2, and the flags are stored as exactly 0 or 1.
  void WriteRecord() override {
    if (FENSTER_FEST* r = Rec()) {
      r->fBreite = ToMetres(width), r->fHoehe = ToMetres(height), r->fBruestung = ToMetres(parapet);
      r->lGespiegelt = opening == 1;
      r->lGetauscht = hinge == 1;
    }
  }
  // The added 1 keeps type 0 apart from the 0 that means no window.
  int KindQuery() const override { return w_ ? w_->F_Typ + 1 : 0; }
  // Saves by one of two routes: through the database callbacks if the element has a handle there,
  // otherwise under the record's catalogue path. Without a record the second route is skipped.
  void SaveAsDefault() override {
    if (UpdateData(true)) {
      const FENSTER_FEST* r = Rec();
      int32_t id = 0;
      int32_t count = 0;
      // Callbacks may be unset, so each pointer is tested before use. id starts at 0, so a handle
      // that was not supplied also leads to the catalogue route.
      if (Fitout().HoleDBHandle && Fitout().HoleDBHandle(w_, &id) && id != 0 &&
          Fitout().FestDBSchreibeDefaults) {
        // p points into the buffers of these strings, so names must stay alive and unchanged until
        // the callback has returned. With a count of 0 a null pointer is passed instead of the
        // array.
        std::vector<std::string> names = Textures(&count);
        std::vector<char*> p;
        for (std::string& n : names) p.push_back(n.data());
        Fitout().FestDBSchreibeDefaults(w_, count ? p.data() : nullptr, int32_t(count));
      } else if (r) {
        // Each entry has an id, a float, an integer and a flag that is true where the integer is
        // the value. Lengths go out in metres as they stand in the record. Entries 61786 and 61787
        // are inverted: an lOhneFBInnen of 0 is saved as 1.
        SaveCatalogueDefaults(r->pPfad,
                              {{61761, r->fBreite, 0, false},
                               {61780, r->fHoehe, 0, false},
                               {61764, r->fBruestung, 0, false},
                               {61784, 0, r->lGespiegelt, true},
                               {61785, 0, r->lGetauscht, true},
                               {61786, 0, !r->lOhneFBInnen, true},
                               {61787, 0, !r->lOhneFBAussen, true}},
                              {61757, 61758, 61759}, false);
      }
    }
    // Runs after either route, and also when the check failed and nothing was saved.
    lmConDlgAsStandard(this);
  }

 private:
  FENSTER* w_;
};

// ---- 151 ------------------------------------------------------------------------------

class CDachfensterEinstellungenDlg : public CSettingsDlg {
 public:
  // The parapet controls are created here too and hidden in Start, so the record's parapet still
  // passes through the dialog.
  CDachfensterEinstellungenDlg(QWidget* parent, int32_t unit, FENSTER* w, CFensterCB* cb, void* context)
      : CSettingsDlg(151, parent, unit, w, cb, context, kCatalogue), w_(w) {
    setWindowTitle(U("Nastavení střešního okna"));
    applyOnWrite_ = true;
    AddSizes(true);
    AddOpening(false, 130);
    AddGroup(U("Úhel otevření"), 10, 200, 300, 200);
    const struct {
      int id;
      const char* label;
      float* v;
    } angles[] = {{1212, "nahoře :", &top}, {1213, "dole :", &bottom}, {1214, "vlevo :", &left}, {1215, "vpravo :", &right}};
    int y = 222;
    for (const auto& a : angles) {
      AddField(a.id, U(a.label), 20, y);
      // An angle is applied with the next apply, not when it is left.
      ApplyOnLeave(a.id, {});
      // AddField supplies a label for a length unit. It gets the degree sign and leaves
      // unitLabels_, so that it is no longer treated as one of the length labels.
      unitLabels_.back()->setText(U("°"));
      unitLabels_.pop_back();
      fields_.push_back({a.id, a.v, 0, 360, false, false});
      exchange_.push_back({a.id, a.v});
      y += 28;
    }
    // Makes the click handler for a mode button. It reads all fields first, because Show writes
    // the variables back to the controls and would otherwise discard unsaved typing. If the check
    // fails, the angle keeps its value.
    auto mode = [this](float* angle, float value) {
      return [this, angle, value] {
        if (!UpdateData(true)) return;
        *angle = value;
        Show();
      };
    };
    // Choosing a mode also presets its angle: 90 for relative, 0 for absolute. With top at 45, a
    // click on 1217 sets it to 0. The left and right angles have no such modes.
    AddRadio(1216, U("relativně"), 20, y, &absTop, 0, mode(&top, 90));
    AddRadio(1217, U("absolutně"), 160, y, &absTop, 1, mode(&top, 0));
    AddRadio(1218, U("relativně"), 20, y + 24, &absBottom, 0, mode(&bottom, 90));
    AddRadio(1219, U("absolutně"), 160, y + 24, &absBottom, 1, mode(&bottom, 0));
    exchange_.push_back({1216, nullptr, &absTop});
    exchange_.push_back({1218, nullptr, &absBottom});
    AddSide({{1153, U("Rám :")}}, {1154}, 330, 440);
  }
  void Start() {
    InitCommon(OwnPage(), true);
    // These ids come from AddSizes(true); the pointers are used untested, so that call must keep
    // its argument.
    for (int id : {1150, 1246, 1196}) Control(id)->hide();
  }
  DACHFENSTER_FEST* Rec() const { return w_ ? static_cast<DACHFENSTER_FEST*>(w_->F_pDachFenster) : nullptr; }
  // Angles are copied without conversion, unlike the sizes. Without a record the members keep
  // their starting values.
  void ReadRecord() override {
    if (const DACHFENSTER_FEST* r = Rec()) {
      width = r->fBreite * 100, height = r->fHoehe * 100, parapet = r->fBruestung * 100;
      hinge = r->lGetauscht != 0;
      absTop = r->lAbsolutOben != 0, absBottom = r->lAbsolutUnten != 0;
      top = r->fWinkelOben, bottom = r->fWinkelUnten, left = r->fWinkelLinks, right = r->fWinkelRechts;
    }
  }
  void WriteRecord() override {
    if (DACHFENSTER_FEST* r = Rec()) {
      r->fBreite = ToMetres(width), r->fHoehe = ToMetres(height), r->fBruestung = ToMetres(parapet);
      // This dialog offers no inward or outward choice, so the flag is cleared on each write,
      // whatever the record held.
      r->lGespiegelt = 0;
      r->lGetauscht = hinge == 1;
      r->lAbsolutOben = absTop == 1, r->lAbsolutUnten = absBottom == 1;
      r->fWinkelOben = top, r->fWinkelUnten = bottom, r->fWinkelLinks = left, r->fWinkelRechts = right;
    }
  }
  int KindQuery() const override { return w_ ? w_->F_Typ + 1 : 0; }
  // Takes the same two routes as the wall window, but with the callback for roof records. The
  // catalogue entries add the four angles and the two absolute flags.
  void SaveAsDefault() override {
    if (UpdateData(true)) {
      const DACHFENSTER_FEST* r = Rec();
      int32_t id = 0;
      int32_t count = 0;
      if (Fitout().HoleDBHandle && Fitout().HoleDBHandle(w_, &id) && id != 0 &&
          Fitout().DachFestDBSchreibeDefaults) {
        std::vector<std::string> names = Textures(&count);
        std::vector<char*> p;
        for (std::string& n : names) p.push_back(n.data());
        Fitout().DachFestDBSchreibeDefaults(w_, count ? p.data() : nullptr, int32_t(count));
      } else if (r) {
        SaveCatalogueDefaults(r->pPfad,
                              {{61761, r->fBreite, 0, false},
                               {61780, r->fHoehe, 0, false},
                               {61764, r->fBruestung, 0, false},
                               {61819, r->fWinkelOben, 0, false},
                               {61820, r->fWinkelUnten, 0, false},
                               {61821, r->fWinkelLinks, 0, false},
                               {61822, r->fWinkelRechts, 0, false},
                               {61823, 0, r->lAbsolutOben, true},
                               {61856, 0, r->lAbsolutUnten, true},
                               {61784, 0, r->lGespiegelt, true},
                               {61785, 0, r->lGetauscht, true}},
                              {61757}, false);
      }
    }
    lmConDlgAsStandard(this);
  }
  // 90 is also what the relative buttons set, which agrees with absTop and absBottom starting at
  // 0.
  float top = 90, bottom = 90, left = 90, right = 90;
  int32_t absTop = 0, absBottom = 0;

 private:
  FENSTER* w_;
};

// ---- 197 ------------------------------------------------------------------------------

class CTuerEinstellungenDlg : public CSettingsDlg {
 public:
  // Doors have no parapet field and pass no context.
  CTuerEinstellungenDlg(QWidget* parent, int32_t unit, TUER* d, CFensterCB* cb)
      : CSettingsDlg(197, parent, unit, d, cb, nullptr, kDoor), d_(d) {
    setWindowTitle(U("Nastavení dveří"));
    AddSizes(false);
    AddOpening(true, 110);
    AddGroup(U("Dveřní křídla"), 10, 236, 300, 120);
    // Gives each door leaf a framed field and a "..." button beside it; Start disables both when
    // the leaf's list is empty.
    for (auto [id, button, y] : {std::tuple{1628, 1159, 258}, std::tuple{1629, 1162, 300}}) {
      auto* list = new QLabel(this);
      list->setFrameShape(QFrame::Box);
      list->setGeometry(20, y, 180, 36);
      AddControl(id, list);
      auto* b = new QPushButton("...", this);
      b->setGeometry(210, y, 40, 24);
      AddControl(button, b);
    }
    // Captions and controls are paired by position, and the numbers run crosswise: 1632 belongs to
    // 1635 and 1633 to 1634. The lists in Start follow the same pairs.
    AddSide({{1153, U("Rám :")}, {1632, U("Dveřní křídlo levé:")}, {1633, U("Dveřní křídlo pravé :")}}, {1154, 1635, 1634},
            330, 420);
  }
  // Passes an empty page list, unlike the window dialogs, then greys a leaf's field, button,
  // caption and side control together.
  void Start() {
    InitCommon({}, false);
    const TUER_FEST* r = Rec();
    if (r && r->lListe1Laenge <= 0) Disable({1628, 1159, 1632, 1635});
    if (r && r->lListe2Laenge <= 0) Disable({1629, 1162, 1633, 1634});
  }
  TUER_FEST* Rec() const { return d_ ? d_->T_pFest : nullptr; }
  // The parapet is neither read nor written for a door and stays 0.
  void ReadRecord() override {
    if (const TUER_FEST* r = Rec()) {
      width = r->fBreite * 100, height = r->fHoehe * 100;
      opening = r->lGespiegelt != 0;
      hinge = r->lGetauscht != 0;
    }
  }
  void WriteRecord() override {
    if (TUER_FEST* r = Rec()) {
      r->fBreite = ToMetres(width), r->fHoehe = ToMetres(height);
      r->lGespiegelt = opening == 1;
      r->lGetauscht = hinge == 1;
    }
  }
  void SaveAsDefault() override {
    UpdateData(true);  // the door saves whatever the check says
    // The sole route for a door is the catalogue path; no database callback is tried.
    if (const TUER_FEST* r = Rec())
      SaveCatalogueDefaults(r->pPfad,
                            {{61761, r->fBreite, 0, false},
                             {61780, r->fHoehe, 0, false},
                             {61784, 0, r->lGespiegelt, true},
                             {61785, 0, r->lGetauscht, true}},
                            {61757, 62034, 62035}, false);
  }

 private:
  TUER* d_;
};

}  // namespace

// The dialog keeps the pointer to copy and works on that object directly, so it must outlive the
// dialog. The dialog is created on the heap: a parent deletes it with its children, otherwise that
// is up to the caller. Start has already run on return.
CFensterDialog* MakeSettingsDialog(QWidget* parent, int32_t unit, FENSTER* copy, bool roof, CFensterCB* cb,
                                   void* context) {
  if (roof) {
    auto* d = new CDachfensterEinstellungenDlg(parent, unit, copy, cb, context);
    d->Start();
    return d;
  }
  auto* d = new CFensterEinstellungenDlg(parent, unit, copy, cb, context);
  d->Start();
  return d;
}

// Takes the display unit from DesignDisplayUnit() rather than from the caller. Lifetime of copy
// and ownership of the result are as for the window dialogs.
CFensterDialog* MakeDoorDialog(QWidget* parent, TUER* copy, CFensterCB* cb) {
  auto* d = new CTuerEinstellungenDlg(parent, DesignDisplayUnit(), copy, cb);
  d->Start();
  return d;
}
