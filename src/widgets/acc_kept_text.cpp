#include "widgets/acc_kept_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

namespace {

constexpr const char *wholeProperty = "accKeptWhole";
constexpr const char *shownProperty = "accKeptShown";

// Notes on the field the whole value and the text shown for it, or clears
// them when the value is shown whole; returns the text to show.
QString keep(QObject *field, const QString &value, AccTextKind kind)
{
    const QString shown = accShownText(value, kind);
    const bool cut = shown.size() != value.size();
    field->setProperty(wholeProperty, cut ? QVariant(value) : QVariant());
    field->setProperty(shownProperty, cut ? QVariant(shown) : QVariant());
    return shown;
}

QString kept(const QObject *field, const QString &current)
{
    const QVariant whole = field->property(wholeProperty);
    if (whole.isValid() && current == field->property(shownProperty).toString())
        return whole.toString();
    return current;
}

} // namespace

void accShowKeptText(QLineEdit *edit, const QString &value, AccTextKind kind)
{
    edit->setText(keep(edit, value, kind));
}

void accShowKeptText(QPlainTextEdit *edit, const QString &value, AccTextKind kind)
{
    edit->setPlainText(keep(edit, value, kind));
}

QString accKeptText(const QLineEdit *edit)
{
    return kept(edit, edit->text());
}

QString accKeptText(const QPlainTextEdit *edit)
{
    return kept(edit, edit->toPlainText());
}
