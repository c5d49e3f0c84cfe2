#include "platform/ui/TextInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Diagnostics.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace ironlap {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

void TextInput::Select() {
    if (UiSystem* ui = UiSystem::of(world()))
        ui->setFocus(this);
    else
        logWarning("TextInput '" + object().path() +
                   "': the World has no UI system, so nothing types into it");
}

void TextInput::Deselect() {
    if (UiSystem* ui = UiSystem::of(world()); ui && ui->focused() == this) ui->setFocus(nullptr);
}

bool TextInput::isSelected() const {
    const UiSystem* ui = UiSystem::of(world());
    return ui && ui->focused() == this;
}

size_t TextInput::length() const {
    size_t n = 0;
    for (unsigned char c : value) n += isContinuation(c) ? 0 : 1;
    return n;
}

void TextInput::type(std::string_view utf8) {
    size_t n = length();
    for (size_t i = 0; i < utf8.size();) {
        // Control characters (C0, DEL and C1) are dropped; a malformed byte is kept as U+FFFD, so
        // the text stays valid UTF-8 and shows the player where something odd was typed.
        const char32_t c = decodeUtf8(utf8, i);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        if (characterLimit > 0 && n >= static_cast<size_t>(characterLimit)) break;
        appendUtf8(c, value);
        ++n;
    }
}

void TextInput::backspace() {
    while (!value.empty()) {
        const auto c = static_cast<unsigned char>(value.back());
        value.pop_back();
        if (!isContinuation(c)) break;
    }
}

void TextInput::submit() {
    Deselect();
    if (submitOperation.empty()) return;
    if (!submitTarget) {
        logError("TextInput '" + object().path() + "' has no submitTarget for '" + submitOperation + "'");
        return;
    }
    submitTarget->send(submitOperation, {}, Reach::Self, Receiver::Required);
}

void TextInput::appendDrawItems(UiDrawList& list) const {
    list.add(drawItem(UiDrawKind::Rect));
    const float fontScale = std::abs(transform().lossyScale().y);
    UiDrawItem text = drawItem(UiDrawKind::Text);
    const bool empty = value.empty();
    text.text = empty ? placeholder : value;
    text.fontSize = fontSize * fontScale;
    text.color = empty ? Vec4(Vec3(textColor), textColor.a * 0.45f) : textColor;
    if (!text.text.empty()) list.add(std::move(text));
    if (!isSelected()) return;
    // The caret: a thin bar after the text, or before the placeholder while there is no text
    // (the text is centred; its width is guessed from the font size, since the kit does not
    // measure glyphs).
    const ScreenRect box = screenRect();
    const float charWidth = fontSize * fontScale * 0.55f;
    const float h = fontSize * fontScale;
    const float centre = box.x + box.width * 0.5f;
    // Placeholders are mostly capitals, wider than the average character.
    const float caretX = empty ? centre - static_cast<float>(placeholder.size()) * charWidth * 0.56f - 6
                               : centre + static_cast<float>(length()) * charWidth * 0.5f + 2;
    UiDrawItem caret = drawItem(UiDrawKind::Rect);
    caret.rect = {std::clamp(caretX, box.x + 4, box.x + box.width - 4), box.y + (box.height - h) * 0.5f,
                  std::max(2.0f, h * 0.08f), h};
    caret.color = textColor;
    list.add(std::move(caret));
}

}  // namespace ironlap
