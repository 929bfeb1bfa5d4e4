// Reading typed lengths and the length input sub-commands.
#include "kernel/base/lengthinput.h"

#include <cmath>
#include <new>
#include <string>

#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "platform/ui/msgbox.h"

namespace {

// Millimetres per internal unit. An inch is 32 units and a foot 384.
constexpr double kK = double(kMmPerUnit);
constexpr double kLimit = 2147483647.0;
constexpr double kNumberLimit = 214748354.7;  // a typed number stays below this
constexpr int16_t kEditorCmd = 8;
constexpr int16_t kEditorPointCmd = 1104;
constexpr int16_t kGetLengthCmd = 12;
constexpr int16_t kEditMaxLen = 78;     // longest text the line editor takes
constexpr int kEditCap = 132;           // characters handed to the line editor
constexpr int16_t kKeyEnter = 13;
constexpr int16_t kKeyStop = 402;       // ends the length input like key 20

TLengthInputHost* gHost = nullptr;

// Falls back to a default record while KernelGlobals is null, so readers of the settings need no
// null test of their own.
const TKernelGlobals& G() {
  static const TKernelGlobals kNone{};
  return KernelGlobals ? *KernelGlobals : kNone;
}

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2. The bounds come
// first because converting a double outside the int64_t range is undefined.
int64_t Round(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return -INT64_MAX;
  return int64_t(std::nearbyint(v));
}

std::string Int(int64_t v) { return std::to_string(v); }

double P(int d) { return std::pow(10.0, d); }

// One number of a typed length: digits up to a blank, "-", ".", "/" or the
// decimal separator (consumed). count takes every character that does not
// end the number; anything but a digit, or a number that grows too long,
// makes the text invalid.
void ReadLenNumber(std::string_view t, size_t& pos, double& num, int& count, bool& valid) {
  num = 0;
  count = 0;
  char sep = LocaleDecimalSeparator();
  // The separator is consumed, so the next call starts on the following number: "5.3.1/2" gives 5,
  // 3, 1 and 2 in four calls. At the end of the text a call leaves num and count at 0, which is
  // how missing parts read as zero.
  while (pos < t.size()) {
    char c = t[pos++];
    if (c == ' ' || c == '-' || c == '.' || c == '/' || c == sep) return;
    ++count;
    if (c >= '0' && c <= '9') {
      // The test is made before the digit is appended, so a number can reach 2147483549 and still
      // be valid. Past that, further digits leave num as it is and only clear valid.
      if (std::fabs(num) < kNumberLimit)
        num = num * 10 + (c - '0');
      else
        valid = false;
    } else {
      valid = false;
    }
  }
}

// Metres and decimals to internal units. The digit count dB gives B its weight: "1.05" has B = 5
// and dB = 2, which is 50 mm, while "1.5" has dB = 1 and is 500 mm.
double Format3(double A, double B, int dB) {
  float decimals = float(B * 1000 / P(dB));
  return (A * 1000 + double(decimals)) / kK;
}

void InvalidInputBox() {
  RegisterKernelResourceTexts();
  std::string text, caption;
  GetResourceString(kResInvalidInput, text);
  GetResourceString(kResCaption, caption);
  plat::MessageBox(text, caption, plat::MB_OK | plat::MB_ICONERROR);
}

// D(v) and the trims of the edit line (no DecRound: the text must read back).
std::string D(double v) {
  // The padding guarantees a digit before the point: 45 becomes "0045" and then "0.045". v must
  // not be negative, as a minus sign would count as a digit here.
  std::string t = Int(Round(v));
  while (t.size() < 4) t.insert(t.begin(), '0');
  t.insert(t.size() - 3, ".");
  return t;
}

// Relies on the point that D has put in: "100.000" stops at "100.", while a text without a point
// would lose zeros of its whole part.
void DropZeros(std::string& t) {
  while (!t.empty() && t.back() == '0') t.pop_back();
}

// The text must contain a point. The result is 0 when the point is the last character.
int Decimals(const std::string& t) { return int(t.size() - t.find('.') - 1); }

// As few decimals as possible: "1.500" gives "1.5" and "2.000" gives "2".
std::string TrimAll(std::string t) {
  DropZeros(t);
  if (t.back() == '.') t.pop_back();
  return t;
}

// At least two decimals: "1.500" gives "1.50", "2.000" gives "2.00", and "1.613" stays.
std::string TrimTwo(std::string t) {
  DropZeros(t);
  int n = Decimals(t);
  if (n == 1) t += "0";
  if (n == 0) t += "00";
  return t;
}

// Two or three decimals, or none for a whole number: "161.290" gives "161.29", "1.500" gives
// "1.50" and "2.000" gives "2".
std::string TrimMetric(std::string t) {
  DropZeros(t);
  int n = Decimals(t);
  if (n == 1) t += "0";
  if (n == 0) t.pop_back();
  return t;
}

// Halves both parts while they are even, so 12 thirty-seconds become 6/16 and then 3/8. Callers
// leave the fraction out when f is 0.
std::string Fraction(int64_t f) {
  int64_t a = f, b = 32;
  while (a % 2 == 0 && b % 2 == 0) a /= 2, b /= 2;
  return Int(a) + "/" + Int(b);
}

// The edit-line text of |x|; false when the amount reaches the limit.
bool DisText(double a, std::string& s) {
  int16_t f = G().UnitFormat;
  double mm = a * kK;
  // Written as a negated "less than" so that NaN also counts as reaching the limit.
  auto limit = [](double v) { return !(v < kLimit); };
  switch (f) {
    case 0: case 1: case 4: {
      if (limit(a)) return false;
      // Rounding to whole thirty-seconds before the split lets carries work out by themselves:
      // 383.6 becomes 384, one foot, and not 11 inches and 32/32. As an example, 2032 splits into
      // F = 5, r = 112, I = 3 and fr = 16, written "5.3.1/2" in format 0.
      int64_t n = Round(a);
      int64_t F = n / 384, r = n % 384, I = r / 32, fr = r % 32;
      if (f == 4) {
        s = Int(n / 32);
        if (n % 32 > 0) s += "." + Fraction(n % 32);
      } else if (f == 0) {
        s = Int(F) + "." + Int(I);
        if (fr > 0) s += "." + Fraction(fr);
      } else {
        s = Int(F);
        if (r == 0) {
          s += ".0";
        } else {
          s += "." + Int(I);
          if (fr > 0) {
            // Hundredths of an inch, two digits wide. StrToDis weighs them by their digit count,
            // so 1/32 must be written "03"; a single "3" would read back as 0.30. The largest
            // fraction, 31/32, gives 97, so a third digit cannot arise.
            std::string h = Int(Round(double(fr) / 32 * 100));
            if (h.size() < 2) h.insert(h.begin(), '0');
            s += "." + h;
          }
        }
      }
      return true;
    }
    case 2:
      if (limit(a)) return false;
      s = TrimAll(D(a / 384 * 1000));
      return true;
    case 3:
      if (limit(mm)) return false;
      // Millimetres are thousandths of a metre, which is the scale D expects. The other decimal
      // formats multiply first to get thousandths of their own unit.
      s = TrimTwo(D(mm));
      return true;
    case 5:
      if (limit(a / 32 * 1000)) return false;
      s = TrimAll(D(a / 32 * 1000));
      return true;
    case 6:
      if (limit(mm * 100)) return false;
      s = TrimMetric(D(mm * 100));
      return true;
    case 7: case 10:
      if (limit(mm * 1000)) return false;
      s = TrimMetric(D(mm * 1000));
      return true;
    case 8:
      if (limit(mm * 100)) return false;
      s = TrimAll(D(mm * 100));
      return true;
    case 9: {
      // Works in tenths of a millimetre: 1613 mm is 16130, which leaves M = 1, then Cm = 61, then
      // Dg = 3, written "1.61.3".
      float t = float(10 * mm);
      if (limit(t)) return false;
      int64_t M = Round(t) / 10000;
      t = float(t - double(M) * 10000);
      int64_t Cm = Round(t) / 100;
      t = float(t - double(Cm) * 100);
      // Rounding the tenths can give 10 millimetres, which must carry. For 1999.6 mm the split is
      // M = 1, Cm = 99 and Dg = 10; the two loops turn it into "2.00.0".
      int64_t Dg = Round(double(Round(t)) / 10);
      while (Dg >= 10) ++Cm, Dg -= 10;
      // A carry into the metres keeps the centimetres readable (0.100.0
      // would read back as 10 cm).
      while (Cm >= 100) ++M, Cm -= 100;
      // Centimetres below 10 need the leading zero, because StrToDis takes a single digit there as
      // tens: "1.5.3" would read as 50 cm.
      s = Int(M) + "." + (Cm < 10 ? "0" : "") + Int(Cm) + "." + Int(Dg);
      return true;
    }
    default:
      s.clear();
      return true;
  }
}

void FnKeyMenu(int16_t sign) {
  // The bar is cleared before it is filled, and slots 18 and 19 are set after the preset labels,
  // which may run up to slot 18. The toggle shows as on while presets are subtracted.
  if (!gHost || G().FnKeysOff) return;
  gHost->ClearFunctionKeys();
  FnKeyLengthLabels();
  gHost->SetToggleKeyMsg(18, 3648, sign < 0);
  gHost->SetFunctionKeyMsg(19, 3621, true);
  gHost->SetExitKey();
}

void ShowPrompt(PCStr prompt) {
  if (gHost) gHost->ShowPromptText(prompt);
}

void Prompt(PStr dst, int16_t msg) {
  if (msg != 0)
    GetMsgText(msg, dst, 255);
  else
    GetInputText(dst, 255);
}

void SetText(PStr text, double value) {
  DisToStr(text, value, 255);
}

// The first byte of a short string is its length, so lowering it shortens the text in place.
void CutForEditor(PStr text) {
  if (text[0] > kEditCap) text[0] = kEditCap;
}

// What a function key does to the working value of commands 13 and 599:
// 1 a preset was added, 2 the value was reset or zeroed, 3 the input ends,
// 0 nothing.
int PresetKey(int16_t key, float& value, int16_t& sign, bool fresh, float target) {
  int k = FnKeyIndex(key);
  if (k < 0) return 0;
  const TKernelGlobals& g = G();
  bool off = g.FnKeysOff != 0;
  // Tested ahead of the FnKeysOff branches, so key 20 ends the input even when the function keys
  // are off.
  if (k == 20) return 3;
  if (k >= 1 && k <= 17 && k <= g.PresetLengthCount && !off) {
    // The first preset replaces the starting value and later ones add up. Starting from 384,
    // presets of 96 and 64 give 96 and then 160; with the sign toggled in between, the second
    // gives 32.
    if (fresh) value = 0;
    value += float(sign) * g.PresetLengths[k - 1];
    return 1;
  }
  if (k == 18 && !off) {
    sign = int16_t(-sign);
    return 0;
  }
  if (k == 19 && !off) {
    value = 0;
    return 2;
  }
  // Reached by the remaining function keys, including preset keys that are switched off or beyond
  // the table's count. They bring back the caller's value.
  value = target;
  return 2;
}

// The Enter path shared by commands 12 and 599.
enum { kReadFailed = -1, kReadExpr = 0, kReadDone = 1, kReadTooLong = 2 };
// Tries the text as an expression first and as a plain length second. value is written only on the
// second path, and StrToDis may change it even when it reports failure, so callers must use it
// only after kReadDone.
int ReadEntered(PStr text, int16_t maxLen, double& value) {
  Str255 work;
  StrFromView(work, 255, StrView(text));
  double v = 0;
  bool isExpr = false;
  int16_t err = EvalLengthExpr(work, G().AngleFormat, v, isExpr, 255);
  // An expression never finishes the input. Its result, or on an error the work text as the
  // evaluator left it, goes into the edit line, and the result is accepted by a further Enter.
  if (isExpr) {
    if (err != 0)
      StrFromView(text, 255, work.view());
    else
      SetText(text, v * DisplayUnitFactor());
    return kReadExpr;
  }
  if (text[0] > maxLen) {
    LengthInfoMsg(2169);
    return kReadTooLong;
  }
  return StrToDis(text, value) ? kReadDone : kReadFailed;
}

// Valid only once mode 0 has constructed a T in the caller's storage.
template <typename T>
T& StateOf(void* state) {
  return *static_cast<T*>(state);
}

// ---- Command 12 -----------------------------------------------------------
struct TGetLengthState {
  uint8_t running;
  // edit.text points into this same record while the editor runs, so the record must not be moved
  // between steps.
  Str255 text;
  TEditStringArgs edit;
};
// Mode 0 constructs the record in memory of the size that mode 3 answers, so a new field that
// outgrows the constant has to stop the build.
static_assert(sizeof(TGetLengthState) <= size_t(kGetLengthStateSize));

// ---- Command 13 -----------------------------------------------------------
struct TGetLengthKeysState {
  uint8_t running;
  // Set until the first function key has been handled.
  uint8_t fresh;
  int16_t sign;
  // The working value. The caller's target keeps its old content until the input ends, which is
  // what lets a key reset to it.
  float value;
  TGetLengthArgs sub;
  Str255 prompt;
};
static_assert(sizeof(TGetLengthKeysState) <= size_t(kGetLengthKeysStateSize));

// ---- Command 599 ----------------------------------------------------------
struct TGetLengthOrPointState {
  uint8_t running;
  uint8_t fresh;
  int16_t sign;
  float value;
  TEditStringArgs edit;
  Str255 text;
  Str255 prompt;
};
static_assert(sizeof(TGetLengthOrPointState) <= size_t(kGetLengthOrPointStateSize));

int16_t AnswerSize(int16_t size) {
  if (KernelGlobals) KernelGlobals->CmdStateSize = size;
  return 0;
}

int16_t CallEditor(TEditStringArgs& edit, PStr text, bool withPoint) {
  CutForEditor(text);
  // Clears the outputs of the previous round, so an old endedByKey or pointFlag cannot be taken
  // for a new answer.
  edit = TEditStringArgs{};
  edit.text = text;
  // The editor takes more than the caller's own maxLen, which ReadEntered applies to plain lengths
  // only, leaving room for longer expressions.
  edit.maxLen = kEditMaxLen;
  if (!gHost) return 0;
  return withPoint ? gHost->CallEditStringOrPoint(edit) : gHost->CallEditString(edit);
}

}  // namespace

