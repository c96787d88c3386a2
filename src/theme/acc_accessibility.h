#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

// What makes the controls usable by keyboard alone and by a screen reader,
// installed once for the application by AccTheme::apply:
// - a button that shows no text (an icon) is named by its tooltip, and
//   follows each change of it (a change of language included);
// - Return and the keypad's Enter press the focused button, as Space does;
// - a scroll area is no Tab stop (Tab goes to what it holds);
// - a widget given a role by accSetAccessibleRole is offered with that role.
void accInstallAccessibility();

// Names `field` by `label`'s text and makes the field the label's buddy; a
// field holding a line edit (a lookup's code and its table button) names
// that edit too. Call it again after the label's text changes.
void accNameByLabel(QLabel *label, QWidget *field);

// Offers `widget` to screen readers with `role`, named by its accessible
// name (else its "text" property). A widget offered as a button is pressed
// through the bridge as a click: QAbstractButton::click(), or the widget's
// own invokable click().
void accSetAccessibleRole(QWidget *widget, QAccessible::Role role);

// Marks `widget` as the selected one of its group (the current page of a
// navigation list) for screen readers.
void accSetAccessibleSelected(QWidget *widget, bool selected);

// Gives the focus to what a user starts with on `root`, a screen just
// shown: its table when it has one, else its first control Tab reaches.
// Returns the widget focused (null: nothing can take it).
QWidget *accFocusFirst(QWidget *root);

// Tells a screen reader to read `widget` now: a message that has just
// appeared or changed (a saved note, a refused sign-in).
void accAnnounce(QWidget *widget);
