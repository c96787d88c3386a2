#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_history_kind.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <set>
#include <utility>

// Every page the page factory builds keeps its controls through a change of
// language: the same buttons and fields show, each where it was (the same
// parent), in every language it passes through. A language hook that takes
// back controls a page placed elsewhere loses them from the page.
namespace {

// A shown button or field and the widget it stands in, with what it is and
// says (named while they live: a page may delete the old ones).
struct Placed
{
    const QWidget *widget;
    const QWidget *parent;
    QString name;

    bool operator<(const Placed &other) const
    {
        return std::pair(widget, parent) < std::pair(other.widget, other.parent);
    }
    bool operator==(const Placed &other) const { return widget == other.widget && parent == other.parent; }
};

QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        text = line->placeholderText();
    return QStringLiteral("%1 %2 «%3» in %4")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text,
             widget->parentWidget() ? widget->parentWidget()->objectName() : QString());
}

std::set<Placed> shownControls(const QWidget *window)
{
    std::set<Placed> shown;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
                             || qobject_cast<const QComboBox *>(widget)
                             || qobject_cast<const QAbstractSpinBox *>(widget)
                             || qobject_cast<const QPlainTextEdit *>(widget);
        if (control && widget->isVisibleTo(window))
            shown.insert({widget, widget->parentWidget(), describe(widget)});
    }
    return shown;
}

// The controls in one set and not in the other, for the failure text.
QString difference(const std::set<Placed> &before, const std::set<Placed> &after)
{
    QStringList lost;
    for (const Placed &placed : before)
        if (!after.count(placed))
            lost << placed.name;
    QStringList gained;
    for (const Placed &placed : after)
        if (!before.count(placed))
            gained << placed.name;
    return QStringLiteral("lost: %1; gained: %2").arg(lost.join(u", "), gained.join(u", "));
}

} // namespace

class TstAccPagesRelabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void cleanup() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void aChangeOfLanguageKeepsEveryControl_data()
    {
        QTest::addColumn<QString>("key");
        AccPageFactory::clearTestBuilders();
        const QStringList keys = AccPageFactory::keys();
        QCOMPARE(keys.size(), 29);
        for (const QString &key : keys)
            QTest::newRow(qPrintable(key)) << key;
    }
    void aChangeOfLanguageKeepsEveryControl()
    {
        QFETCH(QString, key);
        AccLocaleController::instance()->setLocale(AccLocale::en);
        AccPageBench bench;
        const AccRepositories repositories = AccRepositories::load(bench.api());
        // The history lists the kinds the actor may see: all of them here, as
        // the shell gives them to a manager.
        AccPageContext context{.key = key, .repositories = repositories, .restaurantName = QStringLiteral("Diwan")};
        context.allowedHistoryKinds = accHistoryKinds();
        bench.host(AccPageFactory::build(context, nullptr));
        QVERIFY(bench.settle());
        QCoreApplication::processEvents();
        const std::set<Placed> before = shownControls(bench.window());
        QVERIFY(!before.empty());
        for (const AccLocale locale : {AccLocale::ar, AccLocale::ku, AccLocale::en}) {
            AccLocaleController::instance()->setLocale(locale);
            QVERIFY(bench.settle());
            QCoreApplication::processEvents();
            const std::set<Placed> after = shownControls(bench.window());
            QVERIFY2(after == before, qPrintable(locale.code() + QStringLiteral(": ") + difference(before, after)));
        }
    }
};

QTEST_MAIN(TstAccPagesRelabel)
#include "tst_acc_pages_relabel.moc"