void SetLengthInputHost(TLengthInputHost* host) { gHost = host; }
TLengthInputHost* LengthInputHost() { return gHost; }

void LengthInfoMsg(int16_t n) {
  if (!gHost) return;
  Str255 t;
  GetMsgText(n, t, 255);
  gHost->ShowInfoText(t);
}

bool StrToDis(PCStr text, double& value) {
  std::string_view t = StrView(text);
  if (t == "INCH") {
    value = 32;
    return true;
  }
  if (t.empty()) return true;
  double sign = 1;
  // A leading "-" is the sign and must go before the numbers are read, since ReadLenNumber treats
  // "-" as a separator.
  if (t[0] == '-') {
    sign = -1;
    t.remove_prefix(1);
  }
  bool valid = true;
  size_t pos = 0;
  double A, B, C, E;
  int dA, dB, dC, dE;
  ReadLenNumber(t, pos, A, dA, valid);
  ReadLenNumber(t, pos, B, dB, valid);
  ReadLenNumber(t, pos, C, dC, valid);
  ReadLenNumber(t, pos, E, dE, valid);
  // Text left after the fourth number is not a length.
  if (pos < t.size()) valid = false;
  double v = value;
  switch (G().UnitFormat) {
    // "5.3.1/2" gives 1920 + 96 + 16 = 2032. Without a denominator the third number counts
    // thirty-seconds.
    case 0: v = A * 384 + B * 32 + C * 32 / (E == 0 ? 32 : E); break;
    case 1: v = A * 384 + B * 32 + C * 32 / P(dC); break;
    case 2: v = A * 384 + B / P(dB) * 12 * 32; break;
    case 3: v = Format3(A, B, dB); break;
    case 4: v = A * 32 + B * 32 / (C == 0 ? 32 : C); break;
    case 5: v = A * 32 + B * 32 / P(dB); break;
    // Format3 takes the whole part as metres; the division brings it to centimetres, and in the
    // next case to millimetres.
    case 6: case 8: v = Format3(A, B, dB) / 100; break;
    case 7: case 10: v = Format3(A, B, dB) / 1000; break;
    case 9: {
      v = 0;
      if (A > 0) v += A * 1000 / kK;
      // Centimetres are brought to two digits, so "1.6" means 60 cm and "1.613" means 61.3 cm. In
      // the third number the first digit is millimetres and further ones are decimals: "35" is 3.5
      // mm.
      if (B > 0) {
        double b = B;
        for (int d = dB; d < 2; ++d) b *= 10;
        for (int d = dB; d > 2; --d) b /= 10;
        v += b * 10 / kK;
      }
      if (C > 0) v += C / P(dC - 1) / kK;
      break;
    }
    default: break;
  }
  // The arithmetic cannot trap here; a result that is not a number is
  // what an arithmetic exception would have been.
  if (!std::isfinite(v)) {
    InvalidInputBox();
    v = value;
    valid = false;
  }
  value = sign * v;
  return valid;
}

