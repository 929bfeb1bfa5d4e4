// Tests of the path type: its text operations, and the folder, listing,
// remove, rename and whole-file write it does on a scratch folder.
#include "platform/sys/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/sys/errors.h"
#include "platform/sys/process.h"
#include "tempdir.h"

using plat::Path;

namespace {

TEST(PlatPath, TextOperations) {
  struct Case {
    const char* path;
    const char* parent;
    const char* name;
    const char* stem;
    const char* ext;
  };
  // The last dot splits a name, so "archiv.tar.gz" gives "archiv.tar" and ".gz", while a dot that
  // opens the name starts no extension. A trailing slash is dropped before splitting: "/a/b/" has
  // the parent "/a" and the name "b". A bare name has the parent ".", and the root is its own
  // parent with an empty name.
  const Case cases[] = {
      {"/a/b/plan.vx6", "/a/b", "plan.vx6", "plan", ".vx6"},
      {"/a/b/archiv.tar.gz", "/a/b", "archiv.tar.gz", "archiv.tar", ".gz"},
      {"/a/b/.profile", "/a/b", ".profile", ".profile", ""},
      {"/a/b/", "/a", "b", "b", ""},
      {"/plan", "/", "plan", "plan", ""},
      {"plan.pen", ".", "plan.pen", "plan", ".pen"},
      {"/", "/", "", "", ""},
      {"/d/Příliš žluťoučký kůň úpěl ďábelské ódy.vx6", "/d", "Příliš žluťoučký kůň úpěl ďábelské ódy.vx6",
       "Příliš žluťoučký kůň úpěl ďábelské ódy", ".vx6"},
  };
  for (const Case& c : cases) {
    const Path p(c.path);
    EXPECT_EQ(p.Parent().Native(), c.parent) << c.path;
    EXPECT_EQ(p.Name(), c.name) << c.path;
    EXPECT_EQ(p.Stem(), c.stem) << c.path;
    EXPECT_EQ(p.Extension(), c.ext) << c.path;
  }
  EXPECT_EQ((Path("/a") / "b" / "c.txt").Native(), "/a/b/c.txt");
  EXPECT_EQ((Path("/a/") / "b").Native(), "/a/b");
  // An absolute right-hand side replaces what stands on the left instead of being appended to it.
  EXPECT_EQ((Path("/a") / "/abs").Native(), "/abs");
  EXPECT_EQ(Path("/a/b.rgb").WithExtension(".pen").Native(), "/a/b.pen");
  // The dot in the folder "a.d" is not taken for an extension, and the new extension may be given
  // with or without its dot.
  EXPECT_EQ(Path("/a.d/b").WithExtension("pen").Native(), "/a.d/b.pen");
  EXPECT_EQ(Path("/a/b.pen").WithExtension("").Native(), "/a/b");
}

TEST(PlatPath, FoldersFilesRenameAndRemove) {
  TempDir t;
  const Path root(t.path());
  const Path deep = root / "Příliš žluťoučký kůň" / "b" / "c";
  ASSERT_TRUE(deep.MakeFolder());
  EXPECT_TRUE(deep.IsFolder());
  EXPECT_TRUE(deep.MakeFolder());  // already there
  const Path file = deep / "úpěl ďábelské ódy.txt";
  ASSERT_TRUE(file.WriteAtomic("první"));
  // Writing over an existing file replaces its whole content; the read below must not find the
  // first text in front of the second.
  ASSERT_TRUE(file.WriteAtomic("Příliš žluťoučký kůň úpěl ďábelské ódy"));
  std::string back;
  ASSERT_TRUE(file.Read(&back));
  EXPECT_EQ(back, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  EXPECT_TRUE(file.IsFile());
  EXPECT_FALSE(file.IsFolder());
  // Only the file: no scratch file is left beside it.
  std::vector<Path> entries = deep.List();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], file);

