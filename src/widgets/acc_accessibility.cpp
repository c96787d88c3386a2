#include "widgets/acc_accessibility.h"

#include "l10n/acc_locale_controller.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMetaObject>
#include <QScrollArea>
#include <QStackedWidget>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

constexpr const char *roleProperty = "accAccessibleRole";
// The name a label last gave a widget: a name that still equals it was given
// by the label, and follows the next one.
constexpr const char *labelNameProperty = "accNameFromLabel";
constexpr const char *selectedProperty = "accAccessibleSelected";
// The tooltip a button was last named by: a name that still equals it was
// given by the tooltip, and follows the next one.
constexpr const char *tipNameProperty = "accNameFromToolTip";

// A widget offered with the role its code gave it.
class AccRoleInterface : public QAccessibleWidget
{
public:
    AccRoleInterface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        QString name = widget()->accessibleName();
        if (name.isEmpty())
            name = widget()->property("text").toString();
        if (name.isEmpty() && role() == QAccessible::Button)
            name = childTexts();
        return name.isEmpty() ? QAccessibleWidget::text(kind) : name;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant selected = widget()->property(selectedProperty);
        if (selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget())) {
            state.pressed = button->isDown();
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name != pressAction() || !pressable()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget()))
            button->click();
        else
            QMetaObject::invokeMethod(widget(), "click");
    }

private:
    // A card acting as a button reads as the texts it shows.
    QString childTexts() const
    {
        QStringList parts;
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *part = child(i);
            if (!part || part->state().invisible)
                continue;
            const QString text = part->text(QAccessible::Name);
            if (!text.isEmpty())
                parts << text;
        }
        return parts.join(QStringLiteral(", "));
    }

    bool pressable() const
    {
        if (!widget()->isEnabled())
            return false;
        if (qobject_cast<const QAbstractButton *>(widget()))
            return true;
        return role() == QAccessible::Button
               && widget()->metaObject()->indexOfMethod("click()") >= 0;
    }
};

// A menu named by its label: the label is its name, the choice its value and
// its description; it holds its list and opens it as Qt's own menu does.
class AccLabelledMenuInterface : public QAccessibleWidget
{
public:
    explicit AccLabelledMenuInterface(QComboBox *menu) : QAccessibleWidget(menu, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return menu()->accessibleName();
        case QAccessible::Value:
        case QAccessible::Description:
            return menu()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(menu()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == menu()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = menu()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            menu()->showPopup();
    }

private:
    QComboBox *menu() const { return static_cast<QComboBox *>(widget()); }
};

std::function<void(QAccessibleEvent *)> &toldListener()
{
    static std::function<void(QAccessibleEvent *)> listener;
    return listener;
}

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *menu = qobject_cast<QComboBox *>(widget); menu && !menu->isEditable()
        && widget->property(labelNameProperty).isValid() && !menu->accessibleName().isEmpty())
        return new AccLabelledMenuInterface(menu);
    const QVariant role = widget->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new AccRoleInterface(widget, QAccessible::Role(role.toInt()));
}

QString plainToolTip(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

class AccAccessibilityFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTipChange:
            nameByToolTip(watched);
            break;
        case QEvent::Polish:
            // A scroll area is no stop of its own: Tab goes to what it holds.
            if (auto *area = qobject_cast<QScrollArea *>(watched))
                area->setFocusPolicy(Qt::NoFocus);
            break;
        case QEvent::KeyPress:
            return pressFocused(watched, static_cast<QKeyEvent *>(event));
        default:
            break;
        }
        return false;
    }

