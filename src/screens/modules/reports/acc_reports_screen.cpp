/*
 * Runs the reports page: a bar of filters above a stack that shows a spinner, an error, a no-data
 * text or the loaded report. The controls write into AccReportsState, and its changed signal leads
 * to redraw(), which brings the controls and the content back in line with the state. The state
 * and the action bar have to exist before the filters are built, as the callbacks and the export
 * use them. A report view is replaced only when the data revision, the kind or the language
 * differs from what is shown. Print and export share one runner, whose changes redraw the page as
 * well.
 */
#include "screens/modules/reports/acc_reports_screen.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_reports_printer.h"
#include "screens/acc_page_context.h"
#include "screens/modules/reports/acc_report_views.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_action.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_scroll_area.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_snack_bar.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr QRgb kBackground = 0xFFEEF0F4;
constexpr QRgb kMenuGlyph = 0xFF6B7280;

// A dense menu of the filter bar.
QComboBox *menu(const char *objectName)
{
    // Goes into a field shell of AccFormKit, so it is made without a parent and without a frame of
    // its own.
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(objectName));
    box->setFont(AccTextStyle{.size = 11, .weight = 600}.font());
    box->setFrame(false);
    box->setIconSize(QSize(16, 16));
    return box;
}

// Fills `box` with (text, value) entries, keeping the current choice.
void refill(QComboBox *box, const QList<std::pair<QString, QVariant>> &entries, const QVariant &current,
            char16_t glyph = 0)
{
    // clear() and addItem() move the current index on their way; with the signals blocked nobody
    // hears of these passing values.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto &[text, value] : entries)
        box->addItem(text, value);
    // A glyph of 0 means entries without icons.
    if (glyph) {
        for (int i = 0; i < box->count(); ++i)
            box->setItemIcon(i, accIconPixmap(glyph, AccColors::color(kMenuGlyph), 16));
    }
    // findData() gives -1 for a choice that is no longer offered; the 0 then selects the first
    // entry instead of leaving the menu blank.
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

QString typeDisplay(const AccJsonObject &row)
{
    // The language is asked for at each call, so a lookup made at the start follows a later change
    // of language.
    return AccLocalizedName::resolve(row, accLanguage());
}

std::optional<AccJsonObject> resolveType(const QList<AccJsonObject> &rows, const QString &text)
{
    return accReportResolveType(rows, text, accLanguage());
}

} // namespace

AccReportsScreen::AccReportsScreen(AccRepositories repositories, QString restaurantName, QWidget *parent)
    : QWidget(parent), m_repositories(repositories), m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("shellPage_reports"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // colour set below would not show.
    setAutoFillBackground(true);
    // The local variable hides the function of the same name, hence the `this->`.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AccColors::color(kBackground));
    setPalette(palette);

    // m_repositories took its copy in the initializer list, so the parameter can be moved from
    // now. The state comes before everything that calls into it.
    m_state = new AccReportsState(std::move(repositories), this);
    // Made before the bar, which is given a pointer to it.
    m_host = std::make_unique<AccWidgetHost>(this);
    m_actions = new AccActionBar(this, m_host.get());

    // The page scrolls only in a window too short for the whole filters
    // card and the report's least height (the smallest window).
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new AccPageScrollArea(this);
    frame->addWidget(scroll);
    auto *column = new QVBoxLayout(scroll->content());
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(8);
    // Creates m_filters for the next line and needs m_state and m_actions; buildContent() does the
    // same for m_content.
    buildFilters();
    column->addWidget(m_filters);
    buildContent();
    auto *card = new AccContentCard(this, m_content);
    card->setObjectName(QStringLiteral("accReportsContent"));
    card->setPadding(QMargins(12, 12, 12, 12));
    column->addWidget(card, 1);

    // Connected only after the filters and the content are built, because redraw() touches nearly
    // all of their widgets.
    connect(m_state, &AccReportsState::changed, this, &AccReportsScreen::redraw);
    connect(m_state, &AccReportsState::periodTextChanged, this, &AccReportsScreen::showPeriodTexts);
    connect(m_state, &AccReportsState::told, this, [this](const QString &text) { showAccSnackBar(this, text); });
    // The print and the export run on the bar's runner.
    connect(m_actions, &AccActionBar::changed, this, &AccReportsScreen::redraw);
    accOnLocaleChanged(this, [this] {
        // Where the keyboard waits while a report loads.
        m_filters->setAccessibleName(accT(QStringLiteral("nav.reports")));
        // The entries are plain translated texts and have to be made anew. The choices survive,
        // since fillMenus() takes them from the state.
        fillMenus();
        m_supplier->setHint(accLabel("purchases.supplierLookupHint"));
        m_debtAccount->setHint(accLabel("debt_statement.accountLookupHint"));
        m_expenseType->setHint(accLabel("history.filterTypeHint"));
        m_receiptType->setHint(accLabel("receipts.typeLookupHint"));
        redraw();
    });

    // Today's daily report.
    const QString today = todayIso();
    // The order matters: the dates go in first, then the fields, menus and content are brought in
    // line with them, and load() comes last, when the page can already show its progress.
    m_state->setFromText(today);
    m_state->setToText(today);
    showPeriodTexts();
    fillMenus();
    redraw();
    m_state->load();
}