  const Path moved = deep / "z.txt";
  // Both files exist with different contents before the rename, so reading "x" from the target
  // proves that the source's content took its place.
  ASSERT_TRUE(file.WriteAtomic("x"));
  ASSERT_TRUE(moved.WriteAtomic("older"));
  ASSERT_TRUE(file.RenameTo(moved));  // replaces
  EXPECT_FALSE(file.Exists());
  ASSERT_TRUE(moved.Read(&back));
  EXPECT_EQ(back, "x");

  // A folder that holds something is not removed by Remove, only by RemoveAll.
  const Path top = root / "Příliš žluťoučký kůň";
  EXPECT_FALSE(top.Remove());
  EXPECT_TRUE(top.IsFolder());
  EXPECT_TRUE(top.RemoveAll());
  EXPECT_FALSE(top.Exists());
  EXPECT_TRUE(root.List().empty());
  // Nothing there: a rename fails with the error set, a write into a missing folder fails.
  plat::SetLastError(0);
  // RemoveAll has taken the whole tree, so neither the source nor the folder of the target exists.
  // The error was set to 0 just before, which means a nonzero code must come from this call.
  EXPECT_FALSE(file.RenameTo(moved));
  EXPECT_NE(plat::GetLastError(), 0u);
  EXPECT_FALSE(file.WriteAtomic("x"));
  // A default-constructed path is empty and names nothing, so there is nothing to remove.
  EXPECT_FALSE(Path().Remove());
}

TEST(PlatPath, ScratchFolderIsPrivateAndNew) {
  TempDir t;
  const Path a = plat::MakeScratchFolder(Path(t.path()), "tisk");
  const Path b = plat::MakeScratchFolder(Path(t.path()), "tisk");
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  // The same parent and prefix were given twice, so the names must differ by something added after
  // the prefix.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.Parent(), Path(t.path()));
  EXPECT_EQ(a.Name().rfind("tisk", 0), 0u);
  struct stat st {};
  ASSERT_EQ(stat(a.Native().c_str(), &st), 0);
  // The mask leaves just the permission bits: read, write and enter for the owner, nothing for
  // group and others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PlatPath, CurrentFolderEnteredAndLeft) {
  TempDir t;
  const Path before = Path::CurrentFolder();
  ASSERT_FALSE(before.Empty());
  ASSERT_TRUE(Path(t.path()).MakeCurrent());
  // Last names are compared rather than whole paths, since the text can differ when the scratch
  // folder is reached through a symbolic link.
  EXPECT_EQ(Path::CurrentFolder().Name(), Path(t.path()).Name());
  EXPECT_FALSE((Path(t.path()) / "missing").MakeCurrent());
  // The current folder belongs to the whole process, so without this step later tests would start
  // inside the scratch folder.
  ASSERT_TRUE(before.MakeCurrent());
  EXPECT_EQ(Path::CurrentFolder(), before);
}

TEST(PlatEnvironment, SetKeepsOrReplaces) {
  const std::string name = "ARCHDESK_PATH_TEST_VALUE";
  ASSERT_TRUE(plat::SetEnvironmentVariable(name, "Příliš žluťoučký kůň úpěl ďábelské ódy"));
  std::string v;
  ASSERT_TRUE(plat::GetEnvironmentVariable(name, &v));
  EXPECT_EQ(v, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  // With false as the third argument an existing value is kept, and the call still reports
  // success. The default is to replace, as the later call with two arguments shows.
  ASSERT_TRUE(plat::SetEnvironmentVariable(name, "jiná", false));
  ASSERT_TRUE(plat::GetEnvironmentVariable(name, &v));
  EXPECT_EQ(v, "Příliš žluťoučký kůň úpěl ďábelské ódy");
  ASSERT_TRUE(plat::SetEnvironmentVariable(name, "jiná"));
  ASSERT_TRUE(plat::GetEnvironmentVariable(name, &v));
  EXPECT_EQ(v, "jiná");
  // In the environment "=" ends the name, so a name that holds one cannot be stored; an empty name
  // is refused too.
  EXPECT_FALSE(plat::SetEnvironmentVariable("A=B", "x"));
  EXPECT_FALSE(plat::SetEnvironmentVariable("", "x"));
}

}  // namespace
