// The installation's description files (see descfiles.h).
#include "tools/config/core/descfiles.h"

#include <cstdlib>

#include "platform/text/codepage.h"
#include "platform/text/numtext.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/stationsettings.h"

namespace cfgdesc {

namespace {

// Both lists are shared by the whole program and start empty. Each reader clears its own list
// before it opens the file, so a failed read leaves the list empty instead of stale, and a pointer
// got from Item must not be kept across a read.
TVideoList gVideo;
TOutputList gOutput;

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

bool Load(const std::string& file, std::vector<std::string>& lines) {
  plat::StringList list;
  if (!list.LoadFromFile(file)) return false;
  lines = list.Lines();
  return true;
}

// The empty test has to stand first, because the others look at the first character. An entry line
// must therefore start in column 1.
bool Skipped(const std::string& l) {
  return l.empty() || l[0] == ' ' || l[0] == '!' || l[0] == '*' || l[0] == ';';
}

double Real(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  return plat::NumOr(t, 0.0);  // a point whatever the process's locale
}

}  // namespace

TVideoList& VideoList() { return gVideo; }
TOutputList& OutputList() { return gOutput; }

// The comparison is exact and the stored driver was upper-cased and cut to 30 characters, so a
// lower-case name finds nothing. With several entries for one driver the first in file order wins.
std::string TVideoList::DescriptionOf(const std::string& driver) const {
  for (const TVideoEntry& e : items)
    if (e.graphicsDriver == driver) return e.description;
  return {};
}

// Expects the name in its padded form: "ABC" followed by five blanks matches, "ABC" alone does
// not. PadName8 gives that form.
std::string TOutputList::DescriptionOf(const std::string& shortName) const {
  for (const TOutputEntry& e : items)
    if (e.shortName == shortName) return e.description;
  return {};
}

// Tries the text both converted to OEM and as it came, so a description already in the file's code
// page is found too.
std::string TOutputList::NameOf(const std::string& ansiDescription) const {
  const std::string oem = plat::CharToOem(ansiDescription);
  for (const TOutputEntry& e : items)
    if (e.description == oem || e.description == ansiDescription) return e.shortName;
  return {};
}

// The first line must begin with "V9.00", in either case, or nothing is read. The result tells
// whether any line follows that header, not whether an entry was stored: a file with only comments
// after it still gives true.
bool ReadVideoList(const std::string& file) {
  gVideo.items.clear();
  std::vector<std::string> lines;
  if (!Load(file, lines) || lines.empty()) return false;
  if (!cfgaccess::StartsWithNoCase(lines[0], "V9.00")) return false;
  bool any = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    any = true;
    if (Skipped(line)) continue;
    // The description between apostrophes may hold commas: it is taken out
    // first, and the fields are counted around it.
    const size_t q1 = line.find('\'');
    if (q1 == std::string::npos) continue;
    const size_t q2 = line.find('\'', q1 + 1);
    const std::string head = line.substr(0, q1);
    // Without a closing apostrophe the description runs to the end of the line and the tail is
    // empty, so the fields after it become empty or 0.
    const std::string desc = line.substr(q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1);
    const std::string tail = q2 == std::string::npos ? std::string() : line.substr(q2 + 1);
    std::vector<std::string> f;  // f[k] is field k + 1
    auto split = [&f](const std::string& text, bool dropFirst) {
      size_t at = 0;
      bool first = true;
      for (;;) {
        const size_t c = text.find(',', at);
        std::string part = text.substr(at, c == std::string::npos ? std::string::npos : c - at);
        // FirstWord drops the blanks around a field and whatever follows a blank inside it.
        if (!(first && dropFirst)) f.push_back(cfgset::FirstWord(part));
        first = false;
        if (c == std::string::npos) break;
        at = c + 1;
      }
    };
    split(head, false);  // fields 1..6 and an empty one before the apostrophe
    // The head "1,2,3,4,5,6," splits into seven parts, the last one empty; it is removed here. The
    // resize to 6 then puts the description at f[6], field 7, even when the head has too few or
    // too many commas.
    if (!f.empty()) f.pop_back();
    f.resize(6);
    f.push_back(Cut(desc, 80));
    split(tail, true);  // the comma after the closing apostrophe opens field 8
    // Fills up a short line, so that the fixed indexes below are always valid; missing fields read
    // as empty texts or 0.
    f.resize(29);
    // Takes the field number counted from 1, while the direct accesses to f below count from 0:
    // up(8) reads f[7].
    auto up = [&f](int k) { return cfgaccess::UpperCaseStr(f[k - 1]); };
    TVideoEntry e;
    e.description = Cut(f[6], 55);
    e.graphicsDriver = Cut(up(8), 30);
    e.graphicsType = Cut(up(9), 6);
    e.graphicsArg = Cut(up(10), 10);
    e.displayListDriver = Cut(up(11), 30);
    e.displayListType = Cut(up(12), 6);
    e.displayListArg = Cut(up(13), 10);
    e.shaderDriver = Cut(up(14), 30);
    e.shaderType = Cut(up(15), 6);
    e.shaderArg = Cut(up(16), 10);
    e.shader2Driver = Cut(up(17), 30);
    e.shader2Type = Cut(up(18), 6);
    e.shader2Arg = Cut(up(19), 10);
    e.graphicsMode = std::atoi(f[20].c_str());
    e.graphicsText = std::atoi(f[21].c_str());
    e.graphicsColor = std::atoi(f[22].c_str());
    e.aspectHor = Real(f[23]);
    e.aspectVert = Real(f[24]);
    e.displayProgram = Cut(f[26], 8);
    e.deviceBuffer = Cut(up(28), 8);
    gVideo.items.push_back(e);
    // A "1" in field 20: the next line carries extra values of this entry.
    if (f[19] == "1" && i + 1 < lines.size() && !Skipped(lines[i + 1])) ++i;
  }
  return any;
}

