#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

// What the inputs of a form hold, to tell whether the user changed it: the
// text of every editable line, text box and spin box, the state of every
// check box, switch and option button, the choice of every drop-down list and
// segmented choice under `root`, in its window. Read-only and disabled inputs,
// and those of a window opened from the form (a picker), do not count.
//
//   const AccFormSnapshot before(form);
//   ...
//   if (AccFormSnapshot(form).differsFrom(before)) askFirst();
class AccFormSnapshot
{
public:
    AccFormSnapshot() = default;
    explicit AccFormSnapshot(const QWidget *root);

    bool isEmpty() const { return m_values.isEmpty(); }
    // An input holds another value than it did in `before`, or an input that
    // was not there then holds one.
    bool differsFrom(const AccFormSnapshot &before) const;

private:
    struct Value
    {
        QPointer<const QWidget> input;
        QString value;
        // The value is something the user entered, not an empty field.
        bool filled = false;
    };
    QHash<const QWidget *, Value> m_values;
};
