#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// What a save-file dialog asks: its title, the name it suggests and the
// extensions it offers (without the dot, "xlsx"; the first one is the
// default suffix, added to a typed name that has no extension, so that the
// dialog's own question about replacing a file covers the name it returns).
struct AccSaveFileRequest
{
    QString title;
    QString suggestedName;
    QStringList extensions;
};

// What an open-file dialog asks: its title and the extensions it lists.
struct AccOpenFileRequest
{
    QString title;
    QStringList extensions;
};

// The file dialogs of the program: where a file is saved (spreadsheets,
// PDF copies) and which file is read (imports). Each answers the path the
// user confirmed, or none when they cancelled (or the dialog went away with
// its page). The program shows Qt's file dialog, window-modal over the
// window of `parent` and closed with it; a test sets answerers instead,
// which answer each request at once and can record it:
//
//   AccFileDialogs::setSaveAnswerer([&](const AccSaveFileRequest &r) { asked << r; return dir.filePath("a.xlsx"); });
//   ...
//   AccFileDialogs::setSaveAnswerer({}); // back to Qt's dialog
//
//   const std::optional<QString> path = co_await AccFileDialogs::saveFile(this, request);
//   if (!self || !path) co_return;
class AccFileDialogs
{
public:
    using SaveAnswerer = std::function<std::optional<QString>(const AccSaveFileRequest &request)>;
    using OpenAnswerer = std::function<std::optional<QString>(const AccOpenFileRequest &request)>;

    // The suggested name is reduced to a safe file name first (see safeFileName).
    static QCoro::Task<std::optional<QString>> saveFile(QWidget *parent, AccSaveFileRequest request);
    static QCoro::Task<std::optional<QString>> openFile(QWidget *parent, AccOpenFileRequest request);

    static void setSaveAnswerer(SaveAnswerer answerer);
    static void setOpenAnswerer(OpenAnswerer answerer);

    // `name` as the name of one file in the dialog's folder: every character
    // that a file name cannot hold on Windows or Linux (path separators,
    // < > : " | ? *, control characters) becomes "-", and blanks and dots at
    // either end are dropped ("..", " a/b " → "a-b"). Empty when nothing is left.
    static QString safeFileName(const QString &name);

    // The filter line of a dialog: "XLSX, XLS (*.xlsx *.xls)".
    static QString nameFilter(const QStringList &extensions);
};
