#include "widgets/acc_excel_helper.h"

#include "core/acc_json_coercion.h"
#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "utils/acc_clock.h"
#include "utils/acc_file_write.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_file_dialogs.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace {

const QString kXlsx = QStringLiteral("xlsx");
// Lines of an import answer's "errors" that are shown.
constexpr int shownErrors = 3;

AccExcelButton *button(char16_t glyph, const char *labelKey, bool busy, QWidget *context, bool enabled,
                       AccExcelHelper::Callback onPressed, bool compact)
{
    auto *result = new AccExcelButton(glyph, QString::fromLatin1(labelKey), compact, context);
    result->setBusy(busy);
    result->setEnabled(enabled);
    if (onPressed)
        QObject::connect(result, &QPushButton::clicked, result, [onPressed = std::move(onPressed)] { onPressed(); });
    return result;
}

// Runs a page's callback unless the page gave none.
template<typename Callback, typename... Args>
void callIfGiven(const Callback &callback, Args &&...args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

// The same, dropping what it throws (it must not stop the action from
// clearing the busy flag).
template<typename Callback, typename... Args>
void quietly(const Callback &callback, Args &&...args)
{
    try {
        callIfGiven(callback, std::forward<Args>(args)...);
    } catch (...) {
    }
}

// The end of every action once it has started: the failure's text, if any,
// then the busy flag off. Nothing when the page has gone.
void finish(const QPointer<QWidget> &context, const std::optional<QString> &failure,
            const AccExcelHelper::MessageCallback &onMessage, const AccExcelHelper::Callback &onDone)
{
    if (context && failure)
        quietly(onMessage, *failure);
    if (context)
        quietly(onDone);
}

// What the user confirmed in the save dialog, completed with ".xlsx"; none
// when they cancelled, or declined to replace an existing file under the
// completed name (the dialog asked about the name they typed, not this one).
QCoro::Task<std::optional<QString>> chooseTarget(QPointer<QWidget> context, QString title, QString suggestedName)
{
    AccSaveFileRequest request{title, std::move(suggestedName), {kXlsx}};
    const std::optional<QString> confirmed = co_await AccFileDialogs::saveFile(context, std::move(request));
    if (!context || !confirmed)
        co_return std::nullopt;
    const QString target = AccExcelHelper::withXlsxExtension(*confirmed);
    if (target == *confirmed || !QFileInfo::exists(target))
        co_return target;
    const QString question =
        accT(QStringLiteral("excel.replaceFileQuestion"), {{QStringLiteral("name"), QFileInfo(target).fileName()}});
    const AccAnswer answer = co_await accConfirm(context, title, question, accT(QStringLiteral("common.cancel")),
                                                 accT(QStringLiteral("excel.replaceFile")), true);
    if (!context || answer != AccAnswer::yes)
        co_return std::nullopt;
    co_return target;
}

// The shared course of an export and a template, for a page that keeps its
// own busy flag: onStart, the course, its text or failure, onDone.
QCoro::Task<> fetchAndSave(QWidget *page, QString titleKey, std::function<QString()> fileName,
                           AccExcelHelper::Fetch fetch, QString doneKey, AccExcelHelper::Callback onDone,
                           AccExcelHelper::MessageCallback onMessage, AccExcelHelper::Callback onStart)
{
    QPointer<QWidget> context(page);
    if (!context)
        co_return;
    std::optional<QString> failure;
    try {
        callIfGiven(onStart);
        // Named: g++ 12 destroys a temporary of a co_await expression twice.
        QCoro::Task<QString> saving = AccExcelHelper::fetchToFile(context, std::move(titleKey), std::move(fileName),
                                                                  std::move(fetch), std::move(doneKey));
        const QString text = co_await std::move(saving);
        if (!context)
            co_return;
        if (!text.isEmpty())
            callIfGiven(onMessage, text);
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    finish(context, failure, onMessage, onDone);
}

} // namespace

QCoro::Task<QString> AccExcelHelper::fetchToFile(QWidget *page, QString titleKey, std::function<QString()> fileName,
                                                 Fetch fetch, QString doneKey)
{
    QPointer<QWidget> context(page);
    if (!context)
        co_return QString();
    // The read belongs to the page: it is aborted when the page goes.
    QByteArray bytes;
    std::exception_ptr fetchFailure;
    // (Named: g++ 12 destroys a closure built inside a co_await expression twice.)
    const auto arrived = [&bytes](QByteArray fetched) { bytes = std::move(fetched); };
    const auto refused = [&fetchFailure](std::exception_ptr fetched) { fetchFailure = fetched; };
    QCoro::Task<> fetching = accRun(context, std::move(fetch), arrived, refused);
    co_await std::move(fetching);
    if (!context)
        co_return QString();
    if (fetchFailure)
        std::rethrow_exception(fetchFailure);
    const std::optional<QString> target = co_await chooseTarget(context, accT(titleKey), fileName());
    if (!context || !target)
        co_return QString();
    accWriteFile(*target, bytes);
    co_return accT(doneKey);
}

AccExcelButton *AccExcelHelper::exportButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                             bool compact)
{
    return button(AccIcons::download, "excel.exportExcel", busy, context, enabled, std::move(onPressed), compact);
}

