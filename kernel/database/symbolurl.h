#pragma once
// The address a symbol definition was imported from, kept in its string
// attributes "SYMBOL_URL0", "SYMBOL_URL1", ... of 80 characters each. Piece
// names must fit 12 characters: pieces from 100 on are "SYMBOL_U" and the
// piece number in base 36, four digits, so that every piece of an address
// of any length has a name of its own.

#include <string>

#include "kernel/database/records.h"

std::string SymbolUrlPieceName(int n);
// Replaces the definition's address pieces by those of the text (none for
// an empty text) and writes the definition back; false when storage runs
// out.
bool SymbolUrlStore(TSymRec& sym, const std::string& text);
// Joins the pieces from 0 up to the first missing one; false when there is
// none.
bool SymbolUrlRead(const TSymRec& sym, std::string& text);
