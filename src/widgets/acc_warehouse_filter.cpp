/*
 * A press runs two awaited steps: loading the warehouses, then showing a choice list whose answer
 * becomes the value. The button is disabled only during the first. A choice keeps the whole
 * warehouse object beside the value, so showValue() can name it again when the language changes.
 */
#include "widgets/acc_warehouse_filter.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_json_display.h"
#include "widgets/acc_choice_list_dialog.h"
#include "widgets/acc_snack_bar.h"

namespace {

constexpr int kFilterIconSize = 18;

} // namespace

AccWarehouseFilterButton::AccWarehouseFilterButton(Load warehouses, QString titleKey, QString allKey, QWidget *parent)
    : QPushButton(parent),
      m_warehouses(std::move(warehouses)),
      m_titleKey(std::move(titleKey)),
      m_allKey(std::move(allKey))
{
    setAutoDefault(false);
    setFont(AccTextStyle{.size = 12, .weight = 700}.font());
    setIcon(accIcon(AccIcons::warehouse, AccColors::color(AccColors::text), kFilterIconSize));
    setIconSize(QSize(kFilterIconSize, kFilterIconSize));
    connect(this, &QPushButton::clicked, this, &AccWarehouseFilterButton::pick);
    accOnLocaleChanged(this, [this] { showValue(); });
}

void AccWarehouseFilterButton::setValue(AccWarehouseFilter value)
{
    // Without an id the name is dropped too, and the button falls back to the text of `m_allKey`.
    m_value = value.id ? std::move(value) : AccWarehouseFilter{};
    showValue();
}

// m_chosen can outlast the value it was picked for, hence the id check: a value set with another
// id keeps the name it came with.
void AccWarehouseFilterButton::showValue()
{
    // A warehouse chosen from the list is named in the language on show.
    if (m_value.id && m_chosen.is_object() && asInt(m_chosen, "id") == m_value.id)
        m_value.name = AccLocalizedName::resolve(m_chosen.get_ref<const AccJsonObject &>(), accLanguage());
    setText(m_value.name.value_or(accT(m_allKey)));
}

void AccWarehouseFilterButton::setReading(bool reading)
{
    m_reading = reading;
    setEnabled(!reading);
}

void AccWarehouseFilterButton::pick()
{
    // Disabling the button stops presses, not direct calls of this public method.
    if (m_reading)
        return;
    setReading(true);
    accRun(
        this, [load = m_warehouses] { return load(); },
        [this](const QList<AccJsonObject> &warehouses) {
            setReading(false);
            // Entry 0 stands for all warehouses, which shifts the rest by one: choice 3 is
            // warehouses.at(2).
            QList<AccChoiceEntry> entries{{accT(m_allKey), true}};
            for (const AccJsonObject &row : warehouses)
                entries << AccChoiceEntry{accReferenceText(row, accLanguage())};
            accRun(
                this, [this, entries] { return showAccChoiceListDialog(this, accT(m_titleKey), entries); },
                [this, warehouses](std::optional<int> choice) {
                    if (!choice)
                        return;
                    if (*choice == 0) {
                        setValue({});
                    } else {
                        const AccJsonObject &row = warehouses.at(*choice - 1);
                        // Stored before setValue(), whose showValue() reads m_chosen to resolve
                        // the name.
                        m_chosen = AccJson(row);
                        setValue({asInt(row, "id"), AccLocalizedName::resolve(row, accLanguage())});
                    }
                    // Emitted for each choice made, even one equal to the value already set.
                    Q_EMIT chosen(m_value);
                },
                [this](const QString &text) { showAccSnackBar(this, text); });
        },
        [this](const QString &text) {
            setReading(false);
            showAccSnackBar(this, text);
        });
}
