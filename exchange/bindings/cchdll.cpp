// The converter binding, the installation folder and the conversion step.
#include "exchange/bindings/cchdll.h"

#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "libs/dxfdwg/include/dxfdwg.h"
#include "platform/registry/registry.h"
#include "platform/sys/process.h"

// Runs one DXF-to-DWG conversion from start to finish: ConvertDxfToDwg loads the library into a
// local binding, finds the installation folder, hands the converter the file name and that folder,
// then closes and unloads it. The converter is called only when BindEntries found every entry.
TCchDll::TCchDll() : TDllCase("dxfdwg.dll") {}

void TCchDll::BindEntries() {
  complete_ = true;
  for (int i = 0; i < 27; ++i) {
    entries_[i] = GetDllProc(kDxfDwgEntryNames[i], true);
    // The lookup comes before this test, so one missing entry does not stop the later lookups, but
    // complete_ then stays false.
    complete_ = complete_ && entries_[i] != nullptr;
  }
  dxf_dwg_konv = reinterpret_cast<int32_t (*)(const char*, const char*)>(entries_[26]);
  dxf_close = reinterpret_cast<int32_t (*)()>(entries_[2]);
}

void InstallFolder(std::string& out) {
  out.clear();
  plat::Registry reg(plat::HKEY_LOCAL_MACHINE);
  if (reg.OpenKeyReadOnly("SOFTWARE\\Tessaron\\VELMAR\\9")) {
    out = reg.ReadString("Path");
    reg.CloseKey();
    return;
  }
  std::string env;
  if (plat::GetEnvironmentVariable("VELMAR", &env)) out = env.substr(0, 255);
}

int32_t ConvertDxfToDwg(const std::string& fileName) {
  TCchDll dll;
  if (!dll.LoadDll()) return 1;
  // Stays 1 when the library loads but lacks an entry.
  int32_t result = 1;
  if (dll.Complete()) {
    std::string folder;
    InstallFolder(folder);
    result = dll.dxf_dwg_konv(fileName.c_str(), folder.c_str());
    if (result == kDxfDwgCannotConvert) {
      Str255 t;
      MsgSet(t, 255, 401);
      MsgAddStr(t, 255, "adinit.dat' ");
      MsgAdd(t, 255, 119);
      Str255 line;
      MsgAddStr(line, 255, " ");
      MsgAddStr(line, 255, t.view());
      ShowPromptText(line);
    }
    dll.dxf_close();
  }
  dll.UnloadDll();
  return result;
}
