/*
 * Holds the latest boot summary, its failure text and the manufacturing draft id, and tells
 * connected pages when one changes. Each setter compares first, stores, then emits, so a slot that
 * reads the getters already sees the new values.
 */
#include "screens/acc_page_updates.h"

namespace {

bool sameBoot(const std::optional<BootstrapResult> &a, const std::optional<BootstrapResult> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Two absent summaries are equal; two present ones are compared by their raw data.
    return !a || a->raw() == b->raw();
}

} // namespace

std::optional<QString> AccPageUpdates::businessType() const
{
    if (!m_boot)
        return std::nullopt;
    return m_boot->restaurant().businessType();
}

void AccPageUpdates::setBoot(const std::optional<BootstrapResult> &boot, const std::optional<QString> &bootError)
{
    if (sameBoot(boot, m_boot) && bootError == m_bootError)
        return;
    // Taken before m_boot is replaced, because businessType() reads it from there. When only the
    // failure text changes, bootChanged is emitted and businessTypeChanged is not.
    const std::optional<QString> oldType = businessType();
    m_boot = boot;
    m_bootError = bootError;
    Q_EMIT bootChanged(m_boot, m_bootError);
    const std::optional<QString> newType = businessType();
    if (newType != oldType)
        Q_EMIT businessTypeChanged(newType);
}

void AccPageUpdates::setManufacturingDraftId(std::optional<qint64> draftId)
{
    if (draftId == m_manufacturingDraftId)
        return;
    m_manufacturingDraftId = draftId;
    Q_EMIT manufacturingDraftIdChanged(draftId);
}
