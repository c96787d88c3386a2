#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_bootstrap_result.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AccBusyButton;
class AccContentCard;
class AccDecoratedBox;
class AccElidedLabel;
class AccSpinner;
class AccWrapLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

struct AccPageContext;

// The first page of the shell: the boot summary's counts and cash balance,
// today's posted figures from the daily report, and shortcuts into the
// other pages. It keeps nothing but today's daily report, which it loads
// itself once it is first shown (and again from its refresh button); the
// boot summary and its failure come from the shell and only redraw the page.
//
// Every tile, link and shortcut calls `onNavigate` with a page key; the
// shell ignores keys the actor may not open.
class AccDashboardScreen : public QWidget
{
    Q_OBJECT

public:
    AccDashboardScreen(AccRepositories repositories, std::optional<BootstrapResult> boot,
                       std::optional<QString> bootError, bool canViewReports,
                       std::function<void(const QString &key)> onNavigate, QWidget *parent = nullptr);
    ~AccDashboardScreen() override;

    // A new boot summary, or the failure of the last boot load, from the shell.
    void setBoot(const std::optional<BootstrapResult> &boot, const std::optional<QString> &bootError);
    // Whether the actor may see the reports; turning it on loads today's report.
    void setCanViewReports(bool canViewReports);

    // Loads today's daily report, unless the actor may not see the reports or
    // a load is under way. A failure is shown above the figures, which stay.
    void loadDaily();

    bool isLoadingDaily() const { return m_loading; }
    const std::optional<QString> &dailyError() const { return m_dailyError; }
    const std::optional<AccJson> &dailyReport() const { return m_daily; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *buildHeader();
    QWidget *buildCashCard();
    QWidget *buildOverview();
    QWidget *buildToday();
    // The card of a day without activity, at the end of the today section.
    AccContentCard *buildNoActivity();
    QWidget *buildQuickReports();
    QWidget *buildShortcuts();
    QWidget *buildTip();
    void relabel();
    void applyWidth();
    void drawChevron();
    // Redraws what follows from the boot summary, from the daily report.
    void applyBoot();
    void applyDaily();
    void navigate(const QString &key);

    AccRepositories m_repositories;
    std::optional<BootstrapResult> m_boot;
    std::optional<QString> m_bootError;
    bool m_canViewReports = false;
    std::function<void(const QString &)> m_onNavigate;

    bool m_loading = false;
    std::optional<QString> m_dailyError;
    std::optional<AccJson> m_daily;
    bool m_firstShown = false;

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_title = nullptr;
    AccElidedLabel *m_subtitle = nullptr;
    AccBusyButton *m_refresh = nullptr;
    AccDecoratedBox *m_bootBanner = nullptr;
    QLabel *m_bootErrorLabel = nullptr;
    QWidget *m_cashCard = nullptr;
    AccElidedLabel *m_cashValue = nullptr;
    QLabel *m_cashChevron = nullptr;
    QHash<QString, AccElidedLabel *> m_counts;
    QWidget *m_todaySection = nullptr;
    AccDecoratedBox *m_dailyBanner = nullptr;
    QLabel *m_dailyErrorLabel = nullptr;
    AccSpinner *m_dailySpinner = nullptr;
    AccContentCard *m_figures = nullptr;
    AccWrapLayout *m_chips = nullptr;
    AccContentCard *m_noActivity = nullptr;
    QWidget *m_quickReports = nullptr;
    QPushButton *m_reportsShortcut = nullptr;
};

// The page the shell shows for "dashboard".
QWidget *accDashboardPage(const AccPageContext &context, QWidget *parent);
