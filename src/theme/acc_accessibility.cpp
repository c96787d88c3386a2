/*
 * Makes widgets usable by keyboard and readable by a screen reader without changing their classes.
 * The setters keep role and selection as dynamic properties on the widget; the factory reads the
 * role when Qt asks for an interface, and the interface reads the selection whenever its state is
 * queried. One event filter on the application handles tooltips, focus policy and Enter keys.
 * Roles and the filter need accInstallAccessibility to have run, while labelling, focusing and
 * announcing work on their own.
 */
#include "theme/acc_accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QScrollArea>
#include <QObject>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *roleProperty = "accAccessibleRole";
constexpr const char *selectedProperty = "accAccessibleSelected";
// The tooltip a button was last named by: a name that still equals it was
// given by the tooltip, and follows the next one.
constexpr const char *tipNameProperty = "accNameFromToolTip";

// A widget offered with the role its code gave it.
class AccRoleInterface : public QAccessibleWidget
{
public:
    AccRoleInterface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The first non-empty source wins: the accessible name, the "text" property, for a button the
    // names of its children, then Qt's default.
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
        // An invalid value means the selection was never set, and nothing is added to the state; a
        // stored false makes the widget selectable but unselected.
        const QVariant selected = widget()->property(selectedProperty);
        if (selected.isValid()) {
            state.selectable = true;
            state.selected = selected.toBool();
        }
        // This interface takes the place of Qt's own one for buttons, so the button states have to
        // be filled in here.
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
        // Children named "Sales" and "12" give "Sales, 12"; invisible and nameless ones are left
        // out and leave no stray comma.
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
        // The role alone is not enough: the click by name in doAction needs an invokable click()
        // without parameters.
        return role() == QAccessible::Button
               && widget()->metaObject()->indexOfMethod("click()") >= 0;
    }
};

// Qt may ask once per class name up the inheritance chain, so the key is ignored and the property
// decides. Null leaves the widget to the other factories.
QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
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
        // Polish comes before the first show, so this overrides a policy set in the constructor.
        // Tables and text edits are no QScrollArea and keep their focus.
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
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->text().isEmpty())
            return;
        const QString given = button->property(tipNameProperty).toString();
        // With the tooltip "Save" both the name and the property hold "Save", so a new tooltip
        // "Store" replaces them. A name "Save invoice" set by code differs from the property and
        // stays.
        if (!button->accessibleName().isEmpty() && button->accessibleName() != given)
            return; // named on purpose
        const QString tip = plainToolTip(button);
        button->setProperty(tipNameProperty, tip);
        button->setAccessibleName(tip);
        QAccessibleEvent changed(button, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }

    // Return or Enter on a focused button presses it (Space already does);
    // a held-down key presses it once.
    static bool pressFocused(QObject *watched, const QKeyEvent *key)
    {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries the keypad modifier, which is masked out; Ctrl+Return and
        // Shift+Return go on untouched.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // A key ignored by a focused child travels up to its parents; a button that merely
        // contains the focus must not react.
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus != button)
            return false;
        // Repeats are swallowed as well: passed on, they could reach a dialog and press its
        // default button.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

} // namespace

void accInstallAccessibility()
{
    // The factory list belongs to the process and the filter to the application object, hence two
    // separate guards: a new application object gets a new filter.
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
}

void accNameByLabel(QLabel *label, QWidget *field)
{
    if (!label || !field)
        return;
    // Focus may land on the inner edit rather than on the field around it, so both get the name.
    // Null when there is no line edit.
    QWidget *edit = qobject_cast<QLineEdit *>(field) ? field : field->findChild<QLineEdit *>();
    const QString name = label->text();
    // A buddy turns "&" into a shortcut mark that is not drawn: a label
    // holding one keeps no buddy and shows its text whole.
    label->setBuddy(name.contains(QLatin1Char('&')) ? nullptr : (edit ? edit : field));
    field->setAccessibleName(name);
    if (edit && edit != field)
        edit->setAccessibleName(name);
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
    // The flag says which state changed, not its new value, so it is true for deselecting as well.
    // The value is read from the property, which is why that is set first.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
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
    // The focus chain is a ring through the whole window: it can pass widgets outside root, which
    // are skipped, and the walk ends when it is back at root.
    for (QWidget *widget = root->nextInFocusChain(); !first && widget && widget != root;
         widget = widget->nextInFocusChain()) {
        if (root->isAncestorOf(widget) && takes(widget))
            first = widget;
    }
    if (!first && takes(root))
        first = root;
    // With a usable focus proxy, root is returned but the focus goes to the proxy. The Tab reason
    // makes a line edit select its text, as if tabbed into.
    if (first)
        first->setFocus(Qt::TabFocusReason);
    return first;
}

void accAnnounce(QWidget *widget)
{
    if (!widget || widget->isHidden())
        return;
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
