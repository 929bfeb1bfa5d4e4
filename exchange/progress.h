#pragma once
// The one progress form of the exchange runs (import, export, DWG and VRML
// output) as the runs reach it: a caption, a layer field, a bar and a cancel
// button whose modal result (2 after a click) is the cancel request. Each
// run creates a fresh form (AnzeigeCreate), so a request never carries over
// to the next run; the run polls the request and the break key between its
// steps (ExchangeProgressStep) and closes the form at its end.
//
// The user interface installs the factory of the real form; without one the
// runs get a form without a window that keeps what it was told (tests read it).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TExchangeProgress {
 public:
  virtual ~TExchangeProgress() = default;
  // Texts in the ANSI code page.
  virtual void SetCaption(const std::string& text) { caption = text; }
  virtual void SetRange(int32_t minimum, int32_t maximum) { rangeMin = minimum, rangeMax = maximum; }
  virtual void SetPosition(int32_t pos) { position = pos; }
  virtual void SetLayerText(const std::string& text) { layer = text; }
  // Hides the layer field, its label and the cancel button (runs that
  // cannot be cancelled).
  virtual void HideLayerAndCancel() { layerShown = false; }
  virtual void Show() { shown = true; }
  virtual void Close() { shown = false; }
  // The cancel button's modal result: 0 none, 2 after a click.
  virtual int CancelResult() { return cancelResult; }
  // What a click on the cancel button does (AbbruchClick).
  virtual void AbbruchClick() { cancelResult = 2; }

  std::string caption, layer;
  int32_t rangeMin = 0, rangeMax = 100, position = 0;
  bool layerShown = true, shown = false;
  int cancelResult = 0;
};

using TExchangeProgressFactory = std::unique_ptr<TExchangeProgress> (*)();
// nullptr: forms without a window.
void SetExchangeProgressFactory(TExchangeProgressFactory factory);

// A fresh form into `anzeige` (the previous one, hidden, goes).
TExchangeProgress* AnzeigeCreate();
// The current form; nullptr before the first run.
TExchangeProgress* Anzeige();

// One step of a run: the bar shows pos and (unless empty) the layer field
// the item's name; at most every 100 ms (the clock read at every 16th step)
// the form is updated and the break key polled (which lets pending window
// messages run, the cancel click among them). True when the run is to stop: the cancel button was clicked or the
// break key (CheckUserBreak 1) is pending. force polls at once.
bool ExchangeProgressStep(TExchangeProgress* form, int32_t pos, std::string_view layer, bool force = false);

// The main window's title during a long run: the progress as the title, and
// the drawing's caption back when the run ends. The commands that host the
// runs set the window's side (commands/exchange/exchangetitle.h); while none
// is set the title is left alone.
using TExchangeTitleShow = void (*)(const std::string& text);
using TExchangeTitleRestore = void (*)();
void SetExchangeTitlePort(TExchangeTitleShow show, TExchangeTitleRestore restore);
void ExchangeTitleShow(const std::string& text);
void ExchangeTitleRestore();