// The unique_ptr m_host can only be destroyed where AccWidgetHost is a complete type, as it is
// here.
AccReportsScreen::~AccReportsScreen() = default;

// ---- the filter bar ------------------------------------------------------------------------

AccLookupField *AccReportsScreen::lookup(AccLabeledField *&box, const QString &labelKey, const QString &hintKey,
                                         Choose choose, Rows rows, AccLookupField::Display display,
                                         AccLookupField::Resolve resolve, Picker picker)
{
    // A choice loads at once; editing the text over a choice drops it and
    // loads without it.
    auto field = std::make_shared<QPointer<AccLookupField>>();
    // The first callback needs the very field being constructed, so it reaches it through a shared
    // QPointer that is filled right after. The QPointer is null until then and again once the
    // field is gone, and as it owns nothing, the field does not keep itself alive.
    auto *created = new AccLookupField(
        std::nullopt, {},
        [field, choose = std::move(choose)](const std::optional<AccJsonObject> &row) {
            // The field takes the row before the state hears of it. An empty row passes the same
            // way and clears the choice in both.
            if (*field)
                (*field)->setValue(row);
            choose(row);
        },
        std::move(display), std::move(resolve),
        [page = QPointer<QWidget>(this), rows = std::move(rows), picker](QString query) {
            // The rows are fetched when the picker opens, so it offers what the state holds at
            // that moment and not what it held when the filters were built.
            return picker(page, rows(), std::move(query));
        },
        accT(hintKey));
    *field = created;
    // Handed back through the reference, so that redraw() can hide the label together with its
    // field.
    box = m_filters->addField(labelKey, created, 220);
    return created;
}

