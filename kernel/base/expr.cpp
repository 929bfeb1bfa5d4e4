// Numeric expressions and the value table.
#include "kernel/base/expr.h"

#include <cmath>
#include <new>
#include <string>
#include <numbers>

#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

double* ExprValues = nullptr;

namespace {

constexpr double kTiny = 1e-6;
constexpr double kMaxValue = 1.7014e38;
constexpr int kMaxWord = 78;      // words of this many letters are not recognised
constexpr int kFuncListLen = 240;

// Tokens.
enum : int16_t {
  kTokNumber = 1,
  kTokBad = 2,
  kTokEnd = 3,
  kTokComma = 4,
  kTokPlus = 5,
  kTokMinus = 6,
  kTokTimes = 7,
  kTokDivide = 8,
  kTokPower = 9,
  kTokOpen = 10,
  kTokClose = 11,
  kTokFirstFunc = 12,
  kTokValue = 22,   // "V" and an index 0..19
  kTokAssign = 23,  // "="
  kTokLastFunc = 38,
};

// Function codes (positions in the function-name list).
enum : int16_t {
  kFnAbs = 12, kFnAngle = 13, kFnSin = 14, kFnCos = 15, kFnTan = 16, kFnLn = 17,
  kFnExp = 18, kFnSqr = 19, kFnSqrt = 20, kFnPi = 21, kFnInt = 24, kFnFrac = 25,
  kFnLog = 26, kFnSys1 = 27, kFnSys2 = 28, kFnSys3 = 29, kFnPointX = 30, kFnPointY = 31,
  kFnPointZ = 32, kFnBase = 33, kFnHeight = 34, kFnSys4 = 35, kFnSys5 = 36, kFnArea = 37,
  kFnLength = 38,
};

struct TExprState {
  Str255 text;
  int16_t pos = 1;
  int16_t token = kTokEnd;
  double number = 0;
  int16_t error = 0;
  int16_t angleFormat = 0;
  bool exprFlag = false;
  std::string funcList;       // upper-cased, at most 240 characters
  unsigned char degree = 0;   // the degree character, upper-cased
};

TExprState ExprState;

const int16_t kErrorMsg[12] = {0, 2166, 0, 2147, 2148, 2149, 2150, 2151, 2152, 2153, 2154, 2168};

std::string Msg(int n) {
  Str255 t;
  GetMsgText(n, t, 255);
  return t.str();
}

// Sets the error once, shows its message; the failing step yields 0.
double Fail(int16_t code) {
  if (ExprState.error == 0) {
    ExprState.error = code;
    LengthInfoMsg(kErrorMsg[code]);
  }
  return 0;
}

bool Ok() { return ExprState.error == 0; }

int Len() { return ExprState.text.len(); }
unsigned char Ch(int pos) { return pos >= 1 && pos <= Len() ? ExprState.text[pos] : 0; }
unsigned char Cur() { return Ch(ExprState.pos); }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDig(unsigned char c) { return c >= '0' && c <= '9'; }

void ExprInit(PCStr text, int16_t angleFormat) {
  TExprState& s = ExprState;
  s.text = StrView(text);
  s.pos = 1;
  s.error = 0;
  s.number = 0;
  s.token = kTokEnd;
  s.angleFormat = angleFormat;
  s.funcList = Msg(2143) + Msg(2144) + Msg(2145);
  if (s.funcList.size() > size_t(kFuncListLen)) s.funcList.resize(kFuncListLen);
  for (char& c : s.funcList) c = char(UpChar((unsigned char)c));
  std::string d = Msg(2167);
  s.degree = d.empty() ? 0 : UpChar((unsigned char)d[0]);
}

// The digits at pos as a whole number; *digits is their count.
double ExprReadInt(int* digits = nullptr) {
  double v = 0;
  int n = 0;
  while (IsDig(Cur())) {
    v = v * 10 + (Cur() - '0');
    ++ExprState.pos;
    ++n;
  }
  if (digits) *digits = n;
  return v;
}

bool TakeDegree() {
  if (ExprState.degree != 0 && UpChar(Cur()) == ExprState.degree) {
    ++ExprState.pos;
    return true;
  }
  return false;
}

double ExprReadNumber() {
  TExprState& s = ExprState;
  double I = ExprReadInt();
  double F = 0;
  int k = 0;
  if (Cur() == '.') {
    ++s.pos;
    F = ExprReadInt(&k);
  }
  double dec = I + F / std::pow(10.0, k);
  if (Cur() == 'E' || Cur() == 'e') {
    ++s.pos;
    double sign = 1;
    if (Cur() == '+' || Cur() == '-') {
      if (Cur() == '-') sign = -1;
      ++s.pos;
    }
    double e = sign * ExprReadInt();
    if (e < -20) e = -20;
    if (e > 20) e = 20;
    return dec * std::pow(10.0, e);
  }
  if (Cur() == '.') {
    ++s.pos;
    double S = ExprReadInt();
    if (TakeDegree()) {
      if (s.angleFormat == 0 || s.angleFormat == 1) return (I + F / 60 + S / 3600) / 180 * std::numbers::pi;
      return Fail(kExprDms);
    }
    return dec + S / 1000;
  }
  if (TakeDegree()) {
    switch (s.angleFormat) {
      case 0: case 1: return (I + F / 60) / 180 * std::numbers::pi;
      case 2: case 3: return dec / 180 * std::numbers::pi;
      case 4: return dec;
      case 5: return dec / 200 * std::numbers::pi;
      default: return 0;
    }
  }
  return dec;
}

// The code of a function word: the number of commas before " WORD,".
// Only function codes count; a name at any other place of the list is not
// a function and the word is not recognised.
int16_t ExprFuncCode(const std::string& word) {
  const std::string& list = ExprState.funcList;
  size_t at = list.find(" " + word + ",");
  if (at == std::string::npos) return kTokBad;
  int16_t code = 0;
  for (size_t i = 0; i < at; ++i)
    if (list[i] == ',') ++code;
  bool isFunc = code >= kTokFirstFunc && code <= kTokLastFunc && code != kTokValue &&
                code != kTokAssign;
  return isFunc ? code : int16_t(kTokBad);
}

void ExprNextToken() {
  TExprState& s = ExprState;
  while (Cur() == ' ') ++s.pos;
  if (s.pos > Len()) {
    s.token = kTokEnd;
    return;
  }
  unsigned char c = Cur();
  if (IsDig(c) || c == '.') {
    s.number = ExprReadNumber();
    s.token = kTokNumber;
    return;
  }
  if (IsLetter(c)) {
    std::string word;
    while (IsLetter(Cur())) {
      word += char(UpChar(Cur()));
      ++s.pos;
    }
    if (int(word.size()) >= kMaxWord) {
      s.token = kTokBad;
    } else if (word == "V") {
      s.number = ExprReadInt();
      s.token = s.number > kExprUserValues - 1 ? kTokBad : kTokValue;
    } else {
      s.token = ExprFuncCode(word);
    }
    return;
  }
  ++s.pos;
  switch (c) {
    case ',': s.token = kTokComma; break;
    case '+': s.token = kTokPlus; break;
    case '-': s.token = kTokMinus; break;
    case '*': s.token = kTokTimes; break;
    case '/': case ':': s.token = kTokDivide; break;
    case '^': s.token = kTokPower; break;
    case '(': s.token = kTokOpen; break;
    case ')': s.token = kTokClose; break;
    case '=': s.token = kTokAssign; break;
    default: s.token = kTokBad; break;
  }
}

double ExprSum();

// "(" sum ")" after a function word.
double ExprParen() {
  if (ExprState.token != kTokOpen) return Fail(kExprParenOpen);
  ExprNextToken();
  double v = ExprSum();
  if (!Ok()) return 0;
  if (ExprState.token != kTokClose) return Fail(kExprParenClose);
  ExprNextToken();
  return v;
}

// The direction angle of (x, y).
double ExprAngleOf(double y, double x) {
  if (x == 0) {
    if (y > 0) return std::numbers::pi / 2;
    if (y < 0) return 3 * std::numbers::pi / 2;
    return Fail(kExprAngle);
  }
  if (y == 0) return x > 0 ? 0 : std::numbers::pi;
  return std::atan2(y, x);
}

double SysValue(int n) { return ExprGetSysValue(int16_t(n)); }

double Trig(double x, double (*fn)(double)) {
  // Arguments beyond the processor's range give 0.
  return std::fabs(x) < 9.2e18 ? fn(x) : 0;
}

double ExprFunction(int16_t code) {
  const TKernelGlobals* g = KernelGlobals;
  double df = DisplayUnitFactor();
  ExprNextToken();  // past the function word
  switch (code) {
    case kFnPi: return std::numbers::pi;
    case kFnSys1: return SysValue(1) / df;
    case kFnSys2: return SysValue(2) / df;
    case kFnSys3: return SysValue(3) / df;
    case kFnPointX: return g ? g->StoredPoint[0] / df : 0;
    case kFnPointY: return g ? g->StoredPoint[1] / df : 0;
    case kFnPointZ: return g ? g->StoredPoint[2] / df : 0;
    case kFnBase: return g ? g->CurBase / df : 0;
    case kFnHeight: return g ? g->CurHite / df : 0;
    case kFnSys4: return SysValue(4) / df;
    case kFnSys5: return SysValue(5) / df;
    case kFnArea: return SysValue(6) / (df * df);
    case kFnLength: return SysValue(7) / df;
    case kFnAngle: {
      if (ExprState.token != kTokOpen) return Fail(kExprParenOpen);
      ExprNextToken();
      double y = ExprSum();
      if (!Ok()) return 0;
      if (ExprState.token != kTokComma) return Fail(kExprComma);
      ExprNextToken();
      double x = ExprSum();
      if (!Ok()) return 0;
      if (ExprState.token != kTokClose) return Fail(kExprParenClose);
      ExprNextToken();
      return ExprAngleOf(y, x);
    }
    default:
      break;
  }
  double x = ExprParen();
  if (!Ok()) return 0;
  switch (code) {
    case kFnAbs: return std::fabs(x);
    case kFnSin: return Trig(x, std::sin);
    case kFnCos: return Trig(x, std::cos);
    case kFnTan: {
      double c = Trig(x, std::cos);
      if (std::fabs(c) <= kTiny) return Fail(kExprAngle);
      return Trig(x, std::sin) / c;
    }
    case kFnLn:
      if (!(x > kTiny)) return Fail(kExprLog);
      return std::log(x);
    case kFnExp: return std::exp(x);
    case kFnSqr: return x * x;
    case kFnSqrt:
      if (x < 0) return Fail(kExprSqrt);
      return std::sqrt(x);
    case kFnInt: return std::trunc(x);
    case kFnFrac: return x - std::trunc(x);
    case kFnLog:
      if (!(x > kTiny)) return Fail(kExprLog);
      return std::log10(x);
    default:
      return Fail(kExprUnexpected);
  }
}

double UserValue(int n) {
  return ExprValues && n >= 0 && n < kExprUserValues ? ExprValues[n] : 0;
}

double ExprFactor() {
  TExprState& s = ExprState;
  double sign = 1;
  // A sign alone does not make the text an expression: "-2.5" is a number.
  if (s.token == kTokMinus || s.token == kTokPlus) {
    if (s.token == kTokMinus) sign = -1;
    ExprNextToken();
  }
  int16_t t = s.token;
  if (t == kTokNumber) {
    double v = s.number;
    ExprNextToken();
    return sign * v;
  }
  if (t == kTokValue) {
    s.exprFlag = true;
    int n = int(s.number);
    ExprNextToken();
    if (s.token == kTokAssign) {
      ExprNextToken();
      double v = ExprSum();
      if (!Ok()) return 0;
      if (ExprValues) ExprValues[n] = sign * v;
      return v;
    }
    return sign * UserValue(n);
  }
  if (t == kTokOpen) {
    s.exprFlag = true;
    ExprNextToken();
    double v = ExprSum();
    if (!Ok()) return 0;
    if (s.token != kTokClose) return Fail(kExprParenClose);
    ExprNextToken();
    return sign * v;
  }
  if (t >= kTokFirstFunc && t <= kTokLastFunc && t != kTokAssign) {
    s.exprFlag = true;
    return sign * ExprFunction(t);
  }
  return Fail(kExprUnexpected);
}

double ExprPower() {
  TExprState& s = ExprState;
  double a = ExprFactor();
  while (Ok() && s.token == kTokPower) {
    s.exprFlag = true;
    ExprNextToken();
    double b = ExprFactor();
    if (!Ok()) return 0;
    if (a > 0) {
      a = std::exp(b * std::log(a));
    } else if (a == 0) {
      // 0 to a negative power is a division by zero, not 0.
      if (b < 0) return Fail(kExprDivZero);
    } else {
      return Fail(kExprNegBase);
    }
  }
  return a;
}

double ExprTerm() {
  TExprState& s = ExprState;
  double a = ExprPower();
  while (Ok() && (s.token == kTokTimes || s.token == kTokDivide)) {
    s.exprFlag = true;
    bool divide = s.token == kTokDivide;
    ExprNextToken();
    double b = ExprPower();
    if (!Ok()) return 0;
    if (divide) {
      if (std::fabs(b) <= kTiny) return Fail(kExprDivZero);
      a /= b;
    } else {
      a *= b;
    }
  }
  return a;
}

double ExprSum() {
  TExprState& s = ExprState;
  double a = ExprTerm();
  while (Ok() && (s.token == kTokPlus || s.token == kTokMinus)) {
    s.exprFlag = true;
    bool minus = s.token == kTokMinus;
    ExprNextToken();
    double b = ExprTerm();
    if (!Ok()) return 0;
    a = minus ? a - b : a + b;
  }
  return a;
}

}  // namespace

