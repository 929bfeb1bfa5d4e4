// Long file names, sound and the kernel start allocations.
#include "kernel/base/startalloc.h"

#include <new>

#include "kernel/base/fileutil.h"
#include "kernel/base/globals.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"

unsigned char* KernRecA = nullptr;
unsigned char* KernRecB = nullptr;

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// "X:" or "X:\" (a drive of the system the paths were written on).
bool IsBareDrive(const std::string& p) {
  return (p.size() == 2 || (p.size() == 3 && IsSep(p[2]))) && p[1] == ':';
}

bool AllocZeroed(unsigned char*& p, int size) {
  delete[] p;
  p = new (std::nothrow) unsigned char[size]();
  return p != nullptr;
}

// A record kept by the kernel state, which must exist.
bool AllocKept(void* TKernelGlobals::*slot, int size) {
  if (!KernelGlobals) return false;
  void*& p = KernelGlobals->*slot;
  delete[] static_cast<unsigned char*>(p);
  p = new (std::nothrow) unsigned char[size]();
  return p != nullptr;
}

}  // namespace

void LongFileName(const std::string& path, std::string& out) {
  out = path;
  if (path.empty() || IsBareDrive(path)) return;
  std::string found;
  if (!plat::FindFileNoCase(path, &found)) return;
  size_t at = found.find_last_of("/\\");
  out = at == std::string::npos ? found : found.substr(at + 1);
}

void LongPathName(const std::string& path, std::string& out) {
  if (IsBareDrive(path)) {
    out = path;
    return;
  }
  std::string full = plat::GetFullPathName(path);
  if (full.size() <= 1) {
    out = full;
    return;
  }
  if (IsSep(full.back())) full.pop_back();
  out.clear();
  while (!full.empty()) {
    size_t at = full.find_last_of("/\\");
    std::string name;
    LongFileName(full, name);
    // Not found: the component keeps its written form.
    if (name == full) name = at == std::string::npos ? full : full.substr(at + 1);
    out = "/" + name + out;
    if (at == std::string::npos) break;
    full.resize(at);
  }
}

bool PlaySoundFile(const std::string& name) {
  std::string player;
  if (!SoundPlayerProgram(player) || !plat::FileExists(name)) return false;
  return plat::StartProcess(player, {plat::OsPath(name)}, {});
}

bool KernStartStepTrue() { return true; }
bool KernStartAllocBlock() { return AllocKept(&TKernelGlobals::StartBlock, kKernStartBlockSize); }
bool KernStartAllocRecA() { return AllocZeroed(KernRecA, kKernStartRecSize); }
bool KernStartAllocRecB() { return AllocZeroed(KernRecB, kKernStartRecSize); }
bool KernStartAllocRecC() { return AllocKept(&TKernelGlobals::StartRecC, kKernStartRecSize); }

void KernStartFree() {
  delete[] KernRecA;
  KernRecA = nullptr;
  delete[] KernRecB;
  KernRecB = nullptr;
  if (KernelGlobals) {
    delete[] static_cast<unsigned char*>(KernelGlobals->StartBlock);
    KernelGlobals->StartBlock = nullptr;
    delete[] static_cast<unsigned char*>(KernelGlobals->StartRecC);
    KernelGlobals->StartRecC = nullptr;
  }
}
