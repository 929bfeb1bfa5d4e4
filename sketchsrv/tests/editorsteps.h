#pragma once
// Driving the editor in tests the way a host does: the library loaded by
// name, objects made through its class factories, and the host's steps run
// one after another from the toolkit's event loop while e2D_Run runs.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/dynlib.h"
#include "sketchsrv/include/edit2d.h"

namespace editortest {

// An empty working folder of the test's own for the editor's files (its
// name taken exclusively).
inline std::filesystem::path FreshFolder(const std::string& name) {
  std::string dir = (std::filesystem::temp_directory_path() / (name + "_XXXXXX")).string();
  if (!::mkdtemp(dir.data()))
    throw std::filesystem::filesystem_error("no working folder", dir, std::error_code(errno, std::generic_category()));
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
  // Runs the editor; each step runs once the editor stands in a wait for
  // input again (20 ms after the step before at the soonest), so that no
  // input reaches it while it is busy, when it would pass it over, and a
  // picture taken shows all it was given. The timers belong to context and
  // end with it, so no step outlives its test; one left over from an
  // earlier run of the test does nothing, so the steps of a run come one
  // at a time.
  void Run(edit2d::IEdit2DMain* editor, QObject* context, std::vector<std::function<void()>> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    context_ = context;
    link_ = nullptr;
    editor->QueryInterface(edit2d::kIID_IEdit2DHostLink, reinterpret_cast<void**>(&link_));
    const unsigned run = ++run_;
    QTimer::singleShot(20, context_, [this, run] { Next(run); });
    editor->e2D_Run();
    if (link_) link_->Release();
    link_ = nullptr;
  }
  // Called by a step: it runs again next time, for what the kernel shows
  // only once it has drawn; for at most a minute, however busy the machine.
  void Again() {
    if (!again_.isValid()) again_.start();
    if (again_.elapsed() < 60000) --next_;
  }

 private:
  void Next(unsigned run) {
    if (run != run_ || next_ >= steps_.size()) return;
    if (link_ && !link_->WaitsForInput()) {
      QTimer::singleShot(5, context_, [this, run] { Next(run); });
      return;
    }
    const size_t step = next_++;
    steps_[step]();
    if (next_ != step) again_.invalidate();  // done: the next step's wait is its own
    QTimer::singleShot(20, context_, [this, run] { Next(run); });
  }

  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  unsigned run_ = 0;  // the run the timers now running belong to
  QElapsedTimer again_;
  QObject* context_ = nullptr;
  edit2d::IEdit2DHostLink* link_ = nullptr;
};

}  // namespace editortest
