/*
 * Plays the game by itself, deciding after each step which keys to tap. While the game waits it
 * taps Space once; in play, after each played frame, it taps one key at most. A turn first brings
 * the forecasts of the flies' paths and the mask of catching offsets up to date, since the peck
 * test and the catch search read both. It then pecks if coasting would end in a catch, else tries
 * each steering key and takes the one with the soonest reachable catch, or drifts when there is
 * none. Forecasts, mask and slots are kept between turns, but no plan is.
 */
#include "Autopilot.h"

#include "drivers/headless/HeadlessDriver.h"
#include "engine/KaSprite2.h"
#include "game/Muha.h"
#include "game/uBrenol.h"
#include "platform/Round.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using TPoint = TAutopilot::TPoint;

// Frames looked ahead; enough to cross the screen from rest.
constexpr std::int32_t Horizon = 110;
// The catch test runs in the beak sequence's third frame: Ctrl read in frame 1.
constexpr std::int32_t PeckFrames = 3;

TPoint PathAt(const TFly& fly, double phase) {
    TPoint point;
    fly.PathPoint(phase, point.X, point.Y);
    return point;
}

// One move of the bird with no key acting.
void CoastBird(TPoint& bird, TPoint& speed, std::int32_t ground) {
    const TBirdFlight next = TForm1::FlyBird({bird.X, bird.Y, speed.X, speed.Y}, ground);
    bird = {next.X, next.Y};
    speed = {next.SpeedX, next.SpeedY};
}

// Frames until the falling dropping lands, counting the landing frame.
std::int32_t FramesToLanding(const TForm1& form) {
    const TKaSpriteItem& item = *form.DroppingItem;
    std::int32_t y = item.Y;
    std::int32_t speed = form.DroppingSpeedY;
    std::int32_t time = form.DroppingTime;
    // The bound ends the loop for a dropping that never lands. The 100000 returned then lies far
    // beyond Horizon, so BestCatch finds no frame to try and the bird wanders.
    for (std::int32_t frames = 1; frames < 100000; ++frames) {
        ++time;
        speed = TForm1::DroppingSpeedAfter(speed, time);
        // Added in 64 bits, so the sum cannot overflow before Saturate brings it back to 32.
        y = Saturate(std::int64_t{y} + speed);
        if (TForm1::DroppingLanded(y, item.Sprite->Height)) {
            return frames;
        }
    }
    return 100000;
}

// The catch test's contact of two pictures at the given places.
bool Touch(const TKaSprite& a, TPoint at, const TKaSprite& b, TPoint bt) {
    return SpriteCollisionAt(a, at.X, at.Y, b, bt.X, bt.Y, true);
}

// The places of the pixels that count for contact, relative to the picture's corner. A sprite
// without an image gives an empty list, so it adds no hits to the mask.
std::vector<TPoint> OpaquePixels(const TKaSprite& sprite) {
    std::vector<TPoint> pixels;
    if (!sprite.Image) {
        return pixels;
    }
    for (std::int32_t y = 0; y < sprite.Height; ++y) {
        for (std::int32_t x = 0; x < sprite.Width; ++x) {
            if (sprite.Opaque(sprite.Image->PixelAt(x, y))) {
                pixels.push_back({x, y});
            }
        }
    }
    return pixels;
}

} // namespace

void TAutopilot::Tap(std::uint16_t key) {
    Driver.KeyDown(key);
    Driver.KeyUp(key);
}

// SpacePressed allows one tap for each stay in the waiting phase and is cleared by any other
// phase. Turns run only on played frames, because a forecast moves on by exactly one entry a
// frame.
void TAutopilot::AfterStep(const TForm1& form, TPhase phase, bool framePlayed) {
    if (phase == TPhase::Waiting) {
        if (!SpacePressed) {
            Tap(VK_SPACE);
            SpacePressed = true;
        }
        return;
    }
    SpacePressed = false;
    if (phase == TPhase::Play && framePlayed) {
        PlayTurn(form);
    }
}

