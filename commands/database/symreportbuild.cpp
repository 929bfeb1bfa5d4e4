// The symbol report's form, expression evaluation and report lines
// (symreport.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "commands/database/symreport.h"
#include "platform/text/trim.h"

namespace {

// A blank, a control byte or a byte above '~' fails this test, so Next steps over such bytes
// inside an expression, and ScanFields makes no field of an '@' that one of them follows.
bool Printable(unsigned char c) { return c >= '!' && c <= '~'; }

// The flag says which member counts: i while real is false, r once it is true. Arithmetic stays in
// 16-bit integers until a real operand joins in, and AsReal then widens the integer side.
struct TValue {
  bool real = false;
  int16_t i = 0;
  double r = 0;
  double AsReal() const { return real ? r : double(i); }
};

// One slot per letter. ScanFields fills the position from the layout; the evaluator keeps last,
// which a bare letter in an expression reads, and total, which the letter in square brackets
// reads.
struct TField {
  bool known = false;
  int16_t column = 0, line = 0, width = 0;
  bool repeated = false;
  TValue last, total;
};

// Integer results beyond 16 bits are refused: the evaluation stops there.
bool FitsInt16(long v) { return v >= -32768 && v <= 32767; }

// A recursive descent evaluator: Expr handles + and -, Term * and /, Factor the operands, the
// brackets and the leading minus. All of them draw from Next, which can take back one token. Once
// error_ is set each level returns the value it has reached.
class TEvaluator {
 public:
  // The field table is held by reference, so two evaluators over the same table see each other's
  // values. A null rows means that no database row stands behind the expressions.
  TEvaluator(TField (&fields)[128], IReportRows* rows, TReport& report) : f_(fields), rows_(rows), rep_(report) {}

  // Evaluates "X=..." for row r and puts its value into the report.
  void Field(const std::string& def, int row) {
    text_ = def;
    // Skips the letter and its '='. The caller must pass at least these two characters, since
    // def[0] is read without a check.
    pos_ = 2;
    align_ = 3;
    error_ = false;
    pushed_ = false;
    const unsigned char letter = static_cast<unsigned char>(def[0]);
    TField& fx = f_[letter & 127];
    // The first token decides the case. Text is placed as it stands and the rest of the definition
    // is not evaluated; last and total keep their values. An alignment code before the text is
    // already in align_ here, because Next takes it in on the way.
    TToken t = Next();
    if (t.kind == TToken::kString) {
      if (fx.known) ReportPut(rep_, t.str, fx.column, align_ == 1 ? 1 : 0, fx.width, fx.line + row, echo);
      return;
    }
    // The token read ahead goes back, so that Expr starts with it.
    Push(t);
    // After an error this is the value reached so far, and it is still printed and totalled: 5/0
    // stops the evaluation but puts 5.
    TValue v = Expr();
    const std::string txt = v.real ? ReportRealText(v.r) : std::to_string(v.i);
    const int alignment = (align_ == 3 || align_ == 1) ? 1 : 0;  // \C is placed as left
    if (fx.known) ReportPut(rep_, txt, fx.column, alignment, fx.width, fx.line + row, echo);
    // Stored even when the layout has no such field, so a letter can serve as a variable that is
    // never printed.
    fx.last = v;
    // Row 0 starts the total afresh and later rows add to it. If a sum leaves the 16-bit range,
    // Add returns the old total and raises the report's overflow flag.
    if (row == 0) fx.total = v;
    else fx.total = Add(fx.total, v, true);
  }

  IReportEcho* echo = nullptr;

 private:
  struct TToken {
    enum Kind { kEnd, kString, kValue, kOp, kError } kind = kEnd;
    char op = 0;
    std::string str;
    TValue v;
  };

