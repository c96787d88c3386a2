/*
 * Shows one stored expense or receipt voucher as a read-only page with Print and Close. The
 * constructor builds header, scroll area and footer and gives the base page hooks for loading, the
 * error text and closing. load() reads the lists, then showForm() builds a fresh state and panel
 * from them; until that first succeeds, m_state is null. Each load takes a ticket, so the answer
 * of an overtaken one is dropped.
 */
#include "screens/modules/cash/acc_voucher_form_page.h"

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "screens/modules/cash/acc_voucher_form_panel.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_host.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int kPadding = 16;

} // namespace

AccVoucherFormPage::AccVoucherFormPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                                       std::function<void()> onClose, AccJsonObject initialRecord, QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("Voucher"), nullptr, parent)
    , m_kind(kind)
    , m_repositories(std::move(repositories))
    , m_restaurantName(std::move(restaurantName))
    , m_initialRecord(std::move(initialRecord))
{
    m_header = new AccDialogHeader(QString(), AccIcons::receiptLong, this);
    m_header->setDraggable(false);
    // The dark strip a dialog's frame paints under its header.
    m_header->setAutoFillBackground(true);
    QPalette dark = m_header->palette();
    dark.setColor(QPalette::Window, AccColors::color(AccColors::dialogHeader));
    m_header->setPalette(dark);
    replaceTopBar(m_header);

    // The form, then the footer: Print at one end, Close at the other.
    m_scroll = new QScrollArea(content());
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *footer = new QWidget(content());
    footer->setObjectName(QStringLiteral("voucherPageFooter"));
    footer->setAutoFillBackground(true);
    QPalette palette = footer->palette();
    palette.setColor(QPalette::Window, AccColors::color(AccColors::dialogFooter));
    footer->setPalette(palette);
    m_close = new QPushButton(footer);
    m_close->setObjectName(QStringLiteral("voucherClose"));
    AccFormKit::compactButtonStyle(m_close);
    connect(m_close, &QPushButton::clicked, this, [this] { leave(); });

    // The kind picks the group of texts: the button of an expense reads "expenses.print", that of
    // a receipt "receipts.print".
    const QString area = kind == AccVoucherKind::expense ? QStringLiteral("expenses") : QStringLiteral("receipts");
    // The task looks at m_state when Print is pressed, not when the action is built; before a
    // first successful load it completes at once and prints nothing.
    AccAction<> print{.key = QStringLiteral("print"), .labelKey = area + QStringLiteral(".print"),
                      .glyph = AccIcons::print, .objectName = QStringLiteral("voucherPrint"),
                      .task = [this]() -> QCoro::Task<> { return m_state ? m_state->print() : accDone(); }};
    // The page always shows the stored voucher without editing.
    setUpForm({.load = [this] { load(); },
               .loading = [this] { return m_loading; },
               .errorText = [this] { return m_error; },
               .viewOnly = [] { return true; },
               .close = std::move(onClose)},
              {{.action = std::move(print)}}, nullptr, m_scroll, footer);
    // Laid out after setUpForm(), because printButton() looks up the button of the `print` action
    // handed over there.
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(kPadding, 10, kPadding, 10);
    footerRow->addWidget(printButton());
    footerRow->addStretch(1);
    footerRow->addWidget(m_close);
}

AccVoucherFormPage::~AccVoucherFormPage() = default;

AccBusyButton *AccVoucherFormPage::printButton() const
{
    return actionButton(QStringLiteral("print"));
}

void AccVoucherFormPage::load()
{
    // Compared again when the answer comes: if a retry has taken a second ticket, the late answer
    // of the first no longer matches and changes nothing.
    const quint64 load = m_loads.next();
    m_loading = true;
    m_error.reset();
    // Redraws before the request starts, so a retry shows the page as loading and without the
    // earlier error.
    refresh();
    // The work captures copies of the repositories and the kind, so it does not reach into the
    // page while it runs.
    accRun(
        this, [repositories = m_repositories, kind = m_kind] { return AccVoucherSetup::load(repositories, kind); },
        [this, load](AccVoucherSetup setup) {
            if (m_loads.isCurrent(load))
                showForm(std::move(setup));
        },
        [this, load](const QString &text) {
            // An overtaken failure must not end the loading state or put its error over the newer
            // load.
            if (!m_loads.isCurrent(load))
                return;
            m_loading = false;
            m_error = text;
            refresh();
        });
}

void AccVoucherFormPage::showForm(AccVoucherSetup setup)
{
    AccVoucherFormState::Options options;
    options.kind = m_kind;
    options.restaurantName = m_restaurantName;
    options.setup = std::move(setup);
    // Copied, not moved, because a later load builds its form from m_initialRecord again.
    options.initialRecord = m_initialRecord;
    options.viewOnly = true;
    options.host = host();
    // The old state is kept until setWidget() has deleted the panel that still points to it.
    AccVoucherFormState *old = m_state;
    m_state = new AccVoucherFormState(m_repositories, std::move(options), this);
    m_panel = new AccVoucherFormPanel(m_state);
    m_panel->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_scroll->setWidget(m_panel); // deletes the panel of an earlier load
    if (old)
        old->deleteLater();
    // Loading ends only when the form is in place, so this refresh finds a state and a panel to
    // show.
    m_loading = false;
    refresh();
}

// Close and the header's close button rest while the print preview is open.
void AccVoucherFormPage::redraw()
{
    const bool printing = busy();
    m_close->setEnabled(!printing);
    // While printing, the header gets an empty function and its button has nothing to call; the
    // next redraw puts leave() back.
    m_header->setOnClose(printing ? std::function<void()>() : [this] { leave(); });
}

void AccVoucherFormPage::relabel()
{
    // Chosen by m_kind, not m_state, so the title is right while the lists are still being read.
    m_header->setTitle(accT(m_kind == AccVoucherKind::expense ? QStringLiteral("history.detailExpense")
                                                              : QStringLiteral("history.detailReceipt")));
    m_close->setText(accT(QStringLiteral("purchases.close")));
}
