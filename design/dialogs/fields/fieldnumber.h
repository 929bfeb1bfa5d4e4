#pragma once
// Numbers in the fields of the windows and dialogs: one rule for all.
//
// A field shows a number in the user's locale's form (a Czech station shows
// "0,35"), and takes back what it shows: the locale's decimal separator, and
// the point too (typed by habit, pasted, or in the form the command line's
// prompts use). A comma and a point are both read as the decimal separator,
// never as a thousands separator, whatever the locale: no field shows a
// thousands separator, so none is taken. Neither the showing nor the reading
// depends on the C library's locale (LC_NUMERIC), which the window program
// sets to C and the companions leave as the user's.
//
// What is stored or exchanged is another matter: that goes through the
// locale-free pair in platform/text/numtext.h.

#include <QString>

// The locale's form of a text written with a point ("0.35" -> "0,35").
QString ShownDecimals(QString pointText);

// The point's form of a text a field shows ("0,35" -> "0.35"): a comma and
// the locale's decimal separator become a point, nothing else changes. For
// a number kept as the text typed (a hatch's scale in an assignment).
QString PointDecimals(QString shownText);

// `v` as QString::number(v, format, precision) writes it, in the locale's
// form.
QString ShownNumber(double v, char format = 'g', int precision = 6);

// The number a field's text holds, in the locale's form or with a point,
// blanks around it allowed. False for an empty text, a text that is no
// number (or has more after it) and a number that is not finite; `v` is
// then left as it was.
bool ReadShownNumber(const QString& text, double& v);
