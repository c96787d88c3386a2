#pragma once

#include <QCoroTask>
#include <QToolButton>

class AccLocaleController;

// The globe button that switches the interface language: it opens the
// language dialog and makes the chosen language current, which re-labels and
// re-directs the whole interface at once and remembers the choice.
class AccLanguageButton : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int iconSize = 22;

    explicit AccLanguageButton(AccLocaleController &localeController, QWidget *parent = nullptr);

    // Opens the language dialog (also what a click does).
    void pick();

private:
    QCoro::Task<> runPick();

    AccLocaleController &m_localeController;
};
