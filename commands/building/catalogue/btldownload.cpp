// Background download of 3D object files (see btldownload.h).
#include "commands/building/catalogue/btldownload.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace catalogue {

namespace {

constexpr const char* kAgent = "VELMAR";
constexpr const char* kProtocols = "http,https,ftp";

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  TybInetDownloadThread* self;
  plat::FileHandle file;
  std::atomic<bool>* terminate;
  std::atomic<int64_t>* bytesRead;
  int64_t limit;
  bool tooLarge = false;
  bool writeFailed = false;
};

size_t WriteBlock(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t len = size * n;
  if (*t->terminate) return 0;
  if (*t->bytesRead + int64_t(len) > t->limit) {
    t->tooLarge = true;
    return 0;
  }
  uint32_t done = 0;
  if (!plat::WriteFile(t->file, data, uint32_t(len), &done) || done != len) {
    t->writeFailed = true;
    return 0;
  }
  *t->bytesRead += int64_t(len);
  if (t->self->OnProgress) t->self->OnProgress();
  return len;
}

int Progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (total > t->limit) t->tooLarge = true;
  return (*t->terminate || t->tooLarge) ? 1 : 0;
}

}  // namespace

TybInetDownloadThread::TybInetDownloadThread() = default;

TybInetDownloadThread::~TybInetDownloadThread() { Cancel(); }

void TybInetDownloadThread::SetUrl(const std::string& url) {
  url_ = (StartsWith(url, "http:") || StartsWith(url, "https:") || StartsWith(url, "ftp:")) ? url : std::string();
}

void TybInetDownloadThread::Resume() {
  if (worker_.joinable()) return;
  running_ = true;
  worker_ = std::thread([this] {
    Execute();
    running_ = false;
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
    error_ = "address not accepted";
    return;
  }
  if (TargetFile.empty()) {
    error_ = "no target";
    return;
  }
  CurlGlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    error_ = "no connection";
    return;
  }
  std::string temp;
  const plat::FileHandle file = plat::CreateReplacementFile(TargetFile, &temp);
  if (file == plat::kInvalidHandle) {
    curl_easy_cleanup(curl);
    error_ = "cannot create " + TargetFile;
    return;
  }
  Transfer t{this, file, &terminate_, &bytesRead_, SizeLimit};
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(SizeLimit));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  const CURLcode rc = curl_easy_perform(curl);
  curl_off_t announced = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
    bytesAvailable_ = announced;
  curl_easy_cleanup(curl);

  const bool flushed = plat::FlushFileBuffers(file);
  plat::CloseHandle(file);
  if (terminate_) {
    error_ = "cancelled";
  } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    error_ = "larger than the limit";
  } else if (t.writeFailed || !flushed) {
    error_ = "cannot write " + TargetFile;
  } else if (rc != CURLE_OK) {
    error_ = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  } else if (announced > 0 && announced != bytesRead_) {
    error_ = "transfer cut short";
  } else if (!plat::MoveFile(temp, TargetFile, true)) {
    error_ = "cannot replace " + TargetFile;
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
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".x3k" || ext == ".ovo";
}

std::string BtlObjectTarget(const std::string& symbolFolder, const std::string& symbol3D,
                            const std::string& droppedName) {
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
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string folder = symbolFolder;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + rest + droppedName.substr(dot);
}

}  // namespace catalogue
