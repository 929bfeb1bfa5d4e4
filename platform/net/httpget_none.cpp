// Without libcurl no address is fetched.
#include "platform/net/httpget.h"

#include <cctype>

#include "platform/text/codepage.h"

namespace plat {

// Answers download requests without any network access: a wrong scheme is told apart from a
// missing library, and the latter is reported with the error text "libcurl".
bool IsHttpAddress(const std::string& url) {
  std::string head;
  for (size_t i = 0; i < url.size() && i < 8; ++i) head += char(CharLower(kAsciiCase, static_cast<unsigned char>(url[i])));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

HttpGetResult HttpGetToFile(const std::string& url, const std::string&, int64_t, std::string* error) {
  // The scheme is checked first, so a bad address leaves *error untouched.
  if (!IsHttpAddress(url)) return HttpGetResult::BadScheme;
  if (error) *error = "libcurl";
  return HttpGetResult::Failed;
}

TFetchResult FetchFromAddress(const std::string&, const TFetchOptions&) {
  TFetchResult r;
  r.error = "libcurl";
  return r;
}

}  // namespace plat
