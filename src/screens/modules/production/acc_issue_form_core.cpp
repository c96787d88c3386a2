/*
 * Keeps the shared state of an issue form and tells its views when to draw again. The date and the
 * selection emit changed only when their value really differs, and the set-up reader's changed is
 * passed on as the form's own. The stock reader's loaded signal is not connected here, so the end
 * of a stock read does not redraw through this code.
 */
#include "screens/modules/production/acc_issue_form_core.h"

#include "utils/acc_dates.h"

#include <utility>

AccIssueFormCore::AccIssueFormCore(AccRepositories repositories, const AccIssueFormOptions &options,
                                   const QString &noSetupKey, QObject *parent)
    : QObject(parent), m_repositories(std::move(repositories)), m_dateText(todayIso()), m_viewOnly(options.viewOnly),
      m_host(options.host)
{
    m_setup = new AccIssueSetupReader(m_repositories, noSetupKey, this);
    connect(m_setup, &AccIssueSetupReader::changed, this, &AccIssueFormCore::changed);
    m_stock = new AccIssueStock(m_repositories, this);
}

AccIssueFormCore::~AccIssueFormCore() = default;

void AccIssueFormCore::setDateText(const QString &text)
{
    if (accIssueSetText(&m_dateText, text))
        Q_EMIT changed();
}

void AccIssueFormCore::setNotesText(const QString &text)
{
    // The field already shows what was typed, and nothing else follows the
    // notes: no redraw, so the lines table keeps its row and scroll.
    accIssueSetText(&m_notesText, text);
}

void AccIssueFormCore::reloadAvailableQty()
{
    m_stock->reload(m_warehouse);
    Q_EMIT changed();
}

void AccIssueFormCore::tapLine(int index)
{
    if (m_viewOnly || index < 0 || index >= lineCount())
        return;
    setSelectedLineIndex(m_selectedLine == index ? std::nullopt : std::optional<int>(index));
}

void AccIssueFormCore::setSelectedLineIndex(std::optional<int> index)
{
    if (accIssueSelect(&m_selectedLine, index, lineCount()))
        Q_EMIT changed();
}

void AccIssueFormCore::takeWarehouse(const std::optional<AccJsonObject> &warehouse)
{
    accIssueTakeWarehouse(&m_warehouse, warehouses(), warehouse ? &*warehouse : nullptr);
    m_selectedLine.reset();
    Q_EMIT changed();
    // Must follow the change of m_warehouse, which the reload reads. It emits changed again, so
    // that the stock's loading state is drawn too.
    reloadAvailableQty();
}

AccHost *AccIssueFormCore::host() const
{
    return m_host ? m_host : &accSilentHost();
}

void AccIssueFormCore::tell(const QString &text) const
{
    host()->tell(text);
}
