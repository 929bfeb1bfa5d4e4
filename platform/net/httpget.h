#pragma once
// Fetching a file from an address. Only http and https are followed, also
// through redirections; the body is written to the file as it arrives and
// the transfer stops once it passes the size limit. A file that did not
// arrive whole is removed. What arrives is data: nothing of it is run.

#include <cstdint>
#include <string>

namespace plat {

enum class HttpGetResult : int8_t { Ok, BadScheme, Failed, TooLarge };

// True for an address that begins with "http://" or "https://" (any case).
bool IsHttpAddress(const std::string& url);
HttpGetResult HttpGetToFile(const std::string& url, const std::string& file, int64_t limit,
                            std::string* error = nullptr);

}  // namespace plat
