// Writes engine/CodePage932Table.h, the code page 932 table the engine
// carries, from the C library's iconv "CP932":
//
//   ordavia-cp932-table FILE          writes the table to FILE
//   ordavia-cp932-table --check FILE  fails when FILE differs from the table
//
// The engine's codec reads a text a character at a time: a byte below 0x80 is
// ASCII, any other byte is a character of its own or the lead of a pair, and
// a byte that starts nothing is replaced and stepped over alone. Every one of
// those assumptions is checked here against iconv itself, so a C library that
// converts otherwise stops the generator instead of giving a table that would
// read or write other bytes than iconv does.

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t NoCharacter = 0xFFFF;
constexpr char32_t LastScalar = 0x10FFFF;

[[noreturn]] void Fail(const std::string& why)
{
    std::cerr << "ordavia-cp932-table: " << why << "\n";
    std::exit(1);
}

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The one character of `utf8`; nothing when it holds none or more than one.
std::optional<char32_t> OnlyCharacter(std::string_view utf8)
{
    if (utf8.empty() || utf8.size() > 4)
        return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    static constexpr unsigned char LeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = byte(0) & LeadMask[utf8.size() - 1];
    for (std::size_t i = 1; i < utf8.size(); ++i)
        c = c << 6 | (byte(i) & 0x3F);
    // Only the well-formed form of a character gives its own bytes back.
    if (c > LastScalar || Utf8(c) != utf8)
        return std::nullopt;
    return c;
}

// What one call of iconv makes of a whole input.
struct Outcome {
    int error = 0;            // 0, EILSEQ or EINVAL
    std::size_t consumed = 0; // bytes of the input taken
    std::string output;
};

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            Fail(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    Outcome Run(std::string_view input)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[64];
        char* in = const_cast<char*>(input.data()); // iconv never writes through it
        std::size_t inLeft = input.size();
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
        Outcome outcome;
        outcome.error = result == static_cast<std::size_t>(-1) ? errno : 0;
        outcome.consumed = input.size() - inLeft;
        outcome.output.assign(buffer, static_cast<std::size_t>(out - buffer));
        if (outcome.error != 0 && outcome.error != EILSEQ && outcome.error != EINVAL)
            Fail("iconv failed: " + std::to_string(outcome.error));
        return outcome;
    }

private:
    iconv_t cd_;
};

std::string Bytes(std::initializer_list<unsigned> bytes)
{
    std::string s;
    for (unsigned b : bytes)
        s += static_cast<char>(b);
    return s;
}

struct Table {
    std::uint16_t highBytes[128]; // 0x80..0xFF alone
    // [lead - 0x80][trail]
    std::uint16_t pairs[128][256];
    std::vector<std::pair<std::uint16_t, std::uint16_t>> encodings; // character above U+007F, code
    std::vector<char32_t> vanishing;                                // characters iconv turns into no bytes at all
};

std::uint16_t AsTableCharacter(char32_t c, const std::string& where)
{
    if (c > 0xFFFF || c == NoCharacter || (c >= 0xD800 && c < 0xE000))
        Fail(where + " decodes to " + Hex(c, 4) + ", which the table cannot hold");
    return static_cast<std::uint16_t>(c);
}

