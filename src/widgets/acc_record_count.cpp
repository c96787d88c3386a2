/*
 * Shows a count of records as a rounded chip whose text is rebuilt from the label key and the
 * number when the number changes, when a key is set, and from the locale hook.
 */
#include "widgets/acc_record_count.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_text.h"

namespace {

constexpr AccTextStyle kCountText{11, 700, AccColors::mutedText, 0};

} // namespace

AccRecordCount::AccRecordCount(QWidget *parent, qint64 count) : QLabel(parent), m_count(count)
{
    setObjectName(QStringLiteral("accRecordCount"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel#accRecordCount { background-color: %1; border: 1px solid %2; "
                                 "border-radius: 10px; padding: 5px 9px; %3 }")
                      .arg(AccColors::css(0xFFF8FAFC), AccColors::css(AccColors::border), kCountText.css()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    accOnLocaleChanged(this, [this] { relabel(); });
}

void AccRecordCount::setCount(qint64 count)
{
    // An unchanged count leaves the text alone; setLabelKey has no such check and rebuilds the
    // text even for the same key.
    if (count == m_count)
        return;
    m_count = count;
    relabel();
}

void AccRecordCount::setLabelKey(const QString &key)
{
    m_key = key;
    relabel();
}

void AccRecordCount::relabel()
{
    setText(accTn(m_key, m_count));
}
