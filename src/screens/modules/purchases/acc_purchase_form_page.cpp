/*
 * Shows a purchase invoice as a form of header fields, a table of lines and a footer of totals,
 * all drawn from one AccPurchaseFormState. Typed text goes into the state through bindText and
 * comes back through showText, while other changes arrive by the state's changed signal and are
 * drawn by the redraw methods. Saving, posting and printing are coroutines; they look at a
 * QPointer after a wait before they use the page again, because it may be gone by then. Lines are
 * added and edited in a dialog that opens once a warehouse, a supplier and a currency are chosen.
 * Sizes are worked out in arrange, which runs again whenever the width, the height or the labels
 * change.
 */
#include "screens/modules/purchases/acc_purchase_form_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/modules/purchases/acc_purchase_add_item_dialog.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_cash_by_currency.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_header_height.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_kept_text.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_wrap_layout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using Text = AccPurchaseFormState::Text;

namespace {

// QRgb keeps its alpha in the top byte, so both tints are the same red: 0x1F is 31 of 255, about
// 12 percent, and 0x0A is 10 of 255, about 4 percent.
constexpr QRgb kTonalFill = 0x1FE9252E;
constexpr QRgb kNoLinesFill = 0x0AE9252E;

// Copies the record, so a lookup field keeps its own value and does not depend on how long the
// state's pointer stays valid. Null becomes an empty optional, which clears the field.
std::optional<AccJsonObject> purchaseOptionalOf(const AccJsonObject *record)
{
    return record ? std::optional<AccJsonObject>(*record) : std::nullopt;
}

// The pointer leads into the given optional and is valid only while that optional lives, here for
// the length of a field's change callback. An empty optional gives null, which tells the state
// that nothing is chosen.
const AccJsonObject *pointerTo(const std::optional<AccJsonObject> &record)
{
    return record ? &*record : nullptr;
}

// A cell of the lines table: one line of 12-px text, weight 600 unless given.
AccTableCell purchaseLineCell(const QString &text, int weight = 600, QRgb color = AccColors::text)
{
    return accTextCell(text, color, weight).withSize(12);
}

// An amount in a cell, reading left to right in every language.
QString amountText(const QString &formatted)
{
    return accLtrIsolated(formatted);
}

// Sets each of `fields` `width` wide (the wrap layout around them places n a row).
void setWidths(const QList<AccLabeledField *> &fields, int width)
{
    for (AccLabeledField *field : fields)
        field->setFixedWidth(width);
}

// The width of each of n fields sharing `width` with gaps of 12, at least
// `minimum` and at most the width.
int fieldWidth(int width, int n, int minimum)
{
    // The gaps are taken off first and the division rounds down, so n fields and their gaps never
    // exceed the width: 1000 for four gives (1000 - 36) / 4 = 241, and 4 * 241 + 36 = 1000.
    const int share = (width - (n - 1) * AccPurchaseFormPage::gap) / n;
    // std::clamp needs its lower bound to be no higher than its upper one. With a width of 100 and
    // a minimum of 120 the lower bound becomes 100, equal to the upper one, so the field takes the
    // whole width.
    return std::clamp(share, std::min(minimum, width), std::max(width, 0));
}

} // namespace

// ---- building --------------------------------------------------------------------

AccPurchaseFormPage::AccPurchaseFormPage(AccRepositories repositories, AccPurchaseFormState::Options options,
                                         QWidget *parent)
    : AccDocumentFormPage(QStringLiteral("Purchase"), options.host, parent), m_repositories(std::move(repositories))
{
    // Both callbacks are taken out of the options before these are moved into the state, so the
    // page alone calls them, from savedAndClose and as the form's close.
    m_close = std::exchange(options.onClose, {});
    m_saved = std::exchange(options.onSaved, {});
    // The state gets the host that the base class settled on, the same one storeFirst asks its
    // question on.
    options.host = host();
    // Made before any field is built, because the build methods already read the document number
    // and the texts from it.
    m_state = new AccPurchaseFormState(m_repositories, std::move(options), this);
    m_content = content();
    m_content->setObjectName(QStringLiteral("accPurchaseFormContent"));

    // These three create the table, the header, the lines block and the footer that setUpForm is
    // handed below, so they have to run before it.
    buildInvoiceFields();
    buildLinesBlock();
    buildFooter();
    // Two signals keep typing apart from the rest: changed leads to a refresh of the form,
    // textChanged names one text and touches only the field that shows it.
    connect(m_state, &AccPurchaseFormState::changed, this, &AccPurchaseFormPage::refresh);
    connect(m_state, &AccPurchaseFormState::textChanged, this, &AccPurchaseFormPage::showText);
    AccPurchaseFormState *state = m_state;
    // The lines are the work Back and Escape would drop: a form with lines
    // asks, even when it is stored; one without leaves at once.
    setUpForm({.load = [state] { state->loadSetup(); },
               .loading = [state] { return state->loading(); },
               .errorText = [state] { return state->loadError(); },
               .viewOnly = [state] { return state->viewOnly(); },
               .hasChanges = [state] { return !state->lines().isEmpty(); },
               .close = m_close,
               .backTipKey = QStringLiteral("purchases.backToList"),
               .leaveQuestion = {.titleKey = QStringLiteral("purchases.backToList"),
                                 .textKey = QStringLiteral("purchases.discardDraftConfirm")},
               // Return alone edits, and a key held down acts once.
               .lines = {.table = m_lines,
                         .count = [state] { return int(state->lines().size()); },
                         .selected = [state] { return state->selectedLineIndex(); },
                         .step = [this, state](int step) {
                             selectLine(accSteppedPlace(state->selectedLineIndex(), int(state->lines().size()), step));
                             // Posted to the event loop, so it runs after this key press has been
                             // handled. The selected line is read then, and the timer is dropped
                             // if the page is destroyed first.
                             QTimer::singleShot(0, this, &AccPurchaseFormPage::scrollToSelectedLine);
                         },
                         .edit = [this](int index) { startAddItem(index); },
                         .remove = [this](int index) { removeLine(index); },
                         .keypadEnter = false,
                         .repeats = false}},
              actions(), m_headerScroll, m_linesBlock, m_footer);
    // The rule between the header and the lines.
    m_divider = body()->sections()->itemAt(1)->widget();
    postButton()->setGlyphColors(AccColors::color(AccColors::primary), AccColors::color(AccColors::primary));
    accOnLocaleChanged(this, [this] {
        // Labels of another length may take other heights.
        arrange();
    });
    // The first layout comes after m_divider is found, since belowHeader measures it.
    arrange();
}

