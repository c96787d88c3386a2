#pragma once

#include "screens/acc_page_context.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>

class AccBusyButton;
class AccDataTable;
class AccLabeledField;
class AccListPage;
class AccPageLayout;
class AccPurchaseReversalCatalog;
class AccPurchaseReversalFormView;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The purchase returns page ("purchase_reversal"): with no invoice open, the
// kit's list of return drafts waiting to be posted (pick an invoice to
// return, open, post, delete or print a draft); with one open, the return
// form. Every load of the list shows as a first one (the spinner; a failure
// shows the error with Retry); neither ever hides an open form.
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
    AccListPage *list() const { return m_list; }
    // The list's frame (its toolbar, loading and error views).
    AccPageLayout *frame() const;
    AccPurchaseReversalFormView *formView() const { return m_formView; }
    // The form is shown (an invoice is open).
    bool showsForm() const;

    // The list's parts, for tests and pictures.
    QLineEdit *invoiceField() const { return m_invoice; }
    QToolButton *searchButton() const { return m_search; }
    AccBusyButton *printButton() const;
    AccBusyButton *postButton() const;
    AccBusyButton *deleteButton() const;
    AccDataTable *catalogTable() const;

    // Loads the list again (Retry).
    void reload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildInvoiceField();
    void redraw();
    void openPicker();

    AccFormOpenCallback m_onFormOpenChanged;
    std::unique_ptr<AccWidgetHost> m_host;
    AccPurchaseReversalCatalog *m_catalog = nullptr;
    QStackedWidget *m_views = nullptr;
    AccListPage *m_list = nullptr;
    AccPurchaseReversalFormView *m_formView = nullptr;
    AccLabeledField *m_invoiceBox = nullptr;
    QLineEdit *m_invoice = nullptr;
    QToolButton *m_search = nullptr;
};

// The page factory's builder for "purchase_reversal".
QWidget *accPurchaseReversalPage(const AccPageContext &context, QWidget *parent);
