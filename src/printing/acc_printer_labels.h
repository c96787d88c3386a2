#pragma once

#include "l10n/acc_locale.h"

#include <QString>

#include <array>
#include <cstddef>

// The fixed texts of a printer in the five languages, bound to the language
// of the document. A printer lists its labels in an enum whose last value is
// `count`, and their texts in a table of the same order, each row in the
// order of AccLocale (Arabic, Kurdish, Persian, Turkish, English):
//
//   enum class Label { title, colNo, count };
//   const AccPrinterLabels<Label>::Table kLabels = {{
//       {"تحويل مخزون", "گواستنەوەی کۆگا", "انتقال بین انبارها", "Depo transferi", "Stock transfer"},
//       {"م", "ژ", "ش", "#", "#"},
//   }};
//   const AccPrinterLabels<Label> labels(kLabels, locale);
//   labels(Label::title);
template <typename Label>
class AccPrinterLabels
{
public:
    using Texts = std::array<const char *, AccLocale::count>;
    using Table = std::array<Texts, std::size_t(Label::count)>;

    AccPrinterLabels(const Table &table, AccLocale locale) : m_table(&table), m_locale(locale) {}

    AccLocale locale() const { return m_locale; }
    QString operator()(Label label) const
    {
        return QString::fromUtf8((*m_table)[std::size_t(label)][m_locale.index()]);
    }

private:
    const Table *m_table;
    AccLocale m_locale;
};
