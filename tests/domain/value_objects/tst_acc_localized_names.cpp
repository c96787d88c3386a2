/*
 * Pins LocalizedNames, which holds up to five optional names of one item, as it is read from JSON,
 * written back and compared. Names are trimmed on the way in and blank ones become absent, so
 * equality, hashing and output work on cleaned values. A plain name key serves as English only
 * when no language key gives a name. A name key holding something other than text or null makes
 * reading throw.
 */
#include "domain/value_objects/acc_localized_names.h"

#include <QtTest>

// Returns a copy, because the parsed value is local and a reference into it would dangle after the
// return.
static AccJsonObject object(const QString &jsonText)
{
    const AccJson value = accJsonParse(jsonText.toStdString());
    if (!value.is_object())
        qFatal("the test table needs an object: %s", qPrintable(jsonText));
    return value.get_ref<const AccJsonObject &>();
}

// Turns an absent name into a visible marker, so that the tables can use plain text columns and an
// absent name never passes for an empty one.
static QString text(const std::optional<QString> &name)
{
    return name.value_or(QStringLiteral("<none>"));
}

class TstLocalizedNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromJsonReadsTheNameKeys_data();
    void fromJsonReadsTheNameKeys();
    void fromJsonRefusesNamesThatAreNotText_data();
    void fromJsonRefusesNamesThatAreNotText();
    void toJsonWritesPresentNamesInOrder();
    void equalityAndHash();
};

void TstLocalizedNames::fromJsonReadsTheNameKeys_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("ku");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("tr");

    const QString none = QStringLiteral("<none>");
    QTest::newRow("every language")
        << R"({"name_en": "Rice", "name_ar": "رز", "name_ku": "برنج", "name_fa": "برنج‌ها", "name_tr": "Pirinç"})"
        << "Rice" << "رز" << "برنج" << "برنج‌ها" << "Pirinç";
    QTest::newRow("plain name alone is English") << R"({"name": "Rice"})" << "Rice" << none << none
                                                 << none << none;
    // With a name in any specific language the plain one is dropped, not kept as English, so en is
    // expected to be absent.
    QTest::newRow("plain name beside Arabic is unused")
        << R"({"name": "Rice", "name_ar": "رز"})" << none << "رز" << none << none << none;
    QTest::newRow("plain name beside Turkish is unused")
        << R"({"name": "Rice", "name_tr": "Pirinç"})" << none << none << none << none << "Pirinç";
    QTest::newRow("name_en wins over plain name")
        << R"({"name": "X", "name_en": "Y"})" << "Y" << none << none << none << none;
    // The raw string leaves \t and \n for the JSON parser, which turns them into a real tab and
    // line break; trimming must remove those as well as spaces.
    QTest::newRow("names are trimmed") << R"({"name_en": "  Rice ", "name_ar": "\tرز\n"})"
                                       << "Rice" << "رز" << none << none << none;
    QTest::newRow("blank name is no name")
        << R"({"name_ar": "   ", "name_fa": "برنج"})" << none << none << none << "برنج" << none;
    // Trimming comes before the decision about the plain name: both language keys are blank, so
    // they count as absent and "Rice" becomes English.
    QTest::newRow("blank other names leave the plain name")
        << R"({"name": "Rice", "name_ar": " ", "name_en": ""})" << "Rice" << none << none << none
        << none;
    QTest::newRow("null names are no names")
        << R"({"name": "Rice", "name_ar": null, "name_en": null})" << "Rice" << none << none
        << none << none;
    QTest::newRow("no name keys") << R"({"id": 1, "code": "KG"})" << none << none << none << none
                                  << none;
}

void TstLocalizedNames::fromJsonReadsTheNameKeys()
{
    QFETCH(QString, json);
    QFETCH(QString, en);
    QFETCH(QString, ar);
    QFETCH(QString, ku);
    QFETCH(QString, fa);
    QFETCH(QString, tr);

    const LocalizedNames names = LocalizedNames::fromJson(object(json));
    QCOMPARE(text(names.name()), en);
    QCOMPARE(text(names.nameAr()), ar);
    QCOMPARE(text(names.nameKu()), ku);
    QCOMPARE(text(names.nameFa()), fa);
    QCOMPARE(text(names.nameTr()), tr);
}

void TstLocalizedNames::fromJsonRefusesNamesThatAreNotText_data()
{
    QTest::addColumn<QString>("json");

    QTest::newRow("number under name") << R"({"name": 500})";
    QTest::newRow("boolean under name_ar") << R"({"name_ar": true})";
    QTest::newRow("object under name_en") << R"({"name_en": {"v": "x"}})";
    QTest::newRow("list under name_tr") << R"({"name_tr": ["x"]})";
    // The plain name would not be used beside name_ar, yet its type is still checked, so the
    // number is refused.
    QTest::newRow("number under unused plain name") << R"({"name_ar": "رز", "name": 1})";
}

void TstLocalizedNames::fromJsonRefusesNamesThatAreNotText()
{
    QFETCH(QString, json);
    // Only this exception type passes; a general JSON type error from the parser library would
    // fail the row.
    QVERIFY_THROWS_EXCEPTION(LocalizedNamesTypeError, LocalizedNames::fromJson(object(json)));
}

void TstLocalizedNames::toJsonWritesPresentNamesInOrder()
{
    // The keys are given out of order on purpose, so the output order below cannot simply be
    // carried over from the input.
    const LocalizedNames all = LocalizedNames::fromJson(
        object(R"({"name_tr": "t", "name_fa": "f", "name_en": "e", "name_ku": "k", "name_ar": "a"})"));
    // English is written under name, not name_en, and the order is fixed: name, Arabic, Kurdish,
    // Persian, Turkish.
    QCOMPARE(AccJson(all.toJson()).dump(),
             std::string(R"({"name":"e","name_ar":"a","name_ku":"k","name_fa":"f","name_tr":"t"})"));

    const LocalizedNames some = LocalizedNames::fromJson(object(R"({"name_ar": " a ", "name_tr": ""})"));
    // The output shows the cleaned state: " a " was trimmed, and the blank Turkish name leaves no
    // key at all, not even a null.
    QCOMPARE(AccJson(some.toJson()).dump(), std::string(R"({"name_ar":"a"})"));
    QCOMPARE(AccJson(LocalizedNames().toJson()).dump(), std::string("{}"));
}

void TstLocalizedNames::equalityAndHash()
{
    const LocalizedNames a = LocalizedNames::fromJson(object(R"({"name_ar": "رز", "name_en": "Rice"})"));
    // Built through the constructor with padded text to show that it cleans names just as fromJson
    // does. The blank Kurdish name becomes absent, which is what makes b equal to a.
    const LocalizedNames b(QStringLiteral(" Rice"), QStringLiteral("رز "), QStringLiteral("  "),
                           std::nullopt, std::nullopt);
    QVERIFY(a == b);
    QCOMPARE(a.hashCode(), b.hashCode());
    // Equal values must also agree under the same seed, as hash containers mix one in.
    QCOMPARE(qHash(a, 3), qHash(b, 3));

    // The Arabic text sits in the Kurdish place here, so an equality that compared only the set of
    // texts would wrongly match.
    const LocalizedNames other(QStringLiteral("Rice"), std::nullopt, QStringLiteral("رز"),
                               std::nullopt, std::nullopt);
    QVERIFY(!(a == other)); // the same text in another language
    QVERIFY(!(a == LocalizedNames()));
}

QTEST_GUILESS_MAIN(TstLocalizedNames)
#include "tst_acc_localized_names.moc"
