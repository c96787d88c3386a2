#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;

class AccSnackBar;

// Shows `text` (plain text) in a snack bar over the window of `anchor` and
// returns the bar (owned by that window), or null without an anchor. A new
// message replaces the one on show.
//
//   showAccSnackBar(this, accT(QStringLiteral("common.saved")));
AccSnackBar *showAccSnackBar(QWidget *anchor, const QString &text);

// Marks `widget` as one a snack bar never covers (a form's footer fields, a
// list's pagination bar, the dock of work sessions): a bar that would lie
// over it while it shows rises above it, also when the widget appears, moves
// or grows after the bar was shown (a reload that brings the pagination bar).
void accKeepClearOfSnackBar(QWidget *widget);

// A short message floating at the bottom of a window: 320 wide, dark, for a
// few seconds. A message reads in its own direction, its first letter's (a
// service's Arabic message in the English interface stands right to left,
// its words in their order); dates, codes and figures inside right-to-left
// text keep their order (accIsolateLtrRuns); text() is the message as given.
// label() is the line that shows it.
class AccSnackBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 4000;

    // The bar on show over the window of `anchor`, or null.
    static AccSnackBar *current(QWidget *anchor);

    QString text() const;
    QLabel *label() const { return m_label; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend AccSnackBar *showAccSnackBar(QWidget *anchor, const QString &text);
    friend class AccSnackBarKeepClearWatch;
    explicit AccSnackBar(QWidget *window);
    void setText(const QString &text);
    void place();
    // Places the bar again once the events in the queue are handled, so
    // that a widget shown into a layout has its place first; several
    // requests place it once.
    void placeSoon();

    QLabel *m_label = nullptr;
    QString m_text;
    QTimer m_timer;
    bool m_placeDue = false;
};
