// Qt's Czech translations for every entry point of the suite.
#include "platform/qtui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
QTranslator* gTranslator = nullptr;
}  // namespace

bool QtTranslationsInstall() {
  if (gTranslator) return true;
  auto* t = new QTranslator;
  if (!t->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    delete t;
    return false;
  }
  gTranslator = t;
  return true;
}

void QtTranslationsRemove() {
  if (!gTranslator) return;
  QCoreApplication::removeTranslator(gTranslator);
  delete gTranslator;
  gTranslator = nullptr;
}
