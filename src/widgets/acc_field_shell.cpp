/*
 * Lays out children in one row of fixed height, with the constructor and later callers both going
 * through addChild, and swaps the frame's decoration when the read-only state changes.
 */
#include "widgets/acc_field_shell.h"

#include "theme/acc_theme.h"
#include "widgets/acc_form_kit.h"

#include <QHBoxLayout>

AccFieldShell::AccFieldShell(const QList<QWidget *> &children, bool readOnly, QWidget *parent)
    : AccDecoratedBox(AccFormKit::fieldShellDecoration(readOnly), parent), m_readOnly(readOnly)
{
    setFixedHeight(AccTheme::inlineFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *child : children)
        addChild(child);
}

void AccFieldShell::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    setDecoration(AccFormKit::fieldShellDecoration(readOnly));
}

void AccFieldShell::addChild(QWidget *child)
{
    if (!child)
        return;
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The count is taken before the child is added, so an edit followed by a button get stretches
    // 1 and 0.
    row->addWidget(child, row->count() == 0 ? 1 : 0);
}
