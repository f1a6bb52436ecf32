// SPDX-FileCopyrightText: 2026 The Tarvoline developers
// SPDX-License-Identifier: MIT
// Random play: a long, seeded stream of the events the window can deliver
// (drags from a press anywhere to a release anywhere, taps that lift a box
// and put it down, keys on the board,
// timer ticks while a timer runs, clicks on the enabled buttons, the board
// losing the focus), with the board checked after
// every single event. Part of the stream is a player who plays sensibly and
// adapts to what the scale shows, so that full games are won as well as lost.
//
// A failure prints the seed and the last events. To replay one seed alone:
//   TARVOLINE_SEED=<seed> random_play_tests
// and TARVOLINE_EVENTS=<n> changes the number of events per seed.

#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace tarvoline;
using layout::ControlKind;
using layout::ControlRef;
using layout::ImageName;

namespace {

// Events per seed: the first seed gets the long run, the others a shorter one.
constexpr std::uint64_t kLongRun = 1'000'000;
// Both run lengths lie above the 100'000 events from which the test also demands wins after each
// scale picture, so the default runs include that check.
constexpr std::uint64_t kShortRun = 250'000;

// The order matters: the test gives the long run to the first seed. Keep the values distinct,
// because each one becomes part of a test name and GoogleTest rejects duplicates.
constexpr std::array<std::uint64_t, 4> kDefaultSeeds{20250611, 1, 0xC0FFEE, 987654321};

// Reads an unsigned number from the environment. An unset, empty or partly numeric variable gives
// nullopt, so the caller falls back to its default and the run does not stop.
std::optional<std::uint64_t> fromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the number system: 0xC0FFEE reads as 12648430, and 010 as
    // octal 8.
    const unsigned long long value = std::strtoull(text, &end, 0);
    // strtoull stops at the first character it cannot use. Anything left over rejects the whole
    // text, so "12x" does not count as 12.
    if (*end != '\0') {
        return std::nullopt;
    }
    return value;
}

// ---- Geometry ----------------------------------------------------------------

