// Directory search over wildcard patterns with attribute masks.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace plat {

// A search is a snapshot: FindFirst reads, filters and sorts the folder once and FindNext only
// steps through the result, so files created or deleted later do not change a running search.
// Copies of a SearchRec share this state and therefore its position.
struct SearchRec::State {
  std::vector<SearchRec> entries;  // without state
  size_t next = 0;
};

namespace {

// Glob with "*" and "?" over ANSI bytes, without regard to case.
bool Glob(std::string_view p, std::string_view n) {
  int cp = AnsiCodePage();
  size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      // The star first stands for nothing; its place is kept so that a later mismatch can return
      // here.
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || CharUpper(cp, static_cast<unsigned char>(p[pi])) ==
                                                     CharUpper(cp, static_cast<unsigned char>(n[ni])))) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the latest star takes one more byte and matching restarts behind it. "*ab"
      // on "aab" fails at the second "a", retries from there and matches.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

void FillEntry(const std::string& dirNative, const std::string& nativeName, SearchRec* e) {
  std::string full = (dirNative == "/" ? "" : dirNative) + "/" + nativeName;
  struct stat st;
  // A link is described by its target. When the target is missing the link itself is used, and an
  // entry that vanished since readdir gets zeroes, which come out below as system and read-only
  // with size 0.
  if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) st = {};
  e->name = FromNativePath(nativeName);
  if (nativeName == "." || nativeName == "..") {
    e->attributes = kAttrDirectory;
  } else if (S_ISDIR(st.st_mode)) {
    e->attributes = kAttrDirectory;
  } else if (S_ISREG(st.st_mode)) {
    e->attributes = kAttrArchive;
  } else {
    e->attributes = kAttrSystem;
  }
  if (nativeName != "." && nativeName != ".." && (st.st_mode & 0222) == 0) e->attributes |= kAttrReadOnly;
  if (nativeName.size() > 1 && nativeName[0] == '.' && nativeName != "..") e->attributes |= kAttrHidden;
  e->size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
  e->lastWrite = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Callers check that an entry is left. Fields are copied singly because stored entries carry no
// state, and assigning a whole one would drop the running search from rec.
void TakeEntry(SearchRec* rec) {
  SearchRec& e = rec->state->entries[rec->state->next++];
  rec->name = e.name;
  rec->attributes = e.attributes;
  rec->size = e.size;
  rec->lastWrite = e.lastWrite;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (Glob(pattern, name)) return true;
  // For "make*.*" and "Makefile" Glob fails for want of a dot; with ".*" cut off, "make*" matches.
  bool noExt = name.find('.') == std::string::npos;
  // "name.*" and "name." also match a name without an extension.
  if (noExt && pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return Glob(std::string_view(pattern).substr(0, pattern.size() - 2), name);
  if (noExt && !pattern.empty() && pattern.back() == '.')
    return Glob(std::string_view(pattern).substr(0, pattern.size() - 1), name);
  return false;
}

uint32_t FindFirst(const std::string& pattern, uint32_t attrMask, SearchRec* rec) {
  // Dropping the old search first means that after a failure FindNext on rec reports no more
  // files.
  FindClose(rec);
  std::string native = NativePath(pattern);
  size_t slash = native.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  std::string mask = FromNativePath(slash == std::string::npos ? native : native.substr(slash + 1));
  if (mask.empty()) mask.push_back('*');
  dir = ResolveNoCase(dir);

  DIR* d = opendir(dir.c_str());
  if (!d) {
    uint32_t code = (errno == ENOENT || errno == ENOTDIR) ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    SetLastError(code);
    return code;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    if (a == "." || b == ".") return a == "." && b != ".";
    if (a == ".." || b == "..") return a == ".." && b != "..";
    // Names that compare equal as text fall back to byte order, which keeps the sequence definite.
    int c = AnsiCompareText(FromNativePath(a), FromNativePath(b));
    return c != 0 ? c < 0 : a < b;
  });

  auto state = std::make_shared<SearchRec::State>();
  const uint32_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
  for (const std::string& n : names) {
    if ((n == "." || n == "..") && (dir == "/" || !(attrMask & kAttrDirectory))) continue;
    if (!WildcardMatch(mask, FromNativePath(n))) continue;
    SearchRec e;
    FillEntry(dir, n, &e);
    // One special bit outside the mask excludes the entry: a hidden folder (0x12) under mask 0x10
    // leaves 0x02 and is skipped.
    if (e.attributes & special & ~attrMask) continue;
    state->entries.push_back(std::move(e));
  }
  if (state->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  rec->state = std::move(state);
  TakeEntry(rec);
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

uint32_t FindNext(SearchRec* rec) {
  if (!rec->state || rec->state->next >= rec->state->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return ERROR_NO_MORE_FILES;
  }
  TakeEntry(rec);
  return ERROR_SUCCESS;
}

void FindClose(SearchRec* rec) {
  if (rec) rec->state.reset();
}

}  // namespace plat
