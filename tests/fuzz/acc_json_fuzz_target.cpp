// Feeds arbitrary bytes through the JSON reader and every tolerant reader built
// on it: the coercions, the records, the snapshot, the localized names and the
// currency rules. Nothing may crash, raise a sanitiser report or break one of
// the invariants checked below.
//
// Built two ways: as a libFuzzer target with clang (tests/fuzz/CMakeLists.txt,
// run by tests/fuzz/run-libfuzzer) and, in the normal test build, linked to a
// driver that replays a fixed corpus (acc_json_fuzz_corpus.cpp).

#include "core/acc_json_coercion.h"
#include "domain/value_objects/acc_app_locale_code.h"
#include "domain/value_objects/acc_currency_math.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "domain/value_objects/acc_localized_name_resolver.h"
#include "domain/value_objects/acc_localized_names.h"
#include "models/acc_json_record.h"
#include "models/acc_pagination_meta.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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
    // The last page is the service's figure held within 1 … maxPage.
    const std::optional<qint64> lastPage = asInt(object, "last_page");
    ACC_FUZZ_CHECK(meta.lastPage()
                   == (lastPage ? std::optional<qint64>(std::clamp<qint64>(*lastPage, 1, AccPaginationMeta::maxPage))
                                : std::nullopt));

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

// The library's own reader, with the same limit on nesting, as the reference
// for accJsonParse(). The library ends a document at a zero byte, so what
// follows one is not counted.
AccJson libraryParse(std::string_view bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '\0') {
            break;
        } else if ((c == '[' || c == '{') && ++depth > kAccJsonMaxDepth) {
            return AccJson(AccJson::value_t::discarded);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return AccJson::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// Equal values of equal kinds (7 is not 7u nor 7.0), keys in the same order.
bool sameValue(const AccJson &a, const AccJson &b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        const AccJsonObject &x = a.get_ref<const AccJsonObject &>();
        const AccJsonObject &y = b.get_ref<const AccJsonObject &>();
        return x.size() == y.size()
               && std::equal(x.begin(), x.end(), y.begin(), [](const auto &left, const auto &right) {
                      return left.first == right.first && sameValue(left.second, right.second);
                  });
    }
    if (a.is_array())
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameValue);
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return a == b;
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
    // The same acceptance and the same values as the library's reader.
    const AccJson reference = libraryParse(bytes);
    ACC_FUZZ_CHECK(document.is_discarded() == reference.is_discarded());
    if (!document.is_discarded())
        ACC_FUZZ_CHECK(sameValue(document, reference));
    if (!document.is_discarded())
        readAll(document);

    // The same bytes as a text value, for the number and flag readers of text.
    readAll(AccJson(std::string(bytes)));
    return 0;
}