// Keeps Phases and Points in step: entry n - 1 is the fly n frames from now. The phase is compared
// exactly, so a fly that did anything but take the one predicted step gets a new forecast. Speed
// and frequencies are checked besides the address, as another fly may come to live at the same
// one.
void TAutopilot::UpdateForecast(std::int32_t slot, const TFly& fly) {
    TForecast& forecast = Forecasts[static_cast<std::size_t>(slot)];
    const std::array<std::int32_t, 4> freqs{fly.FreqSinX, fly.FreqCosX, fly.FreqSinY, fly.FreqCosY};
    const bool follows = forecast.Fly == &fly && forecast.Speed == fly.Speed &&
                         forecast.Freqs == freqs && !forecast.Phases.empty() &&
                         forecast.Phases.front() == fly.Phase;
    if (follows) {
        // The old first entry is now the present. With 110 entries, 109 remain and the loop below
        // computes a single new one.
        forecast.Phases.erase(forecast.Phases.begin());
        forecast.Points.erase(forecast.Points.begin());
    } else {
        forecast = TForecast{&fly, fly.Speed, freqs, {}, {}};
    }
    // Continues from the last forecast phase, or from the fly itself when the forecast was just
    // begun anew.
    double phase = forecast.Phases.empty() ? fly.Phase : forecast.Phases.back();
    while (static_cast<std::int32_t>(forecast.Phases.size()) < Horizon) {
        phase = TFly::NextPhase(phase, fly.Speed);
        forecast.Phases.push_back(phase);
        forecast.Points.push_back(PathAt(fly, phase));
    }
}

// Marks every offset bird - fly at which an opaque mouth pixel meets an opaque pixel of either fly
// picture. The work grows with the product of the pixel counts, so the mask is rebuilt only when
// one of the three sprites is a different object.
void TAutopilot::UpdateMask(const TForm1& form, const TFly& anyFly1, const TFly& anyFly2) {
    const TKaSprite* mouth = form.MouthSprite.get();
    const TKaSprite* fly1 = anyFly1.Item->Sprite;
    const TKaSprite* fly2 = anyFly2.Item->Sprite;
    if (Mask.Mouth == mouth && Mask.Fly1 == fly1 && Mask.Fly2 == fly2) {
        return;
    }
    // Every fly loads the same two pictures, so one pair stands for all.
    THitMask mask;
    mask.Mouth = mouth;
    mask.Fly1 = fly1;
    mask.Fly2 = fly2;
    const std::int32_t flyWidth = std::max(fly1->Width, fly2->Width);
    const std::int32_t flyHeight = std::max(fly1->Height, fly2->Height);
    // bird - fly = mouth - fly - (0, 4), over every placement where the rectangles meet.
    mask.Min = {-(mouth->Width - 1), -(mouth->Height - 1) - 4};
    // With a mouth 10 wide and a fly 16 wide, Min.X is -9 and Width 25: fly pixel 0 on mouth pixel
    // 9 falls in column 0, fly pixel 15 on mouth pixel 0 in column 24. The indices below therefore
    // stay inside Cells.
    mask.Width = mouth->Width + flyWidth - 1;
    mask.Height = mouth->Height + flyHeight - 1;
    mask.Cells.assign(static_cast<std::size_t>(mask.Width) * static_cast<std::size_t>(mask.Height),
                      0);
    const std::vector<TPoint> mouthPixels = OpaquePixels(*mouth);
    for (const TKaSprite* fly : {fly1, fly2}) {
        for (const TPoint& f : OpaquePixels(*fly)) {
            for (const TPoint& m : mouthPixels) {
                const std::int32_t cx = f.X - m.X - mask.Min.X;
                const std::int32_t cy = f.Y - m.Y - 4 - mask.Min.Y;
                mask.Cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(mask.Width) +
                           static_cast<std::size_t>(cx)] = 1;
            }
        }
    }
    // Offsets outside the mask count as misses, which also stops the growing square below at the
    // edges.
    auto hit = [&mask](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < mask.Width && y < mask.Height &&
               mask.Cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.Width) +
                          static_cast<std::size_t>(x)] != 0;
    };
    // The centre of the largest square of hits.
    mask.Radius = -1;
    // A square of radius r covers 2r + 1 cells each way, so r = 1 means 3 x 3 hits. Each pass
    // tests only the ring at distance r + 1, as the inside is already known to be full. A square
    // is used so that BestCatch can allow an error of r in X and in Y independently.
    for (std::int32_t y = 0; y < mask.Height; ++y) {
        for (std::int32_t x = 0; x < mask.Width; ++x) {
            std::int32_t r = -1;
            bool full = hit(x, y);
            while (full) {
                ++r;
                const std::int32_t n = r + 1;
                for (std::int32_t k = -n; k <= n && full; ++k) {
                    full = hit(x + k, y - n) && hit(x + k, y + n) && hit(x - n, y + k) &&
                           hit(x + n, y + k);
                }
            }
            if (r > mask.Radius) {
                mask.Radius = r;
                mask.Centre = {x + mask.Min.X, y + mask.Min.Y};
            }
        }
    }
    // Without a single hit the radius would stay -1, and BestCatch would add to the distance
    // instead of allowing for it.
    mask.Radius = std::max(mask.Radius, 0);
    Mask = std::move(mask);
}