private:
    static void nameByToolTip(QObject *watched)
    {
        // A running screen reader hears the new tooltip (its description).
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && accTellHeard()) {
            QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
            accTell(&changed);
        }
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->text().isEmpty())
            return;
        const QString given = button->property(tipNameProperty).toString();
        if (!button->accessibleName().isEmpty() && button->accessibleName() != given)
            return; // named on purpose
        const QString tip = plainToolTip(button);
        button->setProperty(tipNameProperty, tip);
        button->setAccessibleName(tip);
    }

    // Return or Enter on a focused button presses it (Space already does);
    // a held-down key presses it once.
    static bool pressFocused(QObject *watched, const QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus != button)
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// After a change of language every text is new: a running screen reader
// hears the windows' titles and the fields' hints again (names and tooltips
// tell their own changes).
void tellRelabelled()
{
    if (!accTellHeard())
        return;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QAccessibleEvent title(window, QAccessible::NameChanged);
        accTell(&title);
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            const auto *edit = qobject_cast<const QLineEdit *>(widget);
            const auto *area = qobject_cast<const QPlainTextEdit *>(widget);
            const bool hinted = (edit && !edit->placeholderText().isEmpty())
                                || (area && !area->placeholderText().isEmpty());
            if (hinted && widget->isVisible()) {
                QAccessibleEvent hint(widget, QAccessible::DescriptionChanged);
                accTell(&hint);
            }
        }
    }
}

} // namespace

void accInstallAccessibility()
{
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(roleFactory);
        factoryInstalled = true;
    }
    QCoreApplication *app = QCoreApplication::instance();
    const QString name = QStringLiteral("accAccessibility");
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new AccAccessibilityFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
    // Once every widget has relabelled itself.
    QObject::connect(AccLocaleController::instance(), &AccLocaleController::changed, filter, &tellRelabelled,
                     Qt::QueuedConnection);
}

namespace {

// What a user types into or chooses with: a text, a number, a menu, or a
// switch (a checkable button that shows no text of its own).
bool isInput(const QWidget *widget)
{
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
        || qobject_cast<const QTextEdit *>(widget))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && button->isCheckable() && button->text().isEmpty();
}

// The inputs a label stands for: the field itself, else every input it
// holds that is no part of another (a menu's own line edit): a lookup's
// edit, a menu in its frame, a switch in its row, each of a stack of
// lookups of which one shows at a time.
QList<QWidget *> inputsOf(QWidget *field)
{
    if (isInput(field))
        return {field};
    QList<QWidget *> inputs;
    for (QWidget *child : field->findChildren<QWidget *>()) {
        if (!isInput(child))
            continue;
        bool part = false;
        for (QWidget *up = child->parentWidget(); up && up != field && !part; up = up->parentWidget())
            part = isInput(up);
        if (!part)
            inputs << child;
    }
    return inputs;
}

} // namespace

void accNameByLabel(QLabel *label, QWidget *field)
{
    if (!label || !field)
        return;
    const QList<QWidget *> inputs = inputsOf(field);
    QWidget *edit = nullptr;
    for (QWidget *input : inputs) {
        if (qobject_cast<QLineEdit *>(input)) {
            edit = input;
            break;
        }
    }
    const QString name = label->text();
    // A buddy turns "&" into a shortcut mark that is not drawn: a label
    // holding one keeps no buddy and shows its text whole.
    QWidget *buddy = edit ? edit : inputs.isEmpty() ? field : inputs.constFirst();
    label->setBuddy(name.contains(QLatin1Char('&')) ? nullptr : buddy);
    field->setAccessibleName(name);
    for (QWidget *input : inputs) {
        const QString given = input->property(labelNameProperty).toString();
        if (input != field && !input->accessibleName().isEmpty() && input->accessibleName() != given)
            continue; // named on purpose
        const bool first = !input->property(labelNameProperty).isValid();
        input->setProperty(labelNameProperty, name);
        input->setAccessibleName(name);
        auto *menu = qobject_cast<QComboBox *>(input);
        if (!menu || !first)
            continue;
        // The menu reads as its label from now on (an interface made before
        // read as Qt's); a new choice is told as its description.
        if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(menu))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QObject::connect(menu, &QComboBox::currentIndexChanged, menu, [menu] {
            if (!accTellHeard())
                return;
            QAccessibleEvent changed(menu, QAccessible::DescriptionChanged);
            accTell(&changed);
        });
    }
}

void accSetAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    if (!widget)
        return;
    widget->setProperty(roleProperty, int(role));
    // An interface made earlier (a change event of the widget's constructor
    // makes one) is dropped, so that the next one has the role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void accSetAccessibleSelected(QWidget *widget, bool selected)
{
    if (!widget || widget->property(selectedProperty) == QVariant(selected))
        return;
    widget->setProperty(selectedProperty, selected);
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    accTell(&event);
}

QWidget *accFocusFirst(QWidget *root)
{
    if (!root)
        return nullptr;
    const auto takes = [root](const QWidget *widget) {
        return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(root)
               && !qobject_cast<const QScrollArea *>(widget);
    };
    // A screen that names its first field (its focus proxy) starts there.
    QWidget *first = root->focusProxy() && takes(root->focusProxy()) ? root : nullptr;
    for (QAbstractItemView *table : root->findChildren<QAbstractItemView *>()) {
        if (!first && takes(table)) {
            first = table;
            break;
        }
    }
    for (QWidget *widget = root->nextInFocusChain(); !first && widget && widget != root;
         widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && takes(widget))
            first = widget;
    }
    if (!first && takes(root))
        first = root;
    if (first)
        first->setFocus(Qt::TabFocusReason);
    return first;
}

void accPlaceInTabOrder(QWidget *part, QWidget *previous)
{
    if (!part || !previous)
        return;
    // The part's stops in the order they were built: its widgets follow it.
    QList<QWidget *> stops;
    for (QWidget *widget = part; widget == part || part->isAncestorOf(widget); widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
    }
    // QWidget::setTabOrder() moves nothing next to a widget that takes no focus.
    const Qt::FocusPolicy policy = previous->focusPolicy();
    if (policy == Qt::NoFocus)
        previous->setFocusPolicy(Qt::TabFocus);
    QWidget *after = previous;
    for (QWidget *stop : std::as_const(stops)) {
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
    previous->setFocusPolicy(policy);
}

void accSetEnabledKeepingFocus(QWidget *control, bool enabled, QWidget *holder)
{
    // Set on a control whose focus waits on its holder while it is disabled.
    static constexpr const char *focusWaits = "accFocusWaits";
    if (!control)
        return;
    if (!enabled && control->isEnabled() && holder && control->window()->focusWidget() == control) {
        holder->setFocus(Qt::OtherFocusReason);
        control->setProperty(focusWaits, true);
    }
    control->setEnabled(enabled);
    if (enabled && control->property(focusWaits).toBool()) {
        control->setProperty(focusWaits, false);
        if (holder && control->window()->focusWidget() == holder)
            control->setFocus(Qt::OtherFocusReason);
    }
}

void accShowPage(QStackedWidget *stack, QWidget *page)
{
    if (!stack || !page || stack->currentWidget() == page)
        return;
    QWidget *focus = QApplication::focusWidget();
    QWidget *left = stack->currentWidget();
    const bool moves = focus && left && left->isAncestorOf(focus);
    // Hiding the page that holds the focus would pass it on as Tab does,
    // out of the page, before the stack hands it to the new page.
    if (moves)
        focus->clearFocus();
    stack->setCurrentWidget(page);
    if (!moves)
        return;
    QWidget *kept = page->focusWidget();
    if (kept && kept != page && kept->isVisible() && kept->isEnabled())
        kept->setFocus(Qt::OtherFocusReason);
    else
        accFocusFirst(page);
}

void accAnnounce(QWidget *widget)
{
    if (!widget || widget->isHidden())
        return;
    QAccessibleEvent alert(widget, QAccessible::Alert);
    accTell(&alert);
}

void accTell(QAccessibleEvent *event)
{
    QAccessible::updateAccessibility(event);
    if (const auto &listener = toldListener())
        listener(event);
}

bool accTellHeard()
{
    return QAccessible::isActive() || bool(toldListener());
}

void accListenToTold(std::function<void(QAccessibleEvent *event)> listener)
{
    toldListener() = std::move(listener);
}
