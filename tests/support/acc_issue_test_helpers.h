#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "widgets/acc_dialog_shell.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <QtTest>

// What the tests of the stock issue forms and lists share.

// The requests of `verb` whose target starts with `pathStart`, in order.
inline QList<AccRecordedRequest> accRequestsTo(const AccStandin &standin, const QByteArray &verb,
                                               const QByteArray &pathStart)
{
    QList<AccRecordedRequest> found;
    for (const AccRecordedRequest &request : standin.requests()) {
        if (request.verb == verb && request.target.startsWith(pathStart))
            found << request;
    }
    return found;
}

// Chooses the set-up's warehouse of `code` in a form's state and waits for
// its stock; false when there is none or the stock did not come.
template <typename State>
[[nodiscard]] bool accChooseWarehouse(State *state, const char *code)
{
    for (const AccJsonObject &row : state->warehouses()) {
        if (asString(row, "code") == QLatin1String(code)) {
            state->setWarehouse(row);
            return accWaitUntil([state] { return !state->stockLoading(); });
        }
    }
    return false;
}

// Opens the line dialog of a form's state (its warehouse chosen, its host a
// page over `window`) and gives the dialog's title, then closes it without a
// line; empty when no dialog showed.
template <typename State>
QString accLineDialogTitle(State *state, QWidget *window)
{
    QCoro::Task<> asking = state->openAddLine();
    AccDialogShell *shown = nullptr;
    const bool showed = accWaitUntil([window, &shown] {
        for (AccDialogShell *frame : window->findChildren<AccDialogShell *>()) {
            if (frame->isVisible())
                shown = frame;
        }
        return shown != nullptr;
    });
    if (!showed)
        return QString();
    const QString title = shown->title();
    shown->reject();
    accRunTask(std::move(asking));
    return title;
}

// The rows of a list page's pictures: Arabic and English, wide (1366×768)
// and narrow (1024×700), and two after a change of language; columns
// "locale", "shownIn" (the language the page was built in) and "size". With
// `pages`, each row once for each page, its tag after the page's name, which
// the column "page" holds.
inline void accAddListPictureRows(const QStringList &pages = {QString()})
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("shownIn");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("page");
    const QSize wide(1366, 768);
    const QSize narrow(1024, 700);
    for (const QString &page : pages) {
        const QString prefix = page.isEmpty() ? QString() : page + QLatin1Char('_');
        for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
            for (const QSize &size : {wide, narrow}) {
                const QString shape = size == wide ? QStringLiteral("wide") : QStringLiteral("narrow");
                const QString tag = prefix + QStringLiteral("%1_%2").arg(language.code(), shape);
                QTest::newRow(qPrintable(tag)) << int(language) << int(language) << size << page;
            }
        }
        QTest::newRow(qPrintable(prefix + QStringLiteral("ar_after_en_narrow")))
            << int(AccLocale::ar) << int(AccLocale::en) << narrow << page;
        QTest::newRow(qPrintable(prefix + QStringLiteral("en_after_ar_wide")))
            << int(AccLocale::en) << int(AccLocale::ar) << wide << page;
    }
}

// Puts a line into a waste form's state, which takes it at once (no
// valuation is read): `edit` puts it in place of the selected line, or
// appends it when none is selected. Gives whether the line was put.
template <typename State, typename Line>
bool accPutWasteLine(State *state, const Line &line, bool edit)
{
    const std::optional<int> place = edit ? std::optional<int>(state->selectedLineIndex().value_or(-1)) : std::nullopt;
    return QCoro::waitFor(state->putLine(line, place));
}
