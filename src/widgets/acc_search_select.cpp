/*
 * Pairs a line edit with a drop-down panel that lives in the field's window rather than in the
 * field. Typing, focus and presses lead to showOverlay(), which filters the items into m_shown,
 * fills the panel's model and places it; a click or Enter leads through choose(), which stores the
 * value, closes the list and tells the owner. While the list is open, event filters on the field
 * and its ancestors keep it in place. Rows of the list are positions in m_shown, which in turn
 * holds indexes into m_items, so both have to be renewed together.
 */
#include "widgets/acc_search_select.h"

#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_form_kit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace {

// Room around the list for its shadow.
constexpr int shadowMargin = 8;
constexpr int listRadius = 10;
constexpr AccTextStyle entryStyle{13, 400, AccColors::text, 1.0};
constexpr int entryPaddingX = 12;

// The selects now alive: the constructor adds each one and the destructor takes it out, which lets
// dismissAllOverlays() tell whether a pointer it copied still stands for a living select.
std::set<AccSearchSelect *> &activeSelects()
{
    static std::set<AccSearchSelect *> selects;
    return selects;
}

AccBoxDecoration listDecoration()
{
    AccBoxDecoration decoration;
    decoration.fill = AccColors::surface;
    decoration.borderColor = AccColors::border;
    decoration.borderWidth = 1;
    decoration.radius = listRadius;
    // Elevation 8.
    decoration.shadowColor = 0x30000000;
    decoration.shadowOffset = QPointF(0, 3);
    decoration.shadowBlur = 14;
    return decoration;
}

// One entry of the list: its label on one line, 12 from the sides, on the
// hover tint under the mouse.
class EntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, AccColors::color(AccColors::listHover));
        const QFont font = entryStyle.font();
        painter->setFont(font);
        painter->setPen(entryStyle.qcolor());
        const QRect text = option.rect.adjusted(entryPaddingX, 0, -entryPaddingX, 0);
        const QString label = QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width());
        // The side is already worked out from the option's direction; AlignAbsolute keeps Qt from
        // mirroring it a second time in a right-to-left layout.
        const Qt::Alignment side = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter->drawText(text, int(side | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine), label);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), AccSearchSelect::listRowHeight};
    }
};

// The drop-down: a white rounded panel with a soft shadow around its list.
class SelectListPanel : public QWidget
{
public:
    explicit SelectListPanel(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("accSearchSelectList"));
        list = new QListView(this);
        // The list does not take the focus, so typing goes on in the edit while it is open.
        list->setFocusPolicy(Qt::NoFocus);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setUniformItemSizes(true);
        list->setMouseTracking(true);
        list->viewport()->setAttribute(Qt::WA_Hover);
        list->viewport()->setAutoFillBackground(false);
        list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; outline: 0; }"));
        list->setItemDelegate(new EntryDelegate(list));
        list->setModel(&model);
        auto *layout = new QVBoxLayout(this);
        // One more than the shadow's room, so that the entries do not cover the panel's border of
        // 1.
        const int inset = shadowMargin + 1;
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(list);
    }

    // The panel's own rectangle, without the shadow's room.
    QRect panelRect() const { return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin); }

    QListView *list;
    QStringListModel model;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const AccBoxDecoration decoration = listDecoration();
        decoration.paintShadow(&painter, panelRect());
        decoration.paint(&painter, panelRect());
    }
};

// The cast holds because showOverlay() stores nothing but a SelectListPanel in m_overlay. The
// result is null before the first list is shown and after the window has destroyed the panel.
SelectListPanel *panelOf(const QPointer<QWidget> &overlay)
{
    return static_cast<SelectListPanel *>(overlay.data());
}

// For typed text and key values: spaces around them do not count, so a field holding only spaces
// filters like an empty one.
QString folded(const QString &text)
{
    return accSearchFold(text.trimmed());
}

} // namespace

// The starting value is shown through m_labelOf and need not be among the items. Without a labelOf
// an entry's own string is its label, and an entry that gives no string has an empty one.
// onChanged is not told of the starting value.
AccSearchSelect::AccSearchSelect(std::vector<AccJson> items, LabelOf labelOf, std::optional<AccJson> value,
                                 OnChanged onChanged, const QString &hint, QWidget *parent)
    : AccFieldShell({}, false, parent)
    , m_items(std::move(items))
    , m_labelOf(labelOf ? std::move(labelOf) : [](const AccJson &entry) { return asString(entry).value_or(QString()); })
    , m_value(std::move(value))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("accSearchSelect"));
    m_edit = new QLineEdit(this);
    AccFormKit::inlineInputDecoration(m_edit, hint);
    m_edit->setText(m_value ? m_labelOf(*m_value) : QString());
    m_edit->installEventFilter(this);
    m_button = AccFormKit::suffixIconButton(AccIcons::search, {});
    // The click looks at m_value when it happens, so this one connection serves both faces that
    // updateButton() gives the button.
    connect(m_button, &QToolButton::clicked, this, [this] {
        if (m_value)
            clear();
        else
            openList();
    });
    addChild(m_edit);
    addChild(m_button);
    updateButton();

    // textEdited comes from the user's editing only, so the setText calls in choose() and
    // setValue() do not open the list again.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { showOverlay(); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { selectFirstOnSubmit(); });
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(closeDelayMs);
    // The state is checked when the time is up, not when the focus is lost: a field that got the
    // focus back meanwhile keeps its list, as nothing stops the timer.
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        if (!m_pointerInList && !m_edit->hasFocus())
            closeOverlay();
    });
    activeSelects().insert(this);
}

