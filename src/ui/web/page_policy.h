// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The policy the page is served with (Content-Security-Policy, in a <meta> of
// its head): scripts run only from the page's own files and its own inline
// scripts, named by their SHA-256; the core compiles its WebAssembly; every
// other kind of request goes to the page's own folder or nowhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvoline::web {

// The text of each inline script of the page that a browser runs, in the
// page's order, as the browser reads it (a CR LF or a lone CR read as LF): a
// <script> with no src whose type is none, a JavaScript type, "module" or
// "importmap". A script of data (type="application/json") runs nothing and
// is left out; so is anything in a comment or a <style>.
std::vector<std::string> inlineScripts(std::string_view page);

// The policy for the page as it stands, each of its inline scripts by its
// hash ('sha256-' and the digest in base64), once.
std::string contentSecurityPolicy(std::string_view page);

} // namespace tarvoline::web
