#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// A stored document to show read-only (the operations history opens its
// rows so): its id, the record fetched for it (or the list row of an
// expense or a receipt) and what every form takes.
struct AccDocumentView
{
    AccRepositories repositories;
    QString restaurantName;
    qint64 id = 0;
    AccJson record = AccJson::object();
    // The form's close: back to where it was opened from.
    std::function<void()> onClose;
};

// Makes the view-only form of one kind of document, without a saved
// callback, as a child of `parent`. Each module that owns a kind defines
// its builder; the page factory registers it for the kind.
using AccDocumentViewBuilder = QWidget *(*)(const AccDocumentView &view, QWidget *parent);
