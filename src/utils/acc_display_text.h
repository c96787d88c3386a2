#pragma once

#include "l10n/acc_locale.h"

#include <QString>

// Display texts shared by the pages and the printed documents. The forms
// without a language use the current interface language.

// "HH:mm" or "H:mm" (seconds and anything after them ignored) as a 12-hour
// time: "1:30 PM", or with "ص"/"م" in the right-to-left languages. Empty text
// and "—" give "—"; a text that is not such a time comes back trimmed.
QString accFormatTime12h(const QString &time, AccLocale locale);
QString accFormatTime12h(const QString &time);

// Both times by accFormatTime12h, joined by " — ".
QString accFormatTimeRange12h(const QString &from, const QString &to, AccLocale locale);
QString accFormatTimeRange12h(const QString &from, const QString &to);

// The name of the person who acted: "—" when blank, the label
// "common.systemActor" for "system" (any letter case), else the trimmed name.
QString accDisplayActorName(const QString &name, AccLocale locale);
QString accDisplayActorName(const QString &name);

// A voucher's notes without the list of internal order numbers the service
// appends ("— #oids:12,13"); "—" when nothing else is left.
QString accFormatVoucherNotesForDisplay(const QString &notes);
