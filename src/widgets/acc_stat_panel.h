#pragma once

#include "widgets/acc_decorated_box.h"

#include <QList>

class QLabel;
class QVBoxLayout;

// One line of a stat panel: a grey label taking the free width and the value
// at the end, heavier and red when highlighted. Built by
// AccFormKit::statRow; update it in place with the setters.
class AccStatRow : public QWidget
{
    Q_OBJECT

public:
    AccStatRow(const QString &label, const QString &value, bool highlight = false, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;
    bool isHighlighted() const { return m_highlight; }
    void setLabel(const QString &label);
    void setValue(const QString &value);
    void setHighlight(bool highlight);

private:
    QLabel *m_label;
    QLabel *m_value;
    bool m_highlight = false;
};

// A small white card with a head line (a red warehouse icon on a light red
// tile and the title) above its rows. Built by AccFormKit::statPanel.
class AccStatPanel : public AccDecoratedBox
{
    Q_OBJECT

public:
    AccStatPanel(const QString &title, const QList<QWidget *> &rows, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void addRow(QWidget *row);

private:
    QLabel *m_title;
    QVBoxLayout *m_rows;
};