bool ReadOutputList(const std::string& file) {
  gOutput.items.clear();
  std::vector<std::string> lines;
  if (!Load(file, lines)) return false;
  for (const std::string& line : lines) {
    // An entry line has a letter in column 1 and a blank in column 2; other lines are passed over.
    if (line.size() < 2 || line[1] != ' ') continue;
    const unsigned char k = line[0];
    if (!((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'))) continue;
    const size_t q1 = line.find('"');
    if (q1 == std::string::npos) continue;
    const size_t q2 = line.find('"', q1 + 1);
    TOutputEntry e;
    // The name is looked for in columns 3 to 10 only. "abc" there becomes "ABC" plus five blanks,
    // the form DescriptionOf compares with.
    e.shortName = cfgset::PadName8(cfgaccess::UpperCaseStr(cfgset::FirstWord(line.size() > 2 ? line.substr(2, 8) : "")));
    e.description = Cut(line.substr(q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1), 80);
    // Only a capital "P" is kept; lines with other letters are parsed but not stored.
    if (k == 'P') gOutput.items.push_back(e);
  }
  return !lines.empty();
}

// Captions go to the path entries, which ReadStationSettings clears and builds anew, so this has
// to run after it.
bool ReadPathCaptions(const std::string& file) {
  std::vector<std::string> lines;
  if (!Load(file, lines)) return false;
  for (const std::string& line : lines) {
    if (Skipped(line)) continue;
    const std::string name = cfgset::FirstWord(line);
    const size_t q = line.find('"');
    if (q == std::string::npos) continue;
    std::string caption = Cut(line.substr(q + 1), 80);
    // Cuts the closing quote and the blanks around it from the right end; a quote inside the
    // caption stays.
    caption.resize(plat::TrimTextRightOf(caption, " \"").size());
    cfgaccess::SetPathCaption(name, caption);
  }
  return !lines.empty();
}

}  // namespace cfgdesc
