// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/tooltip.h"

#include <algorithm>

#include "toolkit/canvas.h"
#include "toolkit/colors.h"
#include "toolkit/dialog_layout.h"

namespace toolkit {

namespace {

constexpr int PaddingX = 4;
constexpr int PaddingY = 2;
constexpr uint32_t BorderColor = rgb(118, 118, 118);

} // namespace

Font tooltipFont()
{
    return Font { "MS Sans Serif", 13, false, colors::InfoText };
}

std::shared_ptr<const Bitmap> renderTooltip(TextRenderer& renderer, const std::string& text, const Scale& scale)
{
    Font font = tooltipFont();
    font.pixelHeight = scale.fontHeight(font.pixelHeight);
    const int paddingX = scale.length(PaddingX);
    const int paddingY = scale.length(PaddingY);
    const int lineHeight = renderer.lineHeight(font);
    std::vector<Bitmap> lines;
    int textWidth = 0;
    for (const std::string_view line : splitLines(text)) {
        lines.push_back(renderer.renderLine(font, line));
        textWidth = std::max(textWidth, lines.back().width);
    }
    const int width = textWidth + 2 * (paddingX + 1);
    const int height = int(lines.size()) * lineHeight + 2 * (paddingY + 1);

    auto picture = std::make_shared<Bitmap>(width, height, colors::InfoBk);
    const platform::FrameBuffer frame { picture->pixels.data(), width, height, width };
    Canvas canvas(frame, Rect { 0, 0, width, height });
    canvas.frameRect({ 0, 0, width, height }, BorderColor, BorderColor);
    for (size_t i = 0; i < lines.size(); ++i)
        canvas.drawMask(lines[i], 1 + paddingX, 1 + paddingY + int(i) * lineHeight, font.color);
    return picture;
}

} // namespace toolkit
