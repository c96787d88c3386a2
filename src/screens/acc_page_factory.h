#pragma once

#include "screens/acc_document_view.h"
#include "screens/acc_history_kind.h"
#include "screens/acc_page_context.h"

#include <QString>

#include <functional>

class QWidget;

// Makes the page of a navigation key as a child of `parent`.
using AccPageBuilder = std::function<QWidget *(const AccPageContext &context, QWidget *parent)>;

// The one place that knows which page each of the 29 navigation keys shows,
// so that the shell includes no page's header.
//
// A module registers its page with one line in acc_page_factory.cpp: it
// replaces its key's placeholder line with
//
//     ACC_PAGE("purchases", accPurchasesPage);
//
// where the page's own source defines the builder, which makes the page from
// the context and connects it to context.updates for the values that change
// while it lives:
//
//     QWidget *accManufacturingIssuePage(const AccPageContext &context, QWidget *parent)
//     {
//         auto *page = new AccStockIssuePage(AccStockIssuePage::Kind::manufacturing, context.repositories,
//             context.restaurantName, context.onFormOpenChanged, context.initialDraftId,
//             context.onInitialDraftConsumed, parent);
//         QObject::connect(context.updates, &AccPageUpdates::manufacturingDraftIdChanged,
//                          page, &AccStockIssuePage::setInitialDraftId);
//         return page;
//     }
//
// A key whose page is not built yet shows a placeholder with the page's name
// (AccPlaceholderPage). Nothing else in the shell changes for a new page.
//
// The same table holds the view-only form of each kind of document the
// operations history lists, so that the history includes no other module:
// the module that owns a kind defines its builder (AccDocumentViewBuilder)
// and registers it with one line,
//
//     ACC_VIEW(AccHistoryKind::stockCounts, accStockCountView);
class AccPageFactory
{
public:
    // The page of context.key; a key the table does not hold gets the
    // dashboard's page.
    static QWidget *build(const AccPageContext &context, QWidget *parent);

    // The keys the table holds (the 29 keys of the navigation).
    static QStringList keys();

    // The view-only form of a stored document of `kind`, by the builder its
    // module registered; none for a kind no module registered.
    static QWidget *buildDocumentView(AccHistoryKind kind, const AccDocumentView &view, QWidget *parent);

    // Tests: builds `key` with `builder` instead (an empty builder restores
    // the table's), until clearTestBuilders().
    static void setTestBuilder(const QString &key, AccPageBuilder builder);
    static void clearTestBuilders();
};
