#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/cash/acc_voucher_form_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AccActionButtons;
class AccActionRunner;
class AccBusyButton;
class AccDialogHeader;
class AccFormBody;
class AccVoucherFormPanel;
class AccWidgetHost;
class QPushButton;
class QScrollArea;

// A stored expense or receipt voucher filling a page, read-only, as the
// operations history shows it: the form's header (the voucher icon, the
// title, a close button), the form, and a footer with Print and Close.
//
// The page reads what the form shows by itself, one list after another
// (AccVoucherSetup::load), with a centred spinner meanwhile; a failure shows
// its text with a retry. Print previews the voucher as it was handed in
// (busy, one at a time, its failure told); Close and the header's close
// button call `onClose` (inactive while printing).
class AccVoucherFormPage : public QWidget
{
    Q_OBJECT

public:
    AccVoucherFormPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                       std::function<void()> onClose, AccJsonObject initialRecord, QWidget *parent = nullptr);
    ~AccVoucherFormPage() override;

    AccVoucherKind kind() const { return m_kind; }
    AccFormBody *body() const { return m_body; }
    AccDialogHeader *header() const { return m_header; }
    // The form once the lists are read; null before.
    AccVoucherFormState *state() const { return m_state; }
    AccVoucherFormPanel *panel() const { return m_panel; }
    AccBusyButton *printButton() const;
    QPushButton *closeButton() const { return m_close; }
    bool loading() const { return m_loading; }

    // Reads the lists again (the error state's retry).
    void load();

private:
    void showForm(AccVoucherSetup setup);
    void close();
    void relabel();
    void followRunner();

    AccVoucherKind m_kind;
    AccRepositories m_repositories;
    QString m_restaurantName;
    std::function<void()> m_onClose;
    AccJsonObject m_initialRecord;
    std::unique_ptr<AccWidgetHost> m_host;
    AccLoadTicket m_loads;
    bool m_loading = true;
    AccDialogHeader *m_header = nullptr;
    AccFormBody *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    AccVoucherFormState *m_state = nullptr;
    AccVoucherFormPanel *m_panel = nullptr;
    AccActionRunner *m_runner = nullptr;
    AccActionButtons *m_actions = nullptr;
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
