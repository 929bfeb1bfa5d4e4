/*
 * Puts a recording wrapper between the command loop and its host for the length of one test. The
 * wrapper keeps the info texts for itself and hands nearly every other call on to the wrapped
 * host, so commands run as they would without it. The fixture swaps it in once the working drawing
 * is set up, and puts the earlier host back before that drawing is torn down.
 */
#pragma once
// The editor's working drawing with the info line's texts heard: the
// command loop's host of the editor wrapped, so that what the kernel says
// on its info line (which the editor shows nowhere) is kept for the test.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "sketchsrv/tests/workingdrawing.h"

namespace sketch {

class TInfoHeard final : public ICmdLoopHost {
 public:
  explicit TInfoHeard(ICmdLoopHost& host) : host_(host) {}
  // The text stops here: it is stored in order of arrival and not passed on to the wrapped host.
  void ShowInfoText(const std::string& text) override { infos.push_back(text); }
  void InfoMsg(int n) override { host_.InfoMsg(n); }
  void SetKeyPictureMode(int mode) override { host_.SetKeyPictureMode(mode); }
  void GetInputEvent(TCmdInputRec* rec) override { host_.GetInputEvent(rec); }
  void WaitEvent() override { host_.WaitEvent(); }
  void ShowErrorBox(const std::string& text) override { host_.ShowErrorBox(text); }
  bool AskYesNo(const std::string& text) override { return host_.AskYesNo(text); }
  bool DrawingReadOnly() override { return host_.DrawingReadOnly(); }
  std::string DrawingPathName() override { return host_.DrawingPathName(); }
  void DiscardDrawing() override { host_.DiscardDrawing(); }
  int SaveAndCloseDrawing() override { return host_.SaveAndCloseDrawing(); }
  bool AskSaveDrawingName(std::string& name) override { return host_.AskSaveDrawingName(name); }
  int SaveDrawingAs(const std::string& name) override { return host_.SaveDrawingAs(name); }
  void ReportSaveError(const std::string& name, int code) override { host_.ReportSaveError(name, code); }
  void JournalAddEntry(const std::string& text) override { host_.JournalAddEntry(text); }
  void SetNewDrawing(bool on) override { host_.SetNewDrawing(on); }
  void ResetNoDrawingState() override { host_.ResetNoDrawingState(); }
  void ResetInputState(int mode) override { host_.ResetInputState(mode); }
  void ClearDrawingState() override { host_.ClearDrawingState(); }
  void IconPageNameShow(const std::string& file, int page, int flag) override {
    host_.IconPageNameShow(file, page, flag);
  }
  // Not forwarded either: it must not return, so it ends the whole test process, and no TearDown
  // runs.
  [[noreturn]] void AbortRun9() override { std::abort(); }

  // Grows for the whole test; a test that checks a single step has to clear it first.
  std::vector<std::string> infos;

 private:
  // Borrowed, not owned: it must outlive this wrapper.
  ICmdLoopHost& host_;
};


class InfoHeardDrawing : public WorkingDrawing {
 protected:
  void SetUp() override {
    WorkingDrawing::SetUp();
    // Must hold before the dereference below; if it fails, kept_ stays null and TearDown just sets
    // the null host again.
    ASSERT_NE(CmdLoop().host, nullptr);
    kept_ = CmdLoop().host;
    heard_ = std::make_unique<TInfoHeard>(*kept_);
    CmdLoopSetHost(heard_.get());
  }
  void TearDown() override {
    // Comes first so that the base teardown meets the original host, and the loop keeps no pointer
    // to heard_, which dies with the fixture.
    CmdLoopSetHost(kept_);
    WorkingDrawing::TearDown();
  }

  ICmdLoopHost* kept_ = nullptr;
  std::unique_ptr<TInfoHeard> heard_;
};

}  // namespace sketch