void DisToStr(PStr out, double value, int cap) {
  double a = std::fabs(value);
  // Only +32 is written as "INCH": "INCH" reads back as +32, so -32 keeps
  // its sign in the ordinary text.
  if (value == 32) {
    StrFromView(out, cap, "INCH");
    return;
  }
  std::string s;
  // An amount too large to write is replaced by message 6531, without a sign in front.
  if (!DisText(a, s)) {
    GetMsgText(6531, out, cap);
    return;
  }
  if (value < 0) s.insert(s.begin(), '-');
  StrFromView(out, cap, s);
}

double DisplayUnitFactor() {
  switch (G().UnitFormat) {
    case 0: case 1: case 2: return 384;
    case 4: case 5: return 32;
    case 3: case 8: case 9: return 1000 / kK;
    case 6: return 10 / kK;
    case 7: case 10: return 1 / kK;
    default: return 1;
  }
}

void FnKeyLengthLabels() {
  if (!gHost) return;
  const TKernelGlobals& g = G();
  int count = g.PresetLengthCount;
  if (count > 18) count = 18;
  for (int i = 1; i <= count; ++i) {
    Str255 t;
    LenToStr(t, g.PresetLengths[i - 1]);
    std::string label = t.str();
    if (!label.empty() && label[0] == '.') label.insert(label.begin(), '0');
    // Cuts or pads to exactly eight characters, the width the host's label takes.
    label.resize(8, ' ');
    gHost->SetFunctionKeyLabel(i, label.c_str());
  }
}

