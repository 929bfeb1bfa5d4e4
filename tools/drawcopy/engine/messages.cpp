// The copy tool's numbered messages with their warning levels and the
// formatter of their placeholders.
#include "tools/drawcopy/engine/messages.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"

namespace drawcopy {

bool MessageTable::Load(const std::string& path, std::string* error) {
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
    if (t2 == std::string::npos) continue;
    int n = std::atoi(line.substr(0, t1).c_str());
    int level = std::atoi(line.substr(t1 + 1, t2 - t1 - 1).c_str());
    if (n < 1 || n > kCount) continue;
    entries_[n].level = level < 0 ? 0 : (level > 9 ? 9 : level);
    entries_[n].text = line.substr(t2 + 1);
  }
  return true;
}

int MessageTable::Level(int n) const {
  return n >= 1 && n < static_cast<int>(entries_.size()) ? entries_[n].level : 0;
}

const std::string& MessageTable::Text(int n) const {
  return n >= 1 && n < static_cast<int>(entries_.size()) ? entries_[n].text : none_;
}

// The program folder is a platform text (ANSI); the tool's names are UTF-8.
std::string MessageTable::DefaultPath() { return plat::NativePath(plat::ShippedFolder()) + "/copytool/messages.tsv"; }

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
    std::string flags(text.substr(i, j - i));
    while (j < text.size() && (text[j] == 'l' || text[j] == 'h')) ++j;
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
        std::snprintf(buf, sizeof buf, (flags + conv).c_str(), std::get<double>(a));
        done = true;
      } else if (conv == 's' && std::holds_alternative<std::string>(a)) {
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
