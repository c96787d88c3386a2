/*
 * Times the way from the bytes of a JSON answer to a painted image, once through the project's
 * table and once through a plain Qt view. listRow makes the bytes once, and both closures start
 * from them; each call builds a new view inside a Host before its clock starts, so that only
 * decoding, filling and painting are timed. The samples go into a row that the closures hold by
 * reference, and accBenchAlternate has finished with them before that row is returned.
 */
#include "acc_bench_list.h"

#include "core/acc_api_client.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_item.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "widgets/acc_data_table.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// The table's place on a list page of the 1280 by 800 window.
constexpr QSize kTableSize{1000, 640};

// The answer of GET /items with `count` rows, made from the stand-in demo
// data's item collection (the demo items over and over, each with a code of
// its own).
QByteArray itemListAnswer(int count)
{
    AccStandin demo;
    accInstallDemoData(demo);
    const std::vector<AccJson> &templates = demo.collection("items").rows();
    AccStandinCollection items;
    for (int i = 0; i < count; ++i) {
        // Goes round the templates: with three of them, i = 4 copies template 1 and adds "-5" to
        // its code. The modulo needs at least one template.
        AccJson row = templates[size_t(i) % templates.size()];
        // Rows copied from one template would otherwise all carry its id.
        row.erase("id");
        row["sku"] = row["sku"].get<std::string>() + "-" + std::to_string(i + 1);
        items.insert(std::move(row));
    }
    // A page size of `count` puts all the rows on the first page.
    const AccJson page = items.page(1, count);
    return QByteArray::fromStdString(AccJson{{"items", page["data"]}, {"meta", page["meta"]}}.dump());
}

// The columns of the items list.
QList<AccTableColumn<AccItem>> itemColumns()
{
    // The cells keep this lambda and not a locale, so the language is looked up each time a cell
    // is made.
    const auto locale = [] { return AccLocaleController::instance()->locale(); };
    return {
        {.label = QStringLiteral("#"), .align = AccAlign::center, .width = 48, .minWidth = 40, .resizable = false,
         .cell = [](int i, const AccItem &) { return accTextCell(QString::number(i + 1)); }},
        {.label = QStringLiteral("SKU"), .width = 120, .minWidth = 80,
         .cell = [](int, const AccItem &item) { return accTextCell(item.sku().value_or(QString())); }},
        {.label = QStringLiteral("Name"), .width = 240, .minWidth = 120,
         .cell = [locale](int, const AccItem &item) {
             return accTextCell(AccLocalizedName::resolveModel(item, locale()));
         }},
        {.label = QStringLiteral("Unit"), .width = 120, .minWidth = 80,
         .cell = [locale](int, const AccItem &item) {
             const AccJsonObject *unit = asMap(item.json(), "unit");
             // An item without a unit gets an empty cell.
             return accTextCell(unit ? AccLocalizedName::resolve(*unit, locale()) : QString());
         }},
        {.label = QStringLiteral("Barcode"), .width = 140, .minWidth = 80,
         .cell = [](int, const AccItem &item) {
             return accTextCell(asString(item.json(), "barcode").value_or(QString()));
         }},
        {.label = QStringLiteral("Status"), .align = AccAlign::center, .width = 100, .minWidth = 80,
         .cell = [](int, const AccItem &item) {
             return accStatusChip(item.isActive(), QStringLiteral("Active"), QStringLiteral("Inactive"));
         }},
    };
}

// The baseline's model: rows of plain strings.
class PlainModel : public QAbstractTableModel
{
public:
    void setRows(QList<QStringList> rows)
    {
        // The view learns of the new rows only through this pair of calls; swapping the list
        // without them would leave it with the old row count.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // A flat table: only the invalid root index has rows, and a cell has none below it.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // value() gives an empty string for a column that the row lacks; the row itself is indexed
        // directly and must exist.
        return m_rows[index.row()].value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList names{QStringLiteral("#"), QStringLiteral("SKU"), QStringLiteral("Name"),
                                       QStringLiteral("Unit"), QStringLiteral("Barcode"), QStringLiteral("Status")};
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        return names.value(section);
    }

private:
    QList<QStringList> m_rows;
};

