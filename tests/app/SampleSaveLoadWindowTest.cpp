#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "app/Program.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"
#include "scenes/sample/CallSaveLoad.h"
#include "scenes/sample/SampleSaveLoad.h"
#include "scenes/sample/SomeEnemy.h"
#include "store/ObjectGraph.h"
#include "store/SaveHandler.h"

namespace {

using Engine::Vector3;
using Stowhold::SomeEnemy;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Plays the sample at the window as a person would, by mouse clicks on its buttons: pushes the
// first enemy, saves once it has come to rest, pushes it again and then, if asked to, loads.
// It outlives the scene loads that the load button makes.
class Player : public Engine::Component {
    ENGINE_COMPONENT("Testing.Player", Player, Engine::Component)

public:
    static constexpr int kPush = 10;
    static constexpr int kSave = 300;
    static constexpr int kPushAgain = 310;
    static constexpr int kLoad = 345;
    static constexpr int kEnd = 400;

    struct Record {
        bool load = false;
        int frames = 0;
        Vector3 start{0.0f};
        Vector3 atSave{0.0f};
        float speedAtSave = -1.0f;
        Vector3 beforeLoad{0.0f};
        Vector3 atEnd{0.0f};
        Engine::Ref<SomeEnemy> enemyAtEnd;
    };
    Record* record = nullptr;

protected:
    void Awake() override { GetWorld().DontDestroyOnLoad(GetGameObject()); }

    void Update() override {
        const int frame = ++record->frames;
        const Engine::Ref<SomeEnemy> enemy = GetWorld().FindObjectOfType<SomeEnemy>();
        const Vector3 at = enemy->GetTransform().Position();
        if (frame == 1) {
            record->start = at;
        } else if (frame == kPush || frame == kPushAgain) {
            Click("Force");
        } else if (frame == kSave) {
            record->atSave = at;
            record->speedAtSave = glm::length(enemy->GetComponent<Engine::Rigidbody>()->Velocity());
            Click("SaveButton");
        } else if (frame == kLoad) {
            record->beforeLoad = at;
            if (record->load) {
                Click("LoadButton");
            }
        } else if (frame == kEnd) {
            record->atEnd = at;
            record->enemyAtEnd = enemy;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

private:
    // A press and release of the left button in the middle of the control, in window pixels.
    void Click(const std::string& name) {
        const Engine::GameObject* control = GetWorld().Find("SaveLoad/SaveLoadTest/" + name);
        if (!control) {
            ADD_FAILURE() << "no control " << name << " at frame " << record->frames;
            return;
        }
        const Engine::ScreenRect rect = control->GetComponent<Engine::UiRect>()->ScreenRectangle();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(rect.x + rect.width / 2);
            event.button.y = static_cast<int>(rect.y + rect.height / 2);
            SDL_PushEvent(&event);
        }
    }
};

struct Played {
    Player::Record record;
    std::filesystem::path shot;
    std::unique_ptr<Vitrok::App::Program> program;
};

// One windowed run of the program on the sample, played by the Player; the program is kept so
// that its world can still be read.
void Play(Played& played, const std::filesystem::path& data, bool load) {
    played.record.load = load;
    Vitrok::App::Options options;
    options.size = {kWidth, kHeight};
    options.scene = "sample-played";
    options.dataDir = data;
    options.seed = 11;
    options.frames = Player::kEnd + 100;
    options.screenshot = played.shot;
    played.program = std::make_unique<Vitrok::App::Program>(options);
    played.program->RegisterScene("sample-played", [&played](Engine::World& world) {
        Scenes::BuildSampleSaveLoad(world);
        world.CreateObject("Player").AddComponent<Player>().record = &played.record;
    });
    std::ostringstream errors;
    ASSERT_EQ(played.program->Run(errors), 0) << errors.str();
    ASSERT_EQ(played.record.frames, Player::kEnd) << "the run ended where the player quit";
}

struct Image {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    ~Image() { stbi_image_free(pixels); }
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

// Grass of the arena: green well above red and blue.
bool IsGrass(const std::array<int, 3>& rgb) {
    return rgb[1] > rgb[0] + 40 && rgb[1] > rgb[2] + 40;
}

// Save, push the enemy, load: it is back where it was saved, on the screen too. The pair of
// screenshots (pushed, restored) goes to $VITROK_SHOT_DIR when that is set, else to a
// temporary folder.
TEST(SampleSaveLoadWindow, SavePushLoadBringsTheEnemyBack) {
    const Testing::TempFolder folder;
    const char* shotDir = std::getenv("VITROK_SHOT_DIR");
    const std::filesystem::path shots = shotDir ? std::filesystem::path(shotDir) : folder.Path();

    Played pushed;
    pushed.shot = shots / "snapshot-sample-pushed.png";
    Play(pushed, folder.Path() / "pushed", false);
    // One world at a time, as in the program: the sample's controls belong to the first one.
    pushed.program.reset();
    Played restored;
    restored.shot = shots / "snapshot-sample-restored.png";
    Play(restored, folder.Path() / "restored", true);
    const Player::Record& seen = restored.record;

    EXPECT_GT(glm::length(seen.atSave - seen.start), 0.3f) << "the first push moved it";
    EXPECT_LT(seen.speedAtSave, 0.2f) << "at rest when saved";
    EXPECT_GT(glm::length(seen.beforeLoad - seen.atSave), 0.3f) << "the second push moved it";
    EXPECT_GT(glm::length(pushed.record.atEnd - pushed.record.atSave), 0.3f)
        << "without a load it stays away";
    EXPECT_LT(glm::length(seen.atEnd - seen.atSave), 0.1f) << "back where it was saved";

    // The snapshot on disk holds that placement.
    const auto snapshot = std::dynamic_pointer_cast<Stowhold::SaveHandler::SaveData>(
        ObjectGraph::ReadFile(folder.Path() / "restored" / "MySavegame.bin").value());
    ASSERT_NE(snapshot, nullptr);
    const auto enemy =
        std::dynamic_pointer_cast<SomeEnemy::MySaveData02>(snapshot->staticObjSaveDatas.at(0));
    ASSERT_NE(enemy, nullptr);
    EXPECT_LT(glm::length(enemy->transform.pos.Get() - seen.atSave), 0.05f);

    // And the screen shows the enemy there: its body covers the grass at its place.
    Engine::World& world = restored.program->GetWorld();
    const Engine::Ref<Engine::Camera> camera = world.FindObjectOfType<Engine::Camera>();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(seen.enemyAtEnd);
    const auto body = camera->WorldToScreenPoint(
        seen.enemyAtEnd->GetTransform().TransformPoint(Vector3(0.0f, 0.8f, 0.0f)), kWidth, kHeight);
    ASSERT_TRUE(body.has_value());
    Image image;
    int channels = 0;
    image.pixels = stbi_load(restored.shot.c_str(), &image.width, &image.height, &channels, 3);
    ASSERT_NE(image.pixels, nullptr);
    ASSERT_EQ(image.width, kWidth);
    const int x = static_cast<int>(body->x);
    const int y = static_cast<int>(body->y);
    ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << x << ", " << y;
    EXPECT_FALSE(IsGrass(image.At(x, y))) << "the enemy is drawn at " << x << ", " << y;
}

}  // namespace