  TToken Next() {
    // There is room for one token only, so a pushed token must be read before the next Push.
    if (pushed_) {
      pushed_ = false;
      return pushedTok_;
    }
    TToken t;
    for (;;) {
      while (pos_ < text_.size() && !Printable(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ >= text_.size()) return t;
      const char c = text_[pos_++];
      // An exclamation mark ends the expression. Moving pos_ to the end makes each later call
      // answer kEnd too.
      if (c == '!') {
        pos_ = text_.size();
        return t;
      }
      // Anything between the backslash and the next L, R or C is passed over. The code yields no
      // token; the loop goes on to the one behind it.
      if (c == '\\') {
        while (pos_ < text_.size() && text_[pos_] != 'L' && text_[pos_] != 'R' && text_[pos_] != 'C') ++pos_;
        if (pos_ >= text_.size()) {
          t.kind = TToken::kError;
          return t;
        }
        const char a = text_[pos_++];
        align_ = a == 'L' ? 0 : a == 'R' ? 1 : 2;
        continue;
      }
      if (c == '\'') {
        const size_t end = text_.find('\'', pos_);
        t.kind = TToken::kString;
        // Without a closing quote the text runs to the end of the definition.
        t.str = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        return t;
      }
      if (c == '<') {
        const size_t end = text_.find('>', pos_);
        const std::string name = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
        pos_ = end == std::string::npos ? text_.size() : end + 1;
        return Attribute(name);
      }
      if ((c >= '0' && c <= '9') || c == '.') {
        const size_t start = pos_ - 1;
        while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.')) ++pos_;
        const std::string num = text_.substr(start, pos_ - start);
        t.kind = TToken::kValue;
        char* end = nullptr;
        const long l = std::strtol(num.c_str(), &end, 10);
        // A whole number within 16 bits stays an integer. 40000 or 1.5 becomes a real and is
        // therefore printed with two decimals, 40000.00 and 1.50.
        if (end && *end == 0 && !num.empty() && FitsInt16(l) && num.find('.') == std::string::npos) {
          t.v.i = int16_t(l);
        } else {
          t.v.real = true;
          t.v.r = std::strtod(num.c_str(), nullptr);
        }
        return t;
      }
      if (c == '[') {
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == ']') {
          t.kind = TToken::kValue;
          t.v = f_[static_cast<unsigned char>(text_[pos_]) & 127].total;
          pos_ += 2;
        } else {
          t.kind = TToken::kError;
        }
        return t;
      }
      if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') {
        t.kind = TToken::kOp;
        t.op = c;
        return t;
      }
      // Any other printable character is taken as a field letter. One not evaluated yet reads as
      // integer 0, because the table starts out zeroed.
      t.kind = TToken::kValue;
      t.v = f_[static_cast<unsigned char>(c) & 127].last;
      return t;
    }
  }

  // A missing attribute comes back as empty text, not as zero. Factor marks text as skipped, so
  // 6*<name> stays 6 when the row has no such attribute.
  TToken Attribute(const std::string& name) {
    TToken t;
    if (!rows_) {  // no attribute values outside the repeated rows
      t.kind = TToken::kString;
      return t;
    }
    if (name == "#") {
      t.kind = TToken::kValue;
      t.v.i = rows_->Instances();
      return t;
    }
    TReportAttr a;
    if (!rows_->Attribute(name, a)) {
      t.kind = TToken::kString;
      return t;
    }
    switch (a.kind) {
      case 0: t.kind = TToken::kValue; t.v.i = a.ival; break;
      case 1: t.kind = TToken::kValue; t.v.real = true; t.v.r = a.rl; break;
      case 2: t.kind = TToken::kString; t.str = a.str; break;
      default: t.kind = TToken::kError; break;
    }
    return t;
  }

  void Push(const TToken& t) {
    pushedTok_ = t;
    pushed_ = true;
  }

  // Two integers are summed as long and must fit 16 bits again: 30000 + 10000 is refused and 30000
  // is kept. With one real operand the result is real and has no such limit.
  TValue Add(const TValue& a, const TValue& b, bool plus) {
    if (!a.real && !b.real) {
      const long v = plus ? long(a.i) + b.i : long(a.i) - b.i;
      if (!FitsInt16(v)) return Overflow(a);
      return TValue{false, int16_t(v), 0};
    }
    return TValue{true, 0, plus ? a.AsReal() + b.AsReal() : a.AsReal() - b.AsReal()};
  }

  TValue Overflow(const TValue& kept) {
    rep_.overflow = true;
    error_ = true;
    return kept;
  }

