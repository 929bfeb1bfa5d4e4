#pragma once
// The definitions store: a scratch page file of the kernel that holds the
// stored user line types (pages 3..12) and the loaded vector fonts (pages
// from 13 on, placed by the font loader). Pages 1..12 are reserved when the
// store is created; the next free page then is 13.
//
// Blocks are addressed by a running number n over the whole store: block n
// is the 32 bytes at offset 32 + 32 x (n mod 127) of page n div 127 (the
// page header is never a block). The store is reached through the kernel
// state (DefStore, DefStoreNextPage); it lives for the whole run and its
// file is deleted when it is closed.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/pagestore.h"

constexpr int16_t kDefStoreReservedPages = 12;  // pages 1..12
constexpr int16_t kDefStoreMaxPages = 512;      // the store's page limit
constexpr int kDefBlocksPerPage = 127;

// Creates (or empties) the store file at path with pages 0..12 and makes it
// the kernel's store; an earlier store is closed first. The page cache is
// created when missing. False (no store) when the file cannot be made.
bool DefStoreCreate(PCStr path);

// Closes the store and deletes its file; nothing without a store.
void DefStoreClose();

// The 32 bytes of block n of the store through the page cache; `write`
// marks its page changed. False (ptr nil) without a store, for a negative
// n, or for a block whose page is outside the file.
bool DefBlockPtr(int32_t n, uint8_t*& ptr, bool write);

// The font store's name for a block pointer taken for writing.
inline bool FontBlockPtr(int32_t n, uint8_t*& ptr) { return DefBlockPtr(n, ptr, true); }