void AccReportsScreen::buildFilters()
{
    m_filters = new AccFilterBar(QStringLiteral("accReportsFilters"), this);
    // The state outlives the filters (both are the page's; the state is made first).
    AccReportsState *state = m_state;
    m_filters->alignBottoms();

    m_kindMenu = menu("accReportsKind");
    // activated() is sent for a choice by the user and not for setCurrentIndex(), so redraw() can
    // move the menu without selecting a kind again.
    connect(m_kindMenu, &QComboBox::activated, this, [this](int index) {
        m_state->selectKind(AccReportKind(m_kindMenu->itemData(index).toInt()));
    });
    m_filters->addField(QStringLiteral("reports.pickReport"), AccFormKit::fieldShell({m_kindMenu}), 240);

    m_stationMenu = menu("accReportsStation");
    connect(m_stationMenu, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_stationMenu->itemData(index);
        // The "all stations" entry carries a null value, which becomes no station at all; another
        // entry passes its key.
        m_state->setStation(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    m_stationBox = m_filters->addField(QStringLiteral("reports.filterPrintStation"),
                                       AccFormKit::fieldShell({m_stationMenu}), 160);

    m_paymentMenu = menu("accReportsPurchasePayment");
    connect(m_paymentMenu, &QComboBox::activated, this,
            [this](int index) { m_state->setPurchasePayment(m_paymentMenu->itemData(index).toString()); });
    m_paymentBox = m_filters->addField(QStringLiteral("reports.filterPurchasePayment"),
                                       AccFormKit::fieldShell({m_paymentMenu}), 190);
    // The four lookups differ only in their texts, the state's setter and list, and the way a row
    // is shown, resolved and picked; lookup() does the rest.
    m_supplier = lookup(m_supplierBox, QStringLiteral("reports.filterSupplier"),
                        QStringLiteral("purchases.supplierLookupHint"),
                        [state](std::optional<AccJsonObject> row) { state->setSupplier(std::move(row)); },
                        [state] { return state->suppliers(); }, accSupplierNameDisplay, accResolveLookupByCodeOrName,
                        &showAccPurchaseSupplierPickerDialog);

    m_paymentsMenu = menu("accReportsIncludePayments");
    connect(m_paymentsMenu, &QComboBox::activated, this,
            [this](int index) { m_state->setIncludePayments(m_paymentsMenu->itemData(index).toBool()); });
    m_paymentsBox = m_filters->addField(QStringLiteral("reports.includePayments"),
                                        AccFormKit::fieldShell({m_paymentsMenu}), 170);
    m_debtAccount = lookup(m_debtAccountBox, QStringLiteral("reports.filterDebtAccount"),
                           QStringLiteral("debt_statement.accountLookupHint"),
                           [state](std::optional<AccJsonObject> row) { state->setDebtAccount(std::move(row)); },
                           [state] { return state->debtAccounts(); }, accDebtAccountNameDisplay, accResolveLookupByCodeOrName,
                           &showAccDebtAccountPickerDialog);
    m_expenseType = lookup(m_expenseTypeBox, QStringLiteral("reports.filterExpenseType"),
                           QStringLiteral("history.filterTypeHint"),
                           [state](std::optional<AccJsonObject> row) { state->setExpenseType(std::move(row)); },
                           [state] { return state->expenseTypes(); }, typeDisplay, resolveType, &showAccExpenseTypePickerDialog);
    m_receiptType = lookup(m_receiptTypeBox, QStringLiteral("reports.filterReceiptType"),
                           QStringLiteral("receipts.typeLookupHint"),
                           [state](std::optional<AccJsonObject> row) { state->setReceiptType(std::move(row)); },
                           [state] { return state->receiptTypes(); }, typeDisplay, resolveType, &showAccReceiptTypePickerDialog);

    // Typed dates count from the next load.
    m_from = AccFormKit::dateField();
    m_to = AccFormKit::dateField();
    // Each keystroke goes to the state. showPeriodTexts() carries dates the other way, for
    // instance after the button for today.
    connect(m_from->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { m_state->setFromText(text); });
    connect(m_to->edit(), &QLineEdit::textChanged, this, [this](const QString &text) { m_state->setToText(text); });
    m_filters->addField(QStringLiteral("reports.filterFrom"), m_from, 130);
    m_filters->addField(QStringLiteral("reports.filterTo"), m_to, 130);

    m_today = m_filters->addButton(QStringLiteral("reports.today"), AccButtonKind::outlined,
                                   [this] { m_state->setToday(); });
    m_thisMonth = m_filters->addButton(QStringLiteral("reports.thisMonth"), AccButtonKind::outlined,
                                       [this] { m_state->setThisMonth(); });
    // The way to load a typed period, as typing alone starts nothing. Refresh makes the same call.
    m_apply = m_filters->addButton(QStringLiteral("reports.applyFilters"), AccButtonKind::tonal,
                                   [this] { m_state->load(); });
    m_refresh = m_filters->addButton(QStringLiteral("reports.refresh"), AccButtonKind::outlined,
                                     [this] { m_state->load(); }, AccIcons::refresh);

    // The workbook of the chosen report with the filters as they stand.
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("report-daily"),
        .exportList = [this] { return m_state->exportReport(); },
        .exportReady = [this] { return m_state->canExport() && m_state->exportQuery().has_value(); },
    }, m_actions->runner());
    // m_sheets was given the action bar's runner, so m_actions has to exist before this function
    // runs. The export counts as ready only when the state allows it and also has a query for the
    // filters.
    m_filters->addWidget(m_sheets->exportButton());
    // The action bar makes the button and the filter bar places it. The key "print" is how
    // printButton() and print() find it again, so the three have to agree.
    AccBusyButton *print = m_actions->add({
        .key = QStringLiteral("print"),
        .labelKey = QStringLiteral("reports.print"),
        .glyph = AccIcons::print,
        .kind = AccButtonKind::filled,
        .look = AccActionLook::sheet,
        .objectName = QStringLiteral("accReportsPrint"),
        .enabled = [this] { return m_state->canPrint(); },
        .task = [this] { return printHeld(); },
    });
    m_filters->addWidget(print);
}

