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

// A short message floating at the bottom of a window: 320 wide, dark, for a
// few seconds.
class AccSnackBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 4000;

    // The bar on show over the window of `anchor`, or null.
    static AccSnackBar *current(QWidget *anchor);

    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend AccSnackBar *showAccSnackBar(QWidget *anchor, const QString &text);
    explicit AccSnackBar(QWidget *window);
    void setText(const QString &text);
    void place();

    QLabel *m_label = nullptr;
    QTimer m_timer;
};
