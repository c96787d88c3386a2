/*
 * Reads loosely typed JSON by switching on the type a value was stored with, not on the type the
 * caller hopes for. The keyed forms go through valueAt, which turns a missing key into a null
 * value, so that case ends in the same branch as a real null. Text meant as a number is trimmed,
 * narrowed to ASCII and checked character by character before it is used. In the other direction
 * realText and containerText build the text that asString returns, and stringList relies on
 * asString for each element.
 */
#include "core/acc_json_coercion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Bytes that are not valid UTF-8 come out as the replacement character; with the library's default
// handler dump() would throw.
constexpr auto kDumpErrors = AccJson::error_handler_t::replace;

// The shortest text that reads back as `value`, always marked as a real:
// 12.0, 0.5, 100000000000000000000.0, 1e+21, 0.000001, 1e-7, -0.0.
std::string realText(double value)
{
    // NaN and the infinities must leave before the digits are split: to_chars writes them without
    // an 'e', which the code below searches for.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Both zeros compare equal to 0, and `value < 0` is false for -0.0, so only the sign bit can
    // keep the minus.
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";

    // Without a precision argument to_chars gives the fewest digits that read back exactly, at
    // most 17, so the buffer is ample. 1234.5 becomes "1.2345e+03".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (scientific[i] != '.')
            digits += scientific[i];
    }
    // For 1234.5 the digits are "12345" and the exponent 3, so point is 4 and count 5: four digits
    // stand before the decimal point.
    const int exponent = std::stoi(scientific.substr(ePos + 1));
    // value = 0.<digits> * 10^point
    const int point = exponent + 1;
    const int count = int(digits.size());

    std::string text = value < 0 ? "-" : "";
    // A whole number, padded with zeros: 1200 has digits "12" and point 4, giving "1200.0". 1e20
    // has point 21 and is still written out; 1e21 has point 22 and takes the exponent form.
    if (point >= count && point <= 21) {
        text.append(digits).append(std::size_t(point - count), '0').append(".0");
    } else if (point > 0 && point <= 21) {
        // The decimal point falls inside the digits: "12345" with point 4 gives "1234.5".
        text.append(digits, 0, std::size_t(point)).append(".").append(digits, std::size_t(point));
    } else if (point > -6 && point <= 0) {
        // 0.000001 has point -5, so five zeros precede the "1"; 1e-7 has point -6 and falls
        // through to the exponent form.
        text.append("0.").append(std::size_t(-point), '0').append(digits);
    } else {
        // Exponent form, with the point after the first digit only when more digits follow: "15"
        // with exponent -7 gives "1.5e-7".
        text.append(digits, 0, 1);
        if (count > 1)
            text.append(".").append(digits, 1);
        text += exponent < 0 ? "e-" : "e+";
        text += std::to_string(std::abs(exponent));
    }
    return text;
}

// Compact JSON text of a list or an object. Written without recursion, so that
// a deeply nested answer cannot exhaust the stack.
std::string containerText(const AccJson &root)
{
    // One container still being written and the index of its next child. The pointers lead into
    // `root`, which stays unchanged meanwhile.
    struct Frame
    {
        const AccJson *value;
        std::size_t next;
    };
    std::string out;
    std::vector<Frame> stack;

    // Writes a scalar at once, but for a container writes just the bracket and leaves its children
    // to the loop below. dump() therefore never sees a nested value.
    const auto open = [&](const AccJson &value) {
        if (value.is_object()) {
            out += '{';
            stack.push_back({&value, 0});
        } else if (value.is_array()) {
            out += '[';
            stack.push_back({&value, 0});
        } else {
            out += value.dump(-1, ' ', false, kDumpErrors);
        }
    };

    open(root);
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const AccJson &container = *frame.value;
        // Also true on the first visit to an empty container, which gives "{}" or "[]".
        if (frame.next == container.size()) {
            out += container.is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (frame.next > 0)
            out += ',';
        // Advanced before the child is opened, so that the parent goes on with the following child
        // once the child's frame is popped.
        const std::size_t index = frame.next++;
        if (container.is_object()) {
            // An ordered_json object stores its entries in a vector, so jumping to an index is
            // cheap and follows the key order of the answer.
            const auto &entry = *(container.get_ref<const AccJsonObject &>().begin()
                                  + std::ptrdiff_t(index));
            // Wrapping the key in a JSON value makes dump() add the quotes and escapes.
            out += AccJson(entry.first).dump(-1, ' ', false, kDumpErrors);
            out += ':';
            open(entry.second); // may grow the stack: `frame` is not used after this
        } else {
            open(container[index]);
        }
    }
    return out;
}

