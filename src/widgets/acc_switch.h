#pragma once

#include <QAbstractButton>
#include <QWidget>

class AccElidedLabel;

// An on/off switch: a rounded track with a round thumb that sits at the
// start side when off and at the end side when on (mirrored right to left).
// On: the thumb in the accent red, the track in red at 35%; off: a white
// thumb on a grey track. Space and a click toggle it (toggled()).
class AccSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int trackWidth = 34;
    static constexpr int trackHeight = 14;
    static constexpr int thumbSize = 20;

    explicit AccSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

// A labelled switch across the width of a form: the title (and an optional
// grey subtitle under it) at the start, the switch at the end. A click
// anywhere on the row toggles the switch.
//
//   m_active = new AccSwitchRow(accT(QStringLiteral("units.fieldActive")), true);
//   connect(m_active, &AccSwitchRow::toggled, this, [this](bool on) { ... });
class AccSwitchRow : public QWidget
{
    Q_OBJECT

public:
    explicit AccSwitchRow(const QString &title, bool checked = false, const QString &subtitle = QString(),
                          QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QString subtitle() const;
    void setSubtitle(const QString &subtitle);
    bool isChecked() const;
    void setChecked(bool checked);
    AccSwitch *switchButton() const { return m_switch; }

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    AccElidedLabel *m_title;
    AccElidedLabel *m_subtitle;
    AccSwitch *m_switch;
};