void AccReportsScreen::fillMenus()
{
    // The kind is stored as an int, which is what the menu's handler converts back and what
    // redraw() searches for.
    QList<std::pair<QString, QVariant>> kinds;
    for (const AccReportKindInfo &info : accReportKinds())
        kinds.append({accT(info.titleKey), int(info.kind)});
    refill(m_kindMenu, kinds, int(m_state->kind()));
    {
        // refill() can only put one glyph on all entries, so the icon of each kind is set
        // afterwards. The same index fits both lists, as the menu was just filled from
        // accReportKinds() in order.
        const QSignalBlocker quiet(m_kindMenu);
        for (int i = 0; i < m_kindMenu->count(); ++i) {
            m_kindMenu->setItemIcon(
                i, accIconPixmap(accReportKinds().at(i).glyph, AccColors::color(kMenuGlyph), 16));
        }
    }

    // The entry for all stations comes on top of the state's options, so 4 options make 5 entries;
    // redraw() counts on that.
    QList<std::pair<QString, QVariant>> stations{{accLabel("reports.allPrintStations"), QVariant()}};
    for (const AccJsonObject &option : m_state->stationOptions()) {
        const QString key = asString(option, "key").value_or(QString());
        const QString caption = asString(option, "label").value_or(QString());
        // An option without a label shows its key, and the key is the value in both cases.
        stations.append({caption.isEmpty() ? key : caption, key});
    }
    refill(m_stationMenu, stations, m_state->station() ? QVariant(*m_state->station()) : QVariant());

    refill(m_paymentMenu,
           {{accLabel("reports.purchasePaymentAll"), AccReportsState::paymentAll},
            {accLabel("reports.paymentCredit"), AccReportsState::paymentCredit},
            {accLabel("reports.paymentPaid"), AccReportsState::paymentPaid}},
           m_state->purchasePayment());
    // The values are real booleans, read back with toBool() in the handler and in redraw().
    refill(m_paymentsMenu,
           {{accLabel("reports.typeDebtChargesOnly"), false}, {accLabel("reports.typeDebtWithPayments"), true}},
           m_state->includePayments());
}

void AccReportsScreen::showPeriodTexts()
{
    // setText() on an unchanged text would throw the cursor to the end while the user types. When
    // the texts differ, textChanged writes the new one back to the state, which holds it already.
    if (m_from->text() != m_state->fromText())
        m_from->setText(m_state->fromText());
    if (m_to->text() != m_state->toText())
        m_to->setText(m_state->toText());
}

// ---- the content ---------------------------------------------------------------------------

void AccReportsScreen::buildContent()
{
    // The stack has four pages that stay for the life of the page; redraw() only chooses among
    // them.
    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("accReportsContentStack"));

    m_spinner = new QWidget(m_content);
    auto *spinner = new QVBoxLayout(m_spinner);
    spinner->addWidget(new AccSpinner(m_spinner), 0, Qt::AlignCenter);
    m_content->addWidget(m_spinner);

    m_error = new AccEmptyState(m_content);
    m_error->setIcon(AccIcons::errorOutline);
    m_error->setTone(AccEmptyTone::error);
    // Lets the user try the same report again from the error page.
    m_error->setAction([this] { m_state->load(); });
    m_content->addWidget(m_error);

    // Starts empty, as redraw() sets the text each time it shows this page, in the language of
    // that moment.
    m_noData = accStyledLabel(QString(), AccTextStyle{.size = 13, .weight = 600, .color = AccColors::mutedText},
                              m_content);
    m_noData->setAlignment(Qt::AlignCenter);
    m_content->addWidget(m_noData);

    // The holder stays in the stack while the report view inside it comes and goes, so replacing a
    // view leaves the other pages alone.
    m_viewHolder = new QWidget(m_content);
    auto *holder = new QVBoxLayout(m_viewHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_content->addWidget(m_viewHolder);
}

