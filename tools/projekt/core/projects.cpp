// Project data files, user list and project settings (see projects.h).
#include "tools/projekt/core/projects.h"

#include <algorithm>
#include <cstdio>

#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "tools/config/access/cfgaccess.h"

namespace projekt {

namespace {

// Reads and writes project files of twelve keyed lines, lists those in the journal folder and
// records the chosen project and user in the station file. One table ties each line number to its
// key and record member, so reading, writing and the sample project follow the same order.
// ListProjects builds the records, WriteProjectSettings stores which one is active and
// CreateProjectFolders makes its folders; ActivateProject runs them in that order. The user list
// is a separate sorted text file in the same folder.
struct TField {
  const char* key;      // the key as written, padded so "=" stands in column 21 (line 1: fixed)
  const char* caption;  // the sample project's text (the captions a user reads: Czech; the keys stay)
  std::string TProjectRecord::*member;
};
// The row order is the line order in the file. Keys are ANSI bytes as written, while captions are
// UTF-8 and are converted before they enter a record.
const TField kFields[12] = {
    {"Popis        ", "Popis", &TProjectRecord::description},
    {"BAUHERR             ", "Stavebník", &TProjectRecord::client},
    {"TELBAUHERR          ", "Telefon stavebníka", &TProjectRecord::clientPhone},
    {"BAUVORHABEN         ", "Stavba", &TProjectRecord::building},
    {"BAUORT1             ", "Místo stavby", &TProjectRecord::site1},
    {"BAUORT2             ", "Místo stavby", &TProjectRecord::site2},
    {"TELBAUSTELLE        ", "Telefon na stavbu", &TProjectRecord::sitePhone},
    {"VERSION             ", "Verze", &TProjectRecord::version},
    {"SCHL\xDC" "SSEL           ", "Kód", &TProjectRecord::code},
    {"AUTOR               ", "Autor", &TProjectRecord::author},
    {"KOMMENTAR           ", "Komentář", &TProjectRecord::comment},
    {"BEARBEITUNG         ", "Vypracoval", &TProjectRecord::editedBy},
};

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }
std::string TrimRight(std::string s) {
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}

// Pads each part with zeros: day 7 of month 3 at 9:05:03 begins with "07.03." and ends with
// "09:05:03".
std::string DateTimeText(const plat::CalendarTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  return buf;
}

// Gives a written file back the write time it had before.
void KeepFileTime(const std::string& file, const plat::FileTimes& before) {
  const plat::FileHandle h = plat::CreateFile(file, plat::kAccessWrite, plat::kShareReadWrite,
                                              plat::Disposition::OpenExisting);
  // A file that cannot be opened keeps its new time; the caller is not told, and the save still
  // counts as done.
  if (h == plat::kInvalidHandle) return;
  plat::FileTimes t;
  t.lastWrite = before.lastWrite;
  plat::SetFileTime(h, t);
  plat::CloseHandle(h);
}

}  // namespace

// Lines count from 1; any other number than 1 to 12 gives null. The pointer leads into r and is
// valid only as long as r is. The loops in this file stay within 1 to 12 and use it unchecked.
std::string* ProjectField(TProjectRecord& r, int line) {
  return line >= 1 && line <= 12 ? &(r.*kFields[line - 1].member) : nullptr;
}
const char* ProjectKey(int line) { return line >= 1 && line <= 12 ? kFields[line - 1].key : ""; }

std::string JournalFolder() { return cfgaccess::GetCfgPathKey("JOURNAL"); }
// No separator is added, so the folder text must end with one. Despite the extension, the content
// is the plain key lines of WriteProjectFile.
std::string ProjectFileName(const std::string& name) { return JournalFolder() + name + ".pdf"; }

int ReadProjectKey(const std::string& file, const std::string& key, std::string& value) {
  value.clear();
  if (file.empty()) return cfgaccess::kKeyNoInstall;
  return cfgaccess::ReadKeyOfFile(file, key, value);
}

