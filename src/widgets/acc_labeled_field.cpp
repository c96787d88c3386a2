/*
 * Stacks a label, a field and up to two lines under it: the full placeholder when the field is too
 * narrow for it, and an error. The error line is handled directly by its setters and refitted on
 * resize. The hint line follows events of the line edit: the event filter queues a fit, and
 * fitHint later measures the placeholder, hides it in the edit and shows it below, or puts
 * everything back.
 */
#include "widgets/acc_labeled_field.h"

#include "theme/acc_colors.h"
#include "theme/acc_text.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_line_edit_area.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

AccLabeledField::AccLabeledField(const QString &label, QWidget *field, bool compact, QWidget *parent)
    : QWidget(parent), m_field(field)
{
    m_label = accStyledLabel(label, AccFormKit::labelStyle(compact ? 9 : 10), this);
    m_label->setWordWrap(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 3 : 4);
    column->addWidget(m_label);
    if (field) {
        column->addWidget(field);
        m_edit = qobject_cast<QLineEdit *>(field);
        // A composite field is followed through the first line edit found inside it. With none,
        // m_edit stays null and no hint line is made.
        if (!m_edit)
            m_edit = field->findChild<QLineEdit *>();
        if (m_edit)
            m_edit->installEventFilter(this);
        accNameByLabel(m_label, field);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString AccLabeledField::label() const
{
    return m_label->text();
}

void AccLabeledField::setLabel(const QString &label)
{
    m_label->setText(label);
    accNameByLabel(m_label, m_field);
}

void AccLabeledField::setErrorText(const std::optional<QString> &text)
{
    // Clearing an error that was never set creates no line.
    if (!m_error && !text)
        return;
    errorLine();
    // Kept apart from the text, so that an empty error still counts as one and a reserved blank
    // line does not.
    m_errorShown = text.has_value();
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(m_errorShown || m_errorReserved);
    fitErrorLine();
}

std::optional<QString> AccLabeledField::errorText() const
{
    if (!m_error || !m_errorShown)
        return std::nullopt;
    return m_error->text();
}

void AccLabeledField::reserveErrorLine()
{
    m_errorReserved = true;
    errorLine();
    m_error->setVisible(true);
    fitErrorLine();
}

void AccLabeledField::fitErrorLine()
{
    if (!m_errorReserved || !m_error)
        return;
    // As tall as the error needs at the field's width, at least one line: a
    // wrapped label would ask for the height of a narrower one.
    const int line = m_error->fontMetrics().height();
    // Before the line has been laid out its width may be 0, and the whole field's width stands in.
    // With a line height of 12, an error wrapping to 36 gets 36, and no error gets 12.
    const int width = m_error->width() > 0 ? m_error->width() : this->width();
    const int needed = m_errorShown && width > 0 ? std::max(line, m_error->heightForWidth(width)) : line;
    // Setting the height asks for a new layout, so it is skipped when nothing changes.
    if (m_error->minimumHeight() != needed || m_error->maximumHeight() != needed)
        m_error->setFixedHeight(needed);
}

QLabel *AccLabeledField::errorLine()
{
    // Index -1 appends the line, which keeps the error below the hint.
    if (!m_error)
        m_error = lineUnder(AccTextStyle{10, 600, AccColors::error, 1.2}, QStringLiteral("accFieldError"), -1);
    return m_error;
}

QLabel *AccLabeledField::lineUnder(const AccTextStyle &style, const QString &name, int index)
{
    QLabel *line = accStyledLabel(QString(), style, this);
    line->setObjectName(name);
    line->setWordWrap(true);
    static_cast<QVBoxLayout *>(layout())->insertWidget(index, line);
    return line;
}

bool AccLabeledField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::Resize:
            fitErrorLine();
            queueHintFit();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::ContentsRectChange:
        case QEvent::LayoutDirectionChange:
            queueHintFit();
            break;
        // Compared with what the last fit recorded, so the repaint that a fit causes does not
        // queue another one.
        case QEvent::Paint:
            // A new hint shows in the next paint: there is no signal for it.
            if (m_edit->placeholderText() != m_fittedHint || m_edit->width() != m_fittedWidth)
                queueHintFit();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccLabeledField::queueHintFit()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    // Runs from the event loop, so several events share one fit and the palette is not changed in
    // the middle of a paint. With this as the context, the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, this, &AccLabeledField::fitHint);
}

void AccLabeledField::fitHint()
{
    // Cleared first, because setPalette below sends a PaletteChange that queues one more fit. That
    // one finds the palette already as wanted and leaves it alone.
    m_fitQueued = false;
    if (!m_edit)
        return;
    const QString hint = m_edit->placeholderText();
    m_fittedHint = hint;
    m_fittedWidth = m_edit->width();
    const bool cut = !hint.isEmpty() && !m_edit->isHidden()
                     && m_edit->fontMetrics().horizontalAdvance(hint) > accLineEditTextArea(m_edit).width();

    // A palette set from elsewhere can make the placeholder visible again; its alpha shows that,
    // and it is hidden once more.
    if (cut && m_edit->palette().color(QPalette::PlaceholderText).alpha() != 0) {
        // Only the first palette is kept, as later ones may already hold the transparent
        // placeholder.
        if (!m_shownPalette)
            m_shownPalette = m_edit->palette();
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::PlaceholderText, Qt::transparent);
        m_edit->setPalette(palette);
    } else if (!cut && m_shownPalette) {
        // The exchange empties the stored palette, so the next cut saves a fresh one.
        m_edit->setPalette(*std::exchange(m_shownPalette, std::nullopt));
    }

    if (!m_hint) {
        if (!cut)
            return;
        // Goes right after the field, above an error line that may already be there.
        m_hint = lineUnder(AccTextStyle{10, 500, AccColors::mutedText, 1.2}, QStringLiteral("accFieldHint"),
                           static_cast<QVBoxLayout *>(layout())->indexOf(m_field) + 1);
    }
    // The line reads in the interface's direction from its start edge, a
    // hint that is only a format code ("YYYY-MM-DD") included.
    const QChar mark = QGuiApplication::layoutDirection() == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
    if (cut)
        m_hint->setText(mark + accIsolateLtrRuns(hint));
    m_hint->setVisible(cut);
}
