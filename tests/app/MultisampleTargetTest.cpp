#include <gtest/gtest.h>

#include <string_view>

#include "DisplayFixture.h"
#include "engine/math/Color.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/MultisampleTarget.h"
#include "platform/render/UiPainter.h"

namespace {

using Vitrok::Platform::FillCut;
using Vitrok::Platform::ImageFill;
using Vitrok::Platform::MultisampleTarget;

class Multisampling : public Testing::DisplayTest {
protected:
    // A white wedge over black, its sides slanted, in a frame of `size` pixels: through
    // `target` when there is one, else straight to the window.
    void DrawWedge(MultisampleTarget* target, int size) {
        if (target) {
            target->Begin(size, size);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        glViewport(0, 0, size, size);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto& painter = renderer->Painter();
        painter.Begin(size, size);
        const float margin = float(size) / 8.0f;
        painter.DrawImage({margin, margin, float(size) - 2 * margin, float(size) - 2 * margin},
                          Engine::Color::White(), nullptr,
                          ImageFill{FillCut::Radial, 0.3f, 2, true});
        painter.End();
        if (target) {
            target->Resolve();
        }
        frame = Vitrok::Platform::CaptureFrame(size, size);
    }

    // Pixels of the last frame, within its first `size` rows and columns, neither black nor white.
    int Shaded(int size) const {
        int shaded = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const int red = At(x, y).r;
                shaded += red > 10 && red < 245 ? 1 : 0;
            }
        }
        return shaded;
    }

    static bool Offers(int samples) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        return most >= samples;
    }
};

TEST_F(Multisampling, ASmoothedFrameShadesTheEdgesThatAPlainOneStepsAcross) {
    if (!Offers(4)) {
        GTEST_SKIP() << "the driver offers no 4 samples a pixel";
    }
    DrawWedge(nullptr, kSize);
    EXPECT_EQ(Shaded(kSize), 0) << "the window itself draws plain pixels";

    MultisampleTarget target(4);
    EXPECT_EQ(target.Samples(), 0) << "no image before the first frame";
    DrawWedge(&target, kSize);
    EXPECT_EQ(target.Samples(), 4);
    // Its slanted side runs across some sixty columns: a shade on most of them.
    EXPECT_GT(Shaded(kSize), 30);
    // Inside the wedge and outside it, the plain colours. The wedge starts at the top, clockwise.
    EXPECT_EQ(At(kSize / 2 + 20, kSize / 2 - 10).r, 255);
    EXPECT_EQ(At(kSize / 2 - 20, kSize / 2 + 10).r, 0);
}

// A window that grows or shrinks: its next frame is drawn whole, at its new size.
TEST_F(Multisampling, AFrameOfAnotherSizeIsDrawnWhole) {
    if (!Offers(4)) {
        GTEST_SKIP() << "the driver offers no 4 samples a pixel";
    }
    MultisampleTarget target(4);
    const int half = kSize / 2;
    DrawWedge(&target, half);
    EXPECT_GT(Shaded(half), 15);
    EXPECT_EQ(At(half / 2 + 10, half / 2 - 5).r, 255);
    EXPECT_EQ(At(half / 2 - 10, half / 2 + 5).r, 0);
    DrawWedge(&target, kSize);
    EXPECT_GT(Shaded(kSize), 30);
    // Near the corner away from the small frame's, where only a larger image reaches.
    EXPECT_EQ(At(kSize * 3 / 4, kSize / 2 - 5).r, 255);
    EXPECT_EQ(At(kSize / 2 - 20, kSize / 2 + 10).r, 0);
    DrawWedge(&target, half);
    EXPECT_EQ(At(half / 2 + 10, half / 2 - 5).r, 255);
}

TEST_F(Multisampling, WithoutSamplesFramesGoStraightToTheWindow) {
    MultisampleTarget target(0);
    EXPECT_FALSE(target.Begin(kSize, kSize));
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    DrawWedge(&target, kSize);
    EXPECT_EQ(target.Samples(), 0);
    EXPECT_EQ(Shaded(kSize), 0);
    EXPECT_EQ(At(kSize / 2 + 20, kSize / 2 - 10).r, 255);
}

// Mesa's software rasterisers draw plain pixels, as they drew the multisampled window the game
// once asked for; a graphics card smooths its frames.
TEST_F(Multisampling, TheRendererSmoothsFramesOnGraphicsCardsOnly) {
    const auto* const name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    const bool software = renderer.find("llvmpipe") != std::string_view::npos ||
                          renderer.find("softpipe") != std::string_view::npos;
    EXPECT_EQ(Vitrok::Platform::FrameSamples(), software ? 0 : 4) << renderer;
    world.Step(1.0f / 60.0f);
    this->renderer->Draw(world, nullptr, kSize, kSize);
    EXPECT_EQ(this->renderer->Samples(), software ? 0 : 4) << renderer;
}

}  // namespace
