#pragma once
// The newel-post catalogue the library reads once (see newelposts.cpp).
#include <vector>

struct PfostenEintrag;
// Loads it when not tried yet.
const std::vector<PfostenEintrag>& NewelPostCatalogue();
// Forgets it, so that the next call reads the folder again (tests, unload).
void ForgetNewelPostCatalogue();