AccExcelButton *AccExcelHelper::importButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                             bool compact)
{
    return button(AccIcons::upload, "excel.importExcel", busy, context, enabled, std::move(onPressed), compact);
}

AccExcelButton *AccExcelHelper::templateButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                               bool compact)
{
    return button(AccIcons::description, "excel.downloadTemplate", busy, context, enabled, std::move(onPressed),
                  compact);
}

QCoro::Task<> AccExcelHelper::saveExport(QWidget *context, QString fileStem, Fetch fetch, Callback onDone,
                                         MessageCallback onMessage, Callback onStart)
{
    // Named, not a temporary in the awaited call: g++ 12 destroys such a
    // temporary twice, and a captured text with it.
    std::function<QString()> fileName = [fileStem] { return exportFileName(fileStem, AccClock::now()); };
    co_await fetchAndSave(context, QStringLiteral("excel.exportExcel"), std::move(fileName), std::move(fetch),
                          QStringLiteral("excel.exportExcelDone"), std::move(onDone), std::move(onMessage),
                          std::move(onStart));
}

QCoro::Task<> AccExcelHelper::downloadTemplate(QWidget *context, Fetch fetch, QString fileName, Callback onDone,
                                               MessageCallback onMessage, Callback onStart)
{
    co_await saveFetched(context, QStringLiteral("excel.downloadTemplate"), std::move(fileName), std::move(fetch),
                         QStringLiteral("excel.templateSaved"), std::move(onDone), std::move(onMessage),
                         std::move(onStart));
}

QCoro::Task<> AccExcelHelper::saveFetched(QWidget *context, QString titleKey, QString fileName, Fetch fetch,
                                          QString doneKey, Callback onDone, MessageCallback onMessage, Callback onStart)
{
    // Named, as in saveExport.
    std::function<QString()> name = [fileName] { return fileName; };
    co_await fetchAndSave(context, std::move(titleKey), std::move(name), std::move(fetch), std::move(doneKey),
                          std::move(onDone), std::move(onMessage), std::move(onStart));
}

QCoro::Task<> AccExcelHelper::importFile(QWidget *page, Callback onDone, MessageCallback onMessage, Callback onStart,
                                         Callback onSuccess, Upload upload)
{
    QPointer<QWidget> context(page);
    if (!context)
        co_return;
    std::optional<QString> failure;
    try {
        AccOpenFileRequest request{accT(QStringLiteral("excel.importExcel")),
                                   {kXlsx, QStringLiteral("xls"), QStringLiteral("csv")}};
        const std::optional<QString> path = co_await AccFileDialogs::openFile(context, std::move(request));
        if (!context || !path || path->isEmpty())
            co_return;
        // An empty file holds nothing to import: it is not sent. (A file
        // gone meanwhile fails in the upload, naming it.)
        if (const QFileInfo chosen(*path); chosen.exists() && chosen.size() == 0) {
            callIfGiven(onMessage, accT(QStringLiteral("excel.importFileEmpty")));
            co_return;
        }
        callIfGiven(onStart);
        const AccJsonObject answer = co_await upload(*path);
        if (!context)
            co_return;
        callIfGiven(onMessage, importMessage(answer));
        if (!context)
            co_return;
        callIfGiven(onSuccess);
    } catch (...) {
        failure = accErrorText(std::current_exception());
    }
    finish(context, failure, onMessage, onDone);
}

QString AccExcelHelper::exportFileName(const QString &fileStem, const QDateTime &now)
{
    // Fixed digits and pattern, whatever the interface language.
    return fileStem + QLatin1Char('-') + now.toString(QStringLiteral("yyyy-MM-dd_HHmm")) + QStringLiteral(".xlsx");
}

QString AccExcelHelper::withXlsxExtension(const QString &path)
{
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".xlsx");
}

QString AccExcelHelper::importMessage(const AccJsonObject &answer)
{
    QStringList errors;
    const AccJson *list = accJsonFind(answer, "errors");
    const bool listsErrors = list && list->is_array() && !list->empty();
    if (listsErrors) {
        for (const AccJson &entry : *list) {
            if (errors.size() == shownErrors)
                break;
            errors << asString(entry).value_or(QString());
        }
    }
    const AccJson *message = accJsonFind(answer, "message");
    QString text;
    if (message && !message->is_null())
        text = asString(*message).value_or(QString());
    else
        text = accT(listsErrors ? QStringLiteral("excel.importExcelDoneWithErrors")
                                : QStringLiteral("excel.importExcelDone"));
    if (!errors.isEmpty())
        text += QLatin1Char('\n') + errors.join(QLatin1Char('\n'));
    return text;
}
