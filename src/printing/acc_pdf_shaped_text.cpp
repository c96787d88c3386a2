#include "printing/acc_pdf_shaped_text.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QTextLayout>


namespace {

// The device whose resolution the text is shaped at.
QPaintDevice *metricsDevice()
{
    static QImage image = [] {
        QImage device(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = qRound(AccPdfShapedText::dotsPerInch / 0.0254);
        device.setDotsPerMeterX(dotsPerMetre);
        device.setDotsPerMeterY(dotsPerMetre);
        return device;
    }();
    return &image;
}

// Line feeds become line separators, the forced line break of a text layout.
QString withLineBreaks(QString text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

Qt::Alignment qtAlignment(AccPdfAlign align, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    switch (align) {
    case AccPdfAlign::center:
        return Qt::AlignHCenter;
    case AccPdfAlign::right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case AccPdfAlign::start:
        return (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    case AccPdfAlign::end:
        return (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    default:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    }
}

QTextOption textOption(Qt::Alignment alignment, Qt::LayoutDirection direction, bool wrap)
{
    QTextOption option(alignment);
    option.setTextDirection(direction);
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // A text kept on its line keeps its trailing blanks (": " is two
    // characters wide); where lines are wrapped, the blank at a break does
    // not push the line away from its edge.
    if (!wrap)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    return option;
}

// The font of `style` at the resolution texts are shaped at, made once for
// each look: a font made for every text would find its font engines anew for
// every text.
QFont shapingFont(const AccPdfStyle &style)
{
    struct Look
    {
        AccPdfFont font;
        qreal size;
        QList<AccPdfFont> fallbacks;
        QFont shaping;
    };
    thread_local QList<Look> looks;
    for (const Look &look : std::as_const(looks)) {
        if (look.size == style.size && look.font == style.font && look.fallbacks == style.fallbacks)
            return look.shaping;
    }
    looks.append(Look{style.font, style.size, style.fallbacks, QFont(style.qfont(), metricsDevice())});
    return looks.last().shaping;
}

// The text set in `style` and `direction`, shaped when first laid out.
std::unique_ptr<QTextLayout> makeLayout(const QString &text, const AccPdfStyle &style, Qt::LayoutDirection direction)
{
    auto layout = std::make_unique<QTextLayout>(withLineBreaks(text), shapingFont(style), metricsDevice());
    layout->setTextOption(textOption(Qt::AlignLeft | Qt::AlignAbsolute, direction, false));
    layout->setCacheEnabled(true);
    return layout;
}

} // namespace

AccPdfShapedText::Measured::Measured(const QString &text, const AccPdfStyle &style, Qt::LayoutDirection direction)
    : m_layout(makeLayout(text, style, direction))
{
    qreal widest = 0;
    m_layout->beginLayout();
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(1e9);
        widest = qMax(widest, line.horizontalAdvance());
    }
    m_layout->endLayout();
    m_naturalWidth = widest / dotsPerPoint;
}

AccPdfShapedText::Measured::~Measured() = default;

AccPdfShapedText::AccPdfShapedText(const QString &text, const AccPdfStyle &style, AccPdfAlign align,
                                   Qt::LayoutDirection direction, qreal width, Measured &measured)
    : m_width(width)
{
    // A box as wide as the text (give or take a rounding) keeps it on one line.
    const bool wrap = width + 0.01 < measured.naturalWidth();
    const qreal lineWidth = qMax<qreal>(0, width) * dotsPerPoint;
    const QTextOption option = textOption(qtAlignment(align, direction), direction, wrap);
    if (!wrap && measured.m_layout) {
        // The measure's lines as they stand, only in a box of this width and
        // aligned in it: laying the text out anew would shape it again.
        m_layout = std::move(measured.m_layout);
        m_layout->setTextOption(option);
        for (int i = 0; i < m_layout->lineCount(); ++i)
            m_layout->lineAt(i).setLineWidth(lineWidth);
    } else {
        m_layout = makeLayout(text, style, direction);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine())
            line.setLineWidth(lineWidth);
        m_layout->endLayout();
    }
    const QString shaped = m_layout->text();
    qreal y = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        QTextLine line = m_layout->lineAt(i);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The advance of the line from where the alignment puts it: glyphs
        // that reach past their advance (the tail of a final meem, an f) do
        // not move the text's edge.
        const QRectF extent(line.naturalTextRect().x(), line.y(), line.horizontalAdvance(), line.height());
        m_lines << Line{QRectF(0, line.y(), lineWidth, line.height()), extent,
                        shaped.mid(line.textStart(), line.textLength())};
    }
    for (Line &line : m_lines) {
        line.box = QRectF(line.box.topLeft() / dotsPerPoint, line.box.size() / dotsPerPoint);
        line.textRect = QRectF(line.textRect.topLeft() / dotsPerPoint, line.textRect.size() / dotsPerPoint);
        line.text.replace(QChar::LineSeparator, QString());
        m_textRect = m_textRect.isNull() ? line.textRect : m_textRect.united(line.textRect);
    }
    m_height = y / dotsPerPoint;
}

AccPdfShapedText::~AccPdfShapedText() = default;

void AccPdfShapedText::draw(QPainter *painter, QPointF topLeft, int first, int count) const
{
    const int last = count < 0 ? lineCount() : qMin(lineCount(), first + count);
    if (first < 0 || first >= last)
        return;
    const QPointF origin = (topLeft - QPointF(0, m_lines.at(first).box.top())) * dotsPerPoint;
    for (int i = first; i < last; ++i)
        m_layout->lineAt(i).draw(painter, origin);
}
