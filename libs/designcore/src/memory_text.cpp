// Memory and text entries. The heap is the C library's: every design
// library frees what another allocated, so all of them go through here.
#include <cstdlib>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {
// No block is larger than this (a size beyond it is a caller's miscount, and
// fails like a lack of memory).
constexpr size_t kMaxBlock = size_t(1) << 38;
}  // namespace

extern "C" {

// A size of 0 asks for one byte, so a null result means failure and not an empty block.
void* heap_malloc(size_t size) { return size > kMaxBlock ? nullptr : std::malloc(size ? size : 1); }

void* heap_calloc(size_t count, size_t size) {
  // Dividing the limit avoids computing count * size, which could wrap round to a small number and
  // pass the check.
  if (count && size > kMaxBlock / count) return nullptr;
  return std::calloc(count ? count : 1, size ? size : 1);
}

void* heap_realloc(void* block, size_t size) {
  // realloc leaves the old block alone when it fails, so the caller keeps it.
  if (size > kMaxBlock) return nullptr;
  // A size of 0 becomes 1 because realloc with 0 may free the block, and the caller would be left
  // with a dead pointer.
  return std::realloc(block, size ? size : 1);
}

void heap_free(void* block) { std::free(block); }

// Takes the address of the pointer variable, not the block. Clearing the variable makes a second
// call on it harmless.
void heap_smart_free(void* variable) {
  if (!variable) return;
  void** p = static_cast<void**>(variable);
  std::free(*p);
  *p = nullptr;
}

// The copy belongs to the caller, who releases it with heap_free.
char* str_alloc(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (p) std::memcpy(p, text, n + 1);
  return p;
}

char* str_cpy(char* target, const char* source) {
  if (!target) return target;
  if (!source) {
    *target = 0;
    return target;
  }
  // memmove, because source may lie inside target.
  std::memmove(target, source, std::strlen(source) + 1);
  return target;
}

// Copies at most n bytes and then the terminator, so target needs room for n + 1: "abcdef" with n
// = 3 writes "abc" and a zero. Unlike strncpy it ends the text every time and does not pad.
char* str_ncpy(char* target, const char* source, int32_t n) {
  if (!target) return target;
  size_t len = source ? std::strlen(source) : 0;
  if (n < 0) n = 0;
  if (len > size_t(n)) len = size_t(n);
  if (len) std::memmove(target, source, len);
  target[len] = 0;
  return target;
}

char* str_cat(char* target, const char* source) {
  // Both lengths are taken before a byte moves, so a text can be appended to itself: "ab" becomes
  // "abab", given the room.
  if (target && source) std::memmove(target + std::strlen(target), source, std::strlen(source) + 1);
  return target;
}

int32_t str_len(const char* text) { return text ? int32_t(std::strlen(text)) : 0; }

int32_t str_eq(const char* a, const char* b) {
  // Null equals only null here, while str_cmp takes null as the empty text; the two disagree on
  // null against "".
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

int32_t str_cmp(const char* a, const char* b) {
  return std::strcmp(a ? a : "", b ? b : "");
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char* str_ltrim(char* text) {
  if (!text) return text;
  size_t i = 0;
  while (IsBlank(text[i])) ++i;
  // The text is shifted down in place, so the returned pointer stays the one that was passed in
  // and can still be freed.
  if (i) std::memmove(text, text + i, std::strlen(text + i) + 1);
  return text;
}

char* str_trim(char* text) {
  if (!text) return text;
  size_t n = std::strlen(text);
  while (n && IsBlank(text[n - 1])) text[--n] = 0;
  return str_ltrim(text);
}

char* str_cap(char* text) {
  if (!text) return text;
  // The cast through unsigned char keeps CP1250 letters above 0x7F from turning into negative
  // codes.
  for (char* p = text; *p; ++p) *p = char(plat::CharUpper(1250, static_cast<unsigned char>(*p)));
  return text;
}

int32_t str_ichr(const char* text, int32_t ch) {
  // Zero is refused because strchr would find the terminator and report the length as a position.
  if (!text || !ch) return -1;
  const char* p = std::strchr(text, char(ch));
  return p ? int32_t(p - text) : -1;
}

int32_t str_ipos(const char* text, const char* part) {
  if (!text || !part) return -1;
  const char* p = std::strstr(text, part);
  return p ? int32_t(p - text) : -1;
}

// The first call passes the text, later ones null to go on. Separators are overwritten with zeros,
// so the text must be writable and outlive the calls. Runs of separators give no empty pieces:
// "a,,b" yields "a", "b", then null. The position is kept per thread, so two texts can't be cut in
// turns on one thread.
char* str_tok(char* text, const char* separators) {
  thread_local char* next = nullptr;
  if (text) next = text;
  if (!next || !separators) return nullptr;
  char* p = next + std::strspn(next, separators);
  if (!*p) {
    next = nullptr;
    return nullptr;
  }
  char* end = p + std::strcspn(p, separators);
  if (*end) {
    *end = 0;
    next = end + 1;
  } else {
    next = nullptr;
  }
  return p;
}

}  // extern "C"
