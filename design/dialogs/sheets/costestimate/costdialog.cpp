// The cost estimate dialog and the cost estimate's entries.
#include "design/dialogs/sheets/costestimate/costdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <memory>
#include <new>

#include "design/dialogs/sheets/sheetcontrols.h"
#include "design/dialogs/sheets/sheetobjects.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {


// Runs the cost estimate's dialog and gives the estimate to other modules through C functions with
// an opaque handle. The dialog works directly on the CKostenschaetzung it is given: each user
// action first reads the fields with UpdateData(true), then changes prices or masses, recomputes
// with ComputeAsShown and writes the fields with UpdateData(false). Because the estimate changes
// while the dialog is open, the constructor keeps a copy that reject puts back. accept builds the
// result record, which DialogKostenschaetzung hands to its caller or frees.
const char* const kCaptions[CKostenschaetzung::kGroups] = {
    "Pozemek", "P\xF8\xEDprava a zp\xF8\xEDstupn\xECn\xED", "Stavba - stavebn\xED konstrukce", "Stavba - technick\xE1 za\xF8\xEDzen\xED",
    "Venkovn\xED \xFApravy", "Vybaven\xED a um\xECleck\xE1 d\xEDla", "Vedlej\x9A\xED n\xE1klady stavby"};

// The text is in the ANSI code page, like the escaped literals here, because AnsiText converts it;
// UTF-8 text needs QString::fromUtf8 instead.
void Label(CDesignDialog* d, int id, const std::string& text, int x, int y, int w) {
  PlaceControl(d, id, new QLabel(AnsiText(text), d), x, y, w, 22);
}

// A total as the report and its CSV give it: one decimal, the Czech decimal
// comma.
QString Number(double v) { return QString::asprintf("%.1f", v).replace('.', ','); }
// The project's sizes, formatted to one decimal by the estimate, shown with
// the decimal comma too.
QString Size(const std::string& text) { return AnsiText(text).replace('.', ','); }

}  // namespace

// DialogKostenschaetzung goes through this pointer, and a return value other than
// QDialog::Accepted counts as cancelled.
int (*runCostDialog)(CKostenermittlungDlg* d) = [](CKostenermittlungDlg* d) { return d->exec(); };

