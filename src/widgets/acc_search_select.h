#pragma once

#include "core/acc_json.h"
#include "widgets/acc_field_shell.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;
class QToolButton;

// A type-ahead select over a short list that is already loaded (the currency
// of a new cash account): a compact field in which the user types part of an
// entry's label, with a drop-down list of the entries whose label contains
// the text (ignoring case). A click on an entry, or Enter, chooses it; the
// close button at the end clears the choice (the search button opens the
// list while nothing is chosen).
//
// Enter chooses: nothing for an empty field (the list closes and the field
// gives up the focus); else, among the entries shown, the one whose label is
// the text, else the only one, else the first JSON object whose "name" or
// "code" is the text, else the first one.
//
// The list is a child of the field's window, above everything in it (not a
// pop-up window, which would take the focus). It closes 280 ms after the
// field loses the focus, unless a mouse button is held down in it, so that a
// click on an entry is never lost.
//
//   auto *currency = new AccSearchSelect(rows, [](const AccJson &row) { return ...; }, std::nullopt,
//                                        [this](const std::optional<AccJson> &row) { ... },
//                                        accT(QStringLiteral("cash.fieldCurrency")));
class AccSearchSelect : public AccFieldShell
{
    Q_OBJECT

public:
    static constexpr int closeDelayMs = 280;
    // The list's top edge lies this far below the field's top edge.
    static constexpr int listOffset = 42;
    static constexpr int listMaxHeight = 220;
    static constexpr int listRowHeight = 36;
    // The list's width while the field has no size yet.
    static constexpr int fallbackWidth = 280;

    using LabelOf = std::function<QString(const AccJson &entry)>;
    using OnChanged = std::function<void(const std::optional<AccJson> &entry)>;

    AccSearchSelect(std::vector<AccJson> items, LabelOf labelOf, std::optional<AccJson> value, OnChanged onChanged,
                    const QString &hint, QWidget *parent = nullptr);
    ~AccSearchSelect() override;

    // Closes the lists of all selects and takes the focus from the one that
    // holds it (the dialog frame does this when the user starts a drag).
    static void dismissAllOverlays();

    const std::vector<AccJson> &items() const { return m_items; }
    void setItems(std::vector<AccJson> items);
    std::optional<AccJson> value() const { return m_value; }
    // A new choice from the owner: the text becomes its label (empty for
    // none), unless the value is the current one, which leaves the text as
    // typed. onChanged is not told.
    void setValue(const std::optional<AccJson> &value);
    void setHint(const QString &hint);

    QLineEdit *edit() const { return m_edit; }
    // The trailing button: search while nothing is chosen, else clear.
    QToolButton *button() const { return m_button; }
    // Opens the list as a click on the field does (taking the focus).
    void openList();
    bool isListOpen() const;
    // The field has lost the focus and the list closes once closeDelayMs
    // have passed (unless a button is held in it then).
    bool isClosing() const { return m_closeTimer.isActive(); }
    // The open list, or null.
    QListView *list() const;
    // The labels in the open list, in order.
    QStringList shownLabels() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<size_t> filtered() const;
    void showOverlay();
    void closeOverlay();
    void placeOverlay();
    void choose(size_t index);
    void clear();
    void selectFirstOnSubmit();
    void updateButton();
    void followAncestors(bool follow);

    std::vector<AccJson> m_items;
    LabelOf m_labelOf;
    std::optional<AccJson> m_value;
    OnChanged m_onChanged;
    QLineEdit *m_edit;
    QToolButton *m_button;
    QPointer<QWidget> m_overlay;
    QPointer<QListView> m_list;
    // The list's viewport, compared by address only (events reach the filter
    // while the list is being destroyed).
    const QObject *m_viewport = nullptr;
    std::vector<size_t> m_shown;
    QList<QPointer<QWidget>> m_followed;
    bool m_pointerInList = false;
    QTimer m_closeTimer;
};
