// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The scale display: which picture it holds, and the tilt of the pans.
#include "ui/form.h"

namespace tarvoline {

void Form1::setScalePicture(int k)
{
    Image1.picture = Image2.at(static_cast<std::size_t>(k)).picture;
}

ScalePicture Form1::currentScalePicture() const
{
    // By identity of the picture object, not by what it shows.
    const std::uint32_t shown = Image1.picture.handle;
    if (shown == Image2[0].picture.handle) {
        return ScalePicture::Level;
    }
    if (shown == Image2[1].picture.handle) {
        return ScalePicture::LeftDown;
    }
    if (shown == Image2[2].picture.handle) {
        return ScalePicture::RightDown;
    }
    return ScalePicture::None;
}

void Form1::tiltPans()
{
    int rightShift = 0;
    int leftShift = 0;
    const ScalePicture shown = currentScalePicture();
    if (shown == ScalePicture::RightDown) {
        rightShift = kTiltTwips;
        leftShift = -kTiltTwips;
    } else if (shown == ScalePicture::LeftDown) {
        rightShift = -kTiltTwips;
        leftShift = kTiltTwips;
    }
    // Always from the rest positions, so tilting twice changes nothing.
    for (std::size_t i = kRightPanFirst; i <= kRightPanLast; ++i) {
        Image3[i].top = static_cast<float>(static_cast<std::int16_t>(restTop[i] + rightShift));
    }
    for (std::size_t i = kLeftPanFirst; i <= kLeftPanLast; ++i) {
        Image3[i].top = static_cast<float>(static_cast<std::int16_t>(restTop[i] + leftShift));
    }
}

} // namespace tarvoline
