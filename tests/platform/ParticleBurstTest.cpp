/*
 * Tests the maths that turns a playing particle system into single particles. The fixture builds a
 * world with one burst and plays it, and the tests then ask ParticleAt for a particle by index and
 * age, so no frame has to be stepped or drawn. The last test checks Scatter by itself, by counting
 * how its values spread over ten equal buckets.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/render/ParticleBurst.h"

namespace {

using Vitrok::Platform::Particle;
using Vitrok::Platform::ParticleAt;

class Burst : public ::testing::Test {
protected:
    Burst() {
        // The lines after the call dereference burst, so the scene callback has to have set it by
        // the time LoadScene returns.
        world.LoadScene([this](Engine::World& w) {
            burst = &w.CreateObject("Panel").AddComponent<Engine::ParticleSystem>();
        });
        // With a lifetime of one second an age reads as a share of the life: 0.1f is a tenth of
        // it, 0.9f nearly its end.
        burst->lifetime = 1.0f;
        burst->speed = 4.0f;
        burst->Play();
    }

    Engine::World world;
    Engine::ParticleSystem* burst = nullptr;
    const Engine::Vector3 origin{1.0f, 2.0f, 3.0f};
};

TEST_F(Burst, ParticlesFlyOutFallAndFadeOverTheirLifetime) {
    for (int index = 0; index < burst->burstCount; ++index) {
        Particle start;
        Particle early;
        Particle late;
        ASSERT_TRUE(ParticleAt(*burst, origin, index, 0.0f, start));
        ASSERT_TRUE(ParticleAt(*burst, origin, index, 0.1f, early));
        ASSERT_TRUE(ParticleAt(*burst, origin, index, 0.9f, late));
        EXPECT_NEAR(glm::distance(start.position, origin), 0.0f, 1e-5f)
            << "starts where it was played";
        EXPECT_GT(glm::distance(early.position, origin), 0.1f) << "flies out";
        EXPECT_LT(late.position.y, early.position.y) << "falls";
        EXPECT_LT(late.color.a, early.color.a) << "fades";
        EXPECT_LE(late.size, early.size) << "shrinks";
    }
}

TEST_F(Burst, NothingIsLeftOnceTheLifetimeIsOverOrBeforeThePlay) {
    Particle particle;
    // The lifetime's end is exclusive: at age 1.0f of 1.0f the particle is already gone, while age
    // 0.0f still gives one.
    EXPECT_FALSE(ParticleAt(*burst, origin, 0, 1.0f, particle));
    EXPECT_FALSE(ParticleAt(*burst, origin, 0, 5.0f, particle));
    EXPECT_FALSE(ParticleAt(*burst, origin, 0, -0.1f, particle));
}

TEST_F(Burst, TheSameBurstAlwaysLooksTheSameAndTheNextOneDifferent) {
    Particle first;
    Particle again;
    ASSERT_TRUE(ParticleAt(*burst, origin, 3, 0.2f, first));
    ASSERT_TRUE(ParticleAt(*burst, origin, 3, 0.2f, again));
    EXPECT_EQ(first.position, again.position);
    // Playing again is the one thing that changes between the samples; burst, index and age stay
    // the same, so the new position has to come from the play itself.
    burst->Play();
    Particle next;
    ASSERT_TRUE(ParticleAt(*burst, origin, 3, 0.2f, next));
    EXPECT_NE(first.position, next.position);
}

TEST(Scatter, SpreadsEvenlyOverTheUnitInterval) {
    int buckets[10] = {};
    for (std::uint32_t i = 0; i < 10000; ++i) {
        const float value = Vitrok::Platform::Scatter(i, 7, 1);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        // The two asserts above keep the index inside the array: 0.37f goes to bucket 3, and a
        // value of 1.0f would write past bucket 9.
        ++buckets[static_cast<int>(value * 10.0f)];
    }
    for (const int count : buckets) {
        // 10000 values over 10 buckets make 1000 each if even; 15 percent either way is allowed.
        EXPECT_NEAR(count, 1000, 150);
    }
}

}  // namespace
