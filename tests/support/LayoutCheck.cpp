/*
 * Checks where interface elements ended up on the screen. LaidOut first resolves the requested
 * names through FindUnder and stops at the first one missing. It then measures each element with
 * Extent, tests it against the window, tests buttons for reachability and compares elements in
 * pairs. Geometry faults are gathered into one message, so a single failure describes them
 * together. Nothing here steps the world, so the caller must let the layout settle first.
 */
#include "tests/support/LayoutCheck.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Testing {

namespace {

// Takes the outer edges of both rectangles, then turns them back into a size. For (0, 0) 10 x 10
// and (5, -5) 10 x 10 the edges are 0 to 15 and -5 to 10, which gives (0, -5) 15 x 15.
Engine::ScreenRect Union(const Engine::ScreenRect& a, const Engine::ScreenRect& b) {
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    Engine::ScreenRect both{std::min(a.x, b.x), std::min(a.y, b.y), 0.0f, 0.0f};
    both.width = right - both.x;
    both.height = bottom - both.y;
    return both;
}

std::string Describe(const Engine::ScreenRect& rect) {
    std::ostringstream text;
    text << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
    return text.str();
}

// The walk starts at the parent, so an object does not count as its own ancestor.
bool IsAncestor(const Engine::GameObject& above, const Engine::GameObject& below) {
    for (const Engine::Transform* at = below.GetTransform().Parent(); at; at = at->Parent()) {
        if (&at->GetGameObject() == &above) {
            return true;
        }
    }
    return false;
}

// The shared span on an axis is negative when the rectangles are apart. Both spans must exceed the
// slack: spans of 0.2 across and 40 down are no overlap at a slack of 0.5.
bool Overlap(const Engine::ScreenRect& a, const Engine::ScreenRect& b, float slack) {
    const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return across > slack && down > slack;
}

}  // namespace

// The element needs a UiRect, which is read without a check; LaidOut makes sure of it beforehand.
// Its own rectangle counts even if it draws nothing itself.
Engine::ScreenRect Extent(const Engine::GameObject& element) {
    Engine::ScreenRect extent = element.GetComponent<Engine::UiRect>()->ScreenRectangle();
    const std::function<void(const Engine::GameObject&)> grow = [&](const Engine::GameObject& at) {
        for (const Engine::Transform* child : at.GetTransform().Children()) {
            const Engine::GameObject& object = child->GetGameObject();
            if (!object.ActiveInHierarchy()) {
                // Skips the whole branch, because nothing under an inactive object is shown.
                continue;
            }
            const bool draws =
                object.GetComponent<Engine::Image>() || object.GetComponent<Engine::Text>();
            // A child that is a mere container adds nothing to the extent, but its own children
            // are still visited below.
            if (const Engine::Ref<Engine::UiRect> rect = object.GetComponent<Engine::UiRect>();
                draws && rect) {
                extent = Union(extent, rect->ScreenRectangle());
            }
            grow(object);
        }
    };
    grow(element);
    return extent;
}

// An inactive match does not end the search, so an active object of the same name later in the
// tree can still be found.
const Engine::GameObject* FindUnder(const Engine::GameObject& root, std::string_view name) {
    if (root.Name() == name && root.ActiveInHierarchy()) {
        return &root;
    }
    for (const Engine::Transform* child : root.GetTransform().Children()) {
        if (const Engine::GameObject* found = FindUnder(child->GetGameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

::testing::AssertionResult LaidOut(Engine::World& world, const std::vector<Named>& screens) {
    const Engine::Vector2 window = world.GetUi().ScreenSize();
    constexpr float kSlack = 0.5f;  // pixels lost to rounding
    std::vector<std::pair<std::string, const Engine::GameObject*>> found;
    for (const Named& screen : screens) {
        const Engine::GameObject* root = world.Find(screen.root);
        if (!root) {
            return ::testing::AssertionFailure() << screen.root << " is not shown";
        }
        for (const char* name : screen.names) {
            const Engine::GameObject* element = FindUnder(*root, name);
            if (!element || !element->GetComponent<Engine::UiRect>()) {
                return ::testing::AssertionFailure() << name << " is not shown";
            }
            found.emplace_back(name, element);
        }
    }
    std::ostringstream faults;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& [name, element] = found[i];
        const Engine::ScreenRect rect = Extent(*element);
        // The slack widens the window on each side: a left edge at -0.4 passes, one at -0.6 is a
        // fault.
        if (rect.x < -kSlack || rect.y < -kSlack || rect.x + rect.width > window.x + kSlack ||
            rect.y + rect.height > window.y + kSlack) {
            faults << name << " " << Describe(rect) << " leaves the window; ";
        }
        if (element->GetComponent<Engine::Button>()) {
            const Engine::ScreenRect own =
                element->GetComponent<Engine::UiRect>()->ScreenRectangle();
            // The press is aimed at the button's own rectangle, not its extent, since children
            // that stick out would shift the centre.
            const Engine::Ref<Engine::GameObject> hit =
                world.GetUi().ElementAt({own.x + own.width * 0.5f, own.y + own.height * 0.5f});
            // A hit on something inside the button, such as its label, counts as reaching it.
            if (!hit || (hit.Get() != element && !IsAncestor(*element, *hit))) {
                faults << name << " is covered by " << (hit ? hit->Name() : "nothing") << "; ";
            }
        }
        // Starting after i compares each pair once. A name listed twice resolves to one object and
        // is reported as overlapping itself, so list each once.
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const auto& [otherName, other] = found[j];
            if (IsAncestor(*element, *other) || IsAncestor(*other, *element)) {
                continue;
            }
            const Engine::ScreenRect otherRect = Extent(*other);
            if (Overlap(rect, otherRect, kSlack)) {
                faults << name << " " << Describe(rect) << " overlaps " << otherName << " "
                       << Describe(otherRect) << "; ";
            }
        }
    }
    const std::string said = faults.str();
    if (!said.empty()) {
        return ::testing::AssertionFailure()
               << "on a window of " << window.x << " x " << window.y << ": " << said;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Testing
