#pragma once
// The vector font store: stroke fonts (".chr" files of the font folder)
// loaded once, on first use by name, into the definitions store
// (defstore.h), and a table of at most 32 loaded fonts.
//
// Store layout of one font (pages of 4096 bytes, bytes 0..31 the page
// header): a header page with one 8-byte directory entry per character code
// c at offset 32 + 8c
//   OFFSET SIZE CONTENT
//    0     2    data page of the character's first stroke byte
//    2     2    offset of that byte in the page (32..4095)
//    4     2    number of stroke bytes (0: the character is not defined)
//    6     2    width (font units)
// then its data pages, the stroke bytes in file order from offset 32 to 4095
// of each page, going on at offset 32 of the next page.
//
// Font file, plain form: the signature (the text of message 1224), one
// separator byte, then character records until the end of the file:
//   SIZE CONTENT
//   1    character code 0..255
//   2    stroke byte count N (int16, little-endian)
//   2    width x 100 (int16, little-endian)
//   N    stroke bytes
// Character 0's first two stroke bytes are the font's upper and lower
// heights. A file that carries the program's scrambled signature (message
// 2970) is refused: its de-scrambling key is not part of this program.
// A record with a negative count, or one that the file ends inside of, ends
// the load there; the characters before it stay loaded.
//
// Failures are not reported: FontIndex then gives font 0, so the text is
// drawn in the first font loaded.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "kernel/database/entops.h"

constexpr int kFontTableSize = 32;
constexpr int kGlyphBufferBytes = 254;

// The reading state of one character (FontReadGlyph).
struct TGlyphRead {
  // buf[0] = bytes delivered + 1; the bytes are buf[1] .. buf[buf[0] - 1].
  uint8_t buf[kGlyphBufferBytes + 1];
  int16_t page, offset;  // where the next byte is read
  int16_t count;         // the character's stroke bytes
  int16_t width;
  int16_t read;          // bytes delivered so far
};

// Allocates the table (no fonts); false when out of memory.
bool FontTableAlloc();
// No fonts loaded; the definitions store is created when there is none
// (pages 1..12 reserved) and the next free page is 13.
bool FontTableReset();
// Closes the store file and frees the table.
void FontTableFree();

// Lower-cases the name and cuts it to 8 characters in place; gives its
// table index, loading the font first when needed (the table and the store
// are made on first use); 0 when it cannot be loaded. A name that failed is
// not tried again until the font folder changes (a file added or removed).
int16_t FontIndex(PStr name);
// Loads a font file by name into the next table entry; index is the entry's
// index (0 when none was made). True on success.
bool FontLoad(PCStr name, int16_t& index);
// Why the last FontLoad (or the store's creation) failed: the store could
// not be written (its file could not be made or grown: a full disk, a file
// size limit), not a font file that is missing or is no font. A caller
// that draws texts says so instead of going on without them.
bool FontStoreUnwritable();
// The store's scratch file: the program's temporary folder (path entry
// 11), else the system's.
std::string FontStoreFolder();

// Start: (re)starts character c of the font. Probe: only tells whether data
// remains. Otherwise delivers the next bytes into the record. Gives 0 when
// the character is complete (or has no data at all), 1 otherwise. A
// character the font lacks is read as the space character.
int16_t FontReadGlyph(uint8_t c, int16_t font, TGlyphRead& rec, bool start, bool probe);

// The width of every character (0 for characters not defined); false for an
// index without a font.
bool FontCharWidths(int16_t font, int16_t widths[256]);
// Full height (upper + lower) and the space character's width.
bool FontGetHeights(int16_t font, int16_t& height, int16_t& spaceWidth);
// The upper height alone.
int16_t FontUpperHeight(int16_t font);
int16_t FontCount();
void FontName(int16_t index, PStr name, int cap);
// The font a text is drawn in. A text keeps the index its font had in the
// run that made it, and its font's name: the index serves while the table
// holds that font there; otherwise the font of the name (loaded when
// needed) serves, so that a drawing opened in another run (the window
// started afresh, the command line's export) shows its texts in their own
// fonts. A name that cannot be loaded leaves the stored index.
int16_t FontIndexOfText(int16_t stored, PCStr name);

// The loaded fonts as the drawing database's text measures (entops.h);
// Windows-font texts are measured by whoever derives from it.
class TFontStorePort : public ITextFontPort {
 public:
  int16_t FontIndex(PStr name) override;
  bool FontCharWidths(int16_t font, int16_t widths[256]) override;
  bool FontGetHeights(int16_t font, int16_t& height, int16_t& upper) override;
};
// Installs a TFontStorePort of the store's own.
void FontStoreInstallPort();
