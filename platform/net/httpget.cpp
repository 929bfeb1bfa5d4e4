// Fetching a file over http or https with libcurl.
#include "platform/net/httpget.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/text/codepage.h"

namespace plat {

namespace {

// Downloads through libcurl in two ways: HttpGetToFile fills a file it opens itself and removes
// again on failure, while FetchFromAddress passes each block to the caller and stores nothing. In
// both, curl_easy_perform runs the whole transfer and calls back with a pointer to a small state
// struct on the stack. The callbacks count bytes there and set tooLarge before they stop, because
// libcurl itself reports such a stop only as a general error.
struct TSink {
  std::FILE* f;
  int64_t limit, got;
  bool tooLarge;
};

// The limit itself is still allowed: with limit 100 and 90 bytes received, a block of 10 is
// written, while one of 11 is refused whole. A short fwrite, as on a full disk, returns fewer
// bytes than given and so stops the transfer too.
size_t Write(char* data, size_t size, size_t n, void* user) {
  auto* s = static_cast<TSink*>(user);
  const size_t bytes = size * n;
  if (s->got + int64_t(bytes) > s->limit) {
    s->tooLarge = true;
    return 0;  // stops the transfer
  }
  s->got += int64_t(bytes);
  return std::fwrite(data, 1, bytes, s->f);
}

struct TStream {
  const TFetchOptions* o;
  int64_t got = 0;
  bool tooLarge = false;
};

size_t StreamWrite(char* data, size_t size, size_t n, void* user) {
  auto* s = static_cast<TStream*>(user);
  const size_t bytes = size * n;
  if (s->got + int64_t(bytes) > s->o->limit) {
    s->tooLarge = true;
    return 0;
  }
  // A refusal by the caller stops the transfer without setting tooLarge, so it is reported as a
  // plain failure. Without a write function the bytes are counted and dropped.
  if (s->o->write && !s->o->write(data, bytes)) return 0;
  s->got += int64_t(bytes);
  return bytes;
}

// Any nonzero result aborts the transfer. total is 0 while the size is unknown, so only an
// announced size can trip the limit here.
int StreamProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<TStream*>(user);
  if (total > s->o->limit) s->tooLarge = true;
  if (s->tooLarge) return 1;
  return (s->o->keepGoing && !s->o->keepGoing(int64_t(total))) ? 1 : 0;
}

}  // namespace

// The caller must set limit: its default of 0 makes the first byte too large.
TFetchResult FetchFromAddress(const std::string& url, const TFetchOptions& o) {
  TFetchResult r;
  // Set up once per process; the outcome is kept, so a failed start is not tried again.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* c = ready ? curl_easy_init() : nullptr;
  if (!c) {
    r.error = "no connection";
    return r;
  }
  TStream stream{&o};
  char msg[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  if (!o.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, o.userAgent.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, o.protocols.c_str());
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, o.protocols.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // Turns HTTP answers of 400 and above into errors, so an error page is not delivered as the
  // file.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, o.connectTimeout);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.limit));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, StreamWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &stream);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, StreamProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stream);
  // Without this libcurl does not call StreamProgress, and keepGoing would not be asked.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, msg);
  const CURLcode rc = curl_easy_perform(c);
  curl_off_t announced = -1;
  // Must be read before the cleanup, which frees the handle.
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0)
    r.announced = announced;
  curl_easy_cleanup(c);
  r.tooLarge = stream.tooLarge || rc == CURLE_FILESIZE_EXCEEDED;
  r.ok = rc == CURLE_OK && !r.tooLarge;
  if (!r.ok) r.error = msg[0] ? msg : curl_easy_strerror(rc);
  return r;
}

bool IsHttpAddress(const std::string& url) {
  std::string head;
  for (size_t i = 0; i < url.size() && i < 8; ++i) head += char(CharLower(kAsciiCase, static_cast<unsigned char>(url[i])));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Opening the file empties an existing one, so after a failed transfer neither the old nor the new
// content is left.
HttpGetResult HttpGetToFile(const std::string& url, const std::string& file, int64_t limit, std::string* error) {
  if (!IsHttpAddress(url)) return HttpGetResult::BadScheme;
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) return HttpGetResult::Failed;
  CURL* c = curl_easy_init();
  if (!c) return HttpGetResult::Failed;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    curl_easy_cleanup(c);
    return HttpGetResult::Failed;
  }
  TSink sink{f, limit, 0, false};
  char msg[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limit));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Together with the line above: less than one byte per second for 60 seconds ends a stalled
  // transfer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, msg);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(c);
  curl_easy_cleanup(c);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed download.
  const bool closed = std::fclose(f) == 0;
  HttpGetResult r = HttpGetResult::Ok;
  // Tested first, because a stop by Write also leaves an error in rc.
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    r = HttpGetResult::TooLarge;
  else if (rc != CURLE_OK || !closed)
    r = HttpGetResult::Failed;
  if (r != HttpGetResult::Ok) {
    if (error) *error = msg[0] ? msg : curl_easy_strerror(rc);
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return r;
}

}  // namespace plat
