/*
 * Checks which of a row's name fields is shown for a language, and that AccLocale converts to the
 * matching AppLocaleCode. Each resolve() row is JSON text that is parsed once and then put through
 * both entry points, the one for a JSON object and the one for a model. The rows show the fallback
 * from the asked language to other names, and a dash when no usable name is left.
 */
#include "l10n/acc_localized_name.h"

#include "models/acc_json_model.h"

#include <QTest>

namespace {

// Adds nothing but the inherited constructors, which is enough to hand resolveModel() a model
// built from a row's JSON.
class Row : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
};

} // namespace

class TstAccLocalizedName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toDomainCode_data();
    void toDomainCode();
    void resolve_data();
    void resolve();
};

void TstAccLocalizedName::toDomainCode_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<AppLocaleCode>("code");
    // The pairs are written out by name, so a conversion by number fails if the two enums are
    // ordered differently.
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << AppLocaleCode::ar;
    QTest::newRow("ku") << AccLocale(AccLocale::ku) << AppLocaleCode::ku;
    QTest::newRow("fa") << AccLocale(AccLocale::fa) << AppLocaleCode::fa;
    QTest::newRow("tr") << AccLocale(AccLocale::tr) << AppLocaleCode::tr;
    QTest::newRow("en") << AccLocale(AccLocale::en) << AppLocaleCode::en;
}

void TstAccLocalizedName::toDomainCode()
{
    QFETCH(AccLocale, locale);
    QFETCH(AppLocaleCode, code);
    QCOMPARE(locale.toDomainCode(), code);
}

void TstAccLocalizedName::resolve_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("name");
    const QByteArray riceAr = R"({"name": "Rice", "name_ar": "رز"})";
    // The plain "name" is not taken for English: without "name_en", even an English reader gets
    // the Arabic name.
    QTest::newRow("plain name beside Arabic, en") << riceAr << AccLocale(AccLocale::en) << QStringLiteral("رز");
    QTest::newRow("plain name beside Arabic, ar") << riceAr << AccLocale(AccLocale::ar) << QStringLiteral("رز");
    // With no language field at all the plain name is used, trimmed from " Rice " to "Rice".
    QTest::newRow("plain name only, ku") << QByteArray(R"({"name": " Rice "})") << AccLocale(AccLocale::ku)
                                         << QStringLiteral("Rice");
    QTest::newRow("all names, tr")
        << QByteArray(R"({"name_en": "Rice", "name_ar": "رز", "name_ku": "برنج", "name_fa": "برنج", "name_tr": "Pirinç"})")
        << AccLocale(AccLocale::tr) << QStringLiteral("Pirinç");
    QTest::newRow("Kurdish falls to Arabic") << QByteArray(R"({"name_en": "Rice", "name_ar": "رز"})")
                                             << AccLocale(AccLocale::ku) << QStringLiteral("رز");
    // A name of blanks counts as missing, so the search goes on to Persian.
    QTest::newRow("blank Arabic, Persian present") << QByteArray(R"({"name_ar": "  ", "name_fa": "برنج"})")
                                                   << AccLocale(AccLocale::ar) << QStringLiteral("برنج");
    QTest::newRow("no name") << QByteArray(R"({"id": 4})") << AccLocale(AccLocale::en) << QStringLiteral("—");
    QTest::newRow("name not text is ignored") << QByteArray(R"({"name_ar": 5, "name_fa": "برنج"})")
                                              << AccLocale(AccLocale::ar) << QStringLiteral("برنج");
    // An object under "name" is not searched for a text inside it; the result is the dash, as for
    // a row without names.
    QTest::newRow("only a name that is not text") << QByteArray(R"({"name": {"en": "Rice"}})")
                                                  << AccLocale(AccLocale::en) << QStringLiteral("—");
}

void TstAccLocalizedName::resolve()
{
    QFETCH(QByteArray, row);
    QFETCH(AccLocale, locale);
    QFETCH(QString, name);
    const AccJson json = accJsonParse(std::string_view(row.constData(), size_t(row.size())));
    // get_ref() below needs an object, so a row that parses to anything else must fail here first.
    QVERIFY(json.is_object());
    QCOMPARE(AccLocalizedName::resolve(json.get_ref<const AccJsonObject &>(), locale), name);
    QCOMPARE(AccLocalizedName::resolveModel(Row(json), locale), name);
}

QTEST_GUILESS_MAIN(TstAccLocalizedName)
#include "tst_acc_localized_name.moc"
