/*
 * Saves bytes through a QSaveFile; the target is replaced only by commit(), which is reached only
 * after a full write.
 */
#include "utils/acc_file_write.h"

#include "core/acc_transport_exception.h"

#include <QDir>
#include <QSaveFile>

void accWriteFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AccFileException(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}
