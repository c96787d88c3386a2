#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class QWidget;

// Hands a finished PDF to the system to pass on. On the desktop that means
// saving a copy: the user picks where in a save dialog (which proposes
// `fileName` and asks before replacing a file), and the copy is what they
// attach to a mail or a chat. A test installs a fake bridge instead:
//
//   AccShareBridge::setCurrent(&fake);   // ... and setCurrent(nullptr) after
//   co_await AccShareBridge::current().share(this, bytes, QStringLiteral("inv-7.pdf"));
class AccShareBridge
{
public:
    virtual ~AccShareBridge() = default;

    // Passes `pdf` on under `fileName` (with its ".pdf"); completes when it
    // has been passed on or the user cancelled (a cancel is not reported).
    // A failure throws.
    virtual QCoro::Task<> share(QWidget *parent, QByteArray pdf, QString fileName) = 0;

    // The bridge in use: the one installed, else the system's.
    static AccShareBridge &current();
    // Installs `bridge` (not owned); null brings the system's back.
    static void setCurrent(AccShareBridge *bridge);
};

// Saves a copy through the program's save dialog (AccFileDialogs), titled
// "print.shareDocument", proposing `fileName` with "pdf" as its default
// suffix; the bytes are written whole or not at all (accWriteFile).
class AccSaveCopyShareBridge final : public AccShareBridge
{
public:
    QCoro::Task<> share(QWidget *parent, QByteArray pdf, QString fileName) override;
};
