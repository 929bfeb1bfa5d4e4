#pragma once
// An offscreen host for the editor's tests: the component loaded by name,
// both objects made and bound to a widget, the editor's working folder
// fresh, and the notifications heard.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/dynlib.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/tests/editorsteps.h"
#include "sketchsrv/tests/qtapp.h"

namespace editortest {

using namespace edit2d;

struct Sink final : IEdit2DHost {
  std::vector<uint32_t> got;
  bool replace = false;
  std::vector<std::string> asked;
  // The editor's questions (ANSI) and the answer given to them.
  bool answer = true;
  std::vector<std::string> questions;
  bool Edit2DConfirm(const char* text) override {
    questions.push_back(text);
    return answer;
  }
  bool Edit2DConfirmReplace(const char* name) override {
    asked.push_back(name);
    return replace;
  }
  std::vector<std::string> lines;
  IEdit2DMain* main = nullptr;
  void Edit2DNotify(uint32_t m, uint32_t) override {
    got.push_back(m);
    if (m == kNotifyCommandLine && main) {
      std::string s;
      main->e2D_GetCommandLine(s);
      lines.push_back(s);
    }
    if (m == kNotifyInputLine && main) {
      std::string s;
      int16_t state = -1;
      main->e2D_GetInputLine(s, &state);
      inputStates.push_back(state);
    }
  }
  // The typed-input state reported with each input-line notification.
  std::vector<int16_t> inputStates;
  int Count(uint32_t m) const { return int(std::count(got.begin(), got.end(), m)); }
};

class EditorHost : public testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    dir_ = editortest::FreshFolder("sketchsrv_host");
    lib_ = plat::LoadLibrary("sketchsrv");
    ASSERT_NE(lib_, nullptr) << plat::LibraryError();
    main_ = editortest::Make<IEdit2DMain>(lib_, kCLSID_Edit2DMain, kIID_IEdit2DMain);
    ASSERT_NE(main_, nullptr);
    zz_ = editortest::Make<IZiZode2D>(lib_, kCLSID_ZiZode2D, kIID_IZiZode2D);
    ASSERT_NE(zz_, nullptr);
    ASSERT_EQ(main_->QueryInterface(kIID_IEdit2DHostLink, reinterpret_cast<void**>(&link_)), kS_OK);
    ASSERT_EQ(main_->e2D_MayIRun(0, 1, ""), 1);
    widget_ = std::make_unique<QWidget>();
    widget_->resize(800, 600);
    main_->e2D_SetSwpPath((dir_.string() + "/").c_str());
    main_->e2D_SetIniName("ZiZode.ini");
    link_->SetHostSink(&sink_);
    sink_.main = main_;
  }
  void TearDown() override {
    if (link_) link_->Release();
    if (zz_) zz_->Release();
    if (main_) main_->Release();
    plat::FreeLibrary(lib_);
    std::filesystem::remove_all(dir_);
  }

  // Runs the editor; the steps run one after another from the event loop,
  // each once the kernel has taken what the one before fed it.
  void Run(std::vector<std::function<void()>> steps) { steps_.Run(main_, widget_.get(), std::move(steps)); }
  std::string Prompt() {
    std::string s;
    main_->e2D_GetCommandLine(s);
    return s;
  }

  std::filesystem::path dir_;
  plat::LibHandle lib_ = nullptr;
  IEdit2DMain* main_ = nullptr;
  IZiZode2D* zz_ = nullptr;
  IEdit2DHostLink* link_ = nullptr;
  std::unique_ptr<QWidget> widget_;
  Sink sink_;
  editortest::TEditorSteps steps_;
};

}  // namespace editortest
