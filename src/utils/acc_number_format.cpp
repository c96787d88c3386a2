#include "utils/acc_number_format.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int maxPlaces = 6;
constexpr double zeroBelow = 0.0001;

struct DecimalDigits
{
    std::string whole; // at least one digit, no leading zeros but "0"
    std::string fraction; // no trailing zeros
};

// The magnitude of `value` as decimal digits rounded to `places` decimals,
// halves away from zero, starting from the shortest text that reads back as
// the same double (so 1.005 is taken as 1.005, not as 1.00499999...).
DecimalDigits roundedDigits(double value, int places)
{
    places = std::clamp(places, 0, maxPlaces);
    DecimalDigits out{"0", {}};
    if (!std::isfinite(value))
        return out;
    char buffer[1200];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (result.ec != std::errc())
        return out;
    const std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);

    bool roundUp = false;
    if (static_cast<int>(fraction.size()) > places) {
        roundUp = fraction[static_cast<size_t>(places)] >= '5';
        fraction.resize(static_cast<size_t>(places));
    }
    if (roundUp) {
        std::string digits = whole + fraction;
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
        whole = digits.substr(0, digits.size() - fraction.size());
        fraction = digits.substr(digits.size() - fraction.size());
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string("0") : whole.substr(firstNonZero);
    out.whole = whole;
    out.fraction = fraction;
    return out;
}

bool isZero(const DecimalDigits &digits)
{
    return digits.whole == "0" && digits.fraction.empty();
}

QString groupedText(const DecimalDigits &digits)
{
    QString text;
    const auto count = static_cast<int>(digits.whole.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            text += QLatin1Char(',');
        text += QLatin1Char(digits.whole[static_cast<size_t>(i)]);
    }
    if (!digits.fraction.empty()) {
        text += QLatin1Char('.');
        text += QString::fromLatin1(digits.fraction.data(), static_cast<qsizetype>(digits.fraction.size()));
    }
    return text;
}

DecimalDigits displayDigits(double value, int maxDecimals)
{
    if (!std::isfinite(value) || std::fabs(value) < zeroBelow)
        return {"0", {}};
    return roundedDigits(value, maxDecimals);
}

} // namespace

double accRoundDecimal(double value, int places)
{
    const DecimalDigits digits = roundedDigits(value, places);
    if (isZero(digits))
        return 0.0;
    const std::string text = digits.fraction.empty() ? digits.whole : digits.whole + '.' + digits.fraction;
    double magnitude = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return value < 0 ? -magnitude : magnitude;
}

QString accFormatNumber(double value, int maxDecimals)
{
    const DecimalDigits digits = displayDigits(value, maxDecimals);
    const QString text = groupedText(digits);
    if (value < 0 && !isZero(digits))
        return accMinusSign + text;
    return text;
}

QString accFormatMagnitude(double value)
{
    return groupedText(displayDigits(value, 2));
}

QString accFormatAmount(double value)
{
    return accFormatNumber(value, 2);
}

QString accFormatWholeAmount(double value)
{
    return accFormatNumber(value, 0);
}

QString accLtrIsolated(const QString &text)
{
    return accLtrIsolate + text + accPopIsolate;
}

namespace {

constexpr QChar kLtrMark{0x200E};
constexpr QChar kRtlMark{0x200F};
constexpr QChar kWordJoiner{0x2060};

// A run with a word joiner after each separator that precedes a letter.
QString unbroken(const QString &run)
{
    QString out;
    out.reserve(run.size() + 4);
    for (qsizetype i = 0; i < run.size(); ++i) {
        out += run.at(i);
        if (!run.at(i).isLetterOrNumber() && i + 1 < run.size() && run.at(i + 1).isLetter())
            out += kWordJoiner;
    }
    return out;
}

} // namespace

Qt::LayoutDirection accFirstStrongDirection(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirL)
            return Qt::LeftToRight;
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return Qt::RightToLeft;
    }
    return Qt::LayoutDirectionAuto;
}

QString accIsolateLtrRuns(const QString &text)
{
    // The paragraph keeps the interface's direction.
    return accIsolateLtrRuns(text, QGuiApplication::layoutDirection());
}

QString accIsolateLtrRuns(const QString &text, Qt::LayoutDirection paragraph)
{
    const bool rightToLeft = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    if (!rightToLeft)
        return text;
    // Latin letters and digits, joined by separators that sit between two of them.
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9]+(?:[-/.:,_#+][A-Za-z0-9]+)*"));
    QString result;
    qsizetype done = 0;
    for (auto matches = run.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        const QString found = match.captured();
        const bool figureOrCode = std::any_of(found.cbegin(), found.cend(), [](QChar c) {
            return c.isDigit() || !c.isLetterOrNumber();
        });
        // Inside an isolate already (an amount), or a plain word: as it stands.
        const qsizetype start = match.capturedStart();
        const bool isolated = text.left(start).count(accLtrIsolate) > text.left(start).count(accPopIsolate);
        if (!figureOrCode || isolated)
            continue;
        // Left-to-right marks on both sides: a run of digits after an Arabic
        // letter would otherwise read as Arabic numbers and turn round at
        // its separators ("01-06-2026"); an isolate does not hold in every
        // text engine that draws these texts.
        result += text.mid(done, start - done) + kLtrMark + unbroken(found) + kLtrMark;
        done = match.capturedEnd();
    }
    result += text.mid(done);
    if (paragraph != Qt::LayoutDirectionAuto && accFirstStrongDirection(result) != paragraph)
        result.prepend(paragraph == Qt::RightToLeft ? kRtlMark : kLtrMark);
    return result;
}

QString accMixedDirectionLine(const QStringList &parts, const QString &separator)
{
    const Qt::LayoutDirection line = QGuiApplication::layoutDirection();
    QStringList shown;
    shown.reserve(parts.size());
    for (const QString &part : parts) {
        const Qt::LayoutDirection own = accFirstStrongDirection(part);
        if (own == Qt::LayoutDirectionAuto) {
            // A date or a figure alone: left to right after an Arabic part too.
            shown << (line == Qt::RightToLeft ? kLtrMark + unbroken(part) + kLtrMark : part);
            continue;
        }
        if (own == line) {
            shown << accIsolateLtrRuns(part, Qt::LayoutDirectionAuto);
            continue;
        }
        // An embedding of the part's own direction: its words keep their
        // order, its figures theirs inside it.
        const QChar embed = own == Qt::RightToLeft ? QChar(0x202B) : QChar(0x202A);
        shown << embed + accIsolateLtrRuns(part, own) + QChar(0x202C);
    }
    // The separators take the line's direction: a part of the other
    // direction never runs on into its neighbour across them.
    const QChar mark = line == Qt::RightToLeft ? kRtlMark : kLtrMark;
    return mark + shown.join(mark + separator + mark);
}
