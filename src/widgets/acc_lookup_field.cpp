/*
 * Turns typed text or a picker's answer into a chosen row and reports it to the owner. Enter runs
 * submit(), which either applies a resolved row or falls through to pick(); the table button goes
 * straight to pick(). Both paths end in apply(), which writes the text and calls m_onChanged but
 * leaves m_value alone: after construction only setValue() changes it. m_shownText holds the last
 * text written by the field, and comparing it with the line edit's text tells a display text from
 * one the user typed.
 */
#include "widgets/acc_lookup_field.h"

#include "l10n/acc_l10n.h"

#include "core/acc_async.h"
#include "theme/acc_icons.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_line_edit_area.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QLineEdit>
#include <QToolButton>

namespace {

// "…" on the field's own colour, over the end of a text the field cuts.
class AccCutMark : public QWidget
{
public:
    explicit AccCutMark(QLineEdit *edit) : QWidget(edit), m_edit(edit)
    {
        setObjectName(QStringLiteral("accLookupCutMark"));
        // Clicks on the mark go through to the line edit beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    static QString mark() { return QString(QChar(0x2026)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_edit->palette().color(QPalette::Base));
        painter.setFont(m_edit->font());
        painter.setPen(m_edit->palette().color(QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter, mark());
    }

private:
    QLineEdit *m_edit;
};

} // namespace

AccLookupField::AccLookupField(std::optional<AccJsonObject> value, QList<AccJsonObject> rows, OnChanged onChanged,
                               Display display, Resolve resolve, OpenPicker openPicker, const QString &hint,
                               QLineEdit *controller, QWidget *parent)
    : AccFieldShell({}, false, parent), m_ownsController(controller == nullptr), m_value(std::move(value)),
      m_rows(std::move(rows)), m_onChanged(std::move(onChanged)), m_display(std::move(display)),
      m_resolve(std::move(resolve)), m_openPicker(std::move(openPicker))
{
    setObjectName(QStringLiteral("accLookupField"));
    // A caller's line edit keeps its text while m_shownText stays empty, so any text it brings
    // counts as typed: it gets no cut mark and no rewrite on a language change until showText()
    // has run.
    if (controller) {
        m_edit = controller;
        m_controllerParent = controller->parentWidget();
    } else {
        m_edit = new QLineEdit;
        if (m_value && m_display)
            showText(m_display(*m_value));
    }
    AccFormKit::inlineInputDecoration(m_edit, hint);
    m_table = AccFormKit::suffixIconButton(AccIcons::tableChart, [this] { openTable(); }, AccColors::mutedText);
    m_table->setObjectName(QStringLiteral("accLookupTableButton"));
    accOnLocaleChanged(m_table, [this] { m_table->setToolTip(accT(QStringLiteral("common.chooseFromList"))); });
    addChild(m_edit);
    addChild(m_table);
    m_edit->show();
    m_edit->installEventFilter(this);
    m_cutMark = new AccCutMark(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &AccLookupField::updateCutMark);
    // textEdited comes only from the user's edits, so the setText() in showText() does not reach
    // onEdited(); textChanged covers both.
    connect(m_edit, &QLineEdit::textEdited, this, &AccLookupField::onEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &AccLookupField::submit);
    // The chosen row's text in the new language ("MAIN — Main warehouse"),
    // unless the user has typed over it.
    accOnLocaleChanged(this, [this] {
        if (m_value && m_display && m_edit->text() == m_shownText)
            showText(m_display(*m_value));
    });
}

void AccLookupField::showText(const QString &text)
{
    // Set before setText(), whose textChanged signal runs updateCutMark() at once and compares
    // against this value.
    m_shownText = text;
    if (m_edit->text() != text)
        m_edit->setText(text);
    if (!m_edit->hasFocus())
        m_edit->home(false);
    updateCutMark();
}

void AccLookupField::updateCutMark()
{
    // The constructor can reach this through showText() before the mark is made.
    if (!m_cutMark)
        return;
    const QString text = m_edit->text();
    const QRect area = accLineEditTextArea(m_edit);
    const QFontMetrics metrics(m_edit->font());
    const bool cut = !m_edit->hasFocus() && !text.isEmpty() && text == m_shownText
                     && metrics.horizontalAdvance(text) > area.width();
    if (!cut) {
        m_cutMark->hide();
        return;
    }
    const int width = metrics.horizontalAdvance(AccCutMark::mark()) + 4;
    // The text's start is where the cursor stands at its beginning: the cut
    // is at the other side.
    const QRect cursor = m_edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const bool startsLeft = cursor.center().x() < area.center().x();
    // QRect::right() is left + width - 1, hence the + 1: an area from 10 with width 100 has right
    // 109, and a mark 14 wide starts at 96 and ends on 109.
    const int x = startsLeft ? area.right() + 1 - width : area.left();
    m_cutMark->setGeometry(x, area.top(), width, area.height());
    m_cutMark->show();
    m_cutMark->raise();
}

bool AccLookupField::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving for another field (not for a popup or another window, which
    // give the focus back) brings the chosen text back to its start.
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_edit->text() == m_shownText)
            m_edit->home(false);
    }
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
        case QEvent::FontChange:
            // After the field has taken the change.
            QMetaObject::invokeMethod(this, &AccLookupField::updateCutMark, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return AccFieldShell::eventFilter(watched, event);
}

