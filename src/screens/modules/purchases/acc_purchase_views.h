#pragma once

#include "screens/acc_document_view.h"

class QWidget;

// A stored purchase and a stored purchase return, view-only (registered in
// the page factory for the operations history).
QWidget *accPurchaseView(const AccDocumentView &view, QWidget *parent);
QWidget *accPurchaseReturnView(const AccDocumentView &view, QWidget *parent);
