/*
 * Turns a JSON text into a report widget and flattens that widget into plain strings a test can
 * compare. Each draw parses the text, builds a view with the shared report state as its filters,
 * and keeps both report and view as members. The readers then search the widget tree of the latest
 * view, so draw has to come first: chips, tables and labels dereference the view without a null
 * check.
 */
#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_report_views.h"
#include "screens/modules/reports/acc_reports_state.h"
#include "support/acc_service_bench.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_stat_chip.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <memory>

// Draws report views from JSON texts and reads back what they show: chips
// as "label=value", table headers and cells without the marks that keep
// figures left to right.
class AccReportViewProbe
{
public:
    AccReportViewProbe() : m_state(AccRepositories::load(m_bench.api())) {}

    AccReportsState &state() { return m_state; }
    AccServiceBench &bench() { return m_bench; }

    // Returned by value: the object is copied out of the local parsed value before that is
    // destroyed. The text must hold a JSON object at its top level, since get_ref does not convert
    // other kinds.
    static AccJsonObject object(const QByteArray &json)
    {
        AccJson value = AccJson::parse(json.toStdString());
        return value.get_ref<AccJsonObject &>();
    }

    // A report of the period 2025-03-01 to 2025-03-05 with the keys of `body`
    // (JSON object members without their braces).
    static QByteArray report(const QByteArray &body)
    {
        const QByteArray period = R"("period":{"from":"2025-03-01","to":"2025-03-05"})";
        // The comma is added only for a non-empty body: "rows":[] gives
        // {"period":{...},"rows":[]}, while an empty body gives just {"period":{...}}.
        return "{" + period + (body.isEmpty() ? QByteArray() : "," + body) + "}";
    }

    // The view of `kind` for the report, in the current language.
    QWidget *draw(AccReportKind kind, const QByteArray &json)
    {
        m_report = object(json);
        // The new view is built before reset deletes the old one, so widget pointers taken from an
        // earlier draw dangle from here on.
        m_view.reset(accReportView({.report = m_report, .kind = kind, .filters = m_state,
                                    .language = AccLocaleController::instance()->locale()}));
        m_view->resize(1200, 800);
        return m_view.get();
    }
    QWidget *view() const { return m_view.get(); }

    static QString plain(QString text)
    {
        for (const QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)})
            text.remove(mark);
        return text;
    }

    QStringList chips() const
    {
        QStringList shown;
        for (const AccStatChip *chip : m_view->findChildren<AccStatChip *>())
            shown << chip->label() + QLatin1Char('=') + plain(chip->value());
        return shown;
    }
    QList<AccDataTable *> tables() const { return m_view->findChildren<AccDataTable *>(); }
    // An index past the last table gives nullptr, because value() falls back to a default pointer.
    AccDataTable *table(int index = 0) const { return tables().value(index); }
    static QStringList headers(const AccDataTable *table)
    {
        QStringList shown;
        for (int column = 0; column < table->columnCount(); ++column)
            shown << table->headerText(column);
        return shown;
    }
    static QStringList row(const AccDataTable *table, int row)
    {
        QStringList shown;
        for (int column = 0; column < table->columnCount(); ++column)
            shown << plain(table->cellAt(row, column).text);
        return shown;
    }
    static QStringList column(const AccDataTable *table, int column)
    {
        QStringList shown;
        for (int row = 0; row < table->rowCount(); ++row)
            shown << plain(table->cellAt(row, column).text);
        return shown;
    }
    // The texts of the view's labels, in order.
    QStringList labels() const
    {
        QStringList shown;
        for (const QLabel *label : m_view->findChildren<QLabel *>()) {
            bool inChip = false;
            // Climbs through every ancestor, since a label may sit several levels deep in a chip;
            // chips() already reports those texts.
            for (const QWidget *up = label->parentWidget(); up; up = up->parentWidget())
                inChip = inChip || qobject_cast<const AccStatChip *>(up);
            if (!label->text().isEmpty() && !inChip)
                shown << plain(label->text());
        }
        return shown;
    }
    // The widgets of a sectioned view's column, in order.
    QList<QWidget *> sectionedParts() const
    {
        QList<QWidget *> parts;
        auto *scroll = qobject_cast<QScrollArea *>(m_view.get());
        if (!scroll)
            return parts;
        QLayout *layout = scroll->widget()->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget *widget = layout->itemAt(i)->widget())
                parts << widget;
        return parts;
    }

private:
    // Declaration order matters: the state is loaded from the bench's api, and destruction runs in
    // reverse, so the view goes before the report, state and bench it was built from.
    AccServiceBench m_bench;
    AccReportsState m_state;
    AccJsonObject m_report;
    std::unique_ptr<QWidget> m_view;
};