// Works from the state alone and may run several times during one load, as the state, the action
// bar and a language change all call it. Steps that would cost the user their place are therefore
// tied to a comparison.
void AccReportsScreen::redraw()
{
    const bool loading = m_state->loading();
    const AccReportKind kind = m_state->kind();

    // The filters of the chosen report.
    {
        // The kind can also change through chooseKind(), without the menu, so the menu is set from
        // the state.
        const QSignalBlocker quiet(m_kindMenu);
        m_kindMenu->setCurrentIndex(m_kindMenu->findData(int(kind)));
    }
    // Refilling is limited to menus out of step with the state. The 1 stands for the entry for all
    // stations: 3 options have to give 4 entries.
    if (m_stationMenu->count() != m_state->stationOptions().size() + 1
        || m_paymentMenu->currentData().toString() != m_state->purchasePayment()
        || m_paymentsMenu->currentData().toBool() != m_state->includePayments()
        || m_stationMenu->currentData() != (m_state->station() ? QVariant(*m_state->station()) : QVariant()))
        fillMenus();
    // The station filter needs both the item sales report and at least one station; without
    // options the menu would offer only "all".
    m_stationBox->setVisible(kind == AccReportKind::items && !m_state->stationOptions().isEmpty());
    m_paymentBox->setVisible(kind == AccReportKind::purchases);
    m_supplierBox->setVisible(kind == AccReportKind::purchases);
    m_paymentsBox->setVisible(kind == AccReportKind::debt);
    m_debtAccountBox->setVisible(kind == AccReportKind::debt);
    m_expenseTypeBox->setVisible(kind == AccReportKind::expensesByType);
    m_receiptTypeBox->setVisible(kind == AccReportKind::receiptsByType);
    // Addresses of the state's own values, which saves copies; they are used up in the loop right
    // below.
    const std::pair<AccLookupField *, const std::optional<AccJsonObject> *> lookups[] = {
        {m_supplier, &m_state->supplier()},
        {m_debtAccount, &m_state->debtAccount()},
        {m_expenseType, &m_state->expenseType()},
        {m_receiptType, &m_state->receiptType()},
    };
    // Hidden lookups are set too, so each shows the right choice as soon as its kind is selected.
    for (const auto &[field, value] : lookups)
        field->setValue(*value);
    m_supplier->setRows(m_state->suppliers());
    m_debtAccount->setRows(m_state->debtAccounts());
    m_expenseType->setRows(m_state->expenseTypes());
    m_receiptType->setRows(m_state->receiptTypes());

    // A control that rests while a report loads keeps the keyboard's place.
    for (QWidget *control : {static_cast<QWidget *>(m_kindMenu), static_cast<QWidget *>(m_stationMenu),
                             static_cast<QWidget *>(m_paymentMenu), static_cast<QWidget *>(m_paymentsMenu),
                             static_cast<QWidget *>(m_today), static_cast<QWidget *>(m_thisMonth),
                             static_cast<QWidget *>(m_apply), static_cast<QWidget *>(m_refresh)})
        accSetEnabledKeepingFocus(control, !loading, m_filters);
    // Replaces the stem "report-daily" given at construction, so the export is named after the
    // kind now chosen.
    m_sheets->setExportStem(QStringLiteral("report-") + m_state->slug());
    m_sheets->update(loading, m_state->data().has_value());
    m_actions->refresh();

    // The content.
    if (loading) {
        // The branches go by precedence: loading covers an earlier error, an error covers data
        // still held, and the report comes only when the state holds the chosen kind.
        m_content->setCurrentWidget(m_spinner);
    } else if (m_state->error()) {
        m_error->setMessage(*m_state->error());
        m_content->setCurrentWidget(m_error);
    } else if (!m_state->holdsChosenKind()) {
        m_noData->setText(accLabel("reports.noData"));
        m_content->setCurrentWidget(m_noData);
    } else {
        const AccLocale language = accLanguage();
        // When all three match, the view stays, so a redraw for another reason, such as a print
        // starting, keeps its scroll position and active row.
        if (!m_view || m_shownRevision != m_state->dataRevision() || m_shownKind != kind
            || m_shownLanguage != language) {
            // redraw may run from a signal of the old view's own widgets:
            // it leaves the screen now and is freed once that signal is done.
            if (m_view) {
                // Taking the parent away also removes the view from the holder's layout, which
                // leaves the room to the new one.
                m_view->hide();
                m_view->setParent(nullptr);
                m_view->deleteLater();
            }
            // The input holds references, so the report and the state have to stay as they are
            // during the call. data() has a value here, as the branch above has ruled out a
            // missing report.
            m_view = accReportView({.report = *m_state->data(), .kind = kind, .filters = *m_state,
                                    .language = language});
            m_viewHolder->layout()->addWidget(m_view);
            // All three are noted together with the new view; with one left out, the comparison
            // above would rebuild on each redraw or miss a change.
            m_shownRevision = m_state->dataRevision();
            m_shownKind = kind;
            m_shownLanguage = language;
        }
        m_content->setCurrentWidget(m_viewHolder);
    }
}

