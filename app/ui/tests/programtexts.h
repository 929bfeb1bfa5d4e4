#pragma once
// Texts of the rendered tests drawn as the program draws them: the
// program's vector fonts, the kernel characters' table, the text and
// dimension expansion with its text measures; builders of texts in the
// vector font "roman" and of entities whose TrueType font their attributes
// hold; a look for a text's colour in a rendered picture. The TrueType
// output itself comes with the screen sink.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cstring>
#include <string>

#include "kernel/base/charconv.h"
#include "kernel/base/globals.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/text/stroketext.h"
#include "kernel/expansion/tests/font_fixture.h"
#include "platform/sys/paths.h"

// The fonts of the program's font folder, loaded into a definitions store
// at defsFile; dimensions in millimetres. Needs the kernel's globals and
// the font store's messages (FontStoreTextsWithTrueType).
inline void ProgramTextsStart(const std::string& defsFile) {
  FontStoreStart(plat::ProgramFolder() + "fonts/", defsFile);
  KeyConvInitFrom("");  // the built-in table
  TextExpandInstall();
  KernelGlobals->UnitFormat = 7;
}

inline void ProgramTextsStop() {
  TextFontSetPort(nullptr);
  KeyConvDone();
  FontTableFree();
}

// A text in the vector font "roman", in line type 1 and weight 1.
inline TEntRec RomanText(const std::string& s, float x, float y, float size, float angle, int16_t colour) {
  TEntRec e;
  EntInit(e, VXEntTxt);
  StrFromView(e.text.txt, 255, s);
  e.text.start = TVec3{x, y, 0};
  e.text.txtsiz = size;
  e.text.ang = angle;
  e.text.aspect = 1;
  ShortStr<8> font("roman");
  std::memcpy(e.text.font, font.b, 9);
  e.text.fontNum = FontIndex(font.b);
  e.color = colour;
  e.linetype = 1;
  e.width = 1;
  return e;
}

// Stores a text or a dimension on the layer in its own pen with DejaVu
// Sans as its TrueType font (in its attributes), and reads it back.
inline void StoreInTrueType(TEntRec& e, const TLglAddr& layer) {
  if (e.kind == VXEntTxt) e.text.WinFontNum = 1;
  if (e.kind == VXEntDim) e.dim.WinFont = 1;
  TLineAttr pen;
  EntGetProps(e, pen);
  ASSERT_TRUE(EntAdd(e, pen, layer));
  TLogFontA lf;
  LogFontClear(lf);
  lf.weight = 400;
  lf.charSet = 1;
  std::strcpy(lf.faceName, "DejaVu Sans");
  ASSERT_TRUE(TextFontAttrSet(e, true, "Popis", lf, "TDejaVu Sans"));
  const TLglAddr at = e.own;
  ASSERT_TRUE(EntGet(e, at));
}

// True when a pixel of the colour shows within the rectangle of the picture.
inline bool ColourShows(const QImage& img, const QRect& r, QRgb colour) {
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x)
      if (img.pixel(x, y) == colour) return true;
  return false;
}