// The order matters: the controls are created first, then the state for Storno is kept, then the
// table is selected, and only then are the fields filled. The estimate must outlive the dialog,
// which holds only a pointer to it.
CKostenermittlungDlg::CKostenermittlungDlg(CKostenschaetzung* k, QWidget* parent)
    : CJoiningDialog(kTemplate, parent, reinterpret_cast<void*>(intptr_t(k->connection))), k_(k) {
  setWindowTitle(AnsiText("Orienta\xE8n\xED odhad n\xE1klad\xF9 podle DIN 276"));
  std::vector<int> own;
  auto add = [&own](int id) { own.push_back(id); };
  // The project box.
  PlaceControl(this, 0, new QGroupBox(AnsiText("Projekt"), this), 10, 8, 300, 118);
  PlaceControl(this, 1335, new QLabel(this), 20, 28, 280, 20), add(1335);
  // The building's gross floor area, gross volume and usable area (the
  // standard's abbreviations written out in Czech).
  const char* sizes[3] = {"Podlažní plocha:", "Obestavěný prostor:", "Užitná plocha:"};
  // These three captions are UTF-8 and so bypass AnsiText. Rows 1336 to 1338 take the values and
  // 1339 to 1341 their units.
  for (int i = 0; i < 3; ++i) {
    PlaceControl(this, 0, new QLabel(QString::fromUtf8(sizes[i]), this), 20, 50 + 22 * i, 132, 20);
    PlaceControl(this, 1336 + i, new QLabel(this), 154, 50 + 22 * i, 90, 20), add(1336 + i);
    PlaceControl(this, 1339 + i, new QLabel(this), 248, 50 + 22 * i, 56, 20), add(1339 + i);
  }
  // The price tables and their choice.
  PlaceControl(this, kList, new QListWidget(this), 320, 14, 200, 112), add(kList);
  PlaceControl(this, kTableGroup, new QGroupBox(this), 530, 8, 300, 118), add(kTableGroup);
  PlaceControl(this, kDescription, new QPlainTextEdit(this), 540, 28, 280, 90), add(kDescription);
  ControlAs<QPlainTextEdit>(kDescription)->setReadOnly(true);
  const char* choices[3] = {"Minimum", "Pr\xF9m\xECr", "Maximum"};
  // The button's offset c is also the value of choice and the first index of prices: 1331 is the
  // minimum, 1332 the mean, 1333 the maximum. The clicked signal comes only from the user, so
  // setChecked in DoDataExchange does not run OnChoice again.
  for (int c = 0; c < 3; ++c) {
    auto* r = PlaceControl(this, 1331 + c, new QRadioButton(AnsiText(choices[c]), this), 320 + 100 * c, 132, 100, 22);
    add(1331 + c);
    connect(r, &QRadioButton::clicked, this, [this] { OnChoice(); });
  }
  Label(this, 0, "Mno\x9Estv\xED:", 270, 160, 100);
  Label(this, 0, "JC:", 410, 160, 100);
  Label(this, 0, "N\xE1klady:", 570, 160, 100);
  // The rows of the seven groups.
  for (int g = 0; g < CKostenschaetzung::kGroups; ++g) {
    // Rows are 28 pixels apart, so group index 6 lies at 184 + 168 = 352, just above the overall
    // total at 384. The number in the caption is 100 * (g + 1), which makes index 0 group 100.
    const int y = 184 + 28 * g;
    Label(this, 0, std::to_string(100 * (g + 1)) + " " + kCaptions[g], 10, y, 230);
    auto* check = PlaceControl(this, CheckId(g), new QCheckBox(this), 244, y, 22, 22);
    connect(check, &QCheckBox::clicked, this, [this, g] { OnTakeFromPlan(g); });
    PlaceControl(this, MassId(g), new QLineEdit(this), 270, y, 90, 22);
    PlaceControl(this, 1349 + g, new QLabel(this), 364, y, 40, 22);
    PlaceControl(this, PriceId(g), new QLineEdit(this), 410, y, 90, 22);
    PlaceControl(this, 1363 + g, new QLabel(this), 504, y, 60, 22);
    auto* total = PlaceControl(this, TotalId(g), new QLineEdit(this), 570, y, 120, 22);
    total->setReadOnly(true);
    PlaceControl(this, 1377 + g, new QLabel(this), 694, y, 40, 22);
    for (int id : {CheckId(g), MassId(g), 1349 + g, PriceId(g), 1363 + g, TotalId(g), 1377 + g}) add(id);
    // Both fields share one handler, since a changed mass and a changed price alike need the whole
    // estimate read and computed again.
    ApplyOnLeave(MassId(g), [this] { OnLeaveEdit(); });
    ApplyOnLeave(PriceId(g), [this] { OnLeaveEdit(); });
  }
  PlaceControl(this, kOverall, new QLineEdit(this), 570, 384, 120, 22)->setReadOnly(true), add(kOverall);
  PlaceControl(this, 1385, new QLabel(this), 694, 384, 40, 22), add(1385);
  auto* ok = PlaceControl(this, 1, new QPushButton(AnsiText("OK"), this), 850, 14, 110, 26);
  auto* storno = PlaceControl(this, 2, new QPushButton(AnsiText("Storno"), this), 850, 46, 110, 26);
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break the "c" would become part of the escape. The "da" of the help button is split off for
  // the same reason.
  auto* defaults = PlaceControl(this, kDefaults, new QPushButton(AnsiText("Jako v\xFD" "choz\xED"), this), 850, 78, 110, 26);
  auto* help = PlaceControl(this, kHelpId, new QPushButton(AnsiText("N\xE1pov\xEC" "da"), this), 850, 110, 110, 26);
  tabs()->setGeometry(4, 2, 836, 414);
  resize(970, 420);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  // The fields are read first so that the defaults hold what is on screen; if reading fails, the
  // estimate's defaults are not written. lmConDlgAsStandard runs in either case.
  connect(defaults, &QPushButton::clicked, this, [this] {
    if (UpdateData(true)) k_->SaveDefaults();
    lmConDlgAsStandard(this);
  });

  // Initialisation.
  kept_ = k_->Keep();
  const std::vector<std::string> tables = CKostenschaetzung::ListTables(k_->TablePath());
  auto* list = ControlAs<QListWidget>(kList);
  {
    const QSignalBlocker block(list);
    for (const std::string& t : tables) list->addItem(AnsiText(t));
  }
  tablesOpen_ = !tables.empty();
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) { OnTableSelected(row); });
  if (tablesOpen_) {
    int index = k_->tableIndex;
    // A negative index means that only the name is known, as after loading a stored block. A name
    // no longer in the file falls back to the first table.
    if (index < 0 && !k_->tableName.empty()) {
      index = 0;
      for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i] == k_->tableName) index = int(i);
    }
    // Covers an index that no longer fits the file, for example 7 with five tables, and the case
    // of neither index nor name.
    if (index < 0 || index >= int(tables.size())) index = 0;
    {
      // Without the blocker, setting the row would emit currentRowChanged and run OnTableSelected,
      // which replaces the estimate's own prices with the table's.
      const QSignalBlocker block(list);
      list->setCurrentRow(index);
    }
    // With the flag set, the table's prices are taken once and the flag is cleared. Otherwise the
    // estimate keeps its prices, perhaps typed by the user, and ReadTable fetches only the
    // description.
    if (k_->loadTablePrices) {
      OnTableSelected(index);
      k_->loadTablePrices = 0;
    } else {
      k_->tableIndex = index;
      k_->tableName = tables[size_t(index)];
      k_->ReadTable(k_->TablePath(), k_->tableName, false);
      SetTableCaption();
      ComputeAsShown();
    }
  } else {
    // Without tables there is nothing to select, but masses and prices can still be typed; the
    // prices then go into the column of the present choice.
    list->setEnabled(false);
    for (int c = 0; c < 3; ++c) Control(1331 + c)->setEnabled(false);
  }
  for (int g = 0; g < CKostenschaetzung::kGroups; ++g) {
    // The box can be ticked only where the plan supplied a mass. While the mass is taken from the
    // plan its field is read-only.
    Control(CheckId(g))->setEnabled(k_->planGiven[g] != 0);
    ControlAs<QLineEdit>(MassId(g))->setReadOnly(k_->fromPlan[g] != 0);
    ControlAs<QLabel>(1349 + g)->setText(ShownUnits(AnsiText(k_->massUnit[size_t(g)])));
    ControlAs<QLabel>(1363 + g)->setText(ShownUnits(AnsiText(k_->priceUnit[size_t(g)])));
    ControlAs<QLabel>(1377 + g)->setText(AnsiText(k_->costUnit));
  }
  ControlAs<QLabel>(1385)->setText(AnsiText(k_->costUnit));
  ControlAs<QLabel>(1339)->setText(ShownUnits(AnsiText(k_->bgfaUnit)));
  ControlAs<QLabel>(1340)->setText(ShownUnits(AnsiText(k_->briaUnit)));
  ControlAs<QLabel>(1341)->setText(ShownUnits(AnsiText(k_->hnfaUnit)));
  // Needed here for the case without tables, where no branch above has computed the totals yet.
  ComputeAsShown();
  UpdateData(false);
  InitJoins(own, {1, 2, kDefaults, kHelpId});
}