AccPurchaseFormPage::~AccPurchaseFormPage() = default;

// Builds the toolbar's actions in the order save, post, print, add item. The first three share the
// group "document" and each has a settle step for a request whose answer was lost; adding an item
// only opens a dialog and has none.
QList<AccFormAction> AccPurchaseFormPage::actions()
{
    const QString document = QStringLiteral("document");
    AccAction<> post{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"),
                     .glyph = AccIcons::publish, .kind = AccButtonKind::tonal,
                     .objectName = QStringLiteral("accPurchaseFormPost"), .group = document};
    post.question = {.titleKey = QStringLiteral("purchases.post"), .textKey = QStringLiteral("purchases.postConfirm")};
    // saveThenPost answers false when the user declined the question about a zero total or the
    // page went away. The form then stays as it is and is not closed.
    accThenAnswer<bool>(post, [this] { return saveThenPost(); }, {}, [this](bool posted) {
        if (posted)
            savedAndClose();
    });
    // Passing true means that only a lost post, once found stored, closes the form. A lost store
    // from the same press leaves it open, because the posting itself has still to be done.
    post.settle = [this] { return settleLost([this](bool) { savedAndClose(); }, true); };

    // The label is picked when this list is built, so a return view names the print action after
    // the reversal document.
    AccAction<> print{.key = QStringLiteral("print"),
                      .labelKey = m_state->returnView() ? QStringLiteral("purchaseReversal.title")
                                                        : QStringLiteral("purchases.print"),
                      .glyph = AccIcons::print, .objectName = QStringLiteral("accPurchaseFormPrint"), .group = document};
    print.task = [this] { return printInvoice(); };
    // A new invoice is stored before it prints: found stored, it prints at the next press.
    print.settle = [this] { return settleLost({}, false); };

    // The dialog is no run of the bar (it opens).
    AccAction<> addItem{.key = QStringLiteral("addItem"), .labelKey = QStringLiteral("purchases.toolbarAddItem"),
                        .glyph = AccIcons::add, .objectName = QStringLiteral("accPurchaseFormAddItem")};
    // The same conditions as for the button in the empty lines box in redrawTopBar. Change both
    // together, or the two buttons will disagree.
    addItem.enabled = [this] { return !busy() && !addItemsBlockReason(); };
    addItem.task = [this] { return openAddItem(std::nullopt); };

    AccAction<> save = saveAction([this](bool stored) {
        if (stored)
            savedAndClose();
    });
    return {{.action = std::move(save), .edits = true},
            {.action = std::move(post), .edits = true},
            {.action = std::move(print)},
            {.action = std::move(addItem), .edits = true, .opens = true}};
}

// Asked by storeFirst, so it appears before a save, before a post and before the print of an
// invoice that has no id yet.
AccActionQuestion AccPurchaseFormPage::zeroTotalQuestion() const
{
    return {.titleKey = QStringLiteral("common.save"), .textKey = QStringLiteral("purchases.zeroTotalConfirm")};
}

// Shared by the toolbar and by save(), so both refuse, store and settle in the same way and differ
// only in what `then` does with the result.
AccAction<> AccPurchaseFormPage::saveAction(std::function<void(bool stored)> then)
{
    AccPurchaseFormState *state = m_state;
    AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"), .glyph = AccIcons::save,
                     .kind = AccButtonKind::filled, .objectName = QStringLiteral("accPurchaseFormSave"),
                     .group = QStringLiteral("document")};
    // Post and print carry no such check of their own. For them storeFirst looks at saveProblem
    // again and throws.
    save.refuse = [state] { return state->saveProblem(); };
    accThenAnswer<bool>(save, [this] { return storeFirst(); }, {}, then);
    // `then` is held by the run and by the settle step, so a save whose answer was lost but which
    // is found stored ends just like one that answered at once.
    save.settle = [this, then] { return settleLost(then, false); };
    return save;
}

// Finds out what became of a request that got no answer. `posting` tells whether the asking action
// is the post, and `then` is handed on in the result rather than called here.
QCoro::Task<AccSettled> AccPurchaseFormPage::settleLost(std::function<void(bool stored)> then, bool posting)
{
    const QPointer<AccPurchaseFormPage> self(this);
    // Posting stores first: a store found stored leaves the post to do.
    const bool wasPost = m_state->lastSent() == AccPurchaseFormState::Sent::post;
    // lastSent was read before this call, so the comparison below is about the lost request,
    // whatever the state records while it settles.
    QCoro::Task<AccWrittenRecord> settling = m_state->settleLost();
    AccWrittenRecord found = co_await std::move(settling);
    // Finished only when the lost request is the last step of the asking action. A lost post asked
    // about by post gives true == true, finished; a lost store asked about by post gives false ==
    // true, not finished; a lost store asked about by save gives false == false, finished.
    found.settled.finished = wasPost == posting;
    // The callbacks given here use the page, so nothing is attached once the page is gone. An
    // empty `then`, as print passes, is left out as well.
    if (self && found.settled.outcome == AccSettled::Outcome::stored && then && found.settled.finished)
        found.settled.then = [then] { then(true); };
    co_return found.settled;
}

// Runs the toolbar's save action from code and answers whether the invoice was stored. Refusals,
// the zero-total question and lost answers go the same way as for a press of the button.
QCoro::Task<bool> AccPurchaseFormPage::save(bool closeOnSuccess)
{
    // Shared because the action keeps copies of the callback, one for the run and one for
    // settling. Each copy writes the same flag, which this coroutine reads at the end.
    auto stored = std::make_shared<bool>(false);
    AccAction<> action = saveAction([this, stored, closeOnSuccess](bool done) {
        *stored = done;
        // The flag is written before this line because savedAndClose may destroy the page.
        if (done && closeOnSuccess)
            savedAndClose();
    });
    // As the bar runs it: on a ready, editable form only.
    action.enabled = [this] { return ready() && !viewOnly(); };
    QCoro::Task<> running = runner()->run(std::move(action));
    co_await std::move(running);
    // Reads the shared flag and no member, so it does not matter whether the page still exists. It
    // is still false when the run was refused, declined or failed without reporting a stored
    // invoice.
    co_return *stored;
}

