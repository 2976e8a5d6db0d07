// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/text/rtf.h"

#include <array>
#include <cctype>
#include <map>

namespace drovane {

namespace {

// 0x80..0xFF of the two code pages the help text and old scripts come in; 0 marks an unused byte.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Same as the 1252 row except that 0x8A, 0x8E, 0x9A and 0x9E are unused here, so those bytes
// decode to U+FFFD under 1258.
constexpr std::array<char16_t, 32> kCp1258High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0, 0x2039, 0x0152, 0, 0, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0, 0x203A, 0x0153, 0, 0, 0x0178};
// Where Windows-1258 leaves Latin-1 in 0xC0..0xFF.
const std::map<unsigned char, char32_t> kCp1258Changes = {
    {0xC3, 0x0102}, {0xCC, 0x0300}, {0xD0, 0x0110}, {0xD2, 0x0309}, {0xD5, 0x01A0}, {0xDD, 0x01AF}, {0xDE, 0x0303},
    {0xE3, 0x0103}, {0xEC, 0x0301}, {0xF0, 0x0111}, {0xF2, 0x0323}, {0xF5, 0x01A1}, {0xFD, 0x01B0}, {0xFE, 0x20AB}};

// Maps one byte to a code point. Any page number but 1258 takes the 1252 path. Bytes below 0x80
// are ASCII in both.
char32_t DecodeByte(unsigned char byte, int codePage) {
    if (byte < 0x80) return byte;
    if (byte < 0xA0) {
        // The rows cover 0x80..0x9F only, hence the offset: byte 0x80 reads entry 0 and gives
        // U+20AC, byte 0x81 reads a 0 and gives U+FFFD.
        const char16_t c = (codePage == 1258 ? kCp1258High : kCp1252High)[byte - 0x80];
        return c ? c : 0xFFFD;
    }
    if (codePage == 1258) {
        // Some of these entries are combining marks (0xCC gives U+0300), so an accented letter may
        // come out as base letter plus mark. Nothing here composes the two.
        if (auto it = kCp1258Changes.find(byte); it != kCp1258Changes.end()) return it->second;
    }
    return byte; // Latin-1 everywhere else
}

// Appends one code point in one to four bytes, six bits in each byte after the first. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Turns a font's \fcharset number into the code page stored for it. An unlisted charset counts as
// 1252, the value codePage_ starts with too.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 163:
        return 1258;
    case 238:
        return 1250;
    case 204:
        return 1251;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 186:
        return 1257;
    default:
        return 1252;
    }
}

// Where the text of a group goes. Body reaches the document, the two tables only feed the parser's
// font and colour lists, and Skip is dropped.
enum class Destination { Body, FontTable, ColourTable, Skip };

struct Group {
    bool bold = false, italic = false, underline = false;
    int halfPoints = 0;
    int colourIndex = 0;
    int font = -1;
    int unicodeSkip = 1;
    Destination destination = Destination::Body;
};

// Compares everything but the text. A format field left out here would let Character() join runs
// that differ in it.
bool SameFormat(const RtfRun& a, const RtfRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.halfPoints == b.halfPoints &&
           a.hasColour == b.hasColour && a.colour == b.colour;
}

// Reads the input once from front to back. Run() splits it into braces, control sequences and
// plain bytes; whatever stands for text ends in Character(), which adds to current_, and
// EndParagraph() moves current_ into doc_. Run() moves doc_ out at the end, so one Parser serves
// one document.
class Parser {
public:
    explicit Parser(std::string_view in) : in_(in) {}

    RtfDocument Run() {
        // A base group below the document's own, so that G() and groups_.back() have an element
        // even before the first "{".
        groups_.push_back(Group{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                OpenGroup();
            } else if (c == '}') {
                CloseGroup();
                // The base group alone is left: anything after the document's last brace is
                // ignored, and groups_ never runs empty inside the loop.
                if (groups_.size() <= 1) break; // the document's own group has closed
            } else if (c == '\\') {
                ControlSequence();
            } else if (c == '\r' || c == '\n') {
                // line breaks of the file carry no meaning
            } else {
                Character(DecodeByte(static_cast<unsigned char>(c), CurrentCodePage()), true);
            }
        }
        // Keeps text that no \par closed, also when the input breaks off inside a group.
        EndParagraph(false);
        return std::move(doc_);
    }

private:
    Group& G() { return groups_.back(); }
    // True in the font and colour tables as well, so font names never show up as text.
    bool Skipping() const { return groups_.back().destination != Destination::Body; }

