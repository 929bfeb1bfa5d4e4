#include "libs/dbfread/dbfpath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

bool Exists(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

// The entry of folder `dir` whose name equals `name` without regard to case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string* found) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

}  // namespace

std::string DbfLocalPath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || Exists(p)) return p;

  std::string out;
  size_t pos = 0;
  if (p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool matching = true;  // once a component is missing, the rest cannot exist
  while (pos <= p.size()) {
    size_t slash = p.find('/', pos);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(pos, slash - pos);
    if (!comp.empty()) {
      std::string dir = out;
      if (!dir.empty() && dir.back() == '/' && dir.size() > 1) dir.pop_back();
      std::string candidate = out + comp;
      std::string found;
      if (matching && !Exists(candidate)) {
        if (FindNoCase(dir, comp, &found))
          candidate = out + found;
        else
          matching = false;
      }
      out = candidate;
    }
    if (slash < p.size()) out += '/';
    pos = slash + 1;
  }
  return out;
}
