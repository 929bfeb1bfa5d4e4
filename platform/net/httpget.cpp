// Fetching a file over http or https with libcurl.
#include "platform/net/httpget.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace plat {

namespace {

struct TSink {
  std::FILE* f;
  int64_t limit, got;
  bool tooLarge;
};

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

}  // namespace

bool IsHttpAddress(const std::string& url) {
  std::string head;
  for (size_t i = 0; i < url.size() && i < 8; ++i) head += char(std::tolower(static_cast<unsigned char>(url[i])));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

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
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, msg);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  const CURLcode rc = curl_easy_perform(c);
  curl_easy_cleanup(c);
  const bool closed = std::fclose(f) == 0;
  HttpGetResult r = HttpGetResult::Ok;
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
