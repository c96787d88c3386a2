#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AccEmptyState;
class AccPageScrollArea;
class AccPageToolbar;
class AccSpinner;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

// The frame of a list page, top to bottom: the toolbar (AccPageToolbar,
// unless hidden), the page's filters, and the body area, which shows a
// spinner while loading, else the error state with its retry button when
// there is an error, else the page's body. The filters always keep the
// height their width gives them, the body takes the rest; in a window too
// short for both (at least the body's least height) the page scrolls.
//
//   auto *frame = new AccPageLayout(this);
//   frame->setTitle(accT(QStringLiteral("nav.units")));
//   frame->setOnRefresh([this] { reload(); });
//   frame->setAddLabel(accT(QStringLiteral("units.add")));
//   frame->setOnAdd([this] { openForm(); });
//   frame->setBody(card);
//   frame->setLoading(true);
class AccPageLayout : public QWidget
{
    Q_OBJECT

public:
    // What the body area shows.
    enum class Shown { spinner, error, body };

    explicit AccPageLayout(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // A search field under the toolbar (the page listens to searchField()).
    void setSearchShown(bool shown);
    void setOnRefresh(std::function<void()> onRefresh);
    void setAddLabel(std::optional<QString> label);
    void setOnAdd(std::function<void()> onAdd);
    // The page's own toolbar controls (the layout takes them).
    void setActions(const QList<QWidget *> &actions);
    // The count chip at the end of the toolbar; none: no chip.
    void setRecordCount(std::optional<qint64> count);
    // The filter bar between the toolbar and the body (the layout takes it).
    void setFilters(QWidget *filters);
    // The page's content (the layout takes it).
    void setBody(QWidget *body);
    void setLoading(bool loading);
    // The error state's text; none: no error.
    void setError(std::optional<QString> error);
    // The error state's button; none: no button.
    void setOnRetry(std::function<void()> onRetry);
    void setHideToolbar(bool hide);
    void setCompactActions(bool compact);

    Shown shown() const;
    AccPageToolbar *toolbar() const { return m_toolbar; }
    QLineEdit *searchField() const;
    AccEmptyState *errorState() const { return m_error; }
    AccSpinner *spinner() const { return m_spinner; }
    QWidget *filters() const { return m_filters; }
    QWidget *body() const { return m_body; }
    // The area that holds the spinner, the error state or the body.
    QWidget *bodyArea() const;
    // What scrolls the page in a window too short for it.
    AccPageScrollArea *scrollArea() const { return m_scroll; }

private:
    void updateShown();
    void updateMargins();

    AccPageScrollArea *m_scroll = nullptr;
    AccPageToolbar *m_toolbar = nullptr;
    QWidget *m_filterArea = nullptr;
    QWidget *m_filters = nullptr;
    QWidget *m_bodyArea = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_spinnerPage = nullptr;
    AccSpinner *m_spinner = nullptr;
    AccEmptyState *m_error = nullptr;
    QWidget *m_body = nullptr;
    bool m_loading = false;
    std::optional<QString> m_errorText;
    std::function<void()> m_onRetry;
    bool m_hideToolbar = false;
};