// Parses without exceptions: bytes that aren't valid JSON give no rows, missing texts become empty
// strings, and a missing is_active reads as Inactive. The names are the Arabic ones whatever the
// locale.
QList<QStringList> plainRows(const QByteArray &bytes)
{
    const QJsonArray items = QJsonDocument::fromJson(bytes).object().value(u"items").toArray();
    QList<QStringList> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject item = items[i].toObject();
        rows << QStringList{QString::number(i + 1), item.value(u"sku").toString(), item.value(u"name_ar").toString(),
                            item.value(u"unit").toObject().value(u"name_ar").toString(),
                            item.value(u"barcode").toString(),
                            item.value(u"is_active").toBool() ? QStringLiteral("Active") : QStringLiteral("Inactive")};
    }
    return rows;
}

// A shown page holding `table` at the size it has on a list page; painted
// into `image` by paint().
class Host
{
public:
    // The layout makes the table a child of the page, so the host deletes it. Showing the page and
    // handling its events here keeps the set-up of an empty table out of the timed part.
    explicit Host(QWidget *table) : m_image(kTableSize, QImage::Format_ARGB32_Premultiplied)
    {
        auto *layout = new QVBoxLayout(&m_page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
        m_page.resize(kTableSize);
        m_page.show();
        QCoreApplication::processEvents();
    }
    // Lays out what changed and paints the page once, as its next frame
    // would (the table view lays out its rows when painted).
    void paint()
    {
        // Delivers only the waiting layout requests, for all receivers; other posted events stay
        // queued and don't add to the time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Draws into the image straight away, without waiting for the window system to ask for a
        // frame.
        m_page.render(&m_image);
    }

private:
    QWidget m_page;
    QImage m_image;
};

// Measures one list length. The byte array is made before either closure runs, so the cost of
// building it is in no sample.
AccBenchRow listRow(const AccBenchOptions &options, int count, std::optional<double> goal)
{
    const QByteArray bytes = itemListAnswer(count);
    // The English locale groups the digits, so 10000 is printed as 10,000 on any system.
    AccBenchRow row{QStringLiteral("list page: %1 rows").arg(QLocale(QLocale::English).toString(count)), QStringLiteral("ms"), {},
                    {}, goal};
    accBenchAlternate(
        options,
        [&](bool timed) {
            // Owned by the host's page from the moment the host is built, and new in each call, so
            // that no call profits from rows or layouts of the one before.
            auto *table = new AccDataTable;
            table->setScrollable(true);
            table->setColumns(itemColumns());
            Host host(table);
            const double ms = accBenchMs([&] {
                // As the service layer reads a list: the decoded answer is
                // handed over to the result, which takes its rows.
                table->setRows(
                    AccItemsListResult::fromJson(AccApiClient::decode({200, QByteArray("application/json"), bytes}))
                        .items);
                host.paint();
            });
            // The untimed round does all the work but leaves no sample.
            if (timed)
                row.figure << ms;
        },
        [&](bool timed) {
            auto *view = new QTableView;
            // Declared before the host, so it is destroyed after it: the view goes first, while
            // its model still exists.
            PlainModel model;
            view->setModel(&model);
            view->horizontalHeader()->setStretchLastSection(true);
            Host host(view);
            const double ms = accBenchMs([&] {
                // Parsing is inside the timed part, as decoding is for the figure, so both start
                // from the same bytes.
                model.setRows(plainRows(bytes));
                host.paint();
            });
            if (timed)
                row.baseline << ms;
        });
    return row;
}

} // namespace

QList<AccBenchRow> accBenchListPage(const AccBenchOptions &options)
{
    // 1000 / 60 is about 16.7 ms, one frame at 60 frames a second. The long list has no goal and
    // so gets no verdict.
    return {listRow(options, 200, 1000.0 / 60), listRow(options, 10'000, std::nullopt)};
}
