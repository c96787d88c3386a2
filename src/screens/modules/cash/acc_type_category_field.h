#pragma once

#include "core/acc_json.h"
#include "widgets/acc_lookup_field.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AccLabeledField;
class AccTypesSide;

// The labelled field in which a category of a types page is chosen by its
// code or name: the type form's category, and the page's category filter.
// It shows "CODE — name" in the current language; Enter resolves the typed
// text over the options by code, then name, then any of the three names,
// then as a part of exactly one option; anything else, and Enter on an empty
// field, opens the side's category picker with the text. Every category
// counts, active or not.
//
// The field keeps no choice by itself (see AccLookupField): the owner stores
// what `onChanged` reports and passes it back with setChosen(). Changing the
// text of a chosen category reports none, and the owner's setChosen(none)
// empties the field once.
//
// The label and the hint are the side's texts of `labelName` and `hintName`
// ("fieldCategory" and "searchCategoriesHint" unless given), re-read on a
// change of language.
class AccTypeCategoryField : public QWidget
{
    Q_OBJECT

public:
    AccTypeCategoryField(const AccTypesSide &side, QList<AccJsonObject> options, std::optional<AccJsonObject> chosen,
                         AccLookupField::OnChanged onChanged, QString labelName = QStringLiteral("fieldCategory"),
                         QString hintName = QStringLiteral("searchCategoriesHint"), QWidget *parent = nullptr);

    const std::optional<AccJsonObject> &chosen() const { return m_lookup->value(); }
    void setChosen(const std::optional<AccJsonObject> &chosen);
    // The options after a reload of the page's categories.
    void setOptions(QList<AccJsonObject> options);

    AccLookupField *lookup() const { return m_lookup; }
    AccLabeledField *labeled() const { return m_labeled; }

private:
    void relabel();

    const AccTypesSide *m_side;
    QString m_labelName;
    QString m_hintName;
    AccLookupField *m_lookup = nullptr;
    AccLabeledField *m_labeled = nullptr;
};