// The common first step of save, post and print: check, ask about a total of zero, store. A
// problem is thrown and a failure of store() passes through as an exception, so false is left for
// two cases, a declined question and a page that is gone.
QCoro::Task<bool> AccPurchaseFormPage::storeFirst()
{
    if (const std::optional<QString> problem = m_state->saveProblem())
        throw std::runtime_error(problem->toStdString());
    const QPointer<AccPurchaseFormPage> self(this);
    // As AccPurchaseAmounts reckons it, a typed 100 on a shown subtotal of 100 leaves 0, within
    // the tolerance of 1e-9, so the question is asked. A typed 99.99 leaves 0.01 and the invoice
    // is stored without asking.
    if (m_state->discountTakesTheSubtotal()) {
        QCoro::Task<bool> asking = accConfirmed(host(), zeroTotalQuestion().question());
        const bool yes = co_await std::move(asking);
        // m_state is a child of the page, so self is tested before the state is used again. The
        // page may have been closed while the question was open.
        if (!self || !yes)
            co_return false;
    }
    QCoro::Task<> storing = m_state->store();
    co_await std::move(storing);
    // The invoice is stored at this point. False only tells the callers that there is no page left
    // to close or to post and print from.
    co_return !self.isNull();
}

// Posting always goes through storeFirst, also for an invoice that has an id, so what the form
// holds is handed to store() before the post. If storing throws, the post is never sent.
QCoro::Task<bool> AccPurchaseFormPage::saveThenPost()
{
    const QPointer<AccPurchaseFormPage> self(this);
    QCoro::Task<bool> storing = storeFirst();
    const bool stored = co_await std::move(storing);
    if (!self || !stored)
        co_return false;
    QCoro::Task<> posting = m_state->post();
    co_await std::move(posting);
    co_return true;
}

// An invoice with an id goes straight to printing and is not stored again. A new one has to get
// through storeFirst, and neither path closes the form.
QCoro::Task<> AccPurchaseFormPage::printInvoice()
{
    const QPointer<AccPurchaseFormPage> self(this);
    // A new invoice is stored first, and stays open.
    if (!m_state->invoiceId()) {
        QCoro::Task<bool> storing = storeFirst();
        const bool stored = co_await std::move(storing);
        if (!self || !stored)
            co_return;
    }
    QCoro::Task<> printing = m_state->print();
    co_await std::move(printing);
}

// Ends a successful save or post: the owner hears of the stored invoice first and is then asked to
// close the form. Either callback may be empty.
void AccPurchaseFormPage::savedAndClose()
{
    // Copies: either may destroy the page.
    const std::function<void()> saved = m_saved;
    const std::function<void()> close = m_close;
    if (saved)
        saved();
    if (close)
        close();
}

void AccPurchaseFormPage::bindText(QLineEdit *edit, Text which)
{
    // The first text is shown before the signal is connected, so filling the field does not count
    // as typing and is not sent back to the state.
    accShowKeptText(edit, m_state->text(which));
    // What the state wrote itself stays as it wrote it: only typing goes back.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, which] {
        // showText raises this flag around its own setText. Without the test every text the state
        // writes would come back to it as if the user had typed it.
        if (!m_showingText)
            m_state->setText(which, accKeptText(edit));
    });
}

// Builds the header inside a scroll area: the grid of labelled fields, then the row with the rate
// and the notes. The lookup fields start empty and get their rows and values in redrawFields; the
// labels come from relabel.
void AccPurchaseFormPage::buildInvoiceFields()
{
    m_headerScroll = new QScrollArea(m_content);
    m_headerScroll->setObjectName(QStringLiteral("accPurchaseFormHeaderScroll"));
    m_headerScroll->setFrameShape(QFrame::NoFrame);
    m_headerScroll->setWidgetResizable(true);
    // No sideways scrolling is needed, because arrange sets the field widths to fit the viewport.
    m_headerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("accPurchaseFormHeader"));
    auto *header = new QVBoxLayout(m_header);
    header->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    header->setSpacing(gap);

    m_documentNo = AccFormKit::readOnlyValueBox(m_state->documentNo());
    m_invoiceDate = AccFormKit::dateField();
    m_dueDate = AccFormKit::dateField();
    bindText(m_invoiceDate->edit(), Text::invoiceDate);
    bindText(m_dueDate->edit(), Text::dueDate);

    // Wraps a picker so that view-only is asked each time the picker is about to open, not once
    // when the field is built. The field then gets the answer of a picker in which nothing was
    // picked.
    const auto guardedPicker = [this](auto picker) {
        return [this, picker](QString query) -> QCoro::Task<std::optional<AccJsonObject>> {
            // A view-only form opens nothing.
            if (m_state->viewOnly())
                return AccLookupField::noPick();
            return picker(this, std::move(query));
        };
    };
    m_warehouse = accWarehouseLookupField(
        this, [this](const std::optional<AccJsonObject> &row) { m_state->setWarehouse(pointerTo(row)); },
        [this] { return m_state->warehouses(); }, [this] { return m_state->viewOnly(); });
    // Starts without a value and without rows; redrawFields supplies both from the state. A choice
    // goes to the state, which stays the owner of the selected supplier.
    m_supplier = new AccLookupField(
        std::nullopt, {},
        [this](const std::optional<AccJsonObject> &row) { m_state->setSupplier(pointerTo(row)); },
        accSupplierNameDisplay, accResolveLookupByCodeOrName,
        guardedPicker([](AccPurchaseFormPage *page, QString query) {
            return showAccPurchaseSupplierPickerDialog(page, page->m_state->suppliers(), std::move(query));
        }));
    m_supplierInvoiceNo = AccFormKit::inlineTextField();
    bindText(m_supplierInvoiceNo, Text::supplierInvoiceNo);
    m_currency = new AccLookupField(
        std::nullopt, {},
        [this](const std::optional<AccJsonObject> &row) { m_state->setCurrency(pointerTo(row)); },
        accCurrencyCodeDisplay, accResolveLookupByCodeOrName,
        guardedPicker([](AccPurchaseFormPage *page, QString query) {
            return showAccPurchaseCurrencyPickerDialog(page, page->m_state->currencies(), std::move(query));
        }));
    m_cashAccount = AccFormKit::readOnlyValueBox(accDash, AccColors::error, 700);

    m_grid = new QWidget(m_header);
    m_grid->setObjectName(QStringLiteral("accPurchaseFormGrid"));
    auto *grid = new AccWrapLayout(gap, gap, m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order of this list is a contract with headerKeys in relabel, which labels the fields by
    // position. A field added here needs its key at the same place there.
    m_headerFields = accAddLabeledFields(grid, {m_documentNo, m_invoiceDate, m_dueDate, m_warehouse, m_supplier,
                                                m_supplierInvoiceNo, m_currency, m_cashAccount});
    header->addWidget(m_grid);

    // The rate: "—" without a currency, the rate as held for IQD, else typed.
    m_rateField = new QWidget;
    auto *rateStack = new QStackedWidget(m_rateField);
    auto *rateLayout = new QVBoxLayout(m_rateField);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    rateLayout->addWidget(rateStack);
    m_rateBox = AccFormKit::readOnlyValueBox(accDash, AccColors::mutedText, 600);
    m_rateEdit = AccFormKit::inlineNumberField();
    bindText(m_rateEdit, Text::rate);
    // The box is page 0 and the editor page 1. redrawFields relies on this when it shows the
    // editor by index, and it finds the stack as the parent of m_rateBox.
    rateStack->addWidget(m_rateBox);
    rateStack->addWidget(m_rateEdit);
    rateStack->setFixedHeight(AccTheme::inlineFieldHeight);
    m_notes = AccFormKit::inlineTextField();
    bindText(m_notes, Text::notes);
    m_rateLabeled = AccFormKit::labeledField(QString(), m_rateField);
    m_notesLabeled = AccFormKit::labeledField(QString(), m_notes);
    m_rateRow = new QWidget(m_header);
    m_rateRow->setObjectName(QStringLiteral("accPurchaseFormRateRow"));
    auto *rateRow = new AccWrapLayout(gap, gap, m_rateRow);
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->addWidget(m_rateLabeled);
    rateRow->addWidget(m_notesLabeled);
    header->addWidget(m_rateRow);
    header->addStretch(1);
    // The scroll area takes ownership of m_header, which was made without a parent.
    m_headerScroll->setWidget(m_header);
    // A scroll bar that comes or goes changes the width the fields share.
    m_headerScroll->viewport()->installEventFilter(this);
    // The header is watched for layout requests and the content for its height. eventFilter tells
    // the watched objects apart by pointer.
    m_header->installEventFilter(this);
    m_content->installEventFilter(this);
}

