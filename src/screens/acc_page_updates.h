#pragma once

#include "models/acc_bootstrap_result.h"

#include <QObject>
#include <QString>

#include <optional>

// The values of the shell that a hosted page shows and that change while the
// page lives: the shell's pages are built once and kept, not rebuilt, so the
// shell hands new values over through these signals. A page connects the ones
// it needs to its setters when it is built:
//
//     QObject::connect(context.updates, &AccPageUpdates::bootChanged, page, &AccDashboardScreen::setBoot);
//
// Each signal is emitted only when its value changes.
class AccPageUpdates : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<BootstrapResult> &boot() const { return m_boot; }
    const std::optional<QString> &bootError() const { return m_bootError; }
    // The restaurant's business type from the boot summary (none while there
    // is no summary).
    std::optional<QString> businessType() const;
    // The manufacturing issue draft the manufacturing issue page is to open.
    std::optional<qint64> manufacturingDraftId() const { return m_manufacturingDraftId; }

    // The shell's side.
    void setBoot(const std::optional<BootstrapResult> &boot, const std::optional<QString> &bootError);
    void setManufacturingDraftId(std::optional<qint64> draftId);

Q_SIGNALS:
    void bootChanged(const std::optional<BootstrapResult> &boot, const std::optional<QString> &bootError);
    void businessTypeChanged(const std::optional<QString> &businessType);
    void manufacturingDraftIdChanged(std::optional<qint64> draftId);

private:
    std::optional<BootstrapResult> m_boot;
    std::optional<QString> m_bootError;
    std::optional<qint64> m_manufacturingDraftId;
};
