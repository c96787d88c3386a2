#pragma once

#include "theme/acc_card.h"

class AccLoginForm;
class QLabel;
class QVBoxLayout;

// The sign-in card of the login screen and of the sign-in over the shell: the
// program's mark, a title and a line under it, centred and wrapped, then the
// fields of a sign-in (AccLoginForm). The caller sets the two texts and adds
// what follows the fields (the sign-in over the shell: Cancel) to column().
class AccLoginCard : public AccCard
{
    Q_OBJECT

public:
    // The login screen's card fills the page; the one over the shell is
    // smaller (a smaller mark and title, tighter gaps).
    enum class Size { page, overShell };

    AccLoginCard(Size size, QWidget *parent);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    AccLoginForm *form() const { return m_form; }
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    AccLoginForm *m_form = nullptr;
};