// Moves data both ways: with dx->save set from the controls into the estimate, otherwise from the
// estimate into the controls. Saving fills chosen but not prices, so handlers that accept a typed
// price copy it into the chosen column themselves.
void CKostenermittlungDlg::DoDataExchange(CDataExchange* dx) {
  for (int g = 0; g < CKostenschaetzung::kGroups; ++g) {
    auto* check = ControlAs<QCheckBox>(CheckId(g));
    if (dx->save) k_->fromPlan[g] = check->isChecked() ? 1 : 0;
    else check->setChecked(k_->fromPlan[g] != 0);
    DDX_ExprFloat(dx, MassId(g), k_->mass[g]);
    DDX_ExprInt(dx, PriceId(g), k_->chosen[g]);
    // The range is checked only once a number has been read; negative prices are refused, zero is
    // allowed.
    if (dx->save && !dx->failed) DDV_MinMaxInt(dx, PriceId(g), k_->chosen[g], 0, INT32_MAX);
    if (!dx->save) ControlAs<QLineEdit>(TotalId(g))->setText(Number(k_->total[g]));
  }
  for (int c = 0; c < 3; ++c) {
    auto* r = ControlAs<QRadioButton>(1331 + c);
    // Only the checked button writes choice, so with none checked the former value stays and
    // remains a valid index into prices.
    if (dx->save && r->isChecked()) k_->choice = c;
    if (!dx->save) r->setChecked(k_->choice == c);
  }
  // These fields are output only and are never read back.
  if (!dx->save) {
    ControlAs<QLineEdit>(kOverall)->setText(Number(k_->overall));
    ControlAs<QLabel>(1335)->setText(AnsiText(k_->projectName));
    ControlAs<QLabel>(1336)->setText(Size(k_->bgfa));
    ControlAs<QLabel>(1337)->setText(Size(k_->bria));
    ControlAs<QLabel>(1338)->setText(Size(k_->hnfa));
    // The description's lines end in "\r\n"; dropping the carriage returns leaves one line feed
    // for each line.
    ControlAs<QPlainTextEdit>(kDescription)->setPlainText(AnsiText(k_->description).remove(QChar('\r')));
  }
}