// The heading stands above a stack with two pages, the table and the box for an invoice without
// lines. redrawLines picks the page.
void AccPurchaseFormPage::buildLinesBlock()
{
    m_linesBlock = new AccFlexibleBox(m_content);
    m_linesBlock->setObjectName(QStringLiteral("accPurchaseFormLines"));
    auto *block = new QVBoxLayout(m_linesBlock);
    block->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    block->setSpacing(8);

    // The title and hint labels are created by this call and returned through the two pointers.
    // relabel and belowHeader use them later.
    block->addLayout(accLinesHeading(m_linesBlock, &m_linesTitle, &m_linesHint, 11));

    m_linesArea = new QStackedWidget(m_linesBlock);
    // With a vertical policy of Ignored the stack's size hint does not count, so a long list of
    // lines cannot push the header or the footer away.
    m_linesArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    block->addWidget(m_linesArea, 1);
    // Narrow, the lines get their third of the height whatever they hold.
    block->setSizeConstraint(QLayout::SetNoConstraint);

    m_lines = new AccDataTable(m_linesArea);
    m_lines->setObjectName(QStringLiteral("accPurchaseFormLinesTable"));
    accSetUpLinesTable(m_lines, this);
    // The cell functions read the state when they are called. Item names, prices and totals
    // therefore follow the language, the currency and the rate without any change to the lines
    // themselves.
    m_lines->setColumns(QList<AccTableColumn<AccPurchaseLineDraft>>{
        {.labelKey = QStringLiteral("purchases.colSeq"), .align = AccAlign::center, .width = 40, .minWidth = 32,
         .fitContent = true, .resizable = false,
         .cell = [](int i, const AccPurchaseLineDraft &) { return purchaseLineCell(QString::number(i + 1), 700); }},
        {.labelKey = QStringLiteral("purchases.colItemCode"), .width = 96, .minWidth = 72,
         .cell = [](int, const AccPurchaseLineDraft &line) { return purchaseLineCell(line.sku()); }},
        {.labelKey = QStringLiteral("purchases.colItemDesc"), .width = 140, .minWidth = 90,
         .cell = [this](int, const AccPurchaseLineDraft &line) { return purchaseLineCell(lineItemName(line)); }},
        {.labelKey = QStringLiteral("items.colUnit"), .align = AccAlign::center, .width = 80, .minWidth = 56,
         .cell = [](int, const AccPurchaseLineDraft &line) { return purchaseLineCell(line.unitLabel()); }},
        {.labelKey = QStringLiteral("purchases.colQty"), .align = AccAlign::end, .width = 72, .minWidth = 56,
         .cell = [](int, const AccPurchaseLineDraft &line) { return purchaseLineCell(amountText(accFormatAmount(line.qty()))); }},
        {.labelKey = QStringLiteral("purchases.colUnitPrice"), .align = AccAlign::end, .width = 88, .minWidth = 68,
         .cell =
             [this](int, const AccPurchaseLineDraft &line) {
                 // Unit costs are held in IQD and turned into the invoice's currency only for
                 // display. The quantity in the column before is formatted without conversion, as
                 // it is no amount of money.
                 return purchaseLineCell(amountText(m_state->displayAmount(line.unitCostIqd())));
             }},
        {.labelKey = QStringLiteral("purchases.colTotal"), .align = AccAlign::end, .width = 96, .minWidth = 72,
         .cell =
             [this](int, const AccPurchaseLineDraft &line) {
                 return purchaseLineCell(amountText(m_state->displayAmount(line.totalIqd())), 800, AccColors::primary);
             }},
        {.align = AccAlign::center, .width = 76, .minWidth = 60, .resizable = false,
         .cell =
             [this](int, const AccPurchaseLineDraft &) {
                 // A view-only document's lines carry no pencil or bin.
                 if (m_state->viewOnly())
                     return AccTableCell{};
                 // The keys "edit" and "delete" are compared as text in the actionTriggered
                 // handler below, so a renamed key has to change in both places.
                 return accActionsCell({
                     {.key = QStringLiteral("edit"), .glyph = AccIcons::edit,
                      .tooltip = accT(QStringLiteral("purchases.addItemTitle"))},
                     {.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin, .color = AccColors::error,
                      .tooltip = accT(QStringLiteral("common.cancel"))},
                 });
             }},
    });
    // The press also moves the keyboard focus to the table, the widget given to setUpForm for the
    // line keys, so stepping, editing and removing work from the pressed row on.
    connect(m_lines, &AccDataTable::rowPressed, this, [this](int row) {
        selectLine(row);
        m_lines->setFocus();
    });
    connect(m_lines, &AccDataTable::rowDoubleTapped, this, [this](int row) {
        if (!m_state->viewOnly())
            startAddItem(row);
    });
    connect(m_lines, &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        if (m_state->viewOnly())
            return;
        // The view-only test above matters most for removal: openAddItem checks again for itself,
        // while removeLine passes the index straight on.
        if (action == u"edit")
            startAddItem(row);
        else if (action == u"delete")
            removeLine(row);
    });
    m_linesArea->addWidget(m_lines);

    // No line yet: a tinted box inviting the first one.
    auto *circle = new QLabel;
    circle->setFixedSize(64, 64);
    circle->setAlignment(Qt::AlignCenter);
    circle->setPixmap(accIconPixmap(AccIcons::playlistAdd, AccColors::color(AccColors::primary), 30));
    // A radius of 32 is half of the fixed 64, which makes the square label a circle.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 32px;").arg(AccColors::css(kTonalFill)));
    m_noLines = accNoLinesBox(circle, AccText::pageSubtitle, &m_noLinesText, &m_noLinesAdd, m_linesArea);
    m_noLines->setObjectName(QStringLiteral("accPurchaseFormNoLines"));
    m_noLines->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name set above, so the labels and the button inside do not
    // take on the fill and the border. A new object name has to be changed here too.
    m_noLines->setStyleSheet(QStringLiteral("#accPurchaseFormNoLines { background: %1; border: 1px solid %2; "
                                            "border-radius: 12px; }")
                                 .arg(AccColors::css(kNoLinesFill), AccColors::css(AccColors::border)));
    // No index means a new line. The click goes through openAddItem and so meets the same checks
    // as the toolbar's action.
    connect(m_noLinesAdd, &QPushButton::clicked, this, [this] { startAddItem(std::nullopt); });
    m_linesArea->addWidget(m_noLines);
}

