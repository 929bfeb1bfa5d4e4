#pragma once
// Project data files, the user list and the project keys of the station
// file. One small text file per project, "<name>.pdf" in the journal folder
// (the resolved PATHJOURNAL), the user list "Projekt.log" beside them, and
// the keys USERNAME, DOPROJECT and CURRENTPROJECT of "voxt.cfg". Texts of
// the data files are ANSI bytes as typed.

#include <string>
#include <vector>

namespace projekt {

constexpr int kMaxProjects = 50;

struct TProjectRecord {
  std::string name;     // a DOS file name, at most 8
  std::string created;  // date and time as text
  std::string description, client, clientPhone, building, site1, site2, sitePhone, version, code, author,
      comment, editedBy;
  bool active = false, deleted = false, modified = false;
};

// The twelve text fields in file order (lines 1 to 12).
std::string* ProjectField(TProjectRecord& r, int line);
// The key of line 1..12 and the captions of the sample project.
const char* ProjectKey(int line);

std::string JournalFolder();
std::string ProjectFileName(const std::string& name);

int ReadProjectKey(const std::string& file, const std::string& key, std::string& value);
void ReadProjectFile(TProjectRecord& r, const std::string& file);
// False when the file could not be written.
bool WriteProjectFile(const TProjectRecord& r);
// The projects of the journal folder (at most 50), or the sample "Vzor";
// the only project is active.
std::vector<TProjectRecord> ListProjects();
// USERNAME, DOPROJECT and CURRENTPROJECT into the station file; false when
// it could not be written.
bool WriteProjectSettings(const std::string& user, bool projectMode, const std::vector<TProjectRecord>& records);
// The sub-folders configured relative to the project ("~").
std::vector<std::string> CollectProjectFolders();
void CreateProjectFolders(const std::vector<TProjectRecord>& records, const std::vector<std::string>& folders);

// The user list: sorted, without duplicates. False when it cannot be read.
bool LoadUserList(std::vector<std::string>& users);
bool SaveUserList(const std::vector<std::string>& users);
void AddUser(std::vector<std::string>& users, const std::string& user);

// Today's date and time as the project list shows it.
std::string NowText();

// The project manager's applied changes on the command line: activates the
// project of that name (project management on); false with a reason.
bool ActivateProject(const std::string& name, std::string* why);

}  // namespace projekt
