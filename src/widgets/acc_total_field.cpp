/*
 * Puts a number field and a suffix label side by side in a filled, framed box. The box draws the
 * frame around both, and callers reach the number through edit() and the label through the suffix
 * methods.
 */
#include "widgets/acc_total_field.h"

#include "theme/acc_theme.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_number_edit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// A free function, because the base class needs the finished decoration before the members exist.
AccBoxDecoration totalDecoration()
{
    AccBoxDecoration decoration;
    decoration.fill = AccColors::totalFill;
    decoration.borderColor = AccColors::withOpacity(AccColors::primary, 0.25);
    decoration.borderWidth = 1;
    decoration.radius = AccTheme::fieldRadius;
    return decoration;
}

} // namespace

AccTotalField::AccTotalField(bool readOnly, const QString &suffix, QWidget *parent)
    : AccDecoratedBox(totalDecoration(), parent)
{
    setFixedHeight(AccTheme::inlineFieldHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit = new AccNumberEdit(this);
    m_edit->setObjectName(QStringLiteral("accTotalEdit"));
    AccFormKit::inlineInputDecoration(m_edit);
    m_edit->setReadOnly(readOnly);
    AccTextStyle suffixStyle = AccFormKit::labelStyle(10).withColor(AccColors::primary);
    suffixStyle.weight = 800;
    m_suffix = accStyledLabel(suffix, suffixStyle, this);
    auto *row = new QHBoxLayout(this);
    // Spacing items rather than margins: they change sides with the layout
    // direction.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The number takes all spare width; the suffix keeps its own.
    row->addWidget(m_edit, 1);
    row->addWidget(m_suffix);
    row->addSpacing(AccTheme::inlineFieldPaddingX - 4);
}

QString AccTotalField::suffix() const
{
    return m_suffix->text();
}

// The label is the only place the suffix is kept, and suffix() reads it back from there.
void AccTotalField::setSuffix(const QString &suffix)
{
    m_suffix->setText(suffix);
}
