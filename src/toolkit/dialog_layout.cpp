// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/dialog_layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "base/translation.h"
#include "toolkit/canvas.h"
#include "toolkit/dialog_icons.h"
#include "toolkit/message_box.h"

namespace toolkit {

namespace {

// Sizes at the box font's 15 pixels.
constexpr int Border = 1;
constexpr int TitleHeight = 32;
constexpr int CaptionPadding = 12;
constexpr int Margin = 24; // around the icon and the text
constexpr int IconSize = 32;
constexpr int IconGap = 14; // between icon and text
constexpr int StripHeight = 50;
constexpr int ButtonWidth = 92;
constexpr int ButtonHeight = 30;
constexpr int MinimumWidth = 280;
constexpr int ShadowRadius = 10;
constexpr int ShadowOffsetY = 4;
constexpr int ShadowAlpha = 70;

// Dialog fonts measure tab stops in average character widths: the mean advance of the 52 letters.
int averageCharWidth(TextRenderer& renderer, const Font& font)
{
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return std::max(1, int(std::lround(double(renderer.textWidth(font, letters)) / double(letters.size()))));
}

// A line wider than `room` broken at its blanks into lines that fit, as far as its words allow: a
// word wider than the room stands on a line of its own. A line with tab stops is laid out by its
// writer and stays whole.
void wrapLine(TextRenderer& renderer, const Font& font, std::string_view line, int room, std::vector<std::string_view>& lines)
{
    if (line.find('\t') != std::string_view::npos || renderer.textWidth(font, line) <= room) {
        lines.push_back(line);
        return;
    }
    while (!line.empty()) {
        // The longest run of whole words that fits, at least one word.
        size_t end = line.find(' ', line.find_first_not_of(' '));
        for (size_t next = end; next != std::string_view::npos;) {
            next = line.find(' ', next + 1);
            const size_t candidate = next == std::string_view::npos ? line.size() : next;
            if (renderer.textWidth(font, line.substr(0, candidate)) > room)
                break;
            end = candidate;
        }
        if (end == std::string_view::npos || end >= line.size()) {
            lines.push_back(line);
            return;
        }
        lines.push_back(line.substr(0, end));
        line.remove_prefix(end);
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
    }
}

} // namespace

void drawSoftShadow(Canvas& canvas, const Rect& box)
{
    // The box's shape blurred: alpha falls off with the distance from the box moved a little down.
    // It depends only on how far a pixel lies beyond the casting box across and down, so one
    // quarter of a blurred corner holds every value.
    static const std::array<uint8_t, ShadowRadius * ShadowRadius> falloff = [] {
        std::array<uint8_t, ShadowRadius * ShadowRadius> alphas {};
        for (int dy = 0; dy < ShadowRadius; ++dy)
            for (int dx = 0; dx < ShadowRadius; ++dx) {
                const float d = std::hypot(float(dx), float(dy)) / float(ShadowRadius);
                alphas[size_t(dy * ShadowRadius + dx)] = d >= 1 ? 0 : uint8_t(std::lround((1 - d) * (1 - d) * ShadowAlpha));
            }
        return alphas;
    }();
    const Rect casting { box.x, box.y + ShadowOffsetY, box.width, box.height };
    const Rect area = intersect(canvas.clip(), { box.x - ShadowRadius, box.y - ShadowRadius, box.width + 2 * ShadowRadius, box.height + 2 * ShadowRadius + ShadowOffsetY });
    for (int y = area.y; y < area.bottom(); ++y) {
        const int dy = std::max({ casting.y - y, 0, y - (casting.bottom() - 1) });
        if (dy >= ShadowRadius)
            continue;
        uint32_t* row = canvas.frame().row(y);
        for (int x = area.x; x < area.right(); ++x) {
            if (box.contains(x, y))
                continue; // hidden under the box anyway
            const int dx = std::max({ casting.x - x, 0, x - (casting.right() - 1) });
            if (dx >= ShadowRadius)
                continue;
            if (const uint32_t alpha = falloff[size_t(dy * ShadowRadius + dx)])
                row[x] = blend(row[x], 0, alpha);
        }
    }
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

DialogLayout layoutDialog(TextRenderer& renderer, const std::string& caption, const std::string& text, unsigned flags, Size screen, double scale)
{
    // Every size at the desktop's scale.
    const auto px = [scale](int size) { return int(std::lround(size * scale)); };
    const int border = px(Border), titleHeight = px(TitleHeight), captionPadding = px(CaptionPadding), margin = px(Margin);
    const int iconSize = px(IconSize), iconGap = px(IconGap), stripHeight = px(StripHeight);
    const int buttonWidth = px(ButtonWidth), buttonHeight = px(ButtonHeight), minimumWidth = px(MinimumWidth);
    DialogLayout layout;
    layout.lineWidth = border;
    layout.font = Font { kDialogFontFamily, px(15), false, rgb(0, 0, 0) };
    const Font& font = layout.font;
    const int lineHeight = renderer.lineHeight(font);
    layout.tabWidth = 8 * averageCharWidth(renderer, font);

    // The text, line by line; a tab moves on to the next tab stop, measured from the text's left edge.
    // The error box shows texts nobody laid out for it (a file's name, a library's reason): a line
    // wider than five eighths of the screen wraps at its blanks. The game's own boxes keep their
    // lines as their texts break them.
    const int room = (flags & box::IconMask) == box::IconError ? std::max(minimumWidth, screen.width * 5 / 8) : INT_MAX;
    std::vector<std::string_view> lines;
    for (const std::string_view line : splitLines(text))
        wrapLine(renderer, font, line, room, lines);
    int textWidth = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        int x = 0;
        int column = 0;
        std::string_view rest = lines[line];
        for (;;) {
            const size_t tab = rest.find('\t');
            const std::string_view piece = rest.substr(0, tab);
            if (!piece.empty()) {
                DialogLayout::TextRun run;
                run.line = int(line);
                run.column = column;
                run.x = x;
                run.y = int(line) * lineHeight;
                run.text = std::string(piece);
                run.mask = renderer.renderLine(font, piece);
                x += run.mask.width;
                layout.runs.push_back(std::move(run));
            }
            if (tab == std::string_view::npos)
                break;
            x = (x / layout.tabWidth + 1) * layout.tabWidth;
            ++column;
            rest.remove_prefix(tab + 1);
        }
        textWidth = std::max(textWidth, x);
    }
    const int textHeight = int(lines.size()) * lineHeight;

    layout.icon = drawDialogIcon(flags, iconSize, renderer);
    const int iconWidth = layout.icon.empty() ? 0 : iconSize + iconGap;
    layout.caption = renderer.renderLine(font, caption);
    // TRANSLATORS: the button that closes every box of the game; a word as short as "OK".
    layout.okLabel = renderer.renderLine(font, C_("button", "OK"));

    // The icon stands level with the first line that has something on it, so blank lines above the
    // message keep the room they make; a short text stands level with the icon's middle instead.
    int firstLine = 0;
    while (firstLine + 1 < int(lines.size()) && lines[size_t(firstLine)].find_first_not_of(" \t") == std::string_view::npos)
        ++firstLine;
    const int iconMiddle = firstLine * lineHeight + lineHeight / 2; // relative to the text's top
    const int textDown = layout.icon.empty() ? 0 : std::max(0, iconSize / 2 - iconMiddle);
    const int iconDown = textDown + iconMiddle - iconSize / 2;
    const int contentHeight = std::max(textDown + textHeight, layout.icon.empty() ? 0 : iconDown + iconSize);

    // Sized to the contents, within the screen.
    int width = 2 * border + std::max({ margin + iconWidth + textWidth + margin, 2 * captionPadding + layout.caption.width, minimumWidth });
    int height = 2 * border + titleHeight + margin + contentHeight + margin + stripHeight;
    width = std::min(width, std::max(screen.width, 0));
    height = std::min(height, std::max(screen.height, 0));
    layout.box = Rect { std::max(0, (screen.width - width) / 2), std::max(0, (screen.height - height) / 2), width, height };

    const int inner = width - 2 * border;
    layout.titleBar = Rect { border, border, inner, titleHeight };
    const int stripTop = std::max(layout.titleBar.bottom(), height - border - stripHeight);
    layout.buttonStrip = Rect { border, stripTop, inner, height - border - stripTop };
    layout.body = Rect { border, layout.titleBar.bottom(), inner, stripTop - layout.titleBar.bottom() };

    const int contentTop = layout.body.y + margin;
    if (!layout.icon.empty())
        layout.iconArea = Rect { border + margin, contentTop + iconDown, iconSize, iconSize };
    const int textLeft = border + margin + iconWidth;
    layout.textArea = intersect(Rect { textLeft, contentTop + textDown, textWidth, textHeight }, layout.body);

    layout.captionAt = Point { border + captionPadding, border + (titleHeight - layout.caption.height) / 2 };

    layout.okButton
        = Rect { (width - buttonWidth) / 2, stripTop + (layout.buttonStrip.height - buttonHeight) / 2, buttonWidth, buttonHeight };
    layout.okLabelAt = Point { layout.okButton.x + (buttonWidth - layout.okLabel.width) / 2,
        layout.okButton.y + (buttonHeight - layout.okLabel.height) / 2 };

    layout.shadowArea = { -ShadowRadius, -ShadowRadius, width + 2 * ShadowRadius, height + 2 * ShadowRadius + ShadowOffsetY };
    return layout;
}

} // namespace toolkit
