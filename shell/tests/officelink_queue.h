#pragma once
// For the commands' tests: the office link counts as active (with a binding
// that is never loaded, so no notice leaves), and what the commands queue
// can be read; the link is off again at the end of the scope.
#include "shell/officelink.h"

struct TOfficeLinkQueueScope {
  TZazoziVozeraAnbindung binding;
  TOfficeLinkQueueScope() {
    OfficeLink() = TOfficeLink{};
    OfficeLink().state = 1;
    OfficeLink().binding = &binding;
  }
  ~TOfficeLinkQueueScope() { OfficeLink() = TOfficeLink{}; }
  const std::vector<std::string>& Imports() const { return OfficeLink().imports; }
  const std::vector<TOfficeXref>& Xrefs() const { return OfficeLink().xrefs; }
};