  TValue Expr() {
    TValue v = Term();
    while (!error_) {
      TToken t = Next();
      if (t.kind != TToken::kOp || (t.op != '+' && t.op != '-')) {
        // The token belongs to the caller, for example the ')' that Factor waits for after a
        // bracketed expression.
        Push(t);
        break;
      }
      bool skip = false;
      const TValue w = Term(&skip);
      if (error_) break;
      // A term that begins with text or with nothing drops out, so "5+" gives 5.
      if (!skip) v = Add(v, w, t.op == '+');
    }
    return v;
  }

  // Only the first factor decides whether the whole term counts as skipped. A skipped factor
  // further on leaves the product as it was.
  TValue Term(bool* skipped = nullptr) {
    bool skip = false;
    TValue v = Factor(&skip);
    if (skipped) *skipped = skip;
    while (!error_) {
      TToken t = Next();
      if (t.kind != TToken::kOp || (t.op != '*' && t.op != '/')) {
        Push(t);
        break;
      }
      bool s2 = false;
      const TValue w = Factor(&s2);
      if (error_ || s2) continue;
      if (t.op == '*') {
        if (!v.real && !w.real) {
          const long p = long(v.i) * w.i;
          if (!FitsInt16(p)) return Overflow(v);
          v.i = int16_t(p);
        } else {
          v = TValue{true, 0, v.AsReal() * w.AsReal()};
        }
      } else {
        // A zero divisor ends the evaluation with the value so far, without raising the overflow
        // flag.
        if (w.AsReal() == 0) {
          error_ = true;
          break;
        }
        if (!v.real && !w.real) {
          const long q = long(v.i) / w.i;  // toward zero
          // The one quotient that can fail here is -32768 / -1, which is 32768.
          if (!FitsInt16(q)) return Overflow(v);
          v.i = int16_t(q);
        } else {
          v = TValue{true, 0, v.AsReal() / w.AsReal()};
        }
      }
    }
    return v;
  }

  // The caller must pass a flag set to false: this method raises it for text and for the end of
  // the definition but never clears it.
  TValue Factor(bool* skipped) {
    TToken t = Next();
    switch (t.kind) {
      case TToken::kValue: return t.v;
      case TToken::kString: *skipped = true; return TValue{};
      case TToken::kOp:
        if (t.op == '(') {
          TValue v = Expr();
          if (error_) return v;
          TToken c = Next();
          // A missing bracket is an error, yet the inner value is returned: "(2+3" yields 5.
          if (c.kind != TToken::kOp || c.op != ')') error_ = true;
          return v;
        }
        if (t.op == '-') {  // a leading minus negates the factor
          TValue v = Factor(skipped);
          if (error_ || *skipped) return v;
          if (v.real) v.r = -v.r;
          else if (v.i == -32768) return Overflow(v);
          else v.i = int16_t(-v.i);
          return v;
        }
        error_ = true;
        return TValue{};
      case TToken::kEnd:
        *skipped = true;
        return TValue{};
      default:
        error_ = true;
        return TValue{};
    }
  }

  TField (&f_)[128];
  IReportRows* rows_;
  TReport& rep_;
  std::string text_;
  size_t pos_ = 0;
  // 0 left, 1 right, 2 for \C, 3 when no code was given. Text with 3 goes to the left and a number
  // to the right.
  int align_ = 3;
  bool error_ = false, pushed_ = false;
  TToken pushedTok_;
};

// Marks the fields of a layout line in place; the count of fields found.
int ScanFields(std::string& line, int16_t reportLine, bool repeated, TField (&fields)[128]) {
  int found = 0;
  int current = -1;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '@') {
      line[i] = ' ';
      if (i + 1 >= line.size()) break;
      const unsigned char l = static_cast<unsigned char>(line[i + 1]);
      line[i + 1] = ' ';
      if (Printable(l)) {
        current = l & 127;
        TField& f = fields[current];
        f.known = true;
        f.column = int16_t(i);
        // The '@' and its letter make two columns, and each further occurrence of the letter
        // before the next field adds one: "Qty @AAA" gives column 4, width 4.
        f.width = 2;
        f.line = reportLine;
        f.repeated = repeated;
        ++found;
      }
      ++i;
    } else if (current >= 0 && c == current) {
      line[i] = ' ';
      ++fields[current].width;
    }
  }
  return found;
}

}  // namespace

