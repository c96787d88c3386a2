#pragma once

#include "l10n/acc_locale.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <source_location>
#include <span>

// One fixed text of a printed document in the five languages: a label of the
// label files (resources/labels), where the label checks read every text.
// A printed text that says what the screen says reads the screen's label
// (accScreenLabel), so that the printed word and the word on the screen
// cannot drift apart; a text only documents print stands in the "printed"
// area (accPrintedLabel).
class AccPrinterText
{
public:
    // The text in `locale`, as the label files give it.
    QString text(AccLocale locale) const;
    // The label it reads.
    const char *labelKey() const { return m_key; }

private:
    friend constexpr AccPrinterText accLabelText(const char *key);
    constexpr explicit AccPrinterText(const char *key) : m_key(key) {}

    const char *m_key;
};

// A printed text read from the label `key`.
constexpr AccPrinterText accLabelText(const char *key)
{
    return AccPrinterText(key);
}

// A printed text that the screen shows too ("stockCounts.statusDraft").
constexpr AccPrinterText accScreenLabel(const char *key)
{
    return accLabelText(key);
}

// A text only documents print, in the "printed" area of the label files
// ("printed.purchase.gifts").
constexpr AccPrinterText accPrintedLabel(const char *key)
{
    return accLabelText(key);
}

// Words that every printed document writes the same way; a printer's table
// takes them as rows (AccPrinterWords::user).
struct AccPrinterWords
{
    static constexpr AccPrinterText user = accPrintedLabel("printed.user");
    static constexpr AccPrinterText page = accPrintedLabel("printed.page");
    static constexpr AccPrinterText rowNo = accPrintedLabel("printed.rowNo");
    static constexpr AccPrinterText itemName = accPrintedLabel("printed.itemName");
    static constexpr AccPrinterText totalQty = accPrintedLabel("printed.totalQty");
    static constexpr AccPrinterText lineCount = accPrintedLabel("printed.lineCount");
};

// Every printer's label table, as the tables register themselves when the
// program starts: what the label checks read.
struct AccPrinterLabelTableInfo
{
    QString printer;
    std::span<const AccPrinterText> rows;
    // False for a table given no name, which goes by where it stands.
    bool named = true;
};

const QList<AccPrinterLabelTableInfo> &accPrinterLabelTables();
void accRegisterPrinterLabelTable(const QString &printer, std::span<const AccPrinterText> rows);
// A table given no name goes by where it is defined ("acc_x_printer.cpp:17").
void accRegisterPrinterLabelTable(const std::source_location &where, std::span<const AccPrinterText> rows);

// A printer's label table: one row per value of its `Label` enum, whose last
// value is `count`. Defined once, at namespace scope, it registers itself
// under the printer's name, or where it stands when it has none; a row
// missing or too many does not compile.
template <typename Label>
class AccPrinterLabelTable
{
public:
    using Rows = std::array<AccPrinterText, std::size_t(Label::count)>;

    AccPrinterLabelTable(const char *printer, const Rows &rows) : m_rows(rows)
    {
        accRegisterPrinterLabelTable(QString::fromUtf8(printer), m_rows);
    }
    AccPrinterLabelTable(const AccPrinterText (&rows)[std::size_t(Label::count)],
                         const std::source_location &where = std::source_location::current())
        : m_rows(std::to_array(rows))
    {
        accRegisterPrinterLabelTable(where, m_rows);
    }
    AccPrinterLabelTable(const AccPrinterLabelTable &) = delete;
    AccPrinterLabelTable &operator=(const AccPrinterLabelTable &) = delete;

    const AccPrinterText &operator[](Label label) const { return m_rows[std::size_t(label)]; }

private:
    Rows m_rows;
};

// The fixed texts of a printer, bound to the language of the document. A
// printer lists its labels in an enum whose last value is `count`, and their
// texts in a table of the same order:
//
//   enum class Label { title, colNo, notes, count };
//   const AccPrinterLabels<Label>::Table kLabels("transfer", {{
//       accPrintedLabel("printed.transfer.title"),
//       AccPrinterWords::rowNo,
//       accScreenLabel("transfers.fieldNotes"),
//   }});
//   const AccPrinterLabels<Label> labels(kLabels, locale);
//   labels(Label::title);
template <typename Label>
class AccPrinterLabels
{
public:
    using Table = AccPrinterLabelTable<Label>;

    AccPrinterLabels(const Table &table, AccLocale locale) : m_table(&table), m_locale(locale) {}

    AccLocale locale() const { return m_locale; }
    QString operator()(Label label) const { return (*m_table)[label].text(m_locale); }

private:
    const Table *m_table;
    AccLocale m_locale;
};
