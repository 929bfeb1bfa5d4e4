#pragma once
// An editor bound to an offscreen widget on a fresh working folder, its
// kernel started on the working drawing and no command loop running: the
// tests call the editor's units and the kernel directly.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/text/codepage.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/tests/qtapp.h"

namespace sketch {

class WorkingDrawing : public testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    root_ = std::filesystem::temp_directory_path() / ("sketchsrv_work_" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    dir_ = root_ / std::filesystem::path(std::u8string(subfolder_.begin(), subfolder_.end()));
    std::filesystem::create_directories(dir_);
    widget_ = std::make_unique<QWidget>();
    widget_->resize(400, 300);
    editor_ = new TEdit2DMain();
    editor_->AddRef();
    // The editor takes its texts in the drawing's code page.
    editor_->e2D_SetSwpPath((plat::Utf8ToAnsi(dir_.string()) + "/").c_str());
    ASSERT_EQ(editor_->e2D_Init(widget_.get(), ""), 1);
  }
  void TearDown() override {
    editor_->e2D_Deinit();
    editor_->Release();
    std::filesystem::remove_all(root_);
  }

  // A folder below the private one that the working folder may be (UTF-8).
  std::string subfolder_;
  std::filesystem::path root_, dir_;
  std::unique_ptr<QWidget> widget_;
  TEdit2DMain* editor_ = nullptr;
};

}  // namespace sketch
