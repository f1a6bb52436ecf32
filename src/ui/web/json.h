// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The web code's one JSON writer: objects, arrays, strings, numbers and
// booleans written as they go, for the binding's answers to the page and the
// build's tables in the page. Every string is escaped as JSON needs (the
// quote, the backslash, every control character); a number that is not
// finite is written null, never nan or inf, which JSON.parse would refuse.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace tarvoline::web {

class Json {
  public:
    Json& open(char bracket)
    {
        separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    Json& close(char bracket)
    {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    Json& key(std::string_view name)
    {
        separate();
        quote(name);
        text_ += ':';
        first_ = true;
        return *this;
    }
    Json& value(std::string_view s)
    {
        separate();
        quote(s);
        return *this;
    }
    Json& value(const char* s) { return value(std::string_view(s)); }
    Json& value(const std::string& s) { return value(std::string_view(s)); }
    Json& value(int n)
    {
        separate();
        text_ += std::to_string(n);
        return *this;
    }
    Json& value(long long n)
    {
        separate();
        text_ += std::to_string(n);
        return *this;
    }
    Json& value(double d)
    {
        separate();
        if (!std::isfinite(d)) {
            text_ += "null";
            return *this;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", d);
        text_ += number;
        return *this;
    }
    Json& value(bool b)
    {
        separate();
        text_ += b ? "true" : "false";
        return *this;
    }
    template <typename T> Json& field(std::string_view name, const T& v)
    {
        return key(name).value(v);
    }

    // The text written so far, and a fresh start.
    std::string take()
    {
        std::string out = std::move(text_);
        text_.clear();
        first_ = true;
        return out;
    }

  private:
    void separate()
    {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void quote(std::string_view s)
    {
        text_ += '"';
        for (const char c : s) {
            if (c == '"' || c == '\\') {
                text_ += '\\';
                text_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                text_ += escape;
            } else {
                text_ += c;
            }
        }
        text_ += '"';
    }

    std::string text_;
    bool first_ = true;
};

} // namespace tarvoline::web
