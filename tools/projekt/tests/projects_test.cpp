// Project data files, the user list and the project keys of the station file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/text/codepage.h"
#include "tools/config/tests/station_fixture.h"
#include "tools/projekt/core/projects.h"

using namespace projekt;

// Each test writes a small station file into a temporary installation, calls the project functions
// on it and checks the result through the files and keys they leave behind. SetUp creates the
// journal folder but neither a project file nor a user list, so a test starts from an empty
// journal and adds what it needs. Keys are read back from the station file with ReadCfgKey, so the
// settings tests check what was really stored.
class Projects : public StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    Station("[ROOT]\r\nUSERNAME=PETR\r\nPATHJOURNAL=journal\\\r\nPATHPROJECT=projekty\\\r\nDOPROJECT=FALSE\r\n"
            "CURRENTPROJECT=\r\nPATHDRAWING=~dwg\\\r\nPATHSYMBOL=sym\\\r\n[EOF]\r\n");
    std::filesystem::create_directories(install + "journal");
  }
  std::string Key(const char* k) {
    std::string v;
    cfgaccess::ReadCfgKey(k, v);
    return v;
  }
};

TEST_F(Projects, DataFileRoundTripKeepsTwelveFields) {
  TProjectRecord r;
  r.name = "DUM";
  // The line number at the end makes the twelve values differ, so two swapped fields would be
  // noticed. The accented words check that the ANSI bytes survive writing and reading.
  for (int line = 1; line <= 12; ++line)
    *ProjectField(r, line) = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy " + std::to_string(line));
  ASSERT_TRUE(WriteProjectFile(r));
  const std::string text = FileText(install + "journal/DUM.pdf");
  EXPECT_EQ(text.rfind("Popis        = ", 0), 0u);
  EXPECT_NE(text.find("\r\nBAUHERR             = "), std::string::npos);
  // After the "!" line come path keys of the station file. PATHNET is not set there, so its value
  // is empty, while PATHPROJECT appears as configured and not resolved to a full path.
  EXPECT_NE(text.find("\r\n!\r\nPATHNET             = \r\nPATHPROJECT         = projekty\\\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "[EOF]\r\n");
  TProjectRecord back;
  ReadProjectFile(back, ProjectFileName("DUM"));
  for (int line = 1; line <= 12; ++line) EXPECT_EQ(*ProjectField(back, line), *ProjectField(r, line)) << line;
  std::string v;
  // A missing file, an empty file name and a missing key each give their own code.
  EXPECT_EQ(ReadProjectKey(ProjectFileName("NONE"), "AUTOR", v), cfgaccess::kKeyNoFile);
  EXPECT_EQ(ReadProjectKey("", "AUTOR", v), cfgaccess::kKeyNoInstall);
  EXPECT_EQ(ReadProjectKey(ProjectFileName("DUM"), "NOKEY", v), cfgaccess::kKeyMissing);
}

TEST_F(Projects, ListingSampleOnlyProjectAndDottedNames) {
  auto list = ListProjects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Vzor");
  EXPECT_TRUE(list[0].active);
  EXPECT_FALSE(std::filesystem::exists(install + "journal/Vzor.pdf"));  // written only on OK
  // The project name ends at the dot: "A.B.pdf" is listed as "A".
  PutFile(install + "journal/A.B.pdf", "AUTOR = Jan\r\n");
  list = ListProjects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "A");
  EXPECT_EQ(list[0].author, "Jan");
  EXPECT_TRUE(list[0].active);  // the only project
  PutFile(install + "journal/B.pdf", "");
  list = ListProjects();
  ASSERT_EQ(list.size(), 2u);
  // An empty file still counts as a project. With two projects and an empty CURRENTPROJECT,
  // neither is active.
  EXPECT_FALSE(list[0].active || list[1].active);
}

TEST_F(Projects, SettingsAndActivation) {
  std::vector<TProjectRecord> list(2);
  list[0].name = "A";
  list[1].name = "B";
  // Project management on but nothing active: DOPROJECT stays FALSE.
  ASSERT_TRUE(WriteProjectSettings("EVA", true, list));
  EXPECT_EQ(Key("DOPROJECT"), "FALSE");
  EXPECT_EQ(Key("USERNAME"), "EVA");
  list[1].active = true;
  ASSERT_TRUE(WriteProjectSettings("EVA", true, list));
  EXPECT_EQ(Key("DOPROJECT"), "TRUE");
  EXPECT_EQ(Key("CURRENTPROJECT"), "B");
  // Record B is still active here; turning project management off is enough to make DOPROJECT
  // FALSE.
  ASSERT_TRUE(WriteProjectSettings("EVA", false, list));
  EXPECT_EQ(Key("DOPROJECT"), "FALSE");
  // Activating by name on the command line's path: the "~" folder is made
  // below the project folder and the project's name.
  for (const char* n : {"DUM", "CHATA"}) {
    TProjectRecord r;
    r.name = n;
    ASSERT_TRUE(WriteProjectFile(r));
  }
  std::string why;
  // The name is found regardless of case, and CURRENTPROJECT gets the project's own spelling,
  // "CHATA".
  ASSERT_TRUE(ActivateProject("chata", &why)) << why;
  EXPECT_EQ(Key("DOPROJECT"), "TRUE");
  EXPECT_EQ(Key("CURRENTPROJECT"), "CHATA");
  EXPECT_TRUE(std::filesystem::is_directory(install + "projekty/CHATA/dwg"));
  // An unknown name fails and leaves the earlier choice in the station file.
  EXPECT_FALSE(ActivateProject("NENI", &why));
  EXPECT_EQ(Key("CURRENTPROJECT"), "CHATA");
  // PATHDRAWING starts with "~" and is collected without it; PATHSYMBOL has no "~" and is left
  // out.
  EXPECT_EQ(CollectProjectFolders(), std::vector<std::string>{"dwg\\"});
}

TEST_F(Projects, UserListSortedWithoutDuplicates) {
  std::vector<std::string> users;
  // No "Projekt.log" exists yet, so loading reports failure.
  EXPECT_FALSE(LoadUserList(users));
  // Of the five names the second PETR and the empty one are dropped, which leaves three.
  for (const char* u : {"PETR", "ANNA", "PETR", "ZDENĚK", ""}) AddUser(users, plat::Utf8ToAnsi(u));
  ASSERT_TRUE(SaveUserList(users));
  std::vector<std::string> back;
  ASSERT_TRUE(LoadUserList(back));
  EXPECT_EQ(back, users);
  EXPECT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], "ANNA");
}

