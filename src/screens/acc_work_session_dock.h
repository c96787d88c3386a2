#pragma once

#include "screens/acc_work_session.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;

// The dark bar at the bottom of the shell that lists the work sessions of
// the pages the user has left: one chip per session, with the page's icon and
// the session's title. A click on a chip asks to restore its page, a click on
// its cross to close it. With no sessions the dock is hidden.
class AccWorkSessionDock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 44;
    // The soft shadow above the bar, drawn inside the dock's own height.
    static constexpr int shadowHeight = 3;
    static constexpr int chipHeight = 32;
    static constexpr int chipMinWidth = 140;
    static constexpr int chipMaxWidth = 220;
    static constexpr int chipSpacing = 8;

    explicit AccWorkSessionDock(QWidget *parent = nullptr);

    // Shows these sessions in this order (chips of sessions still listed are
    // kept as they are).
    void setSessions(const QList<AccWorkSession> &sessions);
    const QList<AccWorkSession> &sessions() const { return m_sessions; }
    // The chip of a session, or null; its text is the title shown.
    QAbstractButton *chip(const QString &key) const;

Q_SIGNALS:
    // The chip of `key` was clicked.
    void restoreRequested(const QString &key);
    // The cross of the chip of `key` was clicked.
    void closeRequested(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Turns the wheel's vertical turns into scrolling the chips sideways.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<AccWorkSession> m_sessions;
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_row = nullptr;
    QHash<QString, QPointer<QAbstractButton>> m_chips;
};
