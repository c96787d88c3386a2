#pragma once

#include "models/acc_purchase.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

class AccActionButtons;
class AccBusyButton;
class AccDataTable;
class AccElidedLabel;
class AccEmptyState;
class AccLabeledField;
class AccPageLayout;
class AccPurchaseReversalCatalog;
class AccPurchaseReversalFormView;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The purchase returns page ("purchase_reversal"): with no invoice open, the
// catalog of return drafts waiting to be posted (pick an invoice to return,
// open, post, delete or print a draft); with one open, the return form.
// While the catalog loads it shows a spinner, after a failed load the error
// with Retry; neither ever hides an open form.
//
// It tells the shell whether an invoice is open (onFormOpenChanged with a
// bool), and false once more when it goes away.
class AccPurchaseReversalPage : public QWidget
{
    Q_OBJECT

public:
    explicit AccPurchaseReversalPage(const AccPageContext &context, QWidget *parent = nullptr);
    ~AccPurchaseReversalPage() override;

    AccPurchaseReversalCatalog *catalog() const { return m_catalog; }
    AccPageLayout *frame() const { return m_frame; }
    AccPurchaseReversalFormView *formView() const { return m_formView; }
    // The form is shown (an invoice is open).
    bool showsForm() const;

    // The catalog view's parts, for tests and pictures.
    QLineEdit *invoiceField() const { return m_invoice; }
    QToolButton *searchButton() const { return m_search; }
    AccElidedLabel *countLabel() const { return m_count; }
    AccBusyButton *printButton() const { return m_print; }
    AccBusyButton *postButton() const { return m_post; }
    AccBusyButton *deleteButton() const { return m_delete; }
    AccDataTable *catalogTable() const { return m_table; }
    AccEmptyState *emptyState() const { return m_empty; }

    // Loads the catalog again (Retry), its read ending with the page.
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCatalogView();
    void redraw();
    void relabel();
    // Runs a catalog action for the page: its reads end with the page.
    void run(QCoro::Task<> (AccPurchaseReversalCatalog::*action)());

    AccFormOpenCallback m_onFormOpenChanged;
    std::unique_ptr<AccWidgetHost> m_host;
    AccPurchaseReversalCatalog *m_catalog = nullptr;
    AccPageLayout *m_frame = nullptr;
    QStackedWidget *m_views = nullptr;
    QWidget *m_catalogView = nullptr;
    AccPurchaseReversalFormView *m_formView = nullptr;

    AccElidedLabel *m_title = nullptr;
    AccElidedLabel *m_count = nullptr;
    AccLabeledField *m_invoiceBox = nullptr;
    QLineEdit *m_invoice = nullptr;
    QToolButton *m_search = nullptr;
    AccActionButtons *m_buttons = nullptr;
    AccBusyButton *m_print = nullptr;
    AccBusyButton *m_post = nullptr;
    AccBusyButton *m_delete = nullptr;
    QStackedWidget *m_tableArea = nullptr;
    AccDataTable *m_table = nullptr;
    AccEmptyState *m_empty = nullptr;
    QList<AccPurchase> m_shownRows;
};

// The page factory's builder for "purchase_reversal".
QWidget *accPurchaseReversalPage(const AccPageContext &context, QWidget *parent);
