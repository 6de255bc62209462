#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Gui.h"

namespace Engine {

// A text label over its element's rectangle. The font size is in canvas units, so it scales
// with the canvas. Drawn only while its object is active in the hierarchy; unlike an image it
// lets the pointer through unless told to catch it.
class Text : public Component {
    ENGINE_COMPONENT("Text", Text, Component)

public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // At least 1.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size < 1 ? 1 : size; }

    const ::Engine::Color& GetColor() const { return _color; }
    void SetColor(const ::Engine::Color& color) { _color = color; }

    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }

    bool CatchesPointer() const { return _catchesPointer; }
    void SetCatchesPointer(bool catches) { _catchesPointer = catches; }

private:
    static void Describe(TypeBuilder<Text>& type);

    std::string _text;
    int _fontSize = 40;
    ::Engine::Color _color = ::Engine::Color::White();
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _catchesPointer = false;
};

}  // namespace Engine
