/*
 * Checks the sounds the game makes in code by measuring their samples: length, peak, zero
 * crossings and the step across the music's loop point. The sounds are made on first use, so one
 * test also compares two banks made in different orders. The rest covers how shattering cells are
 * counted along a line, from their positions and times, and how such a place is turned into the
 * pitch of the glass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sound/GameSounds.h"
#include "sound/LinePlaces.h"
#include "sound/WallSounds.h"

namespace {

using Engine::SoundRef;
using Vitrok::GameSounds;
using Vitrok::LinePlaces;

const GameSounds& Sounds() {
    // Made once and shared by the tests, so samples that one test has asked for are not computed
    // again by the next.
    static const GameSounds sounds = Vitrok::MakeGameSounds(44100);
    return sounds;
}

std::vector<SoundRef> Effects(const GameSounds& s) {
    // The order must match the list of names in the test below, which pairs the two by index.
    return {s.throwBlock,   s.paint,   s.glass,  s.unitDrop, s.unitHit, s.towerHit, s.kingStrike,
            s.blockShatter, s.victory, s.defeat, s.button,   s.coin,    s.spin,     s.spinStop};
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

// How often the sound crosses zero, per second: high for bright sounds, low for deep ones.
double Crossings(const Engine::Sound& sound) {
    int crossings = 0;
    for (std::size_t i = 1; i < sound.Samples().size(); ++i) {
        // A sample of exactly 0 counts as positive, so a stretch of silence adds no crossings.
        crossings += (sound.Samples()[i - 1] < 0.0f) != (sound.Samples()[i] < 0.0f);
    }
    return crossings / sound.Seconds();
}

TEST(GameSounds, EveryEffectIsMadeNamedShortAndBelowClipping) {
    const std::vector<std::string> names{
        "throw",   "paint",   "glass",  "drop",   "unit hit", "tower hit", "king strike",
        "shatter", "victory", "defeat", "button", "coin",     "spin",      "stop"};
    const std::vector<SoundRef> effects = Effects(Sounds());
    ASSERT_EQ(effects.size(), names.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ASSERT_TRUE(effects[i]) << names[i];
        const Engine::Sound& sound = *effects[i];
        EXPECT_EQ(sound.name, names[i]);
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_GT(sound.Seconds(), 0.04) << sound.name;
        EXPECT_LT(sound.Seconds(), 2.0) << sound.name;
        // The effects share one peak of 0.8, which keeps any of them from sounding alone at full
        // scale.
        EXPECT_NEAR(Peak(sound.Samples()), 0.8f, 1e-4f) << sound.name;
        EXPECT_TRUE(std::none_of(sound.Samples().begin(), sound.Samples().end(), [](float s) {
            return std::isnan(s);
        })) << sound.name;
        // An effect that stops on a loud sample clicks.
        EXPECT_LT(std::abs(sound.Samples().back()), 0.01f) << sound.name;
    }
}

TEST(GameSounds, TheSameSoundsAreMadeEveryTimeWhateverTheOrderTheyAreFirstPlayedIn) {
    const GameSounds again = Vitrok::MakeGameSounds(44100);
    const std::vector<SoundRef> first = Effects(Sounds());
    const std::vector<SoundRef> second = Effects(again);
    // Nothing is made until it is asked for; then the second bank is made last to first.
    EXPECT_FALSE(again.music->IsMade());
    EXPECT_TRUE(std::none_of(second.begin(), second.end(),
                             [](const SoundRef& sound) { return sound->IsMade(); }));
    // Asking for samples is what makes a sound. If the sounds drew on one shared random sequence,
    // this reversed order would change them and the exact comparison below would fail.
    again.music->Samples();
    for (auto sound = second.rbegin(); sound != second.rend(); ++sound) {
        (*sound)->Samples();
    }
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->Samples(), second[i]->Samples()) << first[i]->name;
    }
    EXPECT_EQ(Sounds().music->Samples(), again.music->Samples());
}

TEST(GameSounds, GlassIsBrightAndTheTowerDeep) {
    const GameSounds& s = Sounds();
    // The ratios put the effects in order by brightness, with more than a factor of two between
    // neighbours: glass, then paint, then the tower hit.
    EXPECT_GT(Crossings(*s.glass), 2 * Crossings(*s.paint));
    EXPECT_GT(Crossings(*s.paint), 2 * Crossings(*s.towerHit));
    EXPECT_LT(Crossings(*s.towerHit), 1000.0);
}

TEST(GameSounds, TheMusicIsAnEightSecondLoopWithoutASeam) {
    const Engine::Sound& music = *Sounds().music;
    EXPECT_EQ(music.name, "music");
    EXPECT_EQ(music.Samples().size(), 8u * 44100u);
    EXPECT_LE(Peak(music.Samples()), 0.6f + 1e-4f);
    // Across the seam the wave moves no more than it does anywhere inside the loop.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < music.Samples().size(); ++i) {
        largestStep = std::max(largestStep, std::abs(music.Samples()[i] - music.Samples()[i - 1]));
    }
    // The loop jumps from the last sample to the first. A larger step there than anywhere inside
    // would be heard as a click on each repeat.
    EXPECT_LE(std::abs(music.Samples().front() - music.Samples().back()), largestStep);
    // Not a drone: the first bar and the third differ.
    const auto bar = [&music](int index) {
        // A bar is two seconds, 88200 samples, so the loop holds four and indexes 0 to 3 are
        // valid.
        const auto start = music.Samples().begin() + index * 2 * 44100;
        return std::vector<float>(start, start + 2 * 44100);
    };
    EXPECT_NE(bar(0), bar(2));
}

// ---- Places in a clearing line ----------------------------------------------------------------

struct Shatter {
    Engine::Vector2Int cell;
    double time;
    // The place expected for this cell, counted from 0 at the start of its line.
    int place;
};

void ExpectPlaces(const std::vector<Shatter>& shatters) {
    // A new counter for each list, so lines from one call do not run on into the next. Within a
    // list the order matters, as each place depends on the shatters before it.
    LinePlaces places;
    for (const Shatter& shatter : shatters) {
        EXPECT_EQ(places.PlaceOf(shatter.cell, shatter.time), shatter.place)
            << "cell (" << shatter.cell.x << ", " << shatter.cell.y << ") at " << shatter.time;
    }
}

TEST(LinePlaces, ARowCountsAlongItsCellsAndAColumnUpIts) {
    ExpectPlaces({{{0, 2}, 0.0, 0}, {{1, 2}, 0.1, 1}, {{2, 2}, 0.2, 2}, {{3, 2}, 0.3, 3}});
    ExpectPlaces({{{3, 0}, 0.0, 0}, {{3, 1}, 0.25, 1}, {{3, 2}, 0.5, 2}});
}

TEST(LinePlaces, BonusPausesKeepTheLineButALongPauseStartsAnew) {
    // A tripled panel holds a column for three steps of 0.25 s.
    ExpectPlaces({{{1, 0}, 0.0, 0}, {{1, 1}, 0.75, 1}, {{1, 2}, 1.0, 2}});
    // The cells are neighbours, but two seconds apart, so the second starts a line of its own. The
    // 0.75 s pause above still continues its line.
    ExpectPlaces({{{0, 0}, 0.0, 0}, {{1, 0}, 2.0, 0}});
}

// The shared panel at 0.2 s gets place 2 from the row, but it also carries the column on: (2, 2)
// follows it at 0.5 s and gets place 2 there, after (2, 0) and (2, 1).
TEST(LinePlaces, ARowAndAColumnClearingTogetherCountApart) {
    // The paint at (2, 1) completed row 1 and column 2 of a 4 by 3 wall; the panel they share
    // shatters once, with the row.
    ExpectPlaces({{{0, 1}, 0.0, 0},
                  {{2, 0}, 0.0, 0},
                  {{1, 1}, 0.1, 1},
                  {{2, 1}, 0.2, 2},
                  {{3, 1}, 0.3, 3},
                  {{2, 2}, 0.5, 2}});
}

// Cell (2, 0) skips one after (0, 0), and (1, 1) touches the earlier cells only diagonally.
// Neither continues a row or column, however close in time.
TEST(LinePlaces, ACellThatFollowsNoLineIsAFirst) {
    ExpectPlaces({{{0, 0}, 0.0, 0}, {{2, 0}, 0.1, 0}, {{1, 1}, 0.2, 0}, {{0, 0}, 0.3, 0}});
}

TEST(GlassPitch, RisesAWholeToneAPlaceUpToALimit) {
    EXPECT_FLOAT_EQ(Vitrok::WallSounds::GlassPitch(0), 1.0f);
    // A whole tone is a sixth of an octave, so six places double the pitch.
    EXPECT_NEAR(Vitrok::WallSounds::GlassPitch(6), 2.0f, 1e-5f);
    for (int place = 1; place < 9; ++place) {
        EXPECT_GT(Vitrok::WallSounds::GlassPitch(place), Vitrok::WallSounds::GlassPitch(place - 1));
    }
    // Place 9 is the highest step, about 2.83 times the normal speed; later places keep it.
    // Negative places are treated as 0.
    EXPECT_FLOAT_EQ(Vitrok::WallSounds::GlassPitch(40), Vitrok::WallSounds::GlassPitch(9));
    EXPECT_FLOAT_EQ(Vitrok::WallSounds::GlassPitch(-3), 1.0f);
}

}  // namespace