    void OpenGroup() {
        pendingSkip_ = 0;
        groups_.push_back(groups_.empty() ? Group{} : groups_.back());
    }

    void CloseGroup() {
        pendingSkip_ = 0;
        if (!groups_.empty()) {
            // Entries nested in the font table inherit its destination, so each closing entry also
            // forgets its number and a stray \fcharset cannot change the font before it.
            if (groups_.back().destination == Destination::FontTable) fontNumber_ = -1;
            groups_.pop_back();
        }
    }

    // The page for bytes at this point: that of the group's font, or of the \deff font when none
    // is set, and the document's own page when the font table gave that font none.
    int CurrentCodePage() const {
        const int font = groups_.back().font >= 0 ? groups_.back().font : defaultFont_;
        if (auto it = fontCodePages_.find(font); it != fontCodePages_.end()) return it->second;
        return codePage_;
    }

    // Counts down the \ucN fallback of the last \uN; true when this item is part of it.
    bool SwallowedByUnicode() {
        if (pendingSkip_ <= 0) return false;
        --pendingSkip_;
        return true;
    }

    void ControlSequence() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            // A control symbol is a single character, with neither a number nor a delimiting space
            // after it.
            ++pos_;
            ControlSymbol(c);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) word += in_[pos_++];
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            // Stops growing at nine digits: the largest result is 999999999, which fits an int.
            // Further digits are still consumed, so they do not turn into text.
            if (param < 100000000) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        // One space after a control word belongs to the word: "\b text" yields "text", while a
        // second space would be text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (word != "u" && SwallowedByUnicode()) return;
        ControlWord(word, Param{hasParam, static_cast<int>(param)});
    }

    void ControlSymbol(char c) {
        if (c == '\'') {
            int value = 0;
            // Takes up to two hex digits and stops at the first other character, which stays in
            // the input: \'e1 gives 0xE1.
            for (int k = 0; k < 2 && pos_ < in_.size(); ++k) {
                const char h = in_[pos_];
                if (!std::isxdigit(static_cast<unsigned char>(h))) break;
                value =
                    value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                ++pos_;
            }
            // Tested only after the digits are consumed, so a swallowed \'e1 goes as one item and
            // leaves no "e1" behind as text.
            if (SwallowedByUnicode()) return;
            Character(DecodeByte(static_cast<unsigned char>(value), CurrentCodePage()), false);
            return;
        }
        if (c == '*') {
            // An ignorable destination: its group holds nothing for the reader.
            G().destination = Destination::Skip;
            return;
        }
        if (SwallowedByUnicode()) return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Character(static_cast<unsigned char>(c), false);
            break;
        case '~':
            Character(0x00A0, false);
            break;
        case '_':
            Character(0x2011, false);
            break;
        // A backslash before a line break ends the paragraph as \par does, though a bare line
        // break means nothing.
        case '\n':
        case '\r':
            EndParagraph(true);
            break;
        case '\t':
            Character('\t', false);
            break;
        default:
            break; // \- optional hyphen, \| and the like show nothing
        }
    }

    // A control word's parameter: `has` false when the word came without one.
    struct Param {
        bool has;
        // 0 when the word came without a number, so \li alone sets no indent. Words with another
        // default look at `has`, as \fs and the toggles do.
        int n;
    };
    using WordAction = void (*)(Parser&, Param);
    using WordTable = std::map<std::string_view, WordAction, std::less<>>;

    // The words that open a destination of their own; the rest of the destination's group follows it.
    static const std::map<std::string_view, Destination, std::less<>>& DestinationWords() {
        static const std::map<std::string_view, Destination, std::less<>> table = {
            {"fonttbl", Destination::FontTable},
            {"colortbl", Destination::ColourTable},
            {"stylesheet", Destination::Skip},
            {"info", Destination::Skip},
            {"pict", Destination::Skip},
            {"object", Destination::Skip},
            {"header", Destination::Skip},
            {"headerl", Destination::Skip},
            {"headerr", Destination::Skip},
            {"headerf", Destination::Skip},
            {"footer", Destination::Skip},
            {"footerl", Destination::Skip},
            {"footerr", Destination::Skip},
            {"footerf", Destination::Skip},
            {"footnote", Destination::Skip},
            {"fldinst", Destination::Skip},
            {"listtable", Destination::Skip},
            {"listoverridetable", Destination::Skip},
            {"revtbl", Destination::Skip},
            {"rsidtbl", Destination::Skip},
            {"filetbl", Destination::Skip},
            {"themedata", Destination::Skip},
            {"colorschememapping", Destination::Skip},
            {"datastore", Destination::Skip},
            {"latentstyles", Destination::Skip},
            {"nonshppict", Destination::Skip},
            {"xmlnstbl", Destination::Skip},
            {"generator", Destination::Skip},
            {"mmathPr", Destination::Skip},
            {"pgdsctbl", Destination::Skip},
            {"bkmkstart", Destination::Skip},
            {"bkmkend", Destination::Skip},
        };
        return table;
    }

    // The words that stand for one character of the text.
    static const std::map<std::string_view, char32_t, std::less<>>& CharacterWords() {
        // \line puts a line break into the running paragraph without ending it. \cell gives a tab
        // and \row ends the paragraph, so a table row reads as one tab-separated line.
        static const std::map<std::string_view, char32_t, std::less<>> table = {
            {"line", '\n'},     {"tab", '\t'},      {"cell", '\t'},     {"emdash", 0x2014},    {"endash", 0x2013},
            {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
            {"emspace", ' '},   {"enspace", ' '},   {"qmspace", ' '},
        };
        return table;
    }

    static const WordTable& FontTableWords() {
        static const WordTable table = {
            {"f", [](Parser& p, Param a) { p.fontNumber_ = a.n; }},
            {"fcharset",
             [](Parser& p, Param a) {
                 // Needs the entry's \f first; without a font number the charset is ignored. A
                 // later \cpg in the same entry overwrites the page set here.
                 if (p.fontNumber_ >= 0) p.fontCodePages_[p.fontNumber_] = CodePageOfCharset(a.n);
             }},
            {"cpg",
             [](Parser& p, Param a) {
                 if (p.fontNumber_ >= 0) p.fontCodePages_[p.fontNumber_] = a.n;
             }},
        };
        return table;
    }

    static const WordTable& ColourTableWords() {
        static const WordTable table = {
            {"red", [](Parser& p, Param a) { p.red_ = a.n; }},
            {"green", [](Parser& p, Param a) { p.green_ = a.n; }},
            {"blue", [](Parser& p, Param a) { p.blue_ = a.n; }},
        };
        return table;
    }

    static const WordTable& BodyWords() {
        static const WordAction endParagraph = [](Parser& p, Param) { p.EndParagraph(true); };
        static const WordAction underline = [](Parser& p, Param a) { p.G().underline = On(a); };
        static const WordTable table = {
            {"par", endParagraph},
            {"sect", endParagraph},
            {"page", endParagraph},
            {"row", endParagraph},
            {"b", [](Parser& p, Param a) { p.G().bold = On(a); }},
            {"i", [](Parser& p, Param a) { p.G().italic = On(a); }},
            {"ul", underline},
            {"uld", underline},
            {"uldb", underline},
            {"ulw", underline},
            {"uldash", underline},
            {"ulwave", underline},
            {"ulth", underline},
            {"ulnone", [](Parser& p, Param) { p.G().underline = false; }},
            {"fs", [](Parser& p, Param a) { p.G().halfPoints = a.has ? a.n : 24; }},
            {"cf", [](Parser& p, Param a) { p.G().colourIndex = a.n; }},
            {"f", [](Parser& p, Param a) { p.G().font = a.n; }},
            {"plain",
             [](Parser& p, Param) {
                 // Resets the character format only. unicodeSkip and destination are no part of it
                 // and must stay, or the group's fallback count and its target would change
                 // midway.
                 Group& g = p.G();
                 g.bold = g.italic = g.underline = false;
                 g.halfPoints = 0;
                 g.colourIndex = 0;
                 g.font = -1;
             }},
            {"pard",
             [](Parser& p, Param) {
                 p.alignment_ = RtfAlignment::Left;
                 p.indent_ = p.firstIndent_ = p.spaceBefore_ = p.spaceAfter_ = 0;
             }},
            {"ql", [](Parser& p, Param) { p.alignment_ = RtfAlignment::Left; }},
            {"qc", [](Parser& p, Param) { p.alignment_ = RtfAlignment::Centre; }},
            {"qr", [](Parser& p, Param) { p.alignment_ = RtfAlignment::Right; }},
            {"qj", [](Parser& p, Param) { p.alignment_ = RtfAlignment::Justified; }},
            {"li", [](Parser& p, Param a) { p.indent_ = a.n; }},
            {"fi", [](Parser& p, Param a) { p.firstIndent_ = a.n; }},
            {"sb", [](Parser& p, Param a) { p.spaceBefore_ = a.n; }},
            {"sa", [](Parser& p, Param a) { p.spaceAfter_ = a.n; }},
            {"ansicpg", [](Parser& p, Param a) { p.codePage_ = a.n; }},
            {"ansi", [](Parser& p, Param) { p.codePage_ = 1252; }},
            {"deff", [](Parser& p, Param a) { p.defaultFont_ = a.n; }},
            {"uc", [](Parser& p, Param a) { p.G().unicodeSkip = std::max(0, a.n); }},
            {"u",
             [](Parser& p, Param a) {
                 p.Character(static_cast<char32_t>(a.n < 0 ? a.n + 65536 : a.n), false);
                 p.pendingSkip_ = p.G().unicodeSkip;
             }},
        };
        return table;
    }

    // What each word does where it stands; a word in no table shows nothing.
    static const WordTable& Words(Destination d) {
        // An empty table: in a skipped group formatting words change nothing.
        static const WordTable none;
        switch (d) {
        case Destination::Body:
            return BodyWords();
        case Destination::FontTable:
            return FontTableWords();
        case Destination::ColourTable:
            return ColourTableWords();
        case Destination::Skip:
            break;
        }
        return none;
    }

    // A toggle such as \b is on without a parameter and with any but 0.
    static bool On(Param a) { return !a.has || a.n != 0; }

    void ControlWord(std::string_view w, Param param) {
        if (auto it = DestinationWords().find(w); it != DestinationWords().end()) {
            // Only body text can open a destination. One nested in a skipped group stays skipped,
            // so \fonttbl after \* adds no fonts.
            if (G().destination == Destination::Body) G().destination = it->second;
            return;
        }
        if (G().destination == Destination::Body) {
            if (auto it = CharacterWords().find(w); it != CharacterWords().end()) return Character(it->second, false);
        }
        const WordTable& words = Words(G().destination);
        if (auto it = words.find(w); it != words.end()) it->second(*this, param);
    }

    // The one way into the text. plainByte is true only for raw bytes from Run(); escapes and
    // control words were already counted by SwallowedByUnicode(), and counting them twice would
    // drop real text.
    void Character(char32_t c, bool plainByte) {
        if (plainByte && SwallowedByUnicode()) return;
        if (G().destination == Destination::ColourTable) {
            // Each ";" closes one colour entry. In "\colortbl;\red255\green0\blue0;" the first is
            // empty and becomes entry 0, marked as unset; the second becomes entry 1 with
            // 0xFF0000, which \cf1 selects.
            if (c == ';') {
                colours_.push_back(red_ >= 0 ? (static_cast<uint32_t>(red_) << 16) | (green_ << 8) | blue_ : 0);
                colourSet_.push_back(red_ >= 0);
                // Back to "no \red seen", so that the next entry does not inherit this one's
                // colour.
                red_ = -1;
                green_ = blue_ = 0;
            }
            return;
        }
        if (Skipping()) return;
        // UTF-16 surrogate pairs arrive as two \u words.
        if (c >= 0xD800 && c <= 0xDBFF) {
            highSurrogate_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            if (!highSurrogate_) return;
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = U+1F600. A low half with no high
            // one before it is dropped above.
            c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
        }
        // Any other character clears a high half still waiting, which then leaves no trace in the
        // text.
        highSurrogate_ = 0;
        if (c == 0) return;

        RtfRun format;
        const Group& g = G();
        format.bold = g.bold;
        format.italic = g.italic;
        format.underline = g.underline;
        format.halfPoints = g.halfPoints;
        // Index 0, an index past the table and an unset entry all leave the run without a colour.
        // The table has to come before the text that uses it, since the lookup happens here and
        // not at the end.
        if (g.colourIndex > 0 && g.colourIndex < static_cast<int>(colours_.size()) &&
            colourSet_[static_cast<std::size_t>(g.colourIndex)]) {
            format.hasColour = true;
            format.colour = colours_[static_cast<std::size_t>(g.colourIndex)];
        }
        auto& runs = current_.runs;
        // A new run starts only when the format differs from the last run's, so "\b\b0" with no
        // text between them splits nothing.
        if (runs.empty() || !SameFormat(runs.back(), format)) runs.push_back(format);
        AppendUtf8(runs.back().text, c);
        open_ = true;
    }

    // explicitEnd is true for \par and its like, which keep even an empty paragraph; the final
    // call from Run() adds one only when text is still open.
    void EndParagraph(bool explicitEnd) {
        // A backslash before a line break gets here from any destination, so the check must be
        // made here, not just in the word tables.
        if (Skipping() && explicitEnd) return;
        if (explicitEnd || open_) {
            // The paragraph takes the settings in force at its end: a \qc in the middle of it
            // centres all of it.
            current_.alignment = alignment_;
            current_.leftIndentTwips = indent_;
            current_.firstLineIndentTwips = firstIndent_;
            current_.spaceBeforeTwips = spaceBefore_;
            current_.spaceAfterTwips = spaceAfter_;
            doc_.paragraphs.push_back(std::move(current_));
        }
        // The moved-from paragraph has no defined contents, so a fresh one takes its place.
        current_ = RtfParagraph{};
        open_ = false;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<Group> groups_;
    int pendingSkip_ = 0;
    char32_t highSurrogate_ = 0;
    int codePage_ = 1252;
    int defaultFont_ = 0;
    int fontNumber_ = -1;
    std::map<int, int> fontCodePages_;
    std::vector<uint32_t> colours_;
    // Runs parallel to colours_, one flag per entry, and tells an unset entry from real black, as
    // both hold 0.
    std::vector<bool> colourSet_;
    int red_ = -1, green_ = 0, blue_ = 0;
    // Paragraph settings live outside Group, so they outlast a closing brace until \pard or
    // another word changes them.
    RtfAlignment alignment_ = RtfAlignment::Left;
    int indent_ = 0, firstIndent_ = 0, spaceBefore_ = 0, spaceAfter_ = 0;
    RtfParagraph current_;
    // Whether current_ has received text since the last paragraph end.
    bool open_ = false;
    RtfDocument doc_;
};

} // namespace

std::string RtfParagraph::text() const {
    std::string s;
    for (const RtfRun& r : runs) s += r.text;
    return s;
}

// Looks only at the start, after an optional UTF-8 byte order mark and white space. The index
// never passes the end, so substr() does not throw on short or empty input.
bool IsRtf(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i]))) ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

// Starts at the first "{" whatever stands before it and does not ask for \rtf; that test is
// IsRtf(). Without a brace the document is empty. The runs own their text, so `bytes` need only
// live through the call.
RtfDocument ParseRtf(std::string_view bytes) {
    std::size_t start = bytes.find('{');
    if (start == std::string_view::npos) return {};
    return Parser(bytes.substr(start)).Run();
}

std::string RtfToPlainText(std::string_view bytes) {
    const RtfDocument doc = ParseRtf(bytes);
    std::string out;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        // A break goes between paragraphs, not after the last: three paragraphs give two breaks,
        // and an empty document gives an empty string.
        if (i) out += '\n';
        out += doc.paragraphs[i].text();
    }
    return out;
}

} // namespace drovane