// Tests Ctrl pressed now: the bird coasts for three frames, then the actual pictures are compared,
// not the mask's square, so catches outside that square count too. Slots and their forecasts must
// be current.
bool TAutopilot::PeckWillCatch(const TForm1& form, std::int32_t ground) const {
    TPoint bird{form.BirdItem1->X, form.BirdItem1->Y};
    TPoint speed{form.SpeedX, form.SpeedY};
    for (std::int32_t frame = 0; frame < PeckFrames; ++frame) {
        CoastBird(bird, speed, ground);
    }
    const TPoint mouth{bird.X, Saturate(std::int64_t{bird.Y} + TForm1::MouthBelowBird)};
    for (const std::int32_t k : Slots) {
        const TForecast& forecast = Forecasts[static_cast<std::size_t>(k)];
        const TPoint fly = forecast.Points[PeckFrames - 1];
        const TFly& fly1 = *form.Flies1[static_cast<std::size_t>(k)];
        const TFly& fly2 = *form.Flies2[static_cast<std::size_t>(k)];
        if (Touch(*fly1.Item->Sprite, fly, *form.MouthSprite, mouth) ||
            Touch(*fly2.Item->Sprite, fly, *form.MouthSprite, mouth)) {
            return true;
        }
    }
    return false;
}

// The soonest catch from here: Ctrl read in frame T - 2, the catch tested in frame T. The
// key of frame 1 is already in speed; frames 2 .. T - 3 may each change one speed by one,
// which moves the bird by T - j + 1 pixels by frame T for a change in frame j. Whether the
// needed correction fits is judged from that sum; the plan is made again every frame.
TAutopilot::TPlan TAutopilot::BestCatch(TPoint bird, TPoint speed, std::int32_t firstFrame,
                                        std::int32_t ground) const {
    TPlan best;
    const std::int64_t r = Mask.Radius;
    for (std::int32_t t = std::max(firstFrame, PeckFrames + 1); t <= Horizon; ++t) {
        // The sum of T - j + 1 over frames 2 .. T - 3. For t = 6 a change in frame 2 gives 5
        // pixels and one in frame 3 gives 4, together 9 = 5 * 6 / 2 - 6. Below 5 there is no frame
        // left to steer in.
        const std::int64_t capacity = t >= 5 ? std::int64_t{t - 1} * t / 2 - 6 : 0;
        const std::int64_t baseX = std::int64_t{bird.X} + std::int64_t{speed.X} * t;
        const std::int64_t baseY = std::int64_t{bird.Y} + std::int64_t{speed.Y} * t;
        for (const std::int32_t k : Slots) {
            const TPoint fly = Forecasts[static_cast<std::size_t>(k)].Points[t - 1];
            const std::int64_t targetY = std::int64_t{fly.Y} + Mask.Centre.Y;
            // Y grows downwards, so targetY - r is the highest place that still hits; if even that
            // is below the ground line, the bird cannot get there.
            if (targetY - r > ground) {
                continue;
            }
            const std::int64_t dx = std::int64_t{fly.X} + Mask.Centre.X - baseX;
            const std::int64_t dy = targetY - baseY;
            // Both axes draw on one capacity, since a frame's key changes only one of the speeds.
            // With r = 3, dx = 10 and dy = -5 the need is 7 + 2 = 9, which just fits at t = 6 with
            // no slack.
            const std::int64_t need = std::max<std::int64_t>(0, std::llabs(dx) - r) +
                                      std::max<std::int64_t>(0, std::llabs(dy) - r);
            // The first fly that fits at this t is taken, and a later one replaces it only with
            // more slack. Frames of 0 means no plan.
            if (need <= capacity && (best.Frames != t || capacity - need > best.Slack)) {
                best = {t, capacity - need};
            }
        }
        if (best.Frames != 0) {
            return best;
        }
    }
    return best;
}

