/*
 * Turns a line of a stored document into an editable draft and a draft back into JSON, with the
 * line's own keys taking precedence over those of its nested item.
 */
#include "models/acc_stock_line_draft.h"

#include "core/acc_json_coercion.h"

#include <utility>

namespace {

// A text that is present and not blank.
std::optional<QString> presentText(const AccJson &object, std::string_view key)
{
    // Blankness is judged on a trimmed copy; the text returned keeps its outer spaces.
    std::optional<QString> text = asString(object, key);
    if (text && text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

AccStockLineDraft::AccStockLineDraft(qint64 itemId, QString sku, QString name, double qty,
                                           std::optional<double> availableQty)
    : m_itemId(itemId)
    , m_sku(std::move(sku))
    , m_name(std::move(name))
    , m_qty(qty)
    , m_availableQty(availableQty)
{
}

AccStockLineDraft AccStockLineDraft::fromJson(const AccJson &line)
{
    const AccJson *found = accJsonFind(line, "item");
    // An empty object replaces an absent or wrongly typed item, so the fallback reads below need
    // no null checks.
    const AccJson item = found && found->is_object() ? *found : AccJson::object();

    const qint64 itemId = asInt(line, "item_id").value_or(asInt(item, "id").value_or(0));
    QString sku = asString(line, "sku").value_or(asString(item, "sku").value_or(QString()));
    // A blank name falls through to the item's name, while the code above is replaced only when it
    // cannot be read.
    QString name = presentText(line, "name")
                       .value_or(presentText(item, "name").value_or(QStringLiteral("—")));
    const double qty = asDouble(line, "qty").value_or(0.0);
    return AccStockLineDraft(itemId, std::move(sku), std::move(name), qty, std::nullopt);
}

AccJsonObject AccStockLineDraft::toJson() const
{
    // The quantity on hand is not written, so reading the result back gives none for it.
    AccJsonObject line;
    line.emplace("item_id", m_itemId);
    line.emplace("qty", m_qty);
    line.emplace("sku", m_sku.toStdString());
    line.emplace("name", m_name.toStdString());
    return line;
}