// Plain ASCII of a trimmed text, or nothing when a character outside ASCII remains.
std::optional<std::string> trimmedAscii(const std::string &utf8)
{
    // QString's trimming also removes Unicode spaces such as the no-break space; a space between
    // characters stays and is refused by the number readers.
    const QString trimmed = QString::fromStdString(utf8).trimmed();
    std::string ascii;
    ascii.reserve(std::size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
        ascii += char(c.unicode());
    }
    return ascii;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Gathers the digits as an unsigned magnitude and applies the sign last, so that the smallest
// qint64 can be read too. "-0x10" gives -16.
std::optional<qint64> intFromText(const std::string &utf8)
{
    const auto ascii = trimmedAscii(utf8);
    if (!ascii)
        return std::nullopt;
    const std::string &s = *ascii;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits are left: the text was empty, a lone sign or a bare "0x".
    if (i == s.size())
        return std::nullopt;

    constexpr std::uint64_t maxMagnitude = std::uint64_t(1) << 63; // |INT64_MIN|
    std::uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int digit = base == 16 ? hexDigit(s[i]) : (isDigit(s[i]) ? s[i] - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Tests before multiplying, so the magnitude never passes 2^63. With 922337203685477580
        // gathered in base 10, a further 8 is accepted and a 9 is refused.
        if (magnitude > (maxMagnitude - std::uint64_t(digit)) / base)
            return std::nullopt;
        magnitude = magnitude * base + std::uint64_t(digit);
    }
    // 2^63 has no positive qint64 to negate, so the minimum is returned directly.
    if (negative)
        return magnitude == maxMagnitude ? std::numeric_limits<qint64>::min()
                                         : -qint64(magnitude);
    // Without a minus sign, 2^63 is one more than the largest qint64.
    if (magnitude == maxMagnitude)
        return std::nullopt;
    return qint64(magnitude);
}

// [+-]? (digits (. digits?)? | . digits) ([eE] [+-]? digits)?
bool isDecimalNumber(const std::string &s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." fails.
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, as in "1,5" or "12 kg", makes the whole text unreadable.
    return i == s.size();
}

// The grammar check comes first because from_chars would also take "inf" and "nan" and would stop
// quietly at trailing characters. It also guarantees at least one character for the look at
// *begin.
std::optional<double> doubleFromText(const std::string &utf8)
{
    const auto ascii = trimmedAscii(utf8);
    if (!ascii || !isDecimalNumber(*ascii))
        return std::nullopt;
    const char *begin = ascii->data();
    const char *end = begin + ascii->size();
    if (*begin == '+')
        ++begin; // from_chars takes no plus sign
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // A text can be well formed and still not fit, as "1e999" does.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The range is checked before the cast, since converting a real outside the range of qint64 is
// undefined.
std::optional<qint64> intFromReal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // [-2^63, 2^63): both bounds are exact doubles
    if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(truncated);
}

} // namespace

namespace {

// The value under `key`, or a null value when there is none.
template <class Container>
const AccJson &valueAt(const Container &container, std::string_view key)
{
    // Static, so that the returned reference stays valid after the call. A value that is found is
    // referenced inside the container and lives no longer than it.
    static const AccJson none;
    const AccJson *found = accJsonFind(container, key);
    return found ? *found : none;
}

} // namespace

// ---- asMap ------------------------------------------------------------------

const AccJsonObject *asMap(const AccJson &value)
{
    return value.is_object() ? &value.get_ref<const AccJsonObject &>() : nullptr;
}

AccJsonObject *asMap(AccJson &value)
{
    return value.is_object() ? &value.get_ref<AccJsonObject &>() : nullptr;
}

const AccJsonObject *asMap(const AccJsonObject &object, std::string_view key)
{
    return asMap(valueAt(object, key));
}

const AccJsonObject *asMap(const AccJson &value, std::string_view key)
{
    return asMap(valueAt(value, key));
}

// ---- asString ---------------------------------------------------------------

std::optional<QString> asString(const AccJson &value)
{
    switch (value.type()) {
    case AccJson::value_t::null:
        return std::nullopt;
    case AccJson::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string &>());
    case AccJson::value_t::number_float:
        return QString::fromStdString(realText(value.get<double>()));
    case AccJson::value_t::object:
    case AccJson::value_t::array:
        return QString::fromStdString(containerText(value));
    // Integers and booleans: dump() gives plain digits, or "true" and "false".
    default:
        return QString::fromStdString(value.dump(-1, ' ', false, kDumpErrors));
    }
}

std::optional<QString> asString(const AccJsonObject &object, std::string_view key)
{
    return asString(valueAt(object, key));
}

