#include "ansitext.h"

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace ansi {

namespace {

// One iconv descriptor per direction and thread, reset before each conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != invalidDescriptor())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool usable() const { return m_cd != invalidDescriptor(); }

    // Converts as much as possible into out; stops at the first input it cannot take.
    // Returns the errno of the stop (0 when all input was taken).
    int convert(std::string_view& in, std::string& out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (!in.empty()) {
            char buffer[1024];
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    static iconv_t invalidDescriptor() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

Converter& gbkToUtf8() {
    thread_local Converter converter("UTF-8", "CP936");
    return converter;
}

Converter& utf8ToGbk() {
    thread_local Converter converter("CP936", "UTF-8");
    return converter;
}

// Length of the UTF-8 sequence that starts the text, 1 for a byte that starts none.
std::size_t utf8SequenceLength(std::string_view s) {
    unsigned char c = static_cast<unsigned char>(s[0]);
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > s.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

// The delimiter sets are a byte or two: a loop beats a call to memchr for every byte.
bool isOneOf(char c, std::string_view set) {
    for (char d : set)
        if (c == d)
            return true;
    return false;
}

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// Bytes below 0x80 are the same characters in both encodings: such text needs no converter (most file
// names, read by the thousand for a listing).
bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The code page's user-defined areas, which iconv does not know: Windows gives them the private-use
// area from U+E000, AAA1-AFFE first, then F8A1-FEFE, then A140-A7A0 (1894 codes in all).
struct UserDefinedArea {
    unsigned char firstLead, lastLead;
    bool lowTrails; // trails 40..7E and 80..A0 (96 a row), else A1..FE (94 a row)
    char32_t firstCode;
};
constexpr UserDefinedArea userDefinedAreas[] = {
    {0xAA, 0xAF, false, 0xE000},
    {0xF8, 0xFE, false, 0xE234},
    {0xA1, 0xA7, true, 0xE4C6},
};

unsigned rowLength(const UserDefinedArea& area) {
    return area.lowTrails ? 96 : 94;
}

// The trail's place in its row, or nothing when the area has no such trail.
std::optional<unsigned> trailIndex(const UserDefinedArea& area, unsigned char trail) {
    if (!area.lowTrails)
        return trail >= 0xA1 && trail <= 0xFE ? std::optional<unsigned>(trail - 0xA1u) : std::nullopt;
    if (trail >= 0x40 && trail <= 0x7E)
        return trail - 0x40u;
    if (trail >= 0x80 && trail <= 0xA0)
        return trail - 0x41u;
    return std::nullopt;
}

std::optional<char32_t> userDefinedToUnicode(unsigned char lead, unsigned char trail) {
    for (const UserDefinedArea& area : userDefinedAreas) {
        if (lead < area.firstLead || lead > area.lastLead)
            continue;
        if (const std::optional<unsigned> index = trailIndex(area, trail))
            return area.firstCode + char32_t(unsigned(lead - area.firstLead) * rowLength(area) + *index);
    }
    return std::nullopt;
}

std::optional<std::string> unicodeToUserDefined(char32_t code) {
    for (const UserDefinedArea& area : userDefinedAreas) {
        const char32_t count = char32_t(unsigned(area.lastLead - area.firstLead + 1) * rowLength(area));
        if (code < area.firstCode || code >= area.firstCode + count)
            continue;
        const unsigned offset = unsigned(code - area.firstCode);
        const unsigned index = offset % rowLength(area);
        const unsigned trail = area.lowTrails ? (index < 63 ? 0x40 + index : 0x41 + index) : 0xA1 + index;
        return std::string{char(area.firstLead + offset / rowLength(area)), char(trail)};
    }
    return std::nullopt;
}

// The three-byte UTF-8 form of a character of the basic plane.
std::string utf8Of(char32_t code) {
    return {char(0xE0 | (code >> 12)), char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
}

// The user-defined character that a three-byte UTF-8 sequence at the start of the text stands for.
std::optional<std::string> userDefinedAtStart(std::string_view utf8) {
    if (utf8SequenceLength(utf8) != 3)
        return std::nullopt;
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
    return unicodeToUserDefined(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
}

} // namespace

std::string toUtf8(std::string_view gbk) {
    if (isAscii(gbk))
        return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    Converter& converter = gbkToUtf8();
    if (!converter.usable())
        return std::string(gbk);
    while (converter.convert(gbk, out) != 0) {
        const std::optional<char32_t> userDefined =
            gbk.size() >= 2
                ? userDefinedToUnicode(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1]))
                : std::nullopt;
        if (userDefined) {
            out += utf8Of(*userDefined);
            gbk.remove_prefix(2);
            continue;
        }
        // A byte that starts no character, or a lead byte cut off at the end.
        out += replacementCharacter;
        gbk.remove_prefix(1);
    }
    return out;
}

std::string fromUtf8(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    Converter& converter = utf8ToGbk();
    if (!converter.usable())
        return std::string(utf8);
    while (converter.convert(utf8, out) != 0) {
        const std::optional<std::string> userDefined = userDefinedAtStart(utf8);
        out += userDefined ? *userDefined : std::string("?");
        utf8.remove_prefix(utf8SequenceLength(utf8));
    }
    return out;
}

bool representable(std::string_view utf8) {
    if (isAscii(utf8))
        return true;
    std::string out;
    Converter& converter = utf8ToGbk();
    if (!converter.usable())
        return false;
    while (converter.convert(utf8, out) != 0) {
        if (!userDefinedAtStart(utf8))
            return false;
        utf8.remove_prefix(3);
    }
    return true;
}

std::size_t lastDelimiter(std::string_view s, std::string_view delims) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size())
            ++i; // the second byte of the character is never a delimiter
        else if (isOneOf(s[i], delims))
            found = i;
    }
    return found;
}

std::string extractFilePath(std::string_view s) {
    std::size_t at = lastDelimiter(s, "\\:");
    return at == std::string_view::npos ? std::string() : std::string(s.substr(0, at + 1));
}

std::string extractFileName(std::string_view s) {
    std::size_t at = lastDelimiter(s, "\\:");
    return std::string(at == std::string_view::npos ? s : s.substr(at + 1));
}

std::string includeTrailingBackslash(std::string_view s) {
    std::string out(s);
    if (s.empty() || lastDelimiter(s, "\\") != s.size() - 1)
        out += '\\';
    return out;
}

std::string collapseDoubleBackslashes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
            out += s[i];
            out += s[++i];
        } else if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string trim(std::string_view s) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace ansi
