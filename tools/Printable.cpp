/*
 * Puts texts and paths between 「 and 」 for messages, each passed through its own printable form
 * before the brackets are added.
 */
#include "Printable.h"

#include "Filled.h"
#include "ShownPath.h"
#include "Utf8.h"

namespace ordavia::dat {

namespace {

// %1 the text.
constexpr std::string_view QuotedText = "「%1」";

} // namespace

std::string Quoted(std::string_view text)
{
    return Filled(QuotedText, {utf8::Printable(text)});
}

std::string QuotedPath(std::string_view path)
{
    return Filled(QuotedText, {ShownPath(path)});
}

} // namespace ordavia::dat
