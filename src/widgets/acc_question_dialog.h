#pragma once

#include "widgets/acc_confirm.h"
#include "widgets/acc_overlay_dialog.h"

#include <QList>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The alert behind accAsk and accConfirm: a white panel with corners of 16
// over the dimmed window, the title (16, weight 900), the text, and one
// button per choice at the end side (text buttons, the last one filled).
// A button closes it with its choice; Escape and a click beside the panel
// close it with none. A dialog that asks for more than a choice of buttons
// (a choice of options, say) puts its own content under the text. A question
// with a glyph is drawn as an offer card (see AccQuestion).
class AccQuestionDialog : public AccOverlayDialog
{
    Q_OBJECT

public:
    static constexpr int panelMaxWidth = 420;

    AccQuestionDialog(const AccQuestion &question, QWidget *parent);

    std::optional<int> choice() const { return m_choice; }
    // Puts `content` between the text and the buttons; the dialog owns it.
    void setContent(QWidget *content);
    // Asked when a button is pressed: false keeps the dialog open (a form
    // that is not complete yet). Without one every button closes it.
    void setChoiceGuard(std::function<bool(int choice)> guard) { m_guard = std::move(guard); }
    QLabel *titleLabel() const { return m_title; }
    // The panel's width, at most (panelMaxWidth unless set).
    void setPanelMaxWidth(int width);
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    QFrame *panel() const { return m_panel; }
    // The circled glyph of an offer card; none for an alert.
    QLabel *glyphLabel() const { return m_glyph; }

protected:
    void coverChanged() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFrame *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QPushButton *> m_buttons;
    QLabel *m_title = nullptr;
    QLabel *m_glyph = nullptr;
    std::function<bool(int choice)> m_guard;
    std::optional<int> m_choice;
    int m_panelMaxWidth = panelMaxWidth;
};
