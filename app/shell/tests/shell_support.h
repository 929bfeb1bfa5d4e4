#pragma once
// Shared helpers of the shell tests: temporary folders, recorded message
// boxes, the kernel records and the message file beside the tests.
#include "app/shell/shelltexts.h"
#include <sys/stat.h>

#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/tests/tempdir.h"
#include "platform/ui/msgbox.h"

namespace shelltest {

inline std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

inline int RecordBox(const std::string& text, const std::string& caption, unsigned) {
  Boxes().push_back(caption + "|" + text);
  return plat::IDOK;
}

// The kernel records, the message file of the build and recorded boxes.
class KernelEnv {
 public:
  KernelEnv() {
    KernelGlobalsAlloc();
    Boxes().clear();
    old_ = plat::SetMessageBoxHandler(RecordBox);
    MsgFileLoad(Str255(plat::ProgramFolder() + kMsgFileName));
    RegisterShellResourceTexts();
  }
  ~KernelEnv() {
    plat::SetMessageBoxHandler(old_);
    MsgFileFree();
    KernelGlobalsFree();
  }

 private:
  plat::MessageBoxHandler old_ = nullptr;
};

inline ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace shelltest
