#pragma once

#include <QLineEdit>

#include <optional>

// A line edit for a number: it takes the digits 0-9, "." and "," (and a "-"
// at the start), reads its text with accParseTypedNumber and is filled with
// accNumberInputText, like every number field of the program.
//
//   auto *qty = AccFormKit::inlineNumberField(nullptr, accT(...));
//   qty->setValue(line.qty);                  // "12.5", never "12.500000001"
//   if (const auto typed = qty->value(); !typed || *typed <= 0) refuse();
class AccNumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit AccNumberEdit(QWidget *parent = nullptr);

    // The typed number, or none when the text is empty or unreadable ("1,5").
    std::optional<double> value() const;
    // Writes `value` (empty for none).
    void setValue(std::optional<double> value);
};
