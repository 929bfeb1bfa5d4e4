// The copy tool's numbered messages with their warning levels and the
// formatter of their placeholders.
#include "tools/drawcopy/engine/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/numtext.h"

namespace drawcopy {

bool MessageTable::Load(const std::string& path, std::string* error) {
  // The table is reset before the file is read, so after a failed load every number still has
  // level 0 and a "(MID n)" text. The extra entry lets n serve directly as the index.
  entries_.assign(kCount + 1, Entry{});
  for (int n = 1; n <= kCount; ++n) entries_[n].text = "(MID " + std::to_string(n) + ")";
  std::string text;
  if (!plat::ReadWholeFileNative(path, &text)) {
    if (error) *error = "Soubor hlášení " + path + " nelze přečíst";
    return false;
  }
  for (const std::string& line : plat::SplitLines(text)) {
    if (line.empty() || line[0] == '#') continue;
    size_t t1 = line.find('\t');
    size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
    // A line needs two tabs, or it is skipped. Tabs after the second belong to the text.
    if (t2 == std::string::npos) continue;
    int n = std::atoi(line.substr(0, t1).c_str());
    int level = std::atoi(line.substr(t1 + 1, t2 - t1 - 1).c_str());
    // atoi gives 0 for a field that is no number, so such lines are dropped here too. If a number
    // occurs twice, the later line wins.
    if (n < 1 || n > kCount) continue;
    entries_[n].level = level < 0 ? 0 : (level > 9 ? 9 : level);
    entries_[n].text = line.substr(t2 + 1);
  }
  return true;
}

// Before Load the table is empty, so every number has level 0 and, in Text, the empty none_. Level
// 0 is admitted by every run.
int MessageTable::Level(int n) const {
  return n >= 1 && n < static_cast<int>(entries_.size()) ? entries_[n].level : 0;
}

const std::string& MessageTable::Text(int n) const {
  return n >= 1 && n < static_cast<int>(entries_.size()) ? entries_[n].text : none_;
}

// The program folder is a platform text (ANSI); the tool's names are UTF-8.
std::string MessageTable::DefaultPath() { return plat::NativePath(plat::ShippedFolder()) + "/copytool/messages.tsv"; }

namespace {

// One real as printf's "%<flags>f" or "%<flags>g" writes it in the C locale:
// the flags '-', '+', ' ' and '0', a width, a precision.
std::string RealField(std::string_view flags, char conv, double v) {
  size_t k = 1;  // past the '%'
  bool left = false, plus = false, blank = false, zeros = false;
  for (; k < flags.size() && std::string_view("-+ #0").find(flags[k]) != std::string_view::npos; ++k) {
    left = left || flags[k] == '-';
    plus = plus || flags[k] == '+';
    blank = blank || flags[k] == ' ';
    zeros = zeros || flags[k] == '0';
  }
  int width = 0, precision = 6;
  // The caps keep the sum from overflowing on a long row of digits, and a field padded to 400
  // still fits the 512 bytes of FillIn's buffer.
  for (; k < flags.size() && flags[k] >= '0' && flags[k] <= '9'; ++k)
    width = std::min(width * 10 + (flags[k] - '0'), 400);
  if (k < flags.size() && flags[k] == '.') {
    // A point without digits means precision 0, as in printf; without a point it stays 6.
    precision = 0;
    for (++k; k < flags.size() && flags[k] >= '0' && flags[k] <= '9'; ++k)
      precision = std::min(precision * 10 + (flags[k] - '0'), 60);
  }
  std::string s = conv == 'f' ? plat::NumFixed(v, precision) : plat::NumGeneral(v, precision);
  // '+' wins over the blank when both flags are given, and a negative number keeps just its minus
  // sign.
  if (s[0] != '-' && (plus || blank)) s.insert(0, 1, plus ? '+' : ' ');
  // '-' wins over '0', and zeros go behind the sign: "%+07.2f" with 3.5 gives "+3.50", then
  // "+003.50". Infinity and NaN are padded with blanks even under '0'.
  if (int(s.size()) < width) {
    const size_t pad = size_t(width) - s.size();
    if (left) s.append(pad, ' ');
    else if (zeros && std::isfinite(v)) s.insert(s[0] == '-' || s[0] == '+' || s[0] == ' ' ? 1 : 0, pad, '0');
    else s.insert(0, pad, ' ');
  }
  return s;
}

}  // namespace

std::string FillIn(std::string_view text, const std::vector<FormatArg>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Flags, width and precision are digits, '-', '+', ' ', '#', '.'.
    size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos) ++j;
    // flags starts with the '%' and leaves out 'l' and 'h', which are skipped next. The integer
    // case puts in its own "ll", so "%5ld" is printed with "%5lld" and matches the long long
    // argument.
    std::string flags(text.substr(i, j - i));
    while (j < text.size() && (text[j] == 'l' || text[j] == 'h')) ++j;
    // With no conversion letter left, or more than 12 characters from the '%' on, the rest of the
    // text is copied as it stands and no further placeholder is filled in.
    if (j >= text.size() || flags.size() > 12) {
      out.append(text.substr(i));
      break;
    }
    char conv = text[j];
    char buf[512];
    bool done = false;
    if (next < args.size()) {
      const FormatArg& a = args[next];
      if ((conv == 'd' || conv == 'x') && std::holds_alternative<long long>(a)) {
        std::snprintf(buf, sizeof buf, (flags + "ll" + conv).c_str(), std::get<long long>(a));
        done = true;
      } else if ((conv == 'f' || conv == 'g') && std::holds_alternative<double>(a)) {
        // The log's numbers have a point whatever the locale (the dialog runs
        // in the user's): "%6.2lf" as printf gives it in C.
        const std::string s = RealField(flags, conv, std::get<double>(a));
        std::snprintf(buf, sizeof buf, "%s", s.c_str());
        done = true;
      } else if (conv == 's' && std::holds_alternative<std::string>(a)) {
        // A text bypasses buf, so its length is not limited by it. The flags and width of a %s are
        // not applied.
        out += std::get<std::string>(a);
        ++next;
        i = j;
        continue;
      }
    }
    if (done)
      out += buf;
    else
      out.append(text.substr(i, j - i + 1));
    ++next;
    i = j;
  }
  return out;
}

std::string LayerQuestion(const std::string& layer) { return layer + " : " + "Kopírovat fólii? "; }

}  // namespace drawcopy
