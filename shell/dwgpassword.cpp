// The drawing password as a salted hash in a system block of its own.
#include "shell/dwgpassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstring>

#include "kernel/database/attributes.h"
#include "kernel/database/dwgkept.h"

namespace {

constexpr int16_t kPasswordBlock = kKeptPasswordBlock;
constexpr uint8_t kPasswordVersion = 1;
// The rounds are not stored in the block, so changing any of these three values needs a new
// kPasswordVersion, or passwords already set stop matching.
constexpr int kSaltSize = 16, kHashSize = 32, kRounds = 20000;
constexpr size_t kPasswordMax = 10;  // what the input takes

#pragma pack(push, 1)
// Written to the drawing byte for byte, hence the packing: 1 + 16 + 32 = 49 bytes.
struct TPasswordBlock {
  uint8_t set;  // 1: the drawing has a password
  uint8_t salt[kSaltSize];
  uint8_t hash[kHashSize];
};
#pragma pack(pop)
static_assert(sizeof(TPasswordBlock) <= kIdBlockMax);

bool Read(TPasswordBlock& b) {
  uint8_t version = 0;
  std::memset(&b, 0, sizeof b);
  return IdBlockGet(kPasswordBlock, &b, sizeof b, version) && version == kPasswordVersion && b.set == 1;
}

bool Hash(std::string_view text, const uint8_t* salt, uint8_t* out) {
  return PKCS5_PBKDF2_HMAC(text.data(), int(text.size()), salt, kSaltSize, kRounds, EVP_sha256(), kHashSize, out) == 1;
}

}  // namespace

bool DwgHasPassword() {
  TPasswordBlock b;
  return Read(b);
}

bool DwgPasswordMatches(std::string_view typed) {
  TPasswordBlock b;
  if (!Read(b)) return true;
  uint8_t h[kHashSize];
  // Cut to ten bytes just as DwgPasswordSet cuts it, so a typed text of twelve bytes is compared
  // by its first ten. A failed hash counts as no match.
  return Hash(typed.substr(0, kPasswordMax), b.salt, h) && CRYPTO_memcmp(h, b.hash, kHashSize) == 0;
}

bool DwgPasswordSet(std::string_view password) {
  TPasswordBlock b{};
  if (!password.empty()) {
    b.set = 1;
    // Each set draws a fresh salt; a failure returns before the put, leaving the stored block as
    // it was.
    if (RAND_bytes(b.salt, kSaltSize) != 1 || !Hash(password.substr(0, kPasswordMax), b.salt, b.hash)) return false;
  }
  // For an empty password this stores a zeroed block, which Read reports as no password because
  // set is 0.
  return IdBlockPut(kPasswordBlock, &b, sizeof b, kPasswordVersion);
}

bool DwgPasswordChange(std::string_view old, std::string_view password) {
  return DwgPasswordMatches(old) && DwgPasswordSet(password);
}