// The sample's fields are Czech captions (the keys of its file stay as the
// file format has them).
TEST_F(Projects, TheSampleProjectSpeaksCzech) {
  const auto list = ListProjects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(plat::AnsiToUtf8(list[0].client), "Stavebník");
  EXPECT_EQ(plat::AnsiToUtf8(list[0].clientPhone), "Telefon stavebníka");
  EXPECT_EQ(plat::AnsiToUtf8(list[0].building), "Stavba");
  EXPECT_EQ(plat::AnsiToUtf8(list[0].site1), "Místo stavby");
  EXPECT_EQ(plat::AnsiToUtf8(list[0].sitePhone), "Telefon na stavbu");
}

// Saving a project again keeps the date it was made: the list's creation
// date is the file's time, and a save does not move it.
TEST_F(Projects, ASaveKeepsTheCreationDate) {
  TProjectRecord r;
  r.name = "DUM";
  r.author = "Jan";
  ASSERT_TRUE(WriteProjectFile(r));
  const std::string file = install + "journal/DUM.pdf";
  // The file is made 30 days old, so a save that stamped it with the current time would change the
  // listed date.
  const auto made = std::filesystem::last_write_time(file) - std::chrono::hours(24 * 30);
  std::filesystem::last_write_time(file, made);
  const std::string before = ListProjects()[0].created;
  r.author = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy");
  ASSERT_TRUE(WriteProjectFile(r));
  const auto list = ListProjects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].created, before);
  EXPECT_EQ(plat::AnsiToUtf8(list[0].author), "Příliš žluťoučký kůň úpěl ďábelské ódy");
}
