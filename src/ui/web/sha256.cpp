// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
#include "ui/web/sha256.h"

#include <algorithm>
#include <bit>

namespace tarvoline::web {
namespace {

// Hashes a byte string with SHA-256 and turns bytes into base64 text; the two public functions
// share no state, and a caller joins them by passing the digest to the encoder. The hash runs
// compress over the whole 64-byte blocks in place, then over a padded copy of the leftover bytes.
// Each call updates the same eight-word state, so the blocks must go in message order. The table
// below supplies one constant to each of the 64 rounds.
constexpr std::array<std::uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

using State = std::array<std::uint32_t, 8>;

// One 64-byte block into the state.
void compress(State& h, const std::uint8_t* block)
{
    std::array<std::uint32_t, 64> w{};
    // Shifts read the words big-endian whatever the machine's byte order: the bytes 61 62 63 80
    // become 0x61626380.
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // The sums must wrap modulo 2^32, which unsigned 32-bit arithmetic does.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The rounds work on a copy because the state from before the block is added back at the end.
    State v = h;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t e = v[4];
        const std::uint32_t a = v[0];
        const std::uint32_t t1 = v[7] + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                 ((e & v[5]) ^ (~e & v[6])) + kRounds[i] + w[i];
        const std::uint32_t t2 = (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) +
                                 ((a & v[1]) ^ (a & v[2]) ^ (v[1] & v[2]));
        // The right side is built completely from the old values before it is assigned, so no word
        // is overwritten too early.
        v = {t1 + t2, a, v[1], v[2], v[3] + t1, e, v[5], v[6]};
    }
    for (std::size_t i = 0; i < h.size(); ++i) {
        h[i] += v[i];
    }
}

} // namespace

Sha256Digest sha256(std::string_view bytes)
{
    State h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Rounds down to full blocks: 150 bytes give 128 here and a rest of 22.
    const std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64) {
        compress(h, data + at);
    }
    // The rest, a 1 bit, zeros, and the length in bits at the end of the
    // last block: one block, or two when the rest leaves no room for the
    // length.
    std::array<std::uint8_t, 128> tail{};
    const std::size_t rest = bytes.size() - whole;
    std::copy(data + whole, data + bytes.size(), tail.begin());
    tail[rest] = 0x80;
    // A rest of 55 still fits one block (55 + 1 + 8 = 64); 56 needs the second.
    const std::size_t blocks = rest < 56 ? 1 : 2;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        // Fills backwards from the last byte, lowest byte first: 3 input bytes are 24 bits, so the
        // block ends in 0x18 after seven zeros.
        tail[blocks * 64 - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        compress(h, tail.data() + 64 * b);
    }
    Sha256Digest digest{};
    for (std::size_t i = 0; i < h.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            digest[4 * i + k] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * k));
        }
    }
    return digest;
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The exact final length, padding included: 4 bytes give 6 / 3 * 4 = 8. Empty input gives an
    // empty string.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = std::uint32_t{bytes[at]} << 16;
        if (n > 1) {
            group |= std::uint32_t{bytes[at + 1]} << 8;
        }
        if (n > 2) {
            group |= bytes[at + 2];
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // n bytes fill n + 1 characters and the rest is padding: the single byte 0x4d splits
            // into 19 and 16, giving "TQ==".
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return out;
}

} // namespace tarvoline::web
