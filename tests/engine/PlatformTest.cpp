/*
 * Checks basic engine services one at a time: seeded random numbers, calendar time and time zones,
 * a clock that can be set, a bounded log, and materials shared between renderers. Each test builds
 * what it needs, and just the renderer test needs a world, because it copies stored and live
 * objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "engine/math/Color.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/ZoneGuard.h"

namespace {

TEST(Random, SameSeedDrawsTheSameNumbersAndRangesKeepTheirEnds) {
    Engine::Random a(42);
    Engine::Random b(42);
    std::map<int, int> counts;
    for (int i = 0; i < 6000; ++i) {
        const float value = a.Value();
        // Each draw from a is matched by the same kind of draw from b, even where b's result is
        // dropped, so both generators stay at the same point in their sequences.
        EXPECT_EQ(value, b.Value());
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        const int drawn = a.Range(2, 5);
        b.Range(2, 5);
        ++counts[drawn];
        const float ranged = a.Range(1.0f, 1.5f);
        b.Range(1.0f, 1.5f);
        EXPECT_GE(ranged, 1.0f);
        EXPECT_LE(ranged, 1.5f);
    }
    EXPECT_EQ(counts.size(), 3u) << "max is excluded";
    for (const auto& [value, count] : counts) {
        // 6000 draws over the three values 2, 3 and 4 give about 2000 each, and the fixed seed
        // makes the counts repeatable.
        EXPECT_NEAR(count, 2000, 200) << value;
    }
    EXPECT_EQ(a.Range(3, 3), 3) << "an empty range gives its minimum";
}

TEST(DateTime, CivilDatesAndTimeZones) {
    const Testing::ZoneGuard zone("UTC-2");  // two hours ahead of universal time
    const auto local = Engine::DateTime::FromCivil(2021, 5, 1, 12, 0, 0, Engine::DateTimeKind::Local);
    // 737910 whole days from 1 January of year 1 plus 12 hours, in ticks of 100 nanoseconds. The
    // zone plays no part until ToUniversal, which takes off two hours and gives 10:00.
    EXPECT_EQ(local.ticks, 637554672000000000);
    const auto universal = local.ToUniversal();
    EXPECT_EQ(universal.ticks, local.ticks - 2 * 3600 * Engine::TimeSpan::kTicksPerSecond);
    EXPECT_EQ(universal.ToLocal().ticks, local.ticks);
    EXPECT_EQ(Engine::DateTime::FromCivil(1, 1, 1, 0, 0, 0, Engine::DateTimeKind::Unspecified).ticks, 0);
}

TEST(Clock, CanBeSetAndMovedOn) {
    Engine::Clock clock;
    const auto start = Engine::DateTime::FromCivil(2026, 1, 2, 10, 0, 0, Engine::DateTimeKind::Local);
    clock.Set(start);
    clock.Advance(Engine::TimeSpan::FromMinutes(60));
    EXPECT_DOUBLE_EQ((clock.Now() - start).TotalMinutes(), 60.0);
    EXPECT_EQ(clock.Now().kind, Engine::DateTimeKind::Local);
}

TEST(Log, KeepsABoundedRecord) {
    Engine::Log log;
    log.SetSink({});
    for (std::size_t i = 0; i < Engine::Log::kRecordSize + 5; ++i) {
        log.Warning("w" + std::to_string(i));
    }
    EXPECT_EQ(log.Entries().size(), Engine::Log::kRecordSize);
    // Five entries more than fit push out w0 to w4, so the oldest one kept is w5.
    EXPECT_EQ(log.Entries().front().message, "w5");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "w1000"), 1u);
}

TEST(Renderer, OwnMaterialCopiesAffectOneRendererOnly) {
    Engine::World world;
    auto shared = std::make_shared<Engine::Material>("Glass");
    shared->SetColor("_BaseColor", Engine::Color::White());
    Engine::GameObject& stored = world.CreateTemplate("Panel");
    auto& renderer = stored.AddComponent<Engine::Renderer>();
    // One material fills both slots, so a write that reached it would show in the second renderer
    // and in the shared material checked below.
    renderer.SetSharedMaterials({shared, shared});

    const auto first = world.Instantiate(renderer);
    const auto second = world.Instantiate(renderer);
    first->OwnMaterial().SetColor("_BaseColor", Engine::Color{1, 0, 0, 1});
    EXPECT_EQ(first->OwnMaterial().GetColor("_BaseColor"), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(second->SharedMaterial()->GetColor("_BaseColor"), Engine::Color::White());
    EXPECT_EQ(shared->GetColor("_BaseColor"), Engine::Color::White());
    EXPECT_EQ(first->OwnMaterials().size(), 2u);
    EXPECT_EQ(first->OwnMaterials()[0], &first->OwnMaterial()) << "a copy is made once and kept";

    // first already has its own copy here, and third must not end up writing to that one.
    const auto third = world.Instantiate(*first);
    third->OwnMaterial().SetColor("_BaseColor", Engine::Color{0, 0, 1, 1});
    EXPECT_EQ(first->OwnMaterial().GetColor("_BaseColor"), (Engine::Color{1, 0, 0, 1}))
        << "a copy of a live renderer makes copies of its own";
}

}  // namespace