struct Rect {
    int left, top, width, height;
    bool contains(int x, int y) const
    {
        // The right and bottom edges are outside: with left 100 and width 50, x = 149 is inside
        // and x = 150 is not. pointIn draws from the same range.
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

Rect rectOf(const Image& img)
{
    // The image keeps its top as a float; the cast drops any fraction so that hit points stay
    // whole numbers.
    return {img.left, static_cast<int>(img.top), img.width, img.height};
}

// The four drop zones, in the order Image4, Image5, Image8, Image9.
const std::array<ControlRef, 4> kDropZones{
    layout::image(ImageName::Image4), layout::image(ImageName::Image5),
    layout::image(ImageName::Image8), layout::image(ImageName::Image9)};

// Turns a control reference into the name used in the failure report. The reference's name number
// indexes the tables, so their order must follow the enumerators; at() throws if a number has no
// entry.
std::string describe(const std::optional<ControlRef>& ref)
{
    if (!ref) {
        return "nothing";
    }
    static constexpr std::array<const char*, 5> buttons{"Command1", "Command2", "Command3",
                                                        "Command4", "Command5"};
    static constexpr std::array<const char*, 6> labels{"Label1", "Label2", "Label3",
                                                       "Label4", "Label5", "Label6"};
    static constexpr std::array<const char*, 9> images{
        "Image1", "Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image8", "Image9"};
    std::string name;
    bool array = false;
    switch (ref->kind) {
    case ControlKind::Button: name = buttons.at(ref->name); break;
    case ControlKind::Label:
        name = labels.at(ref->name);
        // These are zero-based positions, so 0 and 5 mean Label1 and Label6. Members of control
        // arrays get their index added, as in "Label1(2)"; the images work the same way, as in
        // "Image3(12)".
        array = ref->name == 0 || ref->name == 5;
        break;
    case ControlKind::Image:
        name = images.at(ref->name);
        array = ref->name == 1 || ref->name == 2 || ref->name == 6;
        break;
    case ControlKind::Shape: name = "Shape1"; break;
    }
    if (array) {
        name += "(" + std::to_string(ref->index) + ")";
    }
    return name;
}

// ---- What must hold after every event ----------------------------------------

int shownIn(const Form1& f, int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; ++i) {
        n += f.Image3[static_cast<std::size_t>(i)].visible ? 1 : 0;
    }
    return n;
}

// Accepts a plain decimal number without a sign or leading zero: "0" and "17" pass, while "", "05"
// and "-1" do not.
bool isTallyText(const std::string& s)
{
    // The size test lets a lone "0" through while still refusing a zero in front of other digits.
    if (s.empty() || (s.size() > 1 && s[0] == '0')) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Appends text and numbers to a fault description. The board is checked a
// million times, so nothing is built unless something is wrong.
class Fault {
  public:
    // The comma fold calls put for each part from left to right, so the text comes out in argument
    // order.
    template <typename... Parts> void add(const Parts&... parts) { (put(parts), ...); }
    std::string text() const { return text_; }

  private:
    std::string text_;
    void put(const char* s) { text_ += s; }
    void put(const std::string& s) { text_ += s; }
    void put(int n) { text_ += std::to_string(n); }
    // Slot numbers are passed both as int and as std::size_t. Without this overload a std::size_t
    // would convert equally well to int or float, and the call would be ambiguous.
    void put(std::size_t n) { text_ += std::to_string(n); }
    void put(float v) { text_ += std::to_string(v); }
};

// The shift of one pan from its rest positions: 0, +150 or -150 for every
// slot of the pan alike; nullopt when the pan is not shifted as one.
std::optional<int> panShift(const Form1& f, int first, int last, Fault& fault)
{
    // Stays empty until the first slot has been read; each later slot must then match that value.
    std::optional<int> shift;
    for (int i = first; i <= last; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const float top = f.Image3[s].top;
        const int rest = layout::kSlots[s].top;
        const int d = static_cast<int>(top) - rest;
        // The shift is computed from a truncated top, so a slot half a unit off its rest would
        // look unmoved. Converting back and comparing catches such fractions before the three
        // allowed shifts are tested.
        if (static_cast<float>(static_cast<int>(top)) != top ||
            (d != 0 && d != kTiltTwips && d != -kTiltTwips)) {
            fault.add("slot ", i, " stands at ", top, ", not at ", rest, " or 150 from it; ");
            return std::nullopt;
        }
        // For example, slots 10 and 11 at rest with slot 12 at +150 stop here. The nullopt tells
        // boardFault not to compare this pan with the scale picture as well.
        if (shift && *shift != d) {
            fault.add("the pan of slots ", first, "-", last, " is not shifted as one; ");
            return std::nullopt;
        }
        shift = d;
    }
    return shift;
}

// Compares one character directly, so no string is built on each check. This works for counts of 0
// to 9, and the largest range passed in, the tray, has nine slots.
bool tallyReads(const std::string& caption, int count)
{
    return caption.size() == 1 && caption[0] == static_cast<char>('0' + count);
}

// Returns a description of everything wrong with the board; empty when sound.
std::string boardFault(const Form1& f)
{
    // Faults are collected and the checks carry on after the first one, so a single report shows
    // everything that is wrong at that moment.
    Fault fault;
    // Hidden slots are empty places: nine boxes are spread over 29 slots, and a move must neither
    // lose nor double one.
    if (const int shown = shownIn(f, 0, 28); shown != 9) {
        fault.add(shown, " boxes shown instead of 9; ");
    }
    const auto tally = [&](const Label& label, int count, const char* what) {
        if (!tallyReads(label.caption, count)) {
            fault.add(what, " reads \"", label.caption, "\" but ", count, " boxes are there; ");
        }
    };
    // The slots divide into 0 for the answer, 1-9 for the tray, 10-14 for the right pan, 15-19 for
    // the left pan and 20-28 for the trash. The captions are compared with a fresh count of
    // visible slots, so a caption that missed an update shows up.
    tally(f.Label1[0], shownIn(f, 15, 19), "left-pan tally");
    tally(f.Label1[1], shownIn(f, 10, 14), "right-pan tally");
    tally(f.Label1[2], shownIn(f, 1, 9), "tray tally");
    tally(f.Label1[3], shownIn(f, 0, 0), "answer flag");

    if (f.Command1.enabled && f.Command2.enabled) {
        fault.add("both weighing buttons enabled; ");
    }
    // The rule runs one way: an enabled button needs a running timer, but a running timer with a
    // disabled button is no fault.
    if (f.Command1.enabled && !f.Timer1.running()) {
        fault.add("first weighing possible while its selector stands still; ");
    }
    if (f.Command2.enabled && !f.Timer2.running()) {
        fault.add("second weighing possible while its selector stands still; ");
    }
    if (!f.Image3[0].enabled) {
        fault.add("answer slot disabled; ");
    }
    // Starts at 21; slot 20, the first of the trash slots, is covered by the lock check below
    // instead.
    for (std::size_t i = 21; i <= 28; ++i) {
        if (f.Image3[i].enabled) {
            fault.add("trash slot ", i, " enabled; ");
        }
    }
    if (f.Image7[0].visible) {
        // The failure bubble never shows without the lock.
        for (std::size_t i = 1; i <= 20; ++i) {
            if (f.Image3[i].enabled) {
                fault.add("failure shown but slot ", i, " still grabbable; ");
            }
        }
        if (f.Command1.enabled || f.Command2.enabled) {
            fault.add("failure shown but a weighing button enabled; ");
        }
    }

    // Only the pan slots ever move, each pan as one, opposite to the other
    // and matching the picture the scale shows.
    for (std::size_t i = 0; i < 29; ++i) {
        // Exact float comparison is intended: these slots never leave their whole-number rest
        // positions, so the slightest drift is a fault.
        if ((i < 10 || i > 19) && f.Image3[i].top != static_cast<float>(layout::kSlots[i].top)) {
            fault.add("slot ", i, " moved to ", f.Image3[i].top, "; ");
        }
    }
    // Both pans are examined before either result is used, so faults in both reach the report.
    const auto right = panShift(f, 10, 14, fault);
    const auto left = panShift(f, 15, 19, fault);
    if (right && left) {
        // Tops grow downwards, so the pan that sinks has a positive shift. With RightDown the
        // right pan must stand at +150 and the left at -150; with a level scale or no picture both
        // must be at 0.
        int expected = 0;
        switch (f.currentScalePicture()) {
        case ScalePicture::RightDown: expected = kTiltTwips; break;
        case ScalePicture::LeftDown: expected = -kTiltTwips; break;
        case ScalePicture::Level:
        case ScalePicture::None: break;
        }
        if (*right != expected || *left != -expected) {
            fault.add("pans shifted ", *right, " (right) and ", *left,
                      " (left), not as the scale shows; ");
        }
    }

    const auto selector = [&](const Label& label, int limit, const char* what) {
        const std::string& c = label.caption;
        // The limit is the highest digit allowed: 3 accepts "0" to "3", and 2 accepts "0" to "2".
        if (c.size() != 1 || c[0] < '0' || c[0] > '0' + limit) {
            fault.add(what, " reads \"", c, "\"; ");
        }
    };
    selector(f.Label2, 3, "first selector");
    selector(f.Label3, 2, "second selector");
    if (!isTallyText(f.Label4.caption)) {
        fault.add("score reads \"", f.Label4.caption, "\"; ");
    }
    return fault.text();
}

// ---- The event stream -----------------------------------------------------------

enum class Kind : std::uint8_t {
    Drag,
    Tap,
    Tick1,
    Tick2,
    Click1,
    Click2,
    NewAttempt,
    Key,
    FocusOut
};

// What one event did, kept for the report. Number 0 marks an unused entry, since events count from
// 1. A tap reuses two flags: dragBegan then means that a box is lifted, and secondPress that the
// pointer was taken away.
struct Logged {
    std::uint64_t number = 0;
    Kind kind = Kind::Drag;
    bool guided = false;
    int px = 0, py = 0, rx = 0, ry = 0;
    std::optional<ControlRef> pressedOn, releasedOn;
    bool dragBegan = false;
    bool tickDuringDrag = false;
    bool secondPress = false;
    BoardKey key = BoardKey::Activate;
};

// Indexed by the number of the BoardKey, so the order must match the enumerators. The size also
// sets the range from which randomEvent draws its keys, so a new key needs an entry here to be
// played.
constexpr std::array<const char*, 10> kKeyNames{"Up",        "Down", "Left", "Right", "Tab",
                                                "Shift+Tab", "Home", "End",  "Space", "Escape"};

std::string describe(const Logged& e)
{
    std::ostringstream s;
    s << "#" << e.number << (e.guided ? " [player] " : " [random] ");
    switch (e.kind) {
    case Kind::Drag:
        s << "press (" << e.px << "," << e.py << ") on " << describe(e.pressedOn)
          << (e.dragBegan ? " (drag)" : " (no drag)");
        if (e.tickDuringDrag) {
            s << ", a tick";
        }
        if (e.secondPress) {
            s << ", a second press";
        }
        s << ", release (" << e.rx << "," << e.ry << ") on " << describe(e.releasedOn);
        break;
    case Kind::Tap:
        s << "tap (" << e.px << "," << e.py << ") on " << describe(e.pressedOn)
          << (e.dragBegan ? " (a box lifted)" : "") << (e.secondPress ? " (taken away)" : "");
        break;
    case Kind::Tick1: s << "Timer1 tick"; break;
    case Kind::Tick2: s << "Timer2 tick"; break;
    case Kind::Click1: s << "click Command1 (first weighing)"; break;
    case Kind::Click2: s << "click Command2 (second weighing)"; break;
    case Kind::NewAttempt: s << "click Command3 (New attempt)"; break;
    case Kind::Key: s << "key " << kKeyNames.at(static_cast<std::size_t>(e.key)); break;
    case Kind::FocusOut: s << "the board loses the focus"; break;
    }
    return s.str();
}

// Totals over one run, used both for the printed summary and to prove that the stream reached the
// interesting states. The two win arrays are indexed by the number of the ScalePicture.
struct Tally {
    std::uint64_t events = 0, drags = 0, drops = 0, ticks = 0, weighings = 0, newAttempts = 0;
    std::uint64_t keys = 0, keyDrops = 0, taps = 0, tapDrops = 0;
    std::uint64_t wins = 0, failures = 0;
    std::array<std::uint64_t, 4> phaseVisits{}; // before, between, after, locked
    std::array<std::uint64_t, 4> winsByFirstPicture{}, winsBySecondPicture{};
};

// Plays one seeded stream on one form. Each random choice comes from rng_, so the same build
// replays a seed exactly; adding, removing or moving a single draw changes every event after it.
class RandomGame {
  public:
    explicit RandomGame(std::uint64_t seed) : seed_(seed), rng_(seed) {}

    // Plays `count` events; returns the first fault found, with the seed and
    // the last events, or an empty string.
    std::string play(std::uint64_t count)
    {
        // Nothing has been logged yet, so a fault found here is reported with an empty event list.
        if (auto fault = boardFault(f_); !fault.empty()) {
            return report("at start-up: " + fault);
        }
        for (std::uint64_t n = 1; n <= count; ++n) {
            // The bubbles are read before the event, because noteOutcome counts a win or failure
            // when its bubble appears and not while it stays.
            const bool failedBefore = f_.Image7[0].visible;
            const bool wonBefore = f_.Image7[1].visible;
            Logged e;
            e.number = n;
            step(e);
            // A ring buffer: event 51 overwrites event 1. The entry is stored and counted before
            // the checks, because report takes the event count as the number of the newest entry
            // and must include the event that broke the board.
            log_[n % log_.size()] = e;
            ++tally_.events;
            // The event may have hidden or disabled the slot under the keyboard's ring, so the
            // keys catch up before keyboardFault judges where the ring stands.
            keys_.refresh();
            if (auto fault = boardFault(f_) + keyboardFault(); !fault.empty()) {
                return report("after event #" + std::to_string(n) + ": " + fault);
            }
            // The stream clicks none but Command1, Command2 and Command3, so an ended program
            // counts as a fault.
            if (f_.ended()) {
                return report("the program ended after event #" + std::to_string(n));
            }
            noteOutcome(failedBefore, wonBefore);
        }
        return {};
    }

    const Tally& tally() const { return tally_; }

  private:
    // Must stay above keys_, which is built from it; members are constructed in the order they are
    // declared.
    Form1 f_;
    BoardKeys keys_{f_};
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::array<Logged, 50> log_{};
    Tally tally_;
    // Starts false, so play is random until the first New attempt draws who plays next.
    bool guidedGame_ = false;
    bool keyboardPlayer_ = false; // the sensible player moves boxes with the keys
    // Both pictures are noted when their weighing happens, because by the time a win is counted
    // the scale may show a later one.
    ScalePicture firstPicture_ = ScalePicture::None;
    ScalePicture secondPicture_ = ScalePicture::None;

    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // The keyboard's ring is always somewhere a player can act on: on a box a
    // press could take, or, while a box is lifted, with the game's drag.
    std::string keyboardFault() const
    {
        const BoardKeys::Ring ring = keys_.ring();
        // While a box is lifted, the ring's slot must name the same box the game is dragging, even
        // when the ring itself stands on a zone.
        if (keys_.lifted()) {
            if (!f_.dragging() || f_.draggedSlot != ring.slot) {
                return "a lifted box without its drag; ";
            }
            return {};
        }
        // Back and Zone are places for putting a box down, so the ring may stand there only during
        // a lift.
        if (ring.kind == BoardKeys::Ring::Kind::Back || ring.kind == BoardKeys::Ring::Kind::Zone) {
            return "the ring on a zone with nothing lifted; ";
        }
        if (ring.kind == BoardKeys::Ring::Kind::Box) {
            const Image& slot = f_.Image3.at(static_cast<std::size_t>(ring.slot));
            if (!slot.visible || !slot.enabled) {
                return "the ring on slot " + std::to_string(ring.slot) + ", which no press takes; ";
            }
        }
        return {};
    }
    // Both ends are included, and lo must not exceed hi. Callers therefore pass a size minus one
    // and must rule out an empty range first.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string report(const std::string& what) const
    {
        std::ostringstream s;
        s << "random play, seed " << seed_ << " (replay: TARVOLINE_SEED=" << seed_
          << " random_play_tests), " << what << "\nlast events, oldest first:\n";
        const std::uint64_t last = tally_.events;
        // With 120 events and 50 entries the list starts at 71; with 30 events it starts at 1.
        const std::uint64_t first = last >= log_.size() ? last - log_.size() + 1 : 1;
        for (std::uint64_t n = first; n <= last; ++n) {
            const Logged& e = log_[n % log_.size()];
            if (e.number == n) {
                s << "  " << describe(e) << "\n";
            }
        }
        return s.str();
    }

    void noteOutcome(bool failedBefore, bool wonBefore)
    {
        // A bubble stays up over many events, so only the step from hidden to visible counts as an
        // outcome.
        if (f_.Image7[0].visible && !failedBefore) {
            ++tally_.failures;
        }
        if (f_.Image7[1].visible && !wonBefore) {
            ++tally_.wins;
            ++tally_.winsByFirstPicture[static_cast<std::size_t>(firstPicture_)];
            ++tally_.winsBySecondPicture[static_cast<std::size_t>(secondPicture_)];
        }
        // Phase 0 is the time before the first weighing, when Command1 is enabled. The lock is
        // tested first, because a failed game has both weighing buttons disabled and would
        // otherwise be counted as "after".
        std::size_t phase = 0;
        if (f_.Image7[0].visible) {
            phase = 3;
        } else if (f_.Command2.enabled) {
            phase = 1;
        } else if (!f_.Command1.enabled) {
            phase = 2;
        }
        ++tally_.phaseVisits[phase];
    }

    // ---- Points a hand would pick ----

    std::pair<int, int> pointIn(const Rect& r)
    {
        // Subtracting one keeps the point inside the rectangle, since uniform includes its upper
        // end. Width and height must be at least 1. The braces fix the order of the draws: x
        // first, then y.
        return {uniform(r.left, r.left + r.width - 1), uniform(r.top, r.top + r.height - 1)};
    }

    std::pair<int, int> anywhere()
    {
        return {uniform(0, layout::kClientWidth - 1), uniform(0, layout::kClientHeight - 1)};
    }

    Rect zoneRect(const ControlRef& zone) const { return rectOf(f_.image(zone)); }

    // A point where the control is the frontmost one, if one is found.
    std::optional<std::pair<int, int>> pointOn(const ControlRef& ref)
    {
        const Rect r = rectOf(f_.image(ref));
        // Another control may cover part of the image, so random points are tried until one hits
        // it. After 64 misses the result is nullopt, and guidedEvent plays a random event instead.
        for (int attempt = 0; attempt < 64; ++attempt) {
            const auto p = pointIn(r);
            if (f_.controlAt(p.first, p.second) == ref) {
                return p;
            }
        }
        return std::nullopt;
    }

    std::pair<int, int> randomPressPoint()
    {
        // About two presses in three aim at a box that can be taken; the others land anywhere,
        // including on empty ground and disabled slots.
        if (chance(0.65)) {
            std::array<int, 29> grabbable{};
            int count = 0;
            for (int i = 0; i < 29; ++i) {
                const Image& slot = f_.Image3[static_cast<std::size_t>(i)];
                if (slot.visible && slot.enabled) {
                    grabbable[static_cast<std::size_t>(count++)] = i;
                }
            }
            // The list can be empty, for instance when the board is locked and the answer slot
            // holds nothing. uniform(0, -1) would be invalid, so the press then goes anywhere.
            if (count > 0) {
                const int slot = grabbable[static_cast<std::size_t>(uniform(0, count - 1))];
                return pointIn(rectOf(f_.Image3[static_cast<std::size_t>(slot)]));
            }
        }
        return anywhere();
    }

    std::pair<int, int> randomReleasePoint()
    {
        if (chance(0.7)) {
            return pointIn(zoneRect(kDropZones[static_cast<std::size_t>(uniform(0, 3))]));
        }
        // Reached by the 30% that miss a zone, so 1.5% of releases fall outside the window and
        // 28.5% inside it but off every zone.
        if (chance(0.05)) {
            // Beyond the client area: the mouse was let go outside the window.
            return {uniform(-2000, layout::kClientWidth + 2000), uniform(-2000, -1)};
        }
        // Draws again until the point lies outside all four zones, which ends because the zones
        // leave part of the client area free.
        for (;;) {
            const auto p = anywhere();
            bool inZone = false;
            for (const auto& zone : kDropZones) {
                inZone = inZone || zoneRect(zone).contains(p.first, p.second);
            }
            if (!inZone) {
                return p;
            }
        }
    }

    // ---- Events ----

    void drag(Logged& e, std::pair<int, int> press, std::pair<int, int> release)
    {
        e.kind = Kind::Drag;
        ++tally_.drags;
        std::tie(e.px, e.py) = press;
        std::tie(e.rx, e.ry) = release;
        // The press, as the window passes it on, moves at once: a drag (a
        // box lifted by a tap goes back first).
        keys_.press(e.px, e.py);
        keys_.moveBy(3 * BoardKeys::kTapSlop, 0);
        // The game also counts as dragging while a box is merely lifted by a tap or a key, so
        // lifted() is needed to tell the two apart.
        e.dragBegan = f_.dragging() && !keys_.lifted();
        // Once a drag has begun, the game's own slot number is the sure source for what was taken;
        // controlAt answers for presses that took nothing.
        e.pressedOn = e.dragBegan ? layout::boxSlot(f_.draggedSlot) : f_.controlAt(e.px, e.py);
        if (chance(0.05)) {
            // Selectors may step while the button is held.
            e.tickDuringDrag = true;
            tick(chance(0.5));
        }
        if (chance(0.02)) {
            // Another button pressed while dragging changes nothing.
            e.secondPress = true;
            const auto p = anywhere();
            keys_.press(p.first, p.second);
        }
        // Looked up before the release, because the drop may change which control lies at that
        // point.
        e.releasedOn = f_.controlAt(e.rx, e.ry);
        // Counts releases over a zone with a box in hand, whether or not the game then accepts the
        // drop.
        if (e.dragBegan && e.releasedOn &&
            std::find(kDropZones.begin(), kDropZones.end(), *e.releasedOn) != kDropZones.end()) {
            ++tally_.drops;
        }
        keys_.release(e.rx, e.ry);
    }

    // A tap: a press and a release with a finger's wobble between. Now and
    // then the pointer is taken away before the release.
    void tap(Logged& e, std::pair<int, int> at)
    {
        e.kind = Kind::Tap;
        ++tally_.taps;
        std::tie(e.px, e.py) = at;
        e.pressedOn = f_.controlAt(e.px, e.py);
        // A copy of all slots, compared after the tap: a box that changes place hides one slot and
        // shows another, so any difference in visibility means that something moved.
        const auto before = f_.Image3;
        keys_.press(e.px, e.py);
        keys_.moveBy(uniform(-5, 5), uniform(-5, 5));
        if (chance(0.03)) {
            e.secondPress = true;
            keys_.cancelPress();
        } else {
            keys_.release(e.px, e.py);
        }
        e.dragBegan = keys_.lifted();
        bool moved = false;
        for (std::size_t i = 0; i < before.size(); ++i) {
            moved = moved || before[i].visible != f_.Image3[i].visible;
        }
        tally_.tapDrops += moved ? 1 : 0;
    }

    void key(Logged& e, BoardKey k)
    {
        e.kind = Kind::Key;
        e.key = k;
        ++tally_.keys;
        const bool wasLifted = keys_.lifted();
        const auto before = f_.Image3;
        keys_.key(k);
        // Only a key that ends a lift can have dropped a box. Putting the box back where it was
        // leaves every slot's visibility as before and is not counted.
        if (wasLifted && !keys_.lifted()) {
            bool moved = false;
            for (std::size_t i = 0; i < before.size(); ++i) {
                moved = moved || before[i].visible != f_.Image3[i].visible;
            }
            tally_.keyDrops += moved ? 1 : 0;
        }
    }

    // The planned move made with the keys: the arrows towards the box, a
    // lift, Tab to the zone, a drop. False when the keys did not get there.
    bool keyboardMove(Logged& e, int slot, std::size_t zone)
    {
        // A click on a button takes the focus from the board, so the focus is given back before
        // the first key.
        keys_.focusIn();
        // The number of steps is limited because the arrows may not lead to the wanted box. One
        // event can press up to 37 keys here (30 arrows, a lift, 5 zone steps and a drop), and the
        // log entry keeps the last of them.
        for (int tries = 0; tries < 30 && keys_.ring().slot != slot; ++tries) {
            // The ring has a negative slot when it is not on a box; slot 0 then serves as the
            // starting position, since a negative index would make at() throw.
            const Image& here = f_.Image3.at(
                static_cast<std::size_t>(keys_.ring().slot < 0 ? 0 : keys_.ring().slot));
            const Image& there = f_.Image3.at(static_cast<std::size_t>(slot));
            BoardKey k = there.top < here.top ? BoardKey::Up : BoardKey::Down;
            // Left or Right wins over Up or Down while the columns differ. For a box above and to
            // the left, the keys go Left until the columns match, then Up.
            if (there.left != here.left) {
                k = there.left < here.left ? BoardKey::Left : BoardKey::Right;
            }
            key(e, k);
        }
        // The arrows already pressed stay pressed, but nothing has been lifted yet, so guidedEvent
        // can still make the same move with the mouse.
        if (keys_.ring().slot != slot) {
            return false;
        }
        key(e, BoardKey::Activate);
        const auto target = static_cast<ImageName>(kDropZones[zone].name);
        for (int tries = 0; tries < 5 && !(keys_.ring().kind == BoardKeys::Ring::Kind::Zone &&
                                           keys_.ring().zone == target);
             ++tries) {
            // Tab and Down are mixed so that both ways of walking through the zones get played.
            key(e, chance(0.5) ? BoardKey::Next : BoardKey::Down);
        }
        key(e, BoardKey::Activate);
        // The drops total thus covers planned keyboard moves as well as mouse releases over a
        // zone; keyDrops counts the key presses that really moved a box.
        ++tally_.drops;
        return true;
    }

    // Returns whether a tick was delivered, so callers can choose another event if the timer
    // stands still. The event's kind is left to them, because a tick during a drag is logged as
    // part of the drag.
    bool tick(bool first)
    {
        Timer& timer = first ? f_.Timer1 : f_.Timer2;
        if (!timer.running()) {
            return false; // a stopped timer delivers nothing
        }
        ++tally_.ticks;
        if (first) {
            f_.Timer1_Timer();
        } else {
            f_.Timer2_Timer();
        }
        return true;
    }

    // Presses a button without checking that it is enabled. Both plan and randomEvent pick a
    // weighing only after seeing its button enabled, and a new caller must do the same.
    void click(Logged& e, Kind kind)
    {
        e.kind = kind;
        keys_.focusOut(); // a button takes the focus from the board
        switch (kind) {
        case Kind::Click1:
            f_.Command1.click();
            firstPicture_ = f_.currentScalePicture();
            ++tally_.weighings;
            break;
        case Kind::Click2:
            f_.Command2.click();
            secondPicture_ = f_.currentScalePicture();
            ++tally_.weighings;
            break;
        case Kind::NewAttempt:
            f_.Command3.click();
            ++tally_.newAttempts;
            // Each new game draws its player afresh: 35% go to the sensible player, and half of
            // those games are played with the keys.
            guidedGame_ = chance(0.35);
            keyboardPlayer_ = chance(0.5);
            break;
        default: break;
        }
    }

    void randomEvent(Logged& e)
    {
        const bool bubble = f_.Image7[0].visible || f_.Image7[1].visible;
        // After a result a new game starts at about one event in 20, otherwise at about one in
        // 333, so most games run on long enough to reach an outcome.
        if (chance(bubble ? 0.05 : 0.003)) {
            click(e, Kind::NewAttempt);
            return;
        }
        // One draw divides the events: 15% for each timer, 6% for each weighing, 20% keys, 10%
        // taps, 1% loss of focus and 27% drags. A stopped timer or disabled button matches no
        // later range, so its share goes to drags; with Timer2 stopped and Command2 disabled,
        // drags rise to 48%.
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        // The range is tested before tick is called, so the timer steps only when its share was
        // drawn.
        if (r < 0.15 && tick(true)) {
            e.kind = Kind::Tick1;
        } else if (r >= 0.15 && r < 0.30 && tick(false)) {
            e.kind = Kind::Tick2;
        } else if (r >= 0.30 && r < 0.36 && f_.Command1.enabled) {
            click(e, Kind::Click1);
        } else if (r >= 0.36 && r < 0.42 && f_.Command2.enabled) {
            click(e, Kind::Click2);
        } else if (r >= 0.42 && r < 0.62) {
            key(e, static_cast<BoardKey>(uniform(0, static_cast<int>(kKeyNames.size()) - 1)));
        } else if (r >= 0.62 && r < 0.72) {
            // Half the taps aim where a box can be taken and half where one can be put down, so a
            // lifted box has a fair chance of being placed by a later tap.
            tap(e, chance(0.5) ? randomPressPoint() : randomReleasePoint());
        } else if (r >= 0.72 && r < 0.73) {
            e.kind = Kind::FocusOut;
            // The focus comes straight back, so that the keys which follow still act on the board.
            keys_.focusOut();
            keys_.focusIn();
        } else {
            drag(e, randomPressPoint(), randomReleasePoint());
        }
    }

    // ---- The sensible player: reads the board as a person sees it ----

    struct Plan {
        // The default makes an empty plan mean "start over": plan returns {} whenever it sees no
        // useful move.
        Kind kind = Kind::NewAttempt;
        int slot = -1;        // for a drag: the box to take
        std::size_t zone = 0; // for a drag: index into kDropZones
    };

    // Searches from the highest slot number down and returns -1 when no box is shown in the range.
    int topmost(int first, int last) const
    {
        for (int i = last; i >= first; --i) {
            if (f_.Image3[static_cast<std::size_t>(i)].visible) {
                return i;
            }
        }
        return -1;
    }

    // The off-scale boxes: the tray's topmost, else the answer slot's.
    int offScaleBox() const
    {
        const int tray = topmost(1, 9);
        return tray >= 0 ? tray : topmost(0, 0);
    }

    // What the scale shows, read from where the pan boxes stand.
    ScalePicture shownPicture() const
    {
        // Slot 15 can stand for the whole left pan, because boardFault demands that all five slots
        // shift alike, whether they hold a box or not. A positive shift means the pan has sunk.
        const float shift = f_.Image3[15].top - static_cast<float>(f_.restTop[15]);
        if (shift > 0) {
            return ScalePicture::LeftDown;
        }
        if (shift < 0) {
            return ScalePicture::RightDown;
        }
        return ScalePicture::Level;
    }

    // The zone holding the candidates after a weighing: 0 = off the scale
    // (tray and answer slot), 1 = right pan, 2 = left pan.
    int candidateZone() const
    {
        // The box sought is the light one: it lies in the pan that rose, or off the scale when the
        // pans balance.
        switch (shownPicture()) {
        case ScalePicture::LeftDown: return 1; // the right pan went up
        case ScalePicture::RightDown: return 2;
        default: return 0;
        }
    }

    int boxInZone(int zone) const
    {
        switch (zone) {
        case 0: return offScaleBox();
        case 1: return topmost(10, 14);
        default: return topmost(15, 19);
        }
    }

    // Works out the next single move from the board as it stands and remembers nothing between
    // calls. A random slip is therefore mended, or the game given up, at the next call.
    Plan plan() const
    {
        // Positions in kDropZones; reordering that array would send the boxes to the wrong zones.
        constexpr std::size_t toLeft = 0, toRight = 1, toTrash = 2, toAnswer = 3;
        const int left = shownIn(f_, 15, 19);
        const int right = shownIn(f_, 10, 14);
        const int tray = shownIn(f_, 1, 9);
        const int answer = shownIn(f_, 0, 0);
        const int trash = shownIn(f_, 20, 28);
        const int off = tray + answer;
        if (f_.Image7[0].visible || f_.Image7[1].visible) {
            return {};
        }
        if (f_.Command1.enabled) {
            // All nine boxes are needed for the first weighing, so one already thrown away ends
            // the attempt.
            if (trash > 0) {
                return {};
            }
            if (left == 3 && right == 3 && off == 3) {
                return {Kind::Click1};
            }
            // The aim is three boxes in each place. From a full tray, the left pan fills first
            // (off-scale 9 to 6), then the right (6 to 3), and then the first weighing is clicked.
            if (left < 3 && off > 3) {
                return {Kind::Drag, offScaleBox(), toLeft};
            }
            if (right < 3 && off > 3) {
                return {Kind::Drag, offScaleBox(), toRight};
            }
            if (left > 3) {
                // With 4 left, 2 right and 3 off, the extra box goes to the right pan; with 4, 3
                // and 2 it goes to the answer slot, which counts as off the scale.
                return {Kind::Drag, topmost(15, 19), right < 3 ? toRight : toAnswer};
            }
            if (right > 3) {
                return {Kind::Drag, topmost(10, 14), left < 3 ? toLeft : toAnswer};
            }
            return {};
        }
        if (f_.Command2.enabled) {
            const int keep = candidateZone();
            // The first weighing clears six of the nine boxes, and these go before the last three
            // are spread. After LeftDown the right pan is kept, so the off-scale boxes are thrown
            // first and then the left pan's.
            if (trash < 6) {
                for (int zone = 0; zone < 3; ++zone) {
                    if (zone != keep && boxInZone(zone) >= 0) {
                        return {Kind::Drag, boxInZone(zone), toTrash};
                    }
                }
                return {};
            }
            if (left == 1 && right == 1 && off == 1) {
                return {Kind::Click2};
            }
            // Spread the three candidates: one per pan, one off the scale.
            const std::array<int, 3> counts{off, right, left};
            for (int from = 0; from < 3; ++from) {
                // A box is taken only from a place with one to spare. With all three on the right,
                // the first goes to the left pan and the second to the answer slot, giving 1/1/1.
                if (counts[static_cast<std::size_t>(from)] < 2) {
                    continue;
                }
                if (left == 0) {
                    return {Kind::Drag, boxInZone(from), toLeft};
                }
                if (right == 0) {
                    return {Kind::Drag, boxInZone(from), toRight};
                }
                if (answer == 0 && off == 0) {
                    return {Kind::Drag, boxInZone(from), toAnswer};
                }
            }
            return {};
        }
        // After both weighings: throw the cleared boxes, answer with the last.
        const int keep = candidateZone();
        // After RightDown in the second weighing the left pan holds the answer: the off-scale box
        // and the right pan's box are thrown first, and the left one then goes to the answer slot.
        for (int zone = 0; zone < 3; ++zone) {
            if (zone != keep && boxInZone(zone) >= 0) {
                return {Kind::Drag, boxInZone(zone), toTrash};
            }
        }
        if (answer == 0 && boxInZone(keep) >= 0) {
            return {Kind::Drag, boxInZone(keep), toAnswer};
        }
        return {};
    }

    void guidedEvent(Logged& e)
    {
        e.guided = true;
        const Plan p = plan();
        if (p.kind == Kind::Drag) {
            // If the keys fail to reach the box, the same move is made with the mouse below, and
            // the event is then logged as a drag.
            if (keyboardPlayer_ && keyboardMove(e, p.slot, p.zone)) {
                return;
            }
            const auto press = pointOn(layout::boxSlot(p.slot));
            const auto release = pointOn(kDropZones[p.zone]);
            if (press && release) {
                drag(e, *press, *release);
                return;
            }
        } else if (p.kind == Kind::NewAttempt) {
            // After a result a person looks a while, and may keep playing.
            if (chance(0.3)) {
                // Taken in 30% of these cases. Otherwise a random event follows, which also tries
                // out a finished or stuck board.
                click(e, Kind::NewAttempt);
                return;
            }
        } else {
            click(e, p.kind);
            return;
        }
        randomEvent(e);
    }

    void step(Logged& e)
    {
        if (guidedGame_) {
            // The selectors keep stepping while the player thinks, and now
            // and then the hand slips.
            if (chance(0.3)) {
                const bool firstTimer = chance(0.5);
                // A stopped timer delivers nothing, so the player goes on to make a move in the
                // same event.
                if (tick(firstTimer)) {
                    e.kind = firstTimer ? Kind::Tick1 : Kind::Tick2;
                    return;
                }
            }
            // In 2% of the remaining cases the planned move is skipped for a random event, which
            // plan must cope with at the next step.
            if (!chance(0.02)) {
                guidedEvent(e);
                return;
            }
        }
        randomEvent(e);
    }
};

// ---- Tests -----------------------------------------------------------------------

std::vector<std::uint64_t> seedsToPlay()
{
    // A seed from the environment is the only one in the list and so also the first. It gets the
    // long run, which begins with the same events as the shorter run it may have had among the
    // defaults.
    if (const auto seed = fromEnvironment("TARVOLINE_SEED")) {
        return {*seed};
    }
    return {kDefaultSeeds.begin(), kDefaultSeeds.end()};
}

class RandomPlay : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(RandomPlay, EveryEventLeavesASoundBoard)
{
    const std::uint64_t seed = GetParam();
    const bool first = seed == seedsToPlay().front();
    const std::uint64_t count =
        fromEnvironment("TARVOLINE_EVENTS").value_or(first ? kLongRun : kShortRun);

    RandomGame game(seed);
    const auto start = std::chrono::steady_clock::now();
    const std::string fault = game.play(count);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // Stops the test at once, because the totals below mean nothing for a run that was cut short.
    ASSERT_TRUE(fault.empty()) << fault;

    const Tally& t = game.tally();
    std::cout << "seed " << seed << ": " << t.events << " events in " << ms << " ms; " << t.drags
              << " drags (" << t.drops << " onto a drop zone), " << t.ticks << " ticks, "
              << t.weighings << " weighings, " << t.keys << " keys (" << t.keyDrops
              << " keyboard drops), " << t.taps << " taps (" << t.tapDrops << " moved a box), "
              << t.newAttempts << " new attempts, " << t.wins << " wins, " << t.failures
              << " failures; events before/between/after/locked: " << t.phaseVisits[0] << "/"
              << t.phaseVisits[1] << "/" << t.phaseVisits[2] << "/" << t.phaseVisits[3] << "\n";

    EXPECT_EQ(t.events, count);
    // These totals do not scale with the count: a single event cannot meet them, so
    // TARVOLINE_EVENTS must be large enough for whole games to be played.
    EXPECT_GT(t.keyDrops, 0U);
    EXPECT_GT(t.tapDrops, 0U);
    // Both endings are reached, and every phase is visited at length.
    EXPECT_GT(t.wins, 0U);
    EXPECT_GT(t.failures, 0U);
    for (std::uint64_t visits : t.phaseVisits) {
        // At least 1% of the events must fall in each phase: 10,000 in the long run and 2,500 in a
        // short one.
        EXPECT_GE(visits, count / 100);
    }
    if (count >= 100'000) {
        // Wins come after every kind of first and second weighing.
        using P = ScalePicture;
        for (P picture : {P::Level, P::LeftDown, P::RightDown}) {
            EXPECT_GT(t.winsByFirstPicture[static_cast<std::size_t>(picture)], 0U);
            EXPECT_GT(t.winsBySecondPicture[static_cast<std::size_t>(picture)], 0U);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::ValuesIn(seedsToPlay()),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the seed is written in decimal; 0xC0FFEE appears as
                             // seed_12648430.
                             return "seed_" + std::to_string(info.param);
                         });

// The checker itself must notice each kind of broken board, or a green run
// would prove nothing.
TEST(BoardCheck, NoticesEveryKindOfBrokenBoard)
{
    struct Case {
        const char* what;
        void (*breakIt)(Form1&);
    };
    const Case cases[] = {
        {"a tenth box", [](Form1& f) { f.Image3[0].visible = true; }},
        {"a lost box", [](Form1& f) { f.Image3[9].visible = false; }},
        {"a stale tally",
         [](Form1& f) {
             // Moves a box from the tray to the left pan without touching the captions. The total
             // stays at nine, so it takes the tally checks to notice.
             f.Image3[9].visible = false;
             f.Image3[19].visible = true;
         }},
        {"an answer flag out of step", [](Form1& f) { f.Label1[3].caption = "1"; }},
        {"both weighing buttons", [](Form1& f) { f.Command2.enabled = true; }},
        {"a grabbable trash slot", [](Form1& f) { f.Image3[21].enabled = true; }},
        {"a disabled answer slot", [](Form1& f) { f.Image3[0].enabled = false; }},
        {"one pan slot out of line", [](Form1& f) { f.Image3[12].top += 150; }},
        {"pans tilted without a picture",
         [](Form1& f) {
             for (std::size_t i = 10; i <= 19; ++i) {
                 // The right pan goes down and the left up, each as one and opposite to the other.
                 // panShift accepts this, which leaves the comparison with the scale picture to
                 // find the fault.
                 f.Image3[i].top += i < 15 ? 150.0F : -150.0F;
             }
         }},
        {"a moved tray slot", [](Form1& f) { f.Image3[3].top -= 15; }},
        {"a first selector of 4", [](Form1& f) { f.Label2.caption = "4"; }},
        {"a second selector of 3", [](Form1& f) { f.Label3.caption = "3"; }},
        {"a score that is not tally text", [](Form1& f) { f.Label4.caption = "05"; }},
        {"a failure without the lock", [](Form1& f) { f.Image7[0].visible = true; }},
        {"a first weighing with a stopped selector", [](Form1& f) { f.Timer1.setInterval(0); }},
    };
    {
        // A new form must pass first; otherwise every case below would report a fault whatever it
        // broke.
        Form1 sound;
        EXPECT_EQ(boardFault(sound), "");
    }
    for (const Case& c : cases) {
        // Each case gets its own form, so one break cannot hide or cause another's fault. The
        // check asks for some fault text, not for a particular wording.
        Form1 f;
        c.breakIt(f);
        EXPECT_NE(boardFault(f), "") << c.what;
    }
}

} // namespace