Table Read()
{
    Converter decoder("UTF-8", "CP932");
    Converter encoder("CP932", "UTF-8");
    Table table{};

    for (unsigned b = 0; b < 0x100; ++b) {
        const std::string where = "byte " + Hex(b, 2);
        const Outcome alone = decoder.Run(Bytes({b}));
        if (b < 0x80) {
            if (alone.error != 0 || alone.output != Bytes({b}))
                Fail(where + " is not ASCII");
            continue;
        }
        std::uint16_t& single = table.highBytes[b - 0x80];
        single = NoCharacter;
        if (alone.error == 0) {
            const auto c = OnlyCharacter(alone.output);
            if (!c)
                Fail(where + " decodes to no single character");
            single = AsTableCharacter(*c, where);
        }
        for (unsigned t = 0; t < 0x100; ++t) {
            const std::string pairWhere = "bytes " + Hex(b, 2) + " " + Hex(t, 2);
            const Outcome pair = decoder.Run(Bytes({b, t}));
            std::uint16_t& entry = table.pairs[b - 0x80][t];
            entry = NoCharacter;
            if (single != NoCharacter) {
                // A character of its own never takes the next byte with it.
                if (pair.consumed == 0 || pair.output.rfind(alone.output, 0) != 0)
                    Fail(pairWhere + " read the first byte as a lead byte");
                continue;
            }
            if (pair.error == 0 && pair.consumed == 2) {
                const auto c = OnlyCharacter(pair.output);
                if (!c)
                    Fail(pairWhere + " decode to no single character");
                entry = AsTableCharacter(*c, pairWhere);
            } else if (pair.error != EILSEQ || pair.consumed != 0) {
                Fail(pairWhere + " are neither a character nor refused at their first byte");
            }
        }
    }

    for (char32_t c = 0; c <= LastScalar; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const std::string where = "character " + Hex(c, 4);
        const std::string utf8 = Utf8(c);
        const Outcome encoded = encoder.Run(utf8);
        if (c < 0x80) {
            if (encoded.error != 0 || encoded.output != utf8)
                Fail(where + " does not encode as ASCII");
            continue;
        }
        if (encoded.error == EILSEQ && encoded.consumed == 0)
            continue;
        if (encoded.error != 0 || encoded.consumed != utf8.size())
            Fail(where + " is neither encoded nor refused");
        const std::string& code = encoded.output;
        if (code.empty()) {
            // A character that leaves nothing behind has no code: the text
            // written would silently lose it.
            table.vanishing.push_back(c);
            continue;
        }
        if (c > 0xFFFF)
            Fail(where + " has a code, which the table cannot hold");
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(code[i]); };
        if (code.size() == 1) {
            table.encodings.emplace_back(c, byte(0));
        } else if (code.size() == 2 && byte(0) >= 0x80) {
            table.encodings.emplace_back(c, static_cast<std::uint16_t>(byte(0) << 8 | byte(1)));
        } else {
            Fail(where + " encodes to neither one byte nor a lead and a trail byte");
        }
    }
    return table;
}

struct Layout {
    unsigned firstTrail = 0xFF;
    unsigned lastTrail = 0;
    std::vector<unsigned> leads; // lead bytes with at least one character, in order
};

Layout LayOut(const Table& table)
{
    Layout layout;
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        bool any = false;
        for (unsigned t = 0; t < 0x100; ++t) {
            if (table.pairs[lead - 0x80][t] == NoCharacter)
                continue;
            any = true;
            layout.firstTrail = std::min(layout.firstTrail, t);
            layout.lastTrail = std::max(layout.lastTrail, t);
        }
        if (any)
            layout.leads.push_back(lead);
    }
    if (layout.leads.empty() || layout.leads.size() >= 0xFF)
        Fail("the code page has no usable double-byte characters");
    return layout;
}

void List(std::ostream& out, const std::vector<std::string>& items, std::size_t perLine)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        out << (i % perLine == 0 ? "    " : " ") << items[i] << ",";
        if (i % perLine == perLine - 1 || i + 1 == items.size())
            out << "\n";
    }
}

