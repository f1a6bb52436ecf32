// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/page_policy.h"

#include "ui/web/sha256.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

namespace tarvoline::web {
namespace {

constexpr std::string_view kSpace = " \t\n\f\r";
constexpr std::string_view kSpaceOrSlash = " \t\n\f\r/";
constexpr std::string_view kNameEnd = " \t\n\f\r/>";
constexpr std::string_view kAttributeNameEnd = " \t\n\f\r=/>";
constexpr std::string_view kValueEnd = " \t\n\f\r>";

// The types a browser runs as a classic script: only these exact words
// (any case, spaces round them aside), no parameters.
constexpr std::string_view kJavaScriptTypes[] = {"application/ecmascript",
                                                 "application/javascript",
                                                 "application/x-ecmascript",
                                                 "application/x-javascript",
                                                 "text/ecmascript",
                                                 "text/javascript",
                                                 "text/javascript1.0",
                                                 "text/javascript1.1",
                                                 "text/javascript1.2",
                                                 "text/javascript1.3",
                                                 "text/javascript1.4",
                                                 "text/javascript1.5",
                                                 "text/jscript",
                                                 "text/livescript",
                                                 "text/x-ecmascript",
                                                 "text/x-javascript"};

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The first position at or after `at` of a character in `set`, or the end.
std::size_t upTo(std::string_view page, std::size_t at, std::string_view set)
{
    return std::min(page.find_first_of(set, at), page.size());
}

std::size_t past(std::string_view page, std::size_t at, std::string_view set)
{
    return std::min(page.find_first_not_of(set, at), page.size());
}

// A start tag read from just after its "<": its name (lower case), the
// first src and type attributes (one with no value is empty), and where the
// tag ends.
struct Tag {
    std::string name;
    std::optional<std::string> src;
    std::optional<std::string> type;
    std::size_t end = 0;
};

Tag readTag(std::string_view page, std::size_t at)
{
    Tag tag;
    std::size_t i = upTo(page, at, kNameEnd);
    tag.name = lowered(page.substr(at, i - at));
    while ((i = past(page, i, kSpaceOrSlash)) < page.size() && page[i] != '>') {
        const std::size_t nameEnd = upTo(page, i + 1, kAttributeNameEnd);
        const std::string name = lowered(page.substr(i, nameEnd - i));
        i = past(page, nameEnd, kSpace);
        std::string value;
        if (i < page.size() && page[i] == '=') {
            i = past(page, i + 1, kSpace);
            if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
                const std::size_t close = std::min(page.find(page[i], i + 1), page.size());
                value = page.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const std::size_t close = upTo(page, i, kValueEnd);
                value = page.substr(i, close - i);
                i = close;
            }
        }
        if (name == "src" && !tag.src) {
            tag.src = value;
        } else if (name == "type" && !tag.type) {
            tag.type = value;
        }
    }
    tag.end = std::min(i + 1, page.size());
    return tag;
}

// Where an element's text ends: at the first end tag of its name.
std::size_t endTag(std::string_view page, std::size_t at, std::string_view name)
{
    for (std::size_t close = page.find("</", at); close != std::string_view::npos;
         close = page.find("</", close + 2)) {
        const std::size_t after = close + 2 + name.size();
        if (lowered(page.substr(close + 2, name.size())) == name &&
            (after == page.size() || kNameEnd.find(page[after]) != std::string_view::npos)) {
            return close;
        }
    }
    return page.size();
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

// No type, or an empty one, is a classic script; a type of spaces alone is
// none of the types that run.
bool runs(const std::optional<std::string>& type)
{
    if (!type || type->empty()) {
        return true;
    }
    const std::string word = lowered(trimmed(*type));
    return word == "module" || word == "importmap" ||
           std::find(std::begin(kJavaScriptTypes), std::end(kJavaScriptTypes), word) !=
               std::end(kJavaScriptTypes);
}

// The text as a browser reads it: every CR LF and lone CR as LF.
std::string withNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::vector<std::string> inlineScripts(std::string_view page)
{
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while ((at = page.find('<', at)) != std::string_view::npos) {
        if (page.substr(at, 4) == "<!--") {
            const std::size_t close = page.find("-->", at + 4);
            at = close == std::string_view::npos ? page.size() : close + 3;
            continue;
        }
        // Only a letter after "<" starts a tag: anything else is text, or
        // an end tag, a doctype, that holds no script.
        if (at + 1 == page.size() || !std::isalpha(static_cast<unsigned char>(page[at + 1]))) {
            ++at;
            continue;
        }
        const Tag tag = readTag(page, at + 1);
        at = tag.end;
        if (tag.name == "script" || tag.name == "style") {
            const std::size_t end = endTag(page, at, tag.name);
            if (tag.name == "script" && !tag.src && runs(tag.type)) {
                scripts.push_back(withNewlines(page.substr(at, end - at)));
            }
            at = end;
        }
    }
    return scripts;
}

std::string contentSecurityPolicy(std::string_view page)
{
    std::vector<std::string> hashes;
    for (const std::string& script : inlineScripts(page)) {
        const std::string hash = "'sha256-" + base64(sha256(script)) + "'";
        if (std::find(hashes.begin(), hashes.end(), hash) == hashes.end()) {
            hashes.push_back(hash);
        }
    }
    std::string scripts = "'self' 'wasm-unsafe-eval'";
    for (const std::string& hash : hashes) {
        scripts += " " + hash;
    }
    // The pictures, faces, icons, the manifest, the core's .wasm and the
    // service worker all come from the page's own folder; the build writes
    // style attributes, so style may stand inline.
    return "default-src 'none'; script-src " + scripts +
           "; style-src 'self' 'unsafe-inline'; img-src 'self'; font-src 'self'; "
           "connect-src 'self'; manifest-src 'self'; worker-src 'self'; base-uri 'none'; "
           "form-action 'none'; object-src 'none'";
}

} // namespace tarvoline::web
