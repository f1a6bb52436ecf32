// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The page's policy as the build writes it: SHA-256 and base64 against their
// published vectors, the inline scripts a browser runs found in a page as a
// browser reads it, and each named once in script-src by its hash.
#include "ui/web/page_policy.h"
#include "ui/web/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace tarvoline::web;

namespace {

std::string hex(const Sha256Digest& digest)
{
    std::string out;
    for (const std::uint8_t b : digest) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

std::string directive(const std::string& policy, const std::string& name)
{
    const std::size_t at = policy.find(name + " ");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + name.size() + 1;
    return policy.substr(from, policy.find(';', from) - from);
}

} // namespace

TEST(PagePolicy, Sha256MatchesThePublishedVectors)
{
    // FIPS 180-4's examples (one block, two blocks after padding, two
    // blocks of data) and a million "a", a whole number of blocks.
    const struct {
        std::string message;
        const char* digest;
    } vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopq"
         "rlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(hex(sha256(v.message)), v.digest) << v.message.size() << " bytes";
    }
}

TEST(PagePolicy, Base64MatchesThePublishedVectors)
{
    // RFC 4648's, and every value of a byte's top and bottom six bits.
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } vectors[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{'f', 'o', 'o', 'b'}, "Zm9vYg=="},
        {{'f', 'o', 'o', 'b', 'a'}, "Zm9vYmE="},
        {{'f', 'o', 'o', 'b', 'a', 'r'}, "Zm9vYmFy"},
        {{0xfb, 0xff, 0xbf, 0x00}, "+/+/AA=="},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(base64(v.bytes), v.text);
    }
}

TEST(PagePolicy, FindsTheInlineScriptsABrowserRuns)
{
    const struct {
        const char* page;
        std::vector<std::string> scripts;
    } cases[] = {
        // A file's script and a script of data run nothing inline.
        {"<head><script>a()</script><script src=\"x.js\" defer></script>"
         "<script type=\"application/json\" id=j>{\"a\":1}</script><script type=module>b()</script>"
         "<script type=\"\">c()</script></head>",
         {"a()", "b()", "c()"}},
        // Any case; a type with spaces round it; text that looks like markup.
        {"<SCRIPT Type=' Text/JavaScript '>if (a < b) f(\"</p>\", '<script>')</SCRIPT >",
         {"if (a < b) f(\"</p>\", '<script>')"}},
        // Types that run nothing: another type, a type with parameters,
        // spaces alone.
        {"<script type=text/plain>x</script><script type=\"text/javascript; charset=utf-8\">y"
         "</script><script type=\" \">z</script>",
         {}},
        // A comment, a style and an attribute's value hold no script.
        {"<!-- <script>x()</script> --><style>/* <script>y()</script> */</style>"
         "<img sizes=\"(max-width: 1px) and (min-height: 2px) 3px, a>b\" alt='<script>'>"
         "<p>1 < 2</p><script>d()</script>",
         {"d()"}},
        // Read as a browser reads it: CR LF and CR as LF.
        {"<script>\r\ne()\r\rf()\n</script>", {"\ne()\n\nf()\n"}},
        {"<script></script>", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inlineScripts(c.page), c.scripts) << c.page;
    }
}

TEST(PagePolicy, NamesEachInlineScriptOnceByItsHash)
{
    const std::string policy =
        contentSecurityPolicy("<script>abc</script><script src=a.js></script><script>abc</script>"
                              "<script type=application/json>{}</script><script>\r\n</script>");
    // sha256("abc") and sha256("\n"), in base64.
    EXPECT_EQ(directive(policy, "script-src"),
              "'self' 'wasm-unsafe-eval' 'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=' "
              "'sha256-AbpHGcgLb+kRsJGnwFEktk7uzpZOCcBY74+YBdrKVGs='");
    EXPECT_EQ(directive(policy, "default-src"), "'none'");
}
