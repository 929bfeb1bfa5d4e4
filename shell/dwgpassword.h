#pragma once
// The drawing password. The drawing keeps only a salted hash of it (PBKDF2
// with SHA-256, a random 16-byte salt), in a system block of its own, never
// the password itself; a drawing without that block has no password.

#include <string_view>

bool DwgHasPassword();
// True when the drawing has no password or the text is its password
// (exact, case-sensitive).
bool DwgPasswordMatches(std::string_view typed);
// Sets (an empty text removes) the password; false when it cannot be stored.
bool DwgPasswordSet(std::string_view password);
// Changes the password only when `old` is the present one.
bool DwgPasswordChange(std::string_view old, std::string_view password);
