#pragma once
// The battle HUD's own pictures, painted in code so the HUD looks finished before any authored
// UI art exists: bar fills with their gradients, the bar frame, the KI glow, round control
// buttons and the banner stripe. They live in the sprite atlas "HUD" and templates name them
// "HUD/<name>".
#include <string_view>

namespace auraduel {

inline constexpr std::string_view kHudAtlas = "HUD";

// Sprite names in the atlas.
namespace hud_sprite {
inline constexpr std::string_view kHpFillLeft = "hp_fill_l";   // warm end on the left
inline constexpr std::string_view kHpFillRight = "hp_fill_r";  // warm end on the right
inline constexpr std::string_view kBarPlain = "bar_plain";     // white with shading, for tints
inline constexpr std::string_view kFrame = "frame";            // sliced, border 6
inline constexpr std::string_view kGlow = "glow";              // soft oval, white
inline constexpr std::string_view kDisc = "disc";              // filled circle, white
inline constexpr std::string_view kRing = "ring";              // circle outline, white
inline constexpr std::string_view kStripe = "stripe";          // banner band, fades at the ends
inline constexpr std::string_view kPowerFill = "power_fill";   // struggle bar: red, gold, white
inline constexpr std::string_view kAvatarPlaceholder = "avatar_blank";
}  // namespace hud_sprite

// Paints and registers the atlas unless it is registered already. Cheap to call again.
void EnsureHudAtlas();

}  // namespace auraduel
