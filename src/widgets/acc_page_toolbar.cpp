/*
 * Lays out a page's heading card, with the title block first and the controls after it, and a
 * search field below the card. Setters that make a control come or go call rebuildRow(), which
 * empties the row and fills it again from the stored callbacks, label, actions and flags; those
 * that only change looks call updateLook(), which also runs when the breakpoint changes. Texts
 * that depend on the language are set in relabel(). The page may move some controls to another
 * parent, and the row then leaves them out.
 */
#include "widgets/acc_page_toolbar.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_accent_bar.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_wrap_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kRefreshFill = 0xFFF8FAFC;
constexpr int kAddGlyph = 0xe145;
// Between the title and the first control of the single row.
constexpr int kTitleGap = 12;

} // namespace

AccPageToolbar::AccPageToolbar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accPageToolbar"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(10);

    m_card = new AccCard(this);
    outer->addWidget(m_card);
    m_row = new AccWrapLayout(6, 6, m_card);
    m_row->setCentredInLine(true);
    m_row->setLineAlignment(AccWrapLayout::LineAlignment::end);
    m_row->setSingleRowFrom(singleRowFrom);
    m_row->setRowSpacing(8);
    m_row->setLeadingOnOwnLines(true, 10);

    m_titleBlock = new QWidget(m_card);
    m_titleBlock->setObjectName(QStringLiteral("accPageTitleBlock"));
    auto *block = new QHBoxLayout(m_titleBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    block->addWidget(new AccAccentBar(40, m_titleBlock), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new AccElidedLabel(AccText::pageTitle, m_titleBlock);
    m_title->setObjectName(QStringLiteral("accPageTitle"));
    m_title->setMaxLines(2);
    m_subtitle = new AccElidedLabel(AccText::pageSubtitle, m_titleBlock);
    m_subtitle->setObjectName(QStringLiteral("accPageSubtitle"));
    // A long subtitle takes a second line rather than losing its end.
    m_subtitle->setMaxLines(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    block->addLayout(texts, 1);
    m_titleBlock->setMinimumWidth(120);

    m_refresh = new QToolButton(m_card);
    m_refresh->setObjectName(QStringLiteral("accPageRefresh"));
    m_refresh->setIcon(accIcon(AccIcons::refresh, AccColors::color(AccColors::mutedText), 20));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setCursor(Qt::PointingHandCursor);
    // The focus border of 2 with a padding of 6 fills the same 8 as the plain padding, so the
    // button keeps its size when it gets the focus.
    m_refresh->setStyleSheet(QStringLiteral("QToolButton#accPageRefresh { background-color: %1; border: none; "
                                            "border-radius: 10px; padding: 8px; }"
                                            "QToolButton#accPageRefresh:hover { background-color: %2; }"
                                            "QToolButton#accPageRefresh:pressed { background-color: %3; }"
                                            "QToolButton#accPageRefresh:focus { border: 2px solid %4; padding: 6px; }")
                                 .arg(AccColors::css(kRefreshFill), AccColors::css(AccColors::listHover),
                                      AccColors::css(AccColors::border), AccColors::css(AccColors::text)));
    // The callback is looked up at the click, so setOnRefresh() can replace it without connecting
    // again.
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_onRefresh)
            m_onRefresh();
    });

    m_add = new QPushButton(m_card);
    m_add->setObjectName(QStringLiteral("accPageAdd"));
    m_add->setCursor(Qt::PointingHandCursor);
    accSetButtonKind(m_add, AccButtonKind::filled);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_onAdd)
            m_onAdd();
    });

    m_count = new AccRecordCount(m_card);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("accPageSearch"));
    m_search->addAction(accIcon(AccIcons::search, AccColors::color(AccColors::mutedText), 20),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    outer->addWidget(m_search);

    updateLook();
    rebuildRow();
    AccBreakpoints::watch(this, [this](AccBreakpoints) { updateLook(); });
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccPageToolbar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void AccPageToolbar::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // Whether the subtitle shows depends on its text, so a blank one has to be hidden here and a
    // new one brought back.
    updateLook();
}

void AccPageToolbar::setSearchShown(bool shown)
{
    m_search->setVisible(shown);
}

void AccPageToolbar::setOnRefresh(std::function<void()> onRefresh)
{
    m_onRefresh = std::move(onRefresh);
    rebuildRow();
}

void AccPageToolbar::setAddLabel(std::optional<QString> label)
{
    const bool shownBefore = m_addLabel.has_value();
    m_addLabel = std::move(label);
    m_add->setText(m_addLabel.value_or(QString()));
    // A new text (a change of language) is a relabel in place; only an add
    // button that comes or goes changes the row.
    if (shownBefore != m_addLabel.has_value())
        rebuildRow();
}

void AccPageToolbar::setOnAdd(std::function<void()> onAdd)
{
    m_onAdd = std::move(onAdd);
    // The add button needs both a label and a callback. The two setters can be called in either
    // order, and the button appears with the second.
    rebuildRow();
}

void AccPageToolbar::setCompact(bool compact)
{
    m_compact = compact;
    updateLook();
}

void AccPageToolbar::setActions(const QList<QWidget *> &actions)
{
    // Actions missing from the new list are destroyed, and those in both lists live on. The
    // deletion waits for the event loop, so an action may replace the list from its own click.
    for (QWidget *old : std::as_const(m_actions))
        if (!actions.contains(old))
            old->deleteLater();
    m_actions = actions;
    // rebuildRow() takes only actions whose parent is the card, so this must come first. Moving a
    // widget to a new parent also hides it, and rebuildRow() shows it again.
    for (QWidget *action : actions)
        action->setParent(m_card);
    rebuildRow();
}

