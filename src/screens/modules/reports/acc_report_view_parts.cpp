/*
 * Assembles the widgets report views consist of: chips, notes, titles, tables, titled sections and
 * the two outer shapes. Pieces are returned without a parent and get one when a layout or card
 * takes them in, so a caller has to place what it asks for. Null or an empty list means there is
 * nothing to show, and the assembling functions skip it. For a sectioned view
 * accReportDetailSection and accReportAppendSection gather one flat list of widgets, which
 * accReportSectionedView lays out from top to bottom; accReportFlatView takes a single table
 * instead.
 */
#include "screens/modules/reports/acc_report_view_parts.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_wrap_layout.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Without margins or spacing, every distance in a view comes from a gap widget or a label's own
// margin, and the pixel counts add up exactly.
QVBoxLayout *column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The period line and the chips at the head of a view.
void addHead(QVBoxLayout *layout, const AccJsonObject &report, const QList<AccStatChip *> &chips)
{
    // Both builders return null when there is nothing to show, and a layout must not be given a
    // null widget.
    if (QWidget *period = accReportPeriodLine(report))
        layout->addWidget(period);
    if (QWidget *row = accReportStatRow(chips))
        layout->addWidget(row);
}

} // namespace

QWidget *accReportGap(int height)
{
    // A widget and not a layout spacer, so that a gap can travel in the same list as titles and
    // cards.
    auto *space = new QWidget;
    space->setFixedHeight(height);
    return space;
}

QList<QWidget *> accReportBodyAfterHead()
{
    // Invisible at height 0; it only makes the list non-empty, which is what
    // accReportAppendSection tests.
    return {accReportGap(0)};
}

QLabel *accReportNote(const QString &text, qreal size, int below)
{
    // A copy, so the size and colour set here do not reach the shared style.
    AccTextStyle style = AccText::pageSubtitle;
    style.size = size;
    style.color = 0xFF6B7280;
    QLabel *note = accStyledLabel(text, style);
    // Without this a QLabel guesses the format and could read a text with tags as markup.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setContentsMargins(0, 0, 0, below);
    return note;
}

QLabel *accReportTitle(const QString &text)
{
    QLabel *title = accStyledLabel(text, AccText::section);
    title->setTextFormat(Qt::PlainText);
    // A screen reader goes from section to section by their titles.
    accSetAccessibleRole(title, QAccessible::Heading);
    return title;
}

AccStatChip *accReportChip(const QString &label, const QString &value, QRgb color, char16_t glyph, bool compact)
{
    // Has no parent until accReportStatRow adds it to its layout.
    auto *chip = new AccStatChip;
    chip->setTinted(true);
    chip->setColor(color);
    chip->setIcon(glyph);
    chip->setCompact(compact);
    chip->setLabel(label);
    chip->setValue(value);
    return chip;
}

QList<AccStatChip *> accReportCurrencyTotalChips(const AccJson &list, QRgb color, char16_t glyph,
                                                 const QString &label, bool allowNegative, bool compact)
{
    QList<AccStatChip *> chips;
    for (const AccReportChipText &text : accReportCurrencyTotals(list, label, allowNegative))
        chips.append(accReportChip(text.label, text.value, color, glyph, compact));
    return chips;
}

QWidget *accReportStatRow(const QList<AccStatChip *> &chips)
{
    // No empty row is made, as it would still take part in the column. Callers test the result
    // before adding it.
    if (chips.isEmpty())
        return nullptr;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("accReportStatRow"));
    auto *layout = new AccWrapLayout(12, 12, row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (AccStatChip *chip : chips)
        layout->addWidget(chip);
    return row;
}

QWidget *accReportPeriodLine(const AccJsonObject &report)
{
    // The dates read left to right inside right-to-left text.
    const std::optional<QString> text = accReportPeriodText(report, true);
    if (!text)
        return nullptr;
    QLabel *label = accStyledLabel(*text, AccText::section);
    label->setObjectName(QStringLiteral("accReportPeriod"));
    label->setTextFormat(Qt::PlainText);
    // The distance belongs to the label, so it goes away together with a missing period.
    label->setContentsMargins(0, 0, 0, 12);
    return label;
}

AccDataTable *accReportTable(const QList<AccReportColumn> &columns, const QList<AccJsonObject> &rows, bool scrolls)
{
    auto *table = new AccDataTable;
    table->setObjectName(QStringLiteral("accReportTable"));
    table->setScrollable(scrolls);
    table->setColumns(accReportTableColumns(columns));
    table->setEmptyText(accT(QStringLiteral("reports.noData")));
    table->setRows(rows);
    // Read row by row from the keyboard.
    table->setReadingCursor();
    return table;
}

QList<QWidget *> accReportDetailSection(const QList<AccJsonObject> &rows, AccDataTable *table, const QString &title,
                                        const QString &hint)
{
    // The table has no parent yet that would free it, so it is deleted here. After an empty result
    // the caller's pointer must not be used.
    if (rows.isEmpty()) {
        delete table;
        return {};
    }
    // Also keeps accReportView from naming the table after the whole report, which it does for
    // tables still without a name.
    table->setAccessibleName(title);
    QList<QWidget *> section;
    section << accReportTitle(title);
    if (!hint.isEmpty())
        section << accReportNote(hint, 11);
    section << accReportGap(8);
    auto *card = new AccContentCard(nullptr, table);
    card->setPadding(QMargins());
    section << card;
    return section;
}

QList<QWidget *> accReportDetail(const QList<AccJsonObject> &rows, const QList<AccReportColumn> &columns,
                                 const char *titleKey, const QString &hint)
{
    return accReportDetailSection(rows, accReportTable(columns, rows, false), accLabel(titleKey), hint);
}

void accReportAppendSection(QList<QWidget *> &target, const QList<QWidget *> &section)
{
    // A missing section must not leave its gap behind: two of them in a row would otherwise add 32
    // blank pixels.
    if (section.isEmpty())
        return;
    if (!target.isEmpty())
        target << accReportGap(16);
    target << section;
}

QWidget *accReportFlatView(const AccJsonObject &report, const QList<AccStatChip *> &chips, AccDataTable *table,
                           bool gapOnlyUnderChips)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("accReportFlatView"));
    QVBoxLayout *layout = column(view);
    addHead(layout, report, chips);
    // By default the gap is there with or without chips; with `gapOnlyUnderChips` an empty chip
    // list leaves it out.
    if (!gapOnlyUnderChips || !chips.isEmpty())
        layout->addWidget(accReportGap(8));
    // Set whatever the table was made with: nothing around it scrolls here, so rows below the edge
    // could not be reached otherwise.
    table->setScrollable(true);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *card = new AccContentCard(view, table);
    card->setPadding(QMargins());
    layout->addWidget(card, 1);
    return view;
}

QWidget *accReportSectionedView(const AccJsonObject &report, const QList<AccStatChip *> &chips,
                                const QList<QWidget *> &sections)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("accReportSectionedView"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets notes wrap and leaves no need for a
    // horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    QVBoxLayout *layout = column(content);
    addHead(layout, report, chips);
    for (QWidget *part : sections)
        layout->addWidget(part);
    // Takes the spare height of a short report, so its sections stay together at the top.
    layout->addStretch(1);
    // The layout has to be on the content before this call, which hands the content over to the
    // scroll area.
    scroll->setWidget(content);
    // On the card's white (setWidget() gives the content a background).
    content->setAutoFillBackground(false);
    return scroll;
}
