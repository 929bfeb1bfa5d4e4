// Background download of 3D object files (see btldownload.h).
#include "commands/building/catalogue/btldownload.h"

#include "platform/net/httpget.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

// Fetches an object file on a worker thread into a temporary file and moves it over the target
// only once the transfer has passed its checks. Resume starts the worker, which runs Execute and
// then calls OnDone; Cancel raises the stop flag that the transfer callbacks poll, and joins. The
// counters and flags are atomics shared with the owner, while address, target and limit are plain
// fields, so set them before Resume. The free functions at the end recognise object file names and
// work out where a dropped file belongs.
constexpr const char* kAgent = "VELMAR";
constexpr const char* kProtocols = "http,https,ftp";

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

TybInetDownloadThread::TybInetDownloadThread() = default;

TybInetDownloadThread::~TybInetDownloadThread() { Cancel(); }

void TybInetDownloadThread::SetUrl(const std::string& url) {
  url_ = (StartsWith(url, "http:") || StartsWith(url, "https:") || StartsWith(url, "ftp:")) ? url : std::string();
}

void TybInetDownloadThread::Resume() {
  // A finished worker stays joinable until Cancel joins it, so a second Resume does nothing even
  // after the transfer has ended.
  if (worker_.joinable()) return;
  running_ = true;
  worker_ = std::thread([this] {
    Execute();
    running_ = false;
    // The handler runs on the worker itself, so it must not call Cancel or destroy the object: the
    // join would wait for its own thread.
    if (!terminate_ && OnDone) OnDone(*this);
  });
}

void TybInetDownloadThread::Cancel() {
  terminate_ = true;
  if (worker_.joinable()) worker_.join();
}

void TybInetDownloadThread::Execute() {
  succeeded_ = false;
  error_.clear();
  bytesRead_ = 0;
  bytesAvailable_ = 0;
  if (url_.empty()) {
    error_ = "adresa nen\xED p\xF8" "ijata";
    return;
  }
  if (TargetFile.empty()) {
    error_ = "chyb\xED c\xEDlov\xFD soubor";
    return;
  }
  std::string temp;
  const plat::FileHandle file = plat::CreateReplacementFile(TargetFile, &temp);
  if (file == plat::kInvalidHandle) {
    error_ = "nelze vytvo\xF8it " + TargetFile;
    return;
  }
  bool writeFailed = false;
  plat::TFetchOptions o;
  o.protocols = kProtocols;
  o.userAgent = kAgent;
  o.limit = SizeLimit;
  o.connectTimeout = 30;
  o.write = [&](const char* data, size_t len) {
    if (terminate_) return false;
    uint32_t done = 0;
    if (!plat::WriteFile(file, data, uint32_t(len), &done) || done != len) {
      // Remembered apart from the fetch result, so that a full disk is not reported as a network
      // error.
      writeFailed = true;
      return false;
    }
    bytesRead_ += int64_t(len);
    if (OnProgress) OnProgress();
    return true;
  };
  o.keepGoing = [&](int64_t) { return !terminate_; };
  const plat::TFetchResult r = plat::FetchFromAddress(url_, o);
  const int64_t announced = r.announced;
  if (announced > 0) bytesAvailable_ = announced;

  const bool flushed = plat::FlushFileBuffers(file);
  plat::CloseHandle(file);
  // Cancellation is tested first, because the callbacks then end the fetch themselves and its
  // result would give a misleading reason.
  if (terminate_) {
    error_ = "zru\x9A" "eno";
  } else if (r.tooLarge) {
    error_ = "soubor je v\xECt\x9A\xED ne\x9E povolen\xE1 velikost";
  } else if (writeFailed || !flushed) {
    error_ = "nelze zapsat " + TargetFile;
  } else if (!r.ok) {
    // The program's sentence, the transfer library's own words after it.
    error_ = "p\xF8" "enos se nezda\xF8il" + (r.error.empty() ? std::string() : " (" + r.error + ")");
  } else if (announced > 0 && announced != bytesRead_) {
    // With 5000 bytes announced and 4200 received the file is dropped here; without an announced
    // length this test is skipped.
    error_ = "p\xF8" "enos byl p\xF8" "eru\x9A" "en p\xF8" "ed koncem";
  } else if (!plat::MoveFile(temp, TargetFile, true)) {
    error_ = "nelze nahradit " + TargetFile;
  } else {
    succeeded_ = true;
    return;
  }
  plat::DeleteFile(temp);
}

bool IsObjectFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  ext = plat::LowerText(plat::kAsciiCase, ext);
  return ext == ".x3k" || ext == ".ovo";
}

std::string BtlObjectTarget(const std::string& symbolFolder, const std::string& symbol3D,
                            const std::string& droppedName) {
  // For example "SYM\Win\F1" in folder "C:/S" with "a.x3k" dropped gives "C:/S/Win/F1.x3k".
  if (symbol3D.size() <= 4 || symbolFolder.empty()) return {};
  std::string rest = symbol3D.substr(4);
  for (char& c : rest)
    if (c == '\\') c = '/';
  if (rest.empty() || rest[0] == '/' || rest.find(':') != std::string::npos) return {};
  // No part may lead out of the symbol folder.
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (rest.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  const size_t dot = droppedName.rfind('.');
  const size_t slash = droppedName.find_last_of("/\\");
  // A dot before the last separator belongs to a folder, as in "v1.2/door", and is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string folder = symbolFolder;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + rest + droppedName.substr(dot);
}

}  // namespace catalogue
