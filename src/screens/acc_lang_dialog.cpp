/*
 * Shows the languages as self-painted rows in a centred panel and records which one was picked. A
 * click on a row goes through choose(), which stores the language and accepts the dialog; a press
 * beside the panel rejects it and leaves the choice empty. The dialog filters the events of its
 * rows to move the focus on Up and Down, in the order of m_rows. The check mark stays on the
 * language given at construction, whatever row has the focus.
 */
#include "screens/acc_lang_dialog.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_accessibility.h"

#include <QAbstractButton>
#include <QFrame>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int panelPadding = 20;
constexpr int rowHeight = 48;
constexpr int rowRadius = 10;
constexpr int rowPaddingX = 16;
constexpr int checkSize = 22;
constexpr AccTextStyle langTitleStyle{17, 800, AccColors::text, 0};
constexpr AccTextStyle rowStyle{15, 400, AccColors::text, 0};
constexpr QRgb selectedFill = 0x14E9252E; // the accent colour at 8%
// Alpha 0x0A is 10 of 255, about 4%, so a hovered row looks fainter than the selected one.
constexpr QRgb hoveredFill = 0x0A1C1C1E;

// One language: its own name at the start, a check mark at the end when it
// is the current one; a radio button of the languages for screen readers,
// with a ring while it has the focus.
class LangRow : public QAbstractButton
{
public:
    LangRow(AccLocale locale, bool current, QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("langRow_") + locale.code());
        setText(locale.nativeName());
        setCheckable(true);
        setChecked(current);
        setAutoExclusive(false);
        setFont(rowStyle.font());
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse() test
        // in paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(rowHeight);
        accSetAccessibleRole(this, QAccessible::RadioButton);
    }

    QSize sizeHint() const override
    {
        // Room for the check mark and its gap is counted in unchecked rows too: a name 60 pixels
        // wide asks for 60 + 32 + 22 + 12 = 126.
        return {fontMetrics().horizontalAdvance(text()) + 2 * rowPaddingX + checkSize + 12, rowHeight};
    }

protected:
    void nextCheckState() override {} // a row marks the current language, a click does not toggle it

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The selected fill takes precedence over hovering, and 0 means that no background is
        // painted.
        const QRgb fill = isChecked() ? selectedFill : underMouse() ? hoveredFill : 0;
        if (fill) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AccColors::color(fill));
            painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
        }
        if (hasFocus()) {
            // The keyboard's row: a ring in the text colour, as focused buttons have.
            painter.setPen(QPen(AccColors::color(AccColors::text), 2));
            painter.setBrush(Qt::NoBrush);
            // A pen 2 pixels wide straddles its path, so the path is inset by 1 to keep the whole
            // ring inside the row.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), rowRadius - 1, rowRadius - 1);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QRect textRect = rect().adjusted(rowPaddingX, 0, -rowPaddingX, 0);
        if (isChecked()) {
            // QRect::right() is the last pixel inside, hence the + 1. In a left-to-right row 320
            // wide the text area spans 16 to 303, so the mark covers 282 to 303, and its top is
            // (48 - 22) / 2 = 13.
            const QRect check(rtl ? textRect.left() : textRect.right() - checkSize + 1,
                              (height() - checkSize) / 2, checkSize, checkSize);
            painter.drawPixmap(check, accIconPixmap(AccIcons::checkCircle, AccColors::color(AccColors::primary),
                                                    checkSize));
            // Takes the mark and a gap of 12 off the side where the mark stands; in the same row
            // the text now ends at 269.
            textRect.adjust(rtl ? checkSize + 12 : 0, 0, rtl ? 0 : -(checkSize + 12), 0);
        }
        painter.setPen(AccColors::color(AccColors::text));
        painter.setFont(font());
        // AlignAbsolute stops Qt from swapping left and right for right-to-left text, since the
        // side has already been chosen from the layout.
        const Qt::Alignment side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        // Each name in its own direction, whatever the layout.
        painter.drawText(textRect, int(side | Qt::AlignVCenter), text());
    }
};

} // namespace

LangDialog::LangDialog(AccLocale current, QWidget *parent)
    : AccOverlayDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("langDialog"));

    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("langPanel"));
    m_panel->setStyleSheet(QStringLiteral("QFrame#langPanel { background-color: %1; border: 1px solid %2;"
                                          " border-radius: %3px; }")
                               .arg(AccColors::css(AccColors::surface), AccColors::css(AccColors::border))
                               .arg(AccTheme::dialogRadius));
    m_panel->setMaximumWidth(panelMaxWidth);
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    outer->addWidget(m_panel, 0, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(panelPadding, panelPadding, panelPadding, panelPadding);
    layout->setSpacing(0);
    m_title = accStyledLabel(QString(), langTitleStyle, m_panel);
    layout->addWidget(m_title);
    layout->addSpacing(12);
    for (const AccLocale locale : AccLocale::all()) {
        auto *row = new LangRow(locale, locale == current, m_panel);
        // The signal comes even though nextCheckState() does nothing, so clicking the current
        // language closes the dialog with that language as the choice.
        connect(row, &QAbstractButton::clicked, this, [this, locale] { choose(locale); });
        row->installEventFilter(this);
        layout->addWidget(row);
        m_rows << row;
        // It opens on the current language.
        if (locale == current)
            row->setFocus(Qt::OtherFocusReason);
    }

    accOnLocaleChanged(this, [this] {
        const QString title = accT(QStringLiteral("lang.choose"));
        m_title->setText(title);
        setWindowTitle(title);
        setAccessibleName(title);
        m_panel->setAccessibleName(title);
    });
    // Gives the panel its first width, now that both the panel and the layout exist. A virtual
    // call made from the base constructor would not have reached this override.
    coverChanged();
}

bool LangDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down go from language to language (Enter or Space chooses).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The cast pointer is only compared with the stored rows, so a watched object that is not
        // a row gives -1 and its key goes on to the base class.
        const qsizetype at = m_rows.indexOf(static_cast<QAbstractButton *>(watched));
        if (at >= 0 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // The focus stops at the ends instead of wrapping: with five rows, Down on index 4
            // gives 5, clamped back to 4. The key is still consumed there.
            const qsizetype next = std::clamp<qsizetype>(at + (key == Qt::Key_Down ? 1 : -1), 0, m_rows.size() - 1);
            m_rows.at(next)->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return AccOverlayDialog::eventFilter(watched, event);
}

void LangDialog::choose(AccLocale locale)
{
    // Stored before accept(), so that whoever reacts to the dialog's end already finds the choice.
    m_choice = locale;
    accept();
}

void LangDialog::coverChanged()
{
    // As wide as allowed, leaving the margins free on a narrow window.
    if (!m_panel || !layout())
        return;
    const QMargins margins = layout()->contentsMargins();
    // With side margins of 16, a dialog 340 wide gives a panel of 308, while one of 1280 gives the
    // full 360.
    m_panel->setFixedWidth(qMin(panelMaxWidth, width() - margins.left() - margins.right()));
}

void LangDialog::mousePressEvent(QMouseEvent *event)
{
    // The panel is a direct child, so its geometry and the event position share the dialog's
    // coordinates. Presses on the panel's blank parts also arrive here, as a plain QFrame does not
    // take them, and must not close the dialog.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        reject();
    else
        QDialog::mousePressEvent(event);
}
