#pragma once

#include <QAccessible>

#include <functional>

class QLabel;
class QStackedWidget;
class QWidget;

// What makes the controls usable by keyboard alone and by a screen reader,
// installed once for the application by accApplyProgramLook:
// - a button that shows no text (an icon) is named by its tooltip, and
//   follows each change of it (a change of language included);
// - Return and the keypad's Enter press the focused button, as Space does;
// - a scroll area is no Tab stop (Tab goes to what it holds);
// - a widget given a role by accSetAccessibleRole is offered with that role.
void accInstallAccessibility();

// Names `field` by `label`'s text and makes the field the label's buddy. The
// inputs the field holds are named too: its line edits (a lookup's code
// beside its table button, each of a stack of lookups), menus, number fields,
// text areas and switches, unless their code named them otherwise. A menu so
// named reads as its label, its choice as its value and description (which
// screen readers hear as it changes). Call it again after the label's text
// changes.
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

// Puts the Tab stops of `part`, built after the rest of its window (so last
// in its Tab order), right after `previous` in that order, where they stood
// when the part was built with its neighbours. `previous` may take no focus
// itself; it has no focus proxy.
void accPlaceInTabOrder(QWidget *part, QWidget *previous);

// Enables or disables `control`. Disabling the control that holds the focus
// would make Qt pass the focus on as Tab does (out of the page, or into a
// field whose text the next key replaces): the focus waits on `holder`
// instead and goes back to the control once it is enabled again, unless the
// user has put it elsewhere meanwhile.
void accSetEnabledKeepingFocus(QWidget *control, bool enabled, QWidget *holder);

// Shows `page` in `stack`. When a control of the page left holds the focus,
// the focus goes straight to `page`: to the control it last held there, else
// to its first control (accFocusFirst). It never passes on the way through a
// control outside both (the sidebar's first entry), which a screen reader
// would read out and whose ring would show.
void accShowPage(QStackedWidget *stack, QWidget *page);

// Tells a running screen reader of `event` (QAccessible::updateAccessibility)
// and the listener a test set, where no screen reader runs.
void accTell(QAccessibleEvent *event);
// Whether anyone hears accTell: a running screen reader or a test's listener;
// code that only makes an event for them asks first.
bool accTellHeard();
// A test's listener to what accTell tells (null: none).
void accListenToTold(std::function<void(QAccessibleEvent *event)> listener);

// Tells a screen reader to read `widget` now: a message that has just
// appeared or changed (a saved note, a refused sign-in).
void accAnnounce(QWidget *widget);
