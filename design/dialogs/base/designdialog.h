#pragma once
// The common base of designdlg's dialogs: controls found by their ids, a
// small data exchange between members and controls (number fields take
// arithmetic expressions), values applied when the user leaves a field, the
// page state through which designconn's extensions join pages, help, and
// the cancel window of long computations (CAbbruchDlg).
#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QImageList;
class QWidget;
class QLabel;

// Texts of the string table (CP1250) as the user sees them, with their
// units as Czech writes them (see ShownUnits).
QString DesignText(int32_t id);
// A text's area and volume units with their superscripts: "m2" and "m3" as
// whole words (also after "/": "Kč/m2") become "m²" and "m³". The string
// table and the ini files are in CP1250, which has no superscript digits,
// so the units are written out plainly there and made right where shown.
QString ShownUnits(const QString& text);
// A number as the station writes it: `decimals` places after the
// locale's decimal separator (a comma on a Czech station), right-aligned
// in `width` characters when given.
QString DesignNumber(double value, int decimals, int width = 0);
// The text of a number field: `significant` digits at most (6 for a float
// member, 15 for a double), with the locale's decimal separator; a double
// that holds exactly a float's value (a length taken over from a float) is
// written at a float's precision, so that its noise ("0.100000001490116")
// does not show. Trailing zeros go, as "%g" leaves them out.
QString FieldNumber(double value, int significant);
// The number a field's text holds, as the fields show it (the locale's
// decimal separator) or with a point (design/dialogs/fields/fieldnumber.h): false,
// `value` left as it was, for a text that is no number. The calculator's
// fields read their expressions themselves; this is for the few that take
// a plain number and the texts a dialog writes and reads back.
bool FieldValue(const QString& text, double* value);
// The texts of a dialog's labels, buttons and groups as Czech writes them:
// "°" for the degree unit the templates spell "stup", m² and m³
// (ShownUnits); a colon stays as written, with its blank ("Šířka :"). Every design dialog
// does it when shown; a dialog that writes its labels anew calls it again.
void TidyShownTexts(QWidget* root);

// How a dialog shows a message box: text, and the owner. Tests replace it.
using DesignMessageProc = void (*)(QWidget* owner, const QString& text);
void SetDesignMessageProc(DesignMessageProc proc);  // null: the real box
void DesignMessage(QWidget* owner, const QString& text);

class CDesignDialog;
// The frame's list of live dialogs (the connection entries take only those).
void DesignDialogBorn(CDesignDialog* d);
void DesignDialogGone(CDesignDialog* d);

// One pass of the data exchange: save (controls to members) or load.
struct CDataExchange {
  CDesignDialog* dialog;
  bool save;
  bool failed = false;
  QWidget* failedControl = nullptr;
  // Marks the exchange failed at a control (focus goes there).
  void Fail(QWidget* control);
};

// Evaluates a field's text with designcore's calculator: 0 and the value,
// or the calculator's error code.
int32_t EvalInputExpression(CDesignDialog* dialog, const char* text, double* value);

// Number fields with expressions. Saving: a text the calculator rejects
// shows 61946 and fails the exchange, the member unchanged; the int forms
// store the value truncated toward zero. Loading: "%d", "%.6g", "%.15g".
void DDX_ExprUInt(CDataExchange* dx, int id, int32_t& value);
void DDX_ExprInt(CDataExchange* dx, int id, int32_t& value);
void DDX_ExprFloat(CDataExchange* dx, int id, float& value);
void DDX_ExprDouble(CDataExchange* dx, int id, double& value);
void DDX_TextString(CDataExchange* dx, int id, std::string& value);  // CP1250 member
// Range checks after an exchange: 61715 (floats) or 61714 (ints) with the
// limits at six significant digits, then a failed exchange.
void DDV_MinMaxFloat(CDataExchange* dx, int id, double value, double minimum, double maximum);
void DDV_MinMaxInt(CDataExchange* dx, int id, int32_t value, int32_t minimum, int32_t maximum);

class CDesignDialog : public QDialog {
 public:
  enum { kMaxJoined = 32, kHelpId = 57670 };
  CDesignDialog(int templateId, QWidget* parent = nullptr);
  ~CDesignDialog() override;

  int templateId() const { return templateId_; }
  // Controls by id (the dialog's own, registered by who builds it).
  void AddControl(int id, QWidget* control);
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const { return dynamic_cast<T*>(Control(id)); }

  // The data exchange: members to controls (false) or back (true).
  // False when a field failed (its message shown, the focus on it).
  bool UpdateData(bool save);
  virtual void DoDataExchange(CDataExchange*) {}

  // The field's value is applied when the focus leaves it (before a
  // button's click is handled: buttons take the focus when clicked).
  void ApplyOnLeave(int id, std::function<void()> apply);

  // The joins of designconn's extensions; 0 in the base.
  virtual int32_t JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive);
  virtual int32_t SetData(uint32_t a, uint32_t part, const void* value);
  virtual int32_t GetData(uint32_t a, uint32_t part, void* value);
  // Closes the dialog from outside: OK when ok is non-zero, else cancel
  // (posted, so the caller returns first).
  void PostClose(int32_t ok);

  // Help: a joined page current goes to designconn, else the dialog's own
  // help page (beside the program; says so when none is there).
  virtual void OnHelp();

  // Page state of the joins.
  void* hostParameter = nullptr;
  int ownTabCount = 0;
  int joinedCount = 0;
  int currentTab = 0;
  int standalone = 0;
  QWidget* companion = nullptr;
  QWidget* joined[kMaxJoined] = {};
  QWidget* formerParents[kMaxJoined] = {};

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int templateId_;
  std::map<int, QWidget*> controls_;
  std::map<QObject*, std::function<void()>> applyOnLeave_;
};

// The cancel window of long computations: a text and "Storno". Storno (or
// Esc) only marks it cancelled; it stays until it is ended.
class CAbbruchDlg : public CDesignDialog {
 public:
  enum { kTemplate = 148, kTextId = 1182 };
  CAbbruchDlg(QWidget* parent, const char* text);
  ~CAbbruchDlg() override;
  // Creates and shows the window (centred, the text in control 1182).
  bool Create();
  int cancelled = 0;
  int shown = 0;
  int64_t startTime = 0;  // whole seconds
  const std::string& text() const { return text_; }

 protected:
  void reject() override;  // Storno, Esc: only marks it cancelled

 private:
  std::string text_;
  QLabel* label_ = nullptr;
};

// The cancel exports' state (one window at most), for tests: the window
// when it has been created, else null; and the clock the queries read.
CAbbruchDlg* CurrentAbbruchDlg();
void SetAbbruchClock(int64_t (*seconds)());  // null: the real clock
