#pragma once
// rafterdlg: the rafter plan dialog (librafterdlg.so). A two-page sheet of
// the timber's cross-sections and spacings over pictures of the
// construction; numbers cross the interface as doubles in the host's
// length unit and are shown and read as texts through the host's own
// callbacks. Texts typed from outside arrive one character at a time
// (CSparrenCharEvent, 13 ends a text) and go into the field last left.
#include <QDialog>
#include <QEvent>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QLineEdit;
class QTabWidget;

extern "C" {
// The host's callbacks: a number as its text (kept by the host until the
// next call), a text as a number, and the sheet's window (null: closed).
typedef void (*tSparrenFormat)(double value, char** text);
typedef void (*tSparrenParse)(char** text, double* value);
typedef void (*tSparrenWindow)(void* window);
}

// The records the sheet edits (only the fields named here are touched).
struct tSparrenEnde {
  int32_t untouched0;
  int32_t taper;  // 1025
  double untouched1, untouched2;
  double taperLength;  // 1026
  double taperDepth;   // 1028
};
struct tSparrenOptionen {
  int32_t rafterSize, collarBeam, hipRafters, wallPlate, ridgePurlin, middlePurlin;
  double middlePurlinHeight;  // 1046
  double collarBeamHeight;    // 1049
  double maxRafterSpacing;    // 1033
  double firstRafterFromGable;  // 1034
};
struct tHolzQuerschnitte {
  double rafterW, rafterH, collarW, collarH, hipW, hipH, plateW, plateH, middleW, middleH, ridgeW, ridgeH;
};
static_assert(offsetof(tSparrenEnde, taperLength) == 24 && offsetof(tSparrenEnde, taperDepth) == 32);
static_assert(offsetof(tSparrenOptionen, middlePurlinHeight) == 24 && sizeof(tSparrenOptionen) == 56);
static_assert(sizeof(tHolzQuerschnitte) == 96);

extern "C" {
void QXINITSPARRENPLAN(double f, int32_t unitCode, tSparrenFormat format, tSparrenParse parse, tSparrenWindow window);
int32_t QXSPARRENPLAN(void* first, tSparrenEnde* e, tSparrenOptionen* o, tHolzQuerschnitte* q,
                      double* wallPlateDistance, double* purlinRafterDistance);
}

// A character typed from outside (the window message WM_USER + 314).
class CSparrenCharEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 314);
  explicit CSparrenCharEvent(uint32_t code) : QEvent(kType), wparam(code) {}
  uint32_t wparam;
};

// The conversions and the check of a field's text.
std::string SparrenFormat(double value);          // the host's text, at most 79 characters
bool SparrenParse(const std::string& text, double* value);  // false: over 79 characters
// Decimal commas made points (a third one ends the text); false when the
// text has no digit, point or minus, or a letter comes before the first.
bool SparrenCheckText(std::string& text);

class CSparrenPage;

class CSparrenplanSheet : public QDialog {
 public:
  CSparrenplanSheet();
  ~CSparrenplanSheet() override;
  CSparrenPage* page(int i) const { return pages_[i]; }
  QTabWidget* tabs() const { return tabs_; }
  QWidget* Control(int id) const;  // a field, check box or button of either page (OK 1, Cancel 2)
  void Load(const tSparrenEnde& e, const tSparrenOptionen& o, const tHolzQuerschnitte& q, double wall, double purlin);
  // Every field back into the records; false (nothing written) when a
  // field's text does not pass its check.
  bool Store(tSparrenEnde& e, tSparrenOptionen& o, tHolzQuerschnitte& q, double& wall, double& purlin);
  const std::string& outsideText() const { return outside_; }

 protected:
  bool event(QEvent* e) override;
  void accept() override;

 private:
  CSparrenPage* pages_[2];
  QTabWidget* tabs_;
  std::string outside_;
  std::map<int, QWidget*> buttons_;
};
