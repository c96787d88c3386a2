#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The width of the window and the measures that follow from it. Below 600 the
// window is narrow, from 600 up to 900 medium, from 900 on wide.
//
//   const AccBreakpoints bp = AccBreakpoints::of(this);
//   layout->setContentsMargins(bp.pagePadding(), ...);
class AccBreakpoints
{
public:
    static constexpr qreal mediumFrom = 600;
    static constexpr qreal wideFrom = 900;

    enum class Size { narrow, medium, wide };

    explicit constexpr AccBreakpoints(qreal width) : m_width(width) {}

    // The breakpoints of the window that holds `widget` (0 wide without one).
    static AccBreakpoints of(const QWidget *widget);

    constexpr qreal width() const { return m_width; }
    constexpr Size size() const
    {
        return m_width < mediumFrom ? Size::narrow : m_width < wideFrom ? Size::medium : Size::wide;
    }
    constexpr bool isNarrow() const { return size() == Size::narrow; }
    constexpr bool isMedium() const { return size() == Size::medium; }
    constexpr bool isWide() const { return size() == Size::wide; }

    // The space around a page's content: 12, 16 or 20.
    constexpr int pagePadding() const { return isNarrow() ? 12 : isMedium() ? 16 : 20; }
    // The space between a dialog and the window's edges.
    constexpr int dialogVerticalInset() const { return isNarrow() ? 8 : 16; }
    constexpr int dialogHorizontalInset() const { return isNarrow() ? 8 : isMedium() ? 16 : 24; }
    // The preferred height, at most 94% (narrow) or 88% of the screen's height.
    qreal dialogMaxHeight(qreal preferred, qreal screenHeight) const;
    // The preferred width, at most the window's width less both insets (when
    // that leaves any room at all).
    qreal dialogMaxWidth(qreal preferred) const;
    // Wide windows show the navigation as a sidebar, narrower ones in a drawer.
    constexpr bool useExpandedSidebar() const { return isWide(); }

    // The width of a filter field in a bar `available` wide: the bar's width
    // when it is narrow, else 240.
    static qreal fieldWidth(qreal available);

    // Calls `onChange` with the new breakpoints whenever the window that holds
    // `widget` changes from narrow to medium to wide or back, for as long as
    // `widget` lives (also after it moves to another window).
    static void watch(QWidget *widget, std::function<void(AccBreakpoints)> onChange);

private:
    qreal m_width;
};
