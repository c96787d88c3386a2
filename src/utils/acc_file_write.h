#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` in full or not at all: through a temporary file
// that replaces the target once it is flushed to disk (QSaveFile), so a
// failed write never leaves half a file where an old one stood. Throws
// AccFileException with the path and the system's reason when it fails.
//
//   if (const std::optional<QString> path = co_await AccFileDialogs::saveFile(this, request))
//       accWriteFile(*path, bytes);
void accWriteFile(const QString &path, const QByteArray &bytes);
