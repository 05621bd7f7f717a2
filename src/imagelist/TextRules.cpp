#include "TextRules.h"

#include <QString>
#include <algorithm>

namespace lumigraf::imagelist {

namespace {

constexpr qsizetype kRowTextLimit = 60;
constexpr qsizetype kRowTextKept = 57;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Compares two runs of digits by value: without their leading zeros the longer run is
// the larger number, runs of one length compare digit by digit.
int compareNumbers(const std::u32string& a, std::size_t& i, const std::u32string& b,
                   std::size_t& j) {
    auto skipZeros = [](const std::u32string& s, std::size_t& k) {
        while (k + 1 < s.size() && s[k] == U'0' && isAsciiDigit(s[k + 1])) {
            ++k;
        }
    };
    skipZeros(a, i);
    skipZeros(b, j);
    std::size_t endA = i;
    std::size_t endB = j;
    while (endA < a.size() && isAsciiDigit(a[endA])) {
        ++endA;
    }
    while (endB < b.size() && isAsciiDigit(b[endB])) {
        ++endB;
    }
    int result = 0;
    if (endA - i != endB - j) {
        result = endA - i < endB - j ? -1 : 1;
    } else {
        const int c = a.compare(i, endA - i, b, j, endB - j);
        result = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    i = endA;
    j = endB;
    return result;
}

} // namespace

std::string pictureCountText(int pictures, int selected) {
    if (pictures == 0) {
        return "No pictures";
    }
    return std::to_string(pictures) + (pictures == 1 ? " picture, " : " pictures, ") +
           std::to_string(selected) + " selected";
}

std::string foldCase(std::string_view text) {
    return fromUtf8(text).toCaseFolded().toStdString();
}

bool naturalLess(std::string_view a, std::string_view b) {
    const std::u32string x = fromUtf8(a).toCaseFolded().toStdU32String();
    const std::u32string y = fromUtf8(b).toCaseFolded().toStdU32String();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < x.size() && j < y.size()) {
        if (isAsciiDigit(x[i]) && isAsciiDigit(y[j])) {
            const int c = compareNumbers(x, i, y, j);
            if (c != 0) {
                return c < 0;
            }
            continue;
        }
        if (x[i] != y[j]) {
            return x[i] < y[j];
        }
        ++i;
        ++j;
    }
    if (i < x.size() || j < y.size()) {
        return j < y.size(); // the shorter name, a prefix of the other, comes first
    }
    return a < b;
}

std::string shortenForRow(std::string_view text) {
    const std::u32string characters = fromUtf8(text).toStdU32String();
    if (static_cast<qsizetype>(characters.size()) <= kRowTextLimit) {
        return std::string(text);
    }
    return QString::fromStdU32String(characters.substr(0, kRowTextKept)).toStdString() + "...";
}

} // namespace lumigraf::imagelist