AccSearchSelect::~AccSearchSelect()
{
    activeSelects().erase(this);
    followAncestors(false);
    // The panel is a child of the window, not of this field, so it would outlive the select. If
    // the window has already destroyed it, the pointer is null and the delete does nothing.
    delete m_overlay.data();
}

void AccSearchSelect::dismissAllOverlays()
{
    // Copied: taking the focus may make an owner drop a select.
    const std::vector<AccSearchSelect *> selects(activeSelects().begin(), activeSelects().end());
    for (AccSearchSelect *select : selects) {
        // A select destroyed during an earlier turn has left the set, so its copied pointer must
        // not be used.
        if (!activeSelects().count(select))
            continue;
        // The hidden list may not see the button's release, and a flag left set would stop the
        // timer from closing a later list.
        select->m_pointerInList = false;
        select->closeOverlay();
        if (select->m_edit->hasFocus())
            select->m_edit->clearFocus();
    }
}

void AccSearchSelect::setItems(std::vector<AccJson> items)
{
    m_items = std::move(items);
    // An open list has to be rebuilt at once, because m_shown still holds indexes into the old
    // items. A closed one is filtered afresh when it opens. The choice and the text stay, even if
    // the new items lack the entry.
    if (isListOpen())
        showOverlay();
}

void AccSearchSelect::setValue(const std::optional<AccJson> &value)
{
    if (value == m_value)
        return;
    m_value = value;
    const QString label = value ? m_labelOf(*value) : QString();
    // Setting an equal text again would still move the cursor and drop the undo history.
    if (m_edit->text() != label)
        m_edit->setText(label);
    updateButton();
}

void AccSearchSelect::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

void AccSearchSelect::openList()
{
    if (!m_edit->hasFocus())
        m_edit->setFocus(Qt::MouseFocusReason);
    // Needed besides the focus change above: a field that already has the focus gets no FocusIn,
    // and the list would stay closed.
    showOverlay();
}

bool AccSearchSelect::isListOpen() const
{
    return m_overlay && m_overlay->isVisible();
}

QListView *AccSearchSelect::list() const
{
    return isListOpen() ? m_list : nullptr;
}

QStringList AccSearchSelect::shownLabels() const
{
    return isListOpen() ? panelOf(m_overlay)->model.stringList() : QStringList();
}

// Returns indexes into m_items in their order. With the labels "USD", "EUR" and "Euro cash", the
// text "eur" gives 1 and 2; an empty text gives all three.
std::vector<size_t> AccSearchSelect::filtered() const
{
    const QString query = folded(m_edit->text());
    std::vector<size_t> shown;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (query.isEmpty() || accSearchFold(m_labelOf(m_items[i])).contains(query))
            shown.push_back(i);
    return shown;
}

void AccSearchSelect::showOverlay()
{
    // Hidden first, so that a text without matches leaves no old list on the screen.
    closeOverlay();
    m_shown = filtered();
    if (m_shown.empty())
        return;
    QWidget *window = this->window();
    SelectListPanel *panel = panelOf(m_overlay);
    // The panel is kept between openings and only made anew when there is none or when the field
    // has moved to another window, since a child of the old window could not be placed in the new
    // one.
    if (!panel || panel->parentWidget() != window) {
        delete panel;
        panel = new SelectListPanel(window);
        m_overlay = panel;
        m_list = panel->list;
        m_viewport = m_list->viewport();
        m_list->viewport()->installEventFilter(this);
        // The row is translated through m_shown: with items 1 and 4 shown, a click on row 1
        // chooses item 4.
        connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
            if (index.row() >= 0 && size_t(index.row()) < m_shown.size())
                choose(m_shown[size_t(index.row())]);
        });
    }
    QStringList labels;
    for (const size_t index : m_shown)
        labels << m_labelOf(m_items[index]);
    panel->model.setStringList(labels);
    panel->setLayoutDirection(layoutDirection());
    // Comes after the model is filled, because the height depends on its number of rows.
    placeOverlay();
    panel->show();
    panel->raise();
    followAncestors(true);
}

void AccSearchSelect::closeOverlay()
{
    followAncestors(false);
    if (m_overlay)
        m_overlay->hide();
}