AccLookupField::~AccLookupField()
{
    // The caller's line edit is the caller's: it goes back where it came from.
    if (!m_ownsController && m_edit) {
        // The mark is a child of the caller's line edit and would otherwise go back with it.
        delete m_cutMark;
        m_edit->hide();
        // Must happen before the base destructor, which deletes child widgets. If the former
        // parent is already gone, the QPointer is null and the line edit is left without a parent.
        m_edit->setParent(m_controllerParent);
    }
}

void AccLookupField::setValue(const std::optional<AccJsonObject> &value)
{
    // An equal value returns before the text is touched, even if the user has typed something
    // else; revert() rewrites it in that case.
    if (value == m_value)
        return;
    // Rows cannot be assigned (their keys are const): replace the old one.
    m_value.reset();
    if (value)
        m_value.emplace(*value);
    // The none the field itself reported while the user types over the
    // choice, passed back: the typed text stays, and the search starts from it.
    if (m_reportingEdit && !m_value) {
        // With no display text remembered, the typed text is not taken for a chosen name and gets
        // no cut mark.
        m_shownText.clear();
        updateCutMark();
        return;
    }
    showText(m_value && m_display ? m_display(*m_value) : QString());
}

QCoro::Task<std::optional<AccJsonObject>> AccLookupField::noPick()
{
    co_return std::nullopt;
}

void AccLookupField::revert()
{
    showText(m_value && m_display ? m_display(*m_value) : QString());
}

void AccLookupField::setRows(QList<AccJsonObject> rows)
{
    m_rows = std::move(rows);
}

void AccLookupField::setHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

// With "S-003" shown, typing "S-0031" reports none, while a trailing blank is trimmed away and
// reports nothing. If the owner does not pass the none back, m_value stays set and the next
// differing edit reports again.
void AccLookupField::onEdited()
{
    if (!m_value || !m_onChanged)
        return;
    const QString shown = m_display ? m_display(*m_value) : QString();
    if (m_edit->text().trimmed() == shown)
        return;
    // The callback may delete the field, so the flag is reset only if the field still exists.
    const QPointer<AccLookupField> self(this);
    m_reportingEdit = true;
    m_onChanged(std::nullopt);
    if (self)
        m_reportingEdit = false;
}

void AccLookupField::submit()
{
    const QString typed = m_edit->text().trimmed();
    if (!typed.isEmpty() && m_resolve) {
        if (const std::optional<AccJsonObject> row = m_resolve(m_rows, typed)) {
            apply(*row);
            return;
        }
    }
    pick(typed);
}

void AccLookupField::openTable()
{
    pick(m_edit->text().trimmed());
}

// The query is taken by value so that it lives in the coroutine while the picker is open. Errors
// are kept and shown after the try block, so m_picking is reset on failure too and the picker can
// be opened again.
QCoro::Task<> AccLookupField::pick(QString initialQuery)
{
    if (m_picking || !m_openPicker)
        co_return;
    QPointer<AccLookupField> self(this);
    m_picking = true;
    std::optional<QString> failure;
    std::optional<AccJsonObject> row;
    try {
        if (std::optional<AccJsonObject> chosen = co_await m_openPicker(std::move(initialQuery)))
            row.emplace(std::move(*chosen));
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    // The field may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_picking = false;
    if (failure)
        showAccSnackBar(this, *failure);
    else if (row)
        apply(*row);
}

// The text is written before the owner is told, so a revert() or setValue() made inside the
// callback has the last word. The callback stays last because it may delete the field.
void AccLookupField::apply(const AccJsonObject &row)
{
    showText(m_display ? m_display(row) : QString());
    if (m_onChanged)
        m_onChanged(row);
}