void ReportPut(TReport& r, const std::string& text, int column, int alignment, int width, int line,
               IReportEcho* echo) {
  if (line < 0 || column < 0 || width <= 0) return;
  std::string t = text;
  // Right alignment ends the text on the field's last column: column 4, width 4 and "12" give
  // start 6. For text longer than the field this start is replaced below.
  int start = alignment == 1 ? column + width - int(t.size()) : column;
  if (int(t.size()) > width) {
    t.resize(size_t(width));  // cut to the field from its first character
    start = column;
    r.clipped = true;
  }
  if (start >= kReportLineLen) return;
  if (start + int(t.size()) > kReportLineLen) t.resize(size_t(kReportLineLen - start));
  // Lines are made on demand and blank. highest has to stay the index of the last one, since the
  // write below indexes by line.
  while (r.highest < line) {
    r.lines.emplace_back(kReportLineLen, ' ');
    ++r.highest;
  }
  r.lines[size_t(line)].replace(size_t(start), t.size(), t);
  if (echo && line < kReportPageLines) echo->Put(int16_t(start), int16_t(line), t);
}

std::string ReportRealText(double v) {
  const double h = std::nearbyint(v * 100);  // the current rounding: half to even
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(h));
  std::string s = buf;
  while (s.size() < 3) s.insert(s.begin(), '0');
  // At least three digits are needed before the point goes in: 0.125 becomes 12, then "012", then
  // "0.12".
  s.insert(s.size() - 2, ".");
  // The sign comes from the rounded number, so -0.001 prints as 0.00 without a minus.
  if (h < 0) s.insert(s.begin(), '-');
  return s;
}

std::string ReportLineText(const std::string& record) {
  std::string s = record.substr(0, 255);
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}

int ReportBuild(const std::vector<std::string>& form, int count, IReportRows& rows, TReport& out,
                IReportEcho* echo) {
  out = TReport{};
  TField fields[128] = {};
  size_t at = 0;
  int block = 0;  // 0 before the repeated block, 1 inside, 2 after
  int repeatedFields = 0;
  int16_t line = 0;
  for (; at < form.size(); ++at) {
    std::string l = form[at].substr(0, 255);
    if (!l.empty() && l[0] == '-') {
      ++at;
      break;
    }
    // An empty layout line takes no report line; one made of blanks does.
    if (l.empty()) continue;
    if (l[0] == '*') {
      if (block < 2) ++block;
      continue;
    }
    const bool repeated = block == 1;
    // The scan must come before the printing, because it blanks the field marks and leaves just
    // the fixed text. It also runs before the cut to 80 characters.
    const int n = ScanFields(l, line, repeated, fields);
    if (repeated) repeatedFields += n;
    if (l.size() > 80) l.resize(80);
    const int copies = repeated ? count : 1;
    for (int k = 0; k < copies; ++k) ReportPut(out, l, 0, 0, int(l.size()), line + k, echo);
    line = int16_t(line + copies);
  }
  TEvaluator rowEval(fields, &rows, out), onceEval(fields, nullptr, out);
  rowEval.echo = onceEval.echo = echo;
  std::vector<std::string> collected;
  bool rowsDone = false;
  const int wanted = repeatedFields < kReportMaxRowDefs ? repeatedFields : kReportMaxRowDefs;
  for (; at < form.size(); ++at) {
    const std::string d = form[at].substr(0, 80);
    if (d.size() < 3 || d[1] != '=') continue;
    const TField& f = fields[static_cast<unsigned char>(d[0]) & 127];
    if (f.known && f.repeated) {
      if (int(collected.size()) >= kReportMaxRowDefs) {
        out.tooManyDefs = true;
        continue;
      }
      if (rowsDone) continue;
      collected.push_back(d);
      // The rows are worked out when the last expected definition arrives, row by row, so a
      // definition can use the values of earlier ones in the same row. Single definitions placed
      // after this point find the totals complete.
      if (int(collected.size()) == wanted) {
        rowsDone = true;
        for (int r = 0; r < count; ++r) {
          // The row has to be selected before its attributes are asked for; a refusal ends the
          // rows.
          if (!rows.SelectRow(r)) break;
          for (const std::string& c : collected) rowEval.Field(c, r);
        }
      }
    } else {
      // Letters that stand nowhere in the layout come here as well. They print nothing but keep
      // their value for later definitions.
      onceEval.Field(d, 0);
    }
  }
  return out.highest + 1;
}