// Modes 0 and 2 share the tail: while running is set, the editor is pushed again on s.text. An
// expression or an overlong text changes nothing else here, so the user carries on with the line
// as ReadEntered left it.
int16_t GetLengthCmd(int16_t mode, void* state, void* args) {
  if (mode == 3) return AnswerSize(kGetLengthStateSize);
  if (!state || !args) return 0;
  TGetLengthArgs& a = *static_cast<TGetLengthArgs*>(args);
  if (mode == 0) {
    TGetLengthState& s = *new (state) TGetLengthState{};
    SetText(s.text, a.target ? *a.target : 0);
    s.running = 1;
  } else if (mode == 2) {
    TGetLengthState& s = StateOf<TGetLengthState>(state);
    if (s.running) {
      double v = a.target ? *a.target : 0;
      if (!s.edit.endedByKey) {
        int r = ReadEntered(s.text, a.maxLen, v);
        if (r == kReadDone) {
          if (a.target) *a.target = float(v);
          a.endedByKey = 0;
          a.endKey = s.edit.key;
          s.running = 0;
        } else if (r == kReadFailed) {
          a.endedByKey = s.edit.endedByKey;
          a.endKey = s.edit.key;
          // v is dropped and the line shows the caller's unchanged length again.
          SetText(s.text, a.target ? *a.target : 0);
        }
      } else {
        // A function key also takes over what was typed, if it is valid, and ends the command
        // either way. Command 13 relies on this to find the typed length in its working value.
        if (StrToDis(s.text, v) && a.target) *a.target = float(v);
        a.endedByKey = s.edit.endedByKey;
        a.endKey = s.edit.key;
        s.running = 0;
      }
    }
  } else {
    return 0;
  }
  TGetLengthState& s = StateOf<TGetLengthState>(state);
  if (s.running) return CallEditor(s.edit, s.text, false);
  return 0;
}

