#pragma once
// A file dialog answered as a user answers it: in the folder given, the name
// is typed into the dialog's name field and the dialog is accepted, so the
// name takes the path a typed one takes (default suffix, the dialog's own
// checks). And the names a folder holds, byte for byte, as `ls` lists them.
// Tests only.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace typed_file_name {

// Answers the next file dialog that shows (within twenty seconds): folder
// and name are UTF-8. Call it before the action that opens the dialog.
inline void AnswerNextFileDialog(const std::string& folder, const std::string& name) {
  auto* timer = new QTimer;
  auto clock = std::make_shared<QElapsedTimer>();
  auto seen = std::make_shared<QPointer<QFileDialog>>();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, clock, seen, folder, name] {
    const auto stop = [timer] {
      timer->stop();
      timer->deleteLater();
    };
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QFileDialog*>(w);
      if (!d || !d->isVisible()) continue;
      // Answered on a later tick than the one that first saw it: by then
      // the dialog runs its own loop, which the answer ends.
      if (*seen != d) {
        *seen = d;
        return;
      }
      stop();
      d->setDirectory(QString::fromStdString(folder));
      if (auto* edit = d->findChild<QLineEdit*>("fileNameEdit")) edit->setText(QString::fromStdString(name));
      else d->selectFile(QString::fromStdString(name));
      QMetaObject::invokeMethod(d, "accept");
      return;
    }
    if (clock->elapsed() > 20000) stop();  // no dialog came
  });
  timer->start();
}

// The names in the folder, sorted, as the file system holds their bytes.
inline std::vector<std::string> NamesOnDisk(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace typed_file_name
