#pragma once

#include <QWidget>

class QBoxLayout;

// The body of an add-line dialog: the form and a panel of figures about the
// chosen item. Side by side, both aligned to the top, the form takes three
// fifths of the width and the panel two; when the body or the window is
// narrower than 600 the panel stands under the form. The height always fits
// both, so the dialog frame scrolls the body rather than squeezing it.
//
// A subclass builds its two parts and hands them over once:
//
//   setParts(m_form, m_panel);
class AccFormWithPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int narrowBelow = 600;
    static constexpr int gap = 14;

    explicit AccFormWithPanel(QWidget *parent = nullptr);

    QWidget *form() const { return m_form; }
    QWidget *panelPart() const { return m_panel; }
    bool isPanelBelow() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // At least the height both parts need at the body's width (not at their
    // narrowest, where a wrapping line under a field counts more lines).
    QSize minimumSizeHint() const override;

protected:
    void setParts(QWidget *form, QWidget *panel);
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    bool narrowAt(int width) const;

    QBoxLayout *m_columns = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_panel = nullptr;
};
