#pragma once

#include <QRgb>

// The colours of the program's look, shared by the artwork generator and by the
// standard controls that sit on the artwork: dark graphite with one calm blue accent,
// neutral enough that photographs are judged by their own colours.
namespace lumigraf::SkinColours {

inline constexpr QRgb Backdrop = 0xff1b1d20;    // window body
inline constexpr QRgb TitleStrip = 0xff141518;  // the top strip
inline constexpr QRgb Panel = 0xff23262a;       // framed panels
inline constexpr QRgb PanelRaised = 0xff2c3035; // buttons at rest
inline constexpr QRgb PanelHover = 0xff363b41;  // buttons under the mouse
inline constexpr QRgb PanelPressed = 0xff1f2226;
inline constexpr QRgb Well = 0xff141517; // list and input backgrounds
inline constexpr QRgb Line = 0xff3a3f46; // frames and separators
inline constexpr QRgb Text = 0xffe6e8eb;
inline constexpr QRgb MutedText = 0xff979ea7;
inline constexpr QRgb DisabledText = 0xff5d636b;
inline constexpr QRgb Accent = 0xff4ea3e0;
inline constexpr QRgb AccentBright = 0xff79bdf0;
inline constexpr QRgb AccentDark = 0xff2a6e9e;
inline constexpr QRgb Danger = 0xffd9534f; // the close button under the mouse

} // namespace lumigraf::SkinColours