void AccPageToolbar::setRecordCount(std::optional<qint64> count)
{
    if (count)
        m_count->setCount(*count);
    // A new number changes the chip in place; the row is built again only when the chip comes or
    // goes.
    if (m_hasCount != count.has_value()) {
        m_hasCount = count.has_value();
        rebuildRow();
    }
}

void AccPageToolbar::setRefreshFirst(bool first)
{
    if (m_refreshFirst == first)
        return;
    m_refreshFirst = first;
    rebuildRow();
}

void AccPageToolbar::rebuildRow()
{
    // Deleting a layout item leaves its widget alone, so the controls stay children of the card
    // and can be added again below.
    while (QLayoutItem *item = m_row->takeAt(0))
        delete item;
    m_row->addWidget(m_titleBlock);
    m_row->setExpanding(m_titleBlock);
    // The trailing group: actions, refresh (4 after actions), add (8), count
    // (8); or refresh, actions (4 after it), count (8), add (8).
    QList<QPair<QWidget *, int>> trailing;
    // A control the page has since placed elsewhere (its filter bar) stays
    // where the page put it: the refresh button, the page's actions, the
    // record count.
    const bool refresh = bool(m_onRefresh);
    // This holds even for a button the page has moved elsewhere: it is shown there exactly while
    // there is a callback.
    m_refresh->setVisible(refresh);
    const bool refreshHere = refresh && m_refresh->parentWidget() == m_card;
    if (refreshHere && m_refreshFirst)
        trailing.append({m_refresh, -1});
    bool hasActions = false;
    for (QWidget *action : std::as_const(m_actions)) {
        if (action->parentWidget() == m_card) {
            // Only the first action after a leading refresh button gets the gap of 4.
            trailing.append({action, !hasActions && !trailing.isEmpty() ? 4 : -1});
            hasActions = true;
        }
    }
    if (refreshHere && !m_refreshFirst)
        trailing.append({m_refresh, hasActions ? 4 : -1});
    const bool add = m_addLabel.has_value() && bool(m_onAdd);
    m_add->setVisible(add);
    m_count->setVisible(m_hasCount);
    // The count stays where the page put it too (its filters card).
    QList<QPair<QWidget *, bool>> ends{{m_add, add}, {m_count, m_hasCount && m_count->parentWidget() == m_card}};
    if (m_refreshFirst)
        ends.swapItemsAt(0, 1);
    for (const auto &[control, shown] : std::as_const(ends)) {
        if (shown)
            trailing.append({control, trailing.isEmpty() ? -1 : 8});
    }
    for (qsizetype i = 0; i < trailing.size(); ++i) {
        m_row->addTrailingWidget(trailing.at(i).first);
        trailing.at(i).first->show();
        // The first control takes the title gap whatever was stored for it. With two actions and
        // everything shown, the gaps are 12, -1, 4 (refresh), 8 (add), 8 (count); with refresh
        // first they are 12 (refresh), 4, -1, 8 (count), 8 (add).
        m_row->setRowGap(trailing.at(i).first, i == 0 ? kTitleGap : trailing.at(i).second);
    }
    // Tab follows the row as it reads, then the search field under it.
    QWidget *previous = nullptr;
    for (const auto &[control, gap] : std::as_const(trailing)) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    if (previous)
        QWidget::setTabOrder(previous, m_search);
    m_titleBlock->show();
}

void AccPageToolbar::updateLook()
{
    const AccBreakpoints breakpoints = AccBreakpoints::of(this);
    const int pad = breakpoints.pagePadding();
    layout()->setContentsMargins(pad, 14, pad, 0);
    const int side = breakpoints.isNarrow() ? 12 : 16;
    m_row->setContentsMargins(side, 12, side, 12);
    AccTextStyle title = AccText::pageTitle;
    // The title stands alone and smaller when the window is narrow.
    if (breakpoints.isNarrow())
        title.size = 16;
    m_title->setStyle(title);
    // Hidden in a narrow window, and also when blank, so that an empty line takes no room under
    // the title.
    m_subtitle->setVisible(!breakpoints.isNarrow() && !m_subtitle->text().trimmed().isEmpty());

    m_add->setIcon(accIcon(kAddGlyph, Qt::white, m_compact ? 15 : 18));
    m_add->setIconSize(m_compact ? QSize(15, 15) : QSize(18, 18));
    m_add->setProperty("accCompact", m_compact);
    // A style sheet rule that selects on a property is not matched again when the property
    // changes, so the button is polished anew.
    m_add->style()->unpolish(m_add);
    m_add->style()->polish(m_add);
    if (m_compact)
        m_add->setMinimumHeight(30);
}

void AccPageToolbar::relabel()
{
    m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
    m_search->setPlaceholderText(accT(QStringLiteral("common.search")));
    // Named "Search" unless its page gave it a name of its own.
    const char *given = "accGivenName";
    const QString name = accT(QStringLiteral("common.search"));
    // The property holds the name set here last time. If the field still bears it, as "Search"
    // from the previous language, the name is translated; if the page has set another, such as
    // "Find a unit", the two differ and the page's name stays.
    if (m_search->accessibleName().isEmpty() || m_search->accessibleName() == m_search->property(given).toString())
        m_search->setAccessibleName(name);
    m_search->setProperty(given, name);
    // The field's own icons: the magnifier and the clear button.
    for (QToolButton *icon : m_search->findChildren<QToolButton *>()) {
        // Qt names the clear button's action itself, which tells it from the magnifier. Every
        // other icon button in the field gets the search name, including one a page adds.
        const bool clears = icon->defaultAction() && icon->defaultAction()->objectName().contains(QLatin1String("clear"));
        icon->setAccessibleName(clears ? accT(QStringLiteral("common.clearSearch")) : name);
    }
}
