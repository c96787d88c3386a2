#include "core/acc_json.h"
#include "core/acc_json_some.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

// The reader of the service's answers. It accepts exactly the JSON of RFC 8259
// (no comments, no trailing commas, UTF-8 only), as nlohmann's own reader
// does, and gives the same values: an integer without a sign is unsigned, one
// with a minus is signed, one that does not fit 64 bits is read as a real, a
// real beyond the range of a double is refused, and of a key given twice the
// first place and the last value count. It is a reader of its own because
// a list page's answer of thousands of rows is read while the user waits: it
// scans texts a run at a time and builds every list and object at its final
// size, about three times as fast.

namespace {

class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size()) {}

    // Of the objects nested `depth` deep only the members `keep` accepts.
    void keepOnly(int depth, const std::function<bool(std::string_view)> *keep)
    {
        m_keepDepth = depth;
        m_keep = keep;
    }

    bool document(AccJson &out)
    {
        // A byte order mark is allowed at the very start only.
        if (m_end - m_at >= 3 && std::string_view(m_at, 3) == "\xEF\xBB\xBF")
            m_at += 3;
        skipSpace();
        if (!value(out, 0))
            return false;
        skipSpace();
        // A zero byte ends the document, as it ends a C string.
        return m_at == m_end || *m_at == '\0';
    }

