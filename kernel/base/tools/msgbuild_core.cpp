// The message file generator: fragments in, message file out.
#include "kernel/base/tools/msgbuild.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/text/codepage.h"

namespace msgbuild {

namespace {

// Turns fragment text into the lines of the message file in two steps. ParseFragment checks each
// line by itself and appends a Message that remembers its origin. BuildMessageFile then checks
// what needs the whole set or the target code page, and lays out the lines by number. Both add to
// a shared error list and carry on, so that one run shows as many errors as possible.
constexpr size_t kMarkColumn = 80;  // 0-based index of column 81

std::string Where(const std::string& file, int line) {
  return file + ":" + std::to_string(line);
}

bool ParseNumber(std::string_view s, int& n) {
  // Five digits are enough for 32767 and keep n from overflowing. A value such as 99999 passes
  // here and is refused by the range check in ParseFragment.
  if (s.empty() || s.size() > 5) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool ParseFragment(std::string_view content, const std::string& fileName,
                   std::vector<Message>& out, std::vector<std::string>& errors) {
  // The list may already hold errors of earlier fragments, so success is judged by whether it has
  // grown.
  const size_t errorsBefore = errors.size();
  int lineNo = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The byte order mark has to go before the test for "#", or a comment on the first line would
    // be taken for a message.
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.empty() || line[0] == '#') continue;
    const std::string at = Where(fileName, lineNo);
    const size_t t1 = line.find('\t');
    // Without a first tab this is npos too, so one check covers both. Further tabs stay in the
    // text and are refused later as control characters.
    const size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) {
      errors.push_back(at + ": expected NUMBER<TAB>MARK<TAB>TEXT");
      continue;
    }
    Message m;
    m.where = at;
    if (!ParseNumber(line.substr(0, t1), m.number) || m.number < 1 || m.number > kMaxNumber) {
      errors.push_back(at + ": the number \"" + std::string(line.substr(0, t1)) +
                       "\" is not a message number 1.." + std::to_string(kMaxNumber));
      continue;
    }
    const std::string_view mark = line.substr(t1 + 1, t2 - t1 - 1);
    if (mark == "*" || mark == "!") {
      m.mark = mark[0];
    } else if (!mark.empty()) {
      errors.push_back(at + ": the mark \"" + std::string(mark) +
                       "\" is none of empty, \"*\" and \"!\"");
      continue;
    }
    m.text = std::string(line.substr(t2 + 1));
    out.push_back(std::move(m));
  }
  return errors.size() == errorsBefore;
}

bool BuildMessageFile(const std::vector<Message>& messages, std::string& file,
                      std::vector<std::string>& errors, int codePage, char separator) {
  const size_t errorsBefore = errors.size();
  if (!plat::CodePageSupported(codePage)) {
    errors.push_back("code page " + std::to_string(codePage) + " is not supported");
    return false;
  }
  std::map<int, const Message*> byNumber;
  for (const Message& m : messages) {
    // The map points into messages, which must stay unchanged meanwhile. For a number used twice
    // the first entry stays, and the error names both places.
    const auto [it, fresh] = byNumber.emplace(m.number, &m);
    if (!fresh)
      errors.push_back(m.where + ": message " + std::to_string(m.number) +
                       " is already defined at " + it->second->where);
  }
  const int last = byNumber.empty() ? 0 : byNumber.rbegin()->first;
  std::vector<std::string> lines(size_t(last) + 1);
  lines[0] = std::string(1, separator) + " archdesk messages: line N is message N";
  for (const auto& [number, m] : byNumber) {
    const std::string at = m->where + ": message " + std::to_string(number);
    bool lossy = false;
    const std::string text = plat::Utf8ToSingleByte(codePage, m->text, &lossy);
    if (lossy) {
      errors.push_back(at + ": a character is missing from code page " +
                       std::to_string(codePage));
      continue;
    }
    if (text.find(separator) != std::string::npos) {
      errors.push_back(at + ": the text holds the separator \"" + std::string(1, separator) +
                       "\"");
      continue;
    }
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; })) {
      errors.push_back(at + ": the text holds a control character");
      continue;
    }
    char digits[8];
    // Only the last four digits are written: 12345 becomes "2345" and 7 becomes "0007".
    std::snprintf(digits, sizeof digits, "%04d", number % 10000);
    std::string line = std::string(digits) + text + separator;
    if (m->mark) {
      // Four digits, 75 characters and the separator fill exactly 80 columns; one character more
      // would push into the mark's column.
      if (line.size() > kMarkColumn) {
        errors.push_back(at + ": a marked text has at most 75 characters");
        continue;
      }
      line.resize(kMarkColumn, ' ');
      line += m->mark;
    } else if (line.size() > kMarkColumn &&
               (line[kMarkColumn] == '*' || line[kMarkColumn] == '!')) {
      // Index 80 of the line less the four digits is index 76 of the text, its 77th character.
      errors.push_back(at + ": character 77 of the text would be read as a mark");
      continue;
    }
    lines[size_t(number)] = std::move(line);
  }
  // Tested only after all messages, so every faulty one is reported, and before the caller's file
  // text is touched.
  if (errors.size() != errorsBefore) return false;
  file.clear();
  for (const std::string& l : lines) {
    file += l;
    file += "\r\n";
  }
  return true;
}

}  // namespace msgbuild