int16_t GetLengthKeysCmd(int16_t mode, void* state, void* args) {
  if (mode == 3) return AnswerSize(kGetLengthKeysStateSize);
  if (!state || !args) return 0;
  TGetLengthKeysArgs& a = *static_cast<TGetLengthKeysArgs*>(args);
  if (mode == 0) {
    TGetLengthKeysState& s = *new (state) TGetLengthKeysState{};
    a.endKey = kKeyEnter;
    LengthInfoMsg(866);
    s.value = a.target ? *a.target : 0;
    s.sign = 1;
    s.fresh = 1;
    if (a.promptText)
      StrFromView(s.prompt, 255, StrView(a.promptText));
    else
      Prompt(s.prompt, a.promptMsg);
    s.running = 1;
  } else if (mode == 2) {
    TGetLengthKeysState& s = StateOf<TGetLengthKeysState>(state);
    if (s.running) {
      if (!s.sub.endedByKey) {
        a.endKey = kKeyEnter;
        s.running = 0;
      } else {
        a.endKey = s.sub.endKey;
        float target = a.target ? *a.target : 0;
        if (PresetKey(a.endKey, s.value, s.sign, s.fresh, target) == 3 || a.endKey == kKeyStop)
          s.running = 0;
        // Cleared after whichever key came, the sign toggle included, so a preset pressed after
        // key 18 works on the current value.
        s.fresh = 0;
      }
    }
  } else {
    return 0;
  }
  TGetLengthKeysState& s = StateOf<TGetLengthKeysState>(state);
  if (s.running) {
    FnKeyMenu(s.sign);
    ShowPrompt(s.prompt);
    s.sub = TGetLengthArgs{};
    // Command 12 writes into the working value, so the caller's length stays untouched until the
    // end.
    s.sub.target = &s.value;
    s.sub.maxLen = a.maxLen > 0 ? a.maxLen : 10;
    return gHost ? gHost->CallGetLength(s.sub) : 0;
  }
  // Reached once the input has ended, by Enter or by a key; only here does the caller get the
  // result.
  if (a.absolute) s.value = std::fabs(s.value);
  if (a.target) *a.target = s.value;
  return 0;
}

