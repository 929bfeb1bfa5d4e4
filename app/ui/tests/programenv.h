#pragma once
// The drawing program run from within a test program (its entry linked in
// under another name): the settings it keeps beside itself are kept and put
// back, it runs with a home and runtime folder of its own (so a copy of the
// program open elsewhere does not hold the single-instance guard against it)
// and on one offscreen screen of the virtual display's size, 1024 by 768,
// with windows without frames, so the main window comes up as on the virtual
// display (three quarters of the screen) and the places clicked are the same.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

struct TProgramEnv {
  std::filesystem::path programDir, dwgDir, work;
  std::vector<std::filesystem::path> kept;  // settings files beside the program, copied into `work`

  // The folders and the environment; `name` names the work folder in /tmp.
  void SetUp(const std::string& name) {
    namespace fs = std::filesystem;
    programDir = fs::read_symlink("/proc/self/exe").parent_path();
    dwgDir = programDir / "dwg";
    std::string tmpl = "/tmp/" + name + ".XXXXXX";
    work = mkdtemp(tmpl.data());
    for (const char* f : {"VELMAR32.INI", "voxt.cfg", "voxt.bak"}) {
      const fs::path p = programDir / f;
      if (!fs::exists(p)) continue;
      fs::copy_file(p, work / (std::string(f) + ".saved"), fs::copy_options::overwrite_existing);
      kept.push_back(p);
    }
    const fs::path run = work / "run", home = work / "home";
    fs::create_directory(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(home);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    const fs::path screens = work / "screens.json";
    std::ofstream(screens) << R"({"windowFrameMargins": false, "screens": [{"name": "Screen", "x": 0, "y": 0,)"
                              R"( "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
  }
  // The settings go back; the work folder goes.
  void PutBack() {
    namespace fs = std::filesystem;
    for (const fs::path& p : kept)
      fs::copy_file(work / (p.filename().string() + ".saved"), p, fs::copy_options::overwrite_existing);
    std::error_code ec;
    fs::remove_all(work, ec);
  }
};
