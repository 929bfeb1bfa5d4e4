#pragma once
// The outside reader the DXF tests read their files back with: python3 and
// its ezdxf module (Debian python3-ezdxf, installed for the system's own
// interpreter). Tests only.

#include <filesystem>
#include <string>

#include "platform/sys/process.h"

inline std::string EzdxfPython() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

inline bool EzdxfPresent() {
  int code = -1;
  return plat::StartProcess(EzdxfPython(),
                            {"-c", "import importlib.util, sys; sys.exit(importlib.util.find_spec('ezdxf') is None)"},
                            "", &code) &&
         code == 0;
}
