// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the game's boxes, as the tests show them.
#pragma once

#include <string>
#include <vector>

namespace toolkit_text_test {

struct HelpLine {
    std::string key; // the 17-character key column
    std::string description;
};

inline const std::vector<HelpLine>& helpLines()
{
    static const std::vector<HelpLine> lines = {
        { "F1 :             ", "Help" },
        { "Return / Space : ", "Start" },
        { "Esc :            ", "Start / Stop" },
        { "Pause :          ", "Pause" },
        { "F4 :             ", "Play letter-sound" },
        { "F5 / RightClick :", "Show / Hide  letters" },
        { "F6 / Click :     ", "Transparent letters" },
        { "F7 :             ", "lower-/UPPER-case letters" },
        { "F8 / F12 :       ", "Show / Hide  background  (speeds slow computers)" },
        { "F9 / F10 / F11 : ", "Change backgrounds  (#_Background?.bmp /.jpg)" },
    };
    return lines;
}

inline std::string helpText()
{
    std::string text = "\r\n";
    for (const HelpLine& line : helpLines())
        text += line.key + "\t" + line.description + "\r\n";
    text += "\r\n";
    text += "  You can use your own sounds and backgrounds !\r\n";
    text += "  (Bitmap-backgrounds are faster than jpg-backgrounds !)\r\n";
    return text;
}

inline const std::string helpCaption = " F1-Help   <https://hennix.example.org>";
inline const std::string gameOverCaption = " Hennix over  <https://hennix.example.org>";
inline const std::string gameOverText = "\r\n\r\n>>>   G A M E   O V E R   <<<\t\t\r\n\r\n";
inline const std::string errorCaption = "Hennix";
inline const std::string errorText = "Cannot load picture \"#_background1.bmp\": the file is damaged.";

} // namespace toolkit_text_test
