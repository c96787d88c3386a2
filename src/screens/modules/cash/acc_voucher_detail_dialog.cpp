/*
 * Shows one voucher as read-only labelled boxes in a dialog. accVoucherDetailBody reads the
 * voucher's JSON fields, formats them and lays out the boxes made by detailField;
 * showAccVoucherDetailDialog puts that body in a shell, waits until the dialog ends and then
 * removes it. Nothing is loaded or saved here, so what shows is the voucher as the caller passed
 * it.
 */
#include "screens/modules/cash/acc_voucher_detail_dialog.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/cash/acc_voucher_display.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_dates.h"
#include "utils/acc_display_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_detail_layout.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_value_box.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qreal kVoucherMaxWidth = 640;
constexpr qreal kMaxHeight = 640;
constexpr int kVoucherGap = 12;
constexpr int kDetailRowGap = 10;
constexpr int kNotesMinHeight = 72;

struct FieldLook
{
    QRgb color = AccColors::text;
    int weight = 600;
    int maxLines = 1;
    int minHeight = 0;
};

// One labelled value.
QWidget *detailField(const QString &labelKey, const QString &value, FieldLook look = {})
{
    AccValueBox *box = AccFormKit::readOnlyValueBox(value, look.color, look.weight);
    // minHeight counts only together with maxLines above 1: the notes ask for 5 lines and 72, the
    // party for 2 lines and 0, and the other fields keep their plain box.
    if (look.maxLines > 1)
        accSetDetailValueLines(box, look.maxLines, look.minHeight);
    return AccFormKit::labeledField(accT(labelKey), box);
}

} // namespace

QWidget *accVoucherDetailBody(const AccJsonObject &voucher, const AccVoucherTypeLabel &typeLabel)
{
    // A null pointer means there is no voucher_date, shown as a dash below; a missing type,
    // creator or notes text goes on to its formatter as an empty string.
    const AccJson *date = accJsonFind(voucher, "voucher_date");
    const QRgb color = AccVoucherDisplay::typeColor(AccVoucherDisplay::displayTypeKey(voucher));
    const QList<QWidget *> pairs = {
        detailField(QStringLiteral("vouchers.colNo"), AccVoucherDisplay::number(voucher)),
        detailField(QStringLiteral("vouchers.colDate"), date ? formatApiDateOnly(*date) : accDash),
        detailField(QStringLiteral("vouchers.colType"),
                    typeLabel(asString(voucher, "voucher_type").value_or(QString()))),
        // Figures read left to right in right-to-left text too.
        detailField(QStringLiteral("vouchers.colAmount"), accLtrIsolated(AccVoucherDisplay::amountText(voucher)),
                    {.color = color, .weight = 800}),
        detailField(QStringLiteral("vouchers.colCashAccount"),
                    AccVoucherDisplay::cashAccountText(voucher, accLanguage())),
        detailField(QStringLiteral("vouchers.colCreatedBy"),
                    accDisplayActorName(asString(voucher, "created_by_name").value_or(QString()))),
    };
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accVoucherDetail"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kDetailRowGap);
    accAddPairedRows(column, pairs, kVoucherGap);
    // Trimmed first, so a name of spaces only counts as empty and gets no row; the notes box is
    // added in any case.
    const QString party = asString(voucher, "party_name").value_or(QString()).trimmed();
    if (!party.isEmpty())
        column->addWidget(detailField(QStringLiteral("vouchers.colParty"), party, {.maxLines = 2}));
    column->addWidget(detailField(QStringLiteral("vouchers.colNotes"),
                                  accFormatVoucherNotesForDisplay(asString(voucher, "notes").value_or(QString())),
                                  {.maxLines = 5, .minHeight = kNotesMinHeight}));
    // Room the dialog has to spare stays below the fields.
    column->addStretch(1);
    return body;
}

QCoro::Task<> showAccVoucherDetailDialog(QWidget *context, AccVoucherTypeLabel typeLabel, AccJsonObject voucher)
{
    // The confirm button carries the close text and the cancel button is hidden; confirming and
    // the shell's own close both run the same function.
    auto *actions = new AccDialogActions(QString(), accT(QStringLiteral("purchases.close")), {}, {});
    actions->cancelButton()->hide();
    // The dialog may be deleted while it is open, so it is held by QPointer and checked in close
    // and after the await.
    const QPointer<AccDialogShell> dialog =
        AccFormKit::dialogShell(context, accT(QStringLiteral("vouchers.detailTitle")), AccIcons::visibility,
                                   accVoucherDetailBody(voucher, typeLabel), actions, {}, kVoucherMaxWidth, false, kMaxHeight);
    dialog->setObjectName(QStringLiteral("accVoucherDetailDialog"));
    const auto close = [dialog] {
        if (dialog)
            dialog->reject();
    };
    dialog->setOnClose(close);
    accCloseOnOutsidePress(dialog);
    actions->setOnConfirm(close);
    co_await accOpenDialog(dialog);
    // deleteLater leaves the deletion to the event loop, so a handler of the dialog that is still
    // running can finish first.
    if (dialog)
        dialog->deleteLater();
}
