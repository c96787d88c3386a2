#pragma once

#include <functional>

class QWidget;

// Typed work that no open form reports: a page or a dialog declares how to
// tell whether it holds some, and signing out or closing the program asks
// before dropping it (an amount typed on a page, a dialog's changed form).
//
//     accDeclareTypedWork(this, [this] { return !m_amount->text().trimmed().isEmpty(); });
//     ...
//     if (accHoldsTypedWork(shell)) ... ask first ...
//
// The declaration ends with `holder`.
void accDeclareTypedWork(QWidget *holder, std::function<bool()> holds);

// Whether `root`, or a holder below it (a dialog of one of its pages
// included, though it is a window of its own), holds typed work now.
bool accHoldsTypedWork(const QWidget *root);
