#pragma once

#include "l10n/acc_locale.h"

#include <QString>

#include <optional>

// The codes the service sends in place of words (a waste type, a draft's
// source, an entry type) are shown through labels, never as they travel: a
// known code by its label in the language on show, any other made readable
// (accReadableCode), so that neither a raw code nor a label key reaches the
// screen or the paper.
//
//   accWasteTypeText(row.wasteType())          // "theft" shows "Theft", "سرقة" …
//   accIssueSourceText(QStringLiteral("manual"))  // "Manual", "يدوي" …

// A code no label names, made readable: trimmed, its underscores and hyphens
// as blanks, its first letter a capital ("water_damage" reads "Water damage");
// "—" for a blank code.
QString accReadableCode(const QString &code);

// The label key of a waste type: "damage", "spoilage", "loss", "other" and
// "theft" (compared trimmed, in any letter case); none for another.
std::optional<QString> accWasteTypeKey(const QString &type);
// A waste type as shown: its label, else the code made readable; "—" for
// none or a blank one.
QString accWasteTypeText(const std::optional<QString> &type);

// The label key of a debt account's entry type in a report: "charge" and
// "payment"; none for another.
std::optional<QString> accDebtEntryKey(const QString &type);
// The label key of a payroll entry type: "advance", "deduction" and
// "payment"; none for another.
std::optional<QString> accPayrollEntryKey(const QString &type);

// A code of a service row in `language`: the label of `key` when the code is
// one the program knows, else the service's own label `given` when not
// blank, else the code made readable.
//
//   accCodeText(type, accWasteTypeKey(type), asText(row, "waste_type_label"), language)
QString accCodeText(const QString &code, const std::optional<QString> &key, const QString &given, AccLocale language);

// The source of a manufacturing issue draft as shown: "manual" (any letter
// case) by its label, a count's reference as it stands, "—" for none.
QString accIssueSourceText(const std::optional<QString> &source);
