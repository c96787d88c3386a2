/*
 * Builds the widgets of a form that edits a document with lines, and holds the small calculations
 * that go with them. Arrow-key movement works on places in the list of visible rows, not on line
 * positions: a caller turns the selected line into its place, steps that place and looks the
 * result up in the same visible list. Builders that hand back several widgets return the outer one
 * and write the inner ones through pointer parameters, which must not be null. The text labels
 * come back empty, so the caller sets their texts, and again when the language changes.
 */
#include "widgets/acc_form_lines.h"

#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_accent_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

std::optional<int> accVisiblePlace(const QList<int> &visible, std::optional<int> selected)
{
    if (!selected)
        return std::nullopt;
    const qsizetype place = visible.indexOf(*selected);
    return place < 0 ? std::nullopt : std::optional<int>(int(place));
}

int accSteppedPlace(std::optional<int> place, int count, int step)
{
    const int next = step > 0 ? place.value_or(-1) + 1 : place.value_or(count) - 1;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With no rows the result is therefore still 0, so a caller must check `count` before using it
    // as a row.
    return std::clamp(next, 0, std::max(count - 1, 0));
}

int accFormHeaderColumnsFor(int width)
{
    return width >= 720 ? 3 : width >= 480 ? 2 : 1;
}

void accSetFieldColumns(const QList<AccLabeledField *> &fields, int width, int columns, int gap)
{
    // Takes the gaps off first, then divides rounding down, so a row never grows wider than
    // `width` and wraps early: 742 with 3 columns and a gap of 10 gives (742 - 20) / 3 = 240,
    // leaving 2 pixels over. A width smaller than the gaps gives 0, not a negative width.
    const int share = std::max((width - (columns - 1) * gap) / std::max(columns, 1), 0);
    for (AccLabeledField *field : fields)
        field->setFixedWidth(share);
}

QList<AccLabeledField *> accAddLabeledFields(AccWrapLayout *layout, const QList<QWidget *> &fields)
{
    QList<AccLabeledField *> labeled;
    for (QWidget *field : fields) {
        labeled.append(AccFormKit::labeledField(QString(), field));
        layout->addWidget(labeled.last());
    }
    return labeled;
}

void accSetFieldViewOnly(AccLookupField *field, bool viewOnly)
{
    // The field, its line edit and its table button all follow the one flag, so passing false
    // makes all three usable again, whatever state they had before.
    field->setReadOnly(viewOnly);
    field->lineEdit()->setReadOnly(viewOnly);
    field->tableButton()->setEnabled(!viewOnly);
}

void accSetFieldViewOnly(AccDateField *field, bool viewOnly)
{
    field->setReadOnly(viewOnly);
    field->edit()->setReadOnly(viewOnly);
    field->calendarButton()->setEnabled(!viewOnly);
}

AccLookupField *accWarehouseLookupField(QWidget *page,
                                        std::function<void(const std::optional<AccJsonObject> &)> onChosen,
                                        std::function<QList<AccJsonObject>()> warehouses,
                                        std::function<bool()> viewOnly)
{
    // The field is made without a parent, so the caller has to place it in a layout or own it. The
    // language is read inside the lambdas, so each display and each match uses the language of
    // that moment.
    return new AccLookupField(
        std::nullopt, {}, std::move(onChosen),
        [](const AccJsonObject &row) { return accWarehouseNameDisplay(row, accLanguage()); },
        [](const QList<AccJsonObject> &rows, const QString &text) {
            return accResolveWarehouseByCodeOrName(rows, text, accLanguage());
        },
        [page, warehouses = std::move(warehouses),
         viewOnly = std::move(viewOnly)](QString query) -> QCoro::Task<std::optional<AccJsonObject>> {
            // A view-only form opens nothing.
            if (viewOnly())
                return AccLookupField::noPick();
            // The warehouses are asked for at each opening, so the table shows the current ones.
            // `page` is held as a plain pointer and must still exist when the picker opens.
            return showAccPurchaseWarehousePickerDialog(page, warehouses(), std::move(query));
        });
}

QWidget *accFormDivider(QWidget *parent)
{
    auto *divider = new QWidget(parent);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AccColors::css(AccColors::border)));
    return divider;
}