void AccSearchSelect::placeOverlay()
{
    SelectListPanel *panel = panelOf(m_overlay);
    if (!panel)
        return;
    const int width = this->width() > 0 ? this->width() : fallbackWidth;
    const int rows = panel->model.rowCount();
    // The extra 2 is for the border above and below: three entries give 3 * 36 + 2 = 110, while
    // seven would give 254 and are held to 220, the rest being scrolled to.
    const int height = qMin(listMaxHeight, rows * listRowHeight + 2);
    const QPoint topLeft = mapTo(panel->parentWidget(), QPoint(0, listOffset));
    const QRect listRect(topLeft, QSize(width, height));
    // The panel is larger than the visible list by the shadow's room on each side, so a list of
    // 200 by 110 has a panel of 216 by 126.
    panel->setGeometry(listRect.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin));
}

// Drops the filters set before in either case, so repeated calls do not pile up and ancestors left
// behind by a change of parent are let go. The pointers are guarded because an ancestor may be
// gone by then.
void AccSearchSelect::followAncestors(bool follow)
{
    for (const QPointer<QWidget> &widget : std::as_const(m_followed))
        if (widget)
            widget->removeEventFilter(this);
    m_followed.clear();
    if (!follow)
        return;
    // The list follows the field when anything around it moves or resizes,
    // and closes when the field is hidden.
    for (QWidget *widget = this; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        widget->installEventFilter(this);
        m_followed << widget;
    }
}

void AccSearchSelect::choose(size_t index)
{
    if (index >= m_items.size())
        return;
    // A copy, because onChanged may call setItems(), which would destroy an entry that is only
    // referred to.
    const AccJson entry = m_items[index];
    m_value = entry;
    m_edit->setText(m_labelOf(entry));
    closeOverlay();
    m_edit->clearFocus();
    updateButton();
    // Told last, when value, text, list and button already agree, so the owner may read or change
    // the select from within the call.
    if (m_onChanged)
        m_onChanged(entry);
}

// Unlike choose(), this leaves the focus where it is. The owner is told with an empty optional.
void AccSearchSelect::clear()
{
    m_edit->clear();
    m_value.reset();
    closeOverlay();
    updateButton();
    if (m_onChanged)
        m_onChanged(std::nullopt);
}

void AccSearchSelect::selectFirstOnSubmit()
{
    const QString query = folded(m_edit->text());
    if (query.isEmpty()) {
        closeOverlay();
        m_edit->clearFocus();
        return;
    }
    const std::vector<size_t> shown = filtered();
    if (shown.empty())
        return;
    // A whole match wins over the order of the list: "euro" chooses "Euro" even if "Euro cash"
    // stands before it.
    for (const size_t index : shown)
        if (accSearchFold(m_labelOf(m_items[index])) == query)
            return choose(index);
    if (shown.size() == 1)
        return choose(shown.front());
    const auto keyIs = [&query](const AccJson &entry, std::string_view key) {
        return folded(asString(entry, key).value_or(QString())) == query;
    };
    // Helps where labels hold more than the key: with "USDT Tether" before "USD Dollar", the text
    // "usd" equals neither label but finds the second entry if its "code" is "USD".
    for (const size_t index : shown)
        if (m_items[index].is_object() && (keyIs(m_items[index], "name") || keyIs(m_items[index], "code")))
            return choose(index);
    choose(shown.front());
}

// Has to follow each change of m_value, as the icon and object name are not derived from it
// anywhere else.
void AccSearchSelect::updateButton()
{
    if (m_value) {
        m_button->setIcon(accIcon(AccIcons::close, AccColors::color(AccColors::text), 18));
        m_button->setObjectName(QStringLiteral("accSearchSelectClear"));
    } else {
        m_button->setIcon(accIcon(AccIcons::search, AccColors::color(AccColors::mutedText), 18));
        m_button->setObjectName(QStringLiteral("accSearchSelectSearch"));
    }
}

// Watches three kinds of objects: the edit for focus and presses, the list's viewport for a held
// button, and the followed widgets for moves, resizes and hiding. It consumes nothing itself; the
// base class decides on the result.
bool AccSearchSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Getting the window back is not a new visit of the field.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                showOverlay();
            break;
        }
        case QEvent::FocusOut:
            // Not closed at once: a press on the list may have caused the loss of focus, and its
            // click still has to arrive.
            m_closeTimer.start();
            break;
        case QEvent::MouseButtonPress:
            // A press in a field that already has the focus brings no FocusIn, so this is what
            // opens its list again after it was closed.
            openList();
            break;
        default:
            break;
        }
    } else if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pointerInList = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pointerInList = false;
    } else if (m_followed.contains(qobject_cast<QWidget *>(watched))) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            placeOverlay();
            break;
        case QEvent::Hide:
            closeOverlay();
            break;
        default:
            break;
        }
    }
    return AccFieldShell::eventFilter(watched, event);
}
