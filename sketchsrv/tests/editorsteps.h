#pragma once
// Driving the editor in tests the way a host does: the library loaded by
// name, objects made through its class factories, and the host's steps run
// one after another from the toolkit's event loop while e2D_Run runs.
#include <QObject>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/dynlib.h"
#include "sketchsrv/include/edit2d.h"

namespace editortest {

// An empty working folder of this process for the editor's files.
inline std::filesystem::path FreshFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// An object of the class, asked for the interface; nullptr when refused.
template <class I>
I* Make(plat::LibHandle lib, const char* clsid, const char* iid) {
  auto getClass = plat::GetProc<TDllGetClassObject>(lib, "DllGetClassObject");
  edit2d::IClassFactory* f = nullptr;
  I* out = nullptr;
  if (!getClass || getClass(clsid, edit2d::kIID_IClassFactory, reinterpret_cast<void**>(&f)) != edit2d::kS_OK)
    return nullptr;
  if (f->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&out)) != edit2d::kS_OK) return nullptr;
  return out;
}

// A left click at a pixel of the host's widget.
inline void Click(edit2d::IEdit2DMain* editor, int x, int y) {
  editor->e2D_MouseMove(x, y);
  editor->e2D_MouseDown(1, x, y);
  editor->e2D_MouseUp(1, x, y);
}

class TEditorSteps {
 public:
  // Runs the editor; each step runs 20 ms after the one before. The timers
  // belong to context and end with it, so no step outlives its test.
  void Run(edit2d::IEdit2DMain* editor, QObject* context, std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    context_ = context;
    QTimer::singleShot(20, context_, [this] { Next(); });
    editor->e2D_Run();
  }
  // Called by a step: it runs again next time (at most 50 times), for what
  // the kernel shows only once it has drawn.
  void Again() {
    if (++again_ < 50) --next_;
  }

 private:
  void Next() {
    if (next_ >= steps_.size()) return;
    steps_[next_++]();
    QTimer::singleShot(20, context_, [this] { Next(); });
  }

  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  int again_ = 0;
  QObject* context_ = nullptr;
};

}  // namespace editortest