void AccPurchaseFormPage::buildFooter()
{
    m_footer = new QWidget(m_content);
    m_footer->setObjectName(QStringLiteral("accPurchaseFormFooter"));
    m_footer->setAttribute(Qt::WA_StyledBackground);
    m_footer->setStyleSheet(QStringLiteral("#accPurchaseFormFooter { background: %1; border-top: 1px solid %2; }")
                                .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border)));
    auto *footer = new AccWrapLayout(gap, gap, m_footer);
    footer->setContentsMargins(innerSpace, innerSpace, innerSpace, innerSpace);
    m_discountPercent = AccFormKit::inlineNumberField();
    m_discountValue = AccFormKit::inlineNumberField();
    // Each discount field is bound on its own, and nothing here works out one from the other.
    // Whatever the state writes into either of them arrives through showText.
    bindText(m_discountPercent, Text::discountPercent);
    bindText(m_discountValue, Text::discountValue);
    m_subtotal = AccFormKit::amountValueBox(accDash);
    m_grandTotal = AccFormKit::amountValueBox(accDash, true);
    // The order counts twice: relabel matches its keys by position, and redrawFields puts the
    // discount's error text on the field at index 1.
    m_footerFields = accAddLabeledFields(footer, {m_discountPercent, m_discountValue, m_subtotal, m_grandTotal});
}

void AccPurchaseFormPage::relabel()
{
    m_noLinesAdd->setText(accT(QStringLiteral("purchases.toolbarAddItem")));
    // Key i labels field i of m_headerFields, eight of each. With fewer keys than fields the loop
    // below would read past the end of this list.
    const QStringList headerKeys = {
        QStringLiteral("purchases.fieldDocNo"),         QStringLiteral("purchases.fieldDate"),
        QStringLiteral("purchases.fieldDueDate"),       QStringLiteral("purchases.fieldWarehouseName"),
        QStringLiteral("purchases.fieldSupplier"),      QStringLiteral("purchases.fieldSupplierInvoiceNo"),
        QStringLiteral("purchases.fieldCurrencyType"),  QStringLiteral("purchases.fieldCashAccount")};
    for (int i = 0; i < m_headerFields.size(); ++i)
        m_headerFields[i]->setLabel(accT(headerKeys[i]));
    m_warehouse->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_supplier->setHint(accT(QStringLiteral("purchases.supplierLookupHint")));
    m_currency->setHint(accT(QStringLiteral("purchases.currencyLookupHint")));
    // The date pattern is the same in every language, so it is not looked up like the other texts.
    m_invoiceDate->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_dueDate->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_rateLabeled->setLabel(accT(QStringLiteral("purchases.fieldExchangeRate")));
    m_notesLabeled->setLabel(accT(QStringLiteral("purchases.fieldNotes")));
    m_linesTitle->setText(accT(QStringLiteral("purchases.linesSection")));
    // The lines table reads as its heading.
    m_lines->setAccessibleName(m_linesTitle->text());
    m_linesHint->setText(accT(QStringLiteral("purchases.linesKeyboardHint")));
    m_noLinesText->setText(accT(QStringLiteral("purchases.noLinesYet")));
    const QStringList footerKeys = {QStringLiteral("purchases.fieldDiscountPercent"),
                                    QStringLiteral("purchases.fieldDiscountValue"),
                                    QStringLiteral("purchases.colSubtotal"),
                                    QStringLiteral("purchases.fieldGrandTotal")};
    for (int i = 0; i < m_footerFields.size(); ++i)
        m_footerFields[i]->setLabel(accT(footerKeys[i]));
}

// ---- drawing the state -----------------------------------------------------------

void AccPurchaseFormPage::redraw()
{
    // The text fields are left out of these three steps. Their content follows textChanged through
    // showText, so a redraw while the user types does not touch the text or the cursor.
    redrawTopBar();
    redrawFields();
    redrawLines();
}

