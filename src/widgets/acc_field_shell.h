#pragma once

#include "widgets/acc_decorated_box.h"

#include <QList>

// The frame of a compact field: a box 36 pixels high and as wide as its
// parent lets it be, white (or the read-only fill) with a grey 1-pixel border
// and corners of 10, holding its children in a row, the first one stretched.
// Put a line edit in it with AccFormKit::inlineInputDecoration, then any
// trailing buttons (AccFormKit::suffixIconButton):
//
//   auto *shell = AccFormKit::fieldShell({edit, AccFormKit::suffixIconButton(...)});
class AccFieldShell : public AccDecoratedBox
{
    Q_OBJECT

public:
    explicit AccFieldShell(const QList<QWidget *> &children = {}, bool readOnly = false, QWidget *parent = nullptr);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    void addChild(QWidget *child);

private:
    bool m_readOnly;
};
