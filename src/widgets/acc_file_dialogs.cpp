/*
 * Asks for a path to save to or to open, as coroutines that finish when the user has answered.
 * Both entry points first look at a process-wide answerer: when one is set, its answer is returned
 * and no dialog is made. Otherwise a window-modal QFileDialog is configured, and one shared
 * coroutine waits for it, reads the selection and disposes of it. A suggested save name is cleaned
 * before the answerer is asked, so a test sees the name the dialog would have shown.
 */
#include "widgets/acc_file_dialogs.h"

#include "widgets/acc_dialog_end.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace {

AccFileDialogs::SaveAnswerer &saveAnswerer()
{
    // A local static is built at the first call, and handing it out by reference lets the setter
    // replace it in place.
    static AccFileDialogs::SaveAnswerer seam;
    return seam;
}

AccFileDialogs::OpenAnswerer &openAnswerer()
{
    static AccFileDialogs::OpenAnswerer seam;
    return seam;
}

bool unsafeInFileName(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\<>:\"|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c);
}

// A file dialog over the window of `parent` (closed with it), starting in
// the user's documents folder.
QFileDialog *fileDialog(QWidget *parent, const QString &title, const QStringList &extensions)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // An empty list would make the filter line " ()", so none is set then.
    if (!extensions.isEmpty())
        dialog->setNameFilter(AccFileDialogs::nameFilter(extensions));
    return dialog;
}

// Shows `dialog` and gives the file the user confirmed, or none.
QCoro::Task<std::optional<QString>> chosenFile(QFileDialog *dialog)
{
    // The dialog is a child of the caller's widget and can be destroyed while this coroutine is
    // suspended. The QPointer turns null then, and the code after the wait must test it before
    // touching the dialog.
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await accOpenDialog(dialog);
    if (!guard)
        co_return std::nullopt;
    // The paths are copied out before the dialog is given up, and it is given up after a cancel
    // too, since nothing else here deletes it before its parent goes.
    const QStringList files = guard->selectedFiles();
    guard->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty() || files.constFirst().isEmpty())
        co_return std::nullopt;
    co_return files.constFirst();
}

} // namespace

QCoro::Task<std::optional<QString>> AccFileDialogs::saveFile(QWidget *parent, AccSaveFileRequest request)
{
    request.suggestedName = safeFileName(request.suggestedName);
    if (const SaveAnswerer &seam = saveAnswerer())
        co_return seam(request);
    QFileDialog *dialog = fileDialog(parent, request.title, request.extensions);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!request.extensions.isEmpty())
        dialog->setDefaultSuffix(request.extensions.constFirst());
    if (!request.suggestedName.isEmpty())
        dialog->selectFile(request.suggestedName);
    co_return co_await chosenFile(dialog);
}

QCoro::Task<std::optional<QString>> AccFileDialogs::openFile(QWidget *parent, AccOpenFileRequest request)
{
    if (const OpenAnswerer &seam = openAnswerer())
        co_return seam(request);
    QFileDialog *dialog = fileDialog(parent, request.title, request.extensions);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await chosenFile(dialog);
}

void AccFileDialogs::setSaveAnswerer(SaveAnswerer answerer)
{
    saveAnswerer() = std::move(answerer);
}

void AccFileDialogs::setOpenAnswerer(OpenAnswerer answerer)
{
    openAnswerer() = std::move(answerer);
}

QString AccFileDialogs::safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe.append(unsafeInFileName(c) ? QLatin1Char('-') : c);
    // [first, last) is the part that stays. " a/b. " has become " a-b. " by now; first moves to 1
    // and last to 4, which gives "a-b". For "..." the two meet at 3 and the result is empty. A
    // leading tab was already turned into "-", so it is not trimmed as a blank.
    qsizetype first = 0;
    qsizetype last = safe.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (first < last && trimmed(safe.at(first)))
        ++first;
    while (last > first && trimmed(safe.at(last - 1)))
        --last;
    return safe.mid(first, last - first);
}

QString AccFileDialogs::nameFilter(const QStringList &extensions)
{
    QStringList names;
    QStringList patterns;
    for (const QString &extension : extensions) {
        names << extension.toUpper();
        patterns << QStringLiteral("*.") + extension;
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