bool ExprValuesInit() {
  ExprValuesFree();
  ExprValues = new (std::nothrow) double[kExprUserValues + kExprSysValues]();
  return ExprValues != nullptr;
}

void ExprValuesFree() {
  delete[] ExprValues;
  ExprValues = nullptr;
}

// The value table is made by the first value set: the program sets values
// (a room's area for its label, a macro's variables) without making the
// table first, and a value set into no table would read back as 0.
static bool ExprValuesReady() { return ExprValues || ExprValuesInit(); }

void ExprSetValue(int16_t n, float x) {
  if (n < 0 || n >= kExprUserValues || !ExprValuesReady()) return;
  double v = x;
  if (v > kMaxValue) v = kMaxValue;
  if (v < -kMaxValue) v = -kMaxValue;
  ExprValues[n] = v;
}

float ExprGetValue(int16_t n) {
  if (!ExprValues || n < 0 || n >= kExprUserValues) return 0;
  double v = ExprValues[n];
  if (v > kMaxValue) v = kMaxValue;
  if (v < -kMaxValue) v = -kMaxValue;
  return float(v);
}

void ExprSetSysValue(int16_t n, double x) {
  if (n < 1 || n > kExprSysValues || !ExprValuesReady()) return;
  ExprValues[kExprUserValues + n - 1] = x;
}

