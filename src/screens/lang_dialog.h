#pragma once

#include "l10n/acc_locale.h"

#include <QDialog>
#include <QPixmap>
#include <QList>

#include <optional>

class QAbstractButton;
class QFrame;
class QLabel;

// The language dialog: a small white panel over a dimmed window that lists the
// five languages in their own names, always in the order Arabic, Kurdish,
// Persian, Turkish, English, with the current one marked. Choosing a row
// closes the dialog with that language; Escape or a click beside the panel
// closes it with none.
class LangDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int panelMaxWidth = 360;
    static constexpr QRgb barrier = 0x8A000000;

    // Covers the window of `parent` while it is open.
    explicit LangDialog(AccLocale current, QWidget *parent = nullptr);

    AccLocale current() const { return m_current; }
    // The language chosen; none until a row is chosen.
    std::optional<AccLocale> choice() const { return m_choice; }
    // One checkable row per language in the fixed order; the current one is checked.
    const QList<QAbstractButton *> &rows() const { return m_rows; }
    QFrame *panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(AccLocale locale);
    void coverParentWindow();

    AccLocale m_current;
    std::optional<AccLocale> m_choice;
    QFrame *m_panel = nullptr;
    // The window below, drawn under the dimming: a see-through window would
    // show black where the window system does not compose.
    QPixmap m_backdrop;
    QLabel *m_title = nullptr;
    QList<QAbstractButton *> m_rows;
};
