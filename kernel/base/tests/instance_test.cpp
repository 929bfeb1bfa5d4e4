// Single-instance guard, registry class, resource texts and object creators.
#include "kernel/base/instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "platform/sys/instance.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// The guard and the registry are both kept under this directory, so the tests do not meet those of
// an installed program or of another test run.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/k2instXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir;
};

using SingleInstance = TempDir;

TEST_F(SingleInstance, SecondStartIsRefused) {
  EXPECT_EQ(SingleInstanceAcquire(dir), TInstanceStart::First);
  EXPECT_EQ(SingleInstanceAcquire(dir), TInstanceStart::First) << "taking it again is harmless";
  // Another holder of the same guard is another instance.
  plat::InstanceGuard other;
  bool already = false;
  // A second guard object is refused even inside the same process, so it can stand in for another
  // running program.
  EXPECT_FALSE(other.Acquire(kInstanceGuardName, &already, dir));
  EXPECT_TRUE(already);
  SingleInstanceRelease();
  EXPECT_TRUE(other.Acquire(kInstanceGuardName, &already, dir));
  // The roles are now reversed: the other guard holds the name, and the kernel's own attempt
  // reports a running instance.
  EXPECT_EQ(SingleInstanceAcquire(dir), TInstanceStart::AlreadyRunning);
  other.Release();
}

TEST_F(SingleInstance, SecondStartShowsTheTextAndEnds) {
  plat::InstanceGuard first;
  bool already = false;
  ASSERT_TRUE(first.Acquire(kInstanceGuardName, &already, dir));
  // Without a user interface the box goes to standard error.
  EXPECT_EXIT(SingleInstanceGuard(dir), ::testing::ExitedWithCode(1), "VELMAR");
  // A plain box (OK, no icon) captioned with the program's caption.
  plat::MessageBoxHandler before = plat::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                                                 unsigned flags) -> int {
    // EXPECT_EXIT matches its pattern against standard error, so the handler has to print there.
    // The text arrives in the ANSI code page and is converted, because the pattern is written in
    // UTF-8.
    std::fprintf(stderr, "[%s] %s (%u)\n", caption.c_str(), plat::AnsiToUtf8(text).c_str(), flags);
    return plat::IDOK;
  });
  // SingleInstanceGuard ends the process, so EXPECT_EXIT runs it in a child and the test itself
  // goes on. The final 0 is the flags value printed by the handler.
  EXPECT_EXIT(SingleInstanceGuard(dir), ::testing::ExitedWithCode(1), "\\[VELMAR\\] VELMAR je již otevřen \\(0\\)");
  plat::SetMessageBoxHandler(before);
  first.Release();
}

using QXRegistry = TempDir;

TEST_F(QXRegistry, OpensRelativeAndFromTheRoot) {
  // The registry keeps its data under this folder, so the variable has to be set before the first
  // key is opened.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  TQXRegistry reg(plat::HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("Software\\Missing", false));
  EXPECT_FALSE(reg.HasCurrentKey()) << "a failed open leaves no key";
  ASSERT_TRUE(reg.OpenKey("Software\\Firma", true));
  ASSERT_TRUE(reg.WriteString("Path", "/opt/prog/"));
  // A path without a leading backslash is opened below the current key, and one with it starts
  // from the root, which is how the next open leaves Sub again.
  ASSERT_TRUE(reg.OpenKey("Sub", true));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firma\\Sub");
  ASSERT_TRUE(reg.OpenKey("\\Software\\Firma", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firma");
  EXPECT_EQ(reg.ReadString("Path"), "/opt/prog/");
  EXPECT_FALSE(reg.OpenKey("Nowhere", false));
  EXPECT_EQ(reg.CurrentPath(), "Software\\Firma") << "the current key stays";
  unsetenv("XDG_CONFIG_HOME");
}

TEST(ResourceTexts, KernelTextsAndOffsetIds) {
  RegisterKernelResourceTexts();
  std::string t;
  GetResourceString(kResAlreadyRunning, t);
  // rfind with position 0 tests for a prefix. The prefix stops before the accented letter, whose
  // bytes depend on the code page.
  EXPECT_EQ(t.rfind("VELMAR je ji", 0), 0u);
  GetResourceString(kResInvalidInput, t);
  EXPECT_FALSE(t.empty());
  const TResourceString extra[] = {{10042, "forty-two"}};
  RegisterResourceStrings(extra, 1);
  // The number is an offset from 10000, so 42 finds the text registered as 10042. For an unknown
  // number the result is emptied and does not keep the previous text.
  GetResStr10000(42, t);
  EXPECT_EQ(t, "forty-two");
  GetResStr10000(43, t);
  EXPECT_EQ(t, "");
}

class TTestPoint : public IQxUnknown {
 public:
  double x = 1.5;
};

TEST(ObjectCreators, CreatedThroughTheRegisteredClass) {
  TGuid g;
  ASSERT_TRUE(GuidFromText("{ab662313-4da8-11d4-be81-00105adbdb43}", g));
  EXPECT_TRUE(g == CLSID_QxPoint);
  // Text is always written in upper case, while reading accepts lower case too. One digit too few
  // or a wrong separator is refused.
  EXPECT_EQ(GuidToText(IID_IQxEntities), "{24A5CFCD-B2C7-47B8-B014-F0303F644F28}");
  EXPECT_FALSE(GuidFromText("{AB662313-4DA8-11D4-BE81-00105ADBDB4}", g));
  EXPECT_FALSE(GuidFromText("{AB662313x4DA8-11D4-BE81-00105ADBDB43}", g));

  TQxObject obj;
  try {
    CoQxPointCreate(obj);
    FAIL() << "an unregistered class raises";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.Code(), kClassNotRegistered);
  }
  RegisterClassCreator(CLSID_QxPoint, [](const TGuid& iid) -> TQxObject {
    // A creator answers null for an interface it does not offer, and CreateComObject turns that
    // into the kNoInterface error checked below.
    if (!(iid == IID_IQxPoint)) return nullptr;
    return std::make_shared<TTestPoint>();
  });
  CoQxPointCreate(obj);
  auto* p = dynamic_cast<TTestPoint*>(obj.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 1.5);
  TQxObject other;
  CoQxPointCreate(other);
  // obj still holds the first object, so the second cannot have been given the same address.
  EXPECT_NE(other.get(), obj.get()) << "every call makes a new object";
  try {
    CreateComObject(CLSID_QxPoint, IID_IQxEntities);
    FAIL() << "a missing interface raises";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.Code(), kNoInterface);
  }
  // No creator was registered for this class, so registering the point class has no effect on
  // others.
  EXPECT_THROW(CoQxEntitiesCreate(obj), EOleSysError);
  // The creators are shared by the whole process; removing this one also shows that the class is
  // looked up again on each call.
  UnregisterClassCreator(CLSID_QxPoint);
  EXPECT_THROW(CoQxPointCreate(obj), EOleSysError);
}

}  // namespace
