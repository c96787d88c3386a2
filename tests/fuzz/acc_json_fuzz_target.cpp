// Feeds arbitrary bytes through the JSON reader and every tolerant reader built
// on it: the coercions, the records, the snapshot, the localized names and the
// currency rules. Nothing may crash, raise a sanitiser report or break one of
// the invariants checked below.
//
// Built two ways: as a libFuzzer target with clang (tests/fuzz/CMakeLists.txt,
// run by tests/fuzz/run-libfuzzer) and, in the normal test build, linked to a
// driver that replays a fixed corpus (acc_json_fuzz_corpus.cpp).

#include "core/acc_json_coercion.h"
#include "domain/value_objects/app_locale_code.h"
#include "domain/value_objects/currency_math.h"
#include "domain/value_objects/json_snapshot.h"
#include "domain/value_objects/localized_name_resolver.h"
#include "domain/value_objects/localized_names.h"
#include "models/acc_json_record.h"
#include "models/acc_pagination_meta.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define ACC_FUZZ_CHECK(condition)                                                              \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace {

// Keeps one input from taking quadratic time: reading a list or an object as
// text, copying it into records and snapshots take time in proportion to its
// size, so only this many lists and objects get them.
constexpr int kContainersReadPerInput = 8;
constexpr std::size_t kValuesReadPerInput = 20000;

const AppLocaleCode kLocales[] = {AppLocaleCode::ar, AppLocaleCode::ku, AppLocaleCode::fa,
                                  AppLocaleCode::tr, AppLocaleCode::en};

void readValue(const AccJson &value)
{
    const auto text = asString(value);
    const auto integer = asInt(value);
    const auto real = asDouble(value);
    const bool flag = asBool(value);
    const bool flagOrTrue = asBool(value, true);

    ACC_FUZZ_CHECK(text.has_value() == !value.is_null());
    if (value.is_string())
        ACC_FUZZ_CHECK(*text == QString::fromStdString(value.get_ref<const std::string &>()));
    if (real)
        ACC_FUZZ_CHECK(std::isfinite(*real));
    if (integer && value.is_number_integer())
        ACC_FUZZ_CHECK(real && *real == double(*integer));
    if (value.is_boolean() || value.is_number())
        ACC_FUZZ_CHECK(flag == flagOrTrue);
    ACC_FUZZ_CHECK(asMap(value) == (value.is_object() ? &value.get_ref<const AccJsonObject &>()
                                                      : nullptr));

    const QList<AccJsonObject> maps = mapList(value);
    const QStringList texts = stringList(value);
    if (value.is_array())
        ACC_FUZZ_CHECK(std::size_t(texts.size()) == value.size());
    else
        ACC_FUZZ_CHECK(maps.isEmpty() && texts.isEmpty());

    const double rate = CurrencyMath::effectiveRate(QStringLiteral("USD"), value, text);
    ACC_FUZZ_CHECK(std::isfinite(rate) && rate > 0);
    if (real) {
        CurrencyMath::iqdToDisplay(QStringLiteral("EUR"), *real, rate);
        CurrencyMath::displayToIqd(QStringLiteral("EUR"), *real, rate);
        CurrencyMath::listRowDisplayAmount(QStringLiteral("EUR"), *real, rate);
    }
    if (text)
        appLocaleCodeFromCode(*text);
}

void copyObject(const AccJson &value)
{
    const AccJsonObject &object = value.get_ref<const AccJsonObject &>();

    for (const auto &entry : object) {
        ACC_FUZZ_CHECK(asInt(object, entry.first) == asInt(entry.second));
        ACC_FUZZ_CHECK(asString(value, entry.first) == asString(entry.second));
    }

    const AccJsonRecord record = AccJsonRecord::fromJson(value);
    ACC_FUZZ_CHECK(record.json().size() == object.size());
    const AccPaginationMeta meta = AccPaginationMeta::fromJson(object);
    ACC_FUZZ_CHECK(meta.lastPage() == asInt(object, "last_page"));

    // The same entries in reverse order make an equal snapshot with an equal hash.
    AccJsonObject reversed;
    for (auto it = object.rbegin(); it != object.rend(); ++it)
        reversed.emplace(it->first, AccJson(it->second));
    const JsonSnapshot snapshot = JsonSnapshot::fromJson(object);
    const JsonSnapshot reversedSnapshot = JsonSnapshot::fromJson(std::move(reversed));
    ACC_FUZZ_CHECK(snapshot == reversedSnapshot);
    ACC_FUZZ_CHECK(snapshot.hashCode() == reversedSnapshot.hashCode());

    const double rate = CurrencyMath::rateFromCurrencyMap(object);
    ACC_FUZZ_CHECK(std::isfinite(rate) && rate > 0);

    try {
        const LocalizedNames names = LocalizedNames::fromJson(object);
        names.toJson();
        for (const AppLocaleCode locale : kLocales)
            ACC_FUZZ_CHECK(!LocalizedNameResolver::resolve(names, locale).isEmpty());
    } catch (const LocalizedNamesTypeError &) {
        // a name that is not text is refused with this error, and only with it
    }
}

// Visits every value without recursion.
void readAll(const AccJson &root)
{
    std::vector<const AccJson *> pending{&root};
    std::size_t visited = 0;
    int containers = 0;
    while (!pending.empty() && visited < kValuesReadPerInput) {
        const AccJson *value = pending.back();
        pending.pop_back();
        ++visited;
        if (value->is_structured()) {
            if (containers++ < kContainersReadPerInput) {
                readValue(*value);
                if (value->is_object())
                    copyObject(*value);
            }
            for (const AccJson &child : *value)
                pending.push_back(&child);
        } else {
            readValue(*value);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    const AccJson document = accJsonParse(bytes);
    if (!document.is_discarded())
        readAll(document);

    // The same bytes as a text value, for the number and flag readers of text.
    readAll(AccJson(std::string(bytes)));
    return 0;
}
