#include "screens/modules/cash/acc_voucher_form_page.h"

#include "l10n/acc_l10n.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_host.h"
#include "widgets/acc_purchase_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;

} // namespace

AccVoucherFormPage::AccVoucherFormPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                                       std::function<void()> onClose, AccJsonObject initialRecord, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_repositories(std::move(repositories))
    , m_restaurantName(std::move(restaurantName))
    , m_onClose(std::move(onClose))
    , m_initialRecord(std::move(initialRecord))
    , m_host(std::make_unique<AccWidgetHost>(this))
{
    accSetFormSurface(this, QStringLiteral("accVoucherFormPage"));
    m_header = new AccDialogHeader(QString(), AccIcons::receiptLong, this);
    m_header->setDraggable(false);
    // The dark strip a dialog's frame paints under its header.
    m_header->setAutoFillBackground(true);
    QPalette dark = m_header->palette();
    dark.setColor(QPalette::Window, AccColors::color(AccColors::dialogHeader));
    m_header->setPalette(dark);
    m_header->setOnClose([this] { close(); });
    m_body = new AccFormBody([this] { load(); }, this);
    m_body->placeUnder(m_header);

    // The form, then the footer: Print at one end, Close at the other.
    auto *column = new QVBoxLayout(m_body->content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("voucherPageFooter"));
    footer->setAutoFillBackground(true);
    QPalette palette = footer->palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::dialogFooter));
    footer->setPalette(palette);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(kPadding, 10, kPadding, 10);
    m_runner = new AccActionRunner(this, m_host.get());
    m_actions = new AccActionButtons(m_runner, footer);
    const QString area = kind == AccVoucherKind::expense ? QStringLiteral("expenses") : QStringLiteral("receipts");
    AccBusyButton *print = m_actions->add(AccAction<>{
        .key = QStringLiteral("print"), .labelKey = area + QStringLiteral(".print"), .glyph = AccIcons::print,
        .objectName = QStringLiteral("voucherPrint"),
        .task = [this]() -> QCoro::Task<> { return m_state ? m_state->print() : accDone(); }});
    footerRow->addWidget(print);
    footerRow->addStretch(1);
    m_close = new QPushButton;
    m_close->setObjectName(QStringLiteral("voucherClose"));
    AccPurchaseUi::compactButtonStyle(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    footerRow->addWidget(m_close);
    column->addWidget(footer);
    connect(m_runner, &AccActionRunner::changed, this, &AccVoucherFormPage::followRunner);

    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    load();
}

AccVoucherFormPage::~AccVoucherFormPage() = default;

AccBusyButton *AccVoucherFormPage::printButton() const
{
    return m_actions->button(QStringLiteral("print"));
}

void AccVoucherFormPage::load()
{
    const quint64 load = m_loads.next();
    m_loading = true;
    m_body->showState(true, std::nullopt);
    accRun(
        this, [repositories = m_repositories, kind = m_kind] { return AccVoucherSetup::load(repositories, kind); },
        [this, load](AccVoucherSetup setup) {
            if (m_loads.isCurrent(load))
                showForm(std::move(setup));
        },
        [this, load](const QString &text) {
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_body->showState(false, text);
        });
}

void AccVoucherFormPage::showForm(AccVoucherSetup setup)
{
    m_loading = false;
    AccVoucherFormState::Options options;
    options.kind = m_kind;
    options.restaurantName = m_restaurantName;
    options.setup = std::move(setup);
    options.initialRecord = m_initialRecord;
    // The page always shows the stored voucher without editing.
    options.viewOnly = true;
    options.host = m_host.get();
    AccVoucherFormState *old = m_state;
    m_state = new AccVoucherFormState(m_repositories, std::move(options), this);
    m_panel = new AccVoucherFormPanel(m_state);
    m_panel->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_scroll->setWidget(m_panel); // deletes the panel of an earlier load
    if (old)
        old->deleteLater();
    m_body->showState(false, std::nullopt);
    relabel();
}

void AccVoucherFormPage::close()
{
    if (m_runner->isRunning(QStringLiteral("print")))
        return;
    if (const std::function<void()> onClose = m_onClose)
        onClose();
}

void AccVoucherFormPage::followRunner()
{
    const bool printing = m_runner->isRunning(QStringLiteral("print"));
    m_close->setEnabled(!printing);
    m_header->setOnClose(printing ? std::function<void()>() : [this] { close(); });
}

void AccVoucherFormPage::relabel()
{
    m_header->setTitle(accT(m_kind == AccVoucherKind::expense ? QStringLiteral("history.detailExpense")
                                                              : QStringLiteral("history.detailReceipt")));
    m_close->setText(accT(QStringLiteral("purchases.close")));
}