// The group's caption names the chosen table after its text, "(name)", when
// that fits the group's width; a caption that does not fit would be cut in
// the middle of a word, so the table's name (which the list beside shows
// chosen) is left off then and the caption's whole text stays readable,
// the full caption kept as the group's tip.
void CKostenermittlungDlg::SetTableCaption() {
  auto* group = ControlAs<QGroupBox>(kTableGroup);
  const QString text = AnsiText(LoadStringID(61932));
  const QString full = text + " (" + AnsiText(k_->tableName) + ")";
  // The frame's corner and the title's padding take about 20 pixels.
  const bool fits = group->fontMetrics().horizontalAdvance(full) <= group->width() - 20;
  group->setTitle(fits ? full : text);
  group->setToolTip(full);
}

// Takes over a table completely: its name, description and prices, then the chosen column, the
// totals and the fields. Also called directly by the constructor, where the row was set with
// signals blocked.
void CKostenermittlungDlg::OnTableSelected(int index) {
  auto* list = ControlAs<QListWidget>(kList);
  // Qt reports row -1 when no row is current, and the estimate then keeps its table.
  if (index < 0 || index >= list->count()) return;
  k_->tableIndex = index;
  // The name goes back to the ANSI code page because ReadTable uses it as the key into the table
  // file and the constructor compares it with the file's names.
  k_->tableName = plat::Utf8ToAnsi(list->item(index)->text().toStdString());
  k_->ReadTable(k_->TablePath(), k_->tableName);
  SetTableCaption();
  k_->ChoosePrices();
  ComputeAsShown();
  UpdateData(false);
}

// The masses as their fields show them (six digits: 172.96 for a plan's
// 172.96019), then the totals: OK reads the fields back, so the totals
// shown, those after OK and the report's are the same figures. (Computed
// from the unrounded mass, the dialog showed 1279905.4 where the report,
// from the mass read back, gave 1279904.0.)
void CKostenermittlungDlg::ComputeAsShown() {
  // The field's text is in the locale's form ("172,96" on a Czech station),
  // which QString::toDouble does not read: every mass became 0.
  for (float& m : k_->mass) {
    double shown = double(m);
    // The mass makes the same trip through text as on OK: 172.96019 becomes "172,96" and comes
    // back as 172.96. If the text cannot be read, the mass stays unchanged.
    if (FieldValue(FieldNumber(double(m), 6), &shown)) m = float(shown);
  }
  k_->Compute();
}

// UpdateData brings in the new choice, but also the old column's prices still standing in the
// fields. ChoosePrices must therefore follow it and replace them with the new column's.
void CKostenermittlungDlg::OnChoice() {
  if (!UpdateData(true)) return;
  k_->ChoosePrices();
  ComputeAsShown();
  UpdateData(false);
}

void CKostenermittlungDlg::OnTakeFromPlan(int g) {
  if (!UpdateData(true)) return;
  // Ticking replaces the mass by the plan's value. Unticking keeps the number as a starting point
  // and only makes the field editable. This has to follow UpdateData, which would otherwise
  // overwrite it with the field's old text.
  if (k_->fromPlan[g]) k_->mass[g] = k_->plan[g];
  ControlAs<QLineEdit>(MassId(g))->setReadOnly(k_->fromPlan[g] != 0);
  ComputeAsShown();
  UpdateData(false);
}

void CKostenermittlungDlg::OnLeaveEdit() {
  // A price typed is the table's price in the chosen column from now on.
  if (!UpdateData(true)) return;
  // Writes back just the column of the present choice. With the mean chosen, a typed price changes
  // prices[1] and leaves minimum and maximum alone; without this copy the next ChoosePrices would
  // discard it.
  for (int g = 0; g < CKostenschaetzung::kGroups; ++g) k_->prices[k_->choice][g] = k_->chosen[g];
  ComputeAsShown();
  UpdateData(false);
}

// When a field cannot be read the dialog stays open and no record is made.
void CKostenermittlungDlg::accept() {
  if (!UpdateData(true)) return;
  // Repeats the copy made in OnLeaveEdit, so the record does not depend on that handler having run
  // before OK.
  for (int g = 0; g < CKostenschaetzung::kGroups; ++g) k_->prices[k_->choice][g] = k_->chosen[g];
  ComputeAsShown();
  // Built after ComputeAsShown, so the record uses the masses as rounded for display.
  record = k_->Result();
  CJoiningDialog::accept();
}

