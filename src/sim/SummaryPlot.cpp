// The balancing report's charts: four panels of bars on one picture.
#include <algorithm>
#include <cstdio>

#include "platform/image/Raster.h"
#include "sim/BalancingRun.h"

namespace ironlap {

namespace {

constexpr Rgba kInk{40, 40, 40, 255};
constexpr Rgba kGrid{220, 220, 220, 255};
// Indexed by the Skill value, 0 to 2, both for the key and for the bars.
constexpr Rgba kSkillColours[] = {{230, 140, 40, 255}, {60, 130, 220, 255}, {50, 170, 80, 255}};

// The decimals argument fills the * in the format. Text beyond 31 characters is cut off and does
// not overrun the buffer.
std::string number(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

/// A panel: a frame, a title, and bars scaled to `top`.
struct Panel {
    // Held by reference: a panel draws straight into the caller's picture, which has to outlive
    // it.
    Raster& img;
    float x0, y0, w, h;
    // The value at the panel's upper edge; bar() and yOf() divide by it, so it must be above 0.
    double top;
    void frame(const std::string& title) const {
        img.text(Vec2(x0, y0 - 26), title, 2, kInk);
        for (int k = 0; k <= 4; ++k) {
            // Five lines from the bottom up, as y grows downwards. A top of 8 is labelled 0.00,
            // 2.00 and so on to 8.00; from 10 upwards the decimals are dropped.
            const float y = y0 + h - h * static_cast<float>(k) / 4;
            img.line(x0, y, x0 + w, y, 1, kGrid);
            img.text(Vec2(x0 - 52, y - 6), number(top * k / 4, top >= 10 ? 0 : 2), 1.6f, kInk);
        }
    }
    void bar(float x, float width, double value, Rgba colour) const {
        // Values outside 0 to top are cut at the frame: 12 with a top of 8 gives a full bar.
        const float bh = static_cast<float>(std::clamp(value / top, 0.0, 1.0)) * h;
        // Filled with vertical strokes 1 pixel apart and 1.5 thick, so that neighbours overlap.
        for (float i = 0; i < width; i += 1) img.line(x + i, y0 + h, x + i, y0 + h - bh, 1.5f, colour);
    }
    float yOf(double value) const {
        return y0 + h - static_cast<float>(std::clamp(value / top, 0.0, 1.0)) * h;
    }
};

}  // namespace

// Draws the panels two by two, each with its own scale. Shares and win rates run to 1, while the
// lower two take their top from the data, so their bars cannot be compared between reports by
// height alone. The result is that of saving the picture.
bool BalancingSummary::writePlot(const std::string& file) const {
    Raster img(1400, 900, {250, 250, 248, 255});
    img.text(Vec2(30, 14), "BALANCING: " + scene + ", " + std::to_string(races) + " RACES", 2.4f, kInk);
    // The skills' key.
    for (size_t k = 0; k < 3; ++k) {
        const float x = 900 + 150 * static_cast<float>(k);
        img.disc(x, 22, 7, kSkillColours[k]);
        img.text(Vec2(x + 14, 15), std::string(skillName(static_cast<Skill>(k))), 2, kInk);
    }

    // 1: the player's place, share of each skill's races.
    Panel places{img, 90, 100, 560, 300, 1.0};
    places.frame("PLAYER'S PLACE, SHARE OF RACES (LAST: NOT HOME)");
    for (int p = 1; p <= kGridSlots + 1; ++p) {
        const float x = places.x0 + 80 * static_cast<float>(p - 1) + 8;
        for (size_t k = 0; k < 3; ++k) {
            const GroupFigures& g = bySkill[k];
            // A skill without races has no share to show, and the division below would be by zero.
            if (g.races == 0) continue;
            // Entry 0 holds the races without a finish and is drawn last, in column kGridSlots +
            // 1. A place reached in 3 of 12 races gives 0.25, a bar of 75 of the 300 pixels.
            const int n = g.places[static_cast<size_t>(p == kGridSlots + 1 ? 0 : p)];
            places.bar(x + 21 * static_cast<float>(k), 18, static_cast<double>(n) / g.races,
                       kSkillColours[k]);
        }
        img.text(Vec2(x + 20, places.y0 + places.h + 8), p <= kGridSlots ? std::to_string(p) : "-", 2, kInk);
    }

    // 2: win rate by grid slot and skill.
    Panel slots{img, 790, 100, 560, 300, 1.0};
    slots.frame("WIN RATE BY GRID SLOT");
    for (int slot = 1; slot <= kGridSlots; ++slot) {
        const float x = slots.x0 + 92 * static_cast<float>(slot - 1) + 10;
        for (size_t k = 0; k < 3; ++k) {
            // Slots count from 1 on the picture and from 0 in the array.
            const GroupFigures& g = bySkillAndSlot[k][static_cast<size_t>(slot - 1)];
            if (g.races > 0) slots.bar(x + 24 * static_cast<float>(k), 20, g.winRate(), kSkillColours[k]);
        }
        img.text(Vec2(x + 26, slots.y0 + slots.h + 8), std::to_string(slot), 2, kInk);
    }

    // 3: the winner's margin and the field's spread: median bars, 10%-90% whiskers.
    const double longest = std::max({winnerMargin.p90, fieldSpread.p90, 5.0});
    Panel gaps{img, 90, 530, 560, 300, std::ceil(longest)};
    gaps.frame("SECONDS: WINNER'S MARGIN, FIELD FIRST TO LAST");
    const std::pair<const Spread*, const char*> spreads[] = {{&winnerMargin, "MARGIN"},
                                                             {&fieldSpread, "FIELD"}};
    for (size_t i = 0; i < 2; ++i) {
        const Spread& s = *spreads[i].first;
        const float x = gaps.x0 + 120 + 220 * static_cast<float>(i);
        gaps.bar(x, 80, s.median, {120, 120, 200, 255});
        // The whisker runs down the middle of the 80 pixel bar, with a cap at each end.
        img.line(x + 40, gaps.yOf(s.p10), x + 40, gaps.yOf(s.p90), 3, kInk);
        img.line(x + 25, gaps.yOf(s.p10), x + 55, gaps.yOf(s.p10), 3, kInk);
        img.line(x + 25, gaps.yOf(s.p90), x + 55, gaps.yOf(s.p90), 3, kInk);
        img.text(Vec2(x + 5, gaps.y0 + gaps.h + 8), spreads[i].second, 2, kInk);
    }
    const float fiveY = gaps.yOf(5);
    img.line(gaps.x0, fiveY, gaps.x0 + gaps.w, fiveY, 2, {220, 60, 60, 255});

    // 4: a race's events: overtakes, respawns by cause, the rubber band's seconds (over the bots).
    const double perRace = races > 0 ? 1.0 / races : 0;
    // Band seconds are shown in tens to share a scale with the counts: 85 s becomes 8.5.
    const std::pair<double, const char*> events[] = {
        {overtakesPerRace, "OVERTAKES"},        {respawnsKilled * perRace, "KILLED"},
        {respawnsStuck * perRace, "STUCK"},     {respawnsOverturned * perRace, "OVERTURN"},
        {bandAbovePerRace / 10, "BAND>1 /10S"}, {bandBelowPerRace / 10, "BAND<1 /10S"},
    };
    // Starting at 1 keeps the panel's top above 0 when nothing happened.
    double most = 1;
    for (const auto& e : events) most = std::max(most, e.first);
    Panel per{img, 790, 530, 560, 300, std::ceil(most)};
    per.frame("A RACE: EVENTS, RUBBER BAND (TENS OF BOT SECONDS)");
    for (size_t i = 0; i < std::size(events); ++i) {
        const float x = per.x0 + 92 * static_cast<float>(i) + 14;
        per.bar(x, 60, events[i].first, {100, 100, 100, 255});
        // Every second label sits 16 pixels lower, so that neighbours do not run into each other.
        img.text(Vec2(x - 6, per.y0 + per.h + 8 + 16 * static_cast<float>(i % 2)), events[i].second, 1.4f,
                 kInk);
    }
    return img.savePng(file);
}

}  // namespace ironlap