std::string Write(const Table& table)
{
    const Layout layout = LayOut(table);
    std::ostringstream out;
    out << "// Code page 932 as the C library's iconv \"CP932\" converts it, written by\n"
           "// tools/codegen/MakeCodePage932Table.cpp: do not edit. To write it anew:\n"
           "//   cmake --build build --target codepage932-table\n"
           "// A character that iconv turns into no bytes at all (";
    if (table.vanishing.empty()) {
        out << "none";
    } else {
        const auto& all = table.vanishing;
        const bool oneRun = all.back() - all.front() + 1 == all.size();
        if (!oneRun)
            out << all.size() << " characters, ";
        out << "U+" << Hex(all.front(), 4).substr(2);
        if (all.size() > 1)
            out << (oneRun ? " to U+" : " ... U+") << Hex(all.back(), 4).substr(2);
    }
    out << ")\n"
           "// has no code here. Only engine/CodePage932.cpp includes it.\n"
           "// clang-format off\n"
           "#pragma once\n\n"
           "#include <array>\n"
           "#include <cstdint>\n\n"
           "namespace ordavia::cp932::table {\n\n"
           "// A byte, or a pair of bytes, without a character.\n"
           "inline constexpr std::uint16_t NoCharacter = "
        << Hex(NoCharacter, 4)
        << ";\n\n"
           "// The characters of the bytes 0x80 to 0xFF standing alone; 0x00 to 0x7F are\n"
           "// ASCII.\n"
           "inline constexpr std::array<std::uint16_t, 128> HighBytes = {\n";
    std::vector<std::string> items;
    for (std::uint16_t c : table.highBytes)
        items.push_back(Hex(c, 4));
    List(out, items, 8);
    out << "};\n\n"
           "// Every trail byte of a character lies between these.\n"
           "inline constexpr unsigned FirstTrail = "
        << Hex(layout.firstTrail, 2)
        << ";\n"
           "inline constexpr unsigned LastTrail = "
        << Hex(layout.lastTrail, 2)
        << ";\n"
           "inline constexpr unsigned TrailCount = LastTrail - FirstTrail + 1;\n\n"
           "// The row of DoubleBytes for each byte 0x80 to 0xFF as a lead byte, or NoRow.\n"
           "inline constexpr std::uint8_t NoRow = 0xFF;\n"
           "inline constexpr std::array<std::uint8_t, 128> LeadRows = {\n";
    items.clear();
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const auto row = std::find(layout.leads.begin(), layout.leads.end(), b);
        items.push_back(row == layout.leads.end() ? std::string("NoRow") : std::to_string(row - layout.leads.begin()));
    }
    List(out, items, 16);
    out << "};\n\n"
           "// Row by row, the characters of a lead byte followed by each trail byte\n"
           "// from FirstTrail to LastTrail.\n"
           "inline constexpr std::array<std::uint16_t, "
        << layout.leads.size() << " * TrailCount> DoubleBytes = {\n";
    for (unsigned lead : layout.leads) {
        out << "    // " << Hex(lead, 2) << "\n";
        items.clear();
        for (unsigned t = layout.firstTrail; t <= layout.lastTrail; ++t)
            items.push_back(Hex(table.pairs[lead - 0x80][t], 4));
        List(out, items, 12);
    }
    out << "};\n\n"
           "// A character above U+007F and its code: one byte (0x00XX), or a lead byte\n"
           "// and a trail byte (0xLLTT).\n"
           "struct Encoding {\n"
           "    std::uint16_t character;\n"
           "    std::uint16_t code;\n"
           "};\n\n"
           "// Every character above U+007F that has a code, in the order of the\n"
           "// characters.\n"
           "inline constexpr std::array<Encoding, "
        << table.encodings.size() << "> Encodings = {{\n";
    items.clear();
    for (const auto& [c, code] : table.encodings)
        items.push_back("{" + Hex(c, 4) + ", " + Hex(code, code > 0xFF ? 4 : 2) + "}");
    List(out, items, 6);
    out << "}};\n\n"
           "} // namespace ordavia::cp932::table\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool check = args.size() == 2 && args[0] == "--check";
    if (!(args.size() == 1 && !args[0].starts_with("-")) && !check) {
        std::cerr << "usage: ordavia-cp932-table [--check] FILE\n";
        return 2;
    }
    const std::string path(args.back());
    const std::string text = Write(Read());

    if (check) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "ordavia-cp932-table: cannot read " << path << "\n";
            return 1;
        }
        const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (committed != text) {
            std::cerr << "ordavia-cp932-table: " << path
                      << " is not the table iconv gives; write it anew with\n"
                         "  cmake --build build --target codepage932-table\n";
            return 1;
        }
        return 0;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::cerr << "ordavia-cp932-table: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
