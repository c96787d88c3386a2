#pragma once

#include "screens/acc_page_context.h"
#include "screens/acc_shell_navigation.h"

#include <QWidget>

#include <optional>

class QLabel;

// The page of a key whose module is not built yet: the page's name in the
// current language.
class AccPlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    static QWidget *build(const AccPageContext &context, QWidget *parent);

    AccPlaceholderPage(AccShellNavigation::Nav nav, QWidget *parent = nullptr);

private:
    AccShellNavigation::Nav m_nav;
};
