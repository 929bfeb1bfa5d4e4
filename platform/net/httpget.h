#pragma once
// Fetching a file from an address. Only http and https are followed, also
// through redirections; the body is written to the file as it arrives and
// the transfer stops once it passes the size limit. A file that did not
// arrive whole is removed. What arrives is data: nothing of it is run.

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

enum class HttpGetResult : int8_t { Ok, BadScheme, Failed, TooLarge };

// True for an address that begins with "http://" or "https://" (any case).
bool IsHttpAddress(const std::string& url);
HttpGetResult HttpGetToFile(const std::string& url, const std::string& file, int64_t limit,
                            std::string* error = nullptr);

// A transfer whose bytes go to the caller, for callers that keep their own
// file (written aside and moved over the target) and show progress.
// protocols: the schemes followed, also through redirections (libcurl's
// list form: "http,https" or "http,https,ftp"); limit: the transfer stops
// past it and is reported too large. write takes each block as it arrives
// (false stops the transfer); keepGoing is asked as the transfer proceeds
// with the announced size (0 while unknown) and stops it with false.
struct TFetchOptions {
  std::string protocols = "http,https";
  std::string userAgent;
  int64_t limit = 0;
  long connectTimeout = 20;  // seconds
  std::function<bool(const char* data, size_t size)> write;
  std::function<bool(int64_t announced)> keepGoing;
};
struct TFetchResult {
  bool ok = false;         // the whole body arrived and every write took it
  bool tooLarge = false;   // announced or delivered beyond the limit
  int64_t announced = -1;  // the size the server announced, -1 when it did not
  std::string error;       // why not ok (the transfer library's text)
};
TFetchResult FetchFromAddress(const std::string& url, const TFetchOptions& options);

}  // namespace plat
