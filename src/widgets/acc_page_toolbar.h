#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AccCard;
class AccElidedLabel;
class AccRecordCount;
class AccWrapLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The toolbar of an AccPageLayout: a card with the title block (red accent
// bar, title, subtitle) and the trailing controls (the page's actions, the
// refresh button, the add button, the record count), and the search field
// under it. From an inner width of 760 on, the title and the controls share
// one row; narrower, the title stands alone and the controls wrap to the end
// side below it. Built only by AccPageLayout.
class AccPageToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int singleRowFrom = 760;

    explicit AccPageToolbar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    void setSearchShown(bool shown);
    void setOnRefresh(std::function<void()> onRefresh);
    void setAddLabel(std::optional<QString> label);
    void setOnAdd(std::function<void()> onAdd);
    void setCompact(bool compact);
    // The page's own controls (the toolbar takes them; one the page moves
    // into another parent afterwards is the page's again, and the toolbar
    // leaves it there).
    void setActions(const QList<QWidget *> &actions);
    void setRecordCount(std::optional<qint64> count);
    // The trailing controls in the order Refresh, the page's actions, the
    // record count, Add; by default the actions, Refresh, Add, the count.
    void setRefreshFirst(bool first);

    QLineEdit *searchField() const { return m_search; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *addButton() const { return m_add; }
    AccRecordCount *recordCount() const { return m_count; }
    QWidget *titleBlock() const { return m_titleBlock; }
    AccElidedLabel *titleLabel() const { return m_title; }
    AccCard *card() const { return m_card; }
    AccWrapLayout *rowLayout() const { return m_row; }

private:
    void rebuildRow();
    void updateLook();
    void relabel();

    AccCard *m_card = nullptr;
    AccWrapLayout *m_row = nullptr;
    QWidget *m_titleBlock = nullptr;
    AccElidedLabel *m_title = nullptr;
    AccElidedLabel *m_subtitle = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_add = nullptr;
    AccRecordCount *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    QList<QWidget *> m_actions;
    std::function<void()> m_onRefresh;
    std::function<void()> m_onAdd;
    std::optional<QString> m_addLabel;
    bool m_compact = false;
    bool m_hasCount = false;
    bool m_refreshFirst = false;
};
