#pragma once

#include "screens/acc_document_view.h"

class QWidget;

// A stored stock count, view-only (registered in the page factory for the
// operations history). No shortage goes to manufacturing from it.
QWidget *accStockCountView(const AccDocumentView &view, QWidget *parent);
