// SPDX-License-Identifier: GPL-3.0-or-later
// A modal message box drawn in the game window: caption, icon, text, one OK button.
#pragma once

#include <memory>
#include <string>

#include "toolkit/bitmap.h"
#include "toolkit/element.h"
#include "toolkit/input_receiver.h"
#include "toolkit/scale.h"

namespace toolkit {

class Application;
class Canvas;
class TextRenderer;
struct DialogLayout;

namespace box {
constexpr unsigned Ok = 0x0000;
constexpr unsigned IconError = 0x0010;
constexpr unsigned IconWarning = 0x0030;
constexpr unsigned IconInformation = 0x0040;
constexpr unsigned SystemModal = 0x1000;
constexpr unsigned IconMask = 0x00F0; // the bits that choose the icon
} // namespace box

class MessageDialog final : public InputReceiver {
public:
    // Lays the box out centred on the application's screen at its scale. The text's lines end in
    // CR LF; tabs advance to the next tab stop.
    MessageDialog(Application& application, std::string caption, std::string text, unsigned flags);
    // The same on a screen of the given device size. The box's places and sizes are device pixels;
    // the input functions take logical positions.
    MessageDialog(TextRenderer& renderer, std::string caption, std::string text, unsigned flags, Size screen, const Scale& scale = {});

    const std::string& caption() const { return caption_; }
    const std::string& text() const { return text_; }
    unsigned flags() const { return flags_; }
    const Rect& bounds() const { return bounds_; }
    const Rect& okButton() const { return okButton_; }
    // What draw() may cover: the box and its shadow.
    Rect drawnArea() const;
    const Scale& scale() const { return scale_; }
    const DialogLayout& layout() const { return *layout_; }

    // Draws on a canvas in device pixels.
    void draw(Canvas& canvas) const;

    // From now on the box closes only when the letters of `word` (A to Z) are typed one after the
    // other: no button, key or click that a child mashing the keyboard makes closes it.
    void closeOnlyByTyping(std::string word);
    const std::string& closingWord() const { return closingWord_; }

    // Input while the box is open. OK, Return, Space and Esc close it, unless a closing word is set.
    void pointerMove(Point p) override;
    void buttonDown(MouseButton button, Point p) override;
    void buttonUp(MouseButton button, Point p) override;
    void keyDown(uint16_t key) override;
    bool closed() const { return closed_; }

private:
    std::string caption_;
    std::string text_;
    unsigned flags_;
    Scale scale_;
    Rect bounds_;
    Rect okButton_;
    std::shared_ptr<const DialogLayout> layout_;
    bool okPressed_ = false;
    bool okHot_ = false;
    bool closed_ = false;
    std::string closingWord_;
    size_t typed_ = 0;  // letters of the closing word typed so far
};

} // namespace toolkit
