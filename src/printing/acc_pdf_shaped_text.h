#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_style.h"

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// A text shaped and broken into lines for a box of a given width. Shaping is
// done at the PDF writer's resolution (1200 dots per inch), where the glyph
// advances are exact enough, and the results are given back in points; the
// same shaped lines are then drawn, so what is measured is what is printed.
//
// Measuring a text (Measured) shapes it and lays it out unwrapped; the first
// lines made from the measure that need no wrapping are those lines as they
// stand, in a box of their width and aligned in it, so that the text is
// shaped once. A text wrapped in a narrower box is shaped anew.
class AccPdfShapedText
{
public:
    static constexpr int dotsPerInch = 1200;
    static constexpr qreal dotsPerPoint = dotsPerInch / 72.0;

    // A text shaped and measured on one line.
    class Measured
    {
    public:
        Measured(const QString &text, const AccPdfStyle &style, Qt::LayoutDirection direction);
        ~Measured();
        Measured(const Measured &) = delete;
        Measured &operator=(const Measured &) = delete;

        // The width of the longest line when nothing is wrapped: the advance
        // of its glyphs, trailing blanks included.
        qreal naturalWidth() const { return m_naturalWidth; }

    private:
        friend class AccPdfShapedText;
        std::unique_ptr<QTextLayout> m_layout; // until unwrapped lines are made of it
        qreal m_naturalWidth = 0;
    };

    // The text of `measured` (made of the same text, style and direction):
    // a box at least as wide as its natural width keeps the text on its lines
    // as given, a narrower one wraps it.
    AccPdfShapedText(const QString &text, const AccPdfStyle &style, AccPdfAlign align,
                     Qt::LayoutDirection direction, qreal width, Measured &measured);
    ~AccPdfShapedText();
    AccPdfShapedText(const AccPdfShapedText &) = delete;
    AccPdfShapedText &operator=(const AccPdfShapedText &) = delete;

    // The width of the box the lines were made for.
    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    int lineCount() const { return int(m_lines.size()); }
    // Where the lines stand inside the box (from its top left): from where
    // the alignment puts each line, its advance wide.
    QRectF textRect() const { return m_textRect; }
    // One line: its box across the width, where it stands inside that box,
    // and its part of the text.
    struct Line
    {
        QRectF box;
        QRectF textRect;
        QString text;
    };
    const Line &line(int index) const { return m_lines.at(index); }
    // Draws `count` lines from `first` (-1: all of them) with the top left of
    // the first one's box at `topLeft` (in points), in the painter's pen. The
    // painter's coordinates are dots, the resolution the text was shaped at
    // (AccPdfLayout::paintPage switches to them).
    void draw(QPainter *painter, QPointF topLeft, int first = 0, int count = -1) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QList<Line> m_lines;
    qreal m_width = 0;
    qreal m_height = 0;
    QRectF m_textRect;
};
