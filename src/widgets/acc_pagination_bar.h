#pragma once

#include <QList>
#include <QWidget>

class AccSpinner;
class QHBoxLayout;
class QPushButton;

// The page switcher under a paged list: previous, the page buttons (with "…"
// for gaps), next and, while a page loads, a small spinner. It keeps nothing
// of the list: the page sets the figures of each answer and is told through
// pageRequested() which page the user asked for. Hidden while there is a
// single page without records.
//
//   auto *pages = new AccPaginationBar(this);
//   connect(pages, &AccPaginationBar::pageRequested, this, &ItemsPage::loadPage);
//   pages->setFigures(meta.page, meta.lastPage, meta.total);
//   pages->setLoading(true);
class AccPaginationBar : public QWidget
{
    Q_OBJECT

public:
    // The entries of the page list: a page number, or ellipsis for a gap.
    // Any figures give a list: lastPage counts as at least 1 and page as
    // within 1 … lastPage.
    static constexpr int ellipsis = -1;
    static QList<int> pageList(int page, int lastPage);
    // Whether a list with these figures shows the bar at all.
    static bool isShownFor(int lastPage, qint64 total);

    explicit AccPaginationBar(QWidget *parent = nullptr);

    // Held as pageList() holds them, and a total of at least 0.
    void setFigures(int page, int lastPage, qint64 total);
    void setLoading(bool loading);
    int page() const { return m_page; }
    int lastPage() const { return m_lastPage; }
    qint64 total() const { return m_total; }
    bool isLoading() const { return m_loading; }

    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    // The page buttons in order (ellipses are not buttons).
    QList<QPushButton *> pageButtons() const { return m_pageButtons; }
    // Tab goes from Previous through the page numbers to Next (kept so as
    // the numbers change).
    void orderTabs();
    // The entries shown, in order (see pageList()).
    QList<int> shownEntries() const { return m_entries; }
    AccSpinner *spinner() const { return m_spinner; }
    // Whether the spinner shows (it follows the next button).
    bool showsSpinner() const;
    // The glyphs of the previous and next buttons (chevron_left or
    // chevron_right), pointing toward their direction of travel.
    char16_t previousGlyph() const;
    char16_t nextGlyph() const;

Q_SIGNALS:
    void pageRequested(int page);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void updateButtons();
    void relabel();
    void relabelPages();

    QHBoxLayout *m_row = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    AccSpinner *m_spinner = nullptr;
    QWidget *m_spinnerBox = nullptr;
    QWidget *m_pagesBox = nullptr;
    QList<QPushButton *> m_pageButtons;
    QList<int> m_entries;
    int m_page = 1;
    int m_lastPage = 1;
    qint64 m_total = 0;
    bool m_loading = false;
};
