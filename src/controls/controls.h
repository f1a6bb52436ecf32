// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// The window's controls as plain data: what the handlers read and write.
// No toolkit here; the Qt view shows this state and feeds events back in.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvoline {

// The nine pictures the window is drawn with.
enum class Asset : std::uint8_t {
    None,
    Background,
    Icon,
    Box,
    Zone,
    ScaleLevel,
    ScaleLeftDown,
    ScaleRightDown,
    FailureBubble,
    SuccessBubble,
};

// A loaded picture object. Two loads of the same asset give two objects with
// different handles; assigning a picture from one control to another shares
// the object (same handle). Handle 0 means no picture.
struct Picture {
    Asset asset = Asset::None;
    std::uint32_t handle = 0;

    friend bool operator==(const Picture&, const Picture&) = default;
};

// A fixed rectangle of the window, in twips from the client area's corner.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const
    {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct Image {
    int left = 0;
    float top = 0.0F; // twips, may be changed at run time (the pan tilt)
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
    bool border = false;
    Picture picture;
    // Where the image stands now (its top is a whole number of twips).
    Frame frame() const { return {left, static_cast<int>(std::lround(top)), width, height}; }

    bool contains(int x, int y) const
    {
        return x >= left && x < left + width && static_cast<float>(y) >= top &&
               static_cast<float>(y) < top + static_cast<float>(height);
    }
};

struct Label : Frame {
    bool visible = true;
    std::string caption; // readable and writable while hidden
};

struct Button : Frame {
    bool visible = true;
    bool enabled = true;
    std::string caption;
    std::function<void()> onClick;

    // A click by the player: only an enabled, shown button can be clicked.
    void click()
    {
        if (visible && enabled && onClick) {
            onClick();
        }
    }

    // Setting Value to true raises the click at once, nested in the caller,
    // also for a button that is never shown.
    void setValue(bool value)
    {
        if (value && onClick) {
            onClick();
        }
    }
};

struct Shape : Frame {
    bool visible = true;
};

// A periodic timer. Interval 0 means stopped; any other value (re)starts it,
// the first tick one interval after the set. Whoever drives the ticks (the
// view's clock, or a test) listens through onIntervalChanged.
class Timer {
  public:
    int interval() const { return interval_; }
    void setInterval(int milliseconds)
    {
        interval_ = milliseconds;
        if (onIntervalChanged) {
            onIntervalChanged(milliseconds);
        }
    }
    bool running() const { return interval_ > 0; }

    std::function<void(int)> onIntervalChanged;

  private:
    int interval_ = 0;
};

} // namespace tarvoline
