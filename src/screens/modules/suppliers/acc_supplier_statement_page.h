#pragma once

#include "data/repositories/acc_repositories.h"

#include <QString>
#include <QWidget>

class AccPageLayout;
class AccSupplierStatementState;

// The account of one supplier for one period (navigation key
// "supplier_statement"). The frame is the page layout without its title bar:
// the page's toolbar in the filter area, the statement below it. While the
// supplier list loads the statement gives way to the spinner; a failed load
// shows the error state, whose retry reloads the list without keeping the
// chosen supplier.
//
// The page starts on the current month up to today, with no supplier chosen,
// and loads the supplier list once. It tells its work scope whether a
// supplier is chosen, so the shell keeps it while one is.
class AccSupplierStatementPage : public QWidget
{
    Q_OBJECT

public:
    AccSupplierStatementPage(AccRepositories repositories, QString restaurantName, QWidget *parent = nullptr);

    AccSupplierStatementState *state() const { return m_state; }
    AccPageLayout *frame() const { return m_frame; }
    const QString &restaurantName() const { return m_restaurantName; }
    // Where the toolbar and the statement go (each with a vertical layout).
    QWidget *toolbarArea() const { return m_toolbarArea; }
    QWidget *statementArea() const { return m_statementArea; }

private:
    void redraw();

    QString m_restaurantName;
    AccSupplierStatementState *m_state = nullptr;
    AccPageLayout *m_frame = nullptr;
    QWidget *m_toolbarArea = nullptr;
    QWidget *m_statementArea = nullptr;
};
