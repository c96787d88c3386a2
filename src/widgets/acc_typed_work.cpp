#include "widgets/acc_typed_work.h"

#include <QHash>
#include <QObject>
#include <QWidget>

#include <utility>

namespace {

QHash<const QObject *, std::function<bool()>> &declared()
{
    static QHash<const QObject *, std::function<bool()>> holders;
    return holders;
}

// `widget` is `root` or stands below it, across the windows of dialogs.
bool standsBelow(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at == root)
            return true;
    }
    return false;
}

} // namespace

void accDeclareTypedWork(QWidget *holder, std::function<bool()> holds)
{
    if (!declared().contains(holder))
        QObject::connect(holder, &QObject::destroyed, [holder] { declared().remove(holder); });
    declared().insert(holder, std::move(holds));
}

bool accHoldsTypedWork(const QWidget *root)
{
    if (!root)
        return false;
    for (auto it = declared().cbegin(); it != declared().cend(); ++it) {
        // A holder that is going away (being destroyed) is no longer a widget.
        const auto *holder = qobject_cast<const QWidget *>(it.key());
        if (holder && it.value() && standsBelow(holder, root) && it.value()())
            return true;
    }
    return false;
}
