// Replays a fixed corpus through the fuzz target, so that the normal (sanitiser)
// test run covers it in bounded time: the seed files of a folder, then JSON
// documents generated from a fixed seed, each also in damaged variants.
//
//   acc_json_fuzz_corpus <seed folder> [generated documents]

#include "core/acc_json.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

// Every input, whether a seed file's bytes or generated text, goes through run() into
// LLVMFuzzerTestOneInput(), which aborts the process when a check fails, so the closing message is
// printed only if all of them held. main() replays the folder first, then takes a document and a
// damaged copy of it in turn from one Generator. Both draw on the same random engine, so adding or
// removing a draw anywhere changes the documents that follow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

void run(const std::string &bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

// Texts that the readers treat specially, as the service might send them.
const char *const kTexts[] = {
    "", " ", "42", " 42 ", "-7", "+12", "010", "0x1F", "0X1f", "-0x1F", "0x", "4.2", "2.5 ", ".5",
    "5.", "1e3", "-1.5E-2", "1,5", "1e400", "1e-400", "NaN", "Infinity", "-Infinity",
    "9223372036854775807", "-9223372036854775808", "9223372036854775808", "0x8000000000000000",
    "yes", "Yes ", "NO", "true", "False", "1", "0", "maybe", "IQD", "iqd", " usd ", "EUR", "fa",
    " FA ", "per", "tur", "ckb", "\u0631\u0632", "\u0661\u0662", "\xd9\xa0", "\t\n", "null",
    "[1]", "{\"a\":1}", "\\\"", "\xc3\x28", "\xff\xfe", "\xe2\x80\x94"};

// Keys the readers look up, and a few others.
const char *const kKeys[] = {"id", "name", "name_en", "name_ar", "name_ku", "name_fa", "name_tr",
                             "code", "rate", "exchange_rate", "total", "page", "last_page",
                             "meta", "data", "is_active", "amount", "x", ""};

class Generator
{
public:
    explicit Generator(std::uint64_t seed) : m_random(seed) {}

    AccJson value(int depth)
    {
        // At depth 0 only cases 0 to 6 can be drawn, all of them scalars, which ends the
        // recursion: value(5) nests at most five containers. Above that, 7 is a list while 8 and 9
        // both reach the default, so objects come twice as often as lists.
        switch (pick(depth > 0 ? 10 : 7)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            return integer();
        case 3:
            return real();
        case 4:
        case 5:
            return std::string(kTexts[pick(std::size(kTexts))]);
        case 6:
            return std::to_string(integer()) + (pick(2) ? "" : " ");
        case 7: {
            AccJson list = AccJson::array();
            for (std::size_t i = pick(6); i > 0; --i)
                list.push_back(value(depth - 1));
            return list;
        }
        default: {
            AccJson object = AccJson::object();
            // A key may be drawn twice; the later value then replaces the earlier one, so the
            // object can hold fewer members than there were rounds.
            for (std::size_t i = pick(8); i > 0; --i)
                object[kKeys[pick(std::size(kKeys))]] = value(depth - 1);
            return object;
        }
        }
    }

    // The document's text, sometimes damaged: cut short, a byte changed, a
    // bracket added, or wrapped in many lists.
    std::string damaged(const std::string &text)
    {
        std::string bytes = text;
        switch (pick(5)) {
        case 0:
            // The + 1 makes both ends possible: nothing left, or the text whole.
            bytes.resize(pick(bytes.size() + 1));
            break;
        case 1:
            if (!bytes.empty())
                bytes[pick(bytes.size())] = char(pick(256));
            break;
        case 2:
            bytes.insert(pick(bytes.size() + 1), 1, "[{]}\"\\,:"[pick(8)]);
            break;
        case 3: {
            const std::size_t depth = 240 + pick(30); // around the nesting limit
            // As many brackets close as open, so valid text stays valid and only its depth, 240 to
            // 269 lists plus its own nesting, can get it refused.
            bytes = std::string(depth, '[') + bytes + std::string(depth, ']');
            break;
        }
        default:
            bytes += kTexts[pick(std::size(kTexts))];
            break;
        }
        return bytes;
    }

private:
    // Gives 0 to count - 1, both included. The count must be at least 1: for 0 the upper bound
    // would wrap round to the largest size_t.
    std::size_t pick(std::size_t count)
    {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random);
    }

    std::int64_t integer()
    {
        switch (pick(4)) {
        case 0:
            return std::int64_t(pick(3)) - 1;
        case 1:
            return std::int64_t(pick(200000)) - 100000;
        default:
            return std::int64_t(m_random());
        }
    }

    double real()
    {
        switch (pick(3)) {
        case 0:
            // Quarters from -250 to 250, which a double holds exactly. The cast comes before the
            // subtraction because an unsigned 0 - 1000 would wrap to a huge number.
            return double(std::int64_t(pick(2001)) - 1000) / 4;
        case 1:
            return std::uniform_real_distribution<double>(-1e6, 1e6)(m_random);
        default:
            // The exponent runs from -1000 to 999, so results may be extremely small or large but
            // stay finite.
            return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(m_random),
                              int(pick(2000)) - 1000);
        }
    }

    std::mt19937_64 m_random;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder> [generated documents]\n", argv[0]);
        return 2;
    }

    int seeds = 0;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        run(file.readAll().toStdString());
        ++seeds;
    }
    // An empty or mistyped folder has to fail here, or the run would pass without having replayed
    // a seed.
    if (seeds == 0) {
        std::fprintf(stderr, "no seed files in %s\n", argv[1]);
        return 1;
    }

    const int documents = argc > 2 ? std::atoi(argv[2]) : 2000;
    Generator generator(20240601);
    for (int i = 0; i < documents; ++i) {
        // Some of kTexts are not valid UTF-8, on which a strict dump() throws; the replace handler
        // writes U+FFFD instead.
        const std::string text = generator.value(5).dump(-1, ' ', false, AccJson::error_handler_t::replace);
        run(text);
        run(generator.damaged(text));
    }
    std::printf("%d seed files and %d generated documents read without fault\n", seeds, documents);
    return 0;
}
