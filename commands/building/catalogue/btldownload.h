#pragma once
// Fetching a 3D object file for a catalogue element in the background.
//
// A download takes an address (only "http:", "https:" and "ftp:", written
// in small letters; anything else is refused and nothing is fetched) and a
// target file. The transfer goes to a hidden file beside the target; only a
// transfer that is complete (as long as the server announced, no error) and
// within the size limit is moved over the target, so a cut or oversized
// transfer never replaces the element's file. Redirects stay within the
// three schemes. The fetched bytes are only stored, never run.
//
// The thread body runs apart from the GUI thread; OnProgress and OnDone are
// called from the worker thread, and their owner passes them on to its own
// thread. Cancel (or destroying the object) stops the transfer and waits for
// the worker; OnDone is then not called.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace catalogue {

class TybInetDownloadThread {
 public:
  TybInetDownloadThread();
  ~TybInetDownloadThread();
  TybInetDownloadThread(const TybInetDownloadThread&) = delete;
  TybInetDownloadThread& operator=(const TybInetDownloadThread&) = delete;

  // Url := url when its scheme is one of the accepted ones, else empty.
  void SetUrl(const std::string& url);
  const std::string& Url() const { return url_; }
  std::string TargetFile;
  int64_t SizeLimit = 64ll << 20;  // bytes

  // Starts the worker (once).
  void Resume();
  // Asks the worker to stop and waits for it.
  void Cancel();
  bool Running() const { return running_; }

  int64_t BytesRead() const { return bytesRead_; }
  int64_t BytesAvailable() const { return bytesAvailable_; }
  // After the end: true when the target now holds the fetched file; else
  // the reason in Error.
  bool Succeeded() const { return succeeded_; }
  const std::string& Error() const { return error_; }

  std::function<void()> OnProgress;
  std::function<void(TybInetDownloadThread&)> OnDone;

  // The body, run by the worker (and by tests directly).
  void Execute();

 private:
  std::string url_;
  std::thread worker_;
  std::atomic<bool> terminate_{false}, running_{false};
  std::atomic<int64_t> bytesRead_{0}, bytesAvailable_{0};
  bool succeeded_ = false;
  std::string error_;
};

// True for ".x3k" and ".ovo" names (any case).
bool IsObjectFile(const std::string& name);
// The target of a dropped object file for an element: the symbol folder
// followed by the element's 3D symbol without its first 4 characters
// ("SYM\") and the dropped name's extension. Empty when the 3D symbol is
// empty or the result would leave the symbol folder (a ".." part, an
// absolute part).
std::string BtlObjectTarget(const std::string& symbolFolder, const std::string& symbol3D,
                            const std::string& droppedName);

}  // namespace catalogue
