#pragma once

#include "screens/acc_document_view.h"

class QWidget;

// A stored expense and a stored receipt, view-only, from their list rows
// (registered in the page factory for the operations history).
QWidget *accExpenseView(const AccDocumentView &view, QWidget *parent);
QWidget *accReceiptView(const AccDocumentView &view, QWidget *parent);