// No catch in sight: drift towards the middle of the flies' area and slow down there.
std::uint16_t TAutopilot::Wander(TPoint bird, TPoint speed, std::int32_t ground) const {
    if (bird.Y >= ground) {
        return VK_UP;
    }
    const TPoint goal{320, 150};
    auto wanted = [](std::int32_t from, std::int32_t to) {
        // The wanted speed is a twentieth of the distance, 6 at most: 100 pixels away asks for 5,
        // and under 20 pixels asks for 0, which brakes the bird.
        return std::clamp((to - from) / 20, -6, 6);
    };
    const std::int32_t ex = wanted(bird.X, goal.X) - speed.X;
    const std::int32_t ey = wanted(bird.Y, goal.Y) - speed.Y;
    if (ex == 0 && ey == 0) {
        return 0;
    }
    // Only one key fits in a turn, so the larger speed error goes first; a tie goes to the
    // horizontal one.
    if (std::abs(ex) >= std::abs(ey)) {
        return ex < 0 ? VK_LEFT : VK_RIGHT;
    }
    return ey < 0 ? VK_UP : VK_DOWN;
}

void TAutopilot::PlayTurn(const TForm1& form) {
    if (form.BirdItem1 == nullptr || form.DroppingItem == nullptr || !form.MouthSprite ||
        form.Level < 1 || form.Level > LevelCount) {
        return;
    }
    Slots.clear();
    const std::int32_t count =
        std::min(form.FlyCount[static_cast<std::size_t>(form.Level)], MaxFlies);
    for (std::int32_t k = 1; k <= count; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (form.Flies1[slot] && form.Flies2[slot] && form.Flies1[slot]->Item &&
            form.Flies2[slot]->Item && k != form.CaughtFly) {
            // Done even while the bird pecks, ahead of the return below, so that the forecasts
            // keep pace with the flies and need no rebuilding afterwards.
            UpdateForecast(k, *form.Flies1[slot]);
            Slots.push_back(k);
        } else {
            Forecasts[slot] = TForecast{};
        }
    }
    // The sequence runs its three frames; any key now would spoil its aim.
    if (Slots.empty() || form.Pecking) {
        return;
    }
    const auto first = static_cast<std::size_t>(Slots.front());
    UpdateMask(form, *form.Flies1[first], *form.Flies2[first]);

    const std::int32_t ground = form.GroundLine();
    // If the dropping lands in 5 frames, Ctrl can be read in frame 6 and the catch tested in frame
    // 8, which is the firstFrame of 5 + 1 + 3 - 1 below.
    const bool falling = form.DroppingItem->Visible;
    if (!falling && PeckWillCatch(form, ground)) {
        Tap(VK_CONTROL);
        return;
    }
    // Ctrl is refused until the frame after the dropping lands.
    const std::int32_t firstFrame = falling ? FramesToLanding(form) + 1 + PeckFrames - 1 : 0;

    const TPoint bird{form.BirdItem1->X, form.BirdItem1->Y};
    const TPoint speed{form.SpeedX, form.SpeedY};
    struct TChoice {
        std::uint16_t Key;
        TPoint Change;
    };
    // No key comes first, and a later choice must be strictly better to replace it, so the bird is
    // left alone when steering gains nothing.
    constexpr std::array<TChoice, 5> choices{
        {{0, {0, 0}}, {VK_LEFT, {-1, 0}}, {VK_RIGHT, {1, 0}}, {VK_UP, {0, -1}}, {VK_DOWN, {0, 1}}}};
    std::uint16_t bestKey = 0;
    TPlan bestPlan;
    for (const TChoice& choice : choices) {
        TPoint next{speed.X + choice.Change.X, speed.Y + choice.Change.Y};
        // A bird standing on the ground only lifts off with Up; the rest is undone.
        if (bird.Y == ground && next.Y >= 0) {
            next = {};
        }
        const TPlan plan = BestCatch(bird, next, firstFrame, ground);
        if (plan.Frames == 0) {
            continue;
        }
        // Sooner wins; at the same frame the plan with more slack wins, as it leaves more room for
        // correction.
        if (bestPlan.Frames == 0 || plan.Frames < bestPlan.Frames ||
            (plan.Frames == bestPlan.Frames && plan.Slack > bestPlan.Slack)) {
            bestPlan = plan;
            bestKey = choice.Key;
        }
    }
    if (bestPlan.Frames == 0) {
        bestKey = Wander(bird, speed, ground);
    }
    if (bestKey != 0) {
        Tap(bestKey);
    }
}
