/*
 * Makes or restyles the small controls that forms are built from: fields, value boxes, buttons,
 * selectors and dialog parts. The text field helpers set a dynamic property that names the look,
 * then polish the widget again if the style had already seen it. A follower object on each such
 * field keeps its text on the interface's start side, and a second property records that the
 * follower exists, so a helper may be called again for the same widget. Apart from dialogShell(),
 * the factories take no parent, so the caller has to place or own what they return.
 */
#include "widgets/acc_form_kit.h"

#include "theme/acc_icons.h"
#include "theme/acc_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

// An 18-pixel icon in this 36-pixel square has 9 pixels around it.
constexpr int suffixSize = 36;
constexpr int suffixIconSize = 18;

// Runs `apply` now and again whenever the widget's layout direction changes.
class DirectionFollower : public QObject
{
public:
    // The widget is also the QObject parent, so the follower is deleted with it; callers can drop
    // the pointer, and m_widget does not outlive its target.
    DirectionFollower(QWidget *widget, std::function<void()> apply)
        : QObject(widget), m_widget(widget), m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
        m_apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is only observed: the base filter returns false, so the widget still handles
        // the change itself.
        if (watched == m_widget && event->type() == QEvent::LayoutDirectionChange)
            m_apply();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_widget;
    std::function<void()> m_apply;
};

// Keeps a line edit's text at the start side of the form's direction. Qt
// aligns a line edit's text by the text's own direction: digits and Latin
// letters would start on the left of an Arabic form.
void keepStartAligned(QLineEdit *edit)
{
    new DirectionFollower(edit, [edit] {
        // AlignAbsolute is needed because Qt otherwise swaps left and right for right-to-left
        // text, which would send AlignRight back to the left side.
        const Qt::Alignment side = edit->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        edit->setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
    });
}

// Keeps a text edit's paragraphs in the direction of its layout: notes begin
// at the interface's start edge, whatever letters they begin with, and an
// empty field's cursor stands there too.
void keepParagraphDirection(QPlainTextEdit *edit)
{
    new DirectionFollower(edit, [edit] {
        // Starts from the document's present option, so the wrap mode and the tab settings stay as
        // they are and only the direction changes.
        QTextOption option = edit->document()->defaultTextOption();
        // Setting the option lays the document out again, which is pointless when the direction
        // already agrees.
        if (option.textDirection() == edit->layoutDirection())
            return;
        option.setTextDirection(edit->layoutDirection());
        edit->document()->setDefaultTextOption(option);
    });
}

// Sets the "accField" look of a line edit ("inline": framed as a field
// shell; "bare": inside one), which also gives it the font of values.
void setFieldLook(QLineEdit *edit, const char *look)
{
    edit->setProperty("accField", QString::fromLatin1(look));
    // The mark is kept on the widget itself. Without it, each further call for the same edit would
    // add one more follower.
    if (!edit->property("accStartAligned").toBool()) {
        edit->setProperty("accStartAligned", true);
        keepStartAligned(edit);
    }
    // A style reads dynamic properties when it polishes a widget. An edit polished before keeps
    // its old look until this is repeated; a new one picks up the property when it is first
    // polished.
    if (edit->testAttribute(Qt::WA_WState_Polished)) {
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
    }
}

} // namespace

AccTextStyle AccFormKit::valueStyle(std::optional<QRgb> color, qreal size, int weight)
{
    return AccTextStyle{size, weight, color.value_or(AccColors::text), 1.0};
}

AccTextStyle AccFormKit::labelStyle(qreal size)
{
    return AccTextStyle{size, 700, AccColors::mutedText, 1.2};
}

// Unlike inlineTextField(), this makes no edit of its own: null is ignored. Qt's frame is turned
// off because the shell around the edit has the border.
void AccFormKit::inlineInputDecoration(QLineEdit *edit, const QString &hint)
{
    if (!edit)
        return;
    setFieldLook(edit, "bare");
    edit->setPlaceholderText(hint);
    edit->setFrame(false);
}

AccBoxDecoration AccFormKit::fieldShellDecoration(bool readOnly)
{
    AccBoxDecoration decoration;
    decoration.fill = readOnly ? AccColors::readOnlyFill : AccColors::surface;
    decoration.borderColor = AccColors::border;
    decoration.borderWidth = 1;
    decoration.radius = AccTheme::fieldRadius;
    return decoration;
}

AccFieldShell *AccFormKit::fieldShell(const QList<QWidget *> &children, bool readOnly)
{
    return new AccFieldShell(children, readOnly);
}

// Restyles `controller` and returns the same pointer, or makes a new edit when it is null. The
// text already in it is left alone, but the hint, the height and the read-only state are
// overwritten.
QLineEdit *AccFormKit::inlineTextField(QLineEdit *controller, const QString &hint, bool readOnly)
{
    QLineEdit *edit = controller ? controller : new QLineEdit;
    setFieldLook(edit, "inline");
    edit->setPlaceholderText(hint);
    edit->setFixedHeight(AccTheme::inlineFieldHeight);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setReadOnly(readOnly);
    return edit;
}