private:
    using Pair = std::pair<std::string, AccJson>;

    void skipSpace()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool value(AccJson &out, int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return list(out, depth + 1);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return literal("true", out, true);
        case 'f':
            return literal("false", out, false);
        case 'n':
            return literal("null", out, nullptr);
        default:
            return number(out);
        }
    }

    template<class Value>
    bool literal(std::string_view word, AccJson &out, Value value)
    {
        if (size_t(m_end - m_at) < word.size() || std::string_view(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        out = value;
        return true;
    }

    // The members or items of an object or list, from after its opening
    // bracket through its `close`: `one` reads each, and each is followed by
    // a comma or the close.
    template<class ReadOne>
    bool elements(char close, ReadOne one)
    {
        skipSpace();
        if (m_at != m_end && *m_at == close) {
            ++m_at;
            return true;
        }
        for (;;) {
            if (!one())
                return false;
            skipSpace();
            if (m_at == m_end)
                return false;
            if (*m_at == close) {
                ++m_at;
                return true;
            }
            if (*m_at != ',')
                return false;
            ++m_at;
            skipSpace();
        }
    }

    bool object(AccJson &out, int depth)
    {
        if (depth > kAccJsonMaxDepth)
            return false;
        ++m_at;
        const size_t first = m_pairs.size();
        const bool read = elements('}', [&] {
            if (m_at == m_end || *m_at != '"')
                return false;
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (m_at == m_end || *m_at != ':')
                return false;
            ++m_at;
            skipSpace();
            if (m_keep && depth == m_keepDepth && !(*m_keep)(key))
                return skip(depth);
            AccJson member;
            if (!value(member, depth))
                return false;
            m_pairs.emplace_back(std::move(key), std::move(member));
            return true;
        });
        if (!read)
            return false;
        out = AccJson(AccJson::value_t::object);
        collect(*out.get_ptr<AccJsonObject *>(), first);
        return true;
    }

    // Moves the pairs read since `first` into `object`, which is empty.
    void collect(AccJsonObject &object, size_t first)
    {
        using Container = AccJsonObject::Container;
        Container &members = object;
        const size_t count = m_pairs.size() - first;
        members.reserve(count);
        // A key given again keeps its first place and takes the later value.
        // Few keys are compared in place; many through a set, so that an
        // answer with a hundred thousand keys is not read in quadratic time.
        if (count <= 32) {
            for (size_t i = first; i < m_pairs.size(); ++i) {
                Pair &pair = m_pairs[i];
                auto same = members.begin();
                while (same != members.end() && same->first != pair.first)
                    ++same;
                if (same == members.end())
                    members.emplace_back(std::move(pair.first), std::move(pair.second));
                else
                    same->second = std::move(pair.second);
            }
        } else {
            std::unordered_map<std::string_view, size_t> places;
            places.reserve(count);
            for (size_t i = first; i < m_pairs.size(); ++i) {
                Pair &pair = m_pairs[i];
                const auto same = places.find(pair.first);
                if (same == places.end()) {
                    members.emplace_back(std::move(pair.first), std::move(pair.second));
                    // Reserved above: the member's key stays where it is.
                    places.emplace(members.back().first, members.size() - 1);
                } else {
                    members[same->second].second = std::move(pair.second);
                }
            }
        }
        m_pairs.resize(first);
    }

    // Reads and checks a value that is not kept.
    bool skip(int depth)
    {
        if (m_at != m_end && *m_at == '"') {
            m_skipped.clear();
            return string(m_skipped);
        }
        AccJson unused;
        return value(unused, depth);
    }

    bool list(AccJson &out, int depth)
    {
        if (depth > kAccJsonMaxDepth)
            return false;
        ++m_at;
        const size_t first = m_items.size();
        const bool read = elements(']', [&] {
            AccJson item;
            if (!value(item, depth))
                return false;
            m_items.push_back(std::move(item));
            return true;
        });
        if (!read)
            return false;
        out = AccJson(AccJson::value_t::array);
        AccJson::array_t &items = *out.get_ptr<AccJson::array_t *>();
        items.reserve(m_items.size() - first);
        for (size_t i = first; i < m_items.size(); ++i)
            items.push_back(std::move(m_items[i]));
        m_items.resize(first);
        return true;
    }

    // The four hex digits after "\u"; -1 when they are not.
    int escapedUnit()
    {
        unsigned unit = 0;
        if (m_end - m_at < 4 || std::from_chars(m_at, m_at + 4, unit, 16).ptr != m_at + 4)
            return -1;
        m_at += 4;
        return int(unit);
    }

    static void appendUtf8(std::string &text, char32_t code)
    {
        if (code < 0x80) {
            text += char(code);
        } else if (code < 0x800) {
            text += char(0xC0 | (code >> 6));
            text += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += char(0xE0 | (code >> 12));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        } else {
            text += char(0xF0 | (code >> 18));
            text += char(0x80 | ((code >> 12) & 0x3F));
            text += char(0x80 | ((code >> 6) & 0x3F));
            text += char(0x80 | (code & 0x3F));
        }
    }

    bool escape(std::string &text)
    {
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            text += c;
            return true;
        case 'b':
            text += '\b';
            return true;
        case 'f':
            text += '\f';
            return true;
        case 'n':
            text += '\n';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        const int unit = escapedUnit();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            const int low = escapedUnit();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            appendUtf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
            return true;
        }
        appendUtf8(text, char32_t(unit));
        return true;
    }

    // A text from its opening quote. Control characters must be escaped and
    // the other bytes be UTF-8.
    bool string(std::string &text)
    {
        ++m_at;
        for (;;) {
            const char *run = m_at;
            unsigned char high = 0;
            while (m_at != m_end) {
                const auto c = static_cast<unsigned char>(*m_at);
                if (c == '"' || c == '\\' || c < 0x20)
                    break;
                high |= c;
                ++m_at;
            }
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20)
                return false;
            if ((high & 0x80) && !QByteArrayView(run, m_at - run).isValidUtf8())
                return false;
            text.append(run, size_t(m_at - run));
            if (*m_at++ == '"')
                return true;
            if (!escape(text))
                return false;
        }
    }

    bool number(AccJson &out)
    {
        const char *start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        // The integer part: 0, or digits not starting with 0.
        const char *digits = m_at;
        if (m_at == m_end || *m_at < '0' || *m_at > '9')
            return false;
        if (*m_at == '0') {
            ++m_at;
        } else {
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        }
        const char *digitsEnd = m_at;
        bool real = false;
        if (m_at != m_end && *m_at == '.') {
            real = true;
            ++m_at;
            if (m_at == m_end || *m_at < '0' || *m_at > '9')
                return false;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            real = true;
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || *m_at < '0' || *m_at > '9')
                return false;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        }
        if (!real) {
            std::uint64_t magnitude = 0;
            const auto [end, error] = std::from_chars(digits, digitsEnd, magnitude);
            if (error == std::errc() && end == digitsEnd) {
                if (!negative) {
                    out = magnitude;
                    return true;
                }
                if (magnitude <= std::uint64_t(1) << 63) {
                    out = std::int64_t(0 - magnitude);
                    return true;
                }
            }
            // Too large for 64 bits: read as a real, as the service's other
            // readers do.
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, m_at, value);
        if (end != m_at)
            return false;
        if (error == std::errc::result_out_of_range) {
            // Beyond a double is refused; below its smallest step is zero.
            if (!underflows(digits, m_at))
                return false;
            value = negative ? -0.0 : 0.0;
        } else if (error != std::errc() || !std::isfinite(value)) {
            return false;
        }
        out = value;
        return true;
    }

    // Whether the number out of a double's range in [digits, end) (without
    // its sign) is too small rather than too large: the power of ten of its
    // first significant digit is below zero.
    static bool underflows(const char *digits, const char *end)
    {
        const char *at = digits;
        while (at != end && *at >= '0' && *at <= '9')
            ++at;
        // An integer part has no leading zero: but for "0", its first digit
        // is significant.
        bool found = *digits != '0';
        long long position = found ? (at - digits) - 1 : 0;
        if (at != end && *at == '.') {
            ++at;
            for (long long place = -1; at != end && *at >= '0' && *at <= '9'; ++at, --place) {
                if (!found && *at != '0') {
                    position = place;
                    found = true;
                }
            }
        }
        if (!found)
            return true;
        long long exponent = 0;
        if (at != end && (*at == 'e' || *at == 'E')) {
            ++at;
            const bool down = at != end && *at == '-';
            if (at != end && (*at == '+' || *at == '-'))
                ++at;
            for (; at != end; ++at)
                exponent = std::min(exponent * 10 + (*at - '0'), 1'000'000'000LL);
            if (down)
                exponent = -exponent;
        }
        return position + exponent < 0;
    }

    const char *m_at;
    const char *m_end;
    // The members and items read so far of the objects and lists still open,
    // innermost last.
    std::vector<Pair> m_pairs;
    std::vector<AccJson> m_items;
    int m_keepDepth = -1;
    const std::function<bool(std::string_view)> *m_keep = nullptr;
    // A text that is not kept, read into the same room each time.
    std::string m_skipped;
};

} // namespace

AccJson accJsonParse(std::string_view bytes)
{
    AccJson value;
    if (!Reader(bytes).document(value))
        return AccJson(AccJson::value_t::discarded);
    return value;
}

AccJson accJsonParseSome(std::string_view bytes, int depth, const std::function<bool(std::string_view)> &keep)
{
    AccJson value;
    Reader reader(bytes);
    reader.keepOnly(depth, &keep);
    if (!reader.document(value))
        return AccJson(AccJson::value_t::discarded);
    return value;
}