// Shows why lines cannot be added: the first missing choice replaces the usual tooltip on both add
// buttons.
void AccPurchaseFormPage::redrawTopBar()
{
    // The keys of the lines edit them: no hint on a view-only document.
    m_linesHint->setVisible(!m_state->viewOnly());
    const std::optional<QString> reason = addItemsBlockReason();
    const QString tip = reason.value_or(accT(QStringLiteral("purchases.toolbarAddItem")));
    addItemButton()->setToolTip(tip);
    m_noLinesAdd->setToolTip(tip);
    // The box has its own button, which the toolbar's enabled rule does not reach, so the same
    // conditions are applied here by hand.
    m_noLinesAdd->setEnabled(!busy() && !reason);
    m_noLinesAdd->setVisible(!m_state->viewOnly());
}

// Copies the state into every field that is not plain text, then sets which fields can be changed,
// the discount's error and the totals. It writes to widgets only, so it can run after any change.
void AccPurchaseFormPage::redrawFields()
{
    const bool viewOnly = m_state->viewOnly();
    m_documentNo->setText(m_state->documentNo());

    m_warehouse->setRows(m_state->warehouses());
    m_warehouse->setValue(purchaseOptionalOf(m_state->warehouse()));
    m_supplier->setRows(m_state->suppliers());
    m_supplier->setValue(purchaseOptionalOf(m_state->supplier()));
    m_currency->setRows(m_state->currencies());
    m_currency->setValue(purchaseOptionalOf(m_state->currency()));

    const AccJsonObject *account = m_state->linkedCashAccount();
    // Without a linked account the box shows the dash, and the next line gives it the error colour
    // so that the gap stands out.
    m_cashAccount->setText(account ? AccCashByCurrency::label(account, accLanguage()) : accDash);
    m_cashAccount->label()->setStyle(AccFormKit::valueStyle(account ? AccColors::primary : AccColors::error, 12, 700));

    // The rate: "—" in grey without a currency, as held for IQD, else typed.
    auto *rateStack = static_cast<QStackedWidget *>(m_rateBox->parentWidget());
    // The currency is tested first, so the dash wins even on a view-only invoice. After that a
    // view-only invoice shows its rate as fixed text, whatever the currency.
    if (!m_state->currency()) {
        m_rateBox->setText(accDash);
        m_rateBox->label()->setStyle(AccFormKit::valueStyle(AccColors::mutedText, 12, 600));
        rateStack->setCurrentWidget(m_rateBox);
    } else if (m_state->isIqd() || viewOnly) {
        m_rateBox->setText(m_state->rateText());
        m_rateBox->label()->setStyle(AccFormKit::valueStyle(AccColors::text, 12, 600));
        rateStack->setCurrentWidget(m_rateBox);
    } else {
        // Page 1 is m_rateEdit, added second in buildInvoiceFields.
        rateStack->setCurrentIndex(1);
    }

    // View-only: every field can be read, none can be changed.
    for (AccLookupField *lookup : {m_warehouse, m_supplier, m_currency})
        accSetFieldViewOnly(lookup, viewOnly);
    for (AccDateField *date : {m_invoiceDate, m_dueDate})
        accSetFieldViewOnly(date, viewOnly);
    for (QLineEdit *edit : {m_supplierInvoiceNo, m_notes, static_cast<QLineEdit *>(m_rateEdit),
                            static_cast<QLineEdit *>(m_discountPercent), static_cast<QLineEdit *>(m_discountValue)})
        edit->setReadOnly(viewOnly);

    // Gives a label key, not a finished text, so it is translated below at each redraw. By the
    // rule in AccPurchaseAmounts, 120 typed on a shown subtotal of 100 is refused, while 100
    // passes. An empty optional clears the mark and the text.
    const std::optional<QString> discountProblem = m_state->discountProblem();
    accSetFieldError(m_discountValue, discountProblem.has_value());
    m_footerFields.at(1)->setErrorText(discountProblem ? std::optional<QString>(accT(*discountProblem))
                                                       : std::nullopt);
    // "1,250.5 USD" in that order in every language.
    const auto footerText = [this](double amountIqd) {
        // Without a currency the amount is a lone dash, which has no number and code to keep in
        // order and is passed on unchanged.
        const QString text = m_state->footerAmount(amountIqd);
        return text == accDash ? text : accLtrIsolated(text);
    };
    m_subtotal->setText(footerText(m_state->subtotal()));
    m_grandTotal->setText(footerText(m_state->grandTotal()));
}

void AccPurchaseFormPage::redrawLines()
{
    const QList<AccPurchaseLineDraft> &lines = m_state->lines();
    // The rows go in before the selection, because the selected index refers to the new list.
    m_lines->setRows(lines);
    const std::optional<int> selected = m_state->selectedLineIndex();
    // The table takes -1 for no selected row.
    m_lines->setSelectedRow(selected.value_or(-1));
    QWidget *shown = lines.isEmpty() ? m_noLines : static_cast<QWidget *>(m_lines);
    accShowLinesPart(m_linesArea, shown, m_lines);
}

// The way back from the state to a field, for texts the state sets itself. bindText covers the
// other direction, so a new Text value needs a case here as well as a binding.
void AccPurchaseFormPage::showText(Text which)
{
    QLineEdit *edit = nullptr;
    switch (which) {
    case Text::invoiceDate: edit = m_invoiceDate->edit(); break;
    case Text::dueDate: edit = m_dueDate->edit(); break;
    case Text::rate: edit = m_rateEdit; break;
    case Text::supplierInvoiceNo: edit = m_supplierInvoiceNo; break;
    case Text::notes: edit = m_notes; break;
    case Text::discountPercent: edit = m_discountPercent; break;
    case Text::discountValue: edit = m_discountValue; break;
    }
    const QString text = m_state->text(which);
    // setText moves the cursor to the end. Skipping an equal text keeps the cursor in place when
    // the state reports back what was just typed.
    if (edit && edit->text() != text) {
        // textChanged fires inside setText, so the flag is up exactly while that signal runs. The
        // rollback restores the former value on leaving the block.
        const QScopedValueRollback<bool> showing(m_showingText, true);
        edit->setText(text);
    }
}

QString AccPurchaseFormPage::lineItemName(const AccPurchaseLineDraft &line) const
{
    // The item list is asked first, since it can give the name in the current language. A line
    // whose item is not in the list shows the name it carries itself.
    if (const AccJsonObject *item = AccPurchaseFormState::findById(m_state->items(), line.itemId()))
        return AccLocalizedName::resolve(*item, accLanguage());
    return line.name();
}

// ---- layout by width -------------------------------------------------------------

