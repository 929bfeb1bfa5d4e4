// Plot parameter files.
#include "output/plotparam.h"

#include <cctype>
#include <cstdlib>

#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "output/plotvalues.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// Upper limit of K1. At zero or below there is no limit, and any index from 0 up is taken.
int g_scaleCount = 0;

std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  std::string s(t.view());
  // Words read from a file hold no blanks, so a keyword with trailing blanks would never match.
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}

// Digits do not belong to a word, so a number may follow a section word directly. The cast matters
// because isalpha is undefined for negative char values.
bool IdentChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '.' || c == '_'; }
bool IntChar(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-'; }
bool RealChar(char c) { return IntChar(c) || c == '.' || c == 'E' || c == 'e'; }

// Token routines over one line; pos advances.
bool ReadIdentToken(const std::string& l, size_t& pos, std::string& out) {
  while (pos < l.size() && !IdentChar(l[pos])) ++pos;
  if (pos >= l.size()) return true;  // no identifier left
  const size_t s = pos;
  while (pos < l.size() && IdentChar(l[pos])) ++pos;
  out = l.substr(s, pos - s);
  return false;
}
// Like the other token routines, returns true on failure and then leaves the value alone, though
// pos may have moved.
bool ReadIntToken(const std::string& l, size_t& pos, int32_t& v) {
  while (pos < l.size() && !IntChar(l[pos])) ++pos;
  const size_t s = pos;
  while (pos < l.size() && IntChar(l[pos])) ++pos;
  const std::string t = l.substr(s, pos - s);
  char* end = nullptr;
  const long n = std::strtol(t.c_str(), &end, 10);
  // The whole token must be one number in 16 bits: "1-2" is gathered as one token and refused, as
  // is 40000.
  if (t.empty() || !end || *end != '\0' || n < -32768 || n > 32767) return true;
  v = int32_t(n);
  return false;
}
// E and e count as number characters, so a word containing an e before the number makes the read
// fail.
bool ReadRealToken(const std::string& l, size_t& pos, float& v) {
  while (pos < l.size() && !RealChar(l[pos])) ++pos;
  const size_t s = pos;
  while (pos < l.size() && RealChar(l[pos])) ++pos;
  const std::string t = l.substr(s, pos - s);
  char* end = nullptr;
  const double d = plat::NumStrtod(t.c_str(), &end);
  if (t.empty() || !end || *end != '\0') return true;
  v = float(d);
  return false;
}
bool SkipToEquals(const std::string& l, size_t& pos) {
  const size_t e = l.find('=', pos);
  if (e == std::string::npos) return true;
  pos = e + 1;
  return false;
}
std::string ReadRestOfLine(const std::string& l, size_t pos) {
  while (pos < l.size() && l[pos] == ' ') ++pos;
  // The start is held to the line's length, because substr throws beyond it.
  return l.substr(pos < l.size() ? pos : l.size());
}

// Value kinds of K0..K18.
int16_t KeywordKind(int k) {
  // K0 and K3 are texts, K1 and K6 integers, the others reals.
  if (k == 0 || k == 3) return 2;
  if (k == 1 || k == 6) return 0;
  return 1;
}

// Runs for every line read, so merely checking a file already changes the drawing's plot values. A
// refused index keeps the earlier one.
void StoreValue(const PlotParamLine& p) {
  TPlotValues& v = PlotValues();
  switch (p.code) {
    case 1:
      if (p.ival >= 0 && (g_scaleCount <= 0 || p.ival <= g_scaleCount)) v.scaleIndex = int16_t(p.ival);
      break;
    case 4: v.centreX = p.rval; break;
    case 5: v.centreY = p.rval; break;
    case 6:
      if (p.ival >= 0 && p.ival < kPaperIndexCount) v.paperIndex = int16_t(p.ival);
      break;
    default: break;
  }
}

}  // namespace

void PlotParamSetScaleCount(int count) { g_scaleCount = count; }

// A reader keeps a reference to this record, not a copy, so it must outlive the reader.
void LoadPlotParamKeywords(PlotParamKeywords& kw) {
  for (int i = 0; i < 20; ++i) kw.k[i] = Msg(2220 + i);
  kw.scaleTexts = Msg(2294);
  kw.scaleDims = Msg(2295);
  kw.penSection = Msg(2303);
  kw.end = Msg(2240);
  kw.plotFirst = Msg(2250);
}

// After a failure the reader is empty, and Next answers kPpEnd.
bool PlotParamReader::Open(const std::string& path) {
  section_ = 0;
  Close();
  if (path.empty()) return false;
  open_ = plat::ReadWholeFile(path, &text_);
  return open_;
}

void PlotParamReader::Close() {
  open_ = false;
  text_.clear();
  next_ = 0;
}

