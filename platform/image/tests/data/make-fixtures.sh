#!/bin/sh
# Makes the picture fixtures cmyk.jpg, tiled.tif, cmyk16.tif,
# cmyk16-tiled.tif, rle8.bmp, rle4.bmp and wide.png (ImageMagick 6 and
# Python 3), and ImageMagick's pixels of each as <name>.ppm. Run in this
# folder. The source picture is a small colour gradient with a red square,
# so that every channel varies. The same files are seeds of the picture
# fuzz target (fuzz/pictures/seeds).
set -e
src() { convert -size 24x16 gradient:'#1040c0-#f0d020' -fill '#c01010' -draw 'rectangle 6,4 13,11' -alpha off "$@"; }
src -colorspace CMYK -quality 95 cmyk.jpg
src -depth 8 -define tiff:tile-geometry=16x16 -compress lzw tiled.tif
src -colorspace CMYK -depth 16 -compress zip cmyk16.tif
src -colorspace CMYK -depth 16 -define tiff:tile-geometry=16x16 cmyk16-tiled.tif
src -colors 200 -type Palette -compress RLE bmp3:rle8.bmp
# ImageMagick writes no 4-bit run-length BMP and refuses pictures wider than
# its policy's 16,384 pixels: both are written by rle4-wide.py.
python3 rle4-wide.py
# ImageMagick's own reading of each, as 8-bit sRGB pixels: the tests compare
# our readers with these.
for f in cmyk.jpg tiled.tif cmyk16.tif cmyk16-tiled.tif rle8.bmp rle4.bmp; do
  convert "$f" -colorspace sRGB -depth 8 "ppm:$f.ppm"
done
