#pragma once

#include "screens/acc_document_view.h"

class QWidget;

// A stored manufacturing issue and a stored waste issue, view-only, from
// their id and fetched draft (registered in the page factory for the
// operations history).
QWidget *accManufacturingIssueView(const AccDocumentView &view, QWidget *parent);
QWidget *accWasteIssueView(const AccDocumentView &view, QWidget *parent);