QHBoxLayout *accLinesHeading(QWidget *parent, QLabel **title, AccElidedLabel **hint, int hintSize)
{
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new AccAccentBar(18, parent), 0, Qt::AlignVCenter);
    *title = new QLabel(parent);
    (*title)->setTextFormat(Qt::PlainText);
    AccText::section.applyTo(*title);
    heading->addWidget(*title, 0, Qt::AlignVCenter);
    heading->addStretch(1);
    // A copy, so the shared subtitle style keeps its own size.
    AccTextStyle hintStyle = AccText::pageSubtitle;
    hintStyle.size = hintSize;
    *hint = new AccElidedLabel(hintStyle, parent);
    (*hint)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    (*hint)->setMinimumWidth(0);
    heading->addWidget(*hint, 0, Qt::AlignVCenter);
    // The layout is not installed on `parent`; the caller has to add it to a layout there.
    return heading;
}

QWidget *accWarningBanner(const QString &name, char16_t glyph, AccTextStyle style, int verticalMargin,
                          QLabel **text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The `#name` selector keeps fill and border on the box itself. Without a selector the icon
    // and text labels inside would inherit them and draw frames of their own. `name` therefore has
    // to be non-empty and usable as a style sheet id.
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                           .arg(name, AccColors::css(AccColors::withOpacity(AccColors::error, 0.08)),
                                AccColors::css(AccColors::withOpacity(AccColors::error, 0.35))));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, verticalMargin, 10, verticalMargin);
    row->setSpacing(8);
    auto *icon = new QLabel(box);
    icon->setPixmap(accIconPixmap(glyph, AccColors::color(AccColors::error), 18));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    *text = new QLabel(box);
    (*text)->setTextFormat(Qt::PlainText);
    (*text)->setWordWrap(true);
    // Overrides whatever colour the caller's style has; `style` was passed by value, so the
    // caller's own stays as it was.
    style.color = AccColors::error;
    style.applyTo(*text);
    // The text takes all the spare width, so a button appended to this row later lands at the end.
    row->addWidget(*text, 1, Qt::AlignVCenter);
    return box;
}

QWidget *accNoLinesBox(QLabel *icon, const AccTextStyle &textStyle, QLabel **text, QPushButton **add,
                       QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(12);
    column->addStretch(1);
    // Adding the icon to the column makes `box` its parent, so it is deleted with the box and must
    // not be shared between two boxes.
    column->addWidget(icon, 0, Qt::AlignHCenter);
    *text = new QLabel(box);
    (*text)->setTextFormat(Qt::PlainText);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setWordWrap(true);
    textStyle.applyTo(*text);
    column->addWidget(*text);
    *add = accFormBarButton(AccIcons::add, AccButtonKind::filled, box);
    column->addWidget(*add, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QLabel *accNoLinesIcon(char16_t glyph)
{
    // Has no parent yet: it belongs to the caller until accNoLinesBox or another layout takes it.
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(accIconPixmap(glyph, AccColors::color(AccColors::withOpacity(AccColors::primary, 0.5)), 48));
    return icon;
}

void accSetUpLinesTable(AccDataTable *table, QObject *keys)
{
    table->setEmbedded(true);
    table->setScrollable(true);
    table->setFocusPolicy(Qt::StrongFocus);
    // `keys` sees every event of the table before the table does, not just key presses. Its
    // eventFilter() must return true for the keys it handles and false for the rest, or the table
    // stops working.
    table->installEventFilter(keys);
}

QLabel *accNoMatchLabel(const AccTextStyle &style, bool wrap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    style.applyTo(label);
    return label;
}

void accShowLinesPart(QStackedWidget *area, QWidget *shown, QWidget *table)
{
    // Showing the part that is already up changes nothing, so this can be called after every
    // search or edit.
    if (area->currentWidget() == shown)
        return;
    const bool hadFocus = table->hasFocus();
    // `shown` must already have been added to `area`; a stacked widget cannot switch to a page it
    // does not hold.
    area->setCurrentWidget(shown);
    if (hadFocus && shown == table)
        table->setFocus();
}
