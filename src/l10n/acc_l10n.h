#pragma once

#include "l10n/acc_locale.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

// Values for the {name} placeholders of a label, in the order they are filled.
// A string is inserted as it is; any other value in its default string form
// (QVariant::toString(): 3 gives "3", 2.5 gives "2.5", true gives "true"); an
// absent value (a null QVariant) gives "null". Format numbers and dates into
// strings first where a particular form is wanted.
using AccLabelParams = QList<std::pair<QString, QVariant>>;

// The translator of one language.
class AccL10n
{
public:
    explicit AccL10n(AccLocale locale = AccLocale::ar) : m_locale(locale) {}

    AccLocale locale() const { return m_locale; }

    // The label text of `key` in this language (else Arabic, else the key
    // itself) with its placeholders filled: for each entry of `params` in
    // order, every "{name}" is replaced by the value. Plain text replacement,
    // one entry after the other: a placeholder no entry names stays as it is.
    QString t(const QString &key, const AccLabelParams &params = {}) const;
    // The label of a count (see accTn).
    QString tn(const QString &key, qint64 count, const AccLabelParams &params = {}) const;

private:
    AccLocale m_locale;
};

// The label text of `key` in the current language, with placeholders filled:
//
//   accT(QStringLiteral("common.cancel"))
//   accT(QStringLiteral("common.recordCount"), {{QStringLiteral("n"), rows}})
QString accT(const QString &key, const AccLabelParams &params = {});
// accT of a key held as a plain ASCII string, as the tables of a screen keep
// them: accLabel("reports.colAmount").
QString accLabel(const char *key);

// The plural form a language gives the noun after the whole number `count`:
// "zero", "one", "two", "few", "many" or "other". English says "1 record",
// "2 records"; Arabic says "سجلان" for two (the dual, whose text holds no
// number), "3 سجلات" (3 to 10, and the same after each hundred) and
// "11 سجلاً" (11 to 99); Kurdish, Persian and Turkish keep the singular after
// a number.
QString accPluralForm(AccLocale locale, qint64 count);

// The label of a count in the current language: the text of the plural form
// of `key` for `count` (the key "<key>.one", "<key>.few" … where the
// language has one; `key` itself otherwise), with the placeholders of
// `params` filled; without params, "{n}" is the count.
//
//   accTn(QStringLiteral("common.recordCount"), rows)          // "1 record", "5 records"
//   accTn(QStringLiteral("posSales.selectedShifts"), n, {{QStringLiteral("count"), n}})
//
// A language writes only the forms its grammar needs: "common.recordCount.one"
// holds English, "common.recordCount.two" and ".few" Arabic. A form may leave
// out the count's placeholder where the words name the number themselves.
QString accTn(const QString &key, qint64 count, const AccLabelParams &params = {});

// Keeps the texts of `owner` in the current language: calls `relabel` now and
// again after every change of language, for as long as `owner` lives. A widget
// sets all its labels, titles, tooltips and placeholder texts inside `relabel`
// with accT() and so re-labels itself in place, keeping its state:
//
//   accOnLocaleChanged(this, [this] {
//       m_title->setText(accT(QStringLiteral("dashboard.overview")));
//       m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
//   });
//
// Layout direction needs no handler: Qt mirrors widgets when the application's
// layout direction changes (see AccLocaleController::setLocale).
void accOnLocaleChanged(QObject *owner, std::function<void()> relabel);
