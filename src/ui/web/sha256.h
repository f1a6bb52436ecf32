// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// SHA-256 and base64, for the build's tools: the page names its own inline
// scripts by their hashes in the policy it is served with (page_policy.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvoline::web {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest of the bytes (FIPS 180-4).
Sha256Digest sha256(std::string_view bytes);

// The bytes in base64 with its padding (RFC 4648, the standard alphabet).
std::string base64(std::span<const std::uint8_t> bytes);

} // namespace tarvoline::web