// Gets the keys the focused child leaves unhandled, so the report can be paged while the focus is
// on a button of the filter bar.
void AccReportsScreen::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Takes the plain keys only: with Shift, Ctrl or Alt they go on to the base class, while the
    // keypad flag is masked out so that the keypad's page keys work too. Another page of the stack
    // being shown also passes them on.
    if ((key == Qt::Key_PageDown || key == Qt::Key_PageUp) && !(event->modifiers() & ~Qt::KeypadModifier) && m_view
        && m_content->currentWidget() == m_viewHolder) {
        // The sectioned report scrolls as a whole; a flat one is its table.
        QAbstractScrollArea *body = qobject_cast<QScrollArea *>(m_view);
        // The cast gives null for a flat view, which is a plain widget around its table.
        if (!body)
            body = m_view->findChild<AccDataTable *>();
        if (body) {
            // Moves the bar by one page step of its own, the same for a scroll area and a table.
            body->verticalScrollBar()->triggerAction(key == Qt::Key_PageDown ? QAbstractSlider::SliderPageStepAdd
                                                                             : QAbstractSlider::SliderPageStepSub);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// ---- export and print ----------------------------------------------------------------------

void AccReportsScreen::chooseKind(AccReportKind kind)
{
    // Takes the same way as a choice in the menu, which follows when the state reports its change.
    m_state->selectKind(kind);
}

AccExcelButton *AccReportsScreen::exportButton() const
{
    return m_sheets->exportButton();
}

AccBusyButton *AccReportsScreen::printButton() const
{
    return m_actions->button(QStringLiteral("print"));
}

QCoro::Task<> AccReportsScreen::exportExcel()
{
    // Not a coroutine itself: the task of m_sheets is handed on for the caller to await.
    return m_sheets->exportList();
}

QCoro::Task<> AccReportsScreen::print()
{
    // Triggers the action registered in buildFilters(), so it runs the same task, printHeld(), as
    // the button.
    return m_actions->trigger(QStringLiteral("print"));
}

// The held report of the chosen kind, in the interface language; ends when
// the preview closes.
QCoro::Task<> AccReportsScreen::printHeld()
{
    // Comes before the print task is created. A report has to be held at this point, as data() is
    // dereferenced below; canPrint() is the condition the action was given for it.
    m_state->applyRequestLocale();
    return AccReportsPrinter::printReport(this, m_state->includePayments(), m_state->slug(), accLanguage(),
                                          m_repositories.api().createdByName(), *m_state->data(), m_restaurantName);
}

QWidget *accReportsPage(const AccPageContext &context, QWidget *parent)
{
    // The new page belongs to `parent`. Its constructor already starts loading today's daily
    // report, so creating it sends the first request.
    return new AccReportsScreen(context.repositories, context.restaurantName, parent);
}