PlotParamLine PlotParamReader::Next() {
  // Past the end the answer stays kPpEnd, which is what ends the callers' loops.
  if (!open_ || next_ >= text_.size()) {
    PlotParamLine p;
    p.code = kPpEnd;
    return p;
  }
  // Lines end at LF (a CR before it is dropped below); the last may have none.
  const size_t eol = text_.find('\n', next_);
  std::string line = text_.substr(next_, eol == std::string::npos ? std::string::npos : eol - next_);
  next_ = eol == std::string::npos ? text_.size() : eol + 1;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The line end was found before this cut, so the excess is dropped and not read as another line.
  if (line.size() > 79) line.resize(79);
  PlotParamLine p = Parse(line);
  StoreValue(p);
  return p;
}

// The code starts as kPpIgnored and is set once an item has been read in full, so every early
// return means an ignored line.
PlotParamLine PlotParamReader::Parse(const std::string& line) {
  PlotParamLine p;
  size_t pos = 0;
  std::string word;
  if (!line.empty() && line[0] == '[') {
    pos = 1;
    if (ReadIdentToken(line, pos, word)) return p;
    int16_t code = -1;
    int sec = 0;
    if (word == kw_.k[9]) code = kPpSection1, sec = 1;
    else if (word == kw_.k[19]) code = kPpSection2, sec = 2;
    else if (word == kw_.penSection) code = kPpSection3, sec = 3;
    else if (word == kw_.plotFirst) code = kPpPlotFirst;
    else if (word == kw_.end) code = kPpEnd;
    if (code < 0) return p;
    if (sec > 0) {
      int32_t n = 0;
      // A section header needs a number after its word, though its value is not used. Without one
      // the line is ignored and the previous section stays in force.
      if (ReadIntToken(line, pos, n)) return p;
      section_ = sec;
    }
    p.code = code;
    return p;
  }
  if (ReadIdentToken(line, pos, word)) {
    // The line has no letter, dot or underscore: in section 2 it can still be a text such as "12",
    // in section 3 a pen line.
    if (section_ == 2) {
      const std::string rest = ReadRestOfLine(line, 0);
      if (!rest.empty()) {
        p.code = kPpText;
        p.kind = 2;
        p.text = rest;
      }
    } else if (section_ == 3) {
      // The search for a word has used up pos, so reading restarts at 0: "3 = 7" gives pen 3 with
      // value 7.
      size_t q = 0;
      int32_t n = 0, m = 0;
      if (!ReadIntToken(line, q, n) && !SkipToEquals(line, q) && !ReadIntToken(line, q, m) && n > 0 &&
          n < 256 && m >= 0 && m < 1000) {
        p.code = kPpPen;
        p.pen = n;
        p.penValue = m;
      }
    }
    return p;
  }
  if (word == kw_.scaleTexts || word == kw_.scaleDims) {
    p.code = word == kw_.scaleTexts ? kPpScaleTexts : kPpScaleDims;
    return p;
  }
  for (int k = 0; k <= 18; ++k) {
    // K9 is a section word and counts only in brackets.
    if (k == 9 || word != kw_.k[k]) continue;
    size_t q = pos;
    // A keyword without "=" is ignored, even in section 2, where other words make a text line.
    if (SkipToEquals(line, q)) return p;
    const int16_t kind = KeywordKind(k);
    if (kind == 2) {
      p.text = ReadRestOfLine(line, q);
    } else if (kind == 0) {
      if (ReadIntToken(line, q, p.ival)) return p;
    } else if (ReadRealToken(line, q, p.rval)) {
      return p;
    }
    p.code = int16_t(k);
    p.kind = kind;
    return p;
  }
  if (section_ == 2) {
    p.code = kPpText;
    p.kind = 2;
    // Kept whole, leading blanks included.
    p.text = line;
  }
  return p;
}

bool ReadPlotParamFile(const std::string& path, const PlotParamKeywords& kw) {
  PlotParamReader r(kw);
  if (!r.Open(path)) {
    InfoMsg(2300);
    return false;
  }
  bool found = false;
  PlotParamLine p;
  do {
    p = r.Next();
    // K2 counts only before the first header of section 1 or 3.
    if (p.code == 2) found = true;
  } while (p.code != kPpEnd && p.code != kPpSection1 && p.code != kPpSection3);
  if (p.code != kPpSection1) {
    // The lines are read on for the effect of Next, which stores their plot values. These
    // therefore stay in the drawing even when the missing K2 makes the result false.
    do p = r.Next();
    while (p.code != kPpEnd && p.code != kPpSection1 && p.code != kPpSection2);
  }
  r.Close();
  if (!found) {
    InfoMsg(2297);
    return false;
  }
  return true;
}
