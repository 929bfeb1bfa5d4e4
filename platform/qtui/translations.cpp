// Qt's Czech translations for every entry point of the suite.
#include "platform/qtui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace {
QTranslator* gTranslator = nullptr;

// The texts of the file dialogs' type column come from a context that
// qtbase's Czech translation leaves out ("Folder" stood in every Czech file
// dialog): they are answered here.
class TFileTypeTranslator : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* source;
      const char* czech;
    } texts[] = {{"Folder", "Složka"},      {"File Folder", "Složka"}, {"Drive", "Disk"},
                 {"File", "Soubor"},        {"%1 File", "Soubor %1"},  {"Alias", "Zástupce"},
                 {"Shortcut", "Zástupce"}};
    for (const auto& t : texts)
      if (std::strcmp(source, t.source) == 0) return QString::fromUtf8(t.czech);
    return {};
  }
};
TFileTypeTranslator* gFileTypes = nullptr;
}  // namespace

bool QtTranslationsInstall() {
  if (!gFileTypes) {
    gFileTypes = new TFileTypeTranslator;
    QCoreApplication::installTranslator(gFileTypes);
  }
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
  if (gFileTypes) {
    QCoreApplication::removeTranslator(gFileTypes);
    delete gFileTypes;
    gFileTypes = nullptr;
  }
  if (!gTranslator) return;
  QCoreApplication::removeTranslator(gTranslator);
  delete gTranslator;
  gTranslator = nullptr;
}
