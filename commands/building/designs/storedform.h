#pragma once
// The stored form of a placed design (a roof, a stair): bytes kept in string
// attributes of the design's first entity, 80 bytes a piece, each piece
// named by its kind's prefix and number ("@DACH0003", "@TREP0000"). Every
// copy of the drawing carries them, as it carries any attribute.

#include <cstdint>
#include <string_view>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kStoredFormPiece = 80;

// Adds one piece under its name (a form is cut into kStoredFormPiece bytes;
// a piece may hold up to a string attribute's 255).
bool StoredFormPutPiece(TEntRec& holder, PCStr name, const uint8_t* bytes, int len);
// Every attribute of the holder whose name starts with the prefix, off its list.
void StoredFormDrop(TEntRec& holder, std::string_view prefix);
