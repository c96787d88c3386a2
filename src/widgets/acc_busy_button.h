#pragma once

#include <QColor>
#include <QPushButton>
#include <QTimer>

// A push button with a glyph icon that a turning arc of the same size
// replaces while it is busy. Busy alone does not disable the button: the
// page that owns the action does that where a second press must do nothing.
//
//   auto *print = new AccBusyButton(AccIcons::print, this);
//   print->setGlyphColors(Qt::white, Qt::white);
//   ...
//   print->setBusy(m_printing);
//   print->setEnabled(!m_printing);
class AccBusyButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr qreal spinnerStroke = 2;

    explicit AccBusyButton(char16_t glyph, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // Another glyph (a button whose icon tells its state).
    void setGlyph(char16_t glyph);
    // The glyph's size in pixels (the spinner's as well); 18 by default.
    void setGlyphSize(int size);
    // The colours of the glyph and of the spinner; the text colour and the
    // accent colour by default.
    void setGlyphColors(const QColor &glyph, const QColor &spinner);
    // Keeps the spinner's colour while the button is disabled (a filled
    // button that keeps its fill while busy); grey otherwise.
    void setSpinnerColorKeptDisabled(bool kept);
    // Draws the glyph mirrored in right-to-left layouts (an arrow).
    void setMirroredRightToLeft(bool mirrored);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateIcon();
    void updateTurning();

    char16_t m_glyph;
    QColor m_glyphColor;
    QColor m_spinnerColor;
    bool m_mirrored = false;
    bool m_spinnerColorKept = false;
    bool m_busy = false;
    // Repaints the spinner while busy and shown.
    QTimer m_frames;
};