void CKostenermittlungDlg::reject() {
  CJoiningDialog::reject();
  // Restore also recomputes, so the totals match the masses and prices put back.
  k_->Restore(kept_);
}

// ---- entries ---------------------------------------------------------------------

namespace {
// A handle is the address of a CKostenschaetzung; the cast checks nothing. Null stays null, which
// EinlesenKostenschaetzung uses to tell whether it must create the object.
CKostenschaetzung* Of(void* h) { return static_cast<CKostenschaetzung*>(h); }
}  // namespace

extern "C" {

int32_t ErzeugeKostenschaetzung(void** handle) { return CreateSheetObject<CKostenschaetzung>(handle); }

int32_t VernichteKostenschaetzung(void** handle) { return DestroySheetObject<CKostenschaetzung>(handle); }

// Callers ask for the size first and pass exactly this value to SpeichereKostenschaetzung, which
// refuses a buffer of another size. The size changes with the length of the table name.
int32_t SpeichergroesseKostenschaetzung(void* handle, int32_t* size) {
  if (!handle || !size) return 0;
  *size = Of(handle)->BlockSize();
  return 1;
}

int32_t SpeichereKostenschaetzung(void* handle, void* buffer, int32_t size) {
  return handle ? Of(handle)->Save(static_cast<uint8_t*>(buffer), size) : 0;
}

// Loads into the object behind the handle, or into a new one when the handle is null. A refused
// block leaves an existing object unchanged, because Load checks before it assigns, and a new one
// is deleted again with the handle still null.
int32_t EinlesenKostenschaetzung(void** handle, const void* block, int32_t size) {
  if (!handle) return 0;
  CKostenschaetzung* k = Of(*handle);
  std::unique_ptr<CKostenschaetzung> made;
  if (!k) {
    made.reset(new (std::nothrow) CKostenschaetzung());
    k = made.get();
    if (!k) return 0;
  }
  if (!k->Load(static_cast<const uint8_t*>(block), size)) return 0;
  *handle = k;
  // The handle owns the object from here on. For an object that existed before, made is empty and
  // this does nothing.
  made.release();
  return 1;
}

int32_t DialogKostenschaetzung(void* handle, const KostenProjektdaten* project, KostenErgebnis** result,
                               int32_t connection) {
  // Cleared first, so the caller finds null after every failure and after Storno.
  if (result) *result = nullptr;
  if (!handle || !project) return 0;
  CKostenschaetzung* k = Of(handle);
  // Must be set before the dialog is constructed, since its constructor passes the connection to
  // the base class.
  k->connection = connection;
  k->TakeProject(*project);
  // Exceptions stop here so that none crosses the C interface; they are reported as 0.
  try {
    CKostenermittlungDlg d(k);
    if (runCostDialog(&d) != QDialog::Accepted) {
      heap_free(d.record);
      return 0;
    }
    // The caller then owns the record and releases it with VernichteErgebnisdaten. A caller that
    // passes no result pointer still gets the changed estimate, and the record is freed here.
    if (result) *result = d.record;
    else VernichteErgebnisdaten(0, &d.record);
    return 1;
  } catch (...) {
    return 0;
  }
}

// The same result without a dialog. Table prices are loaded only when the flag asks for them,
// before the prices are chosen and the totals computed.
int32_t LiefereErgebnisdaten(void* handle, const KostenProjektdaten* project, KostenErgebnis** result) {
  if (!handle || !project || !result) return 0;
  CKostenschaetzung* k = Of(handle);
  k->TakeProject(*project);
  if (k->loadTablePrices) k->LoadTablePrices();
  k->ChoosePrices();
  k->Compute();
  *result = k->Result();
  return *result ? 1 : 0;
}

// Counterpart of CKostenschaetzung::Result: the strings are freed before the record that points to
// them. The caller's pointer is set to null, so a second call does nothing.
void VernichteErgebnisdaten(int32_t, KostenErgebnis** result) {
  if (!result || !*result) return;
  KostenErgebnis* r = *result;
  for (KostenGruppe& g : r->group) {
    heap_free(g.massUnit);
    heap_free(g.priceUnit);
    heap_free(g.costUnit);
  }
  heap_free(r->tableText);
  heap_free(r->costUnit);
  heap_free(r);
  *result = nullptr;
}

}  // extern "C"