int16_t GetLengthOrPointCmd(int16_t mode, void* state, void* args) {
  if (mode == 3) return AnswerSize(kGetLengthOrPointStateSize);
  if (!state || !args) return 0;
  TGetLengthKeysArgs& a = *static_cast<TGetLengthKeysArgs*>(args);
  if (mode == 0) {
    TGetLengthOrPointState& s = *new (state) TGetLengthOrPointState{};
    a.endKey = kKeyEnter;
    a.pointFlag = 0;
    a.x = a.y = a.z = 0;
    s.running = 1;
    s.value = a.target ? *a.target : 0;
    SetText(s.text, s.value);
    s.sign = 1;
    s.fresh = 1;
    Prompt(s.prompt, a.promptMsg);
    LengthInfoMsg(866);
  } else if (mode == 2) {
    TGetLengthOrPointState& s = StateOf<TGetLengthOrPointState>(state);
    float target = a.target ? *a.target : 0;
    if (s.running && s.edit.endedByKey) {
      a.endKey = s.edit.key;
      // A click ends the input with the point in the argument record; the working value is still
      // stored in the target below.
      if (s.edit.pointFlag) {
        a.pointFlag = 1;
        a.x = s.edit.x, a.y = s.edit.y, a.z = s.edit.z;
        s.running = 0;
      } else {
        // Unlike command 13, the typed text is not read when a function key ends the edit; the
        // preset works on s.value.
        int r = PresetKey(a.endKey, s.value, s.sign, s.fresh, target);
        // The edit line shows the new value (a preset added, a reset or zero).
        if (r == 1 || r == 2) SetText(s.text, s.value);
        if (r == 3 || a.endKey == kKeyStop) s.running = 0;
        s.fresh = 0;
      }
    } else if (s.running) {
      // Starting from the working value makes Enter on an empty line keep it, since StrToDis
      // leaves v unchanged then.
      double v = s.value;
      int r = ReadEntered(s.text, a.maxLen, v);
      if (r == kReadDone) {
        s.value = float(v);
        s.running = 0;
      } else if (r == kReadFailed) {
        s.value = target;
        SetText(s.text, s.value);
      } else if (r == kReadTooLong) {
        SetText(s.text, target);
      }
    }
  } else {
    return 0;
  }
  TGetLengthOrPointState& s = StateOf<TGetLengthOrPointState>(state);
  if (s.running) {
    FnKeyMenu(s.sign);
    ShowPrompt(s.prompt);
    return CallEditor(s.edit, s.text, true);
  }
  if (a.absolute) s.value = std::fabs(s.value);
  if (a.target) *a.target = s.value;
  return 0;
}