int AccPurchaseFormPage::headerColumnsFor(int width)
{
    // For the eight header fields four columns make two rows, three make three and two make four.
    // The bounds belong to the wider layout: 1000 gives 4, 999 gives 3, 719 gives 2 and 479 gives
    // 1.
    return width >= 1000 ? 4 : width >= 720 ? 3 : width >= 480 ? 2 : 1;
}

int AccPurchaseFormPage::footerColumnsFor(int width)
{
    // There is no step of three, so the four footer fields fill whole rows at each width: 720
    // gives one row of four, 719 two rows of two, 399 four rows of one.
    return width >= 720 ? 4 : width >= 400 ? 2 : 1;
}

void AccPurchaseFormPage::resizeEvent(QResizeEvent *event)
{
    AccDocumentFormPage::resizeEvent(event);
    arrange();
}

void AccPurchaseFormPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows, such as after the page was hidden, stop here, so afterFirstFrame is scheduled
    // once for each page.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The document's number goes to the host once the form has been drawn.
    QTimer::singleShot(0, m_state, &AccPurchaseFormState::afterFirstFrame);
}

// Sets the column counts, the field widths and then the heights. The widths have to come first,
// because they decide into how many rows the fields wrap and so how tall the header and the footer
// are.
void AccPurchaseFormPage::arrange()
{
    const int formWidth = width();
    m_narrow = formWidth < narrowBelow;

    // The header grid counts its columns on the form's width less the
    // header's inner space; its fields share what the scroll bar leaves.
    m_headerColumns = headerColumnsFor(std::max(formWidth - 2 * innerSpace, 0));
    // A header that scrolls shares what its scroll bar leaves.
    const bool scrolls = m_narrow || m_headerScroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    // After the form shrinks, the viewport may still have its old, larger width. The smaller of
    // the two keeps the fields from being laid out wider than the form.
    const int viewport = scrolls ? std::min(m_headerScroll->viewport()->width(), formWidth) : formWidth;
    const int gridWidth = std::max(viewport - 2 * innerSpace, 0);
    // A field is at least 120 wide as long as the grid has that much; three columns in 720 get
    // (720 - 24) / 3 = 232 each.
    const int fieldsWidth = fieldWidth(gridWidth, m_headerColumns, 120);
    setWidths(m_headerFields, fieldsWidth);
    if (m_headerColumns == 1) {
        setWidths({m_rateLabeled, m_notesLabeled}, gridWidth);
    } else {
        m_rateLabeled->setFixedWidth(fieldsWidth);
        // The rate lines up with the first column and the notes fill the rest: in a grid of 1000
        // with four columns that is 1000 - 241 - 12 = 747.
        m_notesLabeled->setFixedWidth(std::max(gridWidth - fieldsWidth - gap, 0));
    }

    // The footer: four a row from 720, two from 400, else one.
    const int footerWidth = std::max(formWidth - 2 * innerSpace, 0);
    m_footerColumns = footerColumnsFor(footerWidth);
    // A minimum of 0 lets the footer fields shrink with the form instead of wrapping into more
    // rows than m_footerColumns asks for.
    setWidths(m_footerFields, fieldWidth(footerWidth, m_footerColumns, 0));

    // Wide, the header stands whole above the lines; narrow, it scrolls in
    // two thirds of the height the divider and the footer leave.
    const int headerHeight = std::max(m_header->layout()->totalHeightForWidth(formWidth), 0);
    if (m_narrow) {
        m_headerScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The wide layout fixes the header's height, which sets both its minimum and its maximum.
        // Both are released here, or the header would keep that height after the form became
        // narrow.
        m_headerScroll->setMinimumHeight(0);
        m_headerScroll->setMaximumHeight(QWIDGETSIZE_MAX);
        m_headerScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        m_linesBlock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        // Both parts ignore their size hints, so the stretch factors alone share the height: of
        // 600, about 400 go to the header and 200 to the lines.
        body()->sections()->setStretchFactor(m_headerScroll, 2);
        body()->sections()->setStretchFactor(m_linesBlock, 1);
    } else {
        // Whole above the lines while they keep eight rows in view; on a
        // short window the header scrolls in what is left.
        const int shown = accFormHeaderHeight(headerHeight, m_content->height(), belowHeader(formWidth), headerFloor);
        // The policy is also read back: the next arrange and eventFilter take it as the sign that
        // the header scrolls and that the viewport's width counts.
        m_headerScroll->setVerticalScrollBarPolicy(shown < headerHeight ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
        m_headerScroll->setFixedHeight(shown);
        m_headerScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_linesBlock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // The header keeps its fixed height, and all the height left over goes to the lines.
        body()->sections()->setStretchFactor(m_headerScroll, 0);
        body()->sections()->setStretchFactor(m_linesBlock, 1);
    }
}

// The height needed under the header: the divider, the lines block with its table, and the footer.
// arrange passes it to accFormHeaderHeight to decide how much of the header can stand.
int AccPurchaseFormPage::belowHeader(int formWidth) const
{
    const auto heightOf = [formWidth](const QWidget *widget) {
        // The footer wraps its fields, so its height depends on the width. Its plain size hint
        // would not tell how many rows it takes in this form.
        return widget->hasHeightForWidth() ? widget->heightForWidth(formWidth) : widget->sizeHint().height();
    };
    const QMargins block = m_linesBlock->layout()->contentsMargins();
    // Title and hint share one row, so the taller of the two gives its height.
    const int heading = std::max(m_linesTitle->sizeHint().height(), m_linesHint->sizeHint().height());
    const int lines = block.top() + heading + m_linesBlock->layout()->spacing() + accLinesTableHeight(m_lines)
                      + block.bottom();
    return m_divider->sizeHint().height() + lines + heightOf(m_footer);
}

// ---- lines -----------------------------------------------------------------------

std::optional<QString> AccPurchaseFormPage::addItemsBlockReason() const
{
    // The choices are checked in the order warehouse, supplier, currency, and the first one
    // missing is named. The text is already translated, so callers show it as it is. openAddItem
    // depends on the warehouse test, since it dereferences the warehouse afterwards.
    if (!m_state->warehouse())
        return accT(QStringLiteral("purchases.warehouseRequired"));
    if (!m_state->supplier())
        return accT(QStringLiteral("purchases.supplierRequired"));
    if (!m_state->currency())
        return accT(QStringLiteral("purchases.currencyRequired"));
    return std::nullopt;
}

// For signal handlers and keys, which cannot wait. A QCoro task starts at once and runs on after
// its handle is dropped, so the dialog stays open after this returns.
void AccPurchaseFormPage::startAddItem(std::optional<int> editIndex)
{
    openAddItem(editIndex);
}

// Opens the dialog for a new line, or for the line at editIndex. New lines reach the state through
// onAdd while the dialog is open; an edited line comes back as the dialog's result and is applied
// at the end.
QCoro::Task<> AccPurchaseFormPage::openAddItem(std::optional<int> editIndex)
{
    // A view-only form opens no dialog; one dialog at a time.
    if (m_state->viewOnly() || m_dialogOpen)
        co_return;
    if (const std::optional<QString> reason = addItemsBlockReason()) {
        showAccSnackBar(this, *reason);
        co_return;
    }
    std::optional<AccPurchaseLineDraft> edited;
    if (editIndex) {
        // An index outside the list ends the call without a message, and nothing is opened.
        if (*editIndex < 0 || *editIndex >= m_state->lines().size())
            co_return;
        // A copy, because the list may change while the dialog is open. It also serves below to
        // find the line again.
        edited = m_state->lines().at(*editIndex);
    }
    const QPointer<AccPurchaseFormPage> self(this);
    AccPurchaseAddItemDialog::ItemTest onInvoice;
    AccPurchaseAddItemDialog::LineCallback onAdd;
    // When a line is edited both callbacks stay empty, so the dialog neither tests for items
    // already on the invoice nor adds lines by itself.
    if (!edited) {
        onInvoice = [self](qint64 itemId) {
            if (!self)
                return false;
            // The list is read at each call, so lines added earlier from the same open dialog
            // count as well.
            const QList<AccPurchaseLineDraft> &lines = self->m_state->lines();
            return std::any_of(lines.begin(), lines.end(),
                               [itemId](const AccPurchaseLineDraft &line) { return line.itemId() == itemId; });
        };
        onAdd = [self](const AccPurchaseLineDraft &line) {
            if (self)
                self->applyAddedLine(line, std::nullopt);
        };
    }
    // addItemsBlockReason has made sure that there is a warehouse. A record without a readable id
    // passes 0.
    const qint64 warehouseId = asInt(*m_state->warehouse(), "id").value_or(0);
    // Raised before the wait, so a second press or double tap during it returns at the top of this
    // method.
    m_dialogOpen = true;
    // What the dialog gave; none when it failed (its text is shown).
    std::optional<std::optional<AccPurchaseLineDraft>> closed;
    const auto open = [this, edited, onInvoice, onAdd, warehouseId] {
        return showAccPurchaseAddItemDialog(this, m_state->currencyCode(), edited, onInvoice, m_state->items(), onAdd,
                                            m_state->exchangeRate(), m_repositories, warehouseId);
    };
    // The outer optional says that the dialog answered, the inner one whether it gave a line;
    // closing it without one therefore still counts as an answer. Capturing by reference works
    // because `closed` lives in this coroutine's frame, which waits for the run.
    const auto gave = [&closed](std::optional<AccPurchaseLineDraft> line) { closed = std::move(line); };
    const auto failed = [this](const QString &text) {
        // Lowered here because `closed` stays empty after a failure and the code below returns
        // before it reaches its own reset. Otherwise no dialog could be opened again.
        m_dialogOpen = false;
        showAccSnackBar(this, text);
    };
    QCoro::Task<> dialog = accRun(this, open, gave, failed);
    co_await std::move(dialog);
    if (!self || !closed)
        co_return;
    const std::optional<AccPurchaseLineDraft> &line = *closed;
    m_dialogOpen = false;
    // The lines keep the keyboard once lines were added.
    if (!m_state->lines().isEmpty() && m_state->selectedLineIndex())
        m_lines->setFocus();
    // New lines were already applied by onAdd, and an edit closed without a line changes nothing.
    if (!edited || !line)
        co_return;
    // The edited line where it stands now (the list may have moved).
    const QList<AccPurchaseLineDraft> &lines = m_state->lines();
    int index = *editIndex;
    if (index >= lines.size() || !(lines.at(index) == *edited))
        index = int(lines.indexOf(*edited));
    // indexOf gives -1 when the original line is no longer on the invoice. The edit is then
    // dropped rather than put over another line.
    if (index >= 0)
        applyAddedLine(*line, index);
}

// Takes both new lines, without an index, and edited ones, with the index to replace. The focus
// goes to the table so the line keys work on the result.
void AccPurchaseFormPage::applyAddedLine(const AccPurchaseLineDraft &line, std::optional<int> editIndex)
{
    m_state->applyAddedLine(line, editIndex);
    m_lines->setFocus();
    // Deferred until this change has been handled; the target is the line selected at that moment,
    // not the one passed in.
    QTimer::singleShot(0, this, &AccPurchaseFormPage::scrollToSelectedLine);
}

// The selection is kept in the state alone. The table gets it from redrawLines, so the keys, the
// mouse and the state cannot show different rows.
void AccPurchaseFormPage::selectLine(std::optional<int> index)
{
    m_state->setSelectedLineIndex(index);
}

void AccPurchaseFormPage::removeLine(int index)
{
    m_state->removeLineAt(index);
}

void AccPurchaseFormPage::scrollToSelectedLine()
{
    if (const std::optional<int> selected = m_state->selectedLineIndex())
        m_lines->scrollToRow(*selected);
}

// Starts arrange for changes that the page's own resizeEvent does not see: the viewport's width,
// the content's height and the header's layout.
bool AccPurchaseFormPage::eventFilter(QObject *watched, QEvent *event)
{
    // The same condition as `scrolls` in arrange: a header that stands whole is laid out on the
    // form's width, so its viewport does not matter. The call is posted because arrange alters the
    // scroll area whose resize is being handled.
    if (m_headerScroll && watched == m_headerScroll->viewport() && event->type() == QEvent::Resize
        && (m_narrow || m_headerScroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
        QTimer::singleShot(0, this, &AccPurchaseFormPage::arrange);
    // The height the form has, once its top bar has taken its own.
    if (watched == m_content && event->type() == QEvent::Resize)
        arrange();
    // A field's hint line came or went: the header's height follows.
    if (watched == m_header && event->type() == QEvent::LayoutRequest)
        QTimer::singleShot(0, this, &AccPurchaseFormPage::arrange);
    // The event is only observed here; whether it is consumed is left to the base class.
    return AccDocumentFormPage::eventFilter(watched, event);
}