// Read results are ignored, so a key that yields nothing leaves its field empty. The name,
// creation date and active mark are not touched; ListProjects sets them.
void ReadProjectFile(TProjectRecord& r, const std::string& file) {
  for (int line = 1; line <= 12; ++line) {
    std::string v;
    ReadProjectKey(file, TrimRight(kFields[line - 1].key), v);
    *ProjectField(r, line) = v;
  }
  r.deleted = r.modified = false;
}

bool WriteProjectFile(const TProjectRecord& r) {
  plat::StringList out;
  TProjectRecord copy = r;
  // The limit covers the whole line: a key of 20 bytes and "= " leave 98 bytes for the value, and
  // the rest is cut off. The copy is there because ProjectField needs a record it may change.
  for (int line = 1; line <= 12; ++line)
    out.Add(Cut(std::string(kFields[line - 1].key) + "= " + *ProjectField(copy, line), 120));
  out.Add("!");
  for (const char* k : {"PATHNET", "PATHPROJECT", "PATHDRAWING", "PATHASV"}) {
    std::string v;
    cfgaccess::ReadCfgKey(k, v);
    std::string key = k;
    // Pads as the table does: PATHNET gets 13 blanks, so its "=" stands in column 21 too.
    key.resize(20, ' ');
    out.Add(Cut(key + "= " + v, 120));
  }
  out.Add("[EOF]");
  // The list shows a project's file time as its creation date: a save keeps
  // the time the file had, so the date stays the day the project was made.
  const std::string file = ProjectFileName(r.name);
  plat::FileTimes made;
  // Must be read before SaveToFile, which gives the file a new write time. A first save has no
  // earlier time to put back.
  const bool existed = plat::GetFileTimesByName(file, &made);
  if (!out.SaveToFile(file)) return false;
  if (existed) KeepFileTime(file, made);
  return true;
}

std::string NowText() { return DateTimeText(plat::LocalNow()); }

std::vector<TProjectRecord> ListProjects() {
  std::vector<TProjectRecord> list;
  std::string current;
  cfgaccess::ReadCfgKey("CURRENTPROJECT", current);
  const std::string folder = JournalFolder();
  plat::SearchRec rec;
  std::vector<std::string> names;
  for (uint32_t r = plat::FindFirst(folder + "*.pdf", 0, &rec); r == 0; r = plat::FindNext(&rec))
    names.push_back(rec.name);
  plat::FindClose(&rec);
  // Sorting first makes both the order and the choice of files under the kMaxProjects limit
  // independent of the order the search returns.
  std::sort(names.begin(), names.end());
  for (const std::string& file : names) {
    if (int(list.size()) >= kMaxProjects) break;
    TProjectRecord p;
    p.name = file.substr(0, file.find('.'));
    plat::FileTimes t;
    plat::CalendarTime ct{};
    if (plat::GetFileTimesByName(folder + file, &t) && plat::LocalTime(t.lastWrite, &ct))
      p.created = DateTimeText(ct);
    p.active = p.name == current;
    ReadProjectFile(p, folder + file);
    list.push_back(p);
  }
  // An empty journal still yields one record. It exists only in memory; no file is written for it
  // here.
  if (list.empty()) {
    TProjectRecord p;
    p.name = "Vzor";  // the sample project: a DOS name, Czech (first described as "Beispiel")
    p.created = NowText();
    for (int line = 1; line <= 12; ++line) *ProjectField(p, line) = plat::Utf8ToAnsi(kFields[line - 1].caption);
    p.active = true;
    list.push_back(p);
  }
  // A single project is active whatever CURRENTPROJECT says. With several, an unknown name there
  // leaves none active.
  if (list.size() == 1) list[0].active = true;
  return list;
}

bool WriteProjectSettings(const std::string& user, bool projectMode, const std::vector<TProjectRecord>& records) {
  // The settings are changed in the list held by cfgaccess and reach the disk only with
  // CfgListSave, so every exit before that leaves the station file as it was.
  if (cfgaccess::CfgListLoad(cfgaccess::StationFile()) != 0) return false;
  cfgaccess::CfgListSet("USERNAME", user);
  bool any = false;
  for (const TProjectRecord& r : records) any = any || !r.deleted;
  cfgaccess::CfgListSet("DOPROJECT", projectMode && any ? "TRUE" : "FALSE");
  const TProjectRecord* active = nullptr;
  for (const TProjectRecord& r : records)
    if (r.active && !r.deleted) {
      active = &r;
      break;
    }
  // Without an active project the DOPROJECT value set above is overruled: two records, neither
  // active, give TRUE first and FALSE here. CURRENTPROJECT then keeps its old value.
  if (active) cfgaccess::CfgListSet("CURRENTPROJECT", active->name);
  else cfgaccess::CfgListSet("DOPROJECT", "FALSE");
  return cfgaccess::CfgListSave(cfgaccess::StationFile()) == 0;
}

