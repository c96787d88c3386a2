#pragma once

#include <QString>
#include <QWidget>

class AccElidedLabel;
class AccLocaleController;
class QPushButton;
class QToolButton;

// The bar above the shell's pages: on narrow windows the menu button, then
// the page title, the language button, refresh and the sign-out. Sign-out is
// an outlined button with its text on wide windows, an icon elsewhere.
class AccShellTopBar : public QWidget
{
    Q_OBJECT

public:
    // The faint shadow under the bar, drawn inside its own height.
    static constexpr int shadowHeight = 3;

    explicit AccShellTopBar(AccLocaleController &localeController, QWidget *parent = nullptr);

    // The label of the page name shown as the title.
    void setTitleKey(const QString &labelKey);
    QString title() const;
    // Follows the window's width: menu and icon sign-out below 900, smaller
    // title and padding below 600.
    void setWindowWidth(int width);
    // Whether the bar offers the menu and refresh, which act on pages; without
    // them it keeps the title, the language button and the sign-out.
    void setPageActions(bool shown);

Q_SIGNALS:
    void menuRequested();
    void refreshRequested();
    void logoutRequested();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyIcons();

    QString m_titleKey;
    bool m_pageActions = true;
    int m_windowWidth = 0;
    QToolButton *m_menu = nullptr;
    AccElidedLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_logoutIcon = nullptr;
    QPushButton *m_logoutButton = nullptr;
};