QPlainTextEdit *AccFormKit::multiLineTextField(QPlainTextEdit *controller, const QString &hint, int visibleLines)
{
    QPlainTextEdit *edit = controller ? controller : new QPlainTextEdit;
    edit->setProperty("accField", QStringLiteral("inline"));
    edit->setPlaceholderText(hint);
    // Tab moves on to the next field instead of typing a tab into the notes.
    edit->setTabChangesFocus(true);
    edit->setFrameShape(QFrame::NoFrame);
    // The document's own margin would take room that the height below does not count, and the last
    // line would not fit.
    edit->document()->setDocumentMargin(0);
    // Measured with the theme's font and not the edit's current one, which the style may not have
    // set yet.
    const int lineHeight = QFontMetrics(AccTheme::inlineField.font()).lineSpacing();
    // With a line spacing of 16 and a padding of 8, say, three lines need 3 * 16 + 2 * 8 + 2 = 66.
    // A count of 0 or less is taken as one line, and the result does not go below the height of a
    // single-line field.
    edit->setFixedHeight(qMax(AccTheme::inlineFieldHeight,
                              qMax(1, visibleLines) * lineHeight + 2 * AccTheme::inlineFieldPaddingY + 2));
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Guards against a second follower, as setFieldLook() does for line edits.
    if (!edit->property("accParagraphFollows").toBool()) {
        edit->setProperty("accParagraphFollows", true);
        keepParagraphDirection(edit);
    }
    if (edit->testAttribute(Qt::WA_WState_Polished)) {
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
    }
    return edit;
}

AccNumberEdit *AccFormKit::inlineNumberField(AccNumberEdit *controller, const QString &hint, bool readOnly)
{
    AccNumberEdit *edit = controller ? controller : new AccNumberEdit;
    // The edit is made before this call because inlineTextField() would turn null into a plain
    // QLineEdit. Given an edit, it returns that same one, so its result can be dropped.
    inlineTextField(edit, hint, readOnly);
    return edit;
}

AccTotalField *AccFormKit::inlineTotalField(bool readOnly, const QString &suffix)
{
    return new AccTotalField(readOnly, suffix);
}

AccDateField *AccFormKit::dateField(const QString &text)
{
    return new AccDateField(text);
}

AccLabeledField *AccFormKit::labeledField(const QString &label, QWidget *child, bool compact)
{
    return new AccLabeledField(label, child, compact);
}

AccValueBox *AccFormKit::readOnlyValueBox(const QString &text, std::optional<QRgb> valueColor, int valueWeight)
{
    // The fallback is settled here, so a missing colour shows as primary and not as the text
    // colour valueStyle() would choose.
    return new AccValueBox(text, fieldShellDecoration(true),
                           valueStyle(valueColor.value_or(AccColors::primary), 12, valueWeight));
}

AccValueBox *AccFormKit::amountValueBox(const QString &text, bool emphasized)
{
    AccBoxDecoration decoration = fieldShellDecoration();
    // Emphasis tints the shell with the primary colour, 6% opaque in the fill and 45% in the
    // border; the value's text below takes that colour in full.
    if (emphasized) {
        decoration.fill = AccColors::withOpacity(AccColors::primary, 0.06);
        decoration.borderColor = AccColors::withOpacity(AccColors::primary, 0.45);
    }
    return new AccValueBox(text, decoration, valueStyle(emphasized ? AccColors::primary : AccColors::text, 12, 800));
}

QToolButton *AccFormKit::suffixIconButton(char16_t icon, std::function<void()> onPressed,
                                             std::optional<QRgb> color)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("accSuffixButton"));
    button->setIcon(accIcon(icon, AccColors::color(color.value_or(AccColors::text)), suffixIconSize));
    button->setIconSize(QSize(suffixIconSize, suffixIconSize));
    button->setFixedSize(suffixSize, suffixSize);
    button->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was, for instance in the field
    // beside it.
    button->setFocusPolicy(Qt::NoFocus);
    // Calling an empty std::function throws, so without a handler nothing is connected. The button
    // is the connection's context and the handler lives in it, so both end with the button.
    if (onPressed)
        QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

AccDualChoiceSelector *AccFormKit::dualChoiceSelector(const QVariant &value,
                                                         const QList<AccDualChoiceOption> &options,
                                                         std::function<void(const QVariant &)> onChanged)
{
    return new AccDualChoiceSelector(value, options, std::move(onChanged));
}

// Sets the property and the kind first and polishes afterwards, because the style looks at
// properties only then. Null is ignored, and repeated calls merely replace the look.
void AccFormKit::compactButtonStyle(QPushButton *button, bool filled)
{
    if (!button)
        return;
    button->setProperty("accCompact", true);
    accSetButtonKind(button, filled ? AccButtonKind::filled : AccButtonKind::outlined);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

AccDialogActions *AccFormKit::dialogActions(const QString &cancelLabel, const QString &confirmLabel,
                                               std::function<void()> onCancel, std::function<void()> onConfirm)
{
    // Both handlers are moved into the widget and may run as long as it exists, so whatever they
    // capture must last as long.
    return new AccDialogActions(cancelLabel, confirmLabel, std::move(onCancel), std::move(onConfirm));
}

AccDialogShell *AccFormKit::dialogShell(QWidget *parent, const QString &title, char16_t icon, QWidget *body,
                                           QWidget *actions, std::function<void()> onClose, qreal maxWidth,
                                           bool loading, qreal maxHeight)
{
    return new AccDialogShell(parent, title, icon, body, actions, std::move(onClose), maxWidth, loading, maxHeight);
}

AccStatPanel *AccFormKit::statPanel(const QString &title, const QList<QWidget *> &rows)
{
    return new AccStatPanel(title, rows);
}

AccStatRow *AccFormKit::statRow(const QString &label, const QString &value, bool highlight)
{
    return new AccStatRow(label, value, highlight);
}