std::vector<std::string> CollectProjectFolders() {
  std::vector<std::string> out;
  plat::StringList list;
  if (!list.LoadFromFile(cfgaccess::StationFile())) return out;
  for (const std::string& line : list.Lines()) {
    if (line.empty() || line[0] == '!' || cfgaccess::StartsWithNoCase(line, "[EOF]")) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string v;
    cfgaccess::ReadKeyOfFile(cfgaccess::StationFile(), TrimRight(line.substr(0, eq)), v);
    // A leading "~" marks a value as a project folder: "~Plany" is returned as "Plany", and values
    // without it are skipped.
    if (!v.empty() && v[0] == '~') out.push_back(v.substr(1));
  }
  return out;
}

void CreateProjectFolders(const std::vector<TProjectRecord>& records, const std::vector<std::string>& folders) {
  const TProjectRecord* active = nullptr;
  for (const TProjectRecord& r : records)
    if (r.active) {
      active = &r;
      break;
    }
  // The first active record decides, even a deleted one, and then no folder is made.
  // WriteProjectSettings instead passes over deleted records and goes on searching.
  if (!active || active->deleted) return;
  for (const std::string& sub : folders) {
    std::string target;
    // An absolute folder is taken as it stands; "Plany" for project "Dum" becomes "Dum\Plany"
    // below the Project path. A folder that cannot be made is not reported.
    if (cfgaccess::IsAbsoluteFolder(sub)) target = sub;
    else target = cfgaccess::GetCfgPathKey("Project") + active->name + "\\" + sub;
    if (!plat::DirectoryExists(target)) plat::MakeFolders(plat::OsPath(target));
  }
}

bool LoadUserList(std::vector<std::string>& users) {
  users.clear();
  plat::StringList list;
  if (!list.LoadFromFile(JournalFolder() + "Projekt.log")) return false;
  // Going through AddUser sorts the names and drops blanks and duplicates, whatever order the file
  // has. If the file cannot be read, the list stays empty.
  for (const std::string& u : list.Lines()) AddUser(users, u);
  return true;
}

bool SaveUserList(const std::vector<std::string>& users) {
  plat::StringList list;
  for (const std::string& u : users) list.Add(u);
  return list.SaveToFile(JournalFolder() + "Projekt.log");
}

void AddUser(std::vector<std::string>& users, const std::string& user) {
  if (user.empty()) return;
  // The binary search needs a list that is already sorted. Adding "b" to "a", "c" puts it before
  // "c"; adding "c" again changes nothing. The comparison is exact, so names differing in case are
  // two users.
  auto at = std::lower_bound(users.begin(), users.end(), user);
  if (at == users.end() || *at != user) users.insert(at, user);
}

bool ActivateProject(const std::string& name, std::string* why) {
  std::vector<TProjectRecord> list = ListProjects();
  bool found = false;
  for (TProjectRecord& r : list) {
    // Every record's mark is set anew, so the project active before loses it.
    r.active = plat::AnsiSameText(r.name, name);
    found = found || r.active;
  }
  if (!found) {
    if (why) *why = "projekt \"" + name + "\" neexistuje";
    return false;
  }
  std::string user;
  // WriteProjectSettings always writes a user name, so the present one is read and handed back to
  // keep it.
  cfgaccess::ReadCfgKey("USERNAME", user);
  if (!WriteProjectSettings(user, true, list)) {
    if (why) *why = "nelze zapsat " + cfgaccess::StationFile();
    return false;
  }
  CreateProjectFolders(list, CollectProjectFolders());
  return true;
}

}  // namespace projekt
