/*
 * Opens the current user's store in the platform's native format and turns the status that
 * QSettings merely records into an exception.
 */
#include "core/acc_settings.h"

#include "core/acc_transport_exception.h"

std::unique_ptr<QSettings> AccSettings::open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Korvane"),
                                       QStringLiteral("Korvane Accounting"));
}

void AccSettings::check(const QSettings &settings)
{
    switch (settings.status()) {
    case QSettings::NoError:
        return;
    // QSettings delays its writes, so a failed one may show here only after sync().
    case QSettings::AccessError:
        throw AccFileException(QStringLiteral("The preferences file %1 cannot be read or written.")
                                   .arg(settings.fileName()));
    case QSettings::FormatError:
        throw AccFileException(QStringLiteral("The preferences file %1 is damaged.").arg(settings.fileName()));
    }
}
