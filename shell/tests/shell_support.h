#pragma once
// Shared helpers of the shell tests: temporary folders, recorded message
// boxes, the kernel records and the message file beside the tests.
#include "shell/shelltexts.h"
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

// Ways a station file gets damaged: cut in half, emptied, overwritten with
// binary bytes (fixed seed), or grown with over-long sections, keys, values
// and a last line without an end.
enum class Damage { Truncated, Empty, Binary, OverLong };
constexpr Damage kDamages[] = {Damage::Truncated, Damage::Empty, Damage::Binary, Damage::OverLong};

inline std::string Damaged(const std::string& good, Damage d) {
  switch (d) {
    case Damage::Truncated:
      return good.substr(0, good.size() / 2);
    case Damage::Empty:
      return {};
    case Damage::Binary: {
      std::string b(4096, '\0');
      uint32_t x = 0x12345678;
      for (char& c : b) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
      }
      return b;
    }
    case Damage::OverLong:
      return "[" + std::string(70000, 'S') + "]\r\n" + good + "\r\n" + std::string(70000, 'K') + "=" +
             std::string(70000, 'V') + "\r\n[ROOT]\r\nUSER=" + std::string(70000, 'U') + "\r\n" +
             std::string(100000, 'x');
  }
  return good;
}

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
