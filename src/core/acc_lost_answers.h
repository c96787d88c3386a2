#pragma once

#include <QObject>

// Tells whoever shows the service's data that a write went out and its
// answer was lost (AccOutcomeUnknownException): what the service holds may
// have changed, so the lists shown read it again.
class AccLostAnswers : public QObject
{
    Q_OBJECT

public:
    // The one of the run, for its signal.
    static AccLostAnswers *instance();

    static void noteLostWrite();

Q_SIGNALS:
    void writeLost();
};