std::optional<QString> asString(const AccJson &value, std::string_view key)
{
    return asString(valueAt(value, key));
}

QString asText(const AccJsonObject &object, std::string_view key)
{
    return asString(object, key).value_or(QString());
}

QString asText(const AccJson &value, std::string_view key)
{
    return asString(value, key).value_or(QString());
}

// ---- asInt ------------------------------------------------------------------

std::optional<qint64> asInt(const AccJson &value)
{
    switch (value.type()) {
    case AccJson::value_t::number_integer:
        return value.get<qint64>();
    // The parser stores integers without a minus sign as unsigned, so ordinary ids arrive here.
    // Those above the qint64 maximum would turn negative in the cast.
    case AccJson::value_t::number_unsigned: {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(unsignedValue);
    }
    case AccJson::value_t::number_float:
        return intFromReal(value.get<double>());
    case AccJson::value_t::string:
        return intFromText(value.get_ref<const std::string &>());
    default:
        return std::nullopt;
    }
}

std::optional<qint64> asInt(const AccJsonObject &object, std::string_view key)
{
    return asInt(valueAt(object, key));
}

std::optional<qint64> asInt(const AccJson &value, std::string_view key)
{
    return asInt(valueAt(value, key));
}

// ---- asDouble ---------------------------------------------------------------

std::optional<double> asDouble(const AccJson &value)
{
    switch (value.type()) {
    case AccJson::value_t::number_integer:
    case AccJson::value_t::number_unsigned:
    case AccJson::value_t::number_float: {
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        const double real = value.get<double>();
        if (!std::isfinite(real))
            return std::nullopt;
        return real;
    }
    case AccJson::value_t::string:
        return doubleFromText(value.get_ref<const std::string &>());
    default:
        return std::nullopt;
    }
}

std::optional<double> asDouble(const AccJsonObject &object, std::string_view key)
{
    return asDouble(valueAt(object, key));
}

std::optional<double> asDouble(const AccJson &value, std::string_view key)
{
    return asDouble(valueAt(value, key));
}

// ---- asBool -----------------------------------------------------------------

bool accjson_detail::asBoolOr(const AccJson &value, bool fallback)
{
    switch (value.type()) {
    case AccJson::value_t::boolean:
        return value.get<bool>();
    case AccJson::value_t::number_integer:
        return value.get<qint64>() != 0;
    case AccJson::value_t::number_unsigned:
        return value.get<std::uint64_t>() != 0;
    case AccJson::value_t::number_float:
        return value.get<double>() != 0.0;
    case AccJson::value_t::string: {
        const QString word = QString::fromStdString(value.get_ref<const std::string &>())
                                 .trimmed()
                                 .toLower();
        if (word == u"1" || word == u"true" || word == u"yes")
            return true;
        if (word == u"0" || word == u"false" || word == u"no")
            return false;
        // An unknown word is not guessed at: the text "2" gives the fallback, although the number
        // 2 reads as true.
        return fallback;
    }
    default:
        return fallback;
    }
}

bool asBool(const AccJson &value)
{
    return accjson_detail::asBoolOr(value, false);
}

bool asBool(const AccJsonObject &object, std::string_view key, bool fallback)
{
    return accjson_detail::asBoolOr(valueAt(object, key), fallback);
}

bool asBool(const AccJson &value, std::string_view key, bool fallback)
{
    return accjson_detail::asBoolOr(valueAt(value, key), fallback);
}

// ---- mapList ----------------------------------------------------------------

QList<AccJsonObject> mapList(const AccJson &value)
{
    QList<AccJsonObject> maps;
    if (!value.is_array())
        return maps;
    for (const AccJson &element : value) {
        // asMap points into `value`; append copies the object, so the list does not depend on
        // `value` afterwards.
        if (const AccJsonObject *map = asMap(element))
            maps.append(*map);
    }
    return maps;
}

QList<AccJsonObject> mapList(const AccJsonObject &object, std::string_view key)
{
    return mapList(valueAt(object, key));
}

QList<AccJsonObject> mapList(const AccJson &value, std::string_view key)
{
    return mapList(valueAt(value, key));
}

// ---- stringList -------------------------------------------------------------

QStringList stringList(const AccJson &value)
{
    QStringList texts;
    if (!value.is_array())
        return texts;
    for (const AccJson &element : value)
        texts.append(asString(element).value_or(QStringLiteral("null")));
    return texts;
}

QStringList stringList(const AccJsonObject &object, std::string_view key)
{
    return stringList(valueAt(object, key));
}

QStringList stringList(const AccJson &value, std::string_view key)
{
    return stringList(valueAt(value, key));
}