double ExprGetSysValue(int16_t n) {
  if (!ExprValues || n < 1 || n > kExprSysValues) return 0;
  return ExprValues[kExprUserValues + n - 1];
}

int16_t EvalExpr(PStr text, int16_t angleFormat, double& value, bool& isExpr, int cap) {
  TExprState& s = ExprState;
  s.exprFlag = false;
  unsigned char first = text[0] > 0 ? text[1] : 0;
  if (first == '?' || first == '=') {
    s.exprFlag = true;
    text[1] = ' ';
  } else {
    isExpr = false;
  }
  ExprInit(text, angleFormat);
  ExprNextToken();
  value = ExprSum();
  if (s.token != kTokEnd && s.error == 0) {
    Fail(kExprUnexpected);
    value = 0;
  }
  if (s.error != 0) value = 0;
  if (s.error != 0 && s.exprFlag) {
    int pos = s.pos;
    if (pos > text[0] + 1) pos = text[0] + 1;
    if (pos < 1) pos = 1;
    if (first == '?' || first == '=') text[1] = first;
    ShortStr<1> mark("$");
    StrInsert(text, pos, mark, cap);
  }
  isExpr = s.exprFlag;
  return s.error;
}

int16_t EvalLengthExpr(PStr text, int16_t angleFormat, double& value, bool& isExpr, int cap) {
  int16_t f = KernelGlobals ? KernelGlobals->UnitFormat : 0;
  if (f != 3 && (f < 6 || f > 10)) {
    isExpr = false;
    return 0;
  }
  return EvalExpr(text, angleFormat, value, isExpr, cap);
}
