#pragma once

#include "domain/value_objects/acc_app_locale_code.h"

#include <QLocale>
#include <QString>

#include <array>

// One of the five interface languages. The numeric value is the language's
// index; every table of five texts in the program follows this order.
//
//   AccLocale locale = AccLocale::fromCode(u" KU");   // AccLocale::ku
//   locale.code();            // "ku"
//   locale.textDirection();   // Qt::RightToLeft
//   if (locale == AccLocale::ku) ...
class AccLocale
{
public:
    enum Value : quint8 { ar, ku, fa, tr, en };
    static constexpr int count = 5;

    constexpr AccLocale(Value value = ar) noexcept : m_value(value) {}
    constexpr operator Value() const noexcept { return m_value; }

    // The five languages in index order.
    static constexpr std::array<AccLocale, count> all() noexcept { return {ar, ku, fa, tr, en}; }

    // The language of a code, trimmed and compared without letter case.
    // A null, empty or unknown code gives Arabic.
    static AccLocale fromCode(QStringView code);

    constexpr int index() const noexcept { return m_value; }
    // The two-letter code: what the preference stores and the request language.
    QString code() const;
    // The language's own name, as the language dialog shows it.
    QString nativeName() const;
    Qt::LayoutDirection textDirection() const;
    bool isRightToLeft() const { return textDirection() == Qt::RightToLeft; }
    // The locale for Qt's own texts (standard buttons, dialogs): a language
    // only; Kurdish uses Arabic. Never use it to format numbers: numbers are
    // always written with English digits.
    QLocale materialLocale() const;
    // The same language in the domain's terms.
    AppLocaleCode toDomainCode() const;

private:
    Value m_value;
};
