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
class AccPdfShapedText
{
public:
    static constexpr int dotsPerInch = 1200;
    static constexpr qreal dotsPerPoint = dotsPerInch / 72.0;

    // `naturalWidth` is the text's naturalWidth(): a box at least that wide
    // keeps the text on its lines as given, a narrower one wraps it.
    AccPdfShapedText(const QString &text, const AccPdfStyle &style, AccPdfAlign align,
                     Qt::LayoutDirection direction, qreal width, qreal naturalWidth);
    ~AccPdfShapedText();
    AccPdfShapedText(const AccPdfShapedText &) = delete;
    AccPdfShapedText &operator=(const AccPdfShapedText &) = delete;

    // The width of the longest line when nothing is wrapped: the advance of
    // its glyphs, trailing blanks included.
    static qreal naturalWidth(const QString &text, const AccPdfStyle &style, Qt::LayoutDirection direction);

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
    // the first one's box at `topLeft`; the painter's coordinates are points.
    void draw(QPainter *painter, QPointF topLeft, QRgb colour, int first = 0, int count = -1) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QList<Line> m_lines;
    qreal m_height = 0;
    QRectF m_textRect;
};
