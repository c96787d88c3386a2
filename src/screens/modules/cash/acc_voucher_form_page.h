#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/cash/acc_voucher_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AccBusyButton;
class AccDialogHeader;
class AccVoucherFormPanel;
class QPushButton;
class QScrollArea;

// A stored expense or receipt voucher filling a page, read-only, as the
// operations history shows it: the form's header (the voucher icon, the
// title, a close button), the form, and a footer with Print and Close.
//
// The page reads what the form shows by itself, one list after another
// (AccVoucherSetup::load), with a centred spinner meanwhile; a failure shows
// its text with a retry. Print (a kit action) previews the voucher as it was
// handed in; Close and the header's close button call `onClose` (inactive
// while printing).
class AccVoucherFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    AccVoucherFormPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                       std::function<void()> onClose, AccJsonObject initialRecord, QWidget *parent = nullptr);
    ~AccVoucherFormPage() override;

    AccVoucherKind kind() const { return m_kind; }
    AccDialogHeader *header() const { return m_header; }
    // The form once the lists are read; null before.
    AccVoucherFormState *state() const { return m_state; }
    AccVoucherFormPanel *panel() const { return m_panel; }
    AccBusyButton *printButton() const;
    QPushButton *closeButton() const { return m_close; }
    bool loading() const { return m_loading; }

    // Reads the lists again (the error state's retry).
    void load();

protected:
    void redraw() override;
    void relabel() override;

private:
    void showForm(AccVoucherSetup setup);

    AccVoucherKind m_kind;
    AccRepositories m_repositories;
    QString m_restaurantName;
    AccJsonObject m_initialRecord;
    AccLoadTicket m_loads;
    bool m_loading = true;
    std::optional<QString> m_error;
    AccDialogHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    AccVoucherFormState *m_state = nullptr;
    AccVoucherFormPanel *m_panel = nullptr;
    QPushButton *m_close = nullptr;
};

// The page of a stored expense (`initialRecord`), read-only.
class AccExpenseFormPage : public AccVoucherFormPage
{
    Q_OBJECT

public:
    AccExpenseFormPage(AccRepositories repositories, QString restaurantName, std::function<void()> onClose,
                       AccJsonObject initialRecord, QWidget *parent = nullptr)
        : AccVoucherFormPage(AccVoucherKind::expense, std::move(repositories), std::move(restaurantName),
                             std::move(onClose), std::move(initialRecord), parent)
    {
    }
};

// The page of a stored receipt (`initialRecord`), read-only.
class AccReceiptFormPage : public AccVoucherFormPage
{
    Q_OBJECT

public:
    AccReceiptFormPage(AccRepositories repositories, QString restaurantName, std::function<void()> onClose,
                       AccJsonObject initialRecord, QWidget *parent = nullptr)
        : AccVoucherFormPage(AccVoucherKind::receipt, std::move(repositories), std::move(restaurantName),
                             std::move(onClose), std::move(initialRecord), parent)
    {
    }
};
