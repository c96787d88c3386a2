/*
 * Builds a small card of label and value lines under a head of icon tile and title. The panel's
 * constructor puts the head into m_rows first and then sends the given rows through addRow(), so
 * rows added later land below the earlier ones. Each AccStatRow keeps its two labels and changes
 * them in place, so an update needs no new widgets.
 */
#include "widgets/acc_stat_panel.h"

#include "core/acc_text_limits.h"
#include "theme/acc_icons.h"
#include "widgets/acc_form_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int statPadding = 10;
constexpr int tileSize = 22;
constexpr int panelIconSize = 14;

AccBoxDecoration tileDecoration()
{
    AccBoxDecoration decoration;
    decoration.fill = AccColors::withOpacity(AccColors::primary, 0.1);
    decoration.radius = 6;
    return decoration;
}

AccTextStyle valueStyleFor(bool highlight)
{
    return highlight ? AccFormKit::valueStyle(AccColors::primary, 11, 900)
                     : AccFormKit::valueStyle(AccColors::text, 11, 700);
}

} // namespace

AccStatRow::AccStatRow(const QString &label, const QString &value, bool highlight, QWidget *parent)
    : QWidget(parent), m_highlight(highlight)
{
    m_label = accStyledLabel(label, AccFormKit::labelStyle(10), this);
    m_value = accStyledLabel(value, valueStyleFor(highlight), this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_label, 1);
    row->addWidget(m_value);
}

QString AccStatRow::label() const
{
    return m_label->text();
}

QString AccStatRow::value() const
{
    // The text on show, so after setValue() it is what accShownText() made of the value, not the
    // string passed in.
    return m_value->text();
}

void AccStatRow::setLabel(const QString &label)
{
    m_label->setText(label);
}

void AccStatRow::setValue(const QString &value)
{
    m_value->setText(accShownText(value));
}

void AccStatRow::setHighlight(bool highlight)
{
    // The constructor has already styled m_value to match m_highlight, so an unchanged state needs
    // no new style.
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    valueStyleFor(highlight).applyTo(m_value);
}

AccStatPanel::AccStatPanel(const QString &title, const QList<QWidget *> &rows, QWidget *parent)
    : AccDecoratedBox(AccFormKit::fieldShellDecoration(), parent)
{
    auto *tile = new AccDecoratedBox(tileDecoration(), this);
    tile->setFixedSize(tileSize, tileSize);
    auto *icon = new QLabel(tile);
    icon->setPixmap(accIconPixmap(AccIcons::warehouse, AccColors::color(AccColors::primary), panelIconSize));
    // Centred, the 14 wide icon keeps (22 - 14) / 2 = 4 free on each side of its tile.
    icon->setAlignment(Qt::AlignCenter);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(icon);
    m_title = accStyledLabel(title, AccFormKit::valueStyle(std::nullopt, 11, 800), this);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(tile);
    head->addWidget(m_title, 1);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(statPadding, statPadding, statPadding, statPadding);
    m_rows->setSpacing(6);
    m_rows->addLayout(head);
    for (QWidget *row : rows)
        addRow(row);
}

QString AccStatPanel::title() const
{
    return m_title->text();
}

void AccStatPanel::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AccStatPanel::addRow(QWidget *row)
{
    // A null row is skipped. addWidget() makes the row a child of the panel, which then deletes it
    // along with itself.
    if (row)
        m_rows->addWidget(row);
}
